#!/bin/bash
# The restore program's end-to-end test: both halves through the items' restore script (backup in
# the tests' environment, restore in a fresh one of another user, with the items' check of the
# mail), then the host compares the restored files with the originals.
#   vaultrex-restore-run.sh TOOLS MAIN_ENV SECOND_ENV extractor_restore_tests.exe
set -eu
tools=$1 main=$2 second=$3 program=$4
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../../items/tests/restore/restore-run.sh" "$tools" "$main" "$second" "$program"
echo "== checking the restored files on the host"
timeout 120 /usr/bin/python3 -B "$here/check-files.py" "$second/share" "$second"
