#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Quorlin viewer. It needs a screen: without one it
# says so before installing or building anything.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${DISPLAY:-}" ]; then
  echo "Quorlin needs a display, and DISPLAY is not set."
  echo "Start it from a graphical session (a desktop, or ssh -X). A virtual X server (xvfb-run)"
  echo "shows nothing: it is only for the tests and tools/screenshots.sh."
  exit 1
fi

"$here/tools/setup.sh" run

# Started from here, so that saved cuts, prints and dumps land in this folder; the program finds
# its pictures and gallery beside itself.
exec "$here/build/bin/quorlin" "$@"
