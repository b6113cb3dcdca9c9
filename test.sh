#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the tests, the
# same tests under AddressSanitizer and UBSan, the browser build's tests, and a short bounded
# fuzzing pass.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh" test

with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

jobs="$(nproc 2>/dev/null || echo 2)"

# The end-to-end journeys share one virtual X server and run one at a time; they wait on the
# frames the program reports drawing, not on the clock, so a slow machine only makes them slower.
run_suite() {  # build-dir
  with_display ctest --test-dir "$1" --output-on-failure -j "$jobs" -LE "e2e|stress"
  with_display ctest --test-dir "$1" --output-on-failure -L e2e
}

echo "== Tests"
run_suite "$here/build"

echo "== Tests under AddressSanitizer and UBSan"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUORLIN_SANITIZE=ON \
  -DQUORLIN_BENCH=OFF > /dev/null
cmake --build "$here/build-asan" -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1
run_suite "$here/build-asan"
with_display ctest --test-dir "$here/build-asan" --output-on-failure -L stress

echo "== The browser build"
"$here/web/test.sh"

if [ -x "$here/tools/fuzz_images.sh" ]; then
  echo "== Fuzzing the image readers"
  "$here/tools/fuzz_images.sh" 60
fi
echo "== Fuzzing the cut-file reader"
"$here/tools/fuzz_cut_files.sh" 20
