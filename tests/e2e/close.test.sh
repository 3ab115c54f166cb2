#!/usr/bin/env bash
# Closing the window as the desktop does when a person clicks its close button (the window
# manager's delete request) ends the program, with status 0: on the sample CD, and on a menu
# of 14 MB whose first kind lists a title of 8 MB, closed right after a click on
# that title and on another kind of 250 000 titles (each click keeps the window busy for a
# moment at most).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x

# Closes the window $1 of the menu $pid and waits up to 20 s for the program to end with 0.
close_and_wait() {
  "$LUMACREST_BUILD/tests/close_window" "$1" || fail "the window does not take a close request"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs 20 s after its window was closed ($2)"
  set +e
  wait "$pid"
  local status=$?
  set -e
  [ "$status" -eq 0 ] || fail "exit status $status ($2)"
}

cd "$(copy_demo_cd)"
SDL_AUDIODRIVER=dummy start_menu "$PWD/stderr.log" "$menu"
window=$(wait_for_window "CD-menu")
close_and_wait "$window" "the sample CD"

large=$(mktemp -d)
_cleanup+=("rm -rf '$large'")
cd "$large"
{
  printf '[p]\nSOORT=Groot\nTITEL='
  head -c $((8 << 20)) /dev/zero | tr '\0' 'a'
  printf '\nDIRC=groot\nEXEC=setup.sh\n'
  awk 'BEGIN { for (i = 1; i <= 250000; i++) printf "SOORT=Veel\nTITEL=t%d\n", i }'
  printf '[einde]\n'
} >Lumacrest.ini
SDL_AUDIODRIVER=dummy start_menu "$large/stderr.log" "$menu"
window=$(wait_for_window "CD-menu" 60)
eval "$(xdotool getwindowgeometry --shell "$window")"
w=$(((WIDTH - 40) / 3))
xdotool mousemove $((X + w + 40)) "$(list_row_y 0)" click 1
xdotool mousemove $((X + 40)) "$(list_row_y 1)" click 1
close_and_wait "$window" "a menu of 14 MB"
echo "ok: closing the window ends the program, on the sample CD and on a menu of 14 MB"
