#!/usr/bin/env bash
# A PostgreSQL cluster of the tests' own, on 127.0.0.1, started before the
# server runs of the database tests and removed after them:
#
#     test-server.sh start STATE_FOLDER
#     test-server.sh stop STATE_FOLDER
#
# start writes STATE_FOLDER/server.env, which the test fixture reads: where
# the cluster listens, its two roles (lab_admin makes and drops the test
# databases, lab_app owns them and is what the application logs on as) and
# the libpq password file that holds their passwords. When Debian's
# PostgreSQL server is not installed, server.env says so and the server runs
# of the tests skip with that line (under CI, start fails). The cluster runs under a user other than
# root (PostgreSQL refuses root): "postgres" where the package made it.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}
env_file=$state/server.env

bin_dir() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && { echo "$d"; return; }
  done
  if command -v pg_ctl >/dev/null && command -v initdb >/dev/null; then
    dirname "$(command -v pg_ctl)"
  fi
}

# Runs a command as the cluster's user (from /, which that user may enter
# when the build folder is root's own).
as_owner() {
  if [ -n "${owner:-}" ]; then
    (cd / && runuser -u "$owner" -- "$@")
  else
    "$@"
  fi
}

read_state() {
  data='' owner='' bin=''
  [ -f "$env_file" ] || return 0
  data=$(sed -n 's/^LAB_TEST_PGDATA=//p' "$env_file")
  owner=$(sed -n 's/^LAB_TEST_PGOWNER=//p' "$env_file")
  bin=$(sed -n 's/^LAB_TEST_PGBIN=//p' "$env_file")
}

stop_cluster() {
  read_state
  if [ -n "$data" ] && [ -d "$data" ]; then
    as_owner "$bin/pg_ctl" -D "$data/cluster" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf -- "$data"
  fi
  rm -f -- "$env_file"
}

unavailable() {
  # CI installs the server (scripts/setup-debian.sh): there a missing one is
  # a broken machine, not a reason to skip half of the tests.
  if [ -n "${CI:-}" ]; then
    echo "$1" >&2
    exit 1
  fi
  mkdir -p "$state"
  printf 'LAB_TEST_SERVER=unavailable\nLAB_TEST_SERVER_REASON=%s\n' "$1" >"$env_file"
  echo "$1"
  exit 0
}

case "$action" in
stop)
  stop_cluster
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop STATE_FOLDER" >&2
  exit 2
  ;;
esac

stop_cluster # whatever a run that was cut short left behind
bin=$(bin_dir)
[ -n "$bin" ] || unavailable "The PostgreSQL server is not installed (apt-get install postgresql): the server side of the database tests was skipped."

owner=''
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
fi

mkdir -p "$state"
# Under root the cluster's user must reach the folder: root's own TMPDIR
# may be closed to it.
tmp=${TMPDIR:-/tmp}
[ -n "$owner" ] && tmp=/tmp
data=$(mktemp -d "$tmp/lab-test-server.XXXXXX")
chmod 700 "$data"
[ -n "$owner" ] && chown "$owner" "$data"

secret() { head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24; }
admin_password=$(secret)
app_password=$(secret)
printf '%s\n' "$admin_password" >"$data/admin-password"
chmod 600 "$data/admin-password"
[ -n "$owner" ] && chown "$owner" "$data/admin-password"

# C order and UTF-8, as the hospital's server database must have them.
as_owner "$bin/initdb" -D "$data/cluster" -U lab_admin --pwfile="$data/admin-password" \
  --auth=scram-sha-256 -E UTF8 --locale=C >"$data/initdb.log" 2>&1 \
  || { cat "$data/initdb.log" >&2; exit 1; }
rm -f "$data/admin-password"

# A throwaway cluster: nothing it holds must survive a crash.
cat >>"$data/cluster/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$data/cluster'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 64MB
log_min_messages = warning
log_min_error_statement = panic
CONF

# A free port: another build's tests may be running their own cluster.
base=$((55432 + $(printf '%s' "$state" | cksum | cut -d' ' -f1) % 2000))
port=''
for offset in $(seq 0 60); do
  p=$((base + offset * 7))
  if as_owner "$bin/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 30 -o "-p $p" start >/dev/null 2>&1; then
    port=$p
    break
  fi
done
[ -n "$port" ] || { cat "$data/server.log" >&2; echo "The test server could not be started." >&2; exit 1; }

passfile=$data/pgpass
printf '127.0.0.1:%s:*:lab_admin:%s\n127.0.0.1:%s:*:lab_app:%s\n' \
  "$port" "$admin_password" "$port" "$app_password" >"$passfile"
chmod 600 "$passfile"

PGPASSFILE=$passfile "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U lab_admin -d postgres \
  -c "CREATE ROLE lab_app LOGIN PASSWORD '$app_password'" >/dev/null

cat >"$env_file" <<ENV
LAB_TEST_SERVER=available
LAB_TEST_PGHOST=127.0.0.1
LAB_TEST_PGPORT=$port
LAB_TEST_PGADMIN=lab_admin
LAB_TEST_PGROLE=lab_app
LAB_TEST_PGPASSFILE=$passfile
LAB_TEST_PGDATA=$data
LAB_TEST_PGOWNER=$owner
LAB_TEST_PGBIN=$bin
ENV
echo "Test server: PostgreSQL $("$bin/postgres" -V | awk '{print $3}') on 127.0.0.1:$port"
