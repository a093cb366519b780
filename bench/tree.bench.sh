#!/usr/bin/env bash
# The tree scan beside find: /TD/NW over a tree of 50 directories (the root,
# 7 below it, 6 below each of those) holding 200,000 files, one in ten of them
# under a long name that needs an alias, against
# find DIR -maxdepth 3 -printf '%s\n' (target: at most 1.5 times as long).
set -euo pipefail
dir="$BENCH_DIR/tree"
mkdir -p "$dir"
python3 - "$dir" <<'PY'
import os, sys
root = sys.argv[1]
directories = [root]
for i in range(7):
    child = os.path.join(root, "dir%d" % i)
    directories.append(child)
    for j in range(6):
        directories.append(os.path.join(child, "sub%d" % j))
assert len(directories) == 50
per_directory = 200000 // len(directories)
for d in directories:
    os.makedirs(d, exist_ok=True)
    for k in range(per_directory):
        name = ("Quarterly report %05d.final.txt" % k) if k % 10 == 0 else ("f%06d.dat" % k)
        with open(os.path.join(d, name), "w") as f:
            f.write("x" * (k % 7))
PY
# The totals and the first directories, as the tree screen shows them.
"$TUVO" --headless --drive "C=$dir" --keys '/TD{Enter}' --dump "$dir/screen.txt" >/dev/null
sed -n 4,8p "$dir/screen.txt"
hyperfine --warmup 3 --min-runs 15 --export-json "$dir/tree.json" \
    -n tuvo "'$TUVO' --drive 'C=$dir' '/TD/NW' >/dev/null" \
    -n find "find '$dir' -maxdepth 3 -printf '%s\n' >/dev/null"
python3 - "$dir/tree.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
ratio = r["tuvo"] / r["find"]
print("ratio tuvo/find: %.2f (target <= 1.5) %s" % (ratio, "OK" if ratio <= 1.5 else "OVER"))
PY
