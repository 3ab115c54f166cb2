# What tools/make-bundle lays into the program's folder on a medium, and which libraries stay
# the system's. Read (sourced) by tools/make-bundle and tools/check-bundle.
# shellcheck disable=SC2034  # the arrays are for the tools that read this file

# Qt's plugins, relative to Qt's plugin folder: X11 and Wayland windows (with the Wayland
# window frame and shell GNOME and KDE need), JPEG pictures in descriptions (PNG is built into
# Qt), and the input methods (compose keys, IBus).
plugins=(
  platforms/libqxcb.so
  platforms/libqwayland-generic.so
  wayland-shell-integration/libxdg-shell.so
  wayland-decoration-client/libbradient.so
  imageformats/libqjpeg.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
)

# Opened by name when the first sound plays (winapi/SoundLibraries.cpp), so no ELF names them.
dlopened=(libSDL2-2.0.so.0 libsndfile.so.1)

# The window is drawn for Arial; Liberation Sans has its metrics (fonts-liberation2).
fonts=(
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf
)
fonts_package='fonts-liberation2'

# Libraries that stay the system's (shell patterns of the names the programs ask for). Every
# other library the program, its plugins or its sound libraries need is carried.
system_libraries=(
  # The C library and its loader: they are one with the kernel interface of the running system,
  # and the loader is what reads the bundle's run paths.
  'ld-linux*.so.*' libc.so.6 libm.so.6 libmvec.so.1 libdl.so.2 libpthread.so.0 librt.so.1
  libresolv.so.2 libutil.so.1 libanl.so.1 'libnss_*.so.*' libthread_db.so.1
  # The compiler's C++ runtime. The desktop's own OpenGL driver (Mesa, built on LLVM) loads
  # it into the same process, and only one copy can be loaded: it must be the newest, which is
  # the system's on every system that has the C library we need.
  libstdc++.so.6 libgcc_s.so.1
  # The X11 client libraries (with the session manager's) and libxcb with its protocol
  # extensions: they talk to the running X server and are shared with the system's OpenGL; the
  # keyboard library reads the system's own keyboard descriptions (xkeyboard-config).
  'libX*.so.*' libICE.so.6 libSM.so.6 libxcb.so.1
  libxcb-{composite,damage,dpms,dri2,dri3,glx,present,randr,record,render,res}'.so.*'
  libxcb-{screensaver,shape,shm,sync,xf86dri,xfixes,xinerama,xinput,xkb,xtest,xv,xvmc}'.so.*'
  libxkbcommon.so.0 libxkbcommon-x11.so.0
  # The Wayland client libraries: the same, for a Wayland desktop.
  libwayland-client.so.0 libwayland-cursor.so.0 libwayland-egl.so.1
  # OpenGL and the graphics driver's libraries: they must match the graphics card's driver.
  libEGL.so.1 libGL.so.1 libGLX.so.0 libOpenGL.so.0 libGLdispatch.so.0 libGLESv2.so.2
  libgbm.so.1 libdrm.so.2
  # Fonts: fontconfig reads the system's font configuration and cache, whose format follows
  # its version; FreeType comes with it.
  libfontconfig.so.1 libfreetype.so.6
  # D-Bus: the system's bus daemon and its protocol (accessibility, input methods).
  libdbus-1.so.3
  # The sound server's and the sound card's client libraries (PulseAudio or PipeWire's
  # replacement of it, ALSA, JACK).
  libasound.so.2 libpulse.so.0 libpulse-simple.so.0 libjack.so.0 libpipewire-0.3.so.0
)

# True when the library named $1 stays the system's.
is_system_library() {
  local pattern
  for pattern in "${system_libraries[@]}"; do
    # shellcheck disable=SC2053  # the patterns are patterns
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

# The run path of a binary at $1 in the folder: the folder lib/, from where the binary lies.
run_path_for() {
  # shellcheck disable=SC2016  # $ORIGIN is for the loader
  case $1 in
    lib/*) echo '$ORIGIN' ;;
    plugins/*/*) echo '$ORIGIN/../../lib' ;;
    *) echo '$ORIGIN/lib' ;;
  esac
}

# Seals the MANIFEST being written at $1: appends "end COUNT SHA256", the number of its "file"
# lines and the SHA-256 of every line before this one (autorun.sh checks both).
seal_manifest() {
  local count sum
  count=$(grep -c '^file ' "$1" || true)
  sum=$(sha256sum <"$1")
  echo "end $count ${sum%% *}" >>"$1"
}
