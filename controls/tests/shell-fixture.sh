#!/bin/sh
# Lays out (make) or removes (remove) the folders the shell tree tests browse, in the test prefix:
# C:\zelvo-shell with sized files (one sparse, 5 GiB), names in and outside code page 1252, a path
# longer than 260 characters, a host symlink to its own folder, a folder of mode 000; and one
# folder each on the removable drive R: and the CD-ROM drive S:.
# Usage: shell-fixture.sh make|remove WINE_DIR
set -eu
wine_dir=$2
base=$wine_dir/pfx/drive_c/zelvo-shell
remove() {
  [ -d "$base/closed" ] && chmod 755 "$base/closed"
  rm -rf "$base" "$wine_dir/media_r/zelvo-r" "$wine_dir/media_s/zelvo-s"
}
case $1 in
  make)
    remove
    mkdir -p "$base/sized" "$base/caf$(printf '\303\251')" "$base/$(printf '\320\226\321\203\320\272')" "$base/closed/inner"
    head -c 1024 /dev/zero > "$base/sized/one-kb.bin"
    truncate -s 5G "$base/sized/sparse-5g.bin"
    printf 'x' > "$base/sized/$(printf '\346\227\245\346\234\254').txt"
    printf 'x' > "$base/sized/na$(printf '\303\257')ve.txt"
    long=$base/long
    for part in 1 2 3 4 5 6; do
      long=$long/$(printf "level$part-%040d" 0)
    done
    mkdir -p "$long"
    ln -s .. "$base/sized/up"
    chmod 000 "$base/closed"
    mkdir -p "$wine_dir/media_r/zelvo-r/inside" "$wine_dir/media_s/zelvo-s"
    ;;
  remove)
    remove
    ;;
esac
exit 0
