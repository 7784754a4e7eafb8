#!/bin/sh
# Fuzzes the statistics month reader and its append point for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_stats_month "$@"
