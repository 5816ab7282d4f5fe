#!/usr/bin/env bash
# run_with_keyring.sh hands on the command's status, also when a process the command left behind
# is still writing into the throw-away home while the folder is removed, and removes the folder.
set -uo pipefail
script="$(dirname "$0")/run_with_keyring.sh"
export TMPDIR
TMPDIR=$(mktemp -d)
trap 'rm -rf "$TMPDIR"' EXIT
failed=0

# The command ends with status; a process it started writes files below the home for 2 seconds
# (it never makes the home again once it is gone).
run_with_writer() {
  "$script" --no-keyring bash -c '
    mkdir -p "$HOME/.cache/w"
    setsid bash -c "end=\$((SECONDS + 2)); i=0
      while [ \$SECONDS -lt \$end ]; do
        i=\$((i + 1)); mkdir \"\$HOME/.cache/w/\$((i % 50))\" 2>/dev/null
        : >\"\$HOME/.cache/w/\$((i % 50))/f\$i\" 2>/dev/null
      done" >/dev/null 2>&1 &
    sleep 0.2; exit '"$1" 2>/dev/null
}

for expected in 0 0 0 3; do
  run_with_writer "$expected"
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "status $status, expected $expected" >&2
    failed=1
  fi
done
sleep 3
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'kx-keyring.*' | wc -l)
if [ "$left" != 0 ]; then
  echo "$left work folders left" >&2
  failed=1
fi
exit $failed
