#!/usr/bin/env bash
# A program folder made by tools/make-bundle, damaged one way at a time, its MANIFEST too (cut
# short, emptied, with an entry more or less, names outside the folder). tools/check-bundle
# names the fault; autorun.sh starts nothing (never a system library in place of a missing
# one), reads nothing from its terminal, says what is wrong, and ends with status 1. Here the computer has no installed
# lumacrest and no display, so autorun.sh's words are all that is printed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
"$LUMACREST_SOURCE/tools/make-bundle" "$menu" "$work/made" >/dev/null
install -m 755 "$LUMACREST_SOURCE/packaging/autorun.sh" "$work/autorun.sh"
printf 'CDTITEL=Kapot\n' >"$work/Lumacrest.ini"
# The tools autorun.sh uses, and no window to say things in.
mkdir "$work/bin"
for tool in sh dirname getconf wc sed iconv tail mktemp cp chmod rm sha256sum find; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
glibc=$(getconf GNU_LIBC_VERSION)
mkfifo "$work/terminal"
exec {silent}<>"$work/terminal"

# A file of the folder of its own, so that changing it leaves the made folder alone.
own() { cp "$1" "$1.own" && mv "$1.own" "$1"; }
# MANIFEST sealed anew after a change made on purpose, as tools/make-bundle would seal it.
reseal() {
  sed -i '$d' lumacrest/MANIFEST
  (source "$LUMACREST_SOURCE/packaging/bundle-contents.sh" && seal_manifest lumacrest/MANIFEST)
}
# The MANIFEST line of a file changed on purpose, as tools/make-bundle would write it.
resize() { sed -i "s|^file [0-9]* $1\$|file $(stat -c %s "lumacrest/$1") $1|" lumacrest/MANIFEST && reseal; }
# A line put into MANIFEST before its seal, sealed anew.
add_line() { sed -i "\$i $1" lumacrest/MANIFEST && reseal; }

# Damage (run in the medium's folder) | what tools/check-bundle says ('-': not asked) |
# what autorun.sh says ('-': not run, the fault is one check-bundle stops a medium for).
cases=(
  'rm lumacrest/lib/libQt6Gui.so.6'
  "libQt6Gui.so.6 resolves to '/"
  'Het menu kan niet starten: het bestand lumacrest/lib/libQt6Gui.so.6 ontbreekt of is beschadigd'

  'own lumacrest/lib/libicuuc.so.72 && truncate -s 4096 lumacrest/lib/libicuuc.so.72'
  'lib/libicuuc.so.72: the loader cannot read it'
  'Het menu kan niet starten: het bestand lumacrest/lib/libicuuc.so.72 ontbreekt of is beschadigd'

  'rm lumacrest/plugins/platforms/libqxcb.so'
  'plugins/platforms/libqxcb.so is missing'
  'Het menu kan niet starten: het bestand lumacrest/plugins/platforms/libqxcb.so ontbreekt of is beschadigd'

  'rm lumacrest/MANIFEST'
  '-'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'sed -i "s/^glibc .*/glibc 9.99/" lumacrest/MANIFEST && reseal'
  '-'
  "The menu needs the C library glibc 9.99 or newer; this computer has $glibc."

  'head -n 30 lumacrest/MANIFEST >m && mv m lumacrest/MANIFEST'
  'MANIFEST: its last line is not'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'sed -i "/ lib\/libQt6Widgets.so.6\$/d" lumacrest/MANIFEST && rm lumacrest/lib/libQt6Widgets.so.6'
  'MANIFEST: its last line is not'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'own lumacrest/MANIFEST && : >lumacrest/MANIFEST'
  'MANIFEST: its last line is not'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'sed -i "/^file /d" lumacrest/MANIFEST && reseal'
  'lumacrest is not in MANIFEST'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'add_line "file 4096 lib/libQt6Extra.so.6"'
  'MANIFEST lists lib/libQt6Extra.so.6, which is no file here'
  'Het menu kan niet starten: het bestand lumacrest/lib/libQt6Extra.so.6 ontbreekt of is beschadigd'

  'cp lumacrest/lib/libQt6Core.so.6 lumacrest/lib/libQt6Extra.so.6'
  'lib/libQt6Extra.so.6 is not in MANIFEST'
  'Het menu kan niet starten: het bestand lumacrest/lib/libQt6Extra.so.6 hoort niet bij het programma'

  'add_line "file 14 ../Lumacrest.ini"'
  "MANIFEST: '../Lumacrest.ini' is no name of a file in the folder"
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'add_line "file $(stat -c %s /etc/hostname) /etc/hostname"'
  "MANIFEST: '/etc/hostname' is no name of a file in the folder"
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'add_line "file 3 lib/a\\nb.so.1"'
  'MANIFEST lists lib/a, which is no file here'
  'Het menu kan niet starten: het bestand lumacrest/MANIFEST ontbreekt of is beschadigd'

  'own lumacrest/lumacrest && patchelf --add-needed libnergens.so.1 lumacrest/lumacrest && resize lumacrest'
  "lumacrest: libnergens.so.1 resolves to 'not found'"
  'libnergens.so.1: cannot open shared object file'

  'own lumacrest/lib/libQt6Widgets.so.6 && patchelf --remove-rpath lumacrest/lib/libQt6Widgets.so.6'
  "lib/libQt6Widgets.so.6: run path '', not '\$ORIGIN'"
  '-'

  'cp "$(realpath /lib/x86_64-linux-gnu/libc.so.6 /lib/*/libc.so.6 2>/dev/null | head -1)" lumacrest/lib/libc.so.6'
  "lib/libc.so.6: a library that must stay the system's is carried"
  '-'
)

