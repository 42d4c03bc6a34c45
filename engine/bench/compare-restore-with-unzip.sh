#!/bin/bash
# Validates and restores the backups that compare-with-zip.sh left (bench-data/out/TREE-engine.zbm)
# with the real engine under Wine, and runs Debian's unzip -t and unzip on the same backups, in
# turn (engine, unzip, engine, unzip, ...), RUNS times each (3 by default); prints the ratios of
# the fastest runs (engine / unzip) with the spread of each side. Before every timed run the
# backup is read once and the previous restore removed, so that both sides start alike.
# Usage: engine/bench/compare-restore-with-unzip.sh [BUILD_DIR] [TREE...]  (default build/x86_64, all trees)
# With --open first: the opening of a backup of 100,000 files in 5,000 folders up to the filled
# restore folder tree (goal: 2 s) and the tick on its root (goal: 1 s), RUNS times, beside
# unzip -l listing the same backup, every part of it (the tree and its backup are made by the first
# run).
#   engine/bench/compare-restore-with-unzip.sh --open [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --open ]; then
  shift
  build=$(cd "${1:-$root/build/x86_64}" && pwd)
  runs=${RUNS:-3}
  data="$build/engine/bench-data"
  mkdir -p "$data"
  echo "Opening a backup for restore (engine under Wine) and Debian unzip -l, $runs runs each in turn"
  printf "%6s %7s | %8s %8s | %8s\n" files folders "open s" "tick s" "unzip -l"
  for ((run = 1; run <= runs; ++run)); do
    line=$(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_restore_bench.exe" \
           --open bench-data | tail -n 1)
    read -r files folders open tick _ <<<"$line"
    start=$(date +%s.%N)
    # The backup passes 65,535 entries: it is stored in parts (many.000, ..., many.zbm), each listed.
    for part in "$data/out/"many.[0-9][0-9][0-9] "$data/out/many.zbm"; do
      unzip -l "$part" >/dev/null 2>&1 || true
    done
    end=$(date +%s.%N)
    awk -v f="$files" -v d="$folders" -v o="$open" -v t="$tick" -v s="$start" -v e="$end" \
      'BEGIN {printf "%6d %7d | %8.2f %8.2f | %8.2f\n", f, d, o, t, e - s}'
  done
  exit 0
fi
build=$(cd "${1:-$root/build/x86_64}" && pwd)
shift || true
trees=${*:-documents small large}
runs=${RUNS:-3}
data="$build/engine/bench-data"
log="$data/restore-runs.txt"
: >"$log"

# min, max and (max - min) / min of the numbers on standard input.
stats() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f %.2f %.0f", lo, hi, (lo > 0 ? (hi - lo) / lo * 100 : 0)}'; }
seconds() { awk -v s="$1" -v e="$2" 'BEGIN {print e - s}'; }

echo "Validation and restore (engine under Wine) and Debian unzip -t and unzip, $runs runs each in turn; times are the fastest run, spread (max - min) / min"
printf "%-10s %6s %8s | %8s %6s %8s %6s %6s | %8s %6s %8s %6s %6s | %s\n" tree files MB validate spread "unzip -t" spread \
  ratio restore spread unzip spread ratio "not restored"
for tree in $trees; do
  backup="$data/out/$tree-engine.zbm"
  [ -f "$backup" ] || { echo "no backup of $tree: run compare-with-zip.sh first" >&2; exit 1; }
  : >"$data/validate.t"; : >"$data/restore.t"; : >"$data/test.t"; : >"$data/unzip.t"
  for ((run = 1; run <= runs; ++run)); do
    # The engine's restore removes its target itself before its clock starts.
    rm -rf "$data/out/$tree-restored"
    cat "$backup" >/dev/null
    line=$(cd "$build/engine" && "$root/tools/wine-run" "$build/wine" "$build/engine/engine_restore_bench.exe" \
           "bench-data/out/$tree-engine.zbm" "bench-data/out/$tree-restored" | tail -n 1)
    echo "$tree $line" >>"$log"
    read -r files mb validate restore _ _ _ _ failed <<<"$line"
    echo "$validate" >>"$data/validate.t"
    echo "$restore" >>"$data/restore.t"
    rm -rf "$data/out/$tree-unzipped"
    cat "$backup" >/dev/null
    start=$(date +%s.%N)
    unzip -tq "$backup" >/dev/null 2>&1 || true
    mid=$(date +%s.%N)
    unzip -q -o "$backup" -d "$data/out/$tree-unzipped" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    seconds "$start" "$mid" >>"$data/test.t"
    seconds "$mid" "$end" >>"$data/unzip.t"
  done
  read -r vmin _ vspread <<<"$(stats <"$data/validate.t")"
  read -r tmin _ tspread <<<"$(stats <"$data/test.t")"
  read -r rmin _ rspread <<<"$(stats <"$data/restore.t")"
  read -r umin _ uspread <<<"$(stats <"$data/unzip.t")"
  awk -v t="$tree" -v f="$files" -v m="$mb" -v v="$vmin" -v vs="$vspread" -v te="$tmin" -v ts="$tspread" \
      -v r="$rmin" -v rs="$rspread" -v u="$umin" -v us="$uspread" -v x="$failed" \
    'BEGIN {printf "%-10s %6d %8.1f | %8.2f %5d%% %8.2f %5d%% %6.2f | %8.2f %5d%% %8.2f %5d%% %6.2f | %d\n",
      t, f, m, v, vs, te, ts, v / te, r, rs, u, us, r / u, x}'
done
echo "Each engine run: $log"
