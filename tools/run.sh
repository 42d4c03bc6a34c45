#!/bin/bash
# Sets up the machine (as root on Debian 12), builds, and runs the main program in the build's
# Wine environment on a virtual display. Until the main program exists this runs the smoke program.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
cd "$root/build/x86_64"
echo "Vaultra is not built yet: running the smoke program instead."
status=0
"$root/tools/wine-run" "$root/build/x86_64/wine" tools/smoke/zelvo_smoke.exe || status=$?
"$root/tools/wine-env.sh" stop "$root/build/x86_64/wine"
exit $status
