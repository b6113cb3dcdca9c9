#!/usr/bin/env bash
# Runs every benchmark and the whole-program measurement, printing figures (nothing is judged).
# Usage: tools/run_benchmarks.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

quiet() { grep -E '^(BM_|Benchmark|---|Run on|Load Average)' || true; }
opts=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true)

for bench in engine/engine_capture_bench triangulate/triangulate_bench pipeline/pipeline_bench \
             texture/texture_bench render/render_bench; do
  echo "== $bench"
  "$build/bench/$bench" "${opts[@]}" 2>/dev/null | quiet
done
echo "== whole program"
"$here/tools/measure_program.sh" "$build" 5
