#!/bin/sh
# Runs a command on a virtual X server of its own, with the openbox window manager on it.
export QUORLIN_WINDOW_MANAGER=openbox
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  openbox --sm-disable > /dev/null 2>&1 &
  manager=$!
  "$@"
  status=$?
  kill "$manager"
  wait "$manager" 2> /dev/null
  exit "$status"' sh "$@"
