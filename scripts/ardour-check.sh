#!/usr/bin/env bash
# Both plug-ins in a real DAW: Ardour 7's Lua session host (ardour7-lua, "None (Dummy)" backend, no
# screen, no sound card) runs each of them in a headless session many times over
# (tests/ardour/session.lua): a stereo track with Ardour's sine generator into the plug-in, some
# parameters set by name, an automation ramp on one of them, a 32-bit float export and a save; then
# the session loaded again (with Ardour's own copy of the parameter values spoilt, so that only the
# plug-in's state chunk can bring them back) and exported again. It checks that each channel of
# every export is finite and not silent, that the ramp changes the level of each as far as our own
# host says it should, that the reloaded session has every parameter back and exports what the first
# did, and that the host process exits cleanly every time.
#
# Ardour 7.3 itself aborts in about one in five of the runs that export, also with no plug-in in the
# session at all (a race in its export code, see README.md). A small library preloaded into Ardour
# (tests/ardour/crash-record.c) records which shared object holds each frame of the thread that
# crashed: a crash with a frame in the plug-in fails the check; one without is Ardour's own, and the
# step is run again, up to TARVO_ARDOUR_RETRIES times. Ardour also hangs now and then: a session
# still running after TARVO_ARDOUR_TIMEOUT seconds (120) has its threads' stacks taken with gdb and
# runs again when no thread of Ardour's is inside the plug-in; else it fails. A failed check, or a
# process killed with no record of its crash, is never run again. With
# TARVO_ARDOUR_SANITIZER=address or thread the plug-ins of TARVO_BUILD_DIR (built with that
# sanitizer) run with the sanitizer's runtime preloaded into Ardour, and nothing is retried.
#
# Installs Ardour when it is missing (it is large, so only this script pulls it in) and builds the
# plug-ins when they are missing; a sanitizer run stops instead and names the build command.
# TARVO_ARDOUR_RUNS sets the number of runs per plug-in (20), TARVO_ARDOUR_PLUGINS which plug-ins
# to check ("bus vocal"), TARVO_ARDOUR_PLUGIN_DIR the folder whose tarvo_bus.so and tarvo_zolva.so
# Ardour loads (the build's; our own host's references always come from the build).
#
# With --self-test the script checks itself instead: tests/ardour/fault-shim.c wraps the bus
# plug-in with one fault at a time, and one session of each must fail the check for that fault.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
runs="${TARVO_ARDOUR_RUNS:-20}"
retries="${TARVO_ARDOUR_RETRIES:-10}"
session_timeout="${TARVO_ARDOUR_TIMEOUT:-120}"
sanitizer="${TARVO_ARDOUR_SANITIZER:-}"
plugins="${TARVO_ARDOUR_PLUGINS:-bus vocal}"
plugin_dir="${TARVO_ARDOUR_PLUGIN_DIR:-$build/plugins}"
rates=(44100 48000 96000)
started=$SECONDS

# gdb takes the stacks of a session that hangs.
"$root/scripts/install-missing.sh" ardour gdb

