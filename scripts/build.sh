#!/bin/sh
# Configures (once) and builds into build/: every target, or only the targets
# named (./run.sh names the program alone). TAMREL_WERROR=1 (CI) turns
# compiler warnings into errors. The build is optimised without debug
# information; TAMREL_BUILD_TYPE=RelWithDebInfo gives a build to debug.
# Ninja builds when it is installed (scripts/deps.sh installs it): on two
# processors it keeps both busy where make's walk over several hundred
# targets leaves one idle; a folder made by the other generator is
# configured again.
set -e
cd "$(dirname "$0")/.."
WERROR=OFF
[ "${TAMREL_WERROR:-0}" = "1" ] && WERROR=ON
TYPE=${TAMREL_BUILD_TYPE:-Release}
GENERATOR="Unix Makefiles"
command -v ninja >/dev/null 2>&1 && GENERATOR=Ninja
if [ -f build/CMakeCache.txt ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=$GENERATOR\$" build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
if [ ! -f build/CMakeCache.txt ] || ! grep -q "^TAMREL_WERROR:BOOL=$WERROR" build/CMakeCache.txt \
   || ! grep -q "^CMAKE_BUILD_TYPE:STRING=$TYPE\$" build/CMakeCache.txt; then
  cmake -S . -B build -G "$GENERATOR" -DCMAKE_BUILD_TYPE="$TYPE" -DTAMREL_WERROR=$WERROR
fi
cmake --build build -j "${TAMREL_JOBS:-$(nproc)}" ${1:+--target "$@"}
