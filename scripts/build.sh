#!/bin/sh
# Configures (once) and builds into build/: every target, or only the targets
# named (./run.sh names the program alone). TAMREL_WERROR=1 (CI) turns
# compiler warnings into errors. The build is optimised without debug
# information; TAMREL_BUILD_TYPE=RelWithDebInfo gives a build to debug.
set -e
cd "$(dirname "$0")/.."
WERROR=OFF
[ "${TAMREL_WERROR:-0}" = "1" ] && WERROR=ON
TYPE=${TAMREL_BUILD_TYPE:-Release}
if [ ! -f build/CMakeCache.txt ] || ! grep -q "^TAMREL_WERROR:BOOL=$WERROR" build/CMakeCache.txt \
   || ! grep -q "^CMAKE_BUILD_TYPE:STRING=$TYPE\$" build/CMakeCache.txt; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="$TYPE" -DTAMREL_WERROR=$WERROR
fi
cmake --build build -j "${TAMREL_JOBS:-$(nproc)}" ${1:+--target "$@"}
