#!/usr/bin/env bash
# Installs what is missing, builds, and runs the module in kolva-host on the
# embedded demo database (created on first use). Arguments go to kolva-host,
# e.g. scripts/run.sh --batch check. Without a verb: the workspace with a
# display, check without one.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -x "$top/build/bin/kolva-host" ]; then
  echo "Primeira compilação do programa e do módulo: leva alguns minutos." >&2
fi
build_dir="$("$top/scripts/build.sh" --target kolva-host kolvaexp | tail -n 1)"
exec "$build_dir/bin/kolva-host" "$@"
