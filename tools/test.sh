#!/bin/bash
# Sets up the machine (as root on Debian 12), builds both targets and runs every test under Wine.
# The CTest summary is the last thing printed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
cd "$root/build/x86_64"
exec ctest --output-on-failure -j "$(nproc)"
