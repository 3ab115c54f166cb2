#!/usr/bin/env bash
# Started with no menu in its folder (as from the desktop, in the home folder), the program
# looks at the mounted media under /media/USER: none, it says the menu is missing and where it
# looked; one, it opens that one; several, the user picks one from a list that shows each by
# its CD title, with the keyboard; a hundred, the list still takes them; a medium gone while
# the list is open is said, and the list goes on. Without USER and LOGNAME (or with a name
# that is no folder's), the account's own name finds its media. A screen reader reads the box
# and the list. Needs write access to /media (root), as a desktop's mounts do.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

if ! mkdir -p /media 2>/dev/null || [ ! -w /media ]; then
  echo "SKIP: /media is not writable here (needs root); the media search is tested in unit tests"
  exit 77
fi
export USER="lumacrest-e2e-$$" LOGNAME="lumacrest-e2e-$$"
media=/media/$USER
mkdir "$media"
_cleanup+=("rm -rf '$media'")
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/home"
export HOME=$work/home
cd "$HOME"
start_x
start_a11y

# Waits until the program has ended; sets status.
await_end() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: the program did not end"
  set +e
  wait "$pid"
  status=$?
  set -e
}
# The menu window shows, running in folder $2.
expect_menu_in() {
  wait_for_window "CD-menu" >/dev/null
  [ "$(readlink "/proc/$pid/cwd")" = "$2" ] ||
    fail "$1: the menu runs in $(readlink "/proc/$pid/cwd"), not $2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
add_medium() { mkdir -p "$media/$1" && cp -r "$LUMACREST_SOURCE/examples/demo-cd/." "$media/$1/"; }
# The names of the chooser's items, as a screen reader reads them, in order.
chooser_items() {
  a11y wait "list:Op deze schijven staat een menu. Welk menu wilt u zien?" >/dev/null
  a11y tree | sed -n "s/^ *list item '\(.*\)' description=.*/\1/p"
}

# None: the menu file is missing, as before; the box then says where the menu was looked for.
start_menu "$work/err" "$menu"
wait_for_window "Lumacrest" >/dev/null
said=$(a11y get 'alert:Lumacrest' description)
expected="Lumacrest.ini niet gevonden...

Gezocht in de map $HOME en op de schijven in:
/media/$USER
/run/media/$USER
/media

Plaats een CD of USB-stick met een menu en start Lumacrest opnieuw."
[ "$said" = "$expected" ] || fail "no medium: the box says '$said', not '$expected'"
import -window root "$(shots_dir)/media-none.png"
xdotool key Return
await_end "no medium"
[ $status -eq 0 ] || fail "no medium: status $status"

# One: opened at once.
add_medium CDROM
start_menu "$work/err" "$menu"
expect_menu_in "one medium" "$media/CDROM"

# Several: the list, sorted, each by its title (one not in UTF-8); Down and Return pick the
# second.
add_medium STICK
sed -i "s/^CDTITEL=.*\r$/CDTITEL=Stick van Caf$(printf '\xe9')\r/" "$media/STICK/Lumacrest.ini"
start_menu "$work/err" "$menu"
list=$(wait_for_window "Kies een schijf")
items=$(chooser_items)
expected="Tarnwick's Software-CD 2026 ($media/CDROM)
Stick van Café ($media/STICK)"
[ "$items" = "$expected" ] || fail "the list reads '$items', not '$expected'"
import -window root "$(shots_dir)/media-list.png"
[ "$(xdotool getwindowfocus)" = "$list" ] || fail "the list does not have the keyboard focus"
xdotool key Down Return
expect_menu_in "two media, the second picked" "$media/STICK"

# A medium taken out while the list is open: said in a box; then the one left opens.
start_menu "$work/err" "$menu"
wait_for_window "Kies een schijf" >/dev/null
mv "$media/CDROM" "$work/uitgenomen"
xdotool key Return
box=$(wait_for_window "Lumacrest")
[ "$(xdotool getwindowfocus)" = "$box" ] || fail "the box does not have the keyboard focus"
xdotool key Return
expect_menu_in "a medium gone" "$media/STICK"

# A hundred: the list takes them all, one without a title by its folder alone; End and
# Return pick the last.
for i in $(seq 100 199); do
  mkdir "$media/SCHIJF$i"
  printf 'CDTITEL=Schijf %s\n' "$i" >"$media/SCHIJF$i/Lumacrest.ini"
done
printf 'CDTITEL=\n' >"$media/SCHIJF150/Lumacrest.ini"
start_menu "$work/err" "$menu"
wait_for_window "Kies een schijf" >/dev/null
items=$(chooser_items)
[ "$(wc -l <<<"$items")" = 101 ] || fail "a hundred and one media, the list holds $(wc -l <<<"$items")"
[ "$(sed -n 1p <<<"$items")" = "Schijf 100 ($media/SCHIJF100)" ] || fail "the first item reads $(sed -n 1p <<<"$items")"
[ "$(sed -n 51p <<<"$items")" = "$media/SCHIJF150" ] || fail "the untitled medium reads $(sed -n 51p <<<"$items")"
xdotool key End Return
expect_menu_in "a hundred media" "$media/STICK"

# No USER or LOGNAME, or names that are no folder's: the account's own name finds its media.
account=$(id -un)
if [ -d "/media/$account" ] && [ -n "$(ls -A "/media/$account")" ]; then
  echo "(/media/$account holds media of this machine: the account's own name is left untested)"
else
  if [ ! -d "/media/$account" ]; then
    mkdir "/media/$account"
    _cleanup+=("rmdir '/media/$account'")
  fi
  mine=/media/$account/LUMACREST-E2E-$$
  mkdir "$mine"
  _cleanup+=("rm -rf '$mine'")
  cp -r "$LUMACREST_SOURCE/examples/demo-cd/." "$mine/"
  (unset USER LOGNAME && exec "$menu") 2>"$work/err" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  expect_menu_in "USER and LOGNAME unset" "$mine"
  USER="../$USER" LOGNAME=.. start_menu "$work/err" "$menu"
  expect_menu_in "USER and LOGNAME no folder's names" "$mine"
fi
echo "ok: no medium (where it looked), one, several picked by title, one gone while listed, a hundred, the account's own"
