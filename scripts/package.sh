#!/usr/bin/env bash
# Builds the Debian package build-deb/stretchcar_<version>_<arch>.deb and checks it: the game built
# with Debian's build flags into build-deb/, installed the way Debian lays out its games
# (/usr/games/stretchcar, assets in /usr/share/games/stretchcar), the runtime libraries found by
# dpkg-shlibdeps, the bundled DejaVu fonts replaced by links to Debian's fonts-dejavu-core, then lintian
# (no errors allowed) and a headless run of the unpacked package through the first stage.
#
#   bash scripts/package.sh                 (JOBS=N sets the build's parallel jobs; default: nproc)
#   bash scripts/package.sh --fresh-debian  also installs the package with apt into a new minimal
#                                           Debian 12 (mmdebstrap, as root, from the Debian mirror) and
#                                           plays the first stage there: build-deb/fresh-debian/
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
fresh=0
[ "${1:-}" = "--fresh-debian" ] && fresh=1
bash scripts/deps.sh --package
out="$src/build-deb"
jobs="${JOBS:-$(nproc)}"
maintainer="${STRETCHCAR_MAINTAINER:-Stretch Car maintainers <maintainers@users.noreply.c-seed-f34760c4.example>}"
# Dates in the package come from the last commit, so the same commit gives the same package.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"

# Debian's hardening and reproducibility flags.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=None -DSTRETCHCAR_TESTS=OFF -DSTRETCHCAR_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS) -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS) -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DSTRETCHCAR_INSTALL_ASSETSDIR=share/games/stretchcar \
  >/dev/null
# Only what the package holds: the game and its icon.
cmake --build "$out" -j"$jobs" --target stretchcar appicon
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$out/stretchcar_${version}_${arch}.deb"

stage="$out/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$out" >/dev/null
# Stripped as Debian's packaging helpers do (the debug information is not shipped).
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$stage/usr/games/stretchcar"
assets="$stage/usr/share/games/stretchcar"
[ -x "$stage/usr/games/stretchcar" ] && [ -f "$assets/scenes/Main.json" ] || { echo "package.sh: unexpected install layout"; exit 1; }

# The fonts are Debian's own DejaVu: link to fonts-dejavu-core's copies instead of a second one.
for font in "$assets"/fonts/DejaVu*.ttf; do
  name=$(basename "$font")
  system="/usr/share/fonts/truetype/dejavu/$name"
  [ -f "$system" ] || { echo "package.sh: $system is missing (fonts-dejavu-core)"; exit 1; }
  rm "$font"
  ln -s "$(realpath -m --relative-to=/usr/share/games/stretchcar/fonts "$system")" "$font"
done

doc="$stage/usr/share/doc/stretchcar"
mkdir -p "$doc"
date_rfc=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
cat >"$doc/changelog" <<CHANGELOG
stretchcar ($version) unstable; urgency=medium

  * Package of the game built from its own repository (scripts/package.sh).

 -- $maintainer  $date_rfc
CHANGELOG
gzip -9n "$doc/changelog"
cp dist/copyright "$doc/copyright"
gzip -9n "$stage"/usr/share/man/man6/stretchcar.6

# Ownership and modes as a package wants them (dpkg-deb makes everything root's).
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/stretchcar"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# Runtime libraries: dpkg-shlibdeps reads them off the executable (it wants a debian/control beside it).
shlib="$out/shlibdeps"
rm -rf "$shlib"
mkdir -p "$shlib/debian"
printf 'Source: stretchcar\n\nPackage: stretchcar\nArchitecture: any\n' >"$shlib/debian/control"
depends=$(cd "$shlib" && dpkg-shlibdeps -O "$stage/usr/games/stretchcar" 2>"$shlib/warnings" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no libraries"; cat "$shlib/warnings"; exit 1; }

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: stretchcar
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends, fonts-dejavu-core
Recommends: xdg-utils
Section: games
Priority: optional
Description: draw a stroke, stretch the car, reach the goal
 Stretch Car is a casual game played in portrait with one finger or the
 mouse. Draw a stroke and it becomes the stretched body of a little
 motorised car: the front of the car travels along your stroke, the back
 catches up, and the car drives on. With well-placed strokes the car
 crosses gaps, walls, lava, saws and conveyor belts to each stage's goal.
 .
 Coins buy engine power, coin income and car skins, and a stage-clear
 gauge wins more skins. Progress is saved with a backup copy.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
rm -f "$out"/stretchcar_*.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package.sh: built $deb"
echo "  Depends: $depends, fonts-dejavu-core"

# lintian: errors fail the package; warnings and notes are printed.
lintian --fail-on error --display-info "$deb" || { echo "package.sh: lintian found errors"; exit 1; }

# The unpacked package plays the first stage from an unrelated folder with its own assets (with the
# fonts of fonts-dejavu-core beside it, as an installation would have them).
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check/root"
mkdir -p "$check/root/usr/share/fonts/truetype"
cp -r /usr/share/fonts/truetype/dejavu "$check/root/usr/share/fonts/truetype/"
mkdir -p "$check/work"
(cd "$check/work" && HOME="$check/home" "$check/root/usr/games/stretchcar" --headless --autoplay --stage-number 1 \
  --data-dir "$check/data" --frames 1400 --verbose --events "$check/events.jsonl" 2>"$check/log") ||
  { echo "package.sh: the packaged game failed"; tail -5 "$check/log"; exit 1; }
grep -qxF "assets from $check/root/usr/share/games/stretchcar" "$check/log" &&
  grep -q '"notice":"level_completed","stage":1' "$check/events.jsonl" ||
  { echo "package.sh: the packaged game did not clear stage 1 with its own assets"; exit 1; }
echo "package.sh: the unpacked package cleared stage 1"

[ $fresh -eq 1 ] || exit 0
# A fresh Debian 12: apt resolves the package's dependencies from the mirror, then the installed game
# (found on the PATH a user has) plays the first stage headless; its log, events and a picture are
# copied out.
result="$out/fresh-debian"
rm -rf "$result"
mkdir -p "$result"
play='mkdir -p /tmp/w && cd /tmp/w && PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/tmp/w stretchcar --headless \
  --autoplay --stage-number 1 --data-dir d --frames 1400 --verbose --events events.jsonl --screenshot-every 1000 \
  --screenshot-dir shots 2>log'
mmdebstrap --variant=apt --mode=root --quiet \
  --customize-hook="copy-in $deb /tmp" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb") >/dev/null" \
  --customize-hook="chroot \"\$1\" sh -c '$play'" \
  --customize-hook="copy-out /tmp/w/log /tmp/w/events.jsonl /tmp/w/shots $result" \
  bookworm /dev/null
grep -qxF "assets from /usr/share/games/stretchcar" "$result/log" &&
  grep -q '"notice":"level_completed","stage":1' "$result/events.jsonl" ||
  { echo "package.sh: the game installed on a fresh Debian 12 did not clear stage 1"; tail -5 "$result/log"; exit 1; }
echo "package.sh: installed with apt on a fresh Debian 12, the game cleared stage 1 ($result)"
