#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under a virtual X server (for the
# editor tests), the Ardour check's test of itself with faulty plug-ins and then both plug-ins in a
# headless Ardour session (scripts/ardour-check.sh), then the same tests built with AddressSanitizer
# and UndefinedBehaviorSanitizer. TARVO_SKIP_ARDOUR=1 skips the Ardour check, TARVO_SKIP_SANITIZERS=1
# the sanitizer pass.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

jobs="$(nproc)"
screen="-screen 0 1920x1080x24"
export TARVO_REQUIRE_DISPLAY=1

"$root/scripts/build.sh"
xvfb-run -a -s "$screen" ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ "${TARVO_SKIP_ARDOUR:-0}" != "1" ]; then
    "$root/scripts/ardour-check.sh" --self-test
    "$root/scripts/ardour-check.sh"
fi

if [ "${TARVO_SKIP_SANITIZERS:-0}" != "1" ]; then
    TARVO_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" \
        -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCHMARKS=OFF
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    xvfb-run -a -s "$screen" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
fi
