#!/usr/bin/env bash
# The file viewer on 1 GB text files (long lines, and short numbered lines):
# End, the forward scan to the last page, against `wc -l` reading the same
# file (ratio printed, 2.0 at most is the goal), and the keys after it (PgUp,
# Home, PgDn, End), which must be answered from the page table without reading
# the file again from its start (reads and bytes printed per key).
#
# The same through the program itself: Display of the file in page mode, then
# End; the whole run (start, open, scan, exit) against `wc -l`.
set -euo pipefail
: "${BENCH_DIR:?}" "${TUVO_BENCH_BIN:?}" "${TUVO:?}"
size=$((1024 * 1024 * 1024))
keys="$TUVO_BENCH_BIN/bench_viewer_keys"

make_file() {
    local file=$1 shape=$2
    [ -f "$file" ] && return
    case $shape in
        long) yes "The quick brown fox jumps over the lazy dog 0123456789 abcdefghij" | head -c $size >"$file" ;;
        short) seq 1 200000000 | head -c $size >"$file" ;;
    esac
}

source "$(dirname "$0")/timing.sh"

for shape in long short; do
    file="$BENCH_DIR/viewer-$shape.txt"
    make_file "$file" "$shape"
    cat "$file" >/dev/null # into the page cache, for both readers
    wc_time=$(best_time wc -l "$file")
    end_time=""
    report=""
    for _ in 1 2 3; do
        out=$("$keys" "$file")
        t=$(awk '$1 == "End" { print $2; exit }' <<<"$out")
        if [ -z "$end_time" ] || awk -v a="$t" -v b="$end_time" 'BEGIN { exit !(a < b) }'; then
            end_time=$t
            report=$out
        fi
    done
    echo "-- $shape lines: $(wc -l <"$file") lines"
    sed -n '1,7p' <<<"$report"
    awk -v e="$end_time" -v w="$wc_time" \
        'BEGIN { printf "End %.3f s, wc -l %.3f s, ratio %.2f\n", e, w, e / w }'
    # After the first End no key may bring in more than one buffer's worth of bytes.
    if awk 'NR > 2 && $1 != "last" && $7 > 61440 { bad = 1 } END { exit bad ? 0 : 1 }' <<<"$report"; then
        echo "FAIL: a key after End read the file again"
    else
        echo "keys after End: at most one 61,440-byte read each"
    fi

    drive="$BENCH_DIR/drive-$shape"
    mkdir -p "$drive"
    ln -fL "$file" "$drive/VIEW.TXT" 2>/dev/null || cp "$file" "$drive/VIEW.TXT"
    open_time=$(cd "$drive" && best_time "$TUVO" --headless --drive "C=$drive" --keys "" "VIEW.TXT /PL")
    run_time=$(cd "$drive" && best_time "$TUVO" --headless --drive "C=$drive" --keys "{End}" "VIEW.TXT /PL")
    awk -v o="$open_time" -v e="$run_time" -v w="$wc_time" \
        'BEGIN { printf "program: open %.3f s, open and End %.3f s, ratio to wc -l %.2f\n", o, e, e / w }'
done
