#!/usr/bin/env bash
# Installs the Debian packages that the programs and the tests use (only the missing ones), then
# configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # compiler and build
  build-essential cmake ninja-build pkg-config
  # the kit, the dialogs and boxes, font lookup, and a Japanese face for both
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
  libdeflate-dev
  libgtk-3-dev libfontconfig-dev
  fonts-noto-cjk
  # unit tests; benchmarks and the peers they measure against
  libgtest-dev libbenchmark-dev liblz4-dev zlib1g-dev
  # fuzz targets (clang's runtime follows below, for the clang installed)
  clang
  # end-to-end runs: a display, input, screenshots, window lookup
  xvfb xdotool imagemagick x11-utils
)

apt_updated=false
install_missing() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]} > 0)) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
  fi
  if ! $apt_updated; then
    "${sudo[@]}" apt-get update
    apt_updated=true
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"
# libFuzzer and the sanitizer runtimes come in a package per clang version.
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

cmake -S . -B build -G Ninja
cmake --build build
