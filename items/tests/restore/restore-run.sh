#!/bin/bash
# Runs the restore tests in two halves: the backup in the tests' Wine environment, the restore in
# a second environment made fresh for another user, started and stopped here, bounded in time;
# then the host checks the mail items' archive and the files they restored (unless the program
# restores no mail: --no-mail-check).
#   restore-run.sh TOOLS MAIN_ENV SECOND_ENV items_restore_tests.exe [--no-mail-check]
# Both environments lie in the same build tree, which each sees as drive Y:, so the halves hand
# the backup over through a folder there.
set -eu
tools=$1 main=$2 second=$3 program=$4 mail_check=${5:-}
other_user=zelvorestore
build=$(cd "$(dirname "$main")" && pwd)
[ "$(cd "$(dirname "$second")" && pwd)" = "$build" ] || { echo "both environments must lie in $build" >&2; exit 2; }

second_env() { USER=$other_user LOGNAME=$other_user "$@"; }
cleanup() { second_env timeout 60 "$tools/wine-env.sh" stop "$second" || true; }
trap cleanup EXIT

share=$second/share
rm -rf "$share"
mkdir -p "$share"
export ZELVO_RESTORE_SHARE="Y:\\$(realpath --relative-to="$build" "$share" | tr / '\\')"

echo "== backing up in $main"
timeout 300 "$tools/wine-run" "$main" "$program" --gtest_filter='RestoreSource*'

echo "== restoring in a fresh environment of user $other_user in $second"
cleanup
rm -rf "$second/pfx" "$second/home"
second_env timeout 120 "$tools/wine-env.sh" start "$second"
second_env timeout 300 "$tools/wine-run" "$second" "$program" --gtest_filter='RestoreTarget*'
[ "$mail_check" = "--no-mail-check" ] && exit 0
echo "== checking the mail items' archive and restored files on the host"
timeout 180 /usr/bin/python3 -B "$(dirname "$0")/../mail/check-restored.py" "$share" "$second" "$build" \
  "$(dirname "$program")/fixtures/mail"
