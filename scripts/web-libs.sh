#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, FreeType, zlib, Box2D, pugixml,
# Nettle, Ogg, Vorbis) with Debian's emscripten from Debian's own source packages, into a cache
# outside the clone. The cache folder is named after the emscripten version, the source package
# versions and this recipe, so it is built once and again only when one of them changes.
# Prints the prefix (include/, lib/) on its last line. Header-only libraries (nlohmann-json, glm, stb,
# CLI11) are linked in from /usr/include, one folder each (the whole of /usr/include would shadow
# emscripten's own C library headers).
#
# Environment: STRETCHCAR_WEB_CACHE (default $XDG_CACHE_HOME/stretchcar-web, else ~/.cache/stretchcar-web),
# STRETCHCAR_WEB_JOBS (parallel compile jobs, default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)

SOURCES=(libsdl2 libsdl2-ttf freetype zlib box2d pugixml nettle libogg libvorbis)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Debian's source packages: a deb-src entry for the suite this machine runs.
deb_src_file=/etc/apt/sources.list.d/stretchcar-web-src.sources
if ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then
  if [ ! -f "$deb_src_file" ]; then
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "Adding Debian source packages for $suite ($deb_src_file)" >&2
    $SUDO tee "$deb_src_file" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  $SUDO apt-get update -qq
fi

versions=""
for p in "${SOURCES[@]}"; do
  # (The readers take all their input: a reader that stops early breaks the pipe under pipefail.)
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ && v == "" {v = $2} END {print v}')
  [ -n "$v" ] || { echo "web-libs: no Debian source package $p" >&2; exit 1; }
  versions+="$p=$v "
done
emver=$(emcc --version | sed -n 1p)
recipe=$(sha256sum "$0" | cut -c1-16)
key=$(printf '%s\n%s\n%s\n' "$emver" "$versions" "$recipe" | sha256sum | cut -c1-16)
cache=${STRETCHCAR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stretchcar-web}
prefix="$cache/libs-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${STRETCHCAR_WEB_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
# Optimised for size, as the game is: a phone downloads every byte before the title shows. The ones
# that run every frame or decode the sounds at start-up (Box2D, Ogg, Vorbis) keep -O2 (the last -O of a
# command line is the one that counts).
COPT="-Oz"
CXXOPT="-Oz -fexceptions"
CMAKE_SIZE=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG")
rm -rf "$prefix" "$cache/build-$key"
mkdir -p "$prefix/include" "$prefix/lib" "$cache/src" "$cache/build-$key"
work="$cache/build-$key"
echo "Building the browser libraries into $prefix (once; $versions)" >&2

# Unpacks Debian source package $1 (with Debian's patches) and prints its folder.
unpack() {
  (cd "$cache/src" && ls "$1"_*.dsc >/dev/null 2>&1 || apt-get source -qq --download-only "$1" >/dev/null 2>&1 ||
    { echo "web-libs: apt-get source $1 failed" >&2; exit 1; })
  local dsc
  dsc=$(ls -t "$cache/src/$1"_*.dsc | sed -n 1p)
  dpkg-source --no-check -x "$dsc" "$work/$1" >/dev/null
  echo "$work/$1"
}

# Compiles the listed sources with emcc into $prefix/lib/lib$1.a. $2: extra flags.
archive() {
  local name=$1 flags=$2
  shift 2
  local objs=() i=0
  mkdir -p "$work/obj-$name"
  for src in "$@"; do
    i=$((i + 1))
    local obj="$work/obj-$name/$i.o"
    local compiler=emcc opt=$COPT
    case "$src" in *.cpp | *.cc) compiler=em++ opt=$CXXOPT ;; esac
    # shellcheck disable=SC2086
    echo "$compiler $opt $flags -c $src -o $obj"
    objs+=("$obj")
  done | xargs -P "$jobs" -I{} sh -c '{}' >&2
  emar rcs "$prefix/lib/lib$name.a" "$work/obj-$name"/*.o
}

# zlib
d=$(unpack zlib)
archive z "-I$d -DHAVE_UNISTD_H -DHAVE_STDARG_H" "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$d"/zlib.h "$d"/zconf.h "$prefix/include/"

# FreeType with only what the game's fonts need: TrueType outlines (hinted by their own bytecode, so
# no auto-hinter), the sfnt tables and the anti-aliased rasteriser. No other font formats, no
# compressed, variable, colour or SVG fonts, no glyph names.
d=$(unpack freetype)
cat >"$d/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES \
  FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK \
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES \
  TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
  sed -i -E "s@^#define ${option}\b.*@/* #undef ${option} */@" "$d/include/freetype/config/ftoption.h"
