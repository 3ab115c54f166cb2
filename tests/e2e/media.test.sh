#!/usr/bin/env bash
# Started with no menu in its folder (as from the desktop, in the home folder), the program
# looks at the mounted media under /media/USER: none, it says the menu is missing; one, it
# opens that one; several, the user picks one from a list with the keyboard; a hundred, the
# list still takes them; a medium gone while the list is open is said, and the list goes on.
# Needs write access to /media (root), as a desktop's mounts do.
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

# None: the menu file is missing, as before.
start_menu "$work/err" "$menu"
wait_for_window "Lumacrest" >/dev/null
xdotool key Return
await_end "no medium"
[ $status -eq 0 ] || fail "no medium: status $status"

# One: opened at once.
add_medium CDROM
start_menu "$work/err" "$menu"
expect_menu_in "one medium" "$media/CDROM"

# Several: the list, sorted; Down and Return pick the second.
add_medium STICK
start_menu "$work/err" "$menu"
list=$(wait_for_window "Kies een schijf")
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

# A hundred: the list takes them all; End and Return pick the last.
for i in $(seq 100 199); do
  mkdir "$media/SCHIJF$i"
  printf 'CDTITEL=Schijf %s\n' "$i" >"$media/SCHIJF$i/Lumacrest.ini"
done
start_menu "$work/err" "$menu"
wait_for_window "Kies een schijf" >/dev/null
xdotool key End Return
expect_menu_in "a hundred media" "$media/STICK"
echo "ok: no medium, one, several picked from the list, one gone while listed, a hundred"
