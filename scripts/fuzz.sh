#!/usr/bin/env bash
# Long random fuzzing of every target: scripts/fuzz.sh [SECONDS] (600 per target unless given).
# Each target starts from its seed inputs and past failures and from what earlier long runs
# found (build/fuzz/long/NAME); it goes on after a failure. Every failing input is kept as
# fuzz/regressions/NAME/<kind>-<hash>, which the test command replays from then on: commit the
# ones that show a fault with its mend. CORBALUNE_FUZZ_JOBS targets run at once (3 unless given);
# run it under nice on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/fuzz-common.sh
seconds=${1:-600}
jobs=${CORBALUNE_FUZZ_JOBS:-3}
build_fuzz_targets -j "$jobs"

fuzz_long() {
    local name=$1
    local work=build/fuzz/long/$name found=build/fuzz/found/$name log=build/fuzz/long/$name.log
    mkdir -p "$work" "$found"
    mapfile -t kept < <(kept_input_dirs "$name")
    # -fork runs the inputs in a child that is restarted after a failure, so one find does not
    # end the run.
    "build/fuzz/bin/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 \
        -max_total_time="$seconds" -artifact_prefix="$found/" "$work" "${kept[@]}" >"$log" 2>&1 || true
    local inputs
    inputs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    # One fault usually fails many inputs: the five smallest new ones are kept.
    local new=0 failing artifact
    failing=$(find "$found" -type f | wc -l)
    mkdir -p "fuzz/regressions/$name"
    while read -r artifact; do
        [ -n "$artifact" ] && [ "$new" -lt 5 ] || continue
        if [ ! -e "fuzz/regressions/$name/$(basename "$artifact")" ]; then
            cp "$artifact" "fuzz/regressions/$name/"
            new=$((new + 1))
        fi
    done < <(find "$found" -type f -printf '%s %p\n' | sort -n | cut -d' ' -f2-)
    rmdir "fuzz/regressions/$name" 2>/dev/null || true
    echo "$name: ${inputs:-0} inputs in $seconds s, corpus $(find "$work" -type f | wc -l) files," \
        "$failing failing inputs, $new kept as new regressions"
}

for name in $(fuzz_target_names); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzzing $name for $seconds s"
    fuzz_long "$name" &
done
wait
echo "new failing inputs are in fuzz/regressions/ (git status shows them); logs in build/fuzz/long/"
