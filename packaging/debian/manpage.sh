#!/bin/sh
# Makes a compressed manual page from what the built program's --help prints.
# Usage: manpage.sh PROGRAM VERSION DATE ENGLISH-TEXTS-OR-EMPTY OUTPUT.gz
set -eu
program=$1 version=$2 date=$3 english=$4 output=$5
here=$(dirname "$0")
# --help is answered before any display is opened; none is offered.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$program" --help)
printf '%s\n' "$help" |
    awk -v version="$version" -v date="$date" -v english="$english" -f "$here/manpage.awk" >"$output.tmp"
gzip -9n <"$output.tmp" >"$output"
rm -f "$output.tmp"
