#!/bin/bash
# A small file system that is full as soon as a test fills it, for the compiler's test of a write
# that fails: "mount DIR" mounts a 64 KiB tmpfs on DIR, or writes why it cannot into DIR.skip;
# "unmount DIR" takes it away again. Never fails: the test says it was skipped, and why.
set -u
action=${1:?usage: full-disk.sh mount|unmount DIR}
dir=${2:?missing DIR}
case $action in
  mount)
    rm -f "$dir.skip"
    mkdir -p "$dir"
    mountpoint -q "$dir" && exit 0
    if ! out=$(mount -t tmpfs -o size=64k,mode=0777 zelvo-full-disk "$dir" 2>&1); then
      echo "no small tmpfs can be mounted here (${out:-mount failed})" > "$dir.skip"
    fi
    ;;
  unmount)
    if mountpoint -q "$dir"; then umount "$dir" || true; fi
    rmdir "$dir" 2>/dev/null || true
    rm -f "$dir.skip"
    ;;
  *) echo "full-disk: unknown action $action" >&2 ;;
esac
exit 0
