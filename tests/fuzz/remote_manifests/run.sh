#!/bin/sh
# Fuzzes a remote's readers of the three manifests and its download plan for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_remote_manifests "$@"
