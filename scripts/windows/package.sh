#!/usr/bin/env bash
# The Windows packages of build-windows/deploy/, in build-windows/package/:
# proftest-<version>-win64.exe, an NSIS installer, and a zip of the same
# folder. Prints the installer's path.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build-windows

rm -rf "$build/package"
(cd "$build" && cpack -B "$build/package" >/dev/null)
rm -rf "$build/package/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for package in "$build/package/proftest-$version-win64".{exe,zip}; do
    [[ -f $package ]] || {
        echo "CPack made no $package" >&2
        exit 1
    }
    echo "Package: $package" >&2
done
echo "$build/package/proftest-$version-win64.exe"
