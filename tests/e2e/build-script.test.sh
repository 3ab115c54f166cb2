#!/usr/bin/env bash
# scripts/build as the README offers it: a folder, options, or both; an option is never taken
# for the folder. Run on a copy of the script beside a project of one target, so that it
# builds in seconds and touches no build of ours.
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
echo "ok: scripts/build takes a folder, options, or both"
