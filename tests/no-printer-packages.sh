#!/usr/bin/env bash
# Checks that what scripts/setup.sh --tests installs, with everything that
# it depends on, holds no printer driver and nothing else that adds print
# queues to the machine's own print system when installed (cups-pdf's
# package adds a "PDF" queue and makes it the default). The tests' print
# servers are private and bring their own backend.
# Usage: tests/no-printer-packages.sh [PACKAGE...]
#   with packages, checks those instead of setup.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($#)); then
    packages=("$@")
else
    mapfile -t packages < <(scripts/setup.sh --tests --list-packages)
fi
# As ensure-packages.sh installs them: without recommends.
installed=("${packages[@]}")
if command -v apt-cache >/dev/null; then
    mapfile -t installed < <(apt-cache depends --recurse --no-recommends --no-suggests \
        --no-conflicts --no-breaks --no-replaces --no-enhances "${packages[@]}" 2>/dev/null |
        grep -v '^ ' | sort -u)
    installed+=("${packages[@]}")
fi
queue_adders='^(printer-driver-.*|cups-pdf|cups-browsed|hplip.*|foomatic-db.*|openprinting-ppds.*)$'
found=$(printf '%s\n' "${installed[@]}" | grep -E "$queue_adders" | sort -u || true)
if [[ -n $found ]]; then
    echo "These packages install printer drivers or add print queues:" >&2
    echo "$found" >&2
    exit 1
fi
echo "No printer driver among ${#installed[@]} packages"
