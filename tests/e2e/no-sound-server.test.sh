#!/usr/bin/env bash
# With a welcome sound but no sound server or device at all, the window still appears, no later
# than it does where the welcome sound plays to its end (SDL's dummy driver, in real time, in
# this same run), the terminal gets one line of ours and nothing from the sound libraries, and
# the program keeps running; so it does when the sound library itself cannot be loaded.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
cd "$(copy_demo_cd)"

# Milliseconds from the start of "$2..." to its window; its stderr goes to $1.
time_to_window() {
  local log=$1 start
  shift
  start=$(date +%s%N)
  start_menu "$log" "$@"
  wait_for_window "CD-menu" 20 >/dev/null
  elapsed=$((($(date +%s%N) - start) / 1000000))
  kill -0 $pid || fail "the program ended"
  kill $pid
  wait $pid 2>/dev/null || true
}

time_to_window reference.log env SDL_AUDIODRIVER=dummy "$menu"
reference=$elapsed
time_to_window stderr.log env -u SDL_AUDIODRIVER -u PULSE_SERVER -u AUDIODEV \
  PULSE_SERVER=unix:/nonexistent/socket "$menu"
# The welcome sound lasts 1.2 s; without a device it is not waited for, so the window comes
# sooner than the reference's. A second of slack covers a busy machine.
[ "$elapsed" -le $((reference + 1000)) ] ||
  fail "the window took $elapsed ms without a sound device, $reference ms with the sound played"
grep -qi "alsa\|jack\|pulse" stderr.log && fail "the sound libraries spoke on the terminal: $(cat stderr.log)"
[ "$(grep -c . stderr.log)" -le 1 ] || fail "more than one line on the terminal: $(cat stderr.log)"
grep -q "sounds stay silent" stderr.log || fail "no word that sounds stay silent: $(cat stderr.log)"

broken=$(mktemp -d)
_cleanup+=("rm -rf '$broken'")
echo "not a library" >"$broken/libSDL2-2.0.so.0"
LD_LIBRARY_PATH=$broken SDL_AUDIODRIVER=dummy start_menu stderr2.log "$menu"
wait_for_window "CD-menu" 20 >/dev/null
kill -0 $pid || fail "the program ended without its sound library"
grep -q "sounds stay silent" stderr2.log || fail "no word that sounds stay silent: $(cat stderr2.log)"
echo "ok: window after ${elapsed} ms without any sound device (${reference} ms playing the welcome sound), one line on the terminal; and without the sound library"
