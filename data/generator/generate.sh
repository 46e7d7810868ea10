#!/usr/bin/env bash
# Rebuilds the artwork generator and redraws every picture and sound under data/.
# Needs (Debian): cmake ninja-build g++ qt6-base-dev fonts-dejavu-core. The normal build
# does not run this; the generated files are committed.
# Usage: data/generator/generate.sh [BUILD_DIR]   (default: build-art/ at the repository root)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-art}"
cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j1
"$build/hangarnet-art" "$root/data" "$build/contact_sheet.png"
echo "contact sheet: $build/contact_sheet.png"
