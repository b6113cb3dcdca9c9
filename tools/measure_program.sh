#!/usr/bin/env bash
# Whole-program figures of the real viewer: time from start to a visible window, and peak
# resident memory after a few seconds of running. Prints figures; judges nothing.
# Usage: tools/measure_program.sh [build-dir] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
runs="${2:-5}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/bin/*.png "$work"/ 2>/dev/null || true

total=0
for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  (cd "$work" && exec "$build/bin/quorlin" > /dev/null 2>&1) &
  pid=$!
  xdotool search --sync --onlyvisible --name '^Quorlin$' > /dev/null
  shown=$(date +%s%N)
  ms=$(( (shown - start) / 1000000 ))
  total=$(( total + ms ))
  echo "run $run: window visible after $ms ms"
  if [ "$run" -eq "$runs" ]; then
    sleep 3
    echo "peak resident memory after 3 s: $(grep VmHWM /proc/$pid/status | awk '{print $2, $3}')"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
echo "mean start-up to visible window: $(( total / runs )) ms over $runs runs"
