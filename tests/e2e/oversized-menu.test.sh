#!/usr/bin/env bash
# Menu files larger than allowed, of a gigabyte and of eight million and one lines: the program
# reads no more than it needs to tell, says so in a box at once (read as a screen reader reads
# it), with little memory taken; once the box is closed with Return, the window shows and
# closes, and the program ends with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
start_a11y
folder=$(mktemp -d)
_cleanup+=("rm -rf '$folder'")
cd "$folder"

# Far below the menu's size; a sanitizer's shadow memory counts too.
limit_mb=300
[ -z "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] || limit_mb=1200

# Starts the menu on Lumacrest.ini as it is; checks its box says $1 and that it ends with 0.
refused() {
  local start elapsed peak_kb box status
  start=$(date +%s%N)
  SDL_AUDIODRIVER=dummy start_menu "$folder/stderr.log" "$menu"
  box=$(wait_for_window "Lumacrest" 30)
  elapsed=$((($(date +%s%N) - start) / 1000000))
  peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  a11y wait "alert:Lumacrest > label:$1" || fail "the box does not say '$1'"
  import -window root "$(shots_dir)/oversized-menu-$2.png"
  [ "$peak_kb" -lt $((limit_mb * 1024)) ] || fail "the refusal took $((peak_kb / 1024)) MB"
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus)" = "$box" ] && break
    sleep 0.1
  done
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
  echo "$2: box after ${elapsed} ms, $((peak_kb / 1024)) MB at most"
}

printf 'CDTITEL=Te groot\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=setup.sh\n' >Lumacrest.ini
truncate -s 1G Lumacrest.ini  # the rest reads as zero bytes, and takes no disk
refused "Lumacrest.ini is te groot (meer dan 64 MB)..." gigabyte
awk 'BEGIN { for (i = 0; i < 8000001; i++) print "a" }' >Lumacrest.ini
refused "Lumacrest.ini is te groot (meer dan 8000000 regels)..." lines
echo "ok: a 1 GB menu and one of 8 000 001 lines refused with their box; exit 0"
