#!/usr/bin/env bash
# The sample CD without a mouse: read as a screen reader reads it (AT-SPI) and driven with the
# real keyboard. The tree: a frame named as the caption, lists and pane named after their
# headings, three push buttons with their hints as descriptions and a press action, all in the
# order Tab goes through them; the status bar named by its text; nothing of unknown role. An
# install with the keyboard alone (Return on a title; Tab to Installeer and Space, with a
# visible focus mark), the status bar following the focus, Alt+E and Alt+H, the screen
# reader's own press, and a box read as an alert. Screenshots: screen-reader-*.png.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
res=$LUMACREST_SOURCE/resources
shots=$(shots_dir)

start_x
start_a11y
cd "$(copy_demo_cd)"
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir -p "$work/tmp" "$work/xdg" "$work/bin"
export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg XDG_DATA_DIRS=$work/xdg \
  XDG_CONFIG_HOME=$work/xdg XDG_CONFIG_DIRS=$work/xdg SDL_AUDIODRIVER=dummy BROWSER=$work/bin/browser
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$work" >"$work/bin/browser"
chmod +x "$work/bin/browser"
installs=$TMPDIR/lumacrest-demo.log
start_menu "$work/stderr.log" "$menu"

# 1. The tree as a screen reader reads it.
a11y wait 'frame:CD-menu' --state active >/dev/null
a11y wait 'list:Soort programma' --state focused >/dev/null
a11y wait 'list:Programmanaam' >/dev/null
a11y wait 'text:Toelichting' --state read-only >/dev/null
a11y wait 'push button:Installeer' --description "Klik om het gekozen programma te installeren..." \
  --action Press --state focusable >/dev/null
a11y wait 'push button:E-mail' --description "Wil je een e-mail versturen? (Alt+E)" --action Press >/dev/null
a11y wait 'push button:Homepage' --description "Wil je naar mijn Homepage? (Alt+H)" --action Press >/dev/null
# The tree reads in the Tab order that the keyboard sections below go through.
order=$(a11y get 'frame:CD-menu' reading-order)
[ "$order" = "list:Soort programma
list:Programmanaam
text:Toelichting
push button:Installeer
push button:E-mail
push button:Homepage" ] || fail "the tree reads in another order than Tab goes: $order"
a11y wait 'frame:CD-menu > unknown' --gone || fail "an object of unknown role is in the tree"
read -r left top _ < <(a11y get 'frame:CD-menu' extents)
read -r bx by _ < <(a11y get 'push button:Installeer' extents)

# The status bar's text; the pointer goes onto the bare background, where no hint is, and
# stays there: from now on the bar follows the focus.
bar() { a11y wait 'status bar' --name "$1" >/dev/null || fail "the status bar does not read '$1'"; }
xdotool mousemove $((left + 4)) $((top + 70))
bar ""

# 2. The keyboard alone: Down to Spellen, Tab to the titles, Down to Schaakmat, Return installs.
xdotool key Down Down Down Down
a11y wait 'list:Soort programma > list item:Spellen' --state selected >/dev/null
xdotool key Tab
a11y wait 'list:Programmanaam' --state focused >/dev/null
bar "Kies een programma dat u wilt installeren..."
xdotool key Down
a11y wait 'list:Programmanaam > list item:Schaakmat' --state selected >/dev/null
described() { [ -n "$(a11y get 'text:Toelichting' text)" ]; }
wait_until 10 described || fail "Schaakmat's description is not shown"
xdotool key Return
wait_until 20 grep -q /schaak/ "$installs" 2>/dev/null || fail "Return on Schaakmat installed nothing"

# 3. Down to Dammen; Tab to the pane (no hint), Tab to Installeer: lit, with the focus mark,
#    and Space installs Dammen.
xdotool key Down
a11y wait 'list:Programmanaam > list item:Dammen' --state selected >/dev/null
xdotool key Tab
a11y wait 'text:Toelichting' --state focused >/dev/null
bar ""
xdotool key Tab
a11y wait 'push button:Installeer' --state focused >/dev/null
bar "Klik om het gekozen programma te installeren..."
# The glow picture, with a dotted frame two pixels inside its edge and nothing else changed.
convert "$res/hvinstall_glow.bmp" -crop 247x76+3+3 +repage "$work/glow-inside.png"
focus_mark() {
  local shot=$shots/screen-reader-focus.png
  import -window root "$shot"
  local frame inside
  frame=$(convert "$shot" -crop "${INSTALL_WIDTH}x$INSTALL_HEIGHT+$bx+$by" +repage png:- |
    compare -metric AE - "$res/hvinstall_glow.bmp" null: 2>&1) || true
  inside=$(convert "$shot" -crop "247x76+$((bx + 3))+$((by + 3))" +repage png:- |
    compare -metric AE - "$work/glow-inside.png" null: 2>&1) || true
  [ "$frame" -gt 100 ] && [ "$inside" = "0" ]
}
wait_until 10 focus_mark || fail "the focused Installeer shows no focus mark on its glow picture"
xdotool key space
wait_until 20 grep -q /dam/ "$installs" || fail "Space on Installeer installed nothing"

# 4. On through the buttons and round to the kinds, the bar following.
xdotool key Tab
a11y wait 'push button:E-mail' --state focused >/dev/null
bar "Wil je een e-mail versturen? (Alt+E)"
xdotool key Tab
a11y wait 'push button:Homepage' --state focused >/dev/null
bar "Wil je naar mijn Homepage? (Alt+H)"
xdotool key Tab
a11y wait 'list:Soort programma' --state focused >/dev/null
bar "Kies het soort programma dat u wilt installeren..."

# 5. The shortcuts named in the hints, then the screen reader's own press of the e-mail button.
opened() { [ -f "$work/opened" ] && [ "$(wc -l <"$work/opened")" -ge "$1" ]; }
xdotool key alt+e
wait_until 20 opened 1 || fail "Alt+E opened nothing"
xdotool key alt+h
wait_until 20 opened 2 || fail "Alt+H opened nothing"
a11y action 'push button:E-mail' Press
wait_until 20 opened 3 || fail "the screen reader's press of E-mail opened nothing"
[ "$(cat "$work/opened")" = "mailto:cd@tarnwick.nl
https://www.tarnwick.nl/
mailto:cd@tarnwick.nl" ] || fail "opened: $(cat "$work/opened")"

# 6. A box read as an alert with its text: the screen reader presses Installeer after a kind,
#    with no title picked. A click on its OK closes it.
xdotool key Home
a11y wait 'list:Programmanaam > list item:Taaltrainer' >/dev/null
a11y action 'push button:Installeer' Press
a11y wait 'alert:Lumacrest' --description "Kies eerst een Titel..." >/dev/null
a11y wait 'alert:Lumacrest > label:Kies eerst een Titel...' --state showing >/dev/null
import -window root "$shots/screen-reader-alert.png"
xdotool mousemove $(a11y get 'alert:Lumacrest > push button:OK' center) click 1
a11y wait 'alert:Lumacrest' --gone
[ "$(wc -l <"$installs")" -eq 2 ] || fail "installers: $(cat "$installs")"
kill -0 $pid || fail "the menu ended"
echo "ok: named and described for a screen reader; installed and opened by keyboard and screen reader"
