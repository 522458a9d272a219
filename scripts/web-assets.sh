#!/usr/bin/env bash
# Puts together the assets the browser build packs into stretchcar.data, smaller than the desktop's:
#   bash scripts/web-assets.sh SOURCE DEST
# - the fonts are cut down to the glyphs the game can show (Latin, punctuation, the signs its texts use
#   and every other character found in the asset files), with fontTools' pyftsubset;
# - the WAV sound effects are encoded as Ogg Vorbis under their own names (the game's decoder tells the
#   two apart by their first bytes, so the game's references stay as they are), with oggenc;
# - what a page cannot reach is left out: the developers' gallery scenes and their pictures (--scene is
#   not offered by the page), the simulated phones (--device), notes.
# DEST is replaced whole. DEST.stamp holds a hash of what DEST holds and is rewritten only when that
# changes, so the link that packs the assets (which depends on the stamp) runs again only then.
set -euo pipefail
src=${1:?usage: web-assets.sh SOURCE DEST}
dest=${2:?usage: web-assets.sh SOURCE DEST}
for tool in pyftsubset oggenc; do
  command -v "$tool" >/dev/null || { echo "web-assets: $tool is missing (scripts/web.sh installs it)" >&2; exit 1; }
done

rm -rf "$dest"
mkdir -p "$dest"
# Everything but what no page can reach.
(cd "$src" && find . -type f \
  ! -name '*.md' ! -path './gallery/*' ! -name 'Devices.json' \
  ! -path './scenes/Gallery.json' ! -path './scenes/CarGallery.json' ! -path './scenes/CarTest.json' \
  ! -path './scenes/HudPreview.json' -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$dest/$(dirname "$f")"
    case "$f" in
      *.ttf | *.wav) ;;  # made below
      *) cp "$src/$f" "$dest/$f" ;;
    esac
  done

# The glyphs: printable ASCII, Latin-1, the usual punctuation (dashes, quotes, ellipsis), arrows, the
# mathematical signs, and whatever else the asset files write, as characters or as JSON's \uXXXX
# escapes (the HUD's settings gear is "\u2699").
found=$(find "$src" -type f \( -name '*.json' -o -name '*.txt' \) -exec cat {} + |
  { LC_ALL=C.UTF-8 grep -oP '[^\x00-\x7F]' || true; } | sort -u |
  while IFS= read -r c; do LC_ALL=C.UTF-8 printf 'U+%04X,' "'$c"; done)
found="$found$(find "$src" -type f -name '*.json' -exec cat {} + |
  { grep -oE '\\u[0-9A-Fa-f]{4}' || true; } | cut -c3- | tr 'a-f' 'A-F' | sort -u | sed 's/^/U+/' | tr '\n' ',')"
unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+2264,U+2265,U+FFFD,${found%,}"
(cd "$src" && find . -type f -name '*.ttf') | while IFS= read -r f; do
  pyftsubset "$src/$f" --unicodes="$unicodes" --layout-features='*' --drop-tables+=FFTM --output-file="$dest/$f"
done

# The sound effects, mono speech-grade clips: quality 4 is transparent for them.
(cd "$src" && find . -type f -name '*.wav') | while IFS= read -r f; do
  oggenc -Q -q 4 -o "$dest/$f" "$src/$f"
done

hash=$( (cd "$dest" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-16)
if [ "$(cat "$dest.stamp" 2>/dev/null)" != "$hash" ]; then echo "$hash" >"$dest.stamp"; fi
echo "Web assets in $dest ($(du -sk "$dest" | cut -f1) KiB; $(du -sk "$src" | cut -f1) KiB on the desktop)"
