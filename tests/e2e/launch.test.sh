#!/usr/bin/env bash
# The real program on the sample CD under Xvfb, driven with the mouse: pick "Spellen" and
# "Dammen", press the install button: the CD's installer runs, in the menu's folder, and is
# no child left behind; the menu goes on answering: the e-mail and homepage buttons reach the
# desktop's handler (a recording browser here). With a handler that refuses, the menu says so.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

start_x
start_a11y
cd=$(copy_demo_cd)
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir -p "$work/tmp" "$work/xdg" "$work/bin"
# The installers log to $TMPDIR; xdg-open finds no desktop (the session bus is the private one
# of start_a11y), no handler, and our browser.
export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg XDG_DATA_DIRS=$work/xdg \
  XDG_CONFIG_HOME=$work/xdg XDG_CONFIG_DIRS=$work/xdg SDL_AUDIODRIVER=dummy
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
cat >"$work/bin/browser" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened"
EOF
printf '#!/bin/sh\nexit 1\n' >"$work/bin/refuser"
chmod +x "$work/bin/browser" "$work/bin/refuser"

# Waits up to 20 s for a file to hold at least $2 lines.
await_lines() {
  for _ in $(seq 200); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "no line $2 in $1"
}

start_menu() {
  (cd "$cd" && BROWSER=$1 exec "$menu") 2>"$work/stderr.log" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  window=$(wait_for_window "CD-menu")
  a11y wait 'frame:CD-menu' --state active >/dev/null
  eval "$(xdotool getwindowgeometry --shell "$window")"
  buttons_top=$(install_top)  # the install button's top; no frame under Xvfb
}
click() { xdotool mousemove "$1" "$2" click 1; }

start_menu "$work/bin/browser"
# Categories: Educatief, Grafisch, Hulpmiddelen, Internet, Spellen; Spellen's titles: Schaakmat,
# Dammen, Sudoku Deluxe.
click $((X + 40)) "$(list_row_y 4)"
click $((X + WIDTH / 2)) "$(list_row_y 1)"
click $((X + WIDTH / 2)) $((buttons_top + 41))
await_lines "$TMPDIR/lumacrest-demo.log" 1
IFS=$'\t' read -r _ script folder <"$TMPDIR/lumacrest-demo.log"
[ "$script" = "$cd/dam/setup.sh" ] || fail "the installer ran as '$script'"
[ "$folder" = "$cd" ] || fail "the installer ran in '$folder', not in the menu's folder"

# The menu answers at once: the two link buttons reach the browser.
click $((X + 30 + 16)) $((buttons_top + 30 + 16))
await_lines "$work/opened" 1
click $((X + WIDTH - 33 - 30 + 16)) $((buttons_top + 30 + 16))
await_lines "$work/opened" 2
[ "$(sed -n 1p "$work/opened")" = "mailto:cd@tarnwick.nl" ] || fail "e-mail opened $(sed -n 1p "$work/opened")"
[ "$(sed -n 2p "$work/opened")" = "https://www.tarnwick.nl/" ] || fail "homepage opened $(sed -n 2p "$work/opened")"
import -window root "$(shots_dir)/launch.png"
zombies=$(ps -o stat= --ppid "$pid" | grep -c Z || true)
[ "$zombies" -eq 0 ] || fail "$zombies zombie children"
kill -0 "$pid" || fail "the menu ended"
kill "$pid"
wait "$pid" 2>/dev/null || true

# A desktop that cannot open the address: the menu says so in a box, closed with its OK.
start_menu "$work/bin/refuser"
click $((X + 30 + 16)) $((buttons_top + 30 + 16))
a11y wait 'alert:Lumacrest' --description "'mailto:cd@tarnwick.nl' niet gelukt..." >/dev/null
import -window root "$(shots_dir)/launch-refused.png"
xdotool mousemove $(a11y get 'alert:Lumacrest > push button:OK' center) click 1
a11y wait 'alert:Lumacrest' --gone || fail "the box did not close"
kill -0 "$pid" || fail "the menu ended"
echo "ok: installer ran in $folder; e-mail and homepage opened; a refusal is reported"
