#!/bin/sh
# The long load run: five stations (01-05) posting checkouts and returns at
# once on a throwaway PostgreSQL cluster on loopback and then on one SQLite
# shop file, meeting on the shared members (one balance spent at two counters:
# no run passes without such a meeting), each followed by the invariant check (on SQLite no station may
# fail a posting because another held the file: "database is locked", in the
# program's words 商店資料庫正忙於另一項工作); then
# a station killed (SIGKILL) at random moments KILLS times on PostgreSQL and
# on an SQLite shop file, checked after every kill.
#
#   scripts/load-test.sh [--outage] [CYCLES] [KILLS]     (defaults 400 and 20)
#
# --outage: while the five stations run, PostgreSQL is stopped (open sessions
# cut, their transactions rolled back) once a hundred checkouts have landed,
# kept down for ten seconds and started again; each station must wait,
# report the outage once, go on and finish without a failed posting.
#
# Builds the station program first. Exits non-zero when a station reports a failed posting or an
# invariant does not hold.
set -e
cd "$(dirname "$0")/.."
OUTAGE=0
if [ "$1" = "--outage" ]; then
  OUTAGE=1
  shift
fi
CYCLES=${1:-400}
KILLS=${2:-20}
# Only the station program is needed; an existing build keeps its configuration.
if [ -f build/CMakeCache.txt ]; then
  cmake --build build -j "$(nproc)" --target tamrel-station >/dev/null
else
  scripts/build.sh >/dev/null
fi
STATION=$PWD/build/tamrel-station

. scripts/throwaway-pg.sh
WORK=$(mktemp -d /tmp/tamrel-load.XXXXXX)
trap 'pg_stop "$WORK"' EXIT INT TERM
pg_start "$WORK"
$AS "$PGBIN/psql" -h 127.0.0.1 -p "$PGPORT" -U tamrel -d postgres -qc "CREATE DATABASE tamrel_load" \
  && $AS "$PGBIN/psql" -h 127.0.0.1 -p "$PGPORT" -U tamrel -d postgres -qc "CREATE DATABASE tamrel_kill"
echo "PostgreSQL $($AS "$PGBIN/postgres" --version | awk '{print $3}'), $(nproc) cores"

LOGS=$(mktemp -d /tmp/tamrel-load-logs.XXXXXX)
PG="--pg 127.0.0.1:$PGPORT/tamrel_load@tamrel"
FAILED=0
# five_run NAME DATABASE-ARGS: five stations at once, then the check.
five_run() {
  name=$1
  shift
  "$STATION" "$@" seed "$LOGS/$name-baseline.json"
  START=$(date +%s)
  PIDS=""
  for n in 01 02 03 04 05; do
    "$STATION" "$@" --station $n --cycles "$CYCLES" --seed 1 --journal "$LOGS/$name-journal-$n" run \
      >"$LOGS/$name-station-$n.out" 2>"$LOGS/$name-station-$n.err" &
    PIDS="$PIDS $!"
  done
  if [ "$OUTAGE" -eq 1 ] && [ "$name" = postgresql ]; then
    while [ "$(cat "$LOGS/$name"-journal-0* 2>/dev/null | grep -c '^C ')" -lt 100 ]; do sleep 0.2; done
    echo "PostgreSQL stopped after $(cat "$LOGS/$name"-journal-0* | grep -c '^C ') checkouts, for 10 s"
    pg_restart "$WORK" 10 || FAILED=1
    echo "PostgreSQL started again"
  fi
  for pid in $PIDS; do wait "$pid" || FAILED=1; done
  END=$(date +%s)
  grep -h "^station" "$LOGS/$name"-station-*.out
  cat "$LOGS/$name"-station-*.err
  if [ "$OUTAGE" -eq 1 ] && [ "$name" = postgresql ]; then
    for n in 01 02 03 04 05; do
      went=$(grep -c "the server is away" "$LOGS/$name-station-$n.err" || true)
      back=$(grep -c "answers again" "$LOGS/$name-station-$n.err" || true)
      if [ "$went" -ne 1 ] || [ "$back" -ne 1 ]; then
        echo "station $n: the outage reported $went times, the return $back times (once each expected)"
        FAILED=1
      fi
    done
  fi
  # The shared members must have been met at two stations at once.
  met=$(grep -ho "shared members met at two stations [0-9]*" "$LOGS/$name"-station-*.out | awk '{s += $NF} END {print s + 0}')
  refused=$(grep -ho "member changed at another station [0-9]*" "$LOGS/$name"-station-*.out | awk '{s += $NF} END {print s + 0}')
  echo "$name: shared members met at two stations $met times, $refused checkouts refused as the member changed at another station"
  [ "$met" -gt 0 ] || FAILED=1
  # So must the pre-orders: one order on two counters' screens at once.
  orders=$(grep -ho "pre-orders met at two stations [0-9]*" "$LOGS/$name"-station-*.out | awk '{s += $NF} END {print s + 0}')
  overtaken=$(grep -ho "changed or gone at the other first [0-9]*" "$LOGS/$name"-station-*.out | awk '{s += $NF} END {print s + 0}')
  echo "$name: pre-orders met at two stations $orders times, $overtaken postings refused as the order changed at another station"
  [ "$orders" -gt 0 ] || FAILED=1
  locked=$(cat "$LOGS/$name"-station-*.out "$LOGS/$name"-station-*.err | grep -c -e "database is locked" -e "商店資料庫正忙於另一項工作" || true)
  echo "$name: five stations, $CYCLES cycles each: $((END - START)) s, $locked postings failed as the database held by another (\"database is locked\")"
  [ "$locked" -eq 0 ] || FAILED=1
  "$STATION" "$@" check --every-term "$LOGS/$name-baseline.json" "$LOGS/$name"-journal-0* || FAILED=1
}
five_run postgresql $PG
five_run sqlite --sqlite "$LOGS/five.db"

# kill_run NAME DATABASE-ARGS: one station killed KILLS times, checked after each.
kill_run() {
  name=$1
  shift
  "$STATION" "$@" seed "$LOGS/$name-baseline.json"
  i=0
  while [ "$i" -lt "$KILLS" ]; do
    "$STATION" "$@" --station 01 --cycles 100000 --seed 3 --journal "$LOGS/$name-journal" run >"$LOGS/$name.out" 2>&1 &
    pid=$!
    sleep "0.$(shuf -i 200-900 -n 1)"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    "$STATION" "$@" check "$LOGS/$name-baseline.json" "$LOGS/$name-journal" >"$LOGS/$name-check" \
      || { echo "$name: after kill $((i + 1)):"; cat "$LOGS/$name-check"; FAILED=1; }
    i=$((i + 1))
  done
  "$STATION" "$@" --station 01 --cycles 20 --seed 3 --journal "$LOGS/$name-journal" run || FAILED=1
  echo "$name, $KILLS kills: $("$STATION" "$@" check "$LOGS/$name-baseline.json" "$LOGS/$name-journal" | tail -n 1)"
}
kill_run postgresql --pg "127.0.0.1:$PGPORT/tamrel_kill@tamrel"
kill_run sqlite --sqlite "$LOGS/shop.db"
if [ "$FAILED" -eq 0 ]; then rm -rf "$LOGS"; else echo "logs kept in $LOGS"; fi
exit $FAILED
