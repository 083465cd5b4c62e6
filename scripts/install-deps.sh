#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is missing.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config git
    libsdl2-dev libgl-dev libgl1-mesa-dri libx11-dev
    libpng-dev libjpeg-dev zlib1g-dev libwebp-dev libstb-dev
    libjsoncpp-dev libutfcpp-dev
    librsvg2-dev libfreetype-dev libvorbis-dev libogg-dev fonts-dejavu-core fonts-comfortaa
    libgtest-dev clang libclang-rt-14-dev xvfb xauth imagemagick
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
