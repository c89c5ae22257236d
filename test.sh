#!/bin/sh
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster on
# loopback, runs every test through CTest on SQLite and PostgreSQL, and stops
# the cluster again. Exits non-zero on any failure.
set -e
cd "$(dirname "$0")"
scripts/deps.sh --with-postgresql
scripts/build.sh

PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
PGDIR=$(mktemp -d /tmp/tamrel-pg.XXXXXX)
chmod 755 "$PGDIR"
AS=""
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$PGDIR"
  AS="runuser -u postgres --"
fi
PGPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55432)

stop_pg() {
  $AS "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGDIR"
}
trap stop_pg EXIT INT TERM

$AS "$PGBIN/initdb" -D "$PGDIR/data" -U tamrel --auth=trust --encoding=UTF8 --locale=C >"$PGDIR/initdb.log" 2>&1 \
  || { cat "$PGDIR/initdb.log"; exit 1; }
$AS "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w \
  -o "-h 127.0.0.1 -p $PGPORT -k $PGDIR -c fsync=off -c full_page_writes=off" start >/dev/null \
  || { cat "$PGDIR/server.log"; exit 1; }

export TAMREL_TEST_PG_HOST=127.0.0.1
export TAMREL_TEST_PG_PORT=$PGPORT
export TAMREL_TEST_PG_USER=tamrel
export TAMREL_TEST_REQUIRE_PG=1

cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