host="$build/bin/tarvo-vsthost"
if [ ! -x "$host" ] || [ ! -f "$build/plugins/tarvo_bus.so" ] || [ ! -f "$build/plugins/tarvo_zolva.so" ]; then
    # A sanitizer run needs plug-ins built with that sanitizer; a plain build here would pass unchecked.
    case "$sanitizer" in
        "")
            "$root/scripts/setup.sh"
            TARVO_BUILD_DIR="$build" "$root/scripts/build.sh"
            ;;
        address | thread)
            if [ "$sanitizer" = address ]; then
                flags="-DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCHMARKS=OFF"
            else
                flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_TSAN=ON"
            fi
            echo "ardour-check: no plug-ins in $build; build them with the sanitizer first:" >&2
            echo "  TARVO_BUILD_DIR=$build ./scripts/build.sh $flags" >&2
            exit 2
            ;;
    esac
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvo-ardour.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The check's test of itself: the bus plug-in behind a shim with one fault, one session each, must
# fail the check with the message that names the fault.
if [ "${1:-}" = "--self-test" ]; then
    mkdir -p "$work/faulty"
    cc -shared -fPIC -O2 -Wno-cpp -DTARVO_WRAPPED="\"$build/plugins/tarvo_bus.so\"" \
        -o "$work/faulty/tarvo_bus.so" "$root/tests/ardour/fault-shim.c" -ldl
    faults=(
        "crash-at-close:Ardour crashed in the plug-in"
        "right-silent:silent on the right channel"
        "silent:silent on the left channel"
        "nan:not finite on the left channel"
        "ignore-chunk:parameters not restored"
        "hang:no end after"
    )
    missed=0
    for entry in "${faults[@]}"; do
        fault="${entry%%:*}" expected="${entry#*:}" status=0
        # A hang need not be waited for as long as a slow machine's session may take.
        timeout_for_fault="$session_timeout"
        [ "$fault" != hang ] || timeout_for_fault=30
        TARVO_FAULT="$fault" TARVO_ARDOUR_PLUGIN_DIR="$work/faulty" TARVO_ARDOUR_PLUGINS=bus TARVO_ARDOUR_RUNS=1 \
            TARVO_ARDOUR_TIMEOUT="$timeout_for_fault" "$root/scripts/ardour-check.sh" > "$work/$fault.log" 2>&1 \
            || status=$?
        if [ $status -eq 1 ] && grep -q "$expected" "$work/$fault.log"; then
            echo "  $fault: the check failed: $(grep -m 1 "$expected" "$work/$fault.log" | sed 's/^ *//' | cut -c 1-160)"
        else
            echo "  $fault: the check missed it (exit status $status, no \"$expected\"):"
            tail -n 20 "$work/$fault.log" | sed 's/^/    /'
            missed=$((missed + 1))
        fi
    done
    echo "ardour-check --self-test: $((SECONDS - started)) s, $((${#faults[@]} - missed)) of ${#faults[@]} faults caught"
    [ $missed -eq 0 ] || exit 1
    exit 0
fi

# Ardour's settings, plug-in cache and export presets live in the work folder, not in the user's.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export LXVST_PATH="$work/plugins"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$HOME" "$LXVST_PATH"
cp "$root/tests/ardour/export/"* "$XDG_CONFIG_HOME/ardour7/export/"
preset="6c1d2e3f-4a5b-4c6d-8e7f-901a2b3c4d5e"

# What ardour7-lua sets up before it starts the Lua host, for the scanner and the preloaded runs.
export LD_LIBRARY_PATH="/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH=/usr/lib/ardour7
export VAMP_PATH=/usr/lib/ardour7/vamp

# Records a crash for the steps that set TARVO_CRASH_RECORD; a sanitizer's runtime must come first.
cc -shared -fPIC -O2 -o "$work/crash-record.so" "$root/tests/ardour/crash-record.c"
preload="$work/crash-record.so"
case "$sanitizer" in
    "") ;;
    address | thread)
        # glibc's message-catalogue lock is left unbalanced before main when a sanitizer runtime is
        # preloaded, and Ardour's first bindtextdomain would wait for ever; the checks need no
        # translations, so a small library takes those calls.
        cc -shared -fPIC -O2 -o "$work/no-catalogues.so" "$root/tests/ardour/no-catalogues.c"
        runtime="lib${sanitizer:0:1}san.so"
        preload="$(cc -print-file-name="$runtime") $work/no-catalogues.so $preload"
        export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:alloc_dealloc_mismatch=0:new_delete_type_mismatch=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        # Ardour has data races of its own (its MIDNAM loader, its export start); ThreadSanitizer
        # reports go to files, and only those that pass through a plug-in count (below).
        export TSAN_OPTIONS="halt_on_error=0:exitcode=0:report_signal_unsafe=0:ignore_noninstrumented_modules=1:log_path=$work/tsan"
        retries=0
        session_timeout="${TARVO_ARDOUR_TIMEOUT:-300}"
        ;;
    *)
        echo "ardour-check: TARVO_ARDOUR_SANITIZER is address or thread" >&2
        exit 2
        ;;
