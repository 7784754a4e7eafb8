#!/bin/sh
# Builds the multiplayer frame decoder's fuzz target with clang and runs it
# for a fixed time (seconds, 20 unless given) from a small seed corpus.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/fuzz-wire-build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" >/dev/null
corpus="$build/corpus"
mkdir -p "$corpus"
cp "$here"/seeds/*.bin "$corpus"/
"$build/fuzz_wire_message" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -print_final_stats=1 "$corpus"
