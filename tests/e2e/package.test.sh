#!/usr/bin/env bash
# The Debian package as a packager and a user meet it: made from this build by tools/make-deb,
# clean under lintian --pedantic (no tag at all, informational ones included) and appstreamcli, installed with apt,
# started from its desktop entry (gio launch, as a desktop starts it) in the home folder while
# a medium is mounted under /media/USER: the menu of that medium shows. Purged, it leaves no
# file behind. Needs root (apt, /media).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' lumacrest 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a lumacrest package is installed on this machine already; not touching it"
  exit 77
fi
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")

deb=$("$LUMACREST_SOURCE/tools/make-deb" "$LUMACREST_BUILD" "$work")
# Not a tag, not even an informational one: lintian tells a build without Debian's hardening
# (bindnow, fortify) only as information.
lintian --display-info --display-experimental --pedantic --tag-display-limit 0 \
  --fail-on error,warning,info,pedantic,experimental "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
  fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
echo "lintian --pedantic -I -E: $(wc -l <"$work/lintian.log") tags"
dpkg-deb -x "$deb" "$work/content"
appstreamcli validate --no-net --pedantic "$work/content/usr/share/metainfo/"*.metainfo.xml >"$work/as.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/as.log")"
# The package holds the program that the tests ran, stripped.
objcopy -O binary --only-section=.text "$work/content/usr/bin/lumacrest" "$work/packaged.text"
objcopy -O binary --only-section=.text "$menu" "$work/built.text"
cmp -s "$work/packaged.text" "$work/built.text" || fail "the packaged program is not this build's"

# apt-get may wait for another apt on this machine; it tries again for a while.
apt_get() {
  for _ in $(seq 60); do
    DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$work/apt.log" 2>&1 && return 0
    grep -q 'Could not get lock\|Unable to acquire' "$work/apt.log" || fail "apt-get $*: $(cat "$work/apt.log")"
    sleep 2
  done
  fail "apt-get $*: the lock stayed held"
}
before=$(find /usr /etc -xdev 2>/dev/null | sort)
apt_get install -y --no-install-recommends "$deb"
_cleanup+=("DEBIAN_FRONTEND=noninteractive apt-get purge -y lumacrest >/dev/null 2>&1")
files=$(dpkg -L lumacrest)
for f in /usr/bin/lumacrest /usr/share/man/man1/lumacrest.1.gz /usr/share/doc/lumacrest/copyright \
  /usr/bin/lumacrest-check /usr/share/man/man1/lumacrest-check.1.gz \
  /usr/share/man/en/man1/lumacrest.1.gz /usr/share/man/en/man1/lumacrest-check.1.gz \
  /usr/share/man/nl/man1/lumacrest.1.gz /usr/share/man/nl/man1/lumacrest-check.1.gz \
  /usr/share/icons/hicolor/256x256/apps/lumacrest.png /usr/share/icons/hicolor/scalable/apps/lumacrest.svg; do
  grep -qx "$f" <<<"$files" || fail "$f is not in the package"
done
for page in /usr/share/man/{,en/,nl/}man1/lumacrest{,-check}.1.gz; do
  man -l "$page" >/dev/null 2>&1 || fail "the manual page $page does not read"
done

# From the desktop entry, in the home folder, with a medium mounted under /media/USER.
export USER="lumacrest-pkg-$$" LOGNAME="lumacrest-pkg-$$"
mkdir -p "/media/$USER/CDROM" "$work/home"
_cleanup+=("rm -rf '/media/$USER'")
cp -r "$LUMACREST_SOURCE/examples/demo-cd/." "/media/$USER/CDROM/"
# The installed checker finds the sample CD clean.
/usr/bin/lumacrest-check "/media/$USER/CDROM" >"$work/check.log" 2>&1 || fail "lumacrest-check: $(cat "$work/check.log")"
export HOME=$work/home
start_x
(cd "$HOME" && exec gio launch /usr/share/applications/lumacrest.desktop) 2>"$work/err" &
window=$(wait_for_window "CD-menu" 30)
pid=$(xdotool getwindowpid "$window")
_cleanup+=("kill $pid 2>/dev/null")
[ "$(readlink "/proc/$pid/exe")" = /usr/bin/lumacrest ] || fail "started $(readlink "/proc/$pid/exe")"
[ "$(readlink "/proc/$pid/cwd")" = "/media/$USER/CDROM" ] || fail "the menu runs in $(readlink "/proc/$pid/cwd")"
import -window root "$(shots_dir)/package-desktop-entry.png"
kill "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done

apt_get purge -y lumacrest
for f in $files; do
  [ -d "$f" ] || [ ! -e "$f" ] || fail "$f is left after purge"
done
after=$(find /usr /etc -xdev 2>/dev/null | sort)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[ -z "$left" ] || fail "left after purge: $left"
echo "ok: package clean under lintian and appstreamcli, started from its desktop entry, purged"
