#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format, and names the lines that
# do not; clang-format -i FILE mends them. The version is fixed because
# clang-format's output changes between versions.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages clang-format-14 git

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
