#!/bin/sh
# Installs what is missing, builds the program (and the two libraries it
# links; ./test.sh builds the tests), and starts Tamrel on the embedded SQLite
# shop database (created with its schema on first start).
set -e
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh tamrel
exec build/tamrel "$@"
