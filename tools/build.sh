#!/bin/bash
# Configures and builds both targets: x86_64 (built, run and tested under Wine) and i686 (built
# and linked so that the code stays 32-bit clean; this machine cannot run it).
#   build.sh            both targets, everything (programs, tests and benchmarks)
#   build.sh x86_64 [TARGET...]   the x86_64 target only: everything, or the targets named
#   build.sh i686       the i686 target only
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
what=${1-both}
[ $# -gt 0 ] && shift
if [ "$what" = both ] || [ "$what" = x86_64 ]; then
  cmake -S "$root" -B "$root/build/x86_64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" >/dev/null
  targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$root/build/x86_64" -j "$jobs" "${targets[@]}"
fi
if [ "$what" = both ] || [ "$what" = i686 ]; then
  # The i686 build only has to compile and link: no tests, no debug information.
  cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake" \
    -DZELVO_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/i686" -j "$jobs"
fi
