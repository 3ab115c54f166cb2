#!/usr/bin/env bash
# The description pane as Orca speaks it (atspi.py listen: the focus, caret and property events
# Orca takes), with the keyboard: Tab from the titles into the pane reads its name and the
# whole description; so it does for a screen reader half a second behind the keys, as on a busy
# machine, after a pick and a Tab in one go; of a very long description the beginning; and a
# description that arrives while the pane has the focus is read when it arrives. The tree's
# order and the status bar are in screen-reader.test.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

start_x
start_a11y
start_listening
start_listening 0.5
cd "$(copy_demo_cd)"
# The web browser's description: 19000 lines, long enough that the pane may still be reading it
# when a Tab right after the pick lands there.
{
  printf '{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0{\\b Webkijker}\\par '
  printf 'Bekijk webpagina%ss zonder poespas, traag geladen.\\par ' "'"
  for ((i = 1; i <= 19000; i++)); do printf 'Regel %d van een lange uitleg.\\par ' $i; done
  printf '}'
} >web/comments.txt
start_menu "$XDG_RUNTIME_DIR/menu.log" "$menu"
a11y wait 'list:Soort programma' --state focused >/dev/null || fail "the kinds have no focus"
heard "Soort programma"

# 1. Spellen, Schaakmat; once its description shows, Tab into the pane reads it whole.
xdotool key Down Down Down Down
a11y wait 'list:Soort programma > list item:Spellen' --state selected >/dev/null
xdotool key Tab
a11y wait 'list:Programmanaam' --state focused >/dev/null
xdotool key Down
a11y wait 'text:Toelichting' --text-contains 'Nodig: 40 MB schijfruimte.' >/dev/null ||
  fail "Schaakmat's description is not shown"
hear_from
xdotool key Tab
heard "Toelichting read only text" "Een schaakprogramma voor jong en oud." \
  "Los schaakproblemen op" "Nodig: 40 MB schijfruimte."

# 2. Back to the titles; Down picks Dammen and Tab goes on into the pane at once. Orca, half a
#    second behind, reads the window as it is by then, and still hears the pane arrive.
prompt=$SPOKEN
SPOKEN=$SPOKEN_LATE
heard "Toelichting read only text" "Nodig: 40 MB schijfruimte."  # caught up with section 1
hear_from
xdotool key shift+Tab
a11y wait 'list:Programmanaam' --state focused >/dev/null
xdotool key Down Tab
a11y wait 'text:Toelichting' --state focused >/dev/null || fail "the pane has no focus"
heard "Dammen list item" "Toelichting read only text" "Het Nederlandse damspel op het grote bord"
SPOKEN=$prompt

# 3. Back to the kinds, up to Internet, Tab to the titles; Down picks Webkijker and Tab goes
#    on into the pane at once, while its long description is still being read: Orca names
#    the pane and reads the description (with the pane, or when it arrives), its beginning.
xdotool key shift+Tab shift+Tab Up
a11y wait 'list:Soort programma > list item:Internet' --state selected >/dev/null
xdotool key Tab
a11y wait 'list:Programmanaam' --state focused >/dev/null
hear_from
xdotool key Down Tab
heard "Toelichting read only text" "Webkijker Bekijk webpagina's zonder poespas, traag geladen."
arrived=$(grep -F 'traag geladen.' "$SPOKEN" | tail -1)
[[ $arrived == *"Regel 100 van een lange uitleg."* && $arrived != *"Regel 19000"* ]] ||
  fail "not the beginning of the long description: ${arrived:0:200}...${arrived: -200}"

# 4. The pane keeps the focus while the screen reader's own command picks Postbode in the
#    titles: its description arrives while the pane has the focus, and is read.
hear_from
a11y action 'list:Programmanaam > list item:Postbode' Toggle
a11y wait 'list:Programmanaam > list item:Postbode' --state selected >/dev/null
heard "Lees en schrijf uw e-mail."
a11y wait 'text:Toelichting' --state focused >/dev/null || fail "the pane lost the focus"
kill -0 "$pid" || fail "the menu ended"
echo "ok: Orca reads the description on Tab, and when it arrives while the pane has the focus"
