#!/usr/bin/env bash
# The NSIS installer of a deployed folder:
#   nsis.sh VERSION FOLDER OUTPUT.exe [makensis options]
# with what packaging/windows/proftest.nsi takes from elsewhere: the
# Uninstall.exe that package.sh left in build-windows/package-work/, the
# MSI's upgrade code (proftest.wxs), the name of the mutex the program holds
# while it runs (src/gui/runningmarker.h) and the organisation's contacts
# (the build's CMake cache).
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$1 folder=$2 output=$3
shift 3
build=$PWD/build-windows
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' packaging/windows/proftest.wxs)
marker=$(sed -n 's/.*RunningMarkerName\[\] = L"\(.*\)";/\1/p' src/gui/runningmarker.h | sed 's/\\\\/\\/g')
[[ -n $upgrade_code && -n $marker ]] || {
    echo "nsis.sh: the MSI's upgrade code or the program's mutex name not found" >&2
    exit 1
}
exec makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DDEPLOY="$folder" -DOUTFILE="$output" \
    -DICON="$PWD/resources/proftest.ico" -DLICENCE="$build/deploy/licence.txt" \
    -DLAUNCHER="$build/package-work/Uninstall.exe" -DUPGRADE_CODE="{${upgrade_code^^}}" \
    -DRUNNING_MARKER="$marker" -DCONTACT_TELEPHONE="$(cache_value PROFTEST_CONTACT_TELEPHONE)" \
    -DCONTACT_EMAIL="$(cache_value PROFTEST_CONTACT_EMAIL)" "$@" packaging/windows/proftest.nsi
