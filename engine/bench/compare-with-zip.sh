#!/bin/bash
# Runs the backup engine's benchmark under Wine, then Debian's zip -r -6 over the same trees, and
# prints the ratio of the engine's wall time (its list of files and its backup) to zip's.
# Usage: engine/bench/compare-with-zip.sh [BUILD_DIR] [TREE...]  (default build/x86_64, all trees)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
shift || true
data="$build/engine/bench-data"
mkdir -p "$data/out"
result="$data/engine.txt"
echo "Zelvo backup engine (under Wine):"
# The build tree is drive Y: of the test environment; the data folder is given relative to it.
(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_bench.exe" bench-data "$@") | tee "$result"
echo
echo "Debian zip -r -6 on the same trees, and the ratios (engine / zip):"
tail -n +2 "$result" | while read -r tree files mb zipalone list backup set mbs fps; do
  rm -f "$data/out/$tree-debian.zip"
  start=$(date +%s.%N)
  (cd "$data" && zip -q -r -6 "out/$tree-debian.zip" "$tree")
  end=$(date +%s.%N)
  awk -v t="$tree" -v z="$zipalone" -v l="$list" -v b="$backup" -v s="$set" -v st="$start" -v en="$end" -v f="$files" -v m="$mb" \
    'BEGIN {d = en - st;
      printf "%-10s zip -r -6 %7.2f s %7.1f MB/s %7.0f files/s | backup %5.2f (worker alone %5.2f, set %5.2f, zip engine alone %5.2f) | bookkeeping +%.0f%%\n",
        t, d, m / d, f / d, (l + b) / d, b / d, (l + s) / d, z / d, (b / z - 1) * 100}'
done
