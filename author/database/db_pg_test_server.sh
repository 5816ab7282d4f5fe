#!/bin/sh
# Runs a command (a test program and its arguments, or a wrapper such as run_with_keyring.sh
# with the test program after it) against a private PostgreSQL server that lives only for the
# run: a new cluster in a temporary folder, reached through a socket in that folder (no TCP
# port), with a password login. PostgreSQL refuses to run as root, so under root the server runs
# as nobody. The command finds the server in KX_TEST_PG_HOST, KX_TEST_PG_USER and
# KX_TEST_PG_PASSWORD.
# Without the server programs the command runs alone and its cases skip, unless
# KX_REQUIRE_DB_SERVER=1 (set by .ci/run): then the run fails.
set -eu
bindir="${KX_PG_BINDIR:-}"
if [ -z "$bindir" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && bindir="$candidate"
  done
fi
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  if [ "${KX_REQUIRE_DB_SERVER:-0}" = 1 ]; then
    echo "db_pg_test_server: no PostgreSQL server programs (initdb) installed; scripts/setup installs them" >&2
    exit 1
  fi
  exec "$@"
fi

folder="$(mktemp -d /tmp/kx-pg-XXXXXX)"
as_server() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  chown nobody "$folder"
  as_server() { runuser -u nobody -- "$@"; }
fi
password="kx-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
printf '%s\n' "$password" > "$folder/pwfile"
[ "$(id -u)" = 0 ] && chown nobody "$folder/pwfile"

stop() {
  as_server "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  # A server process may still be ending for a moment: removing the folder is tried again for a
  # few seconds, and a folder that stays only earns a warning, never the run's failure.
  for _ in $(seq 50); do
    rm -rf "$folder" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "db_pg_test_server: could not remove $folder" >&2
}
trap stop EXIT INT TERM

as_server "$bindir/initdb" -D "$folder/data" -A scram-sha-256 -U kx --pwfile="$folder/pwfile" \
  -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log"; exit 1; }
rm -f "$folder/pwfile"
as_server "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
  -o "-k $folder -c listen_addresses=''" start >/dev/null || { cat "$folder/server.log"; exit 1; }

KX_TEST_PG_HOST="$folder" KX_TEST_PG_USER=kx KX_TEST_PG_PASSWORD="$password" "$@"
