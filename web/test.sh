#!/usr/bin/env bash
# The browser build's tests: the model's tests compiled with emscripten and run under node,
# then the browser journeys, puppeteer-core driving Debian's Chromium on the built page.
# Skipped, with a message, only when the browser toolchain cannot be installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if ! "$here/tools/setup.sh" web > /dev/null || ! command -v emcc > /dev/null ||
   ! command -v chromium > /dev/null; then
  echo "SKIPPED: browser tests: emscripten or Chromium could not be installed (tools/setup.sh web)"
  exit 0
fi
if [ ! -d "$here/web/node_modules/puppeteer-core" ] &&
   ! (cd "$here/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error); then
  echo "SKIPPED: browser tests: the npm packages of web/package-lock.json could not be installed"
  exit 0
fi

log="$(mktemp)"
if ! "$here/web/build.sh" --tests > "$log" 2>&1; then
  tail -n 60 "$log"
  rm -f "$log"
  echo "FAILED: the browser build (web/build.sh --tests)"
  exit 1
fi
rm -f "$log"
echo "== The model's tests, built with emscripten, under node"
ctest --test-dir "$here/build-web" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" \
  -R "$(cat "$here/build-web/model_tests.txt")"
echo "== Browser journeys in headless Chromium"
QUORLIN_SITE="$here/build-web/site" node --test "$here/web/tests/"
