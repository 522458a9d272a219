#!/usr/bin/env bash
# The files a desktop reads about the game pass their validators, the icon comes in every size it
# claims, and the manual page describes exactly the options --help lists.
set -euo pipefail
bin="$1"
build="$(dirname "$bin")"
id=$(sed -n 's/^STRETCHCAR_APP_ID:STRING=//p' "$build/CMakeCache.txt")
dist="$build/dist"
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "$tool is missing (bash scripts/deps.sh installs it)"; exit 1; }
done
desktop-file-validate "$dist/$id.desktop"
appstreamcli validate --no-net --explain "$dist/$id.metainfo.xml"
grep -qxF "Icon=$id" "$dist/$id.desktop"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$dist/$id.metainfo.xml"

# Each PNG is square at its folder's size (width and height from the PNG header).
icons="$build/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$icons/${size}x${size}/apps/$id.png"
  [ -s "$png" ] || { echo "missing icon $png"; exit 1; }
  read -r w h < <(od -An -t u1 -j 16 -N 8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || { echo "$png is ${w}x${h}"; exit 1; }
done
svg="$icons/scalable/apps/$id.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" && tail -1 "$svg" | grep -qxF '</svg>' ||
  { echo "$svg is not a whole SVG picture"; exit 1; }

# Options: those of --help against the entries of the manual page (.TP items naming \-\-options).
"$bin" --help | grep -oE '^ +(-h,)?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+' | sort -u >"$build/dist/help-options.txt"
awk 'item { print; item = 0 } /^\.TP/ { item = 1 }' "$dist/stretchcar.6" | sed 's/\\-/-/g' |
  grep -oE -- '--[a-z0-9-]+' | sort -u >"$build/dist/man-options.txt"
if ! diff -u --label "stretchcar --help" --label "stretchcar.6" "$build/dist/help-options.txt" "$build/dist/man-options.txt"; then
  echo "the manual page (dist/stretchcar.6.in) and --help list different options"
  exit 1
fi
echo "desktop files: entry, metainfo and $(wc -l <"$build/dist/help-options.txt") options in the manual page check out"
