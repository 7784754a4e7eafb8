#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the CTest suite (with the
# local test peers it needs) and the short fuzz runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
# The same suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, so a use after free anywhere fails the run.
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_SANITIZE=ON >/dev/null
ninja -C "$here/build-asan" -j"$(nproc)"
# The cloud authentication tests run against the vendor's local emulator.
(cd "$here/tools/test_peers" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

# The tests talk to loopback only; where we may, they run in a network
# namespace of their own, so nothing they send can leave the machine.
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare -n true 2>/dev/null; then
  exec unshare -n bash -c 'ip link set lo up && exec bash "$0"' "$here/tools/test_suite.sh"
fi
exec bash "$here/tools/test_suite.sh"
