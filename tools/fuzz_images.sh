#!/usr/bin/env bash
# Fuzzes the image readers for SECONDS seconds in all: arbitrary bytes loaded as BMP, PNG and
# JPEG by a libFuzzer target built with clang, AddressSanitizer and UBSan.
#
#   tools/fuzz_images.sh SECONDS
#
# Builds into $FUZZ_BUILD_DIR (default build/fuzz_images) apart from the CMake build, starts
# from the committed seeds in tests/texture/fuzz/corpus and fails when the fuzzer finds a
# crash, a leak or a hang; the input is then left in the build folder and belongs, once the
# fault is mended, in tests/texture/fuzz/regressions, which the unit tests replay.
set -euo pipefail

seconds=${1:-}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The loads need a GL context, so an X display.
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

out=${FUZZ_BUILD_DIR:-$root/build/fuzz_images}
mkdir -p "$out/obj" "$out/corpus" "$out/artifacts" "$out/scratch"

compiler=${FUZZ_CXX:-clang++-14}
command -v "$compiler" >/dev/null || compiler=clang++
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$root" -I/usr/include/libpng16)
# The desktop's readers, as texture/ builds them (the browser's take pixels the page decoded),
# and the file helpers they read through.
sources=()
for src in "$root"/texture/*.cpp "$root"/files/*.cpp; do
    [[ "$src" == */browser_readers.cpp ]] || sources+=("$src")
done
sources+=("$root/tests/texture/fuzz/load_every_ending.cpp" "$root/tests/texture/fuzz/load_image_fuzzer.cpp")
binary="$out/load_image_fuzzer"

# Rebuilt only when a source or header changed since the last build.
needs_build() {
    [[ -x "$binary" ]] || return 0
    local file
    for file in "${sources[@]}" "$root"/texture/*.h "$root"/files/*.h "$root"/tests/texture/fuzz/*.h "$0"; do
        [[ "$file" -nt "$binary" ]] && return 0
    done
    return 1
}

if needs_build; then
    echo "building $binary"
    objects=()
    for src in "${sources[@]}"; do
        obj="$out/obj/$(basename "${src%.cpp}").o"
        "$compiler" "${flags[@]}" -c "$src" -o "$obj"
        objects+=("$obj")
    done
    "$compiler" -fsanitize=fuzzer,address,undefined "${objects[@]}" -o "$binary" \
        -lpng16 -ljpeg -lz -lglut -lGLU -lGL
fi

echo "fuzzing the image readers for $seconds s"
# Leaks are looked for after every input. Not at exit: the GL driver is unloaded by then and
# the window memory it kept shows up as lost. Each input must finish within 10 s and 2 GB.
TEXTURE_FUZZ_SCRATCH="$out/scratch" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ASAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0:allocator_may_return_null=1 \
"$binary" "$out/corpus" "$root/tests/texture/fuzz/corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$out/artifacts/" -print_final_stats=1 2>"$out/fuzz.log" || {
    status=$?
    tail -40 "$out/fuzz.log" >&2
    echo "the fuzzer stopped with status $status; inputs left in $out/artifacts/" >&2
    exit 1
}
grep -E "^stat::(number_of_executed_units|peak_rss_mb|new_units_added)" "$out/fuzz.log" || true
echo "no crash, leak or hang found"
