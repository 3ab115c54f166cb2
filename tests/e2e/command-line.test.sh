#!/usr/bin/env bash
# The command line as a person uses it. A folder or its menu file opens that medium, from any
# folder: the medium's folder becomes the menu's current folder. --help and --version print
# and end without a display. Anything else says what is wrong, on the terminal and, with a
# display, in a box; it changes nothing, never hangs, and ends with status 2.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

cd=$(copy_demo_cd)
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/pijp" "$work/run"
mkfifo "$work/pijp/Lumacrest.ini"
echo tekst >"$work/leesmij.txt"
cd "$work/run"

# Runs the program with no display at all; sets status, and out and err to what it printed.
run_without_display() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$menu" "$@" >"$work/out" 2>"$work/err"
  status=$?
  set -e
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ $status -ne 124 ] || fail "hung on: $*"
}

run_without_display --help
[ $status -eq 0 ] && [ -z "$err" ] || fail "--help: status $status, said: $err"
grep -q '^Gebruik: lumacrest \[MAP | MENUBESTAND\]$' "$work/out" || fail "--help printed: $out"
run_without_display --version
[ $status -eq 0 ] && [ -z "$err" ] || fail "--version: status $status, said: $err"
[[ $out =~ ^lumacrest\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

snapshot() { find "$work" "$cd" -path "$work/out" -prune -o -path "$work/err" -prune -o -printf '%p %s %T@\n' | sort; }
before=$(snapshot)
while IFS='|' read -r what said; do
  eval "args=($what)"
  run_without_display "${args[@]}"
  [ $status -eq 2 ] || fail "$what: status $status"
  [[ $err == *"$said"* ]] || fail "$what: said '$err', not '$said'"
  [ -z "$out" ] || fail "$what: printed '$out'"
done <<CASES
"$work/weg"|'$work/weg' bestaat niet...
"$work/leesmij.txt"|is geen map en geen menubestand (Lumacrest.ini)...
/dev/zero|'/dev/zero' is geen map en geen menubestand
"$work/pijp/Lumacrest.ini"|is geen gewoon bestand...
\$'$work/\\xff\\xfe'|bestaat niet...
"$cd" "$cd"|Geef hoogstens een map of een menubestand...
--volledig-scherm|Onbekende optie '--volledig-scherm'...
CASES
[ "$(snapshot)" = "$before" ] || fail "a wrong argument changed files"

start_x
# The medium's folder becomes the current folder; the menu shows, with no box.
for arg in "$cd" "$cd/Lumacrest.ini" "$cd/dam/../Lumacrest.ini"; do
  start_menu "$work/err" "$menu" "$arg"
  wait_for_window "CD-menu" >/dev/null
  [ "$(readlink "/proc/$pid/cwd")" = "$cd" ] || fail "$arg: the menu runs in $(readlink "/proc/$pid/cwd")"
  xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1 && fail "$arg: a box showed"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

# Started from the desktop with a wrong file: the box says so; closed, the program ends with 2.
start_menu "$work/err" "$menu" "$work/leesmij.txt"
box=$(wait_for_window "Lumacrest")
import -window root "$(shots_dir)/command-line-wrong-file.png"
[ "$(xdotool getwindowfocus)" = "$box" ] || fail "the box does not have the keyboard focus"
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the box was closed"
set +e
wait "$pid"
status=$?
set -e
[ $status -eq 2 ] || fail "a wrong file ended with status $status"
echo "ok: --help, --version without a display; folder and menu file opened; wrong arguments refused"
