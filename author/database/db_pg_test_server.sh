#!/bin/sh
# Runs a command (a test program and its arguments, or a wrapper such as run_with_keyring.sh
# with the test program after it) against a private PostgreSQL server that lives only for the
# run: a new cluster in a temporary folder, reached through a socket in that folder, with a
# password login. It is kept as a team's store is: an administrator role (no superuser) made the
# teaching-material tables (db_schema.sql) and owns them; two authors' roles may only read and
# write their rows, one through a group role of the team ("kx team"), the other by name; none
# but the administrator may create tables. It also listens on TCP at 127.0.0.1 and 127.0.0.2 (a loopback address that is
# not written as this computer) with TLS, plain connections allowed, and a certificate for 127.0.0.2
# alone from a certificate authority made for the run. PostgreSQL refuses to run as root,
# so under root the server runs as nobody. The command finds the server in KX_TEST_PG_HOST (the
# socket folder), KX_TEST_PG_PORT (also in PGPORT, for every client of the run),
# KX_TEST_PG_USER and KX_TEST_PG_PASSWORD (the first author), KX_TEST_PG_OTHER_USER and
# KX_TEST_PG_OTHER_PASSWORD (the second), KX_TEST_PG_ADMIN_USER and KX_TEST_PG_ADMIN_PASSWORD,
# and the server's log file in KX_TEST_PG_LOG; the authority's certificate in KX_TEST_PG_CA and
# that of another authority, which signed nothing of the server's, in KX_TEST_PG_OTHER_CA.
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
new_password() { printf 'kx-%s' "$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"; }
password="$(new_password)"
admin_password="$(new_password)"
author_password="$(new_password)"
other_password="$(new_password)"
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
echo "host all all 127.0.0.2/32 scram-sha-256" >>"$folder/data/pg_hba.conf"

# The certificates: an authority of the run, the server's own from it, and another authority.
tls="$folder/tls"
mkdir "$tls"
make_authority() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$2" -keyout "$tls/$1.key" \
    -out "$tls/$1.crt" >>"$tls/openssl.log" 2>&1 || { cat "$tls/openssl.log"; exit 1; }
}
make_authority ca "KX test authority"
make_authority other-ca "KX other authority"
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.2" -keyout "$tls/server.key" -out "$tls/server.csr" \
  >>"$tls/openssl.log" 2>&1 || { cat "$tls/openssl.log"; exit 1; }
printf 'subjectAltName=IP:127.0.0.2\n' >"$tls/server.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial -days 2 \
  -extfile "$tls/server.ext" -out "$tls/server.crt" >>"$tls/openssl.log" 2>&1 || { cat "$tls/openssl.log"; exit 1; }
cp "$tls/server.crt" "$tls/server.key" "$folder/data/"
chmod 600 "$folder/data/server.key"
[ "$(id -u)" = 0 ] && chown nobody "$folder/data/server.crt" "$folder/data/server.key"
chmod 755 "$tls" && chmod 644 "$tls/ca.crt" "$tls/other-ca.crt"

# Another run may hold a port: a few are tried, below the range the system hands out to its
# own connections. The server starts when it can listen on one of its addresses, so a port is
# kept only once both addresses answer.
started=0
for _ in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 12000 ))
  if as_server "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
      -o "-k $folder -p $port -c listen_addresses=127.0.0.1,127.0.0.2 -c ssl=on" start >/dev/null; then
    if "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" -t 10 && "$bindir/pg_isready" -q -h 127.0.0.2 -p "$port" -t 10; then
      started=1
      break
    fi
    as_server "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
done
[ "$started" = 1 ] || { cat "$folder/server.log"; exit 1; }

# The team's roles and tables. The superuser (kx) only makes the roles.
sql_as() {
  role="$1" role_password="$2"
  shift 2
  PGPASSWORD="$role_password" "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -p "$port" -U "$role" \
    -d postgres "$@" >>"$folder/setup.log" 2>&1 || { cat "$folder/setup.log"; exit 1; }
}
# The passwords go on psql's input, not its command line, which every user of the machine sees.
sql_as kx "$password" <<SQL
CREATE ROLE kxadmin LOGIN PASSWORD '$admin_password';
GRANT CREATE ON SCHEMA public TO kxadmin;
CREATE ROLE "kx team" NOLOGIN;
CREATE ROLE kxauthor LOGIN PASSWORD '$author_password' IN ROLE "kx team";
CREATE ROLE kxeditor LOGIN PASSWORD '$other_password';
SQL
sql_as kxadmin "$admin_password" -f "$(dirname "$0")/db_schema.sql" \
  -c "GRANT SELECT, INSERT, UPDATE, DELETE ON subjectinfo, kyouzaiinfo TO \"kx team\", kxeditor"

PGPORT="$port" KX_TEST_PG_HOST="$folder" KX_TEST_PG_PORT="$port" KX_TEST_PG_LOG="$folder/server.log" \
  KX_TEST_PG_USER=kxauthor KX_TEST_PG_PASSWORD="$author_password" \
  KX_TEST_PG_OTHER_USER=kxeditor KX_TEST_PG_OTHER_PASSWORD="$other_password" \
  KX_TEST_PG_ADMIN_USER=kxadmin KX_TEST_PG_ADMIN_PASSWORD="$admin_password" \
  KX_TEST_PG_CA="$tls/ca.crt" KX_TEST_PG_OTHER_CA="$tls/other-ca.crt" "$@"
