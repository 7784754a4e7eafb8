#!/bin/sh
# Fuzzes the module file names and install records for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_module_info "$@"
