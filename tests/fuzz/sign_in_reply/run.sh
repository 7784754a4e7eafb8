#!/bin/sh
# Fuzzes the account service's sign-in replies for a fixed time (seconds, 20 unless given).
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../run_target.sh" "$here" fuzz_sign_in_reply "$@"
