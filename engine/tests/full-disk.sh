#!/bin/sh
# Mounts (or unmounts) a small tmpfs on a folder of the build tree, where the backup tests find a
# full disk (the folder of the test environment's removable drive R:). Without the right to mount, nothing is mounted and the tests that need it skip.
# Usage: full-disk.sh mount|umount FOLDER
set -u
folder=$2
case $1 in
  mount)
    mkdir -p "$folder"
    mountpoint -q "$folder" || mount -t tmpfs -o size=2m tmpfs "$folder" 2>/dev/null || true
    ;;
  umount)
    if mountpoint -q "$folder"; then umount "$folder" || true; fi
    ;;
esac
exit 0
