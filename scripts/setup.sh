#!/usr/bin/env bash
# Sets TUVO up on a Debian 12 machine: installs the packages that are missing,
# builds, and then either starts TUVO or runs the whole test suite.
#
#   scripts/setup.sh start [TUVO ARGUMENTS...]   build and start TUVO
#   scripts/setup.sh test                        build and run every test (sanitizers on)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-start}
[ $# -gt 0 ] && shift

packages=(build-essential cmake ninja-build pkg-config git libncursesw5-dev libvterm-dev
          libgtest-dev clang libclang-rt-14-dev clang-format clang-tidy tmux attr hyperfine vim-tiny
          dpkg-dev groff-base man-db lintian fish python3 trash-cli libglib2.0-bin)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
start)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUVO_TESTS=OFF >/dev/null
    cmake --build build -j "$jobs"
    exec build/tuvo "$@"
    ;;
test)
    clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.h')
    # Every include of the program's sources points down or sideways in the layers.
    python3 scripts/check_layers.py
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUVO_SANITIZE=ON -DTUVO_WERROR=ON -DTUVO_BENCH=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    # The checks of .clang-tidy (the naming rules, and the bugprone and readability checks
    # that find faults) over the program's own sources, through the build's
    # compile_commands.json (GCC's warning options are unknown to clang).
    git ls-files 'platform/*.cpp' 'screen/*.cpp' 'command/*.cpp' 'files/*.cpp' 'system/*.cpp' \
        'tools/*.cpp' 'overlay/*.cpp' |
        xargs -P "$jobs" -n 4 clang-tidy-14 -p build-asan --quiet \
            --extra-arg=-Wno-unknown-warning-option 2>/dev/null
    # One definition of each name across the whole program: a link-time optimised build of the
    # two programs, where GCC compares every type defined in more than one file.
    cmake -S . -B build-lto -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUVO_TESTS=OFF \
        -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON "-DCMAKE_CXX_FLAGS=-Wodr -Werror=odr" \
        "-DCMAKE_EXE_LINKER_FLAGS=-Wodr -Werror=odr" >/dev/null
    cmake --build build-lto -j "$jobs" --target tuvo tuvo_ov1
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
    # The changelog holds one entry a version, the newest for the version being built.
    project_version=$(sed -n 's/^project(tuvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    changelog_warnings=$(dpkg-parsechangelog -l docs/changelog --all 2>&1 >/dev/null)
    [ -z "$changelog_warnings" ] || { echo "$changelog_warnings"; exit 1; }
    changelog_version=$(dpkg-parsechangelog -l docs/changelog -S Version)
    [ "$changelog_version" = "$project_version" ] ||
        { echo "docs/changelog begins with $changelog_version, the project is $project_version"; exit 1; }
    repeated=$(sed -n 's/^tuvo (\([^)]*\)).*/\1/p' docs/changelog | sort | uniq -d)
    [ -z "$repeated" ] || { echo "docs/changelog has more than one entry for $repeated"; exit 1; }
    # The manual page reads without a warning, and the Debian package holds what it must.
    manual_warnings=$(groff -ww -z -man docs/tuvo.1 2>&1)
    [ -z "$manual_warnings" ] || { echo "$manual_warnings"; exit 1; }
    bash scripts/package.sh
    if [ -f fuzz/CMakeLists.txt ]; then
        CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUVO_FUZZ=ON \
            -DTUVO_TESTS=OFF >/dev/null
        cmake --build build-fuzz -j "$jobs"
        for target in build-fuzz/fuzz/fuzz_*; do
            [ -x "$target" ] || continue
            name=$(basename "$target")
            options=(-max_total_time=20 -max_len=200 -timeout=5 -print_final_stats=0
                     -artifact_prefix="build-fuzz/$name-")
            [ -f "fuzz/$name.dict" ] && options+=("-dict=fuzz/$name.dict")
            [ -f "fuzz/$name.flags" ] && read -ra flags <"fuzz/$name.flags" && options+=("${flags[@]}")
            echo "fuzzing $name for 20 seconds"
            "$target" "${options[@]}" >"build-fuzz/$name.log" 2>&1 \
                || { tail -50 "build-fuzz/$name.log"; exit 1; }
        done
    fi
    ;;
*)
    echo "usage: scripts/setup.sh start|test" >&2
    exit 2
    ;;
esac
