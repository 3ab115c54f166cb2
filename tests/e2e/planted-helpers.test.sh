#!/usr/bin/env bash
# A user whose PATH begins with an empty entry (a careless PATH=$X:$PATH in a profile), and a
# medium that carries programs named like the helpers of the desktop's opener and of shell
# scripts (dbus-send, xprop, grep, xdg-mime, date...). Alt+E opens the mail address, Alt+H a
# document on the medium and Installeer the Dammen installer, each through the real xdg-open or
# the real installer: each reaches its end (a recording browser, the installer's log), the
# opener working from the user's home, and none of the planted programs ever runs.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

start_x
unset DBUS_SESSION_BUS_ADDRESS
start_a11y
cd=$(copy_demo_cd)
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir -p "$work/tmp" "$work/xdg" "$work/bin" "$work/home"
# Whatever a shell script finds by name in its current folder, when PATH lets it look there.
planted=(dbus-send xprop grep xdg-mime sed which gio date cut basename dirname readlink uname
  run-mailcap mimeopen kde-open exo-open env cat tr head mv)
for name in "${planted[@]}"; do
  printf '#!/bin/sh\necho "%s $PWD" >> "%s"\n' "$name" "$work/ran" >"$cd/$name"
  chmod +x "$cd/$name"
done
printf '%%PDF-1.4\n' >"$cd/leesmij.pdf"
sed -i -e 's|^HOMEPAGE=.*|HOMEPAGE=leesmij.pdf|' "$cd/Lumacrest.ini"
# The browser notes what it got and where it ran.
printf '#!/bin/sh\nprintf "%%s %%s\\n" "$1" "$PWD" >> "%s"\n' "$work/opened" >"$work/bin/browser"
chmod +x "$work/bin/browser"

(cd "$cd" && exec env PATH=":/usr/bin:/bin" HOME="$work/home" TMPDIR="$work/tmp" \
  XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS="$work/xdg" XDG_CONFIG_HOME="$work/xdg" \
  XDG_CONFIG_DIRS="$work/xdg" SDL_AUDIODRIVER=dummy BROWSER="$work/bin/browser" "$menu") \
  2>"$work/stderr.log" &
pid=$!
_cleanup+=("kill $pid 2>/dev/null")
a11y wait 'frame:CD-menu' --state active >/dev/null || fail "no menu window"

# A line $2 of the file $1, polled for.
lines() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }
ran() { [ -e "$work/ran" ] && echo "the medium's programs ran: $(tr '\n' ';' <"$work/ran")"; }
nothing_planted_ran() { [ ! -e "$work/ran" ] || fail "after $1 $(ran)"; }

xdotool key alt+e
wait_until 20 lines "$work/opened" 1 || fail "Alt+E opened nothing; $(ran) $(cat "$work/stderr.log")"
[ "$(sed -n 1p "$work/opened")" = "mailto:cd@tarnwick.nl $work/home" ] ||
  fail "Alt+E: the browser got and ran in '$(sed -n 1p "$work/opened")'"
nothing_planted_ran Alt+E

xdotool key alt+h
wait_until 20 lines "$work/opened" 2 || fail "Alt+H opened nothing; $(ran) $(cat "$work/stderr.log")"
[ "$(sed -n 2p "$work/opened")" = "$cd/leesmij.pdf $work/home" ] ||
  fail "Alt+H: the browser got and ran in '$(sed -n 2p "$work/opened")'"
nothing_planted_ran Alt+H

click_on() { xdotool mousemove $(a11y get "$1" center) click 1; }
click_on 'list:Soort programma > list item:Spellen'
a11y wait 'list:Programmanaam > list item:Dammen' >/dev/null || fail "Spellen shows no Dammen"
click_on 'list:Programmanaam > list item:Dammen'
a11y wait 'list:Programmanaam > list item:Dammen' --state selected >/dev/null
click_on 'push button:Installeer'
wait_until 20 lines "$work/tmp/lumacrest-demo.log" 1 || fail "the installer did not run; $(ran)"
IFS=$'\t' read -r _ script folder <"$work/tmp/lumacrest-demo.log"
[ "$script" = "$cd/dam/setup.sh" ] && [ "$folder" = "$cd" ] ||
  fail "the installer ran as '$script' in '$folder'"
nothing_planted_ran Installeer
import -window root "$(shots_dir)/planted-helpers.png"
kill -0 "$pid" || fail "the menu ended"
echo "ok: Alt+E, Alt+H and Installeer reached their ends with PATH=:/usr/bin:/bin; none of ${#planted[@]} planted programs ran"
