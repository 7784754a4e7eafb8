#!/bin/sh
# Fuzzes the cloud configuration reader for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_cloud_config "$@"
