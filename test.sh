#!/bin/sh
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster on
# loopback, runs every test through CTest on SQLite and PostgreSQL, and stops
# the cluster again. Exits non-zero on any failure.
set -e
cd "$(dirname "$0")"
scripts/deps.sh --with-postgresql
scripts/build.sh

. scripts/throwaway-pg.sh
PGDIR=$(mktemp -d /tmp/tamrel-pg.XXXXXX)
trap 'pg_stop "$PGDIR"' EXIT INT TERM
pg_start "$PGDIR" fsync=off full_page_writes=off

export TAMREL_TEST_PG_HOST=127.0.0.1
export TAMREL_TEST_PG_PORT=$PGPORT
export TAMREL_TEST_PG_USER=tamrel
export TAMREL_TEST_REQUIRE_PG=1

# Tests wait on the PostgreSQL server, on their windows' timers and on the
# cuts they ride out more than they compute, so three times as many run at
# once as there are processors (TAMREL_TEST_JOBS sets another number).
cd build
ctest --output-on-failure -j "${TAMREL_TEST_JOBS:-$(( ${TAMREL_JOBS:-$(nproc)} * 3 ))}" --timeout 600
