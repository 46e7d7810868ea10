#!/usr/bin/env bash
# Makes the Debian package from an already configured build: builds what it holds (a no-op
# once built), runs cpack into OUT_DIR and links the result as OUT_DIR/hangarnet.deb.
# Usage: make_package.sh BUILD_DIR OUT_DIR      Exit 77 (skipped) without the dpkg tools.
set -euo pipefail
build="$1"
out="$2"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
cmake --build "$build" -j 1 --target hangarnet hangarnet_data hangarnet_man
rm -rf "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"
deb=("$out"/hangarnet_*.deb)
ln -f "${deb[0]}" "$out/hangarnet.deb"
echo "package: ${deb[0]}"
