#!/usr/bin/env bash
# Configures and builds the project.
# Usage: scripts/build.sh [--asan] [--target NAME...]   (no target: everything)
# Build output goes to standard error; standard output gets only the build folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh" >&2

build_dir="$top/build"
extra=()
if [ "${1:-}" = "--asan" ]; then
  build_dir="$top/build-asan"
  extra=(-DCMAKE_BUILD_TYPE=Sanitize)
  shift
else
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
targets=()
if [ "${1:-}" = "--target" ]; then
  shift
  targets=(--target "$@")
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$top" -B "$build_dir" -G Ninja "${extra[@]}" >&2
fi
cmake --build "$build_dir" -j "$jobs" "${targets[@]}" >&2
echo "$build_dir"
