#!/usr/bin/env bash
# Cross-builds the program and its tests into build-windows/ with the Qt for
# MinGW in $1 (cross-qt.sh prints it), and, in build-windows/host/, the Linux
# tools that check the installed program.
set -euo pipefail
cd "$(dirname "$0")/../.."
qt_prefix=$1
build=$PWD/build-windows

# The cache names the toolchain file as qt-cmake gave it, through bin/..
toolchain=$(realpath "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake")
configured=
if [[ -f $build/CMakeCache.txt ]]; then
    configured=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt" | head -n 1)
fi
if [[ -f $build/CMakeCache.txt && $(realpath -m "$configured") != "$toolchain" ]]; then
    echo "build-windows/ was made with another Qt: configuring it afresh"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
"$qt_prefix/bin/qt-cmake" -S . -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DPROFTEST_USE_CUPS=OFF -DBUILD_TESTING=ON -DPROFTEST_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" ${PROFTEST_JOBS:+--parallel "$PROFTEST_JOBS"}

# The Linux tools of the installed program's checks: the tests' print server
# and the page checker, which lays the page out as the program does.
cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build/host" --target check-page print-server ${PROFTEST_JOBS:+--parallel "$PROFTEST_JOBS"}
