#!/usr/bin/env bash
# Presses as a hurried person makes them, on the sample CD, with the real pointer and keys:
# a click on the blank part of a list and a Ctrl+click on the picked title keep the pick; a
# double-click, a storm of clicks and a key held down on Installeer each start one installer;
# a double-click on the e-mail button opens one mail while the desktop's opener is slow, and a
# click made meanwhile waits until the opener has answered.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

start_x
start_a11y
cd "$(copy_demo_cd)"
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir -p "$work/tmp" "$work/xdg" "$work/bin"
# The installers log to $TMPDIR; xdg-open finds no desktop, no handler, and our browser, which
# it waits for, slow with mail.
export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg XDG_DATA_DIRS=$work/xdg \
  XDG_CONFIG_HOME=$work/xdg XDG_CONFIG_DIRS=$work/xdg SDL_AUDIODRIVER=dummy BROWSER=$work/bin/browser
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
cat >"$work/bin/browser" <<EOF
#!/bin/sh
echo "start \$1" >> "$work/opened"
case \$1 in mailto:*) sleep 1.5 ;; esac
echo "end \$1" >> "$work/opened"
EOF
chmod +x "$work/bin/browser"
installs=$TMPDIR/lumacrest-demo.log
start_menu "$work/stderr.log" "$menu"
a11y wait 'frame:CD-menu' >/dev/null

center() { a11y get "$1" center; }
click_on() { xdotool mousemove $(center "$1") click 1; }
lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
has_lines() { [ "$(lines "$1")" -ge "$2" ]; }
opened() { grep -c "^$1 " "$work/opened" || true; }
read -r list_x list_y list_w list_h < <(a11y get 'list:Programmanaam' extents)
read -r kinds_x kinds_y kinds_w kinds_h < <(a11y get 'list:Soort programma' extents)
install=$(center 'push button:Installeer')

# 1. Spellen, Dammen; then a Ctrl+click on Dammen, a click below the titles and one below
#    the kinds. Dammen stays picked: Installeer starts its installer, and no box asks for a title.
click_on 'list:Soort programma > list item:Spellen'
a11y wait 'list:Programmanaam > list item:Dammen' >/dev/null
click_on 'list:Programmanaam > list item:Dammen'
a11y wait 'list:Programmanaam > list item:Dammen' --state selected >/dev/null
sleep 0.5  # so that the next click on Dammen makes no double-click, which would install it
xdotool mousemove $(center 'list:Programmanaam > list item:Dammen') keydown ctrl click 1 keyup ctrl
xdotool mousemove $((list_x + list_w / 2)) $((list_y + list_h - 10)) click 1
xdotool mousemove $((kinds_x + kinds_w / 2)) $((kinds_y + kinds_h - 10)) click 1
xdotool mousemove $install click 1
wait_until 20 has_lines "$installs" 1 || fail "Installeer started no installer: the pick was lost"
a11y wait 'list:Programmanaam > list item:Dammen' --state selected >/dev/null
[ -n "$(a11y get 'text:Toelichting' text)" ] || fail "Dammen's description went"
ATSPI_TIMEOUT=0 a11y wait 'alert:Lumacrest' --gone

# 2. A double-click and, later, a storm of ten clicks on Installeer; each starts one installer.
sleep 0.5  # beyond the desktop's double-click time (400 ms) since the last press
xdotool mousemove $install click --repeat 2 --delay 80 1
sleep 0.5
xdotool mousemove $install click --repeat 10 --delay 30 1

# 3. A double-click on the e-mail button, and a click on Hulpmiddelen while the browser is still
#    busy: one mail; the kind's titles show only once the opener has answered.
#    The title list is watched on the screen, which the window keeps painting meanwhile.
email=$(center 'push button:E-mail')
tools=$(center 'list:Soort programma > list item:Hulpmiddelen')
titles() { import -window root -crop "${list_w}x${list_h}+$list_x+$list_y" +repage rgb:- | md5sum; }
before=$(titles)
titles_changed() { [ "$(titles)" != "$before" ]; }
xdotool mousemove $email click --repeat 2 --delay 80 1 mousemove $tools click 1
wait_until 20 titles_changed || fail "the click on Hulpmiddelen changed no titles"
grep -q "^end mailto:" "$work/opened" || fail "the click reached the window while the opener was busy"
a11y wait 'list:Programmanaam > list item:Klokje' >/dev/null
# Every press above has been handled, the installers they started have long written.
[ "$(lines "$installs")" -eq 3 ] || fail "$(lines "$installs") installers for 1 + 1 + 1 presses: $(cat "$installs")"
[ "$(opened start)" -eq 1 ] || fail "$(opened start) mails opened for a double-click"

# 4. Space held down on Installeer (Klokje picked, Tab to the button) for longer than the
#    keyboard's repeat delay: one installer. Alt+H then marks the end of the key's events.
click_on 'list:Programmanaam > list item:Klokje'
xdotool key Tab Tab
a11y wait 'push button:Installeer' --state focused >/dev/null
xdotool keydown space
sleep 1.5  # the keyboard repeats a held key after 660 ms
xdotool keyup space
xdotool key alt+h
wait_until 20 grep -q "^end https:" "$work/opened" || fail "Alt+H opened no homepage"
[ "$(grep -c /klok/ "$installs")" -eq 1 ] || fail "a held Space started $(grep -c /klok/ "$installs") installers"
kill -0 $pid || fail "the menu ended"
echo "ok: the pick held, one installer per double-click, storm and held key, one mail; input held while the opener answered"
