#!/bin/sh
# What scripts/windows/deb-src.sh would add for the sources in apt/: a deb-src
# twin of each enabled Debian bookworm entry, deb822 and one-line alike, with
# its components and key; nothing for disabled stanzas, other releases, other
# vendors' suites, existing deb-src lines or its own earlier file.
set -eu
here=$(dirname "$0")
APT_SOURCES_DIR=$here/apt DEBIAN_CODENAME=bookworm "$1" --dry-run >"$2"
diff -u "$here/expected.sources" "$2"
