#!/bin/sh
# Desktops offer to run this file when the CD or USB stick is inserted. It shows the menu with
# the medium's root as the current folder, where Lumacrest.ini lies. The program lies in the
# folder lumacrest/ beside this file, with the libraries it needs. In this order:
#   1. the program on the medium, once every file of its folder is there (lumacrest/MANIFEST)
#      and this computer's C library is recent enough;
#   2. a copy of its folder in a temporary folder, where the medium does not let programs run
#      (CDs and FAT sticks are often mounted so) or its path is not UTF-8 (which Qt cannot
#      find its plugins under);
#   3. the installed program (the lumacrest package);
# and when none of these can start, it says why, in a window and on the terminal.
case $0 in */*) cd -- "${0%/*}" || exit 1 ;; esac
medium=$PWD
bundle=lumacrest

# The exit status of a program that could not start: 126, not allowed to run here (noexec);
# 127, the program or a library it needs is missing. Anything else is the menu's own.
could_not_start() { [ "$1" -eq 126 ] || [ "$1" -eq 127 ]; }

reason=""  # why the menu could not start: damaged, glibc, libraries or noexec
detail=""  # the missing file, the C library's version needed, or the loader's words
have=""    # the C library's version here; empty where it is not the GNU C library

# True when version $1 (major.minor) is at least $2.
at_least() {
  case $1 in [0-9]*.[0-9]*) ;; *) return 1 ;; esac
  major=${1%%.*} minor=${1#*.}
  minor=${minor%%.*}
  [ "$major" -gt "${2%%.*}" ] || { [ "$major" -eq "${2%%.*}" ] && [ "$minor" -ge "${2#*.}" ]; }
}

# Every file that MANIFEST lists is there with its size, and the C library is recent enough.
# A library missing from the folder must never be taken from the system instead.
check_bundle() {
  if [ ! -f "$bundle/MANIFEST" ]; then
    [ -e "$bundle" ] && { reason=damaged detail=$bundle/MANIFEST; }
    return 1
  fi
  set --
  while read -r kind first second; do
    case $kind in
      glibc)
        # Without getconf (it comes with the C library) the loader will say what it misses.
        command -v getconf >/dev/null 2>&1 || continue
        have=$(getconf GNU_LIBC_VERSION 2>/dev/null)
        have=${have#glibc }
        at_least "$have" "$first" || { reason=glibc detail=$first; return 1; } ;;
      file) set -- "$@" "$second" ;;
    esac
  done <"$bundle/MANIFEST"
  # One wc for all files; each line "file SIZE NAME" of MANIFEST must be one of its lines.
  sizes=$(cd "$bundle" && wc -c -- "$@" 2>/dev/null)
  found=""
  while read -r size name; do
    found="$found
$size $name"
  done <<SIZES
$sizes
SIZES
  while read -r kind first second; do
    [ "$kind" = file ] || continue
    case "$found
" in
      *"
$first $second
"*) ;;
      *) reason=damaged detail=$bundle/$second; return 1 ;;
    esac
  done <"$bundle/MANIFEST"
}

# Runs the program $1; returns only when it could not start, with reason and detail set. The
# loader has said what it missed on the terminal; asked again (the version needs no window),
# its words go into the window too.
run() {
  "$1"
  status=$?
  could_not_start $status || exit $status
  if [ $status -eq 127 ]; then
    reason=libraries detail=$("$1" --version 2>&1 >/dev/null | tail -n 1)
  else
    reason=${reason:-noexec}
  fi
  return 1
}

# Qt takes its plugins' folder from the program's path as text: it must be UTF-8.
utf8() {
  command -v iconv >/dev/null 2>&1 || return 0
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1
}

run_from_medium() {
  utf8 "$medium" || return 1
  run "./$bundle/lumacrest"
}

copy=""
remove_copy() { [ -n "$copy" ] && chmod -R u+w "$copy" && rm -rf "$copy"; copy=""; }

run_from_copy() {
  [ "$reason" = libraries ] && return 1  # a copy lacks them as well
  copy=$(mktemp -d) || return 1
  trap remove_copy EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # Read-only folders of a CD stay read-only in the copy: made writable to remove them.
  if cp -R "$bundle" "$copy/" 2>/dev/null && chmod -R u+w "$copy" &&
    chmod 755 "$copy/$bundle/lumacrest"; then
    run "$copy/$bundle/lumacrest"
  fi
  remove_copy
  reason=${reason:-noexec}
  return 1
}

run_installed() {
  command -v lumacrest >/dev/null 2>&1 || return 1
  exec lumacrest "$medium"
}

say_cannot_start() {
  case $reason in
    damaged) why="het bestand $detail ontbreekt of is beschadigd. Kopieer de schijf opnieuw.
The file $detail is missing or damaged." ;;
    glibc)
      if [ -n "$have" ]; then here="glibc $have" there="glibc $have"
      else here="een andere C-bibliotheek" there="another C library"; fi
      why="het heeft de C-bibliotheek glibc $detail of nieuwer nodig; deze computer heeft $here.
The menu needs the C library glibc $detail or newer; this computer has $there." ;;
    libraries) why="er ontbreken programmabibliotheken op deze computer:
$detail" ;;
    noexec) why="deze schijf en de tijdelijke map laten geen programma's starten,
en het menu is niet op deze computer geïnstalleerd." ;;
    *) why="het programma staat niet op deze schijf
en is niet op deze computer geïnstalleerd." ;;
  esac
  text="Het menu kan niet starten: $why
Lees LEESMIJ.txt op deze schijf."
  echo "$text" >&2
  if command -v zenity >/dev/null 2>&1; then zenity --error --title=Lumacrest --text="$text"
  elif command -v kdialog >/dev/null 2>&1; then kdialog --title Lumacrest --error "$text"
  elif command -v xmessage >/dev/null 2>&1; then
    xmessage -center -title Lumacrest -buttons OK:0 -default OK "$text"
  fi
}

if check_bundle; then
  run_from_medium || run_from_copy
fi
run_installed
say_cannot_start
exit 1
