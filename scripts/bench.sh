#!/usr/bin/env bash
# Installs what the benchmarks need (only what is missing), configures the
# build folder with them, builds them and runs them all; prints the tables.
# Usage: scripts/bench.sh [run.py options, e.g. --runs 40]
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/ensure-packages.sh

# Debian's qt6-charts-dev lacks its dependency on the Qt OpenGL files that
# its CMake package needs. valgrind counts the start-up's instructions.
packages=(cmake g++ ninja-build qt6-base-dev libcups2-dev fonts-liberation fonts-urw-base35
          qt6-charts-dev libqt6opengl6-dev xvfb openbox valgrind)
command -v python3 >/dev/null || packages+=(python3)
ensure_packages "${packages[@]}"

if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROFTEST_BUILD_BENCHMARKS=ON
elif ! grep -q '^PROFTEST_BUILD_BENCHMARKS:BOOL=ON$' build/CMakeCache.txt; then
    cmake -B build -DPROFTEST_BUILD_BENCHMARKS=ON
fi
# Only the benchmarks and what they link: the test suite need not be built.
cmake --build build --target bench_floor bench_stock bench_startup bench_chart bench_pass

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build/CMakeCache.txt)
echo "Build type: ${build_type:-none}"
echo
exec python3 bench/run.py --bin build/bench --instructions "$@"
