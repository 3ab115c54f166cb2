#!/usr/bin/env bash
# A medium made by tools/make-medium, started through its autorun.sh on a computer without Qt,
# SDL2, libsndfile and libjpeg-turbo (a private mount namespace where their library files are
# /dev/null and Qt's plugins an empty folder), under Xvfb:
#   - from the medium itself;
#   - from a medium mounted noexec (autorun.sh runs a copy of the program's folder);
#   - from a medium whose path has blanks, a leading dash and a byte that is not UTF-8;
#   - and the program itself on Wayland (a headless Weston).
# Each time the menu shows, a person picks Spellen and Dammen with the mouse, the description
# shows (read through AT-SPI), and Installeer starts the installer in the medium's folder with
# the environment autorun.sh was given: nothing of the program's folder. The menu maps no
# library that the folder carries from anywhere else, and its fonts are the folder's.
# Needs root (mount namespaces, a noexec mount).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "SKIP: needs root, for a private mount namespace (unshare -m)"
  exit 77
fi
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir "$work/tmp" "$work/home"

# The sample CD, whose Dammen installer writes down its environment and its folder.
cp -r "$LUMACREST_SOURCE/examples/demo-cd" "$work/menu"
cat >"$work/menu/dam/setup.sh" <<'INSTALLER'
#!/bin/sh
env -0 >"$TMPDIR/installer.env.part" && pwd -P >"$TMPDIR/installer.pwd" &&
  mv "$TMPDIR/installer.env.part" "$TMPDIR/installer.env"
INSTALLER
LUMACREST_PROGRAM=$menu "$LUMACREST_SOURCE/tools/make-medium" "$work/medium" "$work/menu" >/dev/null

missing_libraries "$work/medium/lumacrest" >"$work/missing"
for library in libQt6Core libQt6Gui libQt6Widgets libSDL2-2.0 libsndfile libturbojpeg; do
  grep -q "^file .*/$library\.so" "$work/missing" || fail "$library is not among the hidden libraries"
done
without_libraries "$work/missing" "$menu" --version >/dev/null 2>&1 &&
  fail "the build's program still starts where its libraries are hidden"

start_x
start_a11y
# What autorun.sh is given, as a desktop would: no lumacrest on PATH, so only the medium's
# program can show the menu.
given=(PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 DISPLAY="$DISPLAY"
  XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SDL_AUDIODRIVER=dummy TMPDIR="$work/tmp"
  LUMACREST_GIVEN=yes)
# What the shells on the way set for themselves.
comparable() { tr '\0' '\n' | grep -v -e '^PWD=' -e '^OLDPWD=' -e '^SHLVL=' -e '^_=' | LC_ALL=C sort; }
printf '%s\0' "${given[@]}" | comparable >"$work/given.env"
shots=$(shots_dir)

