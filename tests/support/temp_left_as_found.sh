#!/usr/bin/env bash
# Runs a command with a temporary folder ($TMPDIR) of its own and fails when the command fails
# or leaves anything there (told by name); the folder goes afterwards in either case.
#
#   temp_left_as_found.sh COMMAND [ARG...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
temp=$(mktemp -d "${TMPDIR:-/tmp}/kx_left.XXXXXX") || exit 2
trap 'rm -rf "$temp"' EXIT
TMPDIR="$temp" "$@"
status=$?
left=$(ls -A "$temp")
if [ -n "$left" ]; then
  echo "left in the temporary folder:" >&2
  printf '  %s\n' $left >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
