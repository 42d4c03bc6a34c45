#!/bin/bash
# Sets up the machine (as root on Debian 12), builds both targets and runs every test under Wine.
# The CTest summary is the last thing printed (unless the i686 build failed: then its end follows).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64
# The tests run one program at a time, which leaves most of the machine idle: the i686 build
# (compile and link only) runs meanwhile, at the lowest priority so that it never slows a test.
mkdir -p "$root/build"
i686_log=$root/build/i686-build.log
nice -n 19 "$root/tools/build.sh" i686 >"$i686_log" 2>&1 &
i686=$!
trap 'kill 0' INT TERM
status=0
(cd "$root/build/x86_64" && ctest --output-on-failure -j "$(nproc)") || status=$?
if ! wait "$i686"; then
  tail -n 40 "$i686_log"
  echo "The i686 build failed; its whole output is in $i686_log." >&2
  status=1
fi
exit $status
