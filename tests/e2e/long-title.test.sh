#!/usr/bin/env bash
# A CD title too long for the screen, on an 800 x 600 screen: the window stays inside the
# screen, and the title ends in "..." rather than running off it. A title of 50 MB too, and it
# costs bounded time and memory: the window shows within the deadline, the program's peak
# memory stays far below what laying out 50 million characters would take.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

start_x 800x600
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")

# Starts the menu on a copy of the sample CD whose title line is $2 (a file holding it);
# checks that the window lies inside the 800 x 600 screen; $1 names the case.
show_title() {
  local cd
  cd=$(copy_demo_cd)
  { printf 'CDTITEL='; cat "$2"; printf '\n'; grep -av '^CDTITEL=' "$LUMACREST_SOURCE/examples/demo-cd/Lumacrest.ini"; } \
    >"$cd/Lumacrest.ini"
  (cd "$cd" && exec "$menu") 2>"$work/err" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  window=$(wait_for_window "CD-menu" 60)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 800 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 600 ] ||
    fail "$1: the window lies at $X,$Y, $WIDTH x $HEIGHT, outside the 800 x 600 screen"
}

printf '%s' "Tarnwick's Grote Verzamel-CD met Spellen, Leerprogramma's en Hulpmiddelen voor het Hele Gezin" \
  >"$work/long"
show_title "a long title" "$work/long"
# Once the window has painted (its paper background, not the screen's black), a look at it:
# the screenshot shows the title ending in dots.
painted=""
for _ in $(seq 50); do
  import -window root "$work/shot.png"
  [ "$(pixel "$work/shot.png" $((X + 5)) $((Y + 5)))" != "srgb(0,0,0)" ] && painted=yes && break
  sleep 0.1
done
[ -n "$painted" ] || fail "the window did not paint"
cp "$work/shot.png" "$(shots_dir)/long-title-800x600.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' 'W' >"$work/huge"
show_title "a 50 MB title" "$work/huge"
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
echo "peak memory with a 50 MB title: $((peak / 1024)) MB"
# The menu file's lines and the title's copies are some 250 MB; laying out all of it as text
# would take gigabytes (and minutes). The sanitizers' shadow memory and quarantine count too.
cap=1024
[ -z "${ASAN_OPTIONS:-}" ] || cap=2048
[ -z "${TSAN_OPTIONS:-}" ] || cap=4096
[ "$peak" -lt $((cap * 1024)) ] || fail "peak memory $((peak / 1024)) MB with a 50 MB title (cap $cap MB)"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok: long titles keep the window inside an 800 x 600 screen; 50 MB costs $((peak / 1024)) MB"
