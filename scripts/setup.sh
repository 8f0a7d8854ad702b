#!/usr/bin/env bash
# Installs what this project needs and is missing on a Debian machine (bookworm), then fetches the
# fonts. Safe to run again: it installs nothing that is already there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config ccache binutils
    juce-modules-source fst-dev
    libx11-dev libxtst-dev libgl1-mesa-dri mesa-utils
    xvfb xauth imagemagick
    libgtest-dev libbenchmark-dev
)

# npm fetches the fonts; a machine may already have Node.js from elsewhere than Debian.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$root/scripts/fetch-fonts.sh"
