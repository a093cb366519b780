# What the benchmark scripts share (they source this file): timing, and the
# command line of a headless TUVO run.

# The best of three runs of a command, in seconds.
best_time() {
    local best="" t
    for _ in 1 2 3; do
        t=$({ TIMEFORMAT=%R; time "$@" >/dev/null; } 2>&1)
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

# The start of a headless TUVO command line with the drives given as L=DIR.
tuvo() {
    printf '%q --headless --dump /dev/null' "$TUVO"
    for drive in "$@"; do printf ' --drive %q' "$drive"; done
}
