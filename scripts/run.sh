#!/usr/bin/env bash
# Sets up and builds the program, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# A Qt platform named by the caller is theirs to judge; otherwise the program
# needs a desktop session to show its windows in.
if [[ -z ${QT_QPA_PLATFORM:-} && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "Built build/src/proftest, but there is no graphical session to start it in" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set): run scripts/run.sh in a desktop session." >&2
    exit 1
fi
exec build/src/proftest
