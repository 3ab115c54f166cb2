#!/usr/bin/env bash
# The menu on Wayland, under a headless Weston with Qt's Wayland plugin, read and used as a
# screen reader does, through AT-SPI: the window and its lists are there; picking "Spellen"
# and then "Dammen" (the list items' Toggle action) loads the game's description into the pane.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")
export SDL_AUDIODRIVER=dummy

if [ ! -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] &&
  ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
  fail "Qt's Wayland plugin is missing (qt6-wayland)"
fi
start_weston
start_a11y
cd "$(copy_demo_cd)"
start_menu "$XDG_RUNTIME_DIR/menu.log" "$menu"
a11y --timeout 30 wait "label:Tarnwick's Software-CD 2026" ||
  fail "no menu window on Wayland: $(cat "$XDG_RUNTIME_DIR/menu.log")"
a11y action 'list item:Spellen' Toggle
a11y action 'list item:Dammen' Toggle
a11y wait 'list item:Dammen' --state selected
a11y wait 'text' --text-contains 'Het Nederlandse damspel' || fail "the description of Dammen did not load"
kill -0 "$pid" || fail "the menu ended"
echo "ok: the menu on Wayland, read through AT-SPI; Dammen picked and described"
