#!/usr/bin/env bash
# Every box that a press on one of the three picture buttons raises, the exception display
# included, closed as a person closes it: a real click on its OK button. A screen reader reads
# each as an alert with its text. Once it is gone the pressed button shows its normal picture,
# lights under the pointer again, and the mouse works on in the window. Screenshots: boxes-*.png.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
res=$LUMACREST_SOURCE/resources
shots=$(shots_dir)

start_x
start_a11y
dir=$(mktemp -d)
_cleanup+=("rm -rf '$dir'")
cd "$dir"
# No e-mail address, a homepage that is no file: both refused. Each title fails another way;
# the last one's title line is the menu's last line.
cat >Lumacrest.ini <<'EOF'
CDTITEL=Fouten-CD
HOMEPAGE=geen-pagina.html
[1]
SOORT=Fouten
TITEL=Geen map
EXEC=setup.sh
SOORT=Fouten
TITEL=Geen installer
DIRC=map
SOORT=Fouten
TITEL=Ontbreekt
DIRC=map
EXEC=weg.sh
SOORT=Fouten
TITEL=Laatste
EOF
SDL_AUDIODRIVER=dummy start_menu "$dir/stderr.log" "$menu"
a11y wait 'frame:CD-menu' >/dev/null
read -r left top _ < <(a11y get 'frame:CD-menu' extents)
# Where the buttons are, once: they do not move (the pointer stays off the title and the edges).
declare -A corner middle
for button in Installeer E-mail Homepage; do
  read -r x y w h < <(a11y get "push button:$button" extents)
  corner[$button]="$x $y"
  middle[$button]="$((x + w / 2)) $((y + h / 2))"
done

# Clicks the middle of what the selector finds, with the real pointer.
click_on() {
  local xy
  xy=$(a11y get "$1" center)
  xdotool mousemove ${xy% *} ${xy#* } click 1
}

# Waits until the button ($1, its name) shows the bitmap $2 at its corner; the screenshot on
# failure is boxes-$3.png.
shows() {
  local x y size differ="" bitmap=$res/$2
  read -r x y <<<"${corner[$1]}"
  size=$(identify -format '%wx%h' "$bitmap")
  picture_is() {
    differ=$(import -window root -crop "$size+$x+$y" +repage png:- |
      compare -metric AE - "$bitmap" null: 2>&1) || true
    [ "$differ" = "0" ]
  }
  wait_until 10 picture_is && return 0
  import -window root "$shots/boxes-$3.png"
  fail "$1 does not show $2 ($differ pixels differ); see $shots/boxes-$3.png"
}

# Presses the button with the mouse, reads the box that comes, clicks its OK; then the button
# is normal, the pointer being where the OK button was. With "hover", it then glows under the
# pointer and goes out when the pointer leaves: no capture is left behind.
box_from() {
  local button=$1 bitmap=$2 text=$3 name=$4
  xdotool mousemove ${middle[$button]} click 1
  a11y wait 'alert:Lumacrest' --description "$text" >/dev/null
  import -window root "$shots/boxes-$name.png"
  click_on 'alert:Lumacrest > push button:OK'
  a11y wait 'alert:Lumacrest' --gone
  kill -0 $pid || fail "the menu ended"
  shows "$button" "${bitmap}_normal.bmp" "$name-after"
  [ "${5:-}" = hover ] || return 0
  xdotool mousemove ${middle[$button]}
  shows "$button" "${bitmap}_glow.bmp" "$name-glow"
  xdotool mousemove $((left + 20)) $((top + 40))  # onto the title
  shows "$button" "${bitmap}_normal.bmp" "$name-left"
}

# Picks a title with the pointer; the pick is read back as a screen reader reads it.
pick() {
  click_on "list:Programmanaam > list item:$1"
  a11y wait "list:Programmanaam > list item:$1" --state selected >/dev/null
}

box_from Installeer hvinstall "Kies eerst een Titel..." no-title hover
pick "Geen map"
box_from Installeer hvinstall "DIRC van TITEL=Geen map niet gevonden..." no-folder
pick "Geen installer"
box_from Installeer hvinstall "EXEC van TITEL=Geen installer niet gevonden..." no-installer
pick "Ontbreekt"
box_from Installeer hvinstall "'.\\map\\weg.sh' niet gelukt..." missing
box_from E-mail hvemail "'' niet gelukt..." no-email hover
box_from Homepage hvhome "'geen-pagina.html' niet gelukt..." no-homepage hover

# The last title: picking it reads past the menu's end (the exception display, from a list),
# and so does its install (from the button).
click_on "list:Programmanaam > list item:Laatste"
a11y wait 'alert:Lumacrest' --description "List index out of bounds (15)" >/dev/null
click_on 'alert:Lumacrest > push button:OK'
a11y wait 'alert:Lumacrest' --gone
box_from Installeer hvinstall "List index out of bounds (15)" index-error

# The mouse still works in the window: a pick, and the install button lights under the pointer.
pick "Geen map"
xdotool mousemove ${middle[Installeer]}
shows Installeer hvinstall_glow.bmp end-glow
kill -0 $pid || fail "the menu ended"
echo "ok: every box closed with a click on OK; screenshots in $shots/boxes-*.png"
