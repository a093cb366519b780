#!/usr/bin/env bash
# The file operations beside the standard tools, on the same files: one 1 GiB
# copy against cp, 10,000 files of 4 KiB in one command against cp (all in one
# directory, taken by 20 patterns as the file list holds 500 entries; and in 20
# directories of 500, also against cp -p, which keeps times as TUVO does), /QF
# of two equal 1 GiB files against cmp, /TF of a fixed text in a 500 MB text
# file against grep -F -n. Prints each pair's mean times and their ratio.
#
# Needs $TUVO (the optimised binary) and $BENCH_DIR (a scratch directory);
# bench/run.sh sets both. RUNS sets the number of timed runs (default 5).
# Output goes to files: grep stops at its first match when its output is /dev/null.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
: "${TUVO:?TUVO must name the tuvo binary}" "${BENCH_DIR:?BENCH_DIR must name a scratch directory}"
runs=${RUNS:-5}
work="$BENCH_DIR/fileops"
rm -rf "$work"
mkdir -p "$work"/{big,big_out,big_same,many,many_out,tree,tree_out,text}
cd "$work"

echo "preparing the files..."
head -c 1073741824 /dev/urandom >big/BIG.BIN
cp big/BIG.BIN big_same/BIG.BIN
block=$(head -c 3072 /dev/urandom | base64 -w 0)  # 4,096 characters
# 20 groups of 500 names, so that each input specification stays within the
# file list's 500 entries: A0000.DAT ... T0499.DAT.
letters=(A B C D E F G H I J K L M N O P Q R S T)
for letter in "${letters[@]}"; do
    mkdir -p "tree/$letter"
    for i in $(seq -w 0 499); do
        printf '%s' "$block" >"many/${letter}0${i}.DAT"
        printf '%s' "$block" >"tree/$letter/${letter}0${i}.DAT"
    done
done
many_inputs=$(printf '%s*,' "${letters[@]}")
many_inputs=${many_inputs%,}
tree_inputs=$(printf '%s\\,' "${letters[@]}")
tree_inputs=${tree_inputs%,}
# About 500 MB of text lines of 76 characters, a fixed text in every 50,000th.
head -c 380000000 /dev/urandom | base64 -w 76 | sed '0~50000s/$/ NEEDLE42/' >text/BIG.TXT

results="$work/results"
mkdir -p "$results"
compare() {
    local name=$1 ours=$2 theirs=$3 tool=$4 prepare=$5
    hyperfine --style none --warmup 1 --runs "$runs" --prepare "$prepare" \
        --export-json "$results/$name.json" -n tuvo "$ours" -n "$tool" "$theirs" >/dev/null
    python3 - "$results/$name.json" "$name" "$tool" <<'EOF'
import json, sys
data = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs = data["tuvo"], data[sys.argv[3]]
print(f"{sys.argv[2]:<28} tuvo {ours:8.3f} s   {sys.argv[3]:<10} {theirs:8.3f} s   ratio {ours / theirs:5.2f}")
EOF
}

compare "copy 1 GiB" \
    "$(tuvo C="$work/big" D="$work/big_out") 'D:=C:\\BIG.BIN' >tuvo.out" \
    "cp big/BIG.BIN big_out/BIG.BIN" cp "rm -f big_out/BIG.BIN"
compare "copy 10,000 x 4 KiB, 1 dir" \
    "$(tuvo C="$work/many" D="$work/many_out") 'D:=C:$many_inputs' >tuvo.out" \
    "cp many/* many_out/" cp "rm -rf many_out && mkdir many_out"
compare "copy 10,000 x 4 KiB, 20 dirs" \
    "$(tuvo C="$work/tree" D="$work/tree_out") 'D:=$tree_inputs' >tuvo.out" \
    "cp tree/*/* tree_out/" cp "rm -rf tree_out && mkdir tree_out"
compare "  the same against cp -p" \
    "$(tuvo C="$work/tree" D="$work/tree_out") 'D:=$tree_inputs' >tuvo.out" \
    "cp -p tree/*/* tree_out/" "cp -p" "rm -rf tree_out && mkdir tree_out"
compare "/QF 2 x 1 GiB" \
    "$(tuvo C="$work/big" D="$work/big_same") 'D:=C:\\BIG.BIN/QF' >tuvo.out" \
    "cmp big/BIG.BIN big_same/BIG.BIN >tool.out" cmp "true"
compare "/TF in 500 MB" \
    "$(tuvo C="$work/text") 'C:\\BIG.TXT/TFNEEDLE42' >tuvo.out" \
    "grep -F -n NEEDLE42 text/BIG.TXT >tool.out" grep "true"
