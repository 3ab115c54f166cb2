#!/usr/bin/env bash
# Start-up to first paint of the program from its folder on a medium (tools/make-bundle: its
# own Qt and libraries, its fonts) against the same program on the system's libraries, as the
# package installs it; and through the medium's autorun.sh (which checks the folder first).
# In turn (A B C A B C ...) under one private Xvfb, RUNS rounds (default 20), on the sample
# CD without its welcome sound. The measured program is bench/startup_probe, which ends at its
# first paint. Prints the size of the folder, the medians and the ratios.
#   bench/bundle-startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
export LUMACREST_SOURCE=$here/..
source "$here/../tests/e2e/lib.sh"
start_x
medium=$(copy_demo_cd)
sed -i '/^WELKOM=/d' "$medium/Lumacrest.ini"
export SDL_AUDIODRIVER=dummy

# The probe laid out as the program is on a medium: autorun.sh starts lumacrest/lumacrest.
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
cp "$build/bench/startup_probe" "$work/lumacrest"
"$here/../tools/make-bundle" "$work/lumacrest" "$medium/lumacrest" >/dev/null
install -m 755 "$here/../packaging/autorun.sh" "$medium/autorun.sh"
cd "$medium"

installed=() bundled=() autorun=() ratios=() autorun_ratios=()
launch() { "$build/bench/launch" "$@" | cut -d' ' -f1; }
for _ in 1 2; do  # warm-up: caches and fonts
  launch "$build/bench/startup_probe" >/dev/null
  launch "$medium/lumacrest/lumacrest" >/dev/null
  launch /bin/sh "$medium/autorun.sh" >/dev/null
done
for _ in $(seq "$runs"); do
  a=$(launch "$build/bench/startup_probe")
  b=$(launch "$medium/lumacrest/lumacrest")
  c=$(launch /bin/sh "$medium/autorun.sh")
  installed+=("$a") bundled+=("$b") autorun+=("$c")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {print b / a}')")
  autorun_ratios+=("$(awk -v a="$a" -v c="$c" 'BEGIN {print c / a}')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
echo "program folder: $(du -sm --apparent-size lumacrest | cut -f1) MB in $(find lumacrest -type f | wc -l) files ($(ls lumacrest/lib | wc -l) libraries)"
awk -v runs="$runs" -v a="$(median "${installed[@]}")" -v b="$(median "${bundled[@]}")" \
  -v c="$(median "${autorun[@]}")" -v r="$(median "${ratios[@]}")" -v q="$(median "${autorun_ratios[@]}")" 'BEGIN {
  printf "start to first paint, median of %d: system libraries %.1f ms, own folder %.1f ms, through autorun.sh %.1f ms\n", runs, a, b, c
  printf "ratio own folder/system: %.2f (median of pairwise ratios %.2f)\n", b / a, r
  printf "ratio autorun.sh/system: %.2f (median of pairwise ratios %.2f)\n", c / a, q
}'
