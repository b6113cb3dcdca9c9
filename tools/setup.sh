#!/usr/bin/env bash
# Installs the Debian packages Quorlin needs (only those missing), then configures and builds.
# Usage: tools/setup.sh run|test|web   (run: what the viewer needs; test: everything for the
# suite, the browser build's tools too; web: what the browser build needs, and the pictures)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
purpose="${1:-run}"

build_packages=(g++ cmake make libgtest-dev libbenchmark-dev freeglut3-dev libglu1-mesa-dev
  nlohmann-json3-dev libcairo2-dev libfontconfig-dev
  libgl-dev libgl1-mesa-dri libpng-dev libjpeg-dev zlib1g-dev libx11-dev)
# libcgal-dev: only the triangulation benchmark compares against it. openbox: a light window
# manager, for the full-screen journey under one.
test_packages=(xvfb xauth xdotool imagemagick clang libclang-rt-14-dev x11-utils poppler-utils
  librsvg2-bin libcgal-dev openbox)
# The browser build: emscripten compiles the page, Chromium runs its journeys.
web_packages=(emscripten chromium)

packages=("${build_packages[@]}")
if [ "$purpose" = test ]; then packages+=("${test_packages[@]}" "${web_packages[@]}"); fi
if [ "$purpose" = web ]; then packages+=("${web_packages[@]}"); fi
# npm comes with some builds of nodejs and separately with Debian's.
if [ "$purpose" != run ] && ! command -v npm > /dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
if [ "$purpose" = test ]; then
  cmake --build "$here/build" -j "$jobs"
elif [ "$purpose" = web ]; then
  cmake --build "$here/build" -j "$jobs" --target quorlin_images quorlin_gallery
else
  cmake --build "$here/build" -j "$jobs" --target quorlin quorlin_images
fi
