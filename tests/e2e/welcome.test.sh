#!/usr/bin/env bash
# The welcome sound holds the window back, but not for long: with a welcome sound of 30 s the
# window shows after about 10 s, and the sound is still heard playing once it shows (found in
# what the private sound server's null sink plays after that moment). A named pipe in WELKOM=
# does not keep the window away waiting for a writer: it shows at once. Closing the window
# while the welcome sound still plays ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
glow=$LUMACREST_SOURCE/resources/start_glow.wav

start_x
start_pulse
cd "$(copy_demo_cd)"

# 30 s of the install button's glow sound over and over (a 44-byte WAVE header, then samples):
# its samples doubled until they last that long.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
tail -c +45 "$glow" >samples.pcm
while [ "$(stat -c %s samples.pcm)" -lt $((22050 * 2 * 30)) ]; do
  cat samples.pcm samples.pcm >twice.pcm
  mv twice.pcm samples.pcm
done
bytes=$(stat -c %s samples.pcm)
{
  printf RIFF
  le32 $((36 + bytes))
  head -c 40 "$glow" | tail -c +9
  le32 "$bytes"
  cat samples.pcm
} >welkom.wav

# Prints the seconds, with tenths, from $1 (date +%s%N) to now.
since() { local ms=$((($(date +%s%N) - $1) / 1000000)); printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100)); }

start=$(date +%s%N)
start_menu "$PWD/stderr.log" "$menu"
window=$(wait_for_window "CD-menu" 30)
shown=$(since "$start")
record_sink "$PWD/after.raw"
[ "${shown%.*}" -ge 9 ] || fail "the window showed after ${shown} s, before the welcome sound had played 10 s"
[ "${shown%.*}" -lt 15 ] || fail "the window showed only after ${shown} s"
for _ in $(seq 100); do
  "$LUMACREST_BUILD/tests/find_sounds" after.raw "$glow" >/dev/null && break
  sleep 0.1
done
"$LUMACREST_BUILD/tests/find_sounds" after.raw "$glow" >/dev/null ||
  fail "the welcome sound was not heard once the window showed"
"$LUMACREST_BUILD/tests/close_window" "$window"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs 20 s after its window was closed"
set +e
wait "$pid"
status=$?
set -e
[ "$status" -eq 0 ] || fail "exit status $status after a close while the welcome sound played"

rm welkom.wav
mkfifo welkom.wav
start=$(date +%s%N)
start_menu "$PWD/stderr.log" "$menu"
wait_for_window "CD-menu" 30 >/dev/null
piped=$(since "$start")
[ "${piped%.*}" -lt 8 ] || fail "with a pipe as the welcome sound the window showed only after ${piped} s"
kill -0 "$pid" || fail "the menu ended"
echo "ok: a 30 s welcome sound: window after ${shown} s, the sound heard on; a pipe: window after ${piped} s"
