#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: scripts/test.sh [--asan] [ctest arguments...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
mode=()
if [ "${1:-}" = "--asan" ]; then mode=(--asan); shift; fi
build_dir="$("$top/scripts/build.sh" "${mode[@]}" | tail -n 1)"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build_dir"
ctest --output-on-failure -j "$jobs" "$@"
