#!/usr/bin/env bash
# Start-up to first paint of the window with a menu of 10^6 lines (1.9 x 10^5 entries) against
# the sample CD's menu of 13 entries, in turn (A B A B ...) under one private Xvfb, RUNS pairs
# (default 10). Prints the medians, their difference (aim: 100 ms at most) and ratio, and how
# much of the difference this machine spends handing out the fresh memory the large menu
# needs (bench/fresh_memory, in the same run). Neither plays a welcome sound.
#   bench/startup-large-menu.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
export LUMACREST_SOURCE=$here/..
source "$here/../tests/e2e/lib.sh"
start_x
small=$(copy_demo_cd)
sed -i '/^WELKOM=/d' "$small/Lumacrest.ini"
large=$(copy_demo_cd)
# The fixture of bench/MenuFixture.h: header, entries of five lines, a blank line every third.
awk 'BEGIN {
  printf "CDTITEL=Benchmark-CD\r\nEMAIL=mailto:a@b.nl\r\n\r\n"
  split("Spellen Hulpmiddelen Grafisch Internet Educatief", kinds, " ")
  for (i = 0; written < 1000000; ++i) {
    printf "[Programma %d]\r\nSOORT=%s\r\nTITEL=Programma nummer %d\r\nDIRC=prog%d\r\nEXEC=setup.exe\r\n", i, kinds[i % 5 + 1], i, i
    written += 5
    if (i % 3 == 2) { printf "\r\n"; ++written }
  }
}' >"$large/Lumacrest.ini"
export SDL_AUDIODRIVER=dummy

probe() { (cd "$1" && "$build/bench/launch" "$build/bench/startup_probe"); }
for _ in 1 2; do probe "$small" >/dev/null; probe "$large" >/dev/null; done  # warm-up
smalls=() larges=() small_faults=() large_faults=()
for _ in $(seq "$runs"); do
  read -r a _ fa < <(probe "$small")
  read -r b _ fb < <(probe "$large")
  smalls+=("$a") larges+=("$b") small_faults+=("$fa") large_faults+=("$fb")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
# The large menu's text and line index take fresh memory, page by page: what that costs on
# this machine alone, handing as many pages to a program that does nothing else.
pages=$(( $(median "${large_faults[@]}") - $(median "${small_faults[@]}") ))
fresh=()
for _ in $(seq "$runs"); do fresh+=("$("$build/bench/fresh_memory" "$pages")"); done
awk -v runs="$runs" -v s="$(median "${smalls[@]}")" -v l="$(median "${larges[@]}")" \
    -v pages="$pages" -v f="$(median "${fresh[@]}")" 'BEGIN {
  printf "start to first paint, median of %d: 13 entries %.1f ms, 10^6 lines %.1f ms\n", runs, s, l
  printf "the large menu adds %.1f ms (aim: 100 ms at most); ratio %.2f\n", l - s, l / s
  printf "it takes %d more pages of fresh memory (%.1f MB); %.1f ms on this machine for those alone\n", pages, pages * 4096 / 1048576, f
  printf "the rest of the large menu'"'"'s cost: %.1f ms\n", l - s - f
}'
