#!/usr/bin/env bash
# /QD with /DI and with /BO against diff -rq on two directories of 500 and of
# 5,000 small files a side: nine in ten files the same on both sides (copied
# with their dates), one in ten changed in the output directory, and a few
# files on one side only. TUVO runs as a one-shot command into a pipe, as diff
# does (where the list holds its 500 files, X23 goes on with them). Prints each
# pair's median times and the ratio, tuvo's over diff's.
#
# Needs $TUVO and $BENCH_DIR (bench/run.sh sets both). RUNS sets the number of
# timed runs (default 10).
set -euo pipefail
: "${TUVO:?TUVO must name the tuvo binary}" "${BENCH_DIR:?BENCH_DIR must name a scratch directory}"
runs=${RUNS:-10}
work="$BENCH_DIR/compare_dirs"
results="$work/results"
mkdir -p "$results"

make_pair() {
    local count=$1 dir="$work/$1"
    rm -rf "$dir"
    mkdir -p "$dir/in" "$dir/out"
    python3 - "$dir" "$count" <<'EOF'
import os, random, shutil, sys
random.seed(6)
dir, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    name = f"F{i:05d}.DAT"
    with open(f"{dir}/in/{name}", "wb") as f:
        f.write(random.randbytes(random.randint(200, 4000)))
    if i % 50 == 49:
        continue
    shutil.copy2(f"{dir}/in/{name}", f"{dir}/out/{name}")
    if i % 10 == 3:
        with open(f"{dir}/out/{name}", "ab") as f:
            f.write(b"changed")
for i in range(count // 50):
    with open(f"{dir}/out/G{i:05d}.DAT", "wb") as f:
        f.write(b"only here")
EOF
}

compare() {
    local name=$1 ours=$2 theirs=$3
    hyperfine --style none --warmup 2 --runs "$runs" -i \
        --export-json "$results/run.json" -n tuvo "$ours" -n "diff -rq" "$theirs" >/dev/null
    python3 - "$results/run.json" "$name" <<'EOF'
import json, sys
data = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs, goal = data["tuvo"], data["diff -rq"], 1.0
ratio = ours / theirs
verdict = "ok" if ratio <= goal else "SHORT"
print(f"{sys.argv[2]:<34} tuvo {ours:7.3f} s  diff -rq  {theirs:7.3f} s  "
      f"ratio {ratio:5.2f}  goal {goal:4.2f} {verdict}")
EOF
}

for count in 500 5000; do
    make_pair "$count"
    dir="$work/$count"
    # diff -rq exits 1 when the directories differ, as they do here.
    theirs="diff -rq $dir/in $dir/out | cat >/dev/null"
    for switch in DI BO; do
        compare "/QD/$switch, $count files a side" \
            "$(printf '%q' "$TUVO") --drive C=$dir/in --drive D=$dir/out 'D:=*.*/QD/$switch' \
            </dev/null | cat >/dev/null" "$theirs"
    done
done
