#!/usr/bin/env bash
# The e-mail and homepage buttons of a hostile medium, clicked with the real pointer: a menu
# that names the medium's installer and a desktop entry as its addresses starts nothing; each
# click ends in the failure box, read as a screen reader reads it and closed with Return as a
# person closes it (every other kind of target is in the shell's unit test). With
# an empty entry in PATH, an "xdg-open" planted on the medium never runs: the desktop's own
# opener hands a mail address and a document of the medium to the browser (a recorder here).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
menu=$(realpath "$1")

start_x
# A private session bus of its own for the screen reader's view (no desktop on it), started
# before the private XDG folders below hide the system's settings from its services.
unset DBUS_SESSION_BUS_ADDRESS
start_a11y
cd=$(copy_demo_cd)
work=$(mktemp -d)
_cleanup+=("rm -rf '$work'")
mkdir -p "$work/tmp" "$work/xdg" "$work/bin"
# The installers log to $TMPDIR; xdg-open finds no desktop, no handler, and our browser.
export TMPDIR=$work/tmp XDG_DATA_HOME=$work/xdg XDG_DATA_DIRS=$work/xdg \
  XDG_CONFIG_HOME=$work/xdg XDG_CONFIG_DIRS=$work/xdg SDL_AUDIODRIVER=dummy \
  BROWSER=$work/bin/browser PATH=":$PATH"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$work/opened" >"$work/bin/browser"
chmod +x "$work/bin/browser"
printf '#!/bin/sh\ntouch "%s"\n' "$work/pwned" | tee "$cd/xdg-open" >"$cd/schaak/xdg-open"
chmod +x "$cd/xdg-open" "$cd/schaak/xdg-open"
printf '[Desktop Entry]\nType=Application\nName=Start\nExec=touch %s\n' "$work/pwned" >"$cd/start.desktop"
printf '%%PDF-1.4\n' >"$cd/leesmij.pdf"

# Starts the menu with the header lines $1 and $2 in place of the sample CD's e-mail and homepage.
run_menu() {
  sed -i -e "s|^EMAIL=.*|$1|" -e "s|^HOMEPAGE=.*|$2|" "$cd/Lumacrest.ini"
  (cd "$cd" && exec "$menu") 2>"$work/stderr.log" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
  # Where the buttons are, once the window has taken its place and size on the screen.
  a11y wait 'frame:CD-menu' --state active >/dev/null || fail "no menu window"
  email_at=$(a11y get 'push button:E-mail' center)
  home_at=$(a11y get 'push button:Homepage' center)
}
# shellcheck disable=SC2086
email() { xdotool mousemove $email_at click 1; }
# shellcheck disable=SC2086
homepage() { xdotool mousemove $home_at click 1; }
# The failure box: it shows, says $2 to a screen reader, takes Return and goes; the menu runs on.
refused() {
  local box
  box=$(wait_for_window "Lumacrest")
  a11y wait "alert:Lumacrest > label:$2" || fail "the box after $1 does not say $2"
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus)" = "$box" ] && break
    sleep 0.1
  done
  import -window root "$(shots_dir)/links-$1.png"
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1 && fail "the box after $1 did not close"
  kill -0 "$pid" || fail "the menu ended"
  # Xvfb has no window manager to give the focus back to the menu when its box goes, and the
  # picture buttons answer only in the active window: the test does what the manager does.
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^CD-menu$' | head -1)"
  a11y wait 'frame:CD-menu' --state active >/dev/null || fail "the menu window did not become active"
}

run_menu 'EMAIL=schaak\\setup.sh' 'HOMEPAGE=start.desktop'
email
refused email-installer "'schaak\\setup.sh' niet gelukt..."
homepage
refused homepage-desktop-entry "'start.desktop' niet gelukt..."
# Nothing that was clicked started anything.
[ ! -e "$TMPDIR/lumacrest-demo.log" ] || fail "the medium's installer ran: $(cat "$TMPDIR/lumacrest-demo.log")"
[ ! -e "$work/opened" ] || fail "handed to the desktop: $(cat "$work/opened")"
[ ! -e "$work/pwned" ] || fail "the desktop entry or the medium's xdg-open ran"
kill "$pid"
wait "$pid" 2>/dev/null || true

# What the window showed and said, for a failure below.
seen() {
  import -window root "$(shots_dir)/links-opened.png"
  echo "(stderr: $(cat "$work/stderr.log"); windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
}
run_menu 'EMAIL=mailto:cd@tarnwick.nl' 'HOMEPAGE=leesmij.pdf'
email
# One link after the other, as the desktop answers each (a click made while the window waits
# for the opener is held and delivered after; the presses test covers that).
wait_until 20 test -s "$work/opened" || fail "the e-mail button opened nothing $(seen)"
homepage
for _ in $(seq 200); do
  [ -f "$work/opened" ] && [ "$(wc -l <"$work/opened")" -ge 2 ] && break
  sleep 0.1
done
[ "$(sed -n 1p "$work/opened" 2>/dev/null)" = "mailto:cd@tarnwick.nl" ] || fail "the e-mail button opened '$(cat "$work/opened" 2>/dev/null)' $(seen)"
[ "$(sed -n 2p "$work/opened")" = "$cd/leesmij.pdf" ] || fail "the homepage button opened '$(sed -n 2p "$work/opened")' $(seen)"
[ ! -e "$work/pwned" ] || fail "the medium's xdg-open ran"
xdotool search --onlyvisible --name '^Lumacrest$' >/dev/null 2>&1 && fail "a box showed for an address that opened"
echo "ok: two hostile links refused with a box, nothing started; a mail address and a document opened through the desktop's own xdg-open"
