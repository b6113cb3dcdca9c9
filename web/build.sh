#!/usr/bin/env bash
# The browser build: installs what is missing (Debian's emscripten and Chromium, the npm
# packages of the browser journeys), then compiles the same sources with emscripten into
# build-web/site, a folder of static files that any web server can serve.
# Usage: web/build.sh [--tests]   (--tests also builds the model's tests to run under node)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests=OFF
if [ "${1:-}" = --tests ]; then tests=ON; fi

# Debian packages, and the seven pictures and the gallery drawn by the desktop build's generators.
"$here/tools/setup.sh" web

# puppeteer-core drives the installed Chromium: it must not download a browser of its own.
if [ ! -d "$here/web/node_modules/puppeteer-core" ]; then
  (cd "$here/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# Debian's emcc finds its JavaScript tools (acorn, terser) only there.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc 2>/dev/null || echo 2)"
build="$here/build-web"
emcmake cmake -S "$here/web" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORLIN_WEB_TESTS="$tests" \
  > /dev/null
cmake --build "$build" -j "$jobs"

site="$build/site"
cp "$here/web/index.html" "$site/"
# The gallery of cuts, with the list of its files that the page reads first.
rm -rf "$site/gallery"
mkdir -p "$site/gallery"
(cd "$here/build/bin/gallery" && cp -- *.json "$site/gallery/" && ls -- *.json > "$site/gallery/list.txt")
# The service worker that keeps the site for offline use: every file of the site, and a
# version that changes whenever one of them does.
files="$(cd "$site" && find . -type f ! -name sw.js ! -name '*.map' | sed 's|^\./||' | LC_ALL=C sort)"
version="$(cd "$site" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-16)"
list="$(printf '%s\n' $files | sed 's|.*|"&"|' | paste -sd, -)"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$list]|" "$here/web/service_worker.js" > "$site/sw.js"
echo "The page is in $site; serve that folder with any web server, for example:"
echo "  python3 -m http.server --directory $site 8000   # then open http://localhost:8000/"
