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

"$root/scripts/install-missing.sh" "${packages[@]}"
"$root/scripts/fetch-fonts.sh"
