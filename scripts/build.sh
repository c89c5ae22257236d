#!/bin/sh
# Configures (once) and builds into build/: every target, or only the targets
# named (./run.sh names the program alone). TAMREL_WERROR=1 (CI) turns
# compiler warnings into errors. The build is optimised without debug
# information; TAMREL_BUILD_TYPE=RelWithDebInfo gives a build to debug.
#
# Clang compiles when it is installed (scripts/deps.sh installs it): with the
# precompiled headers it took a third of the processor time GCC took for the
# whole build. TAMREL_CXX=g++ builds with GCC. Ninja builds when it is
# installed: it keeps both processors of a small machine busy where make's
# walk over several hundred targets leaves one idle. A build folder made with
# another compiler or generator is configured again.
set -e
cd "$(dirname "$0")/.."
WERROR=OFF
[ "${TAMREL_WERROR:-0}" = "1" ] && WERROR=ON
TYPE=${TAMREL_BUILD_TYPE:-Release}
GENERATOR="Unix Makefiles"
command -v ninja >/dev/null 2>&1 && GENERATOR=Ninja
CXX_CHOSEN=${TAMREL_CXX:-}
if [ -z "$CXX_CHOSEN" ]; then
  CXX_CHOSEN=g++
  command -v clang++ >/dev/null 2>&1 && CXX_CHOSEN=clang++
fi
CXX_PATH=$(command -v "$CXX_CHOSEN")
case "$CXX_CHOSEN" in
  *clang++*) C_CHOSEN=$(echo "$CXX_CHOSEN" | sed 's/clang++/clang/') ;;
  *g++*) C_CHOSEN=$(echo "$CXX_CHOSEN" | sed 's/g++/gcc/') ;;
  *) C_CHOSEN=cc ;;
esac
if [ -f build/CMakeCache.txt ] && { ! grep -q "^CMAKE_GENERATOR:INTERNAL=$GENERATOR\$" build/CMakeCache.txt \
     || ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$CXX_PATH\$" build/CMakeCache.txt; }; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
if [ ! -f build/CMakeCache.txt ] || ! grep -q "^TAMREL_WERROR:BOOL=$WERROR" build/CMakeCache.txt \
   || ! grep -q "^CMAKE_BUILD_TYPE:STRING=$TYPE\$" build/CMakeCache.txt; then
  cmake -S . -B build -G "$GENERATOR" -DCMAKE_CXX_COMPILER="$CXX_PATH" -DCMAKE_C_COMPILER="$(command -v "$C_CHOSEN")" \
        -DCMAKE_BUILD_TYPE="$TYPE" -DTAMREL_WERROR=$WERROR
fi
cmake --build build -j "${TAMREL_JOBS:-$(nproc)}" ${1:+--target "$@"}
