#!/usr/bin/env bash
# Start-up to first paint: the menu on the sample CD against a minimal Qt window, in turn
# (A B A B ...) under one private Xvfb, RUNS pairs (default 20). Prints the median time and
# peak memory of each and their ratios. The sample CD is used without its welcome sound,
# which by design plays to its end before the window shows.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
export LUMACREST_SOURCE=$here/..
source "$here/../tests/e2e/lib.sh"
start_x
cd "$(copy_demo_cd)"
sed -i '/^WELKOM=/d' Lumacrest.ini
export SDL_AUDIODRIVER=dummy

menu=() minimal=() menu_kb=() minimal_kb=() ratios=()
for _ in 1 2; do  # warm-up: caches and fonts
  "$build/bench/launch" "$build/bench/minimal_window" >/dev/null
  "$build/bench/launch" "$build/bench/startup_probe" >/dev/null
done
for _ in $(seq "$runs"); do
  read -r b bkb _ < <("$build/bench/launch" "$build/bench/minimal_window")
  read -r a akb _ < <("$build/bench/launch" "$build/bench/startup_probe")
  menu+=("$a") minimal+=("$b") menu_kb+=("$akb") minimal_kb+=("$bkb")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
m=$(median "${menu[@]}") q=$(median "${minimal[@]}")
mk=$(median "${menu_kb[@]}") qk=$(median "${minimal_kb[@]}")
awk -v runs="$runs" -v m="$m" -v q="$q" -v r="$(median "${ratios[@]}")" -v mk="$mk" -v qk="$qk" 'BEGIN {
  printf "start to first paint, median of %d: menu %.1f ms, minimal Qt window %.1f ms\n", runs, m, q
  printf "ratio menu/minimal: %.2f (median of pairwise ratios %.2f)\n", m / q, r
  printf "peak memory, median: menu %.1f MB, minimal Qt window %.1f MB, ratio %.2f\n", mk / 1024, qk / 1024, mk / qk
}' 
