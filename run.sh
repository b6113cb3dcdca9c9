#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Quorlin viewer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh" run

if [ -z "${DISPLAY:-}" ]; then
  echo "Quorlin needs a display, and DISPLAY is not set."
  echo "On a machine without a screen, run it inside a virtual X server:"
  echo "  xvfb-run -a -s \"-screen 0 1280x1024x24\" $here/run.sh"
  exit 1
fi

# Started from here, so that saved cuts, prints and dumps land in this folder; the program finds
# its pictures and gallery beside itself.
exec "$here/build/bin/quorlin" "$@"
