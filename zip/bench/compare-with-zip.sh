#!/bin/bash
# Runs the zip engine's benchmark under Wine (adding, then extracting, each tree) and Debian's
# zip -r -6 and unzip over the same trees, in turn, RUNS times each (3 by default), and prints the
# fastest run of each side, its spread (max - min) / min and the ratios (engine / Debian). Before
# every timed run the input is read once and the previous extraction removed.
# Usage: zip/bench/compare-with-zip.sh [BUILD_DIR]  (default build/x86_64)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
runs=${RUNS:-3}
data="$build/zip/bench-data"
mkdir -p "$data"
trees="small large"

stats() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f %.0f", lo, (lo > 0 ? (hi - lo) / lo * 100 : 0)}'; }
seconds() { awk -v s="$1" -v e="$2" 'BEGIN {print e - s}'; }
warm() { for tree in $trees; do [ -d "$data/$tree" ] && find "$data/$tree" -type f -exec cat {} + >/dev/null; done; true; }

for tree in $trees; do : >"$data/$tree.add.t"; : >"$data/$tree.extract.t"; : >"$data/$tree.zip.t"; : >"$data/$tree.unzip.t"; done
for ((run = 1; run <= runs; ++run)); do
  warm
  rm -rf "$data"/*-extracted
  (cd "$build/zip" && "$root/tools/wine-run" "$build/wine" "$build/zip/zip_bench.exe" bench-data) >"$data/engine.out"
  while read -r tree _ _ _ _ _ add _ _ _ _ extract _; do
    echo "$add" >>"$data/$tree.add.t"
    echo "$extract" >>"$data/$tree.extract.t"
  done <"$data/engine.out"
  warm
  for tree in $trees; do
    rm -f "$data/$tree-debian.zip"
    rm -rf "$data/$tree-unzipped"
    start=$(date +%s.%N)
    (cd "$data" && zip -q -r -6 "$tree-debian.zip" "$tree")
    mid=$(date +%s.%N)
    unzip -q "$data/$tree-debian.zip" -d "$data/$tree-unzipped"
    end=$(date +%s.%N)
    seconds "$start" "$mid" >>"$data/$tree.zip.t"
    seconds "$mid" "$end" >>"$data/$tree.unzip.t"
  done
done
echo "Zip engine (under Wine) and Debian zip -r -6 and unzip, $runs runs each in turn; the fastest run, spread (max - min) / min"
printf "%-6s %6s %8s | %8s %6s %8s %6s %6s | %8s %6s %8s %6s %6s\n" tree files MB add spread "zip -6" spread ratio \
  extract spread unzip spread ratio
for tree in $trees; do
  files=$(find "$data/$tree" -type f | wc -l)
  bytes=$(find "$data/$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
  read -r amin aspread <<<"$(stats <"$data/$tree.add.t")"
  read -r xmin xspread <<<"$(stats <"$data/$tree.extract.t")"
  read -r zmin zspread <<<"$(stats <"$data/$tree.zip.t")"
  read -r umin uspread <<<"$(stats <"$data/$tree.unzip.t")"
  awk -v t="$tree" -v f="$files" -v b="$bytes" -v a="$amin" -v as="$aspread" -v z="$zmin" -v zs="$zspread" \
      -v x="$xmin" -v xs="$xspread" -v u="$umin" -v us="$uspread" \
    'BEGIN {printf "%-6s %6d %8.1f | %8.2f %5d%% %8.2f %5d%% %6.2f | %8.2f %5d%% %8.2f %5d%% %6.2f\n",
      t, f, b / 1e6, a, as, z, zs, a / z, x, xs, u, us, x / u}'
done