for ((i = 0; i < ${#cases[@]}; i += 3)); do
  damage=${cases[i]} checked=${cases[i + 1]} said=${cases[i + 2]}
  medium=$work/medium
  rm -rf "$medium"
  mkdir "$medium"
  cp -al "$work/made" "$medium/lumacrest"
  cp "$work/autorun.sh" "$work/Lumacrest.ini" "$medium/"
  (cd "$medium" && eval "$damage") || fail "could not damage the folder: $damage"

  if [ "$checked" != - ]; then
    "$LUMACREST_SOURCE/tools/check-bundle" "$medium/lumacrest" >/dev/null 2>"$work/check" &&
      fail "check-bundle passed a folder after: $damage"
    grep -qF "$checked" "$work/check" || fail "after '$damage' check-bundle said: $(cat "$work/check")"
  fi
  if [ "$said" != - ]; then
    set +e
    # On a terminal that never types: a command that read it would hold autorun.sh until the
    # deadline.
    (cd / && exec timeout 60 env -i PATH="$work/bin" HOME="$work" TMPDIR="$work" \
      sh "$medium/autorun.sh" <&"$silent") 2>"$work/said"
    status=$?
    set -e
    [ $status -ne 124 ] || fail "after '$damage' autorun.sh waited for standard input"
    [ $status -eq 1 ] || fail "after '$damage' autorun.sh ended with $status: $(cat "$work/said")"
    grep -qF "$said" "$work/said" || fail "after '$damage' autorun.sh said: $(cat "$work/said")"
    # Nothing started before it spoke (but the loader, which found a library missing).
    sed '/^Het menu kan niet starten: /,$d' "$work/said" | grep -v 'error while loading shared libraries' |
      grep -q . && fail "before autorun.sh spoke: $(cat "$work/said")"
    [ "$(tail -1 "$work/said")" = "Lees LEESMIJ.txt op deze schijf." ] || fail "after autorun.sh spoke: $(cat "$work/said")"
  fi
done
[ -z "$(find "$work" -mindepth 1 -maxdepth 1 -name 'tmp.*')" ] || fail "autorun.sh left a copy behind"
echo "ok: $((${#cases[@]} / 3)) damaged folders: check-bundle and autorun.sh name the fault, and nothing else starts"
