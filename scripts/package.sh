#!/usr/bin/env bash
# Builds the Debian package of TUVO and checks it: the files it holds, and
# lintian's verdict when lintian is installed.
#
#   scripts/package.sh [BUILD_DIR]     (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUVO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && rm -f tuvo_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tuvo_*.deb)
echo "package: $deb"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/tuvo ./usr/libexec/tuvo/tuvo ./usr/libexec/tuvo/tuvo.ov1 \
            ./usr/share/man/man1/tuvo.1.gz ./usr/share/doc/tuvo/README.md \
            ./usr/share/doc/tuvo/STD.TVC ./usr/share/doc/tuvo/tuvo-cd.sh \
            ./usr/share/doc/tuvo/tuvo-cd.fish ./usr/share/doc/tuvo/copyright; do
    grep -qxF "$file" <<<"$listing" || { echo "the package lacks $file" >&2; exit 1; }
done
if [ -f "$build/TUVO.HLP" ]; then
    grep -qxF ./usr/libexec/tuvo/TUVO.HLP <<<"$listing" || { echo "the package lacks TUVO.HLP" >&2; exit 1; }
fi
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$listing" || true)
[ -z "$outside" ] || { echo "the package installs outside /usr: $outside" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
grep -q libtinfo <<<"$depends" && grep -q libvterm <<<"$depends" \
    || { echo "the package's dependencies miss the libraries it links" >&2; exit 1; }

if command -v lintian >/dev/null; then
    # Errors fail the check; warnings are shown.
    lintian --tag-display-limit 0 "$deb" | tee "$build/lintian.log" || true
    if grep -q '^E:' "$build/lintian.log"; then
        echo "lintian reports errors" >&2
        exit 1
    fi
fi
