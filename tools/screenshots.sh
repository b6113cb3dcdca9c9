#!/usr/bin/env bash
# Pictures for the README, taken from the real program under a virtual X server: the solid
# with a cut being drawn, copies in flight, and the landed spread.
# Usage: tools/screenshots.sh [build-dir] [output-dir]
# Without an output folder the pictures go to a new temporary folder, so the README's own pictures
# change only when asked: tools/screenshots.sh build docs/images
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$(mktemp -d -t quorlin-pictures.XXXXXX)}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$out"
fi

mkdir -p "$out"
work="$(mktemp -d)"
cp "$build"/bin/*.png "$work"/
(cd "$work" && exec "$build/bin/quorlin" > "$work/console.txt" 2>&1) &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
win=$(xdotool search --sync --onlyvisible --name '^Quorlin$' | head -n 1)
sleep 1

# Window pixel of a point of the solid: eye at (0, 0, 12), 20 degree field of view, 480 rows.
pixel() {  # x y z -> "px py", pulled 3 % towards the centre to stay on the solid
  awk -v x="$1" -v y="$2" -v z="$3" 'BEGIN {
    k = 12 * sin(0.174532925) / cos(0.174532925) / 240; s = 0.97 * 12 / (12 - z);
    printf "%d %d", 320 + x * s / k, 240 - y * s / k }'
}
read -r v0x v0y <<< "$(pixel 1 1 1)"
read -r v1x v1y <<< "$(pixel -1 1 -1)"
read -r v2x v2y <<< "$(pixel -1 -1 1)"
read -r v3x v3y <<< "$(pixel 1 -1 -1)"

# A drag from (x0, y0) to (x1, y1) bowing through the face between them.
drag() {  # x0 y0 x1 y1 release(1/0)
  xdotool mousemove --window "$win" "$1" "$2"; sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for k in $(seq 1 30); do
    read -r x y <<< "$(awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v k="$k" 'BEGIN {
      t = k / 30; bow = 0.35 * 4 * t * (1 - t);
      mx = (a + c) / 2; my = (b + d) / 2;
      x = a + (c - a) * t + (320 - mx) * bow; y = b + (d - b) * t + (240 - my) * bow;
      printf "%d %d", x, y }')"
    xdotool mousemove --window "$win" "$x" "$y"; sleep 0.03
  done
  if [ "$5" = 1 ]; then xdotool mouseup 1; sleep 0.2; fi
}

drag "$v0x" "$v0y" "$v1x" "$v1y" 1
drag "$v1x" "$v1y" "$v2x" "$v2y" 1
drag "$v2x" "$v2y" "$v3x" "$v3y" 0
sleep 0.5
import -window "$win" "$out/cut.png"
xdotool mouseup 1
sleep 4
import -window "$win" "$out/unfolding.png"
sleep 22
import -window "$win" "$out/spread.png"

# A printed net and a tiling sheet, written by the program's own export and rendered as
# poppler renders them for printing.
for kind in net tiling; do
  "$build/bin/quorlin" --export-$kind "$work/$kind.pdf" "$build/bin/gallery/04-two-branches.json" > /dev/null
  pdftoppm -r 36 -png -singlefile "$work/$kind.pdf" "$out/printed-$kind"
done
echo "pictures in $out"
