#!/usr/bin/env bash
# Sets up, builds and starts the simulator on its bundled demo content.
# Extra arguments go to the program (for example --remote).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
exec "$here/build/VelmoArcherySimulator" "$@"
