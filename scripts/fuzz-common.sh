# Shared by scripts/test.sh and scripts/fuzz.sh (sourced, from the top of the tree).
# Target fuzz_NAME keeps its seed inputs in fuzz/corpus/NAME and the inputs that once failed in
# fuzz/regressions/NAME; both are read, never written.

# The libFuzzer targets, built with AddressSanitizer and UndefinedBehaviorSanitizer.
build_fuzz_targets() {
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORBALUNE_FUZZ=ON \
        -DCORBALUNE_TESTS=OFF >/dev/null
    cmake --build build/fuzz "$@"
}

# Names of the built targets, without the fuzz_ prefix.
fuzz_target_names() {
    local f
    for f in build/fuzz/bin/fuzz_*; do
        [ -x "$f" ] && basename "${f#build/fuzz/bin/fuzz_}"
    done
}

# The folders of kept inputs that exist for NAME.
kept_input_dirs() {
    local dir
    for dir in "fuzz/corpus/$1" "fuzz/regressions/$1"; do
        [ -d "$dir" ] && echo "$dir"
    done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs a fuzz target so that a fixed seed gives the same inputs wherever it runs. Pointer values
# reach the fuzzer through the code's branches and its table of compared values, and they move
# with address randomisation (turned off where the system lets setarch do so), with the size of
# the environment (which moves the stack; fixed here) and with the checkout's path (compiled into
# the sanitizers' tables; the caller passes -use_cmp=0).
run_reproducibly() {
    local wrap=()
    setarch "$(uname -m)" -R true 2>/dev/null && wrap=(setarch "$(uname -m)" -R)
    env -i PATH=/usr/bin:/bin ASAN_OPTIONS="$ASAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" "${wrap[@]}" "$@"
}