esac

# Runs the Lua session host. A session still running after $session_timeout s has the stacks of all
# its threads written to the file given first, and is then stopped with SIGQUIT, which the crash
# record takes as it takes a crash; the status is then 124.
lua_host() {
    local threads="$1"
    shift
    LD_PRELOAD="$preload" /usr/lib/ardour7/luasession "$@" &
    local pid=$! deadline=$((SECONDS + session_timeout))

    while kill -0 "$pid" 2> /dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            echo "pid $pid" > "$threads"
            gdb -p "$pid" -batch -nx -ex "thread apply all bt" >> "$threads" 2>&1 || true
            kill -QUIT "$pid" 2> /dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2> /dev/null || break
                sleep 0.2
            done
            kill -KILL "$pid" 2> /dev/null || true
            wait "$pid" 2> /dev/null || true
            return 124
        fi
        sleep 0.2
    done

    wait "$pid"
}

# Normalised values for display texts, as the plug-in itself reads them: NAME=VALUE per line.
normalised() {
    local so="$1"
    shift
    local arguments=()
    for setting in "$@"; do
        arguments+=(--set-text "$setting")
    done
    "$host" info "$so" "${arguments[@]}" 2>> "$work/host.log" | awk -v wanted="$(printf '%s\n' "${@%%=*}")" '
        BEGIN { n = split (wanted, names, "\n"); for (i = 1; i <= n; ++i) want[names[i]] = 1 }
        /^ +[0-9]+  / {
            name = substr ($0, 8, 34); sub (/ +$/, "", name)
            line = $0; sub (/ *\(not automatable\)$/, "", line)
            count = split (line, fields, " ")
            if (name in want) print name "=" fields[count]
        }'
}

failures=0
crashes=0
hangs=0
plugin_crashes=0
ardour_races=0

# ThreadSanitizer's reports of the last process that have a frame in one of our plug-ins.
plugin_race_reported() {
    local label="$1" reports=("$work"/tsan.*)
    [ -e "${reports[0]}" ] || return 1

    local ours
    ours="$(awk '/^WARNING: ThreadSanitizer/ { block = ""; inside = 1 }
                inside { block = block $0 "\n" }
                /^==================$/ && inside { if (block ~ /tarvo_(bus|zolva)\.so/) printf "%s", block; inside = 0 }' \
        "${reports[@]}")"
    ardour_races=$((ardour_races + $(cat "${reports[@]}" | grep -c '^WARNING: ThreadSanitizer')))
    rm -f "${reports[@]}"

    if [ -n "$ours" ]; then
        echo "  $label: ThreadSanitizer reports a race in the plug-in:"
        printf '%b' "$ours" | head -n 60 | sed 's/^/    /'
        return 0
    fi
    return 1
}

# The lines of a crash record whose frame lies in the plug-in file given or in one of our plug-ins
# (which that file may load in its turn).
plugin_frames() {
    local record="$1" so
    so="$(realpath "$2")"
    awk -v so="$so" '/^(pc|return|frame) / {
            object = $0; sub (/^[a-z]+ 0x[0-9a-f]+ /, "", object); sub (/\+0x[0-9a-f]+$/, "", object)
            if (object == so || object ~ /(^|\/)tarvo_(bus|zolva)\.so$/) print
        }' "$record"
}

