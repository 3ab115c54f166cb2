#!/usr/bin/env bash
# The install button under a real pointer: moving onto it lights it and plays the glow sound,
# pressing shows the pressed picture with the press sound, releasing lights it again with the
# unpress sound, leaving turns it back with the unglow sound. The press is a click: with a
# title picked first, it starts that title's installer. The pictures are compared with
# the button's bitmaps pixel for pixel; the sounds are found, sample for sample, in what a
# private sound server played. Screenshots: hover-*.png.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
res=$LUMACREST_SOURCE/resources
shots=$(shots_dir)

start_x
start_heard_menu heard.raw

# Pick the first title, so that the press starts its installer rather than asking for a title.
w=$(((WIDTH - 40) / 3))
xdotool mousemove $((X + w + 40)) "$(list_row_y 0)" click 1

# Where the layout puts the install button: centred, 40 pixels above the status bar's top.
left=$((X + (WIDTH - INSTALL_WIDTH) / 2))
top=$(install_top)

# Waits until the button shows the bitmap, and keeps that screenshot as hover-NAME.png.
shows() {
  local bitmap=$res/hvinstall_$1.bmp shot=$shots/hover-$2.png
  for _ in $(seq 50); do
    import -window root "$shot"
    local differ
    differ=$(convert "$shot" -crop "${INSTALL_WIDTH}x$INSTALL_HEIGHT+$left+$top" +repage png:- |
      compare -metric AE - "$bitmap" null: 2>&1) || true
    [ "$differ" = "0" ] && return 0
    sleep 0.1
  done
  fail "the install button does not show hvinstall_$1.bmp ($differ pixels differ); see $shot"
}

# Waits until these sounds have been heard, in this order. The player takes the next sound only
# once it is idle again, a moment after the device has played the last one's end.
heard() {
  local sounds=()
  for name in "$@"; do sounds+=("$res/start_$name.wav"); done
  for _ in $(seq 100); do
    "$LUMACREST_BUILD/tests/find_sounds" heard.raw "${sounds[@]}" >/dev/null && { sleep 0.3; return 0; }
    sleep 0.1
  done
  "$LUMACREST_BUILD/tests/find_sounds" heard.raw "${sounds[@]}" || true
  fail "not heard: $*"
}

shows normal start
xdotool mousemove $((left + 120)) $((top + 40))
shows glow glow
heard glow
xdotool mousedown 1
shows pressed pressed
heard glow press
xdotool mouseup 1
shows glow released
heard glow press unpress
xdotool mousemove $((left + 120)) $((top - 60))
shows normal left
heard glow press unpress unglow
kill -0 $pid || fail "the menu ended"
[ "$(wc -l <"$installs/lumacrest-demo.log")" -eq 1 ] || fail "the press did not start one installer"
"$LUMACREST_BUILD/tests/find_sounds" heard.raw "$res/start_glow.wav" "$res/start_press.wav" \
  "$res/start_unpress.wav" "$res/start_unglow.wav"
echo "ok: glow, pressed, glow and normal pictures with their four sounds, one installer started; screenshots in $shots"
