#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (1280x1024, 24 bits), with a session bus of
# its own, and gives its status.
# The X server picks a free display number itself and tells it when it is ready (-displayfd), so
# tests started at one moment never race for a number; only clients holding this run's cookie may
# connect. The session bus and the desktop services it starts (the settings service, the
# accessibility bus) keep their files in this run's folder, whatever folders the command's
# processes are given: a bus the toolkit started by itself would be the first process's, with its
# home and runtime folders, and its services would write there after that process's folders went.
# The server, the bus and their files go when the command ends. Stopped (TERM, INT), the run
# ends the command at once, then the bus and the server: a command run in the foreground would
# hold off the run's own ending until it ended by itself.
#
#   on_virtual_display.sh COMMAND [ARG...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/kx_display.XXXXXX") || exit 2
server=
bus=
command=
end() {
  local process
  for process in $command $bus $server; do
    kill -TERM "$process" 2>/dev/null
    wait "$process" 2>/dev/null
  done
  rm -rf "$dir"
}
# The command runs beside the script (its input kept, and INT and QUIT taken as in the
# foreground), which waits for it: a signal the script is given is acted on at once.
run() {
  env --default-signal=INT,QUIT "$@" 0<&0 &
  command=$!
  wait "$command"
  local status=$?
  command=
  return "$status"
}
trap end EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# The display's number is not known before the server starts: the cookie is written for any
# address and any display number (an entry of the wild family with an empty number), which the
# server takes as its own and the clients find for whatever display they are given.
python3 - "$dir/auth" "$(mcookie)" <<'PY' || exit 2
import struct, sys
def field(data):
    return struct.pack(">H", len(data)) + data
with open(sys.argv[1], "wb") as auth:
    auth.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1")
               + field(bytes.fromhex(sys.argv[2])))
PY
mkfifo "$dir/ready" || exit 2
Xvfb -displayfd 3 -auth "$dir/auth" -nolisten tcp -screen 0 1280x1024x24 \
  3>"$dir/ready" 2>"$dir/server.log" &
server=$!
# The server writes its number once it takes clients; a server that fails closes the pipe first.
if ! read -r number <"$dir/ready" || [ -z "$number" ]; then
  echo "the virtual X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 2
fi
# A command run inside the keyring script has a private bus already, which starts no services on
# demand and holds the keyring the command is to find: it keeps that bus.
if [ -n "${KX_TEST_KEYRING:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  DISPLAY=":$number" XAUTHORITY="$dir/auth" run "$@"
  exit $?
fi
# The bus's own home, runtime and settings folders: what the services it starts write goes there.
mkdir -m 700 "$dir/bus" "$dir/bus/home" "$dir/bus/runtime" || exit 2
mkfifo "$dir/bus/ready" || exit 2
env HOME="$dir/bus/home" XDG_RUNTIME_DIR="$dir/bus/runtime" XDG_CONFIG_HOME="$dir/bus/home/.config" \
  XDG_DATA_HOME="$dir/bus/home/.local/share" XDG_CACHE_HOME="$dir/bus/home/.cache" \
  XDG_STATE_HOME="$dir/bus/home/.local/state" DISPLAY=":$number" XAUTHORITY="$dir/auth" \
  dbus-daemon --session --nofork --nosyslog --address="unix:dir=$dir/bus" --print-address=3 \
  3>"$dir/bus/ready" 2>"$dir/bus/log" &
bus=$!
# It writes its address once it takes connections; a bus that fails closes the pipe first.
if ! read -r address <"$dir/bus/ready" || [ -z "$address" ]; then
  echo "the session bus did not start:" >&2
  cat "$dir/bus/log" >&2
  exit 2
fi
DISPLAY=":$number" XAUTHORITY="$dir/auth" DBUS_SESSION_BUS_ADDRESS="$address" run "$@"
