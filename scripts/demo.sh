#!/usr/bin/env bash
# The main job: installs what is missing, builds, then renders a short demo signal through both
# plug-ins with our VST 2 host into out/*.wav and prints their identities and parameter tables.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

host="$root/build/bin/tarvo-vsthost"
mkdir -p "$root/out"

for plugin in tarvo_bus tarvo_zolva; do
    echo "== $plugin"
    "$host" info "$root/build/plugins/$plugin.so"
    "$host" render "$root/build/plugins/$plugin.so" --signal program --rate 48000 --block 512 \
        --out "$root/out/$plugin-demo.wav"
done
