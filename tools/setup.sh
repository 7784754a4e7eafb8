#!/usr/bin/env bash
# Installs everything the simulator and its tests need on Debian 12, then
# configures and builds into ./build. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

packages=(
  # Toolchain: compiler, build system, pkg-config finds libqrencode, git for
  # tools/tidy_changed.sh's list of changed files.
  build-essential cmake ninja-build pkg-config git
  # The program: Qt 6 libraries and their CMake files.
  qt6-base-dev qt6-base-dev-tools      # Core, Gui, Widgets, Network, Test; moc and rcc
  qt6-declarative-dev                  # Qml, Quick, QuickControls2; qmllint
  qt6-multimedia-dev                   # the video and photo players
  qt6-websockets-dev                   # mirroring to the remote over WebSocket
  qt6-shadertools-dev                  # qsb, compiles app/players/*.frag
  qt6-image-formats-plugins            # WebP and other picture formats of module scenes
  qt6-qpa-plugins                      # the offscreen platform the tests and screenshots run on
  libqrencode-dev                      # the QR code of the simulator's address
  libssl-dev                           # libcrypto's MD5 checks a remote's downloads as fast as they arrive
  libgl-dev                            # OpenGL headers Qt Gui's CMake files require
  # QML modules the layouts import, and the ones those import in turn.
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtmultimedia
  # Playing and generating video: the players' GStreamer back end (Ogg/Theora),
  # gst-launch-1.0 renders the demo modules' videos.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  # Demo modules: tools/demo/generate.py paints them with numpy, ImageMagick's
  # convert writes the pictures.
  python3 python3-numpy imagemagick
  # Text renders the same on every machine: the offscreen platform needs a font.
  fonts-dejavu-core
  # Fuzz targets: clang's libFuzzer and its runtime.
  clang libclang-rt-14-dev
  # Checks: style, static analysis of changed code (tools/tidy_changed.sh).
  clang-format clang-tidy
  # tools/screenshots.sh --window: the pictures on a virtual X display (xvfb-run).
  xvfb
  # The file server benchmark measures against nginx serving the same pack on
  # loopback, and fetches with curl.
  nginx-light curl
  # zbarimg: the settings tests decode the installer's QR code back to its address.
  zbar-tools
  # Tests run in a network namespace of their own: unshare and ip.
  iproute2 util-linux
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

# compile_commands.json is what clang-tidy reads (tools/tidy_changed.sh).
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
ninja -C "$here/build" -j"$(nproc)"
