#!/usr/bin/env bash
# Compares levelsim's reports of two builds for every shipped level under several option sets
# (seeds come from the runs, hint pools, the end bonus, boosters and frame steps). A change meant to
# make the rules faster must print "0 differing" here.
# Usage: bash scripts/levelsim-compare.sh BASE_BUILD NEW_BUILD   (each with bin/levelsim and data/)
set -uo pipefail
base=${1:?base build folder}
new=${2:?new build folder}
sets=("--runs 20" "--runs 30 --hints 50" "--runs 10 --hints 100 --end-bonus"
    "--runs 10 --boosters 1,2,3 --step 33" "--runs 10 --boosters 7,15,16 --hints 25 --step 5 --end-bonus"
    "--runs 7 --boosters 4,5,6,8 --step 1" "--runs 15 --boosters 9,10,11,12,13,14 --hints 10 --step 66"
    "--runs 25 --step 20 --end-bonus" "--runs 5 --boosters 2,8,13,16 --hints 75 --step 10")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export base new work
# One line a report: the option set's number, the level, the options; four at a time.
# shellcheck disable=SC2016 # the inner shell expands them
for level in "$base"/data/*.lvl; do
    for i in "${!sets[@]}"; do echo "$i $(basename "$level") ${sets[$i]}"; done
done | xargs -P 4 -L 1 bash -c '
    i=$0 level=$1; shift
    "$base/bin/levelsim" --data "$base/data" "$@" "$base/data/$level" >"$work/a.$level.$i" 2>/dev/null
    a=$?
    "$new/bin/levelsim" --data "$new/data" "$@" "$new/data/$level" >"$work/b.$level.$i" 2>/dev/null
    b=$?
    if [ $a != $b ] || ! cmp -s "$work/a.$level.$i" "$work/b.$level.$i"; then
        echo "differs: $level $* (exit $a / $b)"
        touch "$work/differs.$level.$i"
    fi'
reports=$(find "$work" -name 'a.*' | wc -l)
differing=$(find "$work" -name 'differs.*' | wc -l)
echo "levelsim: $reports reports compared, $differing differing"
[ "$differing" -eq 0 ]
