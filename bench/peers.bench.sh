#!/usr/bin/env bash
# The work users feel, side by side with the tool they would otherwise use, on
# generated data of the kind they meet: /TF in English-like prose (a Zipf
# vocabulary, lines of 60-78 characters) against grep -F -n, for a frequent and
# a rare word; /TF in one line repeated with the text once at the end; /TF over
# a tree of small text files against grep -r -F -n; a copy of 10,000 files of
# 4 KiB in 20 directories against cp -p; /QF of two equal files against reading
# both with cat; the viewer's End on a large text file against wc -l.
#
# Both sides write into a pipe (GNU grep stops at its first match when its output
# is /dev/null). Prints each pair's median times and the ratio, tuvo's over the
# peer's; each search also checks that TUVO shows as many lines as grep finds.
#
# Needs $TUVO and $BENCH_DIR (bench/run.sh sets both). RUNS sets the number of
# timed runs (default 5); PEERS_MB the size of the prose files (default 256);
# PEERS_REUSE=1 times again on the files an earlier run of the same size made.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
: "${TUVO:?TUVO must name the tuvo binary}" "${BENCH_DIR:?BENCH_DIR must name a scratch directory}"
runs=${RUNS:-5}
prose_mb=${PEERS_MB:-256}
work="$BENCH_DIR/peers"
letters=(A B C D E F G H I J K L M N O P Q R S T)

