#!/usr/bin/env bash
# /DD beside find | sort | uniq -d over a tree of 50 directories: with 100,000
# files (the name list fills at 65,535 and /DD stops collecting there) and with
# 65,000 (every file collected). Each tree is timed as a whole process, /TD
# finding the tree and /DD its duplicates, against the pipeline that walks the
# tree and finds the repeated names (target: at most 1.5 times as long); then
# /DD alone, the tree already found.
set -euo pipefail
program="$TUVO_BENCH_BIN/bench_duplicates"
for files in 100000 65000; do
    dir="$BENCH_DIR/duplicates-$files"
    python3 - "$dir" "$files" <<'PY'
import os, sys
base, files = sys.argv[1], int(sys.argv[2])
directories = [base] + [os.path.join(base, "dir%02d" % d) for d in range(1, 50)]
per = files // len(directories)
for d, directory in enumerate(directories):
    os.makedirs(directory, exist_ok=True)
    for i in range(per):
        n = (d * per * 3 // 4 + i) % (files // 2)
        # One name in ten is a long host name, seen under its alias.
        name = "Quarterly report %05d.final.docx" % n if n % 10 == 0 else "f%05d.dat" % n
        open(os.path.join(directory, name), "w").close()
PY
    echo "-- $files files in 50 directories"
    "$program" "$dir" | sed -n 2,8p
    pipeline="find '$dir' -type f -printf '%f\n' | sort | uniq -d >/dev/null"
    hyperfine --warmup 2 --min-runs 10 --export-json "$dir.json" \
        -n "tuvo /TD and /DD" "'$program' '$dir' >/dev/null" \
        -n "find|sort|uniq -d" "$pipeline"
    only=$("$program" "$dir" dd-only)
    python3 - "$dir.json" "$only" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
find = r["find|sort|uniq -d"]
for label, seconds in (("/TD and /DD", r["tuvo /TD and /DD"]), ("/DD alone", float(sys.argv[2]) / 1000)):
    ratio = seconds / find
    print("%-12s %8.1f ms  ratio to find|sort|uniq -d: %.2f (target <= 1.5) %s"
          % (label, seconds * 1000, ratio, "OK" if ratio <= 1.5 else "OVER"))
PY
done
