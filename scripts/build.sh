#!/bin/sh
# Configures (once) and builds into build/. TAMREL_WERROR=1 (CI) turns
# compiler warnings into errors.
set -e
cd "$(dirname "$0")/.."
WERROR=OFF
[ "${TAMREL_WERROR:-0}" = "1" ] && WERROR=ON
if [ ! -f build/CMakeCache.txt ] || ! grep -q "^TAMREL_WERROR:BOOL=$WERROR" build/CMakeCache.txt; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMREL_WERROR=$WERROR
fi
cmake --build build -j "${TAMREL_JOBS:-$(nproc)}"
