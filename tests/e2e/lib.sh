# Helpers for end-to-end tests, sourced by each *.test.sh: a private X server, a private
# sound server with a null sink, a private accessibility bus with a screen reader's view of the
# window (a11y), waiting for windows and conditions, pixel checks. Everything started here is
# stopped when the test's shell exits.

_cleanup=()
_on_exit() {
  local i
  for ((i = ${#_cleanup[@]} - 1; i >= 0; i--)); do eval "${_cleanup[i]}" || true; done
}
trap _on_exit EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Qt and PulseAudio want a private runtime folder; give every test its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  _cleanup+=("rm -rf '$XDG_RUNTIME_DIR'")
fi

# A private Xvfb on a display number that the server picks itself (so that tests running side
# by side never share one); DISPLAY points to it. $1: the screen's size, 1024x768 unless given.
start_x() {
  local size=${1:-1024x768}
  local fd_file
  fd_file=$(mktemp)
  _cleanup+=("rm -f '$fd_file'")
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  local pid=$!
  _cleanup+=("kill $pid; wait $pid 2>/dev/null")
  for _ in $(seq 200); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  [ -s "$fd_file" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$fd_file" | tr -d '[:space:]')"
}

# A private PulseAudio server with one null sink named ci; SDL plays into it.
# PULSE_DIR holds its socket; record_sink records what it plays. restart_pulse stops it and
# starts another on the same socket, as a desktop's sound server restarts.
start_pulse() {
  PULSE_DIR=$(mktemp -d)
  _cleanup+=("rm -rf '$PULSE_DIR'")
  mkdir -p "$PULSE_DIR/home" "$PULSE_DIR/runtime"
  # Sound goes over the socket, not through shared memory: the sound server aborts now and then
  # when a client that shared memory blocks with it ends while another records them (its bug
  # 824), as a test ends a window while it listens.
  printf 'enable-shm = no\nenable-memfd = no\n' >"$PULSE_DIR/client.conf"
  export PULSE_SERVER="unix:$PULSE_DIR/native" PULSE_SINK=ci SDL_AUDIODRIVER=pulseaudio \
    PULSE_CLIENTCONFIG=$PULSE_DIR/client.conf
  _run_pulse
}
_run_pulse() {
  HOME="$PULSE_DIR/home" XDG_RUNTIME_DIR="$PULSE_DIR/runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L "module-null-sink sink_name=ci rate=22050 channels=1 format=s16le norewinds=1" \
    -L "module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" \
    >>"$PULSE_DIR/log" 2>&1 &
  PULSE_PID=$!
  _cleanup+=("kill $PULSE_PID; wait $PULSE_PID 2>/dev/null")
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "pulseaudio did not start: $(cat "$PULSE_DIR/log")"
}
restart_pulse() {
  kill "$PULSE_PID"
  wait "$PULSE_PID" 2>/dev/null || true
  _run_pulse
}

# Runs "$2..." every 0.1 s until it succeeds, for at most $1 seconds; fails when it never does.
wait_until() {
  local seconds=$1
  shift
  local deadline=$(($(date +%s%N) + seconds * 1000000000))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A private session bus with the accessibility (AT-SPI) bus on it, as a desktop with a screen
# reader has; after start_x, since the bus is also announced on the X display. Programs started
# afterwards (Qt, with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) show their windows on it, and a11y
# reads them (see atspi.py for its commands).
start_a11y() {
  local dir launcher
  dir=$(mktemp -d)
  _cleanup+=("rm -rf '$dir'")
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/address" >"$dir/bus.log" 2>&1 &
  local bus=$!
  _cleanup+=("kill $bus 2>/dev/null; wait $bus 2>/dev/null")
  wait_until 10 test -s "$dir/address" || fail "no session bus: $(cat "$dir/bus.log")"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$dir/address")
  for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher ""; do
    [ -x "$launcher" ] && break
  done
  [ -n "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"
  "$launcher" --launch-immediately >"$dir/launcher.log" 2>&1 &
  local pid=$!
  _cleanup+=("kill $pid 2>/dev/null; wait $pid 2>/dev/null")
  a11y_bus() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' '
  }
  # Its address is given out before the bus takes connections: wait for both.
  bus_answers() {
    local address
    address=$(a11y_bus) && [ -n "$address" ] &&
      dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetId >/dev/null 2>&1
  }
  wait_until 10 bus_answers || fail "no accessibility bus: $(cat "$dir/launcher.log")"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ATSPI_APP=lumacrest
  A11Y_DIR=$dir
  _a11y_client
}

# Starts the AT-SPI client that a11y sends its commands to, through two named pipes.
_a11y_client() {
  local n=$((${A11Y_STARTS:-0} + 1))
  A11Y_STARTS=$n
  mkfifo "$A11Y_DIR/requests$n" "$A11Y_DIR/replies$n"
  /usr/bin/python3 -u "$LUMACREST_SOURCE/tests/e2e/atspi.py" serve "$A11Y_DIR/requests$n" \
    "$A11Y_DIR/replies$n" 2> >(tee "$A11Y_DIR/client$n.log" >&2) &
  A11Y_PID=$!
  _cleanup+=("kill $A11Y_PID 2>/dev/null; wait $A11Y_PID 2>/dev/null")
  exec {A11Y_IN}>"$A11Y_DIR/requests$n" {A11Y_OUT}<"$A11Y_DIR/replies$n"
  _cleanup+=("exec $A11Y_IN>&- $A11Y_OUT<&-")
}

# Sends one command line to the client; prints its output, returns its status, 255 when the
# client ended without answering.
_a11y_ask() {
  local IFS=$'\x1f' line
  # (A client that has ended would take the shell down with SIGPIPE.)
  (trap '' PIPE && printf '%s\n' "$*" >&"$A11Y_IN") 2>/dev/null || return 255
  while IFS= read -r -t 300 line <&"$A11Y_OUT"; do
    if [[ $line == $'\x1e '* ]]; then
      return "${line#$'\x1e '}"
    fi
    printf '%s\n' "$line"
  done
  return 255
}

# The AT-SPI client: a11y wait|get|action|tree ... (see atspi.py), with $ATSPI_TIMEOUT and
# $ATSPI_APP. What the command prints comes out here; its status is the function's.
a11y() {
  if [ -z "${A11Y_IN:-}" ]; then
    /usr/bin/python3 "$LUMACREST_SOURCE/tests/e2e/atspi.py" "$@"
    return
  fi
  local status=0
  _a11y_ask --timeout "${ATSPI_TIMEOUT:-20}" --app "${ATSPI_APP:-lumacrest}" "$@" || status=$?
  [ $status -ne 255 ] && return $status
  # The client ended: say how, and ask a new one once.
  local code=0
  wait "$A11Y_PID" || code=$?
  echo "atspi: the client ended with status $code: $(cat "$A11Y_DIR/client$A11Y_STARTS.log")" >&2
  _a11y_client
  status=0
  _a11y_ask --timeout "${ATSPI_TIMEOUT:-20}" --app "${ATSPI_APP:-lumacrest}" "$@" || status=$?
  [ $status -ne 255 ] || fail "the AT-SPI client gave no answer"
  return $status
}

# After start_a11y and before the program: hears the application as Orca does (atspi.py
# listen), into the file $SPOKEN, a line for each utterance; with $1, $1 seconds behind the
# events, into $SPOKEN_LATE (the two may run side by side).
start_listening() {
  local late=${1:-} file
  if [ -n "$late" ]; then
    SPOKEN_LATE=$A11Y_DIR/spoken-late
    file=$SPOKEN_LATE
  else
    SPOKEN=$A11Y_DIR/spoken
    file=$SPOKEN
  fi
  # shellcheck disable=SC2086  # no LATE: no argument
  /usr/bin/python3 -u "$LUMACREST_SOURCE/tests/e2e/atspi.py" listen "$file" $late \
    2>>"$A11Y_DIR/listener.log" &
  _cleanup+=("kill $! 2>/dev/null; wait $! 2>/dev/null")
  wait_until 10 grep -q '^(listening)$' "$file" 2>/dev/null ||
    fail "the listener did not start: $(cat "$A11Y_DIR/listener.log")"
}

# Waits until Orca, as start_listening hears it, has said each of "$@", in that order, since
# the last hear_from; fails with what it said.
heard() {
  said_in_order() {
    local rest text
    rest=$(tail -n "+$((HEARD_FROM + 1))" "$SPOKEN")
    for text in "$@"; do
      [[ $rest == *"$text"* ]] || return 1
      rest=${rest#*"$text"}
    done
  }
  wait_until 20 said_in_order "$@" ||
    fail "Orca did not say '$*' in that order; it said: $(tail -n "+$((HEARD_FROM + 1))" "$SPOKEN")
the last events it took: $(tail -n 30 "$A11Y_DIR/listener.log")"
}
# From here on heard listens to what Orca says next.
hear_from() { HEARD_FROM=$(wc -l <"$SPOKEN"); }
HEARD_FROM=0

# Runs "$2..." in the background with its stderr in $1, stopped when the test ends; sets pid.
start_menu() {
  local log=$1
  shift
  "$@" 2>"$log" &
  pid=$!
  _cleanup+=("kill $pid 2>/dev/null")
}

# Records what the null sink of start_pulse plays, as raw 16-bit mono samples, into $1.
record_sink() {
  parec -d ci.monitor --raw --format=s16le --rate=22050 --channels=1 --latency-msec=20 >"$1" &
  _cleanup+=("kill $! 2>/dev/null")
}

# After start_x: the program "$menu" on a copy of the sample CD (then the current folder), with
# a private sound server whose playing is recorded into $1 in that folder; its installers log
# to the private folder $installs. Sets pid, window and the window's X, Y, WIDTH and HEIGHT.
start_heard_menu() {
  start_pulse
  cd "$(copy_demo_cd)"
  record_sink "$PWD/$1"
  installs=$(mktemp -d)
  _cleanup+=("rm -rf '$installs'")
  TMPDIR=$installs start_menu "$PWD/stderr.log" "$menu"
  window=$(wait_for_window "CD-menu")
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Prints the id of the first visible window whose name is exactly $1, waiting up to $2 s.
wait_for_window() {
  local name=$1 seconds=${2:-20} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window named '$name' within ${seconds}s"
}

# The window's layout as its definition places it, in pixels (the window has no frame under
# Xvfb): the lists' first row and the height of a row; the install button's size and the
# distance from its bottom to the window's bottom.
LIST_TOP=118
LIST_ROW=16
INSTALL_WIDTH=253
INSTALL_HEIGHT=82
INSTALL_BOTTOM=40
# The screen y of the middle of list row $1 (0 the first), for the window at $Y.
list_row_y() { echo $((Y + LIST_TOP + $1 * LIST_ROW + LIST_ROW / 2)); }
# The screen y of the install button's top, for the window at $Y of height $HEIGHT.
install_top() { echo $((Y + HEIGHT - INSTALL_HEIGHT - INSTALL_BOTTOM)); }

# The colour of one pixel of a screenshot, as srgb(r,g,b).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }

# A copy of the sample CD in a fresh folder; prints the folder.
copy_demo_cd() {
  local dir
  dir=$(mktemp -d)
  _cleanup+=("rm -rf '$dir'")
  cp -r "$LUMACREST_SOURCE/examples/demo-cd/." "$dir/"
  echo "$dir"
}

# Where tests keep their screenshots.
shots_dir() {
  mkdir -p "$LUMACREST_BUILD/e2e"
  echo "$LUMACREST_BUILD/e2e"
}

# ---- Wayland ------------------------------------------------------

# A private headless Weston; WAYLAND_DISPLAY points to it and Qt uses it, and no X display is
# left for the program to fall back on.
start_weston() {
  local socket="lumacrest-$$"
  weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 \
    --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
  local pid=$!
  _cleanup+=("kill $pid; wait $pid 2>/dev/null")
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$XDG_RUNTIME_DIR/weston.log")"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  unset DISPLAY
}

# ---- A computer without the program's libraries --------------------------------------------

# Prints what a computer without Qt, SDL2, libsndfile and libjpeg-turbo lacks, for the program
# folder $1 made by tools/make-bundle: "file PATH" for every library file of the Qt packages
# and of the packages whose libraries the folder carries, "folder PATH" for Qt's plugins and
# the system's Liberation fonts. The libraries of the few tools that run beside the menu in
# such a computer (sh, coreutils, sed, find, getconf, iconv) stay.
missing_libraries() {
  local bundle=$1 packages keep
  packages=$( (dpkg-query -W -f '${Package}\n' 'libqt6*' 'qt6-*' 2>/dev/null
    ls "$bundle/licenses" | grep -v -e '^README$' -e '^fonts-') | sort -u)
  keep=$(for tool in sh cp mv mktemp chmod rm wc sed tail dirname env getconf iconv cat sha256sum find; do
    ldd "$(type -P "$tool")" | awk '$3 ~ /^\// { print $3 }'
  done | xargs realpath | sort -u)
  # shellcheck disable=SC2086  # one word per package
  { dpkg -L $packages 2>/dev/null || true; } | grep -E '\.so(\.[0-9]+)*$' |
    { xargs realpath -e 2>/dev/null || true; } | sort -u | grep -vxF "$keep" | sed 's/^/file /'
  echo "folder $(qtpaths6 --query QT_INSTALL_PLUGINS)"
  for fonts in /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2; do
    [ -d "$fonts" ] && echo "folder $fonts"
  done
  return 0
}

# Runs "$2..." in a private mount namespace where each file that the list $1 (as printed by
# missing_libraries) names is /dev/null, and each folder an empty one: to the loader such a
# library is there but unreadable, so that relying on it fails loudly. Needs root.
without_libraries() {
  local list=$1
  shift
  unshare -m --propagation private sh -c '
    empty=$(mktemp -d)
    while read -r kind path; do
      case $kind in
        file) mount --bind /dev/null "$path" ;;
        folder) mount --bind "$empty" "$path" ;;
      esac || exit 125
    done <"$0"
    rmdir "$empty"
    exec "$@"' "$list" "$@"
}
