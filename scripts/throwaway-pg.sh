# Sourced by test.sh and scripts/load-test.sh: a throwaway PostgreSQL cluster
# on loopback, owned by the postgres user when run as root.
#
#   pg_start DIR [server settings...]   initdb in DIR/data and start it on a free
#                                       port; sets PGBIN, PGPORT and AS
#   pg_restart DIR SECONDS              stop it (fast: open sessions are cut and
#                                       their transactions rolled back), wait,
#                                       start it again on the same port
#   pg_stop DIR                         stop it and remove DIR
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

pg_start() {
  dir=$1
  shift
  chmod 755 "$dir"
  AS=""
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    AS="runuser -u postgres --"
  fi
  PGPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55432)
  $AS "$PGBIN/initdb" -D "$dir/data" -U tamrel --auth=trust --encoding=UTF8 --locale=C >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; return 1; }
  options="-h 127.0.0.1 -p $PGPORT -k $dir"
  for setting in "$@"; do options="$options -c $setting"; done
  $AS "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o "$options" start >/dev/null \
    || { cat "$dir/server.log"; return 1; }
}

pg_restart() {
  $AS "$PGBIN/pg_ctl" -D "$1/data" -m fast -w stop >/dev/null || return 1
  sleep "$2"
  $AS "$PGBIN/pg_ctl" -D "$1/data" -l "$1/server.log" -w -o "$options" start >/dev/null \
    || { cat "$1/server.log"; return 1; }
}

pg_stop() {
  $AS "$PGBIN/pg_ctl" -D "$1/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$1"
}
