#!/usr/bin/env bash
# The short listing beside find: /SD with a pattern that matches 20 files in a
# directory of 100,000 entries, against find DIR -maxdepth 1 -iname PATTERN
# (target: at most 1.5 times as long); then /SD of 500 files, and the file
# list's own cost of packing and sorting 500 entries.
set -euo pipefail
dir="$BENCH_DIR/listing"
mkdir -p "$dir/big" "$dir/five"
python3 - "$dir" <<'PY'
import os, sys
base = sys.argv[1]
big = os.path.join(base, "big")
for i in range(100000 - 20):
    open(os.path.join(big, "f%06d.dat" % i), "w").close()
for i in range(20):
    open(os.path.join(big, "match%02d.xyz" % i), "w").close()
five = os.path.join(base, "five")
for i in range(500):
    open(os.path.join(five, "file%03d.txt" % i), "w").close()
PY
# The listing runs in a process of its own (bench_short_listing), as the
# program would run the command tail.
listing="$TUVO_BENCH_BIN/bench_short_listing"
"$listing" "$dir/big" 'MATCH*.XYZ /SD' | head -6
hyperfine --warmup 3 --min-runs 15 --export-json "$dir/big.json" \
    -n tuvo "'$listing' '$dir/big' 'MATCH*.XYZ /SD' >/dev/null" \
    -n find "find '$dir/big' -maxdepth 1 -iname 'match*.xyz' >/dev/null"
python3 - "$dir/big.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
ratio = r["tuvo"] / r["find"]
print("ratio tuvo/find: %.2f (target <= 1.5) %s" % (ratio, "OK" if ratio <= 1.5 else "OVER"))
PY
hyperfine --warmup 3 --min-runs 20 \
    -n "/LD report of 500 files" "rm -f '$dir/five/LIST.TXT'; '$listing' '$dir/five' 'LIST.TXT=*.* /LD /NW' >/dev/null" \
    -n "start only" "'$listing' '$dir/five' 'C: /CX' >/dev/null"
"$TUVO_BENCH_BIN/bench_file_list"
