#!/bin/sh
# CTest's way of running a cross-built Windows test (CROSSCOMPILING_EMULATOR):
#   wine-run.sh WINEPREFIX DLL_DIRS PROGRAM.exe [ARGUMENTS...]
# in the Wine prefix and on the display that scripts/windows.sh prepares, with
# the Qt and MinGW libraries found in DLL_DIRS (Unix folders, ':' between).
# Wine hands a program no QT_* variable of its environment, so cmd sets those
# of CTest's; QtTest writes its results only where it is told to log to stderr.
set -eu
prefix=$1 dll_dirs=$2 program=$3
shift 3

if [ ! -f "$prefix/system.reg" ]; then
    echo "No Wine prefix in $prefix: scripts/windows.sh makes it" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "No DISPLAY: the tests run on Qt's windows platform (scripts/windows.sh starts Xvfb)" >&2
    exit 1
fi
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

WINEPATH=
old_ifs=$IFS
IFS=:
for dir in $dll_dirs; do WINEPATH="$WINEPATH${WINEPATH:+;}$(windows_path "$dir")"; done
IFS=$old_ifs
export WINEPATH

command="set QT_FORCE_STDERR_LOGGING=1"
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "value=\$$name"
    command="$command&&set $name=$value"
done
command="$command&&$(windows_path "$program")"
# The arguments go as they are (CTest's are test function names): cmd would
# hand quotes on to the program.
for argument in "$@"; do command="$command $argument"; done
exec wine cmd /c "$command"