# The stacks that gdb took of a hung session: its main thread first, then every thread with a frame
# in the plug-in file given or in one of ours. Succeeds when the hang is Ardour's own: there are
# stacks, and no thread of Ardour's (one with a frame in Ardour's own code) is inside the plug-in.
# A plug-in that blocks, or deadlocks Ardour through a call back into it, leaves an Ardour thread
# inside it; the plug-in's own threads (JUCE's timer and message threads) wait there in any case.
hang_report() {
    local threads="$1" so
    so="$(realpath "$2")"
    awk -v so="$so" '
        function close_thread() {
            if (main) main_block = block
            else if (plugin) plugin_blocks = plugin_blocks block
            if (ardour && plugin) involved = 1
        }
        NR == 1 { pid = $2 }
        /^Thread / {
            close_thread(); ++seen; block = $0 "\n"
            main = index ($0, "(LWP " pid ")") > 0; ardour = plugin = 0; next
        }
        /^#[0-9]/ {
            block = block $0 "\n"
            if (/\/usr\/lib\/ardour7\//) ardour = 1
            if (index ($0, so) || /tarvo_(bus|zolva)\.so/) plugin = 1
        }
        END {
            if (! seen) { print "(no stacks: gdb could not attach)"; exit 1 }
            close_thread(); printf "%s%s", main_block, plugin_blocks
            exit involved
        }' "$threads"
}

# The end of a session step's log, without Ardour's complaints about export formats it lacks.
log_tail() {
    grep -v '^\[\(WARNING\|ERROR\)\]: Ignored format' "$1" | tail -n 15 | sed 's/^/    /'
}

# Runs one Lua session step with the plug-in file it loads second. A process killed by the signal
# that its crash record shows, with no frame in the plug-in, is Ardour's own crash (see above) and is
# run again, and so is a session that hangs with no thread of Ardour's in the plug-in; a crash in the
# plug-in, a crash with no record, any other hang and a failed check are not. A step that creates a session gets its
# folder third: a crashed attempt's half-written session is removed before the next ("" for a step
# that creates none).
session_step() {
    local label="$1" so="$2" log="$3" creates="$4"
    shift 4
    local attempt=0 status record="$log.crash" threads="$log.threads"

    while :; do
        status=0
        rm -f "$record" "$threads"
        TARVO_CRASH_RECORD="$record" lua_host "$threads" "$root/tests/ardour/session.lua" "$@" > "$log" 2>&1 \
            || status=$?

        if plugin_race_reported "$label"; then
            return 1
        fi

        if [ $status -eq 124 ]; then
            local report ardours=0
            report="$(hang_report "$threads" "$so")" || ardours=$?
            if [ $ardours -eq 0 ] && [ $attempt -lt "$retries" ]; then
                attempt=$((attempt + 1))
                hangs=$((hangs + 1))
                # The innermost function of Ardour's own code in the main thread, whose stack comes first.
                local where
                where="$(grep -m 1 '/usr/lib/ardour7/' <<< "$report" | sed -E 's/^#[0-9]+ +(0x[0-9a-f]+ in )?//; s/ \(.*$//')"
                echo "  $label: Ardour hung after $session_timeout s, no thread of Ardour's in the plug-in" \
                    "(its main thread in ${where:-?}); running it again"
                if [ -n "$creates" ]; then
                    rm -rf "$creates"
                fi
                continue
            fi
            echo "  $label: FAILED: no end after $session_timeout s; its main thread, and its threads in the plug-in:"
            head -n 120 <<< "$report" | sed 's/^/    /'
            log_tail "$log"
            return 1
        fi

        if [ -s "$record" ] && [ -n "$(plugin_frames "$record" "$so")" ]; then
            plugin_crashes=$((plugin_crashes + 1))
            echo "  $label: FAILED: Ardour crashed in the plug-in (exit status $status); the crashing thread:"
            head -n 40 "$record" | sed 's/^/    /'
            log_tail "$log"
            return 1
        fi

        if [ $status -eq 0 ] && grep -q "^session ok" "$log"; then
            return 0
        fi

        if [ $status -ge 128 ] && grep -qs "^signal $((status - 128)) " "$record" && [ $attempt -lt "$retries" ]; then
            attempt=$((attempt + 1))
            crashes=$((crashes + 1))
            # The object that crashed, and its first caller outside it and the C library (which aborts).
            local where
            where="$(awk '/^(pc|frame) / {
                    object = $3; sub (/\+0x[0-9a-f]+$/, "", object); sub (/.*\//, "", object)
                    if ($1 == "pc") { crashed = object }
                    else if (object != crashed && object !~ /^libc\.so/) { print crashed " from " object; found = 1; exit }
                }
                END { if (!found) print crashed }' "$record")"
            echo "  $label: Ardour killed by signal $((status - 128)) in ${where:-?}, no plug-in frame" \
                "($(grep -v '^\[\|ardour-check.sh: line' "$log" | tail -n 1)); running it again"
            if [ -n "$creates" ]; then
                rm -rf "$creates"
            fi
            continue
        fi

        echo "  $label: FAILED (exit status $status)"
        if [ $status -ge 128 ] && [ ! -s "$record" ]; then
            echo "    killed by signal $((status - 128)) with no record of the crash: not taken for Ardour's own"
        elif [ -s "$record" ]; then
            head -n 40 "$record" | sed 's/^/    /'
        fi
        log_tail "$log"
        return 1
    done
}

