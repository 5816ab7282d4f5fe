#!/usr/bin/env bash
# Runs a command against a throw-away desktop keyring: a private D-Bus session bus with its own
# gnome-keyring-daemon, whose unlocked login keyring lives in a temporary home. The user's own
# keyring, home and session bus are never touched; everything is removed afterwards.
#
#   run_with_keyring.sh [--no-keyring] COMMAND [ARG...]
#
# --no-keyring starts the private bus only, so the command finds no Secret Service on it.
# The bus starts on demand only what the command installs in $KX_TEST_BUS_SERVICES (a folder of
# D-Bus service files, empty at first): otherwise only what this script starts is there.
# The command sees KX_TEST_KEYRING=private (or =none with --no-keyring).
set -euo pipefail

keyring=private
if [ "${1:-}" = --no-keyring ]; then
  keyring=none
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--no-keyring] COMMAND [ARG...]" >&2
  exit 2
fi

# A helper process of the command (a web view's renderer writing its shader cache) may still be
# writing below the folder for a moment after the command ended: removing it is tried again for
# a few seconds, and a folder that stays only earns a warning, never the run's failure.
remove_folder() {
  for _ in $(seq 50); do
    rm -rf "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$(basename "$0"): could not remove $1" >&2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kx-keyring.XXXXXX")
daemon=
cleanup() {
  if [ -n "$daemon" ]; then
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  fi
  remove_folder "$work"
}
trap cleanup EXIT

# Inside the private bus (second pass of this script).
if [ -n "${KX_KEYRING_BUS_READY:-}" ]; then
  unset KX_KEYRING_BUS_READY
  export HOME="$work/home"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$work/run"
  export KX_TEST_BUS_SERVICES="$KX_KEYRING_BUS_SERVICES"
  unset KX_KEYRING_BUS_SERVICES
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  # No window may ask anything: a prompt must fail, not wait for someone.
  unset DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
  export KX_TEST_KEYRING=$keyring

  if [ "$keyring" = private ]; then
    # --unlock reads the password from stdin and creates the login keyring with it; the new
    # keyring becomes the default collection.
    printf '%s' "kx-test-keyring" |
      gnome-keyring-daemon --foreground --unlock --components=secrets >"$work/daemon.log" 2>&1 &
    daemon=$!
    owner=false
    # A loaded machine may be slow to start the daemon; the limit only bounds a failure.
    deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
      if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
        owner=true
        break
      fi
      kill -0 "$daemon" 2>/dev/null || break
      sleep 0.1
    done
    alias_path=$(dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
      org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | sed -n 's/.*object path "\(.*\)"/\1/p')
    if [ "$owner" != true ] || [ -z "$alias_path" ] || [ "$alias_path" = / ]; then
      echo "run_with_keyring: gnome-keyring-daemon did not provide an unlocked default keyring" >&2
      cat "$work/daemon.log" >&2
      exit 1
    fi
  fi

  set +e
  "$@"
  status=$?
  set -e
  exit $status
fi

# First pass: start a private session bus and run this script again inside it.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$work/services</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
# Services a test installs for the bus to start when they are first called ($KX_TEST_BUS_SERVICES).
mkdir "$work/services"
options=()
if [ "$keyring" = none ]; then options+=(--no-keyring); fi
set +e
KX_KEYRING_BUS_READY=1 KX_KEYRING_BUS_SERVICES="$work/services" dbus-run-session --config-file="$work/bus.conf" -- "$0" "${options[@]}" "$@"
status=$?
set -e
exit $status
