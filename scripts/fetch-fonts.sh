#!/usr/bin/env bash
# Fetches the open Metropolis and Manrope fonts from the npm registry into .cache/fonts.
# Pinned versions; safe to run again (does nothing when the fonts are there).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$root/.cache/fonts"
packages=("@fontsource/metropolis@5.3.0" "@fontsource/manrope@5.3.0")

if [ -f "$dest/metropolis-latin-900-italic.woff" ] && [ -f "$dest/manrope-latin-400-normal.woff" ]; then
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"

(cd "$work" && npm pack --silent "${packages[@]}" >/dev/null)

for archive in "$work"/*.tgz; do
    tar -xzf "$archive" -C "$work" --wildcards 'package/files/*-latin-*.woff'
    cp "$work"/package/files/metropolis-latin-*-normal.woff "$work"/package/files/metropolis-latin-*-italic.woff "$dest"/ 2>/dev/null || true
    cp "$work"/package/files/manrope-latin-400-normal.woff "$dest"/ 2>/dev/null || true
    rm -rf "$work/package"
done

test -f "$dest/metropolis-latin-400-normal.woff"
test -f "$dest/manrope-latin-400-normal.woff"
