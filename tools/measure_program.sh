#!/usr/bin/env bash
# Whole-program figures of the real viewer: time from start to the first frame on the screen
# (the first buffer swap, stamped by a small library preloaded into the program), and peak
# resident memory after a few seconds of running. Prints figures; judges nothing.
# Usage: tools/measure_program.sh [build-dir] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-5}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

stamp_lib="$build/lib/libfirst_swap_stamp.so"
[ -f "$stamp_lib" ] || { echo "missing $stamp_lib: build the project first" >&2; exit 1; }

work="$(mktemp -d)"
# One client stays connected throughout: otherwise the X server resets whenever a run's program
# ends, and the next one can find the display closed.
xprop -root -spy > /dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
cp "$build"/bin/*.png "$work"/ 2>/dev/null || true

total=0
for run in $(seq 1 "$runs"); do
  stamp="$work/first-swap.$run"
  start=$(date +%s%N)
  (cd "$work" && QUORLIN_SWAP_STAMP="$stamp" LD_PRELOAD="$stamp_lib" exec "$build/bin/quorlin" > /dev/null 2> "$work/stderr.$run") &
  pid=$!
  # Only waits for the stamp to be written; the figure is the stamp itself.
  for _ in $(seq 1 2000); do
    [ -s "$stamp" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ ! -s "$stamp" ]; then
    echo "run $run: no frame (the program ended, or 20 s passed); the program said:" >&2
    cat "$work/stderr.$run" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  ms=$(( ($(cat "$stamp") - start) / 1000000 ))
  total=$(( total + ms ))
  echo "run $run: first frame swapped after $ms ms"
  if [ "$run" -eq "$runs" ]; then
    sleep 3
    echo "peak resident memory after 3 s: $(grep VmHWM /proc/$pid/status | awk '{print $2, $3}')"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
echo "mean start-up to the first buffer swap: $(( total / runs )) ms over $runs runs"
