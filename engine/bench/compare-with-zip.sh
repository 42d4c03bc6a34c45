#!/bin/bash
# Runs the backup engine's benchmark under Wine and Debian's zip -r -6 over the same trees, in
# turn (engine, zip, engine, zip, ...), RUNS times each (3 by default), and prints the ratios of
# the fastest runs (engine / zip) with the spread of each side: one run on a shared machine says
# little. Before every timed run the tree is read once, so that both sides find it in the page
# cache alike. For the small tree the platform's own floor (engine_floor_bench: each file opened,
# read and closed; and copied as a volume set copies it) is timed too, in the same turns: the
# engine's ratios cannot fall below the floor's.
# The tree name "update" times an update instead: a copy of the documents tree is backed up once by
# the engine and by zip, then in each turn three of its files are changed and the engine's update
# (type 1, list and worker) and zip -u -r -6 are timed, and the engine's update of a backup of the
# same tree in parts of 20 MB.
# Usage: engine/bench/compare-with-zip.sh [BUILD_DIR] [TREE...]  (default build/x86_64, the three trees)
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
bench() { (cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_bench.exe" "$@"); }

# min, max and (max - min) / min of the numbers on standard input.
stats() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f %.2f %.0f", lo, hi, (lo > 0 ? (hi - lo) / lo * 100 : 0)}'; }

update_bench() {
  local u="$data/update" changed="p00/doc001.txt p03/doc150.txt p10/doc400.txt"
  [ -d "$data/documents" ] || bench bench-data documents >/dev/null
  if [ ! -d "$u/documents" ]; then mkdir -p "$u" && cp -a "$data/documents" "$u/"; fi
  mkdir -p "$u/out"
  rm -f "$u/out/documents-engine.zbm" "$u/out/documents-debian.zip" "$u/out"/documents-parts.*
  bench bench-data/update update documents >/dev/null
  bench bench-data/update update-parts documents >/dev/null
  (cd "$u" && zip -q -r -6 out/documents-debian.zip documents)
  : >"$data/upd.t"; : >"$data/zipu.t"; : >"$data/updp.t"
  for ((run = 1; run <= runs; ++run)); do
    for f in $changed; do
      echo "changed in turn $run" >>"$u/documents/$f"
      touch -d "@$(($(date +%s) + 60 * run))" "$u/documents/$f"
    done
    warm update
    line=$(bench bench-data/update update documents | tail -n 1)
    echo "$line" >>"$log"
    read -r _ _ list upd <<<"$line"
    echo "$list $upd" | awk '{print $1 + $2}' >>"$data/upd.t"
    warm update
    line=$(bench bench-data/update update-parts documents | tail -n 1)
    echo "$line" >>"$log"
    read -r _ _ list upd <<<"$line"
    echo "$list $upd" | awk '{print $1 + $2}' >>"$data/updp.t"
    warm update
    start=$(date +%s.%N)
    (cd "$u" && zip -q -u -r -6 out/documents-debian.zip documents)
    end=$(date +%s.%N)
    echo "$start $end" | awk '{print $2 - $1}' >>"$data/zipu.t"
  done
  read -r zmin _ zspread <<<"$(stats <"$data/zipu.t")"
  read -r umin _ uspread <<<"$(stats <"$data/upd.t")"
  read -r pmin _ pspread <<<"$(stats <"$data/updp.t")"
  mb=$(du -sm "$u/out/documents-engine.zbm" | cut -f1)
  echo "Update of the documents tree with 3 files changed, $runs turns: the engine's update (type 1) beside zip -u -r -6"
  awk -v z="$zmin" -v zs="$zspread" -v b="$umin" -v bs="$uspread" -v m="$mb" \
    'BEGIN {printf "backup %d MB | zip -u %.2f s (spread %d%%) | update %.2f s (spread %d%%) | ratio %.2f\n", m, z, zs, b, bs, b / z}'
  awk -v z="$zmin" -v b="$pmin" -v bs="$pspread" \
    'BEGIN {printf "in parts of 20 MB | update %.2f s (spread %d%%) | ratio %.2f\n", b, bs, b / z}'
}

if [ "$trees" = update ]; then
  update_bench
  exit 0
fi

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
