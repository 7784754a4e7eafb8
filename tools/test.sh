#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the CTest suite (with the
# local test peers it needs) and the short fuzz runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
export QT_QPA_PLATFORM=offscreen

cleanup() { [ -n "${peers_started:-}" ] && bash "$here/tools/test_peers/stop.sh" || true; }
trap cleanup EXIT
if [ -x "$here/tools/test_peers/start.sh" ] || [ -f "$here/tools/test_peers/start.sh" ]; then
  # Prints the environment the tests read (peer addresses on loopback).
  eval "$(bash "$here/tools/test_peers/start.sh")"
  peers_started=1
fi

status=0
(cd "$here/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=1

for fuzz in "$here"/tests/fuzz/*/run.sh; do
  [ -f "$fuzz" ] || continue
  echo "== fuzz: ${fuzz#$here/}"
  bash "$fuzz" || status=1
done
exit $status