# Makes the files the rows time (unindented: it holds here-documents).
make_files() {
rm -rf "$work"
mkdir -p "$work"/{prose,repeated,tree,small,small_out,same_a,same_b,view}
cd "$work"

echo "preparing the files..."
# A block of prose, then the file made of copies of it: quick to make, and the
# vocabulary's spread is the same in every part of the file.
python3 - "$prose_mb" <<'EOF'
import os, random, sys
random.seed(16)
consonants, vowels = "bcdfghklmnprstvwz", "aeiou"
words = set()
while len(words) < 6000:
    words.add("".join(random.choice(consonants) + random.choice(vowels)
                      for _ in range(random.choice((1, 2, 2, 3, 3, 4)))))
vocabulary = sorted(words, key=lambda w: random.random())
cumulative, total = [], 0.0
for rank in range(1, len(vocabulary) + 1):
    total += 1.0 / rank
    cumulative.append(total)

def lines(count, frequent=None, rare=None):
    out = []
    stream = iter(random.choices(vocabulary, cum_weights=cumulative, k=count * 20))
    for n in range(count):
        width = random.randint(60, 78)
        line = ""
        while True:
            word = next(stream)
            if len(line) + 1 + len(word) > width:
                break
            line = f"{line} {word}" if line else word.capitalize()
        if frequent and random.random() < 0.1:
            cut = line.rfind(" ")
            line = line[:cut] + " " + frequent if len(line[:cut]) + 1 + len(frequent) <= 78 else line
        if rare and n % 1000 == 999:
            line = line[: 78 - len(rare) - 1] + " " + rare
        out.append(line.ljust(60, "."))
    return "\n".join(out) + "\n"

block = lines(60000, frequent="harbour", rare="quixotry")
repeat = max(1, int(sys.argv[1]) * 1_000_000 // len(block))
with open("prose/PROSE.TXT", "w") as f:
    for _ in range(repeat):
        f.write(block)
os.makedirs("tree", exist_ok=True)
for d in range(20):
    os.makedirs(f"tree/{chr(65 + d)}", exist_ok=True)
# The tree: 20 directories of 200 files of 2-50 KB, the rare word in a few lines.
tree_text = lines(12000, rare="quixotry")
for d in range(20):
    for i in range(200):
        size = random.randint(2000, 50000)
        start = random.randrange(0, len(tree_text) - size)
        start = tree_text.index("\n", start) + 1
        with open(f"tree/{chr(65 + d)}/F{i:04d}.TXT", "w") as f:
            f.write(tree_text[start:start + size])
EOF
line="The quick brown fox jumps over the lazy dog, then naps in the sun.."
{ yes "$line" || true; } | head -c $((prose_mb * 1000000)) >repeated/SAME.TXT
echo "NEEDLE42 $line" >>repeated/SAME.TXT
block=$(head -c 3072 /dev/urandom | base64 -w 0)
for letter in "${letters[@]}"; do
    mkdir -p "small/$letter"
    for i in $(seq -w 0 499); do printf '%s' "$block" >"small/$letter/${letter}0${i}.DAT"; done
done
head -c $((512 * 1024 * 1024)) /dev/urandom >same_a/BIG.BIN
cp same_a/BIG.BIN same_b/BIG.BIN
ln prose/PROSE.TXT view/VIEW.TXT
echo "$prose_mb" >made
}

if [ "${PEERS_REUSE:-0}" = 1 ] && [ "$(cat "$work/made" 2>/dev/null)" = "$prose_mb" ]; then
    cd "$work"
else
    make_files
fi
cat prose/PROSE.TXT repeated/SAME.TXT same_a/BIG.BIN same_b/BIG.BIN >/dev/null
tree_inputs=$(printf '%s\\,' "${letters[@]}")
tree_inputs=${tree_inputs%,}

results="$work/results"
mkdir -p "$results"
compare() {
    local name=$1 ours=$2 theirs=$3 tool=$4 prepare=$5 goal=$6
    hyperfine --style none --warmup 1 --runs "$runs" --prepare "$prepare" \
        --export-json "$results/run.json" -n tuvo "$ours" -n "$tool" "$theirs" >/dev/null
    python3 - "$results/run.json" "$name" "$tool" "$goal" <<'EOF'
import json, sys
data = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs, goal = data["tuvo"], data[sys.argv[3]], float(sys.argv[4])
ratio = ours / theirs
verdict = "ok" if ratio <= goal else "SHORT"
print(f"{sys.argv[2]:<34} tuvo {ours:7.3f} s  {sys.argv[3]:<9} {theirs:7.3f} s  "
      f"ratio {ratio:5.2f}  goal {goal:4.2f} {verdict}")
EOF
}

# TUVO shows a "File: " line for each file, then one line per matching line.
check_lines() {
    local name=$1 ours theirs
    ours=$(eval "$2" | grep -cv '^File: ' || true)
    theirs=$(eval "$3" | wc -l)
    if [ "$ours" != "$theirs" ]; then
        echo "FAIL: $name: tuvo shows $ours lines, grep finds $theirs"
    fi
}

search() {
    local name=$1 drive=$2 spec=$3 grep_args=$4 goal=$5
    local ours theirs
    ours="$(tuvo C="$work/$drive") '$spec' | cat >/dev/null"
    theirs="grep $grep_args | cat >/dev/null"
    check_lines "$name" "${ours% | cat >/dev/null}" "grep $grep_args"
    compare "$name" "$ours" "$theirs" grep true "$goal"
}

search "/TF frequent word, prose" prose 'C:\PROSE.TXT/TFharbour' "-F -n harbour prose/PROSE.TXT" 1.0
search "/TF rare word, prose" prose 'C:\PROSE.TXT/TFquixotry' "-F -n quixotry prose/PROSE.TXT" 0.7
search "/TF one line repeated" repeated 'C:\SAME.TXT/TFNEEDLE42' \
    "-F -n NEEDLE42 repeated/SAME.TXT" 1.0
search "/TF 4,000 files in 20 dirs" tree "$tree_inputs/TFquixotry" "-r -F -n quixotry tree" 1.2
compare "copy 10,000 x 4 KiB, 20 dirs" \
    "$(tuvo C="$work/small" D="$work/small_out") 'D:=$tree_inputs' | cat >/dev/null" \
    "cp -p small/*/* small_out/ | cat >/dev/null" "cp -p" "rm -rf small_out && mkdir small_out" 1.1
compare "/QF 2 x 512 MiB" \
    "$(tuvo C="$work/same_a" D="$work/same_b") 'D:=C:\\BIG.BIN/QF' | cat >/dev/null" \
    "cat same_a/BIG.BIN same_b/BIG.BIN >/dev/null" cat true 1.1
compare "viewer End, $prose_mb MB (/PL)" \
    "cd view && $(tuvo C="$work/view") --keys '{End}' 'VIEW.TXT /PL' | cat >/dev/null" \
    "wc -l view/VIEW.TXT | cat >/dev/null" "wc -l" true 1.0
