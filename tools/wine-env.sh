#!/bin/bash
# The scratch Wine environment the tests run in, kept inside the build tree.
#   wine-env.sh start DIR   create the prefix once, then start wineserver and Xvfb if they are not running
#   wine-env.sh stop DIR    stop this environment's wineserver and Xvfb (the prefix stays for the next run)
#   wine-env.sh env DIR     print the exports that point a shell at this environment
# Never touches ~/.wine or the caller's home: HOME goes into DIR as well. The folder holding DIR (the
# build tree) is drive Y:, R: is a removable and S: a CD-ROM drive backed by folders in DIR.
set -eu
cmd=${1:?usage: wine-env.sh start|stop|env DIR}
DIR=$(mkdir -p "${2:?missing DIR}" && cd "$2" && pwd)
WINE=/usr/lib/wine/wine64
# A prefix made by an older form of make_prefix is made again.
PREFIX_VERSION=2

export_env() {
  export HOME=$DIR/home WINEPREFIX=$DIR/pfx WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;winebrowser.exe=d;mscoree=;mshtml="
  export TZ=UTC LANG=en_US.UTF-8 LC_ALL=
  unset LANGUAGE
  if [ -s "$DIR/display" ]; then export DISPLAY=:$(cat "$DIR/display"); else unset DISPLAY; fi
}

# fd 9 holds the lock: children must not keep it.
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# Run as root (CI), Wine would read and write any file whatever its mode: the server and the
# programs run without the two capabilities that pass over file modes, so a folder of mode 000 is
# refused (error 5) as on Windows. wine-run uses the same wrapper.
nodac() {
  if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    setpriv --bounding-set -dac_override,-dac_read_search "$@"
  else
    "$@"
  fi
}

make_prefix() {
  rm -rf "$DIR/pfx" "$DIR/home"
  mkdir -p "$DIR/home" "$DIR/pfx" "$DIR/media_r" "$DIR/media_s"
  local display_save=${DISPLAY-}
  unset DISPLAY
  quiet nodac wineserver -p
  quiet nodac $WINE wineboot --init
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Fonts mapped to Liberation; no window manager runs on the test display, so Wine draws the
  # window frames itself (screenshots show captions) and never waits for a manager to map a window;
  # R: a removable and S: a CD-ROM drive; no "/" folder (the host's root) on the desktop.
  cat > "$WINEPREFIX/drive_c/zelvo-setup.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"r:"="floppy"
"s:"="cdrom"

[-HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}]
REG
  quiet nodac $WINE regedit /s 'C:\zelvo-setup.reg'
  rm -f "$WINEPREFIX/drive_c/zelvo-setup.reg"
  # The user folders would otherwise be links into the host's home.
  find "$WINEPREFIX/drive_c/users" -maxdepth 2 -type l | while read -r l; do rm "$l"; mkdir "$l"; done
  ln -sfn "$DIR/media_r" "$WINEPREFIX/dosdevices/r:"
  ln -sfn "$DIR/media_s" "$WINEPREFIX/dosdevices/s:"
  # Z: would be the host's root: programs see the build tree as Y: instead, and nothing else of the host.
  rm -f "$WINEPREFIX/dosdevices/z:"
  ln -sfn "$(dirname "$DIR")" "$WINEPREFIX/dosdevices/y:"
  quiet wineserver -k || true
  quiet wineserver -w || true
  if [ -n "$display_save" ]; then export DISPLAY=$display_save; fi
  echo "$PREFIX_VERSION" > "$WINEPREFIX/.zelvo-ready"
}

start_xvfb() {
  if [ -s "$DIR/xvfb.pid" ] && kill -0 "$(cat "$DIR/xvfb.pid")" 2>/dev/null; then return; fi
  rm -f "$DIR/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$DIR/display" </dev/null >/dev/null 2>&1 9>&- &
  echo $! > "$DIR/xvfb.pid"
  for _ in $(seq 100); do [ -s "$DIR/display" ] && break; sleep 0.1; done
  [ -s "$DIR/display" ] || { echo "wine-env: Xvfb did not start" >&2; exit 1; }
}

case $cmd in
  start)
    exec 9>"$DIR/.lock"; flock 9
    export_env
    [ "$(cat "$DIR/pfx/.zelvo-ready" 2>/dev/null)" = "$PREFIX_VERSION" ] || make_prefix
    start_xvfb
    export_env
    # A server that was already running was warmed up when it started.
    if quiet nodac wineserver -p; then
      # Warm-up with stdio detached: service processes started now never hold a later caller's pipes.
      quiet nodac $WINE wineboot
    fi
    ;;
  stop)
    exec 9>"$DIR/.lock"; flock 9
    export_env
    if [ -d "$DIR/pfx" ]; then quiet wineserver -k || true; quiet wineserver -w || true; fi
    if [ -s "$DIR/xvfb.pid" ]; then kill "$(cat "$DIR/xvfb.pid")" 2>/dev/null || true; rm -f "$DIR/xvfb.pid" "$DIR/display"; fi
    ;;
  env)
    export_env
    for v in HOME WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES TZ LANG DISPLAY; do
      if [ -n "${!v-}" ]; then printf 'export %s=%q\n' "$v" "${!v}"; fi
    done
    ;;
  *) echo "wine-env: unknown command $cmd" >&2; exit 2 ;;
esac
