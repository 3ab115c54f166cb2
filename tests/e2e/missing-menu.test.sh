#!/usr/bin/env bash
# Without a menu file the program says "Lumacrest.ini niet gevonden..." in a box; once the
# box is closed, the window shows and closes at once, and the program ends with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
empty=$(mktemp -d)
_cleanup+=("rm -rf '$empty'")
cd "$empty"
SDL_AUDIODRIVER=dummy start_menu "$empty/stderr.log" "$menu"
box=$(wait_for_window "Lumacrest")
# No window manager runs: the box takes the keyboard focus itself, as it does for a user.
focused() { [ "$(xdotool getwindowfocus)" = "$box" ]; }
wait_until 10 focused || fail "the box does not have the keyboard focus"
import -window root "$(shots_dir)/missing-menu.png"
xdotool key Return

for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill -0 $pid 2>/dev/null && fail "the program did not end after the box was closed"
set +e
wait $pid
status=$?
set -e
[ $status -eq 0 ] || fail "exit status $status"
echo "ok: message box, then exit 0"
