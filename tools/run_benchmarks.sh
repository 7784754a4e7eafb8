#!/usr/bin/env bash
# Runs every benchmark (built with the tests) and prints its figures.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for b in "$build"/tests/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # The players' video figures need a real display, where the taps' grabs
  # of a hidden window would each pay for a new GL context.
  if [ "$(basename "$b")" = bench_players ] && command -v xvfb-run >/dev/null; then
    "$b" taps
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$b" video
  else
    "$b"
  fi
done
