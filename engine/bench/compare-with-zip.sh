#!/bin/bash
# Runs the backup engine's benchmark under Wine and Debian's zip -r -6 over the same trees, in
# turn (engine, zip, engine, zip, ...), RUNS times each (3 by default), and prints the ratios of
# the fastest runs (engine / zip) with the spread of each side: one run on a shared machine says
# little. Before every timed run the tree is read once, so that both sides find it in the page
# cache alike. For the small tree the platform's own floor (engine_floor_bench: each file opened,
# read and closed; and copied as a volume set copies it) is timed too, in the same turns: the
# engine's ratios cannot fall below the floor's.
# Usage: engine/bench/compare-with-zip.sh [BUILD_DIR] [TREE...]  (default build/x86_64, all trees)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
shift || true
trees=${*:-documents small large}
runs=${RUNS:-3}
data="$build/engine/bench-data"
mkdir -p "$data/out"
log="$data/engine-runs.txt"
: >"$log"

warm() { find "$data/$1" -type f -exec cat {} + >/dev/null; }

# min, max and (max - min) / min of the numbers on standard input.
stats() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f %.2f %.0f", lo, hi, (lo > 0 ? (hi - lo) / lo * 100 : 0)}'; }

echo "Backup engine (under Wine) and Debian zip -r -6, $runs runs each in turn; times are the fastest run, spread (max - min) / min"
printf "%-10s %6s %8s | %8s %6s | %8s %6s %8s %6s | %8s | %6s %6s %6s | %6s %6s\n" tree files MB "zip s" spread "backup s" \
  spread "set s" spread "list s" backup set alone "read" "copy"
for tree in $trees; do
  # The first run makes a missing tree; it is not counted.
  if [ ! -d "$data/$tree" ]; then
    (cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_bench.exe" bench-data "$tree") >/dev/null
  fi
  : >"$data/zip.t"; : >"$data/backup.t"; : >"$data/set.t"; : >"$data/list.t"; : >"$data/alone.t"
  : >"$data/floor-read.t"; : >"$data/floor-copy.t"
  for ((run = 1; run <= runs; ++run)); do
    warm "$tree"
    line=$(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_bench.exe" bench-data "$tree" | tail -n 1)
    echo "$line" >>"$log"
    read -r _ files mb alone list backup set _ <<<"$line"
    echo "$list $backup" | awk '{print $1 + $2}' >>"$data/backup.t"
    echo "$list $set" | awk '{print $1 + $2}' >>"$data/set.t"
    echo "$list" >>"$data/list.t"
    echo "$alone" >>"$data/alone.t"
    if [ "$tree" = small ]; then
      warm "$tree"
      floor=$(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_floor_bench.exe" bench-data "$tree" | tail -n 1)
      read -r _ _ fread fcopy <<<"$floor"
      echo "$fread" >>"$data/floor-read.t"
      echo "$fcopy" >>"$data/floor-copy.t"
    fi
    rm -f "$data/out/$tree-debian.zip"
    warm "$tree"
    start=$(date +%s.%N)
    (cd "$data" && zip -q -r -6 "out/$tree-debian.zip" "$tree")
    end=$(date +%s.%N)
    echo "$start $end" | awk '{print $2 - $1}' >>"$data/zip.t"
  done
  read -r zmin _ zspread <<<"$(stats <"$data/zip.t")"
  read -r bmin _ bspread <<<"$(stats <"$data/backup.t")"
  read -r smin _ sspread <<<"$(stats <"$data/set.t")"
  read -r lmin _ _ <<<"$(stats <"$data/list.t")"
  read -r amin _ _ <<<"$(stats <"$data/alone.t")"
  fread=-; fcopy=-
  if [ -s "$data/floor-read.t" ]; then
    read -r frmin _ _ <<<"$(stats <"$data/floor-read.t")"
    read -r fcmin _ _ <<<"$(stats <"$data/floor-copy.t")"
    fread=$(awk -v f="$frmin" -v z="$zmin" 'BEGIN {printf "%.2f", f / z}')
    fcopy=$(awk -v f="$fcmin" -v z="$zmin" 'BEGIN {printf "%.2f", f / z}')
  fi
  awk -v t="$tree" -v f="$files" -v m="$mb" -v z="$zmin" -v zs="$zspread" -v b="$bmin" -v bs="$bspread" \
      -v s="$smin" -v ss="$sspread" -v l="$lmin" -v a="$amin" -v fr="$fread" -v fc="$fcopy" \
    'BEGIN {printf "%-10s %6d %8.1f | %8.2f %5d%% | %8.2f %5d%% %8.2f %5d%% | %8.2f | %6.2f %6.2f %6.2f | %6s %6s\n",
      t, f, m, z, zs, b, bs, s, ss, l, b / z, s / z, a / z, fr, fc}'
done
echo "backup and set: the engine's My Files list and its one-archive or volume-set worker; alone: the zip engine adding the files by itself."
echo "read and copy (small tree): the platform's floor, each file read, or read and copied, by plain calls, over zip's time."
echo "Each engine run: $log"
