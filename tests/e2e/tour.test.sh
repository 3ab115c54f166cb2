#!/usr/bin/env bash
# The whole window on the sample CD, used as a person uses it, with screenshots of each step in
# build/e2e/tour-*.png: the window centred with its title on the tiled paper, yellow headings,
# silver and aqua lists; the status bar's hint under the pointer, read as a screen reader reads
# it; Tab through the lists, the pane and the three buttons; picking a kind and a title shows
# the description; the install button lights with its glow sound and its click starts the
# installer; a larger window keeps equal columns and the buttons at the bottom.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
res=$LUMACREST_SOURCE/resources
shots=$(shots_dir)

start_x
start_a11y
start_heard_menu heard.raw
xdotool mousemove 0 0  # off the window, where the pointer of a person coming to it would be
a11y wait 'frame:CD-menu' --state active >/dev/null

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
shoot() { import -window root "$shots/tour-$1.png"; echo "$shots/tour-$1.png"; }
# The colour at a point of the window, client coordinates.
at() { pixel "$1" $((X + $2)) $((Y + $3)); }
# A digest of a region of a shot, client coordinates: WxH+L+T.
region() {
  local w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*} l t
  rest=${rest#*+}
  l=${rest%%+*} t=${rest#*+}
  convert "$1" -crop "${w}x${h}+$((X + l))+$((Y + t))" +repage -depth 8 rgb:- | md5sum | cut -c1-32
}
# How many different colours a region holds.
colours() {
  local w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*} l t
  rest=${rest#*+}
  l=${rest%%+*} t=${rest#*+}
  convert "$1" -crop "${w}x${h}+$((X + l))+$((Y + t))" +repage -unique-colors -format '%w' info:
}

# 1. The window as it first appears: polled until the title, the paper and the colours show.
geometry
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] && [ "$Y" -eq $(((768 - HEIGHT) / 2)) ] || fail "not centred"
first_look() {
  shot=$(shoot 1-start)
  [ "$(colours "$shot" 600x40+20+18)" -gt 20 ] && [ "$(colours "$shot" 40x40+2+70)" -gt 8 ] &&
    [ "$(at "$shot" 20 85)" = "srgb(255,255,0)" ] && [ "$(at "$shot" 15 300)" = "srgb(192,192,192)" ] &&
    [ "$(at "$shot" $((WIDTH / 2)) 300)" = "srgb(0,255,255)" ]
}
wait_until 20 first_look || fail "the window does not show its title on the paper, yellow headings, silver and aqua lists; see $shot"

# 2. Hints: each list and button puts its hint in the status bar under the pointer; the pane
#    and the title none.
w=$(((WIDTH - 40) / 3))
buttons_top=$((HEIGHT - INSTALL_HEIGHT - INSTALL_BOTTOM))
hint_at() {
  xdotool mousemove $((X + $2)) $((Y + $3))
  a11y wait 'status bar' --name "$4" >/dev/null || fail "over $1 the status bar does not read '$4'"
  shoot "2-hint-$1" >/dev/null
}
hint_at soort 40 250 "Kies het soort programma dat u wilt installeren..."
hint_at titel $((w + 60)) 250 "Kies een programma dat u wilt installeren..."
hint_at install $((WIDTH / 2)) $((buttons_top + 41)) "Klik om het gekozen programma te installeren..."
hint_at email $((30 + 16)) $((buttons_top + 30 + 16)) "Wil je een e-mail versturen? (Alt+E)"
hint_at home $((WIDTH - 30 - 16)) $((buttons_top + 30 + 16)) "Wil je naar mijn Homepage? (Alt+H)"
hint_at pane $((2 * w + 60)) 250 ""
hint_at title $((WIDTH / 2)) 40 ""
xdotool mousemove $((X + 4)) $((Y + 70))  # the bare background

# 3. The keyboard: the category list has the focus; Tab goes to the titles, whose first item
#    Down picks (its description appears); Tab goes on through the pane and the three buttons
#    back to the categories, where Down picks the next kind (the pane empties).
pane() { region "$(shoot "3-$1")" $((w - 20))x150+$((2 * w + 34))+124; }
blank=$(pane blank)
pane_is() { [ "$(pane "$1")" "$2" "$blank" ]; }
xdotool key Tab Down
wait_until 10 pane_is described != || fail "Tab and Down on the titles showed no description"
for stop in 'text:Toelichting' 'push button:Installeer' 'push button:E-mail' 'push button:Homepage' \
  'list:Soort programma'; do
  xdotool key Tab
  a11y wait "$stop" --state focused >/dev/null || fail "Tab did not reach $stop"
done
xdotool key Down
wait_until 10 pane_is next-kind = || fail "Down on the categories did not pick the next kind"

# 4. The mouse: Spellen (the fifth kind), Dammen (its second title) shows its description.
xdotool mousemove $((X + 40)) "$(list_row_y 4)" click 1
a11y wait 'list:Programmanaam > list item:Dammen' >/dev/null
xdotool mousemove $((X + w + 60)) "$(list_row_y 1)" click 1
wait_until 10 pane_is dammen != || fail "picking Dammen showed no description"

# 5. The install button lights with the glow sound (looked for in what was recorded from now
#    on: the buttons glowed with it under the focus before); a click starts Dammen's installer.
recorded=$(stat -c %s heard.raw)
recorded_since() { tail -c +$((recorded / 2 * 2 + 1)) heard.raw >heard-install.raw; }
xdotool mousemove $((X + WIDTH / 2)) $((Y + buttons_top + 41))
glows() {
  shot=$(shoot 5-glow)
  convert "$shot" -crop "${INSTALL_WIDTH}x$INSTALL_HEIGHT+$((X + (WIDTH - INSTALL_WIDTH) / 2))+$((Y + buttons_top))" +repage png:- |
    compare -metric AE - "$res/hvinstall_glow.bmp" null: 2>/dev/null
}
wait_until 10 glows || fail "the install button does not glow"
glow_heard() {
  recorded_since
  "$LUMACREST_BUILD/tests/find_sounds" heard-install.raw "$res/start_glow.wav" >/dev/null
}
wait_until 10 glow_heard || fail "no glow sound heard"
xdotool click 1
wait_until 10 test -s "$installs/lumacrest-demo.log" || fail "no installer started"
grep -q "/dam/setup.sh" "$installs/lumacrest-demo.log" || fail "Dammen's installer did not start"
shoot 5-installed >/dev/null

# 6. A larger window: equal columns, the buttons at the bottom.
xdotool mousemove $((X + 4)) $((Y + 70))
xdotool windowsize "$window" 900 600
resized() { geometry; [ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 600 ]; }
wait_until 10 resized || fail "the window did not take 900 x 600"
w=$(((900 - 40) / 3))
# Laid out anew: the install button at the new bottom.
laid_out() {
  shot=$(shoot 6-resized)
  convert "$shot" -crop "${INSTALL_WIDTH}x$INSTALL_HEIGHT+$((X + (900 - INSTALL_WIDTH) / 2))+$((Y + 600 - INSTALL_HEIGHT - INSTALL_BOTTOM))" +repage png:- |
    compare -metric AE - "$res/hvinstall_normal.bmp" null: 2>/dev/null
}
wait_until 10 laid_out || fail "the install button is not at the bottom, centred"
for x in 12 $((w + 8)); do [ "$(at "$shot" $x 300)" = "srgb(192,192,192)" ] || fail "category list not at 10..$((w + 10))"; done
[ "$(at "$shot" $((w + 12)) 300)" != "srgb(192,192,192)" ] || fail "category list wider than $w"
for x in $((w + 22)) $((2 * w + 18)); do [ "$(at "$shot" $x 300)" = "srgb(0,255,255)" ] || fail "title list not at $((w + 20))..$((2 * w + 20))"; done
[ "$(at "$shot" 15 $((600 - 27 - 130 - 4)))" = "srgb(192,192,192)" ] || fail "the lists did not grow with the window"
kill -0 $pid || fail "the menu ended"
echo "ok: the tour passed; screenshots in $shots/tour-*.png"
