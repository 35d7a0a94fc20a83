#!/usr/bin/env bash
# A private PostgreSQL server for one test run: a cluster in a folder of its
# own, listening on a Unix socket only (no TCP port), stopped and removed at
# the end. initdb refuses to run as root: under root the server runs as the
# package's unprivileged "postgres" user.
#
#   scripts/pg-test-server.sh start DIR   # socket in DIR/run; superuser kolva_admin (no password)
#   scripts/pg-test-server.sh stop DIR
#
# The role kolva_senha (password "senha-certa") logs in only with its password,
# for the tests of a refused login.
set -euo pipefail
action="${1:?start or stop}"
dir="${2:?folder of the server}"

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg-test-server: PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_server() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

case "$action" in
  start)
    stop_server
    rm -rf "$dir"
    mkdir -p "$dir/run"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    chmod 700 "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U kolva_admin --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/run'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
    # The password role first; everybody else on the private socket is trusted.
    as_owner sh -c "printf 'local all kolva_senha scram-sha-256\nlocal all all trust\n' > '$dir/data/pg_hba.conf'"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bindir/psql" -h "$dir/run" -U kolva_admin -d postgres -v ON_ERROR_STOP=1 -q \
      -c "CREATE ROLE kolva_senha LOGIN PASSWORD 'senha-certa'" >/dev/null
    echo "pg-test-server: running, socket in $dir/run"
    ;;
  stop)
    stop_server
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
