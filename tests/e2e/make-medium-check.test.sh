#!/usr/bin/env bash
# tools/make-medium checks the menu with lumacrest-check first: from a menu with a problem it
# writes nothing and shows the problem; with --force it writes the medium all the same. It
# speaks one language a run, the checker's: English in an English locale, else Dutch. A
# program without a checker beside it has the installed one checked with, and where there is
# none either, make-medium says how to build one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
unset LC_ALL LC_MESSAGES LANG LANGUAGE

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

# One language a run. The words of each language that a run shows, by the checker or by
# make-medium itself; a run in one language shows none of the other's.
english='No problems\.\|problem\.\|problems\.\|fix:\|Medium laid out\|nothing written'
dutch='Geen problemen\.\|probleem\.\|problemen\.\|oplossing:\|klaargezet\|niets geschreven'
clean=$(copy_demo_cd)
# environment | menu | expected language | what the run must end with
while IFS='|' read -r environment medium language last; do
  rm -rf "$work/out"
  status=0
  # shellcheck disable=SC2086  # one word per variable
  env $environment LUMACREST_PROGRAM="$menu" "$LUMACREST_SOURCE/tools/make-medium" \
    "$work/out" "${!medium}" >"$work/run.log" 2>&1 || status=$?
  said=$(cat "$work/run.log")
  if [ "$language" = en ]; then mine=$english other=$dutch; else mine=$dutch other=$english; fi
  grep -q "$mine" <<<"$said" || fail "$environment: not in its language ($language): $said"
  ! grep -q "$other" <<<"$said" || fail "$environment: two languages in one run: $said"
  [[ $(tail -1 <<<"$said") == *"$last"* ]] || fail "$environment: the run ends with '$(tail -1 <<<"$said")', not '$last'"
  # The checker's summary comes before the medium is said to be there.
  if [ "$status" -eq 0 ]; then
    summary=$(grep -n 'No problems\|Geen problemen' <<<"$said" | cut -d: -f1)
    [ -n "$summary" ] && [ "$summary" -lt "$(wc -l <<<"$said")" ] ||
      fail "$environment: the checker's summary is not before the last line: $said"
  fi
done <<'CASES'
LANG=en_GB.UTF-8|clean|en|Medium laid out in
LANG=nl_NL.UTF-8|clean|nl|Schijf klaargezet in
LANG=en_US.UTF-8|cd|en|nothing written (--force writes it all the same)
LANG=de_DE.UTF-8|cd|nl|niets geschreven (--force schrijft het toch)
LANG=C.UTF-8|cd|nl|niets geschreven (--force schrijft het toch)
LC_ALL=en_US.UTF-8 LANG=nl_NL.UTF-8|cd|en|nothing written (--force writes it all the same)
LC_MESSAGES=nl_BE.UTF-8 LANG=en_US.UTF-8|cd|nl|niets geschreven (--force schrijft het toch)
CASES

# A program with no checker beside it (copied out of its build folder): the installed checker
# checks its menu; with none installed either, make-medium says how to build one.
mkdir "$work/alone" "$work/installed"
cp "$menu" "$work/alone/lumacrest"
ln -s "$(dirname "$menu")/lumacrest-check" "$work/installed/lumacrest-check"
status=0
PATH="$work/installed:$PATH" LUMACREST_PROGRAM=$work/alone/lumacrest \
  "$LUMACREST_SOURCE/tools/make-medium" "$work/out" "$cd" >"$work/run.log" 2>&1 || status=$?
[ $status -eq 1 ] && grep -q 'comments.txt ontbreekt' "$work/run.log" ||
  fail "the installed checker did not check: status $status: $(cat "$work/run.log")"
if command -v lumacrest-check >/dev/null; then
  echo "(a lumacrest-check is installed on this machine: the run without any checker is left out)"
else
  status=0
  LUMACREST_PROGRAM=$work/alone/lumacrest "$LUMACREST_SOURCE/tools/make-medium" "$work/out" "$cd" \
    >"$work/run.log" 2>&1 || status=$?
  [ $status -eq 1 ] && grep -q 'cmake --build build --target lumacrest-check' "$work/run.log" ||
    fail "without a checker: status $status: $(cat "$work/run.log")"
fi
echo "PASS: make-medium stops on a problem unless --force, speaks one language, finds a checker"
