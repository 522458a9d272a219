#!/usr/bin/env bash
# Builds Stretch Car for phones' browsers and serves it:
#   bash scripts/web.sh                  build, then serve on http://127.0.0.1:8080/
#   bash scripts/web.sh --host 0.0.0.0   serve to the local network too (try it from a phone)
#   bash scripts/web.sh --port N         another port
#   bash scripts/web.sh --build-only     build into build-web/site and stop
#   bash scripts/web.sh --test           build, then run the unit tests under node and the browser
#                                        tests in headless chromium, and stop (CI runs this)
# It installs what it needs (Debian's emscripten, chromium for the browser tests), builds the libraries
# once into a cache outside the clone (scripts/web-libs.sh), builds the game with emscripten into
# build-web/, and puts the page together in build-web/site. STRETCHCAR_WEB_JOBS: parallel compile jobs
# (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
run_tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    --test) serve=0; run_tests=1; shift ;;
    *) echo "web.sh: unknown option $1 (see the comment at the top of scripts/web.sh)" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh
need=()
for p in emscripten dpkg-dev tcl libgtest-dev chromium nodejs fonttools vorbis-tools brotli; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# The browser tests' driver comes from npm (a node from elsewhere brings its own npm).
if [ "$run_tests" = 1 ] && ! command -v npm >/dev/null; then need+=(npm); fi
# nodejs may come from another repository under the same name; any node on the PATH will do.
if [ ${#need[@]} -gt 0 ] && command -v node >/dev/null; then
  for i in "${!need[@]}"; do [ "${need[$i]}" != nodejs ] || unset 'need[i]'; done
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

export NODE_PATH=/usr/share/nodejs
libs=$(bash scripts/web-libs.sh | tail -1)
jobs=${STRETCHCAR_WEB_JOBS:-$(nproc)}
# The assets the page packs: a smaller copy of assets/ (scripts/web-assets.sh).
mkdir -p build-web
bash scripts/web-assets.sh assets build-web/assets
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSTRETCHCAR_WEB_LIBS="$libs" -DSTRETCHCAR_BENCH=OFF -DSTRETCHCAR_TESTS=ON \
  -DSTRETCHCAR_WEB_ASSETS="$(pwd)/build-web/assets" \
  -DSTRETCHCAR_WERROR=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=node >/dev/null
cmake --build build-web -j"$jobs" --target stretchcar

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.js web/manifest.webmanifest web/icon.svg web/*.png "$site/"
cp build-web/stretchcar.js build-web/stretchcar.wasm build-web/stretchcar.data "$site/"
# The page's progress bar counts the bytes of the files the game needs before it starts (as they
# are after decoding: the same whatever the server's compression).
sizes=$(for f in stretchcar.js stretchcar.wasm stretchcar.data; do printf '"%s":%s,' "$f" "$(stat -c %s "$site/$f")"; done)
sed -i "s/@SIZES@/{${sizes%,}}/" "$site/page.js"
build=$(cat "$site"/* | sha256sum | cut -c1-12)
sed "s/@BUILD@/$build/" web/sw.js >"$site/sw.js"
# Compressed once here, served by web/serve.js as the browser accepts (see its comment for other hosts).
for f in "$site"/*; do
  gzip -9 -k -n "$f"
  brotli -q 11 -k "$f"
done
sum() { for f in "$@"; do stat -c %s "$f"; done | awk '{s += $1} END {print s}'; }
plain=$(sum $(ls "$site"/* | grep -v '\.\(gz\|br\)$'))
echo "Built $site: $((plain / 1024)) KiB, $(($(sum "$site"/*.gz) / 1024)) KiB gzipped, $(($(sum "$site"/*.br) / 1024)) KiB with brotli"

if [ "$run_tests" = 1 ]; then
  # The unit tests that matter in a browser (saves, cipher, float text, content), built by emscripten
  # and run under node.
  cmake --build build-web -j"$jobs" --target stretchcar_tests
  (cd build-web && ctest -R '^web\.unit_tests$' --output-on-failure)
  # The browser tests: puppeteer-core as pinned in the lock file, never a browser download.
  if [ ! -d tests/web/node_modules/puppeteer-core ]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
  STRETCHCAR_WEB_SITE="$(pwd)/$site" node --test tests/web
  exit 0
fi
[ "$serve" = 1 ] || exit 0
exec node web/serve.js "$site" --host "$host" --port "$port"
