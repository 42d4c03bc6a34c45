#!/bin/bash
# Sets up the machine (as root on Debian 12), builds the x86_64 programs with their resource
# libraries (no tests, no i686 build), and starts the main program Vaultra.exe in the build's Wine
# environment: on your display when DISPLAY is set, otherwise on the environment's virtual display
# (Xvfb). Arguments are handed to the program (a backup file, or switches).
# Close it with its Exit button or close box, or with Ctrl+C here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 programs
env_dir=$root/build/x86_64/wine
own_display=${DISPLAY-}
"$root/tools/wine-env.sh" start "$env_dir"
eval "$("$root/tools/wine-env.sh" env "$env_dir")"
cd "$root/build/x86_64/ui"
if [ -n "$own_display" ]; then
  export DISPLAY=$own_display
  echo "Vaultra.exe starts on display $DISPLAY. Close it with its Exit button or close box, or press Ctrl+C here."
  /usr/lib/wine/wine64 Vaultra.exe "$@" &
else
  echo "Vaultra.exe starts on the virtual display $DISPLAY (no screen here). Press Ctrl+C here to close it."
  # Not xwd: its picture of the display leaves a window black where it lies over another window of
  # the program after shrinking before it was shown (every message box over its owner), although
  # the display shows it painted.
  echo "A picture of that display: import -display $DISPLAY -window root vaultra.png"
  # Wine's own desktop window draws the title bars that no window manager draws here.
  /usr/lib/wine/wine64 explorer /desktop=Zelvo,1024x768 Vaultra.exe "$@" &
fi
program=$!
# Ctrl+C: stopping the environment ends every program in it.
trap '"$root/tools/wine-env.sh" stop "$env_dir"' INT TERM
status=0
wait "$program" || status=$?
"$root/tools/wine-env.sh" stop "$env_dir"
echo "Vaultra.exe has ended."
exit $status
