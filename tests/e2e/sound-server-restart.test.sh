#!/usr/bin/env bash
# The desktop's sound server stops and starts again while the menu runs: the install button's
# sounds are heard before, and heard again afterwards (the menu opens its lost device anew).
# What is heard is recorded from the private server's null sink, before and after the restart.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1
res=$LUMACREST_SOURCE/resources

start_x
start_heard_menu before.raw
button_x=$((X + WIDTH / 2))
button_y=$(($(install_top) + 41))

# True once the recording $1 holds the sounds $3..., in this order, polled for $2 tenths of a
# second. The player takes the next sound only once it is idle again, a moment after the
# device has played the last one's end: give it that moment.
holds() {
  local recording=$1 tenths=$2 sounds=()
  shift 2
  for name in "$@"; do sounds+=("$res/start_$name.wav"); done
  for _ in $(seq "$tenths"); do
    "$LUMACREST_BUILD/tests/find_sounds" "$recording" "${sounds[@]}" >/dev/null && { sleep 0.3; return 0; }
    sleep 0.1
  done
  return 1
}
heard() { holds "$1" 100 "${@:2}" || fail "not heard in $(basename "$1"): ${*:2}"; }
on() { xdotool mousemove "$button_x" "$button_y"; }
off() { xdotool mousemove "$button_x" $((Y + 70)); }

on
heard before.raw glow
off
heard before.raw glow unglow

restart_pulse
record_sink "$PWD/after.raw"
# The first sound after the restart may still go to the lost device, and be dropped there
# once the device is found not to play; one of the next must be heard.
for _ in $(seq 5); do
  on
  holds after.raw 20 glow && break
  off
  holds after.raw 20 unglow && break
done
holds after.raw 1 glow || holds after.raw 1 unglow || fail "no sound heard after the restart"
# Off the button, its last sound played out (when the pointer was on it, its unglow sound).
off
holds after.raw 20 glow unglow || true
# And from then on, every sound: recorded afresh, so that only new sounds count.
record_sink "$PWD/again.raw"
for _ in $(seq 100); do
  [ -s again.raw ] && break
  sleep 0.1
done
on
heard again.raw glow
off
heard again.raw glow unglow
on
heard again.raw glow unglow glow
off
heard again.raw glow unglow glow unglow
kill -0 "$pid" || fail "the menu ended"
echo "ok: the button sounds were heard before the sound server restarted and again after it"
