#!/bin/sh
# Fuzzes the install record (".version") reader for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_install_record "$@"
