#!/usr/bin/env bash
# What an append costs beside `cat >>`: 4 KiB appended with /CC to an output of
# 1 MiB and to one of 200 MiB. TUVO writes an append into a new file that begins
# with the output's old bytes (cloned where the file system can, else copied in
# the kernel), so that a kill leaves the old output whole; cat writes in place.
# Each run starts from the output at its old size. Then 400 inputs of 100 KiB
# concatenated into a new output, against `cat >`: the inputs after the first
# cost no copy of the output. Prints each pair's mean times and their ratio.
#
# Needs $TUVO (the optimised binary) and $BENCH_DIR (a scratch directory);
# bench/run.sh sets both. RUNS sets the number of timed runs (default 10).
set -euo pipefail
source "$(dirname "$0")/timing.sh"
: "${TUVO:?TUVO must name the tuvo binary}" "${BENCH_DIR:?BENCH_DIR must name a scratch directory}"
runs=${RUNS:-10}
work="$BENCH_DIR/append"
rm -rf "$work"
mkdir -p "$work"/{in,out}
cd "$work"

head -c 4096 /dev/urandom >in/TAIL.BIN
mkdir -p many
for i in $(seq -w 1 400); do head -c 102400 /dev/urandom >"many/F$i.BIN"; done
results="$work/results"
mkdir -p "$results"
report() {
    python3 - "$1" "$2" "$3" <<'EOF'
import json, sys
data = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs = data["tuvo"], data[sys.argv[3]]
print(f"{sys.argv[2]:<28} tuvo {ours:8.4f} s   {sys.argv[3]:<10} {theirs:8.4f} s   ratio {ours / theirs:6.2f}")
EOF
}
for size in 1 200; do
    head -c "$((size << 20))" /dev/urandom >"out/ALL$size.BIN"
    hyperfine --style none --warmup 1 --runs "$runs" \
        --prepare "truncate -s $((size << 20)) out/ALL$size.BIN" \
        --export-json "$results/$size.json" \
        -n tuvo "$(tuvo C="$work/in" D="$work/out") 'D:\\ALL$size.BIN=C:\\TAIL.BIN/CC' >tuvo.out" \
        -n "cat >>" "cat in/TAIL.BIN >>out/ALL$size.BIN" >/dev/null
    report "$results/$size.json" "append 4 KiB to $size MiB" "cat >>"
    expected=$(((size << 20) + 4096))
    actual=$(stat -c %s "out/ALL$size.BIN")
    if [ "$actual" != "$expected" ]; then
        echo "the output holds $actual bytes, not $expected" >&2
        exit 1
    fi
done
hyperfine --style none --warmup 1 --runs "$runs" --prepare "rm -f out/ALL.BIN" \
    --export-json "$results/many.json" \
    -n tuvo "$(tuvo C="$work/many" D="$work/out") 'D:\\ALL.BIN=C:\\*.BIN/CC' >tuvo.out" \
    -n "cat >" "cat many/*.BIN >out/ALL.BIN" >/dev/null
report "$results/many.json" "400 x 100 KiB into one" "cat >"
