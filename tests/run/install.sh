#!/usr/bin/env bash
# The installed game plays on its own: `cmake --install` into a temporary prefix, the tree moved
# elsewhere, and the installed executable started from an unrelated folder (holding a decoy "assets"
# folder it must not use) clears the first stage with its own assets and saves.
set -euo pipefail
bin="$1"
build="$(dirname "$bin")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
id=$(sed -n 's/^STRETCHCAR_APP_ID:STRING=//p' "$build/CMakeCache.txt")

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
root="$tmp/moved"
missing=0
for f in bin/stretchcar share/stretchcar/scenes/Main.json share/stretchcar/fonts/DejaVuSans.ttf \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/stretchcar.6 \
    "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png" \
    "share/icons/hicolor/512x512/apps/$id.png"; do
  [ -e "$root/$f" ] || { echo "not installed: $f"; missing=1; }
done
[ $missing -eq 0 ]
[ -x "$root/bin/stretchcar" ] || { echo "bin/stretchcar is not executable"; exit 1; }

mkdir -p "$tmp/work/assets"
cd "$tmp/work"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" "$root/bin/stretchcar" --headless --autoplay --stage-number 1 \
  --data-dir "$tmp/data" --frames 1400 --verbose --events "$tmp/events.jsonl" 2>"$tmp/log" || {
  echo "the installed game failed:"; tail -5 "$tmp/log"; exit 1; }
if ! grep -qxF "assets from $root/share/stretchcar" "$tmp/log"; then
  echo "the installed game did not use its installed assets:"; grep 'assets from' "$tmp/log" || true; exit 1
fi
grep -q '"notice":"level_completed","stage":1' "$tmp/events.jsonl" || { echo "stage 1 not cleared"; exit 1; }
grep -q '"event":"save","stage":2' "$tmp/events.jsonl" || { echo "no save after the clear"; exit 1; }
[ -s "$tmp/data/Main_Data.tavik" ] || { echo "no save file in the data folder"; exit 1; }
# --assets still wins over the installed copy.
cp -r "$root/share/stretchcar" "$tmp/other-assets"
"$root/bin/stretchcar" --headless --frames 2 --verbose --assets "$tmp/other-assets" --data-dir "$tmp/data2" 2>"$tmp/log2"
grep -qxF "assets from $tmp/other-assets" "$tmp/log2" || { echo "--assets was not used"; exit 1; }
echo "install: the installed game cleared stage 1 with its own assets from $root"
