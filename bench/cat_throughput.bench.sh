#!/usr/bin/env bash
# How fast a shell command's output reaches TUVO's screen: `cat` of a 10 MB text
# file run by TUVO's shell-out engine (bench_shell_out: the engine with a backend
# that shows nothing, as headless TUVO runs) against the same `cat` in a detached
# tmux pane of the same size. Prints the best of three runs of each and the
# ratio; TUVO should reach at least half of tmux's speed (ratio >= 0.5).
#
# Run through bench/run.sh, or directly with TUVO_BENCH_BIN set to the folder of
# the bench executables.
set -euo pipefail
bench_bin=${TUVO_BENCH_BIN:?set TUVO_BENCH_BIN to the folder of the bench executables}
work=${BENCH_DIR:-$(mktemp -d /tmp/tuvo-bench.XXXXXX)}
mkdir -p "$work"
text="$work/cat-10mb.txt"
runs=3

# Lines of 0 to 79 characters, the same file every time.
awk 'BEGIN {
    srand(1); split("alpha beta gamma delta file copy directory TUVO listing 42 x 0123456789", w, " ");
    while (total < 10000000) {
        line = ""; n = int(rand() * 15);
        for (i = 0; i < n; i++) line = line (i ? " " : "") w[int(rand() * 12) + 1];
        line = substr(line, 1, 79); print line; total += length(line) + 1;
    }
}' >"$text"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

best_tuvo=
for _ in $(seq $runs); do
    start=$(now_ms)
    "$bench_bin/bench_shell_out" "cat '$text'" 25 >/dev/null
    took=$(($(now_ms) - start))
    if [ -z "$best_tuvo" ] || [ "$took" -lt "$best_tuvo" ]; then best_tuvo=$took; fi
done

best_tmux=
if command -v tmux >/dev/null; then
    sock="tuvo-bench-$$"
    trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
    tmux -L "$sock" -f /dev/null new-session -d -s idle -x 80 -y 25
    for _ in $(seq $runs); do
        # A locked channel, unlocked by the pane when cat is done: no signal can be missed.
        tmux -L "$sock" wait-for -L catdone
        start=$(now_ms)
        tmux -L "$sock" new-session -d -x 80 -y 25 "cat '$text'; tmux -L $sock wait-for -U catdone"
        tmux -L "$sock" wait-for -L catdone
        took=$(($(now_ms) - start))
        tmux -L "$sock" wait-for -U catdone
        if [ -z "$best_tmux" ] || [ "$took" -lt "$best_tmux" ]; then best_tmux=$took; fi
    done
fi

echo "cat of 10 MB of text, 80x25, best of $runs"
echo "  TUVO engine: ${best_tuvo} ms"
if [ -n "$best_tmux" ]; then
    echo "  tmux:        ${best_tmux} ms"
    awk -v tuvo="$best_tuvo" -v tmux="$best_tmux" \
        'BEGIN { printf "  speed ratio (tmux time / TUVO time): %.2f (target >= 0.50)\n", tmux / tuvo }'
else
    echo "  tmux:        not installed"
fi
[ -n "${BENCH_DIR:-}" ] || rm -rf "$work"
