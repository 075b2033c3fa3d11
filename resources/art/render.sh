#!/bin/sh
# Regenerates the bitmap artwork in resources/ from the SVG sources in this folder.
# Needs Debian packages: librsvg2-bin (rsvg-convert), imagemagick (/usr/bin/convert),
# pngquant, icoutils (icotool), and g++ with qt6-base-dev for scaleemblem.cpp.
#   apt-get install -y --no-install-recommends librsvg2-bin imagemagick pngquant icoutils
set -eu

ART=$(cd "$(dirname "$0")" && pwd)
RES=$(dirname "$ART")
CONVERT=/usr/bin/convert   # Debian's ImageMagick, not whatever else is on PATH
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Emblem: 289 x 283, opaque 24-bit RGB on the teal of the design.
rsvg-convert -w 289 -h 283 "$ART/emblem.svg" -o "$TMP/emblem.png"
"$CONVERT" "$TMP/emblem.png" -background '#008080' -alpha remove -alpha off \
    -strip -define png:color-type=2 -define png:bit-depth=8 "PNG24:$RES/emblem.png"
# ... and at the sizes the questionnaire window shows it at scales 1 and 2,
# scaled from that picture as Qt scales it into the window's label.
g++ -std=c++20 -fPIC "$ART/scaleemblem.cpp" $(pkg-config --cflags --libs Qt6Gui) -o "$TMP/scaleemblem"
"$TMP/scaleemblem" "$RES/emblem.png" 97 97 "$RES/emblem-97.png"
"$TMP/scaleemblem" "$RES/emblem.png" 194 194 "$RES/emblem-194.png"

# Full-colour icons from the scalable master.
for s in 48 64 128 256; do
    mkdir -p "$RES/icons/${s}x$s"
    rsvg-convert -w $s -h $s "$ART/icon.svg" -o "$TMP/icon-$s.png"
    "$CONVERT" "$TMP/icon-$s.png" -strip "PNG32:$RES/icons/${s}x$s/proftest.png"
done
mkdir -p "$RES/icons/scalable"
cp "$ART/icon.svg" "$RES/icons/scalable/proftest.svg"

# 32 px and 16 px: pixel-tuned masters, reduced to a 16-colour palette.
mkdir -p "$RES/icons/32x32"
rsvg-convert -w 32 -h 32 "$ART/icon-32.svg" -o "$TMP/icon-32.png"
pngquant --nofs --strip --force --output "$RES/icons/32x32/proftest.png" 16 "$TMP/icon-32.png"
rsvg-convert -w 16 -h 16 "$ART/icon-16.svg" -o "$TMP/icon-16.png"
mkdir -p "$RES/icons/16x16"
pngquant --nofs --strip --force --output "$RES/icons/16x16/proftest.png" 16 "$TMP/icon-16.png"

# Windows icon: 16 and 32 (16 colours), 48 and 64 (32-bit), 256 (PNG).
icotool -c -o "$RES/proftest.ico" \
    "$RES/icons/16x16/proftest.png" "$RES/icons/32x32/proftest.png" \
    "$RES/icons/48x48/proftest.png" "$RES/icons/64x64/proftest.png" \
    --raw="$RES/icons/256x256/proftest.png"
