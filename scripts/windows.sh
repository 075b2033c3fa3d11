#!/usr/bin/env bash
# The Windows program, built, packaged and tested on Debian:
#   scripts/windows.sh          installs what is missing, builds Qt for MinGW
#                               once (into a cache outside the work tree),
#                               cross-builds the program and its tests into
#                               build-windows/, assembles build-windows/deploy/,
#                               makes the packages in build-windows/package/,
#                               runs the test suite under Wine, then installs
#                               the installer into the Wine prefix and uses
#                               the program from it.
#   scripts/windows.sh --run    starts the deployed program under Wine on the
#                               current display (after a full run).
#   scripts/windows.sh --qt     only makes sure the cross Qt is built.
#   scripts/windows.sh --bench [--runs N]
#                               times the start-up under Wine against the
#                               stock-widget and bare windows built the same
#                               way (after a full run).
#
# The parts, in scripts/windows/: cross-qt.sh (the cross Qt and its cache;
# deb-src.sh gives apt Qt's source where it has none, in a file of its own),
# build.sh, package.sh (with msi.sh and sign.sh), check-packages.sh (the
# files as built), session.sh (the Wine prefix, its fonts, the display and
# the trap that ends what was started), check-installed.sh (the NSIS
# installer and the program from it), check-installer.sh (the installer's
# options, pages and boxes; installation.sh holds what both share),
# check-msi.sh, check-deployment.sh (both packages together, over each
# other and under the program in use, each case in a fresh prefix),
# check-scaling.sh (the results window at 150 % on 1920 x 1080) and
# bench.sh (the start-up benchmark under Wine). nsis.sh makes the NSIS
# installer, check-manifest.py reads a program's manifest back.
#
# Signing: with PROFTEST_SIGN_CERT and PROFTEST_SIGN_KEY, or PROFTEST_SIGN_PKCS12
# and PROFTEST_SIGN_PASSWORD, the programs and packages are signed (sign.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
parts=scripts/windows

mode=all
case "${1:-}" in
"") ;;
--run) mode=run ;;
--qt) mode=qt ;;
--bench) mode=bench ;;
-h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "usage: $0 [--run | --qt | --bench [--runs N] | --help]" >&2
    exit 2
    ;;
esac

build=$PWD/build-windows
build_packages=(cmake ninja-build g++ qt6-base-dev dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix mingw-w64-tools nsis wixl msitools osslsigncode
    qt6-translations-l10n fonts-urw-base35 fonts-liberation)
# The checks' host tools are built from the Linux tests' print fixtures,
# whose print server brings its own backend: no printer driver.
check_packages=(wine wine64 fonts-wine xvfb xauth x11-utils openbox xdotool imagemagick
    libcups2-dev cups poppler-utils python3-pefile p7zip-full)
command -v python3 >/dev/null || check_packages+=(python3)

if [[ $mode == qt ]]; then
    ensure_packages "${build_packages[@]}"
    $parts/cross-qt.sh >/dev/null
    exit 0
fi

if [[ $mode == run ]]; then
    [[ -f $build/deploy/proftest.exe ]] || {
        echo "No $build/deploy/proftest.exe: run scripts/windows.sh first" >&2
        exit 1
    }
    [[ -n ${DISPLAY:-} ]] || {
        echo "No DISPLAY to show the program on" >&2
        exit 1
    }
    ensure_packages wine wine64 fonts-wine
    source $parts/session.sh
    # Here the printers are those of this machine's print system.
    unset CUPS_SERVER
    session_prefix
    exec wine "$(windows_path "$build/deploy/proftest.exe")"
fi

if [[ $mode == bench ]]; then
    [[ -x $build/deploy/proftest.exe ]] || {
        echo "No $build/deploy/proftest.exe: run scripts/windows.sh first" >&2
        exit 1
    }
    ensure_packages "${check_packages[@]}"
    source $parts/session.sh
    session_prefix
    # The benchmark has a display of its own.
    $parts/bench.sh "${@:2}"
    exit 0
fi

ensure_packages "${build_packages[@]}" "${check_packages[@]}"
qt_prefix=$($parts/cross-qt.sh)
$parts/build.sh "$qt_prefix"
version=$($parts/package.sh)
$parts/check-packages.sh "$version"

source $parts/session.sh
session_display
session_prefix
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The start-up benchmark's programs once each, to see that they run.
$parts/bench.sh --runs 1 >/dev/null
$parts/check-installed.sh "$build/package/proftest-$version-win64.exe" "$build/host/tests/tools"
$parts/check-installer.sh "$build/package/proftest-$version-win64.exe"
$parts/check-msi.sh "$build/package/proftest-$version-win64.msi"
$parts/check-deployment.sh "$build/package/proftest-$version-win64.exe" "$build/package/proftest-$version-win64.msi"
$parts/check-scaling.sh
