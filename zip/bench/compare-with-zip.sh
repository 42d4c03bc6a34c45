#!/bin/bash
# Runs the zip engine's benchmark under Wine, then Debian's zip -r -6 over the same trees, and
# prints the MB/s of both. Usage: zip/bench/compare-with-zip.sh [BUILD_DIR]  (default build/x86_64)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
data="$build/zip/bench-data"
mkdir -p "$data"
echo "Zelvo zip engine (under Wine):"
# The build tree is drive Y: of the test environment; the data folder is given relative to it.
(cd "$build/zip" && "$root/tools/wine-run" "$build/wine" "$build/zip/zip_bench.exe" bench-data)
echo "Debian zip -r -6:"
for tree in small large; do
  rm -f "$data/$tree-debian.zip"
  bytes=$(find "$data/$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
  files=$(find "$data/$tree" -type f | wc -l)
  start=$(date +%s.%N)
  (cd "$data" && zip -q -r -6 "$tree-debian.zip" "$tree")
  end=$(date +%s.%N)
  awk -v t="$tree" -v f="$files" -v b="$bytes" -v s="$start" -v e="$end" \
    'BEGIN {printf "%-6s %5d files %8.1f MB  %6.2f s  %7.1f MB/s\n", t, f, b / 1e6, e - s, b / 1e6 / (e - s)}'
done
