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
eval "$(xdotool getwindowgeometry --shell "$window")"
shot="$(shots_dir)/startup.png"

# Pixels darker than the paper ever is, in a band of the window's client area: WxH+L+T.
dark() {
  convert "$shot" -crop "$1" +repage -colorspace gray -threshold 35% -format '%[fx:round((1-mean)*w*h)]' info:
}
# The title's black letters fill the band at the top; the paper just below it, above the
# headings, has none; the lists and headings have their colours.
drawn() {
  import -window root "$shot"
  title=$(dark "$((WIDTH / 2))x40+$((X + WIDTH / 4))+$((Y + 20))")
  paper=$(dark "$((WIDTH / 2))x8+$((X + WIDTH / 4))+$((Y + 66))")
  [ "$title" -ge 300 ] && [ "$paper" -eq 0 ] &&
    [ "$(pixel "$shot" $((X + 20)) $((Y + 200)))" = "srgb(192,192,192)" ] &&
    [ "$(pixel "$shot" $((X + WIDTH / 2)) $((Y + 200)))" = "srgb(0,255,255)" ] &&
    [ "$(pixel "$shot" $((X + 20)) $((Y + 90)))" = "srgb(255,255,0)" ]
}
wait_until 20 drawn || fail "not drawn as designed: $title dark pixels in the title, $paper on the paper below; silver, aqua and yellow at the lists and heading: $(pixel "$shot" $((X + 20)) $((Y + 200))), $(pixel "$shot" $((X + WIDTH / 2)) $((Y + 200))), $(pixel "$shot" $((X + 20)) $((Y + 90))); see $shot"
kill -0 $pid || fail "the menu ended by itself"

[ "$WIDTH" -ge 640 ] || fail "window only $WIDTH wide"
[ "$HEIGHT" -eq 459 ] || fail "window $HEIGHT high, not 459"
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] || fail "not centred: left edge at $X"
[ "$Y" -eq $(((768 - HEIGHT) / 2)) ] || fail "not centred: top edge at $Y"
echo "ok: window ${WIDTH}x${HEIGHT} at $X,$Y, $title dark pixels of title; screenshot $shot"
