#!/bin/sh
# CTest's run of the bench: every row once on the small shop of one backend
# (tamrel-bench --smoke), so a row that no longer runs to the end fails the
# tests; no figure is asserted. On PostgreSQL it uses the tests' server
# (TAMREL_TEST_PG_*) where ./test.sh started one, else a cluster of its own.
#   smoke-test.sh BENCH sqlite|postgresql DATABASE_PREFIX
set -e
bench=$1
backend=$2
if [ "$backend" = postgresql ] && [ -n "$TAMREL_TEST_PG_PORT" ]; then
  export TAMREL_BENCH_PG_HOST="${TAMREL_TEST_PG_HOST:-127.0.0.1}"
  export TAMREL_BENCH_PG_PORT="$TAMREL_TEST_PG_PORT"
  export TAMREL_BENCH_PG_USER="${TAMREL_TEST_PG_USER:-tamrel}"
fi
export TAMREL_BENCH_PG_DATABASE_PREFIX="$3"
exec "$bench" --smoke --backends "$backend"
