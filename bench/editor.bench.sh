#!/usr/bin/env bash
# The editor's text search on a 1 GB text file whose only match lies 4 KB before
# its end: the whole run of the program (start, open, T, the scan in blocks of
# 16,384 bytes, the block shown at the match) against `grep -c -F` of the same
# string over the same file, both from the page cache (ratio printed, 2.0 at
# most is the goal). A pattern with "?" is timed too: it scans for its longest
# run without "?".
set -euo pipefail
: "${BENCH_DIR:?}" "${TUVO:?}"
size=$((1024 * 1024 * 1024))
tail_size=4096
needle="NEEDLE-4711"

drive="$BENCH_DIR/editor"
file="$drive/BIG.TXT"
mkdir -p "$drive"
if [ ! -f "$file" ]; then
    # yes ends on the broken pipe once head has its bytes.
    (yes "The quick brown fox jumps over the lazy dog 0123456789 abcdefghij" || true) |
        head -c $((size - tail_size)) >"$file"
    printf '%s\n' "$needle" >>"$file"
    head -c $((tail_size - ${#needle} - 1)) /dev/zero | tr '\0' 'x' >>"$file"
fi
cat "$file" >/dev/null # into the page cache, for both readers

source "$(dirname "$0")/timing.sh"

search() {
    (cd "$drive" && "$TUVO" --headless --drive "C=$drive" --dump "$BENCH_DIR/editor.dump" \
        --keys "T$1{Enter}" "BIG.TXT/EF")
}

search "$needle" >/dev/null
if ! grep -q "Address: 1073737728 =3FFFF000h" "$BENCH_DIR/editor.dump"; then
    echo "FAIL: the search did not stop at the match"
    cat "$BENCH_DIR/editor.dump"
    exit 1
fi
grep_time=$(best_time grep -c -F "$needle" "$file")
for pattern in "$needle" "NEEDLE?4711"; do
    tuvo_time=$(best_time search "$pattern")
    awk -v t="$tuvo_time" -v g="$grep_time" -v p="$pattern" \
        'BEGIN { printf "search %s: tuvo %.3f s, grep -c -F %.3f s, ratio %.2f\n", p, t, g, t / g }'
done
