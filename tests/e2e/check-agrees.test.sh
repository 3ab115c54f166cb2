#!/usr/bin/env bash
# lumacrest-check and the window agree: for broken copies of the sample CD, what the checker
# says a user would see is what the real window shows when a person picks a kind and a title
# and presses a button with the pointer (the message box, the wrong installer, the desktop
# asked to open the installer, the lists, the description pane, the title, the silence where
# the welcome sound was), read as a screen reader reads it.
#
# Each medium carries several faults that do not touch one another, so that one window serves
# them all. Its rows are data: the problem's code, line and title, which the checker's JSON
# must report (and no problem besides), then the observation that makes the window show what
# the checker's message says, with its arguments.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
check=$(dirname "$menu")/lumacrest-check
[ -x "$check" ] || fail "no $check"

start_x
start_a11y
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
start_pulse
mkdir -p "$work/tmp" "$work/desktop" "$work/no-handler"
export TMPDIR=$work/tmp
installs=$TMPDIR/lumacrest-demo.log
opened=$work/opened
# The desktop, which the program reaches through xdg-open: one that opens whatever it is
# handed, and one without a handler for it, which says so at once (the real xdg-open, searching
# for a handler, can take longer than the program waits for its answer on a loaded machine).
# Both note what they were handed.
for desktop in desktop no-handler; do
  status=0
  [ $desktop = desktop ] || status=3
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\nexit %d\n' "$opened" "$status" >"$work/$desktop/xdg-open"
  chmod +x "$work/$desktop/xdg-open"
done
touch "$installs" "$opened"
glow=$LUMACREST_SOURCE/resources/start_glow.wav
welcome=$LUMACREST_SOURCE/examples/demo-cd/welkom.wav

# ---- What a person does ----------------------------------------------------------------

click_on() {
  local xy
  xy=$(a11y get "$1" center)
  xdotool mousemove "${xy% *}" "${xy#* }" click 1
}
pick() {
  click_on "list:$1 > list item:$2"
  a11y wait "list:$1 > list item:$2" --state selected >/dev/null
}
# Choosing a kind fills the title list afresh and empties the pane: waiting for the pane to
# empty makes sure that what follows reads the new list, not the one before.
pick_kind() {
  local before
  before=$(pane_text)
  pick 'Soort programma' "$1"
  [ -z "$before" ] || wait_until 10 pane_is "" || fail "choosing $1 left the pane as it was"
}
pick_title() {
  pick_kind "$1"
  pick Programmanaam "$2"
}
close_box() {
  click_on 'alert:Lumacrest > push button:OK'
  a11y wait 'alert:Lumacrest' --gone >/dev/null
}
pane_text() { a11y get 'text:Toelichting' text; }
pane_is() { [ "$(pane_text)" = "$1" ]; }
pane_changed() { [ "$(pane_text)" != "$1" ]; }
lines_of() { wc -l <"$1"; }
# Whether file $1 has more than $2 lines.
grown() { [ "$(wc -l <"$1")" -gt "$2" ]; }

# ---- Observations: each does what a person does and fails unless the window does what the
# checker said. $said is the last of the window's own texts that the checker's message quotes
# in double quotes, $pane_said the one it says the description pane shows; $value the value it
# quotes in single quotes (the one that ends the message, else the last); $seen the whole
# message.

# The box that Installeer shows for a title: $said.
box_on_install() {
  pick_title "$1" "$2"
  click_on 'push button:Installeer'
  a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
  close_box
}
# The same, where the program hands the installer ($3, under the medium) to the desktop,
# which has no handler for it.
refused() {
  local before
  before=$(lines_of "$opened")
  box_on_install "$1" "$2"
  grown "$opened" "$before" || fail "the desktop was handed nothing"
  [ "$(tail -1 "$opened")" = "$cd/$3" ] || fail "the desktop was handed $(tail -1 "$opened"), not $cd/$3"
}
# The same for a push button of the window ($1: E-mail, Homepage).
box_on_button() {
  click_on "push button:$1"
  a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
  close_box
}
# The box that choosing a kind shows.
box_on_kind() {
  click_on "list:Soort programma > list item:$1"
  a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
  close_box
}
# The box the window shows as it starts; both lists stay empty once it is closed.
box_at_start() {
  a11y wait 'alert:Lumacrest' --description "$said" >/dev/null || fail "the window did not say '$said'"
  close_box
  a11y wait 'frame:CD-menu' >/dev/null
  for list in 'Soort programma' Programmanaam; do
    ATSPI_TIMEOUT=0 a11y wait "list:$list > list item" --gone >/dev/null || fail "the list $list is not empty"
  done
}

