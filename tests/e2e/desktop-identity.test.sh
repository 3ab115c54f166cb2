#!/usr/bin/env bash
# What the desktop learns of the program's windows, as a task bar and a window switcher read
# it from X: the window keeps its caption "CD-menu", and gives the medium's title as its icon
# name (a task bar button's text); its class names the desktop entry, whose icon the task bar
# then shows; every window and box of the program, the failure boxes and the box that the menu
# is missing included, carries the program's icon at each size from 16 to 128 pixels, not one
# 32-pixel picture alone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

start_x
start_a11y
cd=$(copy_demo_cd)
sed -i 's/^EMAIL=.*\r$/EMAIL=\r/' "$cd/Lumacrest.ini"
title=$(sed -n 's/^CDTITEL=\(.*\)\r$/\1/p' "$cd/Lumacrest.ini")

# The sizes of the window's icon images, in order, as "16x16 32x32 ...".
icon_sizes() {
  xprop -id "$1" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | xargs
}
# The pixels of the window's 16-pixel icon, as xprop draws them.
icon16() { xprop -id "$1" _NET_WM_ICON | sed -n '/Icon (16 x 16)/,/Icon (/{/Icon (/!p}'; }
# One text property of the window, its value alone.
property() { xprop -id "$1" "$2" | sed -n 's/^[^=]*= //p'; }

cd "$cd"
start_menu "$cd/stderr.log" "$menu"
window=$(wait_for_window "CD-menu")
# The desktop's own name for the program: its entry's file name, and the class it names.
entry=$LUMACREST_SOURCE/packaging/lumacrest.desktop
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$wmclass" = "$(basename "$entry" .desktop)" ] || fail "the desktop entry names the class '$wmclass'"
wants_icons="16x16 22x22 24x24 32x32 48x48 64x64 128x128"
while IFS='|' read -r what expected; do
  case $what in
    sizes) seen=$(icon_sizes "$window") ;;
    *) seen=$(property "$window" "$what") ;;
  esac
  [[ $seen == $expected* ]] || fail "the window's $what is '$seen', not '$expected'"
done <<CASES
WM_NAME|"CD-menu"
_NET_WM_NAME|"CD-menu"
_NET_WM_ICON_NAME|"$title"
WM_CLASS|"$wmclass", "$wmclass"
WM_WINDOW_ROLE|"fMain"
sizes|$wants_icons
CASES
program_icon=$(icon16 "$window")
[ -n "$program_icon" ] || fail "no 16-pixel icon image could be read from the window"

# A failure box: the e-mail button of a menu without an address.
xdotool mousemove $(a11y get 'push button:E-mail' center) click 1
box=$(wait_for_window "Lumacrest")
a11y wait 'alert:Lumacrest' --description "'' niet gelukt..." >/dev/null
[[ $(icon_sizes "$box") == "$wants_icons"* ]] || fail "the failure box's icon has the sizes $(icon_sizes "$box")"
[ "$(icon16 "$box")" = "$program_icon" ] || fail "the failure box shows another icon than the window"
xdotool mousemove $(a11y get 'alert:Lumacrest > push button:OK' center) click 1
a11y wait 'alert:Lumacrest' --gone
kill "$pid"
wait "$pid" 2>/dev/null || true

# The box that says the menu is missing.
empty=$(mktemp -d)
_cleanup+=("rm -rf '$empty'")
cd "$empty"
start_menu "$empty/stderr.log" "$menu" "$empty"
box=$(wait_for_window "Lumacrest")
[[ $(icon_sizes "$box") == "$wants_icons"* ]] || fail "the missing menu's box has the icon sizes $(icon_sizes "$box")"
[ "$(icon16 "$box")" = "$program_icon" ] || fail "the missing menu's box shows another icon than the window"
xdotool key Return
echo "ok: caption kept, the medium's title as icon name, class of the desktop entry, the program's icon at every size on every window and box"
