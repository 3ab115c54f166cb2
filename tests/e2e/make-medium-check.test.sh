#!/usr/bin/env bash
# tools/make-medium checks the menu with lumacrest-check first: from a menu with a problem it
# writes nothing and shows the problem; with --force it writes the medium all the same.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")

# tools/make-medium: nothing written from a menu with a problem; everything with --force.
cd=$(copy_demo_cd)
rm "$cd/dam/comments.txt"
status=0
LUMACREST_PROGRAM=$menu "$LUMACREST_SOURCE/tools/make-medium" "$work/medium" "$cd" >"$work/make.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "make-medium exited $status: $(cat "$work/make.log")"
[ ! -e "$work/medium" ] || fail "make-medium wrote a medium all the same"
grep -q 'description-missing\|comments.txt ontbreekt' "$work/make.log" || fail "make-medium did not show the problem: $(cat "$work/make.log")"
LUMACREST_PROGRAM=$menu "$LUMACREST_SOURCE/tools/make-medium" --force "$work/medium" "$cd" >"$work/make.log" 2>&1 ||
  fail "make-medium --force: $(cat "$work/make.log")"
[ -f "$work/medium/Lumacrest.ini" ] && [ -x "$work/medium/autorun.sh" ] || fail "make-medium --force wrote no medium"
echo "PASS: make-medium stops on a problem unless --force"
