#!/usr/bin/env bash
# A medium laid out by tools/make-medium: its autorun.sh shows the menu with the medium's root
# as the current folder, also when the medium does not let programs run from it. And the
# program installs with its desktop entry.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$1

start_x
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
LUMACREST_PROGRAM=$menu "$LUMACREST_SOURCE/tools/make-medium" "$work/medium" >/dev/null
for f in lumacrest/lumacrest lumacrest/qt.conf lumacrest/MANIFEST lumacrest/lib/libQt6Core.so.6 \
  autorun.sh LEESMIJ.txt Lumacrest.ini dam/comments.txt; do
  [ -e "$work/medium/$f" ] || fail "$f missing on the medium"
done
# As on a FAT stick without execute bits, or a medium mounted noexec.
chmod 644 "$work/medium/lumacrest/lumacrest"

cd /
SDL_AUDIODRIVER=dummy sh "$work/medium/autorun.sh" 2>"$work/stderr.log" &
pid=$!
_cleanup+=("pkill -P $pid 2>/dev/null; kill $pid 2>/dev/null")
# Without its menu file the program would show its box before the window, never the window.
wait_for_window "CD-menu" 30 >/dev/null
if xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1; then
  fail "a message box showed: the menu was not found from autorun.sh"
fi
kill -0 $pid || fail "autorun.sh ended"

DESTDIR="$work/install" cmake --install "$LUMACREST_BUILD" --prefix /usr >/dev/null
for f in usr/bin/lumacrest usr/share/applications/lumacrest.desktop \
  usr/share/icons/hicolor/32x32/apps/lumacrest.png; do
  [ -e "$work/install/$f" ] || fail "$f not installed"
done
echo "ok: menu shown from autorun.sh on a medium without execute rights; installed"
