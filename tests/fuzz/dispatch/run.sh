#!/bin/sh
# Fuzzes the multiplayer dispatch against a live simulator and remote for a
# fixed time (seconds, 20 unless given). The target links the whole program,
# so the program is built here once with clang and the sanitizers (long the
# first time; later runs rebuild what changed).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=fuzz_rpc_dispatch
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/$exe-build}
flags="-g -O1 -fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
launcher=""
if command -v ccache >/dev/null; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" -DVELMO_SHARED_LIBS=OFF -DVELMO_BUILD_TESTS=OFF \
  -DVELMO_FUZZ_DISPATCH=ON -DVELMO_FUZZ_PACK_DIR="$root/build" $launcher >"$build/configure.log" 2>&1 ||
  { tail -n 40 "$build/configure.log"; exit 1; }
ninja -C "$build" -j"${FUZZ_JOBS:-6}" $exe >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; exit 1; }
corpus="$build/corpus"
mkdir -p "$corpus"
cp "$here"/seeds/* "$corpus"/
log="$build/fuzz.log"
rc=0
# Qt keeps caches for the life of the process; leaks are not what this looks for.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
  "$build/$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" >"$log" 2>&1 || rc=$?
tail -n 40 "$log"
exit $rc
