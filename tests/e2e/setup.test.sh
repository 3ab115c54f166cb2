#!/usr/bin/env bash
# scripts/setup asks apt for the packages of its group: all of them, or with --no-tests those
# that building, running and shipping need, without the tests' (lintian, Weston, GoogleTest...).
# While another package manager holds one of apt's locks, as a desktop's background update
# does, it waits for the lock and then installs; a lock held past its patience
# (LUMACREST_APT_WAIT) ends it with a word on what to do. The real apt-get runs on a
# private copy of this machine's package state (APT_CONFIG), so that the locks taken and held
# here are nobody else's; every package of the list is then already installed there, and apt
# has nothing to fetch.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/dpkg" "$apt/archives/partial" "$apt/sources.list.d" "$work/bin"
cp /var/lib/dpkg/status "$apt/dpkg/status"
: >"$apt/sources.list"
cat >"$apt/apt.conf" <<EOF
Dir::State::Lists "$apt/lists/";
Dir::State::status "$apt/dpkg/status";
Dir::Cache::Archives "$apt/archives/";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/sources.list.d";
EOF
export APT_CONFIG=$apt/apt.conf
# setup asks dpkg what is missing: here, everything, so that it goes on to apt.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/dpkg-query" "$work/bin/sudo"

# What each group asks apt for, as apt answers (every package is there already).
setup=$LUMACREST_SOURCE/scripts/setup
for group in all --no-tests; do
  args=()
  [ "$group" = all ] || args=("$group")
  PATH="$work/bin:$PATH" "$setup" "${args[@]}" >"$work/$group.out" 2>&1 ||
    fail "setup $group: $(cat "$work/$group.out")"
done
for package in qt6-base-dev patchelf xvfb; do
  grep -q "^$package is already" "$work/--no-tests.out" || fail "setup --no-tests left out $package"
done
for package in lintian weston libgtest-dev clang; do
  grep -q "^$package is already" "$work/all.out" || fail "setup left out $package"
  ! grep -q "^$package is already" "$work/--no-tests.out" || fail "setup --no-tests asked for $package"
done
status=0
"$setup" --no-such-group >"$work/out" 2>&1 || status=$?
[ $status -eq 2 ] && grep -q usage "$work/out" || fail "setup --no-such-group: status $status: $(cat "$work/out")"

# Holds the lock file $1 as apt takes it (a POSIX record lock) for $2 seconds; prints once held.
hold_lock() {
  python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(float(sys.argv[2]))' "$1" "$2" >"$work/holder" &
  holder=$!
  _cleanup+=("kill $holder 2>/dev/null")
  wait_until 10 grep -q held "$work/holder" || fail "could not take $1"
}

# lock file | held for (s) | LUMACREST_APT_WAIT | setup's status: 0, or "fails"
while read -r lock seconds patience expected; do
  hold_lock "$apt/$lock" "$seconds"
  status=0
  LUMACREST_APT_WAIT=$patience PATH="$work/bin:$PATH" timeout 120 \
    "$LUMACREST_SOURCE/scripts/setup" >"$work/out" 2>"$work/err" || status=$?
  said=$(cat "$work/out" "$work/err")
  [ $status -ne 124 ] || fail "$lock held ${seconds} s: setup still ran after 120 s"
  # Said by setup, or by apt where it waits itself.
  grep -q 'waiting for it\|Waiting for cache lock' <<<"$said" ||
    fail "$lock held: setup did not say it waits: $said"
  if [ "$expected" = 0 ]; then
    [ $status -eq 0 ] || fail "$lock held ${seconds} s: setup ended with status $status: $said"
    kill -0 "$holder" 2>/dev/null && fail "$lock: setup finished while the lock was still held"
  else
    [ $status -ne 0 ] || fail "$lock held past the wait: setup ended with status 0"
    grep -q 'run scripts/setup again' "$work/err" || fail "$lock held past the wait: said $said"
  fi
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
done <<'CASES'
lists/lock 3 600 0
dpkg/lock-frontend 3 600 0
archives/lock 3 600 0
lists/lock 30 2 fails
CASES
echo "ok: setup's groups; it waits for apt's lists, dpkg and download locks, and gives up after its wait"
