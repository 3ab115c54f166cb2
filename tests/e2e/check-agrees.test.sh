#!/usr/bin/env bash
# lumacrest-check and the window agree: for broken copies of the sample CD, what the checker
# says a user would see is what the real window shows when a person picks the title and
# presses Installeer with the pointer (the message box, the wrong installer, a title under no
# kind, the description pane), read as a screen reader reads it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
check=$(dirname "$menu")/lumacrest-check
[ -x "$check" ] || fail "no $check"

start_x
start_a11y
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
export TMPDIR=$work SDL_AUDIODRIVER=dummy

click_on() {
  local xy
  xy=$(a11y get "$1" center)
  xdotool mousemove ${xy% *} ${xy#* } click 1
}
pick() {
  click_on "list:$1 > list item:$2"
  a11y wait "list:$1 > list item:$2" --state selected >/dev/null
}
close_box() {
  click_on 'alert:Lumacrest > push button:OK'
  a11y wait 'alert:Lumacrest' --gone >/dev/null
}

# A copy of the sample CD ($cd) changed by the command $1; checks that the checker reports the
# finding $2 on line $3 for the title $4, and sets $said to the text in double quotes that it
# says the user would see (or, without one, what follows its last colon).
broken_cd() {
  cd=$(copy_demo_cd)
  eval "$1"
  local json status=0
  json=$("$check" --json "$cd") || status=$?
  [ "$status" = 1 ] || fail "lumacrest-check exited $status for $2: $json"
  finding=$(jq -c --arg c "$2" '.findings[] | select(.code == $c)' <<<"$json")
  [ -n "$finding" ] || fail "lumacrest-check did not report $2: $json"
  [ "$(jq -r .line <<<"$finding")" = "$3" ] && [ "$(jq -r .title <<<"$finding")" = "$4" ] ||
    fail "lumacrest-check put $2 elsewhere: $finding"
  local seen
  seen=$(jq -r .seen <<<"$finding")
  said=$(grep -o '"[^"]*"' <<<"$seen" | tail -1 | sed 's/^"//; s/"$//') || true
  [ -n "$said" ] || said=${seen##*: }
}

start_cd() {
  (cd "$cd" && exec "$menu") 2>"$work/stderr.log" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  a11y wait 'frame:CD-menu' --state active >/dev/null
}
stop_cd() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# Installeer on Dammen meets the CD title's line first.
broken_cd "sed -i 's/^CDTITEL=.*/CDTITEL=Dammen-CD/' \"\$cd/Lumacrest.ini\"" title-elsewhere 13 Dammen
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Dammen
click_on 'push button:Installeer'
a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
close_box
stop_cd

# A title that begins an earlier one starts the earlier one's installer.
broken_cd "sed -i 's/^TITEL=Sudoku Deluxe/TITEL=Schaak/' \"\$cd/Lumacrest.ini\"" title-elsewhere 18 Schaak
target=$(tr -d "'" <<<"$said" | sed 's/^\.\\//; s/\\/\//g')
[ "$target" = schaak/setup.sh ] || fail "the checker named '$said'"
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Schaak
click_on 'push button:Installeer'
wait_until 20 test -s "$TMPDIR/lumacrest-demo.log" || fail "no installer ran"
ran=$(cut -f2 "$TMPDIR/lumacrest-demo.log")
[ "$ran" = "$cd/$target" ] || fail "the checker said $target would run; $ran ran"
stop_cd

# A missing installer: the window says so, as the checker said.
broken_cd "sed -i 's/^EXEC=SETUP.SH/EXEC=weg.sh/' \"\$cd/Lumacrest.ini\"" installer-missing 13 Dammen
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Dammen
click_on 'push button:Installeer'
a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
close_box
stop_cd

# A missing description: the pane says so.
broken_cd 'rm "$cd/dam/comments.txt"' description-missing 13 Dammen
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Dammen
a11y wait 'text:Toelichting' --text 'Geen bestand gevonden...' >/dev/null || fail "the pane did not say Geen bestand gevonden..."
stop_cd

# A kind in another case: the entry is under no kind.
broken_cd "sed -i '12s/^SOORT=Spellen/SOORT=spellen/' \"\$cd/Lumacrest.ini\"" kind-case 13 Dammen
start_cd
pick 'Soort programma' Spellen
a11y wait 'list:Programmanaam > list item:Schaakmat' >/dev/null
ATSPI_TIMEOUT=0 a11y wait 'list:Programmanaam > list item:Dammen' --gone >/dev/null ||
  fail "Dammen is listed under Spellen"
stop_cd

# A menu that ends with a kind: choosing it is an index error.
broken_cd 'printf "[Programma 14]\nSOORT=Internet\n" >>"$cd/Lumacrest.ini"' cut-short 76 ''
start_cd
click_on 'list:Soort programma > list item:Internet'
a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
close_box
stop_cd

# A missing program folder: the pane and Installeer both say so.
broken_cd 'rm -r "$cd/schaak"' folder-missing 8 Schaakmat
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Schaakmat
a11y wait 'text:Toelichting' --text 'Geen bestand gevonden...' >/dev/null || fail "the pane did not say Geen bestand gevonden..."
click_on 'push button:Installeer'
a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
close_box
stop_cd

# A Windows program as installer, with no handler for it here: Installeer says it failed, and
# nothing ran.
broken_cd "printf 'MZ\\x90\\x00\\x03\\x00' >\"\$cd/schaak/setup.sh\"" windows-program 8 Schaakmat
rm -f "$TMPDIR/lumacrest-demo.log"
start_cd
pick 'Soort programma' Spellen
pick Programmanaam Schaakmat
click_on 'push button:Installeer'
a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
close_box
[ ! -e "$TMPDIR/lumacrest-demo.log" ] || fail "an installer ran: $(cat "$TMPDIR/lumacrest-demo.log")"
stop_cd

# A NUL byte before the fourth entry: the kinds only after it are not listed.
broken_cd 'sed -i "s/^\[Programma 4\]/\x00&/" "$cd/Lumacrest.ini"' nul-byte 22 ''
start_cd
a11y wait 'list:Soort programma > list item:Spellen' >/dev/null || fail "Spellen is not listed"
for kind in Hulpmiddelen Grafisch Internet Educatief; do
  ATSPI_TIMEOUT=0 a11y wait "list:Soort programma > list item:$kind" --gone >/dev/null ||
    fail "$kind is listed past the NUL byte"
done
stop_cd

"$check" "$LUMACREST_SOURCE/examples/demo-cd" >/dev/null || fail "the sample CD is not clean"
echo "PASS: the checker and the window agree"
