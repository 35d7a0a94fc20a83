#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [--asan]
# Prints the build folder on the last line of its output.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"

build_dir="$top/build"
extra=()
if [ "${1:-}" = "--asan" ]; then
  build_dir="$top/build-asan"
  extra=(-DCMAKE_BUILD_TYPE=Sanitize)
else
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$top" -B "$build_dir" -G Ninja "${extra[@]}" >/dev/null
fi
cmake --build "$build_dir" -j "$jobs"
echo "$build_dir"
