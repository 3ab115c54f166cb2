#!/usr/bin/env bash
# The real program on the sample CD under Xvfb: the window appears, titled "CD-menu",
# centred, with the CD title drawn large at the top and the three columns below it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
cd "$(copy_demo_cd)"
SDL_AUDIODRIVER=dummy start_menu "$PWD/stderr.log" "$menu"
window=$(wait_for_window "CD-menu")
sleep 0.5
shot="$(shots_dir)/startup.png"
import -window root "$shot"
kill -0 $pid || fail "the menu ended by itself"

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge 640 ] || fail "window only $WIDTH wide"
[ "$HEIGHT" -eq 459 ] || fail "window $HEIGHT high, not 459"
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] || fail "not centred: left edge at $X"
[ "$Y" -eq $(((768 - HEIGHT) / 2)) ] || fail "not centred: top edge at $Y"

# The title's letters are dark on the light background; the lists and headings have colour.
dark=0
for x in $(seq $((X + WIDTH / 4)) 4 $((X + 3 * WIDTH / 4))); do
  case $(pixel "$shot" "$x" $((Y + 40))) in srgb\(0,0,0\) | srgb\(1*,1*,1*\) | srgb\([0-9],[0-9],[0-9]\)) dark=$((dark + 1)) ;; esac
done
[ "$dark" -ge 3 ] || fail "no title text at the top of the window"
[ "$(pixel "$shot" $((X + 20)) $((Y + 200)))" = "srgb(192,192,192)" ] || fail "category list is not silver"
[ "$(pixel "$shot" $((X + WIDTH / 2)) $((Y + 200)))" = "srgb(0,255,255)" ] || fail "title list is not aqua"
[ "$(pixel "$shot" $((X + 20)) $((Y + 90)))" = "srgb(255,255,0)" ] || fail "heading is not yellow"
echo "ok: window ${WIDTH}x${HEIGHT} at $X,$Y; screenshot $shot"
