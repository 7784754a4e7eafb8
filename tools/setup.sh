#!/usr/bin/env bash
# Installs everything the simulator and its tests need on Debian 12, then
# configures and builds into ./build. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

packages=(
  build-essential cmake ninja-build pkg-config git python3 python3-numpy
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-multimedia-dev qt6-websockets-dev
  qt6-httpserver-dev qt6-shadertools-dev qt6-image-formats-plugins qt6-qpa-plugins qcoro-qt6-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qtmultimedia libqrencode-dev libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  clang libclang-rt-14-dev imagemagick fonts-dejavu-core iproute2 util-linux
  # zbarimg: the settings tests decode the installer's QR code back to its address
  zbar-tools
)
if [ -f tools/extra_packages.txt ]; then
  while read -r p; do [ -n "$p" ] && packages+=("$p"); done < tools/extra_packages.txt
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v node >/dev/null 2>&1 || missing+=(nodejs npm)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build" -j"$(nproc)"
