#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the client need.
# Idempotent: when everything is already installed it touches nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 clang clang-format
  bzip2 gzip zip strace
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libssl-dev
  zlib1g-dev libbz2-dev libexpat1-dev libfreetype-dev
  libsdl1.2-dev libgl-dev libx11-dev
  # Loaded at run time, never linked: libGL through SDL, Mesa's GLX vendor and software driver.
  libgl1 libglx-mesa0 libgl1-mesa-dri
  liblua5.1-0-dev
  libopenal-dev libopenal1 libsndfile1-dev
  xvfb xauth xclip xdotool x11-apps
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y "${missing[@]}"
