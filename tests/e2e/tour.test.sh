#!/usr/bin/env bash
# The whole window on the sample CD, used as a person uses it, with screenshots of each step in
# build/e2e/tour-*.png: the window centred with its title on the tiled paper, yellow headings,
# silver and aqua lists; the status bar's hint under the pointer; Tab through the three stops;
# picking a kind and a title shows the description; the install button lights with its glow
# sound and its click starts the installer; a larger window keeps equal columns and the
# buttons at the bottom.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
res=$LUMACREST_SOURCE/resources
shots=$(shots_dir)

start_x
start_pulse
cd "$(copy_demo_cd)"
record_sink "$PWD/heard.raw"
installs=$(mktemp -d)
_cleanup+=("rm -rf '$installs'")
TMPDIR=$installs start_menu "$PWD/stderr.log" "$menu"
window=$(wait_for_window "CD-menu")
xdotool mousemove 0 0  # off the window, where the pointer of a person coming to it would be
sleep 0.5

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

# 1. The window as it first appears.
geometry
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] && [ "$Y" -eq $(((768 - HEIGHT) / 2)) ] || fail "not centred"
shot=$(shoot 1-start)
[ "$(colours "$shot" 600x40+20+18)" -gt 20 ] || fail "no title drawn on the paper"
[ "$(colours "$shot" 40x40+2+70)" -gt 8 ] || fail "the background is not the tiled paper"
[ "$(at "$shot" 20 85)" = "srgb(255,255,0)" ] || fail "headings are not yellow"
[ "$(at "$shot" 15 300)" = "srgb(192,192,192)" ] || fail "the category list is not silver"
[ "$(at "$shot" $((WIDTH / 2)) 300)" = "srgb(0,255,255)" ] || fail "the title list is not aqua"
empty_bar=$(region "$shot" 400x20+4+$((HEIGHT - 24)))

# 2. Hints: each list and button puts its hint in the status bar; the pane and title none.
w=$(((WIDTH - 40) / 3))
buttons_top=$((HEIGHT - 82 - 40))
hint_at() {
  xdotool mousemove $((X + $2)) $((Y + $3))
  sleep 0.4
  local shot
  shot=$(shoot "2-hint-$1")
  region "$shot" 400x20+4+$((HEIGHT - 24))
}
declare -A hint
hint[soort]=$(hint_at soort 40 250)
hint[titel]=$(hint_at titel $((w + 60)) 250)
hint[install]=$(hint_at install $((WIDTH / 2)) $((buttons_top + 41)))
hint[email]=$(hint_at email $((30 + 16)) $((buttons_top + 30 + 16)))
hint[home]=$(hint_at home $((WIDTH - 30 - 16)) $((buttons_top + 30 + 16)))
hint[pane]=$(hint_at pane $((2 * w + 60)) 250)
hint[title]=$(hint_at title $((WIDTH / 2)) 40)
[ "${hint[pane]}" = "$empty_bar" ] || fail "a hint over the description pane"
[ "${hint[title]}" = "$empty_bar" ] || fail "a hint over the title"
for k in soort titel install email home; do
  [ "${hint[$k]}" != "$empty_bar" ] || fail "no hint over $k"
done
[ "$(printf '%s\n' "${hint[soort]}" "${hint[titel]}" "${hint[install]}" "${hint[email]}" "${hint[home]}" |
  sort -u | wc -l)" -eq 5 ] || fail "the five hints are not all different"
xdotool mousemove $((X + 4)) $((Y + 70))  # the bare background
sleep 0.3

# 3. The keyboard: the category list has the focus; Tab goes to the titles, whose first item
#    Down picks (its description appears); Tab, Tab is back on the categories, and Down picks
#    the next kind (the pane empties).
pane() { region "$(shoot "3-$1")" $((w - 20))x150+$((2 * w + 34))+124; }
blank=$(pane blank)
xdotool key Tab Down
sleep 0.5
described=$(pane described)
[ "$described" != "$blank" ] || fail "Tab and Down on the titles showed no description"
xdotool key Tab Tab Down
sleep 0.5
[ "$(pane next-kind)" = "$blank" ] || fail "Down on the categories did not pick the next kind"

# 4. The mouse: Spellen (the fifth kind), Dammen (its second title) shows its description.
xdotool mousemove $((X + 40)) $((Y + 118 + 4 * 16 + 8)) click 1
sleep 0.3
xdotool mousemove $((X + w + 60)) $((Y + 118 + 16 + 8)) click 1
sleep 0.5
[ "$(pane dammen)" != "$blank" ] || fail "picking Dammen showed no description"

# 5. The install button lights with the glow sound; a click starts Dammen's installer.
xdotool mousemove $((X + WIDTH / 2)) $((Y + buttons_top + 41))
for _ in $(seq 50); do
  "$LUMACREST_BUILD/tests/find_sounds" heard.raw "$res/start_glow.wav" >/dev/null && break
  sleep 0.1
done
shot=$(shoot 5-glow)
convert "$shot" -crop "253x82+$((X + (WIDTH - 253) / 2))+$((Y + buttons_top))" +repage png:- |
  compare -metric AE - "$res/hvinstall_glow.bmp" null: 2>/dev/null || fail "the install button does not glow"
"$LUMACREST_BUILD/tests/find_sounds" heard.raw "$res/start_glow.wav" >/dev/null || fail "no glow sound heard"
sleep 0.3
xdotool click 1
for _ in $(seq 100); do
  [ -s "$installs/lumacrest-demo.log" ] && break
  sleep 0.1
done
grep -q "/dam/setup.sh" "$installs/lumacrest-demo.log" || fail "Dammen's installer did not start"
shoot 5-installed >/dev/null

# 6. A larger window: equal columns, the buttons at the bottom.
xdotool mousemove $((X + 4)) $((Y + 70))
xdotool windowsize "$window" 900 600
sleep 0.8
geometry
[ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 600 ] || fail "the window did not take 900 x 600"
shot=$(shoot 6-resized)
w=$(((900 - 40) / 3))
for x in 12 $((w + 8)); do [ "$(at "$shot" $x 300)" = "srgb(192,192,192)" ] || fail "category list not at 10..$((w + 10))"; done
[ "$(at "$shot" $((w + 12)) 300)" != "srgb(192,192,192)" ] || fail "category list wider than $w"
for x in $((w + 22)) $((2 * w + 18)); do [ "$(at "$shot" $x 300)" = "srgb(0,255,255)" ] || fail "title list not at $((w + 20))..$((2 * w + 20))"; done
[ "$(at "$shot" 15 $((600 - 27 - 130 - 4)))" = "srgb(192,192,192)" ] || fail "the lists did not grow with the window"
convert "$shot" -crop "253x82+$((X + (900 - 253) / 2))+$((Y + 600 - 82 - 40))" +repage png:- |
  compare -metric AE - "$res/hvinstall_normal.bmp" null: 2>/dev/null || fail "the install button is not at the bottom, centred"
kill -0 $pid || fail "the menu ended"
echo "ok: the tour passed; screenshots in $shots/tour-*.png"
