#!/usr/bin/env bash
# Stops the emulator that start_auth_emulator.sh started: PID is what it printed.
set -uo pipefail
pid="${1:?usage: stop_auth_emulator.sh PID}"
kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || exit 0
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.25
done
kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