# Installeer starts the installer that the checker named in $value.
ran() {
  local before target ran
  before=$(lines_of "$installs")
  target=$(sed 's/^\.\\//; s/\\/\//g' <<<"$value")
  pick_title "$1" "$2"
  click_on 'push button:Installeer'
  wait_until 20 grown "$installs" "$before" || fail "no installer ran"
  ran=$(tail -1 "$installs" | cut -f2)
  [ "$ran" = "$cd/$target" ] || fail "the checker said $target would run; $ran ran"
}
# Installeer hands the installer ($3, under the medium) to the desktop, which opens it; the
# installer itself does not run.
opened() {
  local before runs
  before=$(lines_of "$opened")
  runs=$(lines_of "$installs")
  pick_title "$1" "$2"
  click_on 'push button:Installeer'
  wait_until 20 grown "$opened" "$before" || fail "the desktop was asked to open nothing"
  [ "$(tail -1 "$opened")" = "$cd/$3" ] || fail "the desktop opened $(tail -1 "$opened"), not $cd/$3"
  [ "$(lines_of "$installs")" = "$runs" ] || fail "an installer ran: $(tail -1 "$installs")"
}
# The pane shows for the title what the checker said it shows.
pane() {
  pick_title "$1" "$2"
  a11y wait 'text:Toelichting' --text "$pane_said" >/dev/null || fail "the pane did not say '$pane_said'"
}
# The pane shows $3 and nothing more: the rest of the description, which the checker said the
# window never shows, is not there.
pane_only() {
  pick_title "$1" "$2"
  wait_until 20 pane_is "$3" || fail "the pane shows '$(pane_text)', not only '$3'"
}
# The pane shows for the title what it shows for the entry whose line the checker quoted.
pane_of_other() {
  local other=${value#TITEL=} text
  pick_title "$1" "$other"
  wait_until 10 pane_changed "" || fail "the pane is empty for $other"
  text=$(pane_text)
  pick Programmanaam "$2"
  wait_until 20 pane_is "$text" || fail "the pane does not show $other's description: $(pane_text)"
}
# The pane shows the first N paragraphs (p1 to pN) of the description, N as the checker said.
pane_cut() {
  local n
  n=$(grep -o '[0-9]\+' <<<"$seen" | tail -1)
  pick_title "$1" "$2"
  a11y wait 'text:Toelichting' --text-contains "p$n" >/dev/null || fail "the pane does not reach paragraph $n"
  local text
  text=$(pane_text)
  [ "$(tail -1 <<<"$text")" = "p$n" ] || fail "the pane ends in $(tail -1 <<<"$text"), not p$n"
  [ "$(wc -l <<<"$text")" = "$n" ] || fail "the pane has $(wc -l <<<"$text") paragraphs, not $n"
}
# The pane shows no readable text: a control character, or something else than $3, the text
# that the file holds in another form.
pane_garbled() {
  local text
  pick_title "$1" "$2"
  wait_until 10 pane_changed "" || fail "the pane stays empty"
  text=$(pane_text)
  LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' <<<"$text" && return
  if [ -z "$3" ] || [ "$text" = "$3" ]; then fail "the pane shows readable text: $text"; fi
}
# The pane keeps a place for the picture at its top (an object in its text, the text "Klok"
# below it), and that place shows nothing: once the text is painted, the inside of the place
# is all the pane's white.
picture_blank() {
  pick_title "$1" "$2"
  # (an object replacement character, U+FFFC, in UTF-8)
  wait_until 20 pane_is $'\xef\xbf\xbc\nKlok' || fail "the pane holds no picture: $(pane_text)"
  local extents x y
  extents=$(a11y get 'text:Toelichting' extents)
  read -r x y _ <<<"$extents"
  wait_until 10 painted_blank "$x" "$y" || fail "the picture's place is not empty (see $shot)"
}
shot=$(shots_dir)/check-agrees-picture.png
# Whether, in a screenshot, the pane at $1,$2 shows text below the picture's place (96 pixels
# high, a pixel's frame) and nothing inside that place.
painted_blank() {
  import -window root "$shot"
  [ "$(convert "$shot" -crop "40x12+$(($1 + 5))+$(($2 + 104))" -format %k info:)" -gt 1 ] &&
    [ "$(convert "$shot" -crop "70x70+$(($1 + 15))+$(($2 + 15))" -format '%k %[pixel:p{0,0}]' info:)" = "1 srgb(255,255,255)" ]
}
# The title list of kind $1 shows title $2 (once it shows $3, which only that kind lists) / does
# not show title $2 (once it shows $3).
listed() {
  pick_kind "$1"
  a11y wait "list:Programmanaam > list item:$3" >/dev/null || fail "$3 is not listed under $1"
  a11y wait "list:Programmanaam > list item:$2" >/dev/null || fail "$2 is not listed under $1"
}
unlisted() {
  pick_kind "$1"
  a11y wait "list:Programmanaam > list item:$3" >/dev/null || fail "$3 is not listed under $1"
  ATSPI_TIMEOUT=0 a11y wait "list:Programmanaam > list item:$2" --gone >/dev/null ||
    fail "$2 is listed under $1"
}
# The title list of kind $1 shows in the place of title $2 an item like $3 (a regular
# expression), spelled otherwise.
garbled() {
  pick_kind "$1"
  a11y wait "list:Programmanaam > list item:~$3" >/dev/null || fail "nothing like $3 is listed under $1"
  ATSPI_TIMEOUT=0 a11y wait "list:Programmanaam > list item:$2" --gone >/dev/null ||
    fail "$2 is listed as it is meant"
}
# The kind list lists $1 and not $2...
kinds() {
  local shown=$1 kind
  shift
  a11y wait "list:Soort programma > list item:$shown" >/dev/null || fail "$shown is not listed"
  for kind; do
    ATSPI_TIMEOUT=0 a11y wait "list:Soort programma > list item:$kind" --gone >/dev/null ||
      fail "the kind $kind is listed"
  done
}
# The window's title is the value the checker quoted.
title() {
  a11y wait 'frame:CD-menu' --description "$value" >/dev/null || fail "the window's title is not $value"
}
# The homepage button opens the value the checker quoted.
homepage() {
  local before
  before=$(lines_of "$opened")
  click_on 'push button:Homepage'
  wait_until 20 grown "$opened" "$before" || fail "the homepage button opened nothing"
  [ "$(tail -1 "$opened")" = "$value" ] || fail "the homepage button opened $(tail -1 "$opened"), not $value"
}
# No welcome sound: once the install button's glow, played under the pointer after the window
# showed, is heard, nothing of the sample's welcome sound was heard before it.
silent() {
  local xy
  xy=$(a11y get 'push button:Installeer' center)
  xdotool mousemove 0 0 mousemove "${xy% *}" "${xy#* }"
  wait_until 20 "$LUMACREST_BUILD/tests/find_sounds" "$heard" "$glow" >/dev/null ||
    fail "the install button's glow was not heard"
  ! "$LUMACREST_BUILD/tests/find_sounds" "$heard" "$welcome" >/dev/null || fail "the welcome sound was heard"
  xdotool mousemove 0 0
}

# ---- Media --------------------------------------------------------------------------------

# A copy of the sample CD in $cd (in a folder of its own, $base), broken by the function $1.
# Its rows (standard input, fields separated by |: code|line|title|observation|arguments...)
# are checked against the checker's JSON; then the window is started on the medium (or on
# the copy that $copy names, once set by the break) with the environment "$2..." and each
# row's observation is made.
medium() {
  local make=$1 rows=() row json status=0
  shift
  base=$(mktemp -d)
  _cleanup+=("rm -rf '$base'")
  cd=$base/cd
  cp -r "$LUMACREST_SOURCE/examples/demo-cd" "$cd"
  copy=
  "$make"
  mapfile -t rows < <(grep -v '^#')
  json=$("$check" --json --lang nl "$cd") || status=$?
  [ "$status" = 1 ] || fail "lumacrest-check exited $status for $make: $json"
  local reported expected
  reported=$(jq -r '.findings[] | select(.severity == "problem") | "\(.code)|\(.line)|\(.title)"' <<<"$json" | sort)
  expected=$(for row in "${rows[@]}"; do cut -d'|' -f1-3 <<<"$row"; done | sort -u)
  [ "$reported" = "$expected" ] || fail "lumacrest-check on $make reported
$reported
instead of
$expected"
  [ -z "$copy" ] || cd=$copy
  heard=$base/heard.raw
  record_sink "$heard"
  local recorder=$!
  wait_until 10 test -s "$heard" || fail "the sound server's output is not recorded: $(tail -5 "$PULSE_DIR/log")"
  (cd "$cd" && exec env "$@" "$menu") 2>"$base/stderr.log" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  [[ ${rows[0]} == *'|box_at_start'* ]] || a11y wait 'frame:CD-menu' --state active >/dev/null
  local code line name observation rest args
  for row in "${rows[@]}"; do
    # Split at every |, keeping empty fields (read drops a last empty one).
    rest="$row|" args=()
    while [[ $rest == *'|'* ]]; do
      args+=("${rest%%|*}")
      rest=${rest#*|}
    done
    code=${args[0]} line=${args[1]} name=${args[2]} observation=${args[3]}
    args=("${args[@]:4}")
    seen=$(jq -r --arg c "$code" --argjson l "$line" '.findings[] | select(.code == $c and .line == $l) | .seen' <<<"$json")
    said=$(grep -o '"[^"]*"' <<<"$seen" | tail -1 | sed 's/^"//; s/"$//') || true
    pane_said=$(grep -o 'toelichting meldt "[^"]*"' <<<"$seen" | sed 's/^[^"]*"//; s/"$//') || true
    if [[ $seen == *"'" ]]; then
      value=${seen##* \'} value=${value%\'}
    else
      value=$(grep -o "'[^']*'" <<<"$seen" | tail -1 | sed "s/^'//; s/'$//") || true
    fi
    echo "$make: $code on line $line ($name): $observation ($SECONDS s)"
    "$observation" "${args[@]}"
  done
  kill "$recorder" "$pid"
  wait "$recorder" "$pid" 2>/dev/null || true
}

# The lookups of Installeer and the installers; the desktop has no handler for what it is
# handed.
break_installs() {
  local ini=$cd/Lumacrest.ini
  LC_ALL=C sed -i 's/^CDTITEL=.*\r/CDTITEL=Dammen-CD\r/
    s/^EMAIL=mailto:/EMAIL=/
    s/^TITEL=Sudoku Deluxe/TITEL=Schaak/
    25s/^DIRC=klok/EXEC=install.sh/; 26s/^EXEC=install.sh/DIRC=klok/
    31s/^EXEC=setup.sh/; geen/
    34s/^TITEL=.*\r/TITEL=\r/
    42s/^EXEC=setup.sh/EXEC=weg.sh/
    68s/^EXEC=setup.sh/EXEC='"$(printf 'x%.0s' $(seq 255))"'/
    74d' "$ini"
  rm -r "$cd/fotos" "$cd/welkom.wav"
  rm "$cd/web/setup.sh"
  mkfifo "$cd/web/setup.sh"
  cp /bin/true "$cd/post/setup.sh"
  chmod 644 "$cd/post/setup.sh"
  printf 'MZ\x90\x00\x03\x00' >"$cd/taal/setup.sh"
}
medium break_installs PATH="$work/no-handler:$PATH" <<'ROWS'
title-elsewhere|13|Dammen|box_on_install|Spellen|Dammen
title-elsewhere|18|Schaak|ran|Spellen|Schaak
description-elsewhere|18|Schaak|pane_of_other|Spellen|Schaak
dirc-misplaced|24|Klokje|box_on_install|Hulpmiddelen|Klokje
exec-misplaced|29|Rekenmachine|box_on_install|Hulpmiddelen|Rekenmachine
title-empty|34||box_on_install|Hulpmiddelen|
installer-missing|40|Tekenbord|box_on_install|Grafisch|Tekenbord
folder-missing|45|Fotoalbum|pane|Grafisch|Fotoalbum
folder-missing|45|Fotoalbum|box_on_install|Grafisch|Fotoalbum
installer-unreadable|50|Webkijker|refused|Internet|Webkijker|web/setup.sh
no-execute-right|56|Postbode|refused|Internet|Postbode|post/setup.sh
windows-program|61|Taaltrainer|refused|Educatief|Taaltrainer|taal/setup.sh
target-too-long|66|Topografie|box_on_install|Educatief|Topografie
cut-short|72|Japans voor beginners|box_on_install|Educatief|Japans voor beginners
email-no-mailto|2||box_on_button|E-mail
welcome-missing|4||silent
ROWS

# The lists, the description pane and the header; the desktop opens what it is handed.
break_browsing() {
  local ini=$cd/Lumacrest.ini
  LC_ALL=C sed -i 's/^CDTITEL=/  CDTITEL=/
    s/^EMAIL=.*\r/EMAIL=\r/
    5s/^\r/HOMEPAGE=https:\/\/www.tarnwick.nl\/tweede\r/
    10s/^EXEC=setup.sh/EXEC=install/
    23s/^SOORT=Hulpmiddelen/SOORT=Spel/
    s/^TITEL=Webkijker/TITEL=Web\x81kijker/
    55s/^SOORT=Internet/SOORT=internet/
    60s/^SOORT=Educatief/; Educatief/' "$ini"
  printf 'RIFF nonsense' >"$cd/welkom.wav"
  tail -n +2 "$cd/schaak/setup.sh" >"$cd/schaak/install"
  chmod 755 "$cd/schaak/install"
  rm "$cd/klok/install.sh" "$cd/dam/comments.txt" "$cd/sudoku/comments.txt"
  mkdir "$cd/klok/install.sh"
  mkfifo "$cd/dam/comments.txt"
  printf '\x7fELF\2\1\1\0\0\0' >"$cd/rekenen/comments.txt"
  printf '\xff\xfeK\0l\0o\0k\0' >"$cd/kassa/comments.txt"
  printf '{\\rtf1 {\\pict\\wmetafile8\\picwgoal1440\\pichgoal1440 0100090000}\\par Klok\\par}' \
    >"$cd/fotos/comments.txt"
  { printf '{\\rtf1 '; for i in $(seq 20010); do printf 'p%d\\par ' "$i"; done; printf '}'; } \
    >"$cd/tekenen/comments.txt"
  printf '{\\rtf1 Topografie\\par\\bin2147483648 Deze tekst ziet niemand.\\par}' >"$cd/topo/comments.txt"
}
medium break_browsing PATH="$work/desktop:$PATH" <<'ROWS'
header-inside-line|1||title
header-empty|2||box_on_button|E-mail
welcome-unplayable|4||silent
header-twice|5||homepage
no-interpreter-line|8|Schaakmat|opened|Spellen|Schaakmat|schaak/install
other-kind|8|Schaakmat|listed|Spel|Schaakmat|Klokje
other-kind|13|Dammen|listed|Spel|Dammen|Klokje
other-kind|18|Sudoku Deluxe|listed|Spel|Sudoku Deluxe|Klokje
description-unreadable|13|Dammen|pane|Spellen|Dammen
description-missing|18|Sudoku Deluxe|pane|Spellen|Sudoku Deluxe
installer-not-startable|24|Klokje|opened|Spel|Klokje|klok/install.sh
description-not-text|29|Rekenmachine|pane_garbled|Hulpmiddelen|Rekenmachine|
description-not-text|34|Café Kassa|pane_garbled|Hulpmiddelen|Café Kassa|Klok
rtf-truncated|40|Tekenbord|pane_cut|Grafisch|Tekenbord
rtf-picture|45|Fotoalbum|picture_blank|Grafisch|Fotoalbum
encoding|50||garbled|Internet|Webkijker|Web.kijker
kind-case|56|Postbode|unlisted|Internet|Postbode|~Web.*kijker
unlisted|61|Taaltrainer|unlisted|Educatief|Taaltrainer|Topografie
rtf-lost|66|Topografie|pane_only|Educatief|Topografie|Topografie
ROWS

# What the user gets of a medium as burned, where only what lies on it exists: the window
# runs on a copy elsewhere. Also a kind before the first section line, and a menu that ends
# with a kind.
break_burned() {
  LC_ALL=C sed -i '4s/^WELKOM=.*\r/SOORT=Kantoor\r/; 5s/^\r/TITEL=Tekstverwerker\r/
    10s/^EXEC=setup.sh/EXEC=..\\..\\buiten\\setup.sh/' "$cd/Lumacrest.ini"
  printf '[Programma 14]\r\nSOORT=Internet\r\n' >>"$cd/Lumacrest.ini"
  mkdir "$base/buiten"
  cp "$cd/schaak/setup.sh" "$cd/klok/install.sh" "$cd/klok/comments.txt" "$base/buiten/"
  rm -r "$cd/klok"
  ln -s ../buiten "$cd/klok"
  copy=$(mktemp -d)/cd
  _cleanup+=("rm -rf '${copy%/cd}'")
  cp -a "$cd" "$copy"
}
medium break_burned PATH="$work/no-handler:$PATH" <<'ROWS'
unlisted|5|Tekstverwerker|kinds|Spellen|Kantoor
leaves-medium|8|Schaakmat|box_on_install|Spellen|Schaakmat
leaves-medium|24|Klokje|pane|Hulpmiddelen|Klokje
leaves-medium|24|Klokje|box_on_install|Hulpmiddelen|Klokje
cut-short|76||box_on_kind|Internet
ROWS

# A NUL byte before the fourth entry: the kinds only after it are not listed.
break_nul() {
  LC_ALL=C sed -i '4s/^WELKOM=.*\r/; stil\r/; s/^\[Programma 4\]/\x00&/' "$cd/Lumacrest.ini"
}
medium break_nul <<'ROWS'
nul-byte|22||kinds|Spellen|Hulpmiddelen|Grafisch|Internet|Educatief
ROWS

# No kinds at all.
break_empty() {
  printf 'CDTITEL=Leeg\r\n[Programma 1]\r\n' >"$cd/Lumacrest.ini"
}
medium break_empty <<'ROWS'
no-categories|1||box_at_start
ROWS

# A Linux program with the right to execute, on a medium mounted noexec (needs root).
break_noexec() {
  mkdir "$base/usb"
  mount -t tmpfs -o noexec,size=20m tmpfs "$base/usb"
  _cleanup+=("umount -l '$base/usb'")
  cp -r "$cd/." "$base/usb/"
  cd=$base/usb
  LC_ALL=C sed -i '4s/^WELKOM=.*\r/; stil\r/' "$cd/Lumacrest.ini"
  cp /bin/true "$cd/schaak/setup.sh"
  chmod 755 "$cd/schaak/setup.sh"
}
probe=$(mktemp -d)
if mount -t tmpfs -o noexec,size=1m tmpfs "$probe" 2>/dev/null; then
  umount "$probe"
  medium break_noexec PATH="$work/no-handler:$PATH" <<'ROWS'
noexec-medium|8|Schaakmat|refused|Spellen|Schaakmat|schaak/setup.sh
ROWS
else
  echo "SKIP: noexec-medium, since a noexec medium cannot be mounted here (needs root)"
fi
rmdir "$probe"

"$check" "$LUMACREST_SOURCE/examples/demo-cd" >/dev/null || fail "the sample CD is not clean"
echo "PASS: the checker and the window agree"