done
emcmake cmake -S "$d" -B "$work/freetype-build" "${CMAKE_SIZE[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DBUILD_SHARED_LIBS=OFF >/dev/null
cmake --build "$work/freetype-build" -j"$jobs" >/dev/null
cmake --install "$work/freetype-build" >/dev/null

# SDL2 (video on a WebGL canvas, events, timers, game controllers; no threads, so no
# SharedArrayBuffer is needed). Not what the game takes from elsewhere (sound is OpenAL's) or never
# asks for (haptic devices, sensors, power, locale, URLs).
d=$(unpack libsdl2)
emcmake cmake -S "$d" -B "$work/sdl2-build" "${CMAKE_SIZE[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >/dev/null
cmake --build "$work/sdl2-build" -j"$jobs" >/dev/null
cmake --install "$work/sdl2-build" >/dev/null

# SDL2_ttf: one source file over SDL2 and FreeType.
d=$(unpack libsdl2-ttf)
archive SDL2_ttf "-I$prefix/include/SDL2 -I$prefix/include/freetype2" "$d/SDL_ttf.c"
cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"

# Box2D
d=$(unpack box2d)
mapfile -t box2d_sources < <(find "$d/src" -name '*.cpp' | sort)
archive box2d "-I$d/include -I$d/src -O2" "${box2d_sources[@]}"
cp -r "$d/include/box2d" "$prefix/include/"

# pugixml
d=$(unpack pugixml)
archive pugixml "" "$d/src/pugixml.cpp"
cp "$d/src/pugixml.hpp" "$d/src/pugiconfig.hpp" "$prefix/include/"

# Nettle: the AES and CBC of the save cipher (no public-key part, no assembler).
d=$(unpack nettle)
# The unpacked files share one time stamp; make must not think the autotools output stale.
(cd "$d" && touch aclocal.m4 configure config.h.in stamp-h.in Makefile.in && CFLAGS="$COPT" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-assembler \
  --disable-shared --disable-public-key --disable-openssl --disable-documentation --disable-fat >/dev/null 2>&1 &&
  emmake make -j"$jobs" libnettle.a >/dev/null)
cp "$d/libnettle.a" "$prefix/lib/"
mkdir -p "$prefix/include/nettle"
cp "$d"/*.h "$prefix/include/nettle/"

# Ogg and Vorbis (the decoder of the game's OGG sounds).
d=$(unpack libogg)
# Its configure knows no emscripten; all it would make is the fixed-width types header.
cat >"$d/include/ogg/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
archive ogg "-I$d/include -O2" "$d"/src/{bitwise,framing}.c
mkdir -p "$prefix/include/ogg"
cp "$d"/include/ogg/{ogg.h,os_types.h,config_types.h} "$prefix/include/ogg/"
d=$(unpack libvorbis)
vorbis_sources=()
for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0 \
  registry codebook sharedbook lookup bitrate vorbisfile; do vorbis_sources+=("$d/lib/$f.c"); done
archive vorbis "-I$d/include -I$d/lib -I$prefix/include -O2" "${vorbis_sources[@]}"
cp -r "$d/include/vorbis" "$prefix/include/"

# OpenAL is emscripten's own (its functions, over Web Audio); the headers are OpenAL Soft's from Debian,
# since the game also names OpenAL Soft's extensions (loopback, pausing), asked for at run time.
mkdir -p "$prefix/include/AL"
cp /usr/include/AL/{al.h,alc.h,alext.h,efx.h} "$prefix/include/AL/"

# Header-only libraries from the machine's own Debian packages.
for h in nlohmann glm stb CLI; do
  [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$prefix/include/$h"
done

rm -rf "$work"
printf '%s\n' "$versions" "$emver" >"$prefix/complete"
echo "$prefix"
