#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (1280x1024, 24 bits) and gives its status.
# The X server picks a free display number itself and tells it when it is ready (-displayfd), so
# tests started at one moment never race for a number; only clients holding this run's cookie may
# connect. A window manager that follows the desktop conventions (openbox) manages the display
# before the command starts, as on every author's desktop: it answers the frame extents,
# reparents, places and focuses the windows. Its process id is in KX_WINDOW_MANAGER_PID.
# With KX_BARE_DISPLAY=1 the display has no window manager (for the few tests that need a bare
# X server and say why). KX_DISPLAY_CLOCK_AHEAD names a library preloaded into the X server alone
# that moves its clock (the time of every event) ahead, as on a machine up for weeks. Unless the caller gave one (the keyring's), the command has a session bus
# of the run's own, its socket in the run's folder. The server, the window manager, the bus and
# their files go when the command ends.
#
#   on_virtual_display.sh COMMAND [ARG...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/kx_display.XXXXXX") || exit 2
server=
manager=
bus=
command=
end() {
  local process
  for process in $command $bus $manager $server; do
    kill -TERM "$process" 2>/dev/null
    # A test may have stopped the window manager (as a loaded one is slow): it ends only once
    # it goes on.
    kill -CONT "$process" 2>/dev/null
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
${KX_DISPLAY_CLOCK_AHEAD:+env LD_PRELOAD="$KX_DISPLAY_CLOCK_AHEAD"} \
  Xvfb -displayfd 3 -auth "$dir/auth" -nolisten tcp -screen 0 1280x1024x24 \
  3>"$dir/ready" 2>"$dir/server.log" &
server=$!
# The server writes its number once it takes clients; a server that fails closes the pipe first.
if ! read -r number <"$dir/ready" || [ -z "$number" ]; then
  echo "the virtual X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 2
fi
export DISPLAY=":$number" XAUTHORITY="$dir/auth"
# An author without an input method, unless a case names one (testing::ScopedInputMethod): with
# ibus, uim or fcitx5 installed, GTK would otherwise take one of them for the Japanese locale by
# itself, with no daemon of the case's behind it.
export GTK_IM_MODULE="${GTK_IM_MODULE:-gtk-im-context-simple}"
unset KX_WINDOW_MANAGER_PID
if [ "${KX_BARE_DISPLAY:-0}" != 1 ]; then
  # openbox runs its start-up command once it manages the screen; the command writes to the pipe
  # the script reads. openbox itself holds the pipe open for writing too, so that a window
  # manager that ends before it is ready ends the read. Its own files go into the run's folder;
  # it holds the run's output open (without writing to it), as everything the run starts does,
  # until it ends with the run.
  mkfifo "$dir/manager_ready" || exit 2
  mkdir -p "$dir/config" "$dir/cache" || exit 2
  KX_MANAGER_READY="$dir/manager_ready" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    openbox --sm-disable --startup 'sh -c "echo ready >\"$KX_MANAGER_READY\""' \
    4>"$dir/manager_ready" 5>&1 >"$dir/manager.log" 2>&1 &
  manager=$!
  # A loaded machine may be slow to start it; the bound only ends a failure.
  if ! read -r -t 60 ready <"$dir/manager_ready" || [ "$ready" != ready ] ||
    ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
    echo "the window manager did not start on the virtual display:" >&2
    cat "$dir/manager.log" >&2
    exit 2
  fi
  export KX_WINDOW_MANAGER_PID=$manager
  # A desktop shows its wallpaper where no window is: a screen read with every window of the
  # program out of the way holds it (a screen all black is a screen that could not be read).
  xsetroot -solid '#3a6ea5' || exit 2
fi
# A program that finds no session bus starts one of its own for the display, which outlives the
# run and leaves its socket in the temporary folder: the run's bus is there before it.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --print-pid --address="unix:path=$dir/bus") || exit 2
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
fi
# The toolkit's own settings (the file chooser's) stay in memory: the desktop's settings service,
# which a session bus would start for them, writes them out after the process that asked has
# ended, into that process's home, which a test has removed by then.
GSETTINGS_BACKEND=memory run "$@"
