#!/bin/sh
# run_target.sh DIR EXECUTABLE [SECONDS]: builds the fuzz target of DIR (a
# small CMake project, clang with libFuzzer) and runs it for a fixed time
# (20 s unless given) from DIR's seed corpus.
set -eu
dir=$(cd "$1" && pwd)
exe=$2
seconds=${3:-20}
build=${FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/$exe-build}
cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" >/dev/null
corpus="$build/corpus"
mkdir -p "$corpus"
cp "$dir"/seeds/* "$corpus"/
# The full log stays in the build folder; its end (and any crash) is shown.
log="$build/fuzz.log"
rc=0
"$build/$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 "$corpus" >"$log" 2>&1 || rc=$?
tail -n 40 "$log"
exit $rc
