#!/bin/sh
# Desktops offer to run this file when the CD or USB stick is inserted. It shows the menu with
# the medium's root as the current folder, where Lumacrest.ini lies. The program lies in the
# folder lumacrest/ beside this file, with the libraries it needs. In this order:
#   1. the program on the medium, once its folder is as lumacrest/MANIFEST lists it (every file
#      there with its size, none besides) and this computer's C library is recent enough;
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

reason=""  # why the menu could not start: damaged, extra, glibc, libraries or noexec
detail=""  # the missing file, the C library's version needed, or the loader's words
have=""    # the C library's version here; empty where it is not the GNU C library

# True when version $1 (major.minor) is at least $2.
at_least() {
  case $1 in [0-9]*.[0-9]*) ;; *) return 1 ;; esac
  major=${1%%.*} minor=${1#*.}
  minor=${minor%%.*}
  [ "$major" -gt "${2%%.*}" ] || { [ "$major" -eq "${2%%.*}" ] && [ "$minor" -ge "${2#*.}" ]; }
}

# The folder is the one MANIFEST describes, and the C library is recent enough. MANIFEST is
# whole (its last line seals the lines above it: their number of files and their SHA-256), it
# lists only names inside the folder, every file it lists is there as a regular file with its
# size, and the folder holds no file it does not list: a library missing from the folder must
# never be taken from the system instead, nor a stray one loaded. Nothing here reads standard
# input (a terminal would hold the start up). Sets reason and detail when it fails.
check_bundle() {
  manifest=$bundle/MANIFEST
  if [ ! -f "$manifest" ]; then
    [ -e "$bundle" ] && { reason=damaged detail=$manifest; }
    return 1
  fi
  reason=damaged detail=$manifest
  command -v sha256sum >/dev/null 2>&1 || return 1
  seal=$(tail -n 1 "$manifest" </dev/null) || return 1
  sum=$(sed '$d' "$manifest" </dev/null | sha256sum) || return 1
  set --
  count=0 version=""
  while IFS= read -r line; do
    case $line in
      '#'*) ;;
      "glibc "*) version=${line#glibc } ;;
      "libstdc++ "*) ;;
      "file "*)
        rest=${line#file }
        size=${rest%% *} name=${rest#* }
        case $size in '' | *[!0123456789]*) return 1 ;; esac
        case $name in
          /* | . | .. | ./* | ../* | */. | */.. | *//* | */./* | */../* | MANIFEST) return 1 ;;
          *[!abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+@/-]*) return 1 ;;
        esac
        set -- "$@" "$name"
        count=$((count + 1)) ;;
      "end $count ${sum%% *}") ;;
      *) return 1 ;;
    esac
  done <"$manifest"
  [ "$seal" = "end $count ${sum%% *}" ] && [ "$count" -gt 0 ] || return 1
  reason="" detail=""
  # Without getconf (it comes with the C library) the loader will say what it misses.
  if [ -n "$version" ] && command -v getconf >/dev/null 2>&1; then
    have=$(getconf GNU_LIBC_VERSION 2>/dev/null </dev/null)
    have=${have#glibc }
    at_least "$have" "$version" || { reason=glibc detail=$version; return 1; }
  fi
  listed="
"
  for name; do
    if [ ! -f "$bundle/$name" ] || [ -h "$bundle/$name" ]; then
      reason=damaged detail=$bundle/$name
      return 1
    fi
    listed="$listed$name
"
  done
  # One wc for all files; each line "file SIZE NAME" of MANIFEST must be one of its lines.
  sizes=$(cd "$bundle" && wc -c -- "$@" 2>/dev/null </dev/null)
  found="
"
  while read -r size name; do
    found="$found$size $name
"
  done <<SIZES
$sizes
SIZES
  while IFS= read -r line; do
    case $line in "file "*) ;; *) continue ;; esac
    rest=${line#file }
    case $found in
      *"
$rest
"*) ;;
      *) reason=damaged detail=$bundle/${rest#* }; return 1 ;;
    esac
  done <"$manifest"
  # What the folder holds besides: a file of a name with a line end comes out as two names,
  # neither of them listed.
  others=$(cd "$bundle" && find . ! -type d ! -path ./MANIFEST -print </dev/null) ||
    { reason=damaged detail=$bundle; return 1; }
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    case $listed in
      *"
${path#./}
"*) ;;
      *) reason=extra detail=$bundle/${path#./}; return 1 ;;
    esac
  done <<OTHERS
$others
OTHERS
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
    extra) why="het bestand $detail hoort niet bij het programma. Kopieer de schijf opnieuw.
The file $detail does not belong to the program." ;;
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

if check_bundle </dev/null; then
  run_from_medium || run_from_copy
fi
run_installed
say_cannot_start
exit 1
