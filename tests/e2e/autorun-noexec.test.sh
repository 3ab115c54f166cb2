#!/usr/bin/env bash
# autorun.sh on a medium mounted noexec while the temporary folder is noexec too: neither the
# program on the medium nor a copy of it may run. With the program installed, autorun.sh runs
# that, in the medium's folder. Without it, it says why in a window (xmessage here) and on
# the terminal, and ends with status 1. Needs root, to mount the two noexec folders.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/medium" "$work/tmp" "$work/installed" "$work/bare"
for folder in medium tmp; do
  if ! mount -t tmpfs -o noexec,size=200m tmpfs "$work/$folder" 2>/dev/null; then
    echo "SKIP: cannot mount a noexec folder here (needs root)"
    exit 77
  fi
  _cleanup+=("umount -l '$work/$folder'")
done
# Laid out elsewhere: the loader, which checks the new folder, cannot read a noexec mount.
LUMACREST_PROGRAM=$menu "$LUMACREST_SOURCE/tools/make-medium" "$work/made" >/dev/null
cp -r "$work/made/." "$work/medium/"
start_x
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/tmp
chmod 700 "$work/tmp"

# Installed: autorun.sh finds lumacrest on PATH and runs it in the medium's folder.
ln -s "$menu" "$work/installed/lumacrest"
(cd / && PATH="$work/installed:$PATH" exec sh "$work/medium/autorun.sh") 2>"$work/err" &
pid=$!
_cleanup+=("kill $pid 2>/dev/null")
wait_for_window "CD-menu" 30 >/dev/null
[ "$(readlink "/proc/$pid/exe")" = "$menu" ] || fail "autorun.sh ran $(readlink "/proc/$pid/exe")"
[ "$(readlink "/proc/$pid/cwd")" = "$work/medium" ] || fail "the menu runs in $(readlink "/proc/$pid/cwd")"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Not installed: only the tools autorun.sh uses are on PATH, no lumacrest.
for tool in sh dirname getconf wc sed iconv tail mktemp cp chmod rm sha256sum find xmessage; do ln -s "$(command -v $tool)" "$work/bare/$tool"; done
(cd / && PATH="$work/bare" exec sh "$work/medium/autorun.sh") 2>"$work/err" &
pid=$!
window=$(wait_for_window "Lumacrest" 30)
import -window root "$(shots_dir)/autorun-noexec.png"
grep -q "Het menu kan niet starten: deze schijf en de tijdelijke map laten geen programma's starten" \
  "$work/err" || fail "the terminal was told: $(cat "$work/err")"
# The person reads the box and presses its button, at its lower left.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 15 $((HEIGHT - 14)) click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "autorun.sh did not end after the box was closed"
set +e
wait "$pid"
status=$?
set -e
[ $status -eq 1 ] || fail "autorun.sh ended with status $status"
[ -z "$(ls -A "$work/tmp")" ] || fail "left behind in the temporary folder: $(ls -A "$work/tmp")"
echo "ok: noexec medium and temporary folder: the installed program ran; without it, a window said why"
