#!/bin/bash
# Validates and restores the backups that compare-with-zip.sh left (bench-data/out/TREE-engine.zbm)
# with the real engine under Wine, then runs Debian's unzip -t and unzip on the same backups, and
# prints the ratios of the engine's wall times to unzip's.
# Usage: engine/bench/compare-restore-with-unzip.sh [BUILD_DIR] [TREE...]  (default build/x86_64, all trees)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
shift || true
trees=${*:-documents small large}
data="$build/engine/bench-data"
for tree in $trees; do
  backup="$data/out/$tree-engine.zbm"
  [ -f "$backup" ] || { echo "no backup of $tree: run compare-with-zip.sh first" >&2; exit 1; }
  line=$(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_restore_bench.exe" \
         "bench-data/out/$tree-engine.zbm" "bench-data/out/$tree-restored" | tail -n 1)
  read -r files mb validate restore vmbs vfps rmbs rfps failed <<<"$line"
  start=$(date +%s.%N)
  unzip -tq "$backup" >/dev/null 2>&1 || true
  mid=$(date +%s.%N)
  rm -rf "$data/out/$tree-unzipped"
  unzip -q -o "$backup" -d "$data/out/$tree-unzipped" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v t="$tree" -v f="$files" -v m="$mb" -v v="$validate" -v r="$restore" -v s="$start" -v mi="$mid" -v e="$end" \
      -v vm="$vmbs" -v vf="$vfps" -v rm="$rmbs" -v rf="$rfps" -v x="$failed" \
    'BEGIN {ut = mi - s; uz = e - mi;
      printf "%-10s %6d files %8.1f MB | validate %6.2f s (%6.1f MB/s, %6.0f files/s) unzip -t %6.2f s ratio %5.2f | restore %6.2f s (%6.1f MB/s, %6.0f files/s) unzip %6.2f s ratio %5.2f | not restored %d\n",
        t, f, m, v, vm, vf, ut, v / ut, r, rm, rf, uz, r / uz, x}'
done
