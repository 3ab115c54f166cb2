#!/usr/bin/env bash
# Descriptions written with word processors, as a person picks them with the pointer and a
# screen reader reads them: the Japanese course (Shift-JIS text in table cells, which read a
# cell a line, a footnote), the photo album and the language trainer (saved by LibreOffice and
# Word: lists, a table, Cyrillic, Greek, Polish) show their whole text in the pane, each after
# a real click on its kind and title.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

start_x
start_a11y
cd "$(copy_demo_cd)"
start_menu "$XDG_RUNTIME_DIR/menu.log" "$menu"
a11y wait 'frame:CD-menu' >/dev/null || fail "no menu window"

# Clicks the item $2 of the list named $1, where it is on the screen; waits until it is picked.
pick() {
  # shellcheck disable=SC2046  # "x y"
  xdotool mousemove $(a11y get "list:$1 > list item:$2" center) click 1
  a11y wait "list:$1 > list item:$2" --state selected >/dev/null || fail "$2 was not picked"
}
# The pane comes to hold each of the texts "$@".
shows() {
  local text
  for text in "$@"; do
    a11y wait 'text:Toelichting' --text-contains "$text" >/dev/null ||
      fail "the pane does not show '$text'"
  done
}

pick 'Soort programma' Educatief
pick Programmanaam 'Japans voor beginners'
shows 'Leer de eerste woorden' 'こんにちは' 'ありがとう' 'お元気ですか？' 'Met 120 geluidsfragmenten.'
# Its table's cells read a line each, without the marks Qt keeps for a table (U+FDD0, U+FDD1).
read=$(a11y get 'text:Toelichting' text)
[[ $read != *$'\xef\xb7\x90'* && $read != *$'\xef\xb7\x91'* ]] ||
  fail "the text a screen reader reads holds Qt's table marks: $(od -c <<<"$read" | head -20)"
for cell in Nederlands Japans Hallo 'こんにちは' 'Hoe gaat het?' 'お元気ですか？'; do
  grep -qxF "$cell" <<<"$read" || fail "the cell '$cell' is not a line of its own: $read"
done
import -window root "$(shots_dir)/descriptions-japans.png"

pick Programmanaam Taaltrainer
shows 'Grieks (Ελληνικά) en Russisch (русский)' 'Woordenlijsten' 'Kies een taal'
[ "$(a11y get 'text:Toelichting' text | grep -c 'お元気')" -eq 0 ] ||
  fail "the Japanese course's text stayed in the pane"

pick 'Soort programma' Grafisch
pick Programmanaam Fotoalbum
shows 'Bewaar uw foto’s in albums' 'Да en Łódź' 'Diavoorstelling' '200 MB'
kill -0 "$pid" || fail "the menu ended"
echo "ok: three word processors' descriptions shown whole after real clicks, read through AT-SPI"
