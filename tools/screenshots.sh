#!/usr/bin/env bash
# Writes a picture of every page (and of the states the picture programs set
# up) at the range display's 1920x1080, an ultrawide 2560x1080 and a tablet's
# 1280x800, as <name>_<width>x<height>.png.
#   tools/screenshots.sh [--window] [--build DIR] [--size WxH]... [OUT_DIR]
# OUT_DIR defaults to build/screenshots. Offscreen unless --window: then the
# windows are shown on a virtual X display (Xvfb), as on a real screen.
# --size replaces the three sizes. The programs are tools/screenshots/shots_*.cpp;
# one that cannot make its pictures fails the run, the others still run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
window=0
build="$here/build"
out=""
sizes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=1 ;;
    --build) build="$2"; shift ;;
    --size) sizes+=("$2"); shift ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    -*) echo "screenshots: unknown option $1" >&2; exit 2 ;;
    *) out="$1" ;;
  esac
  shift
done
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 2560x1080 1280x800)
for s in "${sizes[@]}"; do
  [[ "$s" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "screenshots: bad size $s (WxH)" >&2; exit 2; }
done
mkdir -p "${out:=$build/screenshots}"
out="$(cd "$out" && pwd)"

# The program names, from the sources; cmake picks up a new one.
shopt -s nullglob
programs=()
for src in "$here"/tools/screenshots/shots_*.cpp; do programs+=("$(basename "$src" .cpp)"); done
[ ${#programs[@]} -gt 0 ] || { echo "screenshots: no tools/screenshots/shots_*.cpp" >&2; exit 1; }
if [ "${VELMO_SCREENSHOTS_INNER:-0}" = 1 ]; then
  # Inside the namespace and the display: run every program at every size.
  status=0
  for size in "${sizes[@]}"; do
    for p in "${programs[@]}"; do
      echo "== $p at $size"
      VELMO_SCREENSHOT_SIZE="$size" VELMO_SCREENSHOT_DIR="$out" "$build/tests/$p" -silent || status=1
    done
  done
  exit $status
fi

cmake -S "$here" -B "$build" >/dev/null
ninja -C "$build" -j"${JOBS:-8}" "${programs[@]}" >/dev/null

export QT_MEDIA_BACKEND=gstreamer QT_LOGGING_RULES=qt.qml.typeregistration=false VELMO_SCREENSHOTS_INNER=1
inner=(bash "$0" --build "$build")
for s in "${sizes[@]}"; do inner+=(--size "$s"); done
inner+=("$out")
if [ $window -eq 1 ]; then
  export QT_QPA_PLATFORM=xcb
  cmd=(xvfb-run -a -s "-screen 0 2560x1440x24" "${inner[@]}")
else
  export QT_QPA_PLATFORM=offscreen
  cmd=("${inner[@]}")
fi
# The programs run a whole instance, which talks on loopback only; where we may,
# in a network namespace of its own, so nothing can leave the machine.
status=0
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare -n true 2>/dev/null; then
  unshare -n bash -c 'ip link set lo up && exec "$@"' _ "${cmd[@]}" || status=1
else
  "${cmd[@]}" || status=1
fi
count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "screenshots: $count pictures in $out"
exit $status
