#!/usr/bin/env bash
# scripts/build as the README offers it: a folder, options, or both; an option is never taken
# for the folder. Run on a copy of the script beside a project of one target, so that it
# builds in seconds and touches no build of ours. And the project itself configures where
# GoogleTest and Google Benchmark are not installed (scripts/setup --no-tests), without its
# tests and benchmarks, and takes them in once they are.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/scripts"
cp "$LUMACREST_SOURCE/scripts/build" "$work/scripts/build"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Probe NONE)
set(GREETING "none" CACHE STRING "")
add_custom_target(greeting ALL COMMAND ${CMAKE_COMMAND} -E echo "${GREETING}" > greeting.txt)
CMAKE

# arguments | the folder built | what the option made of the target's output
while IFS='|' read -r args folder greeting; do
  rm -rf "$work"/build* "$work"/-*
  # shellcheck disable=SC2086  # one word per argument
  (cd /tmp && "$work/scripts/build" $args) >"$work/log" 2>&1 || fail "scripts/build $args: $(cat "$work/log")"
  [ "$(cat "$work/$folder/greeting.txt" 2>/dev/null)" = "$greeting" ] ||
    fail "scripts/build $args: $folder/greeting.txt holds '$(cat "$work/$folder/greeting.txt" 2>&1)', not $greeting"
  stray=$(cd "$work" && ls -d -- -* 2>/dev/null || true)
  [ -z "$stray" ] || fail "scripts/build $args made a folder named $stray"
done <<'CASES'
|build|none
-DGREETING=hallo|build|hallo
-DGREETING=hallo -DCMAKE_BUILD_TYPE=Release|build|hallo
build-twee|build-twee|none
build-twee -DGREETING=hallo|build-twee|hallo
CASES

# The project, as after scripts/setup --no-tests: CMake is told that the two are missing.
tree=$work/project
missing=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
cmake -S "$LUMACREST_SOURCE" -B "$tree" -G Ninja "${missing[@]}" >"$work/log" 2>&1 ||
  fail "configure without GoogleTest: $(cat "$work/log")"
grep -q 'test suites are left out' "$work/log" || fail "the missing tests were not said: $(cat "$work/log")"
[ "$(ctest --test-dir "$tree" -N | tail -1)" = "Total Tests: 0" ] || fail "tests without GoogleTest"
targets=$(ninja -C "$tree" -t targets all)
grep -q '^lumacrest-check:' <<<"$targets" || fail "no checker target"
# Installed since: the same folder takes them in.
cmake -S "$LUMACREST_SOURCE" -B "$tree" "${missing[@]/=ON/=OFF}" >"$work/log" 2>&1 ||
  fail "configure once GoogleTest is there: $(cat "$work/log")"
targets=$(ninja -C "$tree" -t targets all)
grep -q '^unit_tests:' <<<"$targets" || fail "no tests once GoogleTest is there"
grep -q '^bench_core:' <<<"$targets" || fail "no benchmarks once Google Benchmark is there"
echo "ok: scripts/build takes a folder, options, or both; the project configures without the tests' libraries"
