#!/usr/bin/env bash
# Installs what the build needs (only what is missing), configures and builds.
# Usage: scripts/setup.sh [--tests] [--list-packages]
#   --tests adds what the test suite needs: CUPS for a private print server
#   (its queues write into the test's folder through the tests' own backend,
#   so no printer driver is installed and the machine's print system gains no
#   queue), the desktop-file validators, memcheck, Qt Charts for the
#   benchmarks, which the suite builds and smoke-runs, and what the
#   screen-reader tests run on (the accessibility bus, Xvfb, Weston, Orca).
#   --list-packages prints the Debian packages it would install, one a line,
#   and does nothing else.
# There is one build folder, build/, and what --tests adds to it stays: a
# later run without it keeps the benchmarks and their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh

# qt6-translations-l10n: Qt's own texts in Russian, which the program loads;
# qt6-wayland: Qt's platform for a Wayland session.
packages=(cmake g++ ninja-build qt6-base-dev libcups2-dev fonts-liberation fonts-urw-base35
          qt6-translations-l10n qt6-wayland)
options=()
tests=false list=false
for argument in "$@"; do
    case $argument in
    --tests) tests=true ;;
    --list-packages) list=true ;;
    *) echo "Usage: $0 [--tests] [--list-packages]" >&2; exit 2 ;;
    esac
done
if $tests; then
    # Debian's qt6-charts-dev lacks its dependency on the Qt OpenGL files
    # that its CMake package needs.
    packages+=(cups poppler-utils desktop-file-utils appstream valgrind
               qt6-charts-dev libqt6opengl6-dev)
    # Offscreen, only Qt's private API can say that a screen reader listens.
    packages+=(qt6-base-private-dev)
    # A face that is none of those the layouts ask for, for the start-up's
    # check of missing faces.
    packages+=(fonts-dejavu-core)
    # The screen-reader tests: a private session bus, the accessibility bus
    # and a listener on it, X11 with a window manager, Wayland, and keys;
    # xprop for the window's class, xauth for xvfb-run.
    packages+=(dbus-daemon at-spi2-core python3-pyatspi xvfb xauth openbox weston xdotool x11-utils)
    # The test that listens to Orca itself: its speech to speech-dispatcher's
    # dummy module and libao's null driver, and a PID namespace of its own.
    packages+=(orca speech-dispatcher libao4 util-linux)
    options+=(-DPROFTEST_BUILD_BENCHMARKS=ON)
fi
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
ensure_packages "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build
