#!/usr/bin/env bash
# With a welcome sound but no sound server or device at all, the window still appears, soon,
# and the program keeps running.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
cd "$(copy_demo_cd)"
start=$(date +%s%N)
env -u SDL_AUDIODRIVER -u PULSE_SERVER -u AUDIODEV PULSE_SERVER=unix:/nonexistent/socket \
  "$menu" 2>stderr.log &
pid=$!
_cleanup+=("kill $pid 2>/dev/null")
wait_for_window "CD-menu" 20 >/dev/null
elapsed=$((($(date +%s%N) - start) / 1000000))
kill -0 $pid || fail "the program ended"
echo "ok: window after ${elapsed} ms without any sound device"
