#!/usr/bin/env bash
# One-shot runs into a pipe: Display of a 1,000,000-line text file (about 7 MB)
# written line by line into a pipe and gathered into a regular file, against
# `cat` of the same file into the same pipe and file; and how soon
# `tuvo FILE | head -1` returns (the pipe run streams, and ends when its reader
# leaves), against `cat FILE | head -1`. Best of three runs each.
set -euo pipefail
: "${BENCH_DIR:?}" "${TUVO:?}"
drive="$BENCH_DIR/pipe-run"
mkdir -p "$drive"
file="$drive/BIG.TXT"
[ -f "$file" ] || seq 1 1000000 | sed 's/$/ line\r/' >"$file"

best_time() {
    local best="" t
    for _ in 1 2 3; do
        t=$({ TIMEFORMAT=%R; time bash -c "$1"; } 2>&1)
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

tuvo_run="cd '$drive' && '$TUVO' --drive 'C=$drive' BIG.TXT"
out="$BENCH_DIR/pipe-run.out"
pipe_tuvo=$(best_time "$tuvo_run | cat >/dev/null")
pipe_cat=$(best_time "cat '$file' | cat >/dev/null")
file_tuvo=$(best_time "$tuvo_run >'$out'")
file_cat=$(best_time "cat '$file' >'$out'")
head_tuvo=$(best_time "$tuvo_run | head -1 >/dev/null")
head_cat=$(best_time "cat '$file' | head -1 >/dev/null")
echo "Display of $(wc -l <"$file") lines, best of 3"
echo "  into a pipe:    TUVO $pipe_tuvo s, cat $pipe_cat s"
echo "  into a file:    TUVO $file_tuvo s, cat $file_cat s"
echo "  | head -1:      TUVO $head_tuvo s, cat $head_cat s"
rm -f "$out"
