#!/usr/bin/env bash
# The start-up benchmark under Wine (bench/run.py --wine): the program, the
# window of stock widgets with the same content and a bare window, each from
# a folder of its own deployed and stripped as the program's is
# (build-windows/bench-deploy/), timed in turn; with the deployed folders'
# sizes. After build.sh and package.sh, in the prefix of session.sh, which
# the caller has sourced and prepared. Its arguments go to run.py (--runs N).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$PWD/build-windows
triplet=x86_64-w64-mingw32

rm -rf "$build/bench-deploy"
cmake --install "$build" --component bench --prefix "$build/bench-deploy" >/dev/null
find "$build/bench-deploy" -type f \( -name '*.exe' -o -name '*.dll' \) \
    -exec $triplet-strip --strip-debug --strip-unneeded {} +
exec python3 bench/run.py --wine --bin "$build/bench-deploy" --program-folder "$build/deploy" "$@"
