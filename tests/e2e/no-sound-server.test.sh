#!/usr/bin/env bash
# With a welcome sound but no sound server or device at all, the window still appears, soon,
# and the program keeps running; so it does when the sound library itself cannot be loaded.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
cd "$(copy_demo_cd)"
start=$(date +%s%N)
start_menu stderr.log env -u SDL_AUDIODRIVER -u PULSE_SERVER -u AUDIODEV \
  PULSE_SERVER=unix:/nonexistent/socket "$menu"
wait_for_window "CD-menu" 20 >/dev/null
elapsed=$((($(date +%s%N) - start) / 1000000))
kill -0 $pid || fail "the program ended"
kill $pid
wait $pid 2>/dev/null || true

broken=$(mktemp -d)
_cleanup+=("rm -rf '$broken'")
echo "not a library" >"$broken/libSDL2-2.0.so.0"
LD_LIBRARY_PATH=$broken SDL_AUDIODRIVER=dummy start_menu stderr2.log "$menu"
wait_for_window "CD-menu" 20 >/dev/null
kill -0 $pid || fail "the program ended without its sound library"
grep -q "sounds stay silent" stderr2.log || fail "no word that sounds stay silent: $(cat stderr2.log)"
echo "ok: window after ${elapsed} ms without any sound device, and without the sound library"
