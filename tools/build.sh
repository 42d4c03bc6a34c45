#!/bin/bash
# Configures and builds both targets: x86_64 (built, run and tested under Wine) and i686 (built
# and linked so that the code stays 32-bit clean; this machine cannot run it).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
for arch in x86_64 i686; do
  cmake -S "$root" -B "$root/build/$arch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "$root/build/$arch" -j "$jobs"
done
