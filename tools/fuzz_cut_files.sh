#!/usr/bin/env bash
# Fuzzes the cut-file reader for SECONDS seconds: arbitrary bytes loaded as a cut file by a
# libFuzzer target built with clang, AddressSanitizer and UBSan.
#
#   tools/fuzz_cut_files.sh SECONDS
#
# Builds into $FUZZ_BUILD_DIR (default build/fuzz_cut_files), starts from the committed seeds in
# tests/engine/fuzz/corpus and fails when the fuzzer finds a crash, a leak or a hang; the input
# is then left in the build folder.
set -euo pipefail

seconds=${1:-0}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 SECONDS (a whole number above 0)" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build/fuzz_cut_files}
mkdir -p "$out/corpus" "$out/artifacts"
compiler=${FUZZ_CXX:-clang++-14}
command -v "$compiler" >/dev/null || compiler=clang++
binary="$out/cut_file_fuzzer"
sources=("$root"/engine/*.cpp "$root"/math/*.cpp "$root"/files/*.cpp "$root/tests/engine/fuzz/cut_file_fuzzer.cpp")

stale=0
[[ -x "$binary" ]] || stale=1
for file in "${sources[@]}" "$root"/engine/*.h "$root"/math/*.h "$root"/files/*.h "$0"; do
    [[ "$file" -nt "$binary" ]] && stale=1
done
if [[ $stale == 1 ]]; then
    echo "building $binary"
    "$compiler" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root" "${sources[@]}" -o "$binary"
fi

echo "fuzzing the cut-file reader for $seconds s"
log="$out/fuzz.log"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1
limits=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192)
if "$binary" "${limits[@]}" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
        "$out/corpus" "$root/tests/engine/fuzz/corpus" 2>"$log"; then
    grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" "$log" || true
    echo "no crash, leak or hang found"
else
    status=$?
    echo "the fuzzer stopped (status $status); its inputs are kept in $out/artifacts/" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
