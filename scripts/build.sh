#!/usr/bin/env bash
# Configures and builds into build/ (Release): the two plug-ins in build/plugins, the host in
# build/bin, the tests and the benchmarks. Extra arguments go to CMake.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build"
