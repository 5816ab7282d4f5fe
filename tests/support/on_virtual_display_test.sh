#!/usr/bin/env bash
# Tests of on_virtual_display.sh, run as CTest runs a GUI test:
# - the command reaches its display and takes INT as a command run in the foreground does;
# - a window manager manages the display before the command starts (none with KX_BARE_DISPLAY=1);
# - the command has a session bus of the run's own unless the caller gave one;
# - stopped by TERM or INT while the command runs, the run ends at once, and with it the
#   command, the window manager and the X server: nothing holding its output stays behind;
# - the same for a GUI test's cases (GUI_TEST, a test program whose main() runs each case in a
#   process of its own, with a disabled case that runs until stopped): the case running, the
#   helper it started and its temporary folder go too.
#
#   on_virtual_display_test.sh PATH_OF_on_virtual_display.sh GUI_TEST
set -uo pipefail
script=${1:?usage: $0 PATH_OF_on_virtual_display.sh GUI_TEST}
gui_test=${2:?usage: $0 PATH_OF_on_virtual_display.sh GUI_TEST}
work=$(mktemp -d "${TMPDIR:-/tmp}/kx_display_test.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
failed=0

# The command reaches its display, and takes INT as a command run in the foreground does (not
# ignored).
bash "$script" bash -c \
  'xdpyinfo >/dev/null && [ $((0x$(awk "/^SigIgn:/ { print \$2 }" /proc/self/status) & 2)) -eq 0 ]'
status=$?
if [ "$status" -ne 0 ]; then
  echo "the command failed on its display, or ignores INT: status $status" >&2
  failed=1
fi

# A window manager manages the display when the command starts (it announces itself on the root
# window), and is the process named in KX_WINDOW_MANAGER_PID; with KX_BARE_DISPLAY=1 there is none.
managed='xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
if ! bash "$script" bash -c "$managed && [ \"\$(ps -o comm= -p \"\$KX_WINDOW_MANAGER_PID\")\" = openbox ]"; then
  echo "no window manager managed the display when the command started" >&2
  failed=1
fi
if KX_BARE_DISPLAY=1 bash "$script" bash -c "$managed || [ -n \"\${KX_WINDOW_MANAGER_PID:-}\" ]"; then
  echo "a window manager managed the display the command asked to be bare" >&2
  failed=1
fi

# Without a session bus from the caller, the command has one of the run's own, its socket in the
# run's folder, which goes with the run (a bus the program started for itself would stay, its
# socket left in the temporary folder); a bus the caller gave is the command's.
address=$(env -u DBUS_SESSION_BUS_ADDRESS bash "$script" bash -c \
  'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
     org.freedesktop.DBus.GetId >/dev/null && echo "$DBUS_SESSION_BUS_ADDRESS"')
socket=${address#unix:path=}
if [[ "$socket" != */kx_display.*/bus ]] || [ -e "$socket" ] || pgrep -f -- "$socket" >/dev/null; then
  echo "the command had no session bus of the run's own, or it stayed after the run: '$address'" >&2
  failed=1
fi
given=$(DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere/bus bash "$script" bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS"')
if [ "$given" != unix:path=/nowhere/bus ]; then
  echo "the caller's session bus was not the command's: '$given'" >&2
  failed=1
fi

# stop NAME SIGNAL COMMAND [ARG...]: runs COMMAND (which writes a line "started" once it runs)
# on a virtual display, stops the run with SIGNAL and checks that it ends with everything it
# started, with the signal's status.
stop() {
  local name=$1 signal=$2 line status expected=143
  shift 2
  [ "$signal" = INT ] && expected=130
  mkfifo "$work/out" || exit 2
  # Started as a job (a process group of its own), it takes INT as a run started by CTest or a
  # terminal does: a shell ignores INT in what it starts in the background otherwise.
  set -m
  bash "$script" "$@" >"$work/out" 2>/dev/null &
  local run=$!
  set +m
  # Everything the run starts (the X server, the command) holds the pipe it writes to:
  # its end is read when the last of them has ended.
  exec 4<"$work/out"
  rm "$work/out"
  while read -r line <&4 && [ "$line" != started ]; do :; done
  if [ "$line" != started ]; then
    echo "$name: the command did not start" >&2
    failed=1
  fi
  kill "-$signal" "$run"
  # A run that does not end is failed, and ended with what it started, well before the test's
  # own limit.
  if ! timeout 20 cat <&4 >/dev/null; then
    echo "$name: the command or the X server still runs 20 seconds after the run was stopped" >&2
    kill -KILL -- "-$run" 2>/dev/null
    failed=1
  fi
  exec 4<&-
  wait "$run"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "$name: the run ended with status $status, not $expected" >&2
    failed=1
  fi
}

for signal in TERM INT; do
  stop "a command, $signal" "$signal" bash -c 'echo started; exec sleep 600'
done

mkdir "$work/tmp" || exit 2
TMPDIR="$work/tmp" GTEST_ALSO_RUN_DISABLED_TESTS=1 stop "a GUI test's case, TERM" TERM "$gui_test"
left=$(ls -A "$work/tmp")
if [ -n "$left" ]; then
  echo "a GUI test's case, TERM: left in the temporary folder: $left" >&2
  failed=1
fi
exit "$failed"