check_plugin() {
    local file="$1" name="$2" ramp="$3" from="$4" to="$5" nominal="$6"
    shift 6
    local settings=("$@")
    local label="${file%.so}" so="$LXVST_PATH/$file" ours="$build/plugins/$file"

    # A session loads only plug-ins that the scanner has put into Ardour's cache, keyed by their path,
    # and only while the plug-in file was modified in an earlier second than the cache file; the
    # scanner dates that to the second of the scan (or of the plug-in, if later). A plug-in written
    # within the second before its scan would never load, so Ardour gets a copy dated well before.
    cp "$plugin_dir/$file" "$so"
    touch -m -d "1 hour ago" "$so"
    local status=0
    LD_PRELOAD="$preload" timeout 60 /usr/lib/ardour7/ardour-vst-scanner -f -q "$so" > "$work/$label-scan.log" 2>&1 \
        || status=$?
    if ! grep -qsF "binary=\"$so\"" "$XDG_CACHE_HOME"/ardour7/vst/*.v2i; then
        echo "$label: ardour-vst-scanner did not take the plug-in (exit status $status)"
        tail -n 15 "$work/$label-scan.log" | sed 's/^/    /'
        failures=$((failures + 1))
        return
    elif [ $status -ne 0 ] && [ -z "$sanitizer" ]; then
        # (With a sanitizer runtime preloaded the scanner writes its cache and then waits for ever in
        # an exit handler, on glibc's locale lock; the cache is what counts.)
        echo "$label: ardour-vst-scanner exited with status $status"
        failures=$((failures + 1))
        return
    fi

    mapfile -t set < <(normalised "$ours" "${settings[@]}")
    local start end
    start="$(normalised "$ours" "$ramp=$from")"
    end="$(normalised "$ours" "$ramp=$to")"
    if [ ${#set[@]} -ne ${#settings[@]} ] || [ -z "$start" ] || [ -z "$end" ]; then
        echo "$label: the host did not read back every setting"
        failures=$((failures + 1))
        return
    fi

    # Our own host renders the sine with the same values at both ends of the ramp, at each rate: the
    # level change that Ardour's export must show.
    local host_settings=() set_arguments=()
    for s in "${set[@]}"; do
        host_settings+=(--set "$s")
        set_arguments+=("set=$s")
    done
    for rate in "${rates[@]}"; do
        for end_point in "$start" "$end"; do
            "$host" render "$ours" --signal sine:1000:-30 --seconds 2 --rate "$rate" "${host_settings[@]}" \
                --set "$end_point" --out "$work/$label-$rate-${end_point#*=}.wav" >> "$work/host.log" 2>&1
        done
    done

    local passed=0
    for run in $(seq 1 "$runs"); do
        local rate="${rates[$(((run - 1) % ${#rates[@]}))]}"
        local session="$work/sessions/$label-$run" out="$work/exports/$label-$run"
        mkdir -p "$out" "$work/sessions"
        local common=(session="$session" name=check plugin="$name" rate="$rate" sine=1000:-30 preset="$preset"
            out="$out" ramp="$ramp=${start#*=}:${end#*=}"
            reference="$work/$label-$rate-${start#*=}.wav,$work/$label-$rate-${end#*=}.wav"
            ${nominal:+nominal=$nominal})

        session_step "$label run $run ($rate Hz) create" "$so" "$work/$label-$run-create.log" "$session" \
            mode=create "${common[@]}" "${set_arguments[@]}" || { failures=$((failures + 1)); continue; }

        # Ardour keeps its own copy of every parameter value beside the plug-in's chunk and sets those
        # first; move each one to the far end of its range, so that only the chunk can restore them.
        # The bypass pair is not in the chunk: Ardour restores that itself, as it does its own controls
        # ("Plugin Enable", numbered far past the plug-in's parameters).
        awk '/<lxvst /{ inside = 1 }
            inside && /<Controllable / && !/name="(Momentary )?Bypass"/ && match ($0, /parameter="[0-9]+"/) \
                && substr ($0, RSTART + 11, RLENGTH - 12) + 0 < 65536 && match ($0, /value="[^"]*"/) {
                value = substr ($0, RSTART + 7, RLENGTH - 8) + 0
                $0 = substr ($0, 1, RSTART - 1) "value=\"" (value < 0.5 ? 1 : 0) "\"" substr ($0, RSTART + RLENGTH)
            }
            /<\/Processor>/{ inside = 0 }
            { print }' "$session/check.ardour" > "$session/spoilt.ardour"
        mv "$session/spoilt.ardour" "$session/check.ardour"

        session_step "$label run $run ($rate Hz) reload" "$so" "$work/$label-$run-reload.log" "" \
            mode=reload "${common[@]}" || { failures=$((failures + 1)); continue; }

        echo "  $label run $run ($rate Hz): $(grep -m 1 '^levels' "$work/$label-$run-create.log")"
        passed=$((passed + 1))
        rm -rf "$session" "$out"
    done

    echo "$label: $passed of $runs runs passed"
}

# With every dynamic module off, "Output Trim" from 0 to +12 dB raises the level by exactly 12 dB.
[[ " $plugins " != *" bus "* ]] || check_plugin tarvo_bus.so "Tarvo Bus" "Output Trim" "0 dB" "12 dB" 12 \
    "Limiter In=Off" "Input Drive In=Off" "Compressor In=Off" "Equalizer In=Off" \
    "Compressor Threshold=-20 dB" "Compressor Ratio=4" "EQ Hi Band Gain=3 dB" "EQ Pre Comp=On"

# A -30 dBFS sine stays under the leveler's threshold; the low-pass filter closes from 18.5 kHz to
# 509 Hz over the 1 kHz tone, by as much as our host says.
[[ " $plugins " != *" vocal "* ]] || check_plugin tarvo_zolva.so "Tarvo Zolvanic" \
    "Low-Pass Filter Frequency" "18476Hz" "509.2Hz" "" \
    "Voice Intensity=-3" "High-Pass Filter Frequency=75.1Hz" "High-Pass Filter Bump=On" "Bright Boost=On"

echo "ardour-check: $((SECONDS - started)) s, $crashes Ardour crashes and $hangs Ardour hangs run again," \
    "$plugin_crashes crashes in a plug-in, $failures failures"
if [ "$sanitizer" = thread ]; then
    echo "ardour-check: $ardour_races ThreadSanitizer reports with no plug-in frame (Ardour's own)"
fi
[ $failures -eq 0 ]
