#!/usr/bin/env bash
# The sample CD as an ISO image mounted with fuseiso, as a desktop mounts an image file: its
# files have no execute bits, yet access() says they may run (FUSE leaves that question to the
# file system), and the kernel refuses them at execve. Pressed Installeer, the installer
# still runs, through its "#!" interpreter, in the medium's folder. Needs FUSE (/dev/fuse).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/cd" "$work/tmp"
genisoimage -quiet -J -o "$work/cd.iso" "$LUMACREST_SOURCE/examples/demo-cd"
if [ ! -c /dev/fuse ] || ! fuseiso "$work/cd.iso" "$work/cd" 2>"$work/fuse.log"; then
  echo "SKIP: FUSE is not allowed here ($(cat "$work/fuse.log" 2>/dev/null)); the same fall-back is tested on a noexec mount in the unit tests"
  exit 77
fi
_cleanup+=("fusermount -u '$work/cd' 2>/dev/null || umount -l '$work/cd'")
installer=$work/cd/dam/setup.sh
[ ! -x "$installer" ] || [ "$(stat -c %a "$installer")" = 444 ] || fail "the installer has execute bits: $(stat -c %a "$installer")"

export TMPDIR=$work/tmp
start_x
start_menu "$work/err" "$menu" "$work/cd"
window=$(wait_for_window "CD-menu")
eval "$(xdotool getwindowgeometry --shell "$window")"
# Spellen (the fifth category), then Dammen (its second title), then Installeer.
xdotool mousemove $((X + 40)) "$(list_row_y 4)" click 1
xdotool mousemove $((X + WIDTH / 2)) "$(list_row_y 1)" click 1
xdotool mousemove $((X + WIDTH / 2)) $(($(install_top) + 41)) click 1
for _ in $(seq 200); do
  [ -s "$TMPDIR/lumacrest-demo.log" ] && break
  xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1 &&
    fail "the menu said it could not start the installer"
  sleep 0.1
done
[ -s "$TMPDIR/lumacrest-demo.log" ] || fail "the installer did not run within 20 s"
IFS=$'\t' read -r _ script folder <"$TMPDIR/lumacrest-demo.log"
[ "$script" = "$installer" ] || fail "the installer ran as '$script'"
[ "$folder" = "$work/cd" ] || fail "the installer ran in '$folder'"
echo "ok: the installer on a fuseiso image ran through its interpreter"
