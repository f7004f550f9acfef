#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing) and builds it
# in build/: the targets given, or everything. Run by ./run.sh, ./test.sh and
# ./bench.sh. With --sanitize first, it builds in build-sanitize/ with
# AddressSanitizer and UndefinedBehaviorSanitizer instead (./test.sh --sanitize).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libxcb1-dev libxcb-res0-dev libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-keysyms1-dev libxcb-xkb-dev
  libx11-dev libx11-xcb-dev libxkbcommon-dev
  libcurl4-openssl-dev qt6-multimedia-dev libgif-dev xdg-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xclip xdotool x11-utils x11-apps unrtf fonts-dejavu-core tzdata trayer dbus-daemon dbus-bin
  # a window manager, for the behaviours that differ with one and without
  openbox
  # setpriv and unshare: tests of unreadable files drop root's right to read them
  util-linux
  # runtime: metric-compatible stand-ins for the fonts the clips and the editor name
  fonts-liberation2
)

build="$root/build"
options=()
if [ "${1:-}" = --sanitize ]; then
  shift
  build="$root/build-sanitize"
  options=(-DVOSTREL_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  # clang, the runtime of its sanitizers, and the symbolizer that names the source
  # lines of their reports
  packages+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
if (($#)); then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