# Starts autorun.sh of the medium $1 as "sh -- $2" in the folder $3 and does what a person
# does; $4 says where the program must run from: "medium" or "copy".
exercise() {
  local medium=$1 script=$2 folder=$3 from=$4 window program exe cwd
  rm -f "$work/tmp/installer.env" "$work/tmp/installer.pwd"
  (cd "$folder" && exec env -i "${given[@]}" bash -c "$(declare -f without_libraries)
    without_libraries \"\$0\" sh -- \"\$1\"" "$work/missing" "$script") 2>"$work/err" &
  local autorun=$!
  window=$(wait_for_window "CD-menu" 60) || fail "no menu ($from): $(cat "$work/err")"
  program=$(xdotool getwindowpid "$window")
  exe=$(readlink "/proc/$program/exe")
  cwd=$(readlink "/proc/$program/cwd")
  [ "$cwd" = "$medium" ] || fail "the menu runs in '$cwd', not in the medium '$medium'"
  case $from in
    medium) [ "$exe" = "$medium/lumacrest/lumacrest" ] || fail "the menu runs $exe, not the medium's program" ;;
    copy) [[ $exe == "$work/tmp/"*/lumacrest/lumacrest ]] || fail "the menu runs $exe, not a copy in the temporary folder" ;;
  esac
  bundle=$(dirname "$exe")

  # Every library the folder carries is mapped from the folder; so are the fonts.
  awk -v bundle="$bundle/" -v carried="$(ls "$bundle/lib" | tr '\n' ' ')" '
    BEGIN { n = split(carried, names, " ") }
    $6 ~ /^\// && index($6, bundle) != 1 {
      file = $6
      sub(/.*\//, "", file)
      for (i = 1; i <= n; i++) if (index(file, names[i]) == 1) print $6 " (the folder has " names[i] ")"
      if ($6 ~ /\/qt6\/plugins\//) print $6 " (a plugin of the system'"'"'s Qt)"
    }' "/proc/$program/maps" | sort -u >"$work/foreign"
  [ -s "$work/foreign" ] && fail "the menu maps ($from): $(cat "$work/foreign")"
  grep -q "$bundle/fonts/LiberationSans-Bold.ttf" "/proc/$program/maps" ||
    fail "the title is not drawn with the folder's Liberation Sans Bold"
  # The welcome sound has played: the sound libraries, opened by name, are the folder's.
  for library in libSDL2-2.0.so.0 libsndfile.so.1; do
    grep -q "$bundle/lib/$library" "/proc/$program/maps" || fail "the menu has not loaded the folder's $library"
  done
  grep -q "could not be loaded" "$work/err" && fail "the menu said: $(cat "$work/err")"

  # Spellen (the fifth category), Dammen (its second title), then Installeer.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 40)) "$(list_row_y 4)" click 1
  xdotool mousemove $((X + WIDTH / 2)) "$(list_row_y 1)" click 1
  a11y wait 'text:Toelichting' --text-contains 'Het Nederlandse damspel' || fail "the description of Dammen did not show ($from)"
  xdotool mousemove $((X + WIDTH / 2)) $(($(install_top) + 41)) click 1
  for _ in $(seq 200); do
    [ -s "$work/tmp/installer.env" ] && break
    sleep 0.1
  done
  [ -s "$work/tmp/installer.env" ] || fail "the installer did not run within 20 s ($from): $(cat "$work/err")"
  [ "$(cat "$work/tmp/installer.pwd")" = "$medium" ] || fail "the installer ran in $(cat "$work/tmp/installer.pwd")"
  if ! comparable <"$work/tmp/installer.env" | diff "$work/given.env" - >"$work/env.diff"; then
    fail "the installer's environment is not the one autorun.sh was given ($from):
$(cat "$work/env.diff")"
  fi
  grep -qaF "$bundle" "$work/tmp/installer.env" && fail "the installer's environment names $bundle"
  import -window root "$shots/bundle-$from.png"

  kill "$program"
  for _ in $(seq 100); do
    kill -0 "$autorun" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$autorun" 2>/dev/null && fail "autorun.sh did not end with the menu"
  if [ "$from" = copy ]; then
    [ ! -e "$bundle" ] || fail "the copy $bundle is left behind"
  fi
  return 0
}

exercise "$work/medium" "$work/medium/autorun.sh" / medium

# The same medium mounted noexec, as CDs and FAT sticks often are.
mkdir "$work/cd"
mount -t tmpfs -o noexec,size=200m tmpfs "$work/cd"
_cleanup+=("umount -l '$work/cd'")
cp -r "$work/medium/." "$work/cd/"
exercise "$work/cd" "$work/cd/autorun.sh" / copy

# A copy in a folder whose name has blanks, a leading dash and Latin-1 "é" (not UTF-8),
# started by a relative path that begins with the dash.
odd=$'-mijn cd \xe9'
cp -r "$work/medium" "$work/$odd"
exercise "$work/$odd" "$odd/autorun.sh" "$work" copy

# On Wayland (a headless Weston), the folder's Wayland plugins: read and used as a screen
# reader does.
start_weston
(cd "$work/medium" && without_libraries "$work/missing" ./lumacrest/lumacrest) 2>"$work/err" &
started=$!
ATSPI_TIMEOUT=30 a11y wait "label:Tarnwick's Software-CD 2026" || fail "no menu on Wayland: $(cat "$work/err")"
program=$(pgrep -P "$started" -x lumacrest) || fail "the menu on Wayland is not the one started here"
_cleanup+=("kill $program 2>/dev/null")
a11y action 'list item:Spellen' Toggle
a11y action 'list item:Dammen' Toggle
a11y wait 'text:Toelichting' --text-contains 'Het Nederlandse damspel' || fail "no description on Wayland"
grep -q "$work/medium/lumacrest/plugins/platforms/libqwayland-generic.so" "/proc/$program/maps" ||
  fail "the menu on Wayland does not run on the folder's Wayland plugin"

echo "ok: the medium's menu without the system's Qt, SDL2, libsndfile and libjpeg-turbo, from the medium, a noexec copy and an odd path, and on Wayland; installers get autorun.sh's environment"
