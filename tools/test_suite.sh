#!/usr/bin/env bash
# The test suite itself, on an already built tree (tools/test.sh runs it).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

status=0
echo "== layers"
bash "$here/tools/check_layers.sh" || status=1

auth_port=19099
auth_pid=$(bash "$here/tools/test_peers/start_auth_emulator.sh" "$auth_port")
export VELMO_AUTH_EMULATOR="127.0.0.1:$auth_port"
trap 'bash "$here/tools/test_peers/stop_auth_emulator.sh" "$auth_pid" || true' EXIT

(cd "$here/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600) || status=1

if [ -d "$here/build-asan" ]; then
  echo "== the suite with AddressSanitizer and UndefinedBehaviorSanitizer"
  # Leaks are not looked for: Qt keeps caches for the life of the process.
  (cd "$here/build-asan" &&
    ASAN_OPTIONS=detect_leaks=0:strict_init_order=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --output-on-failure -j"$(nproc)" --timeout 900) || status=1
fi

echo "== qmllint"
bash "$here/tools/qmllint.sh" "$here/build" || status=1
echo "== clang-tidy on the changed files"
bash "$here/tools/tidy_changed.sh" "$here/build" || status=1

for fuzz in "$here"/tests/fuzz/*/run.sh; do
  [ -f "$fuzz" ] || continue
  name=$(basename "$(dirname "$fuzz")")
  echo "== fuzz: ${fuzz#$here/}"
  FUZZ_BUILD_DIR="$here/build/fuzz/$name" bash "$fuzz" || status=1
done
exit $status
