#!/bin/sh
# Desktops offer to run this file when the CD or USB stick is inserted. It shows the menu with
# the medium's root as the current folder, where Lumacrest.ini lies. In this order:
#   1. the program on the medium;
#   2. a copy of it in a temporary folder, where the medium does not let programs run
#      (CDs and FAT sticks are often mounted so);
#   3. the installed program (the lumacrest package);
# and when none of these can start, it says why, in a window and on the terminal.
medium=$(cd "$(dirname "$0")" && pwd) || exit 1
cd "$medium" || exit 1

# The exit status of a program that could not start: 126, not allowed to run here (noexec);
# 127, the program or a library it needs is missing. Anything else is the menu's own.
could_not_start() { [ "$1" -eq 126 ] || [ "$1" -eq 127 ]; }

reason=""

run_from_medium() {
  [ -f ./lumacrest ] || return 1
  ./lumacrest
  status=$?
  could_not_start $status || exit $status
  [ $status -eq 127 ] && reason=libraries
  return 1
}

run_from_copy() {
  [ -f ./lumacrest ] || return 1
  copy=$(mktemp -d) || return 1
  if cp ./lumacrest "$copy/lumacrest" && chmod 755 "$copy/lumacrest"; then
    "$copy/lumacrest"
    status=$?
  else
    status=126
  fi
  rm -rf "$copy"
  could_not_start $status || exit $status
  if [ $status -eq 127 ]; then reason=libraries; else reason=${reason:-noexec}; fi
  return 1
}

run_installed() {
  command -v lumacrest >/dev/null 2>&1 || return 1
  exec lumacrest "$medium"
}

say_cannot_start() {
  case $reason in
    libraries) why="er ontbreken programmabibliotheken op deze computer." ;;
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

run_from_medium || run_from_copy || run_installed
say_cannot_start
exit 1
