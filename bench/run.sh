#!/usr/bin/env bash
# Runs TUVO's benchmarks side by side with the standard tools they compete
# with. Builds an optimised tree in build-bench, then runs every bench/*.bench.sh
# (each prints its own figures and ratios). Work files go to BENCH_DIR
# (default: a fresh directory under /tmp, removed at the end).
#
#   bash bench/run.sh            all benchmarks
#   bash bench/run.sh fileops    only bench/fileops.bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUVO_TESTS=OFF -DTUVO_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
export TUVO="$PWD/build-bench/tuvo"
export TUVO_BENCH_BIN="$PWD/build-bench/bench"
# A directory the caller names is kept (PEERS_REUSE=1 times again on what it holds); one
# made here goes at the end.
if [ -z "${BENCH_DIR:-}" ]; then
    BENCH_DIR=$(mktemp -d /tmp/tuvo-bench.XXXXXX)
    trap 'rm -rf "$BENCH_DIR"' EXIT
fi
export BENCH_DIR
for script in bench/*.bench.sh; do
    name=$(basename "$script" .bench.sh)
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    echo "== $name"
    bash "$script"
done
