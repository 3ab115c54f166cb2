#!/bin/sh
# Desktops offer to run this file when the CD or USB stick is inserted. It shows the menu with
# the medium's root as the current folder, where Lumacrest.ini lies.
cd "$(dirname "$0")" || exit 1

# 126: the medium does not allow running programs from it (often so for CDs and FAT sticks);
# 127: the program or a library it needs is missing.
try() {
  "$@"
  status=$?
  [ $status -ne 126 ] && [ $status -ne 127 ] && exit $status
}

[ -f ./lumacrest ] && try ./lumacrest
if [ -f ./lumacrest ]; then
  copy=$(mktemp -d) && cp ./lumacrest "$copy/" && chmod 755 "$copy/lumacrest" && {
    "$copy/lumacrest"
    status=$?
    rm -rf "$copy"
    [ $status -ne 127 ] && exit $status
  }
fi
command -v lumacrest >/dev/null 2>&1 && exec lumacrest

text="Het menu kan niet starten: er ontbreken programmabibliotheken. Lees LEESMIJ.txt op deze schijf."
if command -v zenity >/dev/null 2>&1; then zenity --error --title=Lumacrest --text="$text"
elif command -v kdialog >/dev/null 2>&1; then kdialog --title Lumacrest --error "$text"
elif command -v xmessage >/dev/null 2>&1; then xmessage -center "$text"
else echo "$text" >&2
fi
exit 1
