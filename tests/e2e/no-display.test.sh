#!/usr/bin/env bash
# Started where there is no display at all, the program says so in words and ends at once,
# without a crash.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

cd "$(copy_demo_cd)"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy \
  timeout 20 "$menu" >out.log 2>err.log
status=$?
set -e
[ $status -ne 124 ] || fail "the program hung without a display"
[ $status -lt 128 ] || fail "the program died of signal $((status - 128)): $(cat err.log)"
grep -q "geen beeldscherm" err.log || fail "no clear message: $(cat err.log)"
echo "ok: status $status, said: $(grep 'geen beeldscherm' err.log)"
