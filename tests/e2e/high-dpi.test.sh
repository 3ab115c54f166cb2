#!/usr/bin/env bash
# On a screen scaled by two, the window keeps its layout in logical pixels: twice as wide and
# high on the screen, centred, with the headings, lists and buttons where the layout puts them.
# Screenshot: build/e2e/high-dpi.png.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x 2048x1536
cd "$(copy_demo_cd)"
QT_SCALE_FACTOR=2 SDL_AUDIODRIVER=dummy start_menu stderr.log "$menu"
window=$(wait_for_window "CD-menu")
xdotool mousemove 0 0
shot="$(shots_dir)/high-dpi.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 918 ] || fail "window ${WIDTH}x${HEIGHT}, not 1280x918"
[ "$X" -eq $(((2048 - WIDTH) / 2)) ] || fail "not centred"
# The first heading spans logical x 10..210 (the gap to the next one 210..220), the title list
# starts at 220; on the screen all at twice those places.
heading() { import -window root "$shot" && [ "$(pixel "$shot" $((X + 2 * 15)) $((Y + 2 * 90)))" = "srgb(255,255,0)" ]; }
wait_until 10 heading || fail "no heading at twice its place"
[ "$(pixel "$shot" $((X + 2 * 205)) $((Y + 2 * 90)))" = "srgb(255,255,0)" ] || fail "heading narrower than twice"
[ "$(pixel "$shot" $((X + 2 * 215)) $((Y + 2 * 90)))" != "srgb(255,255,0)" ] || fail "no gap between the headings"
[ "$(pixel "$shot" $((X + 2 * 320)) $((Y + 2 * 300)))" = "srgb(0,255,255)" ] || fail "no title list at twice its place"
echo "ok: ${WIDTH}x${HEIGHT} at $X,$Y on a screen scaled by two"
