#!/bin/sh
# Installs what is missing, builds, and starts Tamrel on the embedded SQLite
# shop database (created with its schema on first start).
set -e
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
exec build/tamrel "$@"
