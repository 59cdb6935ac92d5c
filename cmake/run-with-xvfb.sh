#!/usr/bin/env bash
# Runs a command under a private Xvfb server. Xvfb picks a free display number
# itself (-displayfd), so tests started at the same time never race for one.
# -noreset: by default the server resets when its last client leaves and drops
# connections that arrive meanwhile, so a test that reconnects would fail now and then.
set -u
fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 display < "$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  echo "run-with-xvfb: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
# The command runs in the background so that a stop from CTest (its timeout) reaches
# this script at once and takes the command and the server down with it, rather than
# leaving them running with no parent.
DISPLAY=":$display" "$@" &
child=$!
trap 'kill "$child" 2>/dev/null; kill "$xvfb" 2>/dev/null; exit 143' TERM INT HUP
wait "$child"
status=$?
trap - TERM INT HUP
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
