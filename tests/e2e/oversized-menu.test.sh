#!/usr/bin/env bash
# A menu file of a gigabyte: the program reads no more than it allows, says
# "Lumacrest.ini is te groot (meer dan 16 MB)..." in a box at once, with little memory taken;
# once the box is closed with Return, the window shows and closes, and the program ends with
# status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
folder=$(mktemp -d)
_cleanup+=("rm -rf '$folder'")
cd "$folder"
printf 'CDTITEL=Te groot\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=setup.sh\n' >Lumacrest.ini
truncate -s 1G Lumacrest.ini  # the rest reads as zero bytes, and takes no disk
start=$(date +%s%N)
SDL_AUDIODRIVER=dummy start_menu "$folder/stderr.log" "$menu"
box=$(wait_for_window "Lumacrest" 30)
elapsed=$((($(date +%s%N) - start) / 1000000))
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
import -window root "$(shots_dir)/oversized-menu.png"
[ "$peak_kb" -lt $((200 * 1024)) ] || fail "the refusal took $((peak_kb / 1024)) MB"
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
echo "ok: a 1 GB menu refused with a box after ${elapsed} ms, $((peak_kb / 1024)) MB at most; exit 0"
