#!/usr/bin/env bash
# Runs the benchmark of every speed goal and prints one table: benchmark,
# measured, in yardstick units, goal, holds or not. Exits non-zero when a goal
# does not hold (or could not be measured).
#
# Usage: scripts/bench.sh [--build DIR] [--repetitions N] [--no-slips]
#   --build DIR      an existing Release build folder (default: builds
#                    build-release beside build/, installing what is missing)
#   --repetitions N  repetitions of each benchmark, median taken (default 5)
#   --no-slips       leave out the slips verb against node-boleto (it installs
#                    node-boleto with npm into a temporary folder each run)
#
# The yardstick Y is BM_PlainSqliteLoop, the plain SQLite loop over 100,000
# rows, which every benchmark program runs in its own process; each goal is a
# multiple of it, of the embedded engine's figure (the server rows, on a
# private PostgreSQL server this script starts with the durable settings of
# a production server), or of node-boleto run side by side. Raw results stay
# in the build folder's bench-results/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

build_dir=""
repetitions=5
slips=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_dir="$(cd "$2" && pwd)"; shift 2 ;;
    --repetitions) repetitions="$2"; shift 2 ;;
    --no-slips) slips=0; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) echo "bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

programs=(bench_grid bench_db bench_banking_cnab bench_printing bench_banking_forms bench_exportorders bench_hostprint)
jobs="$(nproc 2>/dev/null || echo 2)"
if [ -z "$build_dir" ]; then
  "$top/scripts/install-deps.sh" >&2
  build_dir="$top/build-release"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
  fi
  cmake --build "$build_dir" -j "$jobs" --target "${programs[@]}" kolva-host kolvaexp >&2
fi
for p in "${programs[@]}"; do
  if [ ! -x "$build_dir/bin/$p" ]; then
    echo "bench.sh: $build_dir/bin/$p is missing (build the Release build's benchmarks)" >&2
    exit 2
  fi
done

results="$build_dir/bench-results"
rm -rf "$results"
mkdir -p "$results"

# A private PostgreSQL server for the server rows (short path: the socket's
# name has a length limit), with fsync and synchronous commits on.
pg_dir="$(mktemp -d /tmp/kolva-bench-XXXXXX)"
cleanup() { "$top/scripts/pg-test-server.sh" stop "$pg_dir" >/dev/null 2>&1 || true; rm -rf "$pg_dir"; }
trap cleanup EXIT
server=""
if "$top/scripts/pg-test-server.sh" start "$pg_dir" >&2; then
  psql_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql"
  as_owner=()
  if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi
  "${as_owner[@]}" "$psql_bin" -h "$pg_dir/run" -U kolva_admin -d postgres -q -v ON_ERROR_STOP=1 \
    -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET synchronous_commit = on" \
    -c "ALTER SYSTEM SET full_page_writes = on" -c "SELECT pg_reload_conf()" \
    -c 'CREATE ROLE "KOLVA" LOGIN SUPERUSER' >/dev/null
  # The benchmarks work as the demo's user KOLVA, who sees the demo's companies.
  server="postgresql://KOLVA@/postgres?host=$pg_dir/run"
else
  echo "bench.sh: the private PostgreSQL server did not start; the server rows are not measured" >&2
fi

export QT_QPA_PLATFORM=offscreen
# run PROGRAM ENGINE BENCHMARK...: the yardstick and the given benchmarks of one
# program, repetitions interleaved at random so that a change of the machine's
# load touches them alike.
run() {
  local program="$1" engine="$2"
  shift 2
  local filter="^(BM_PlainSqliteLoop|$(IFS='|'; echo "$*"))(/|$)"
  local env=()
  if [ "$engine" = server ]; then
    [ -n "$server" ] || return 0
    env=(KOLVA_BENCH_SERVER="$server")
  fi
  echo "bench.sh: $program ($engine)" >&2
  env "${env[@]}" "$build_dir/bin/$program" --benchmark_filter="$filter" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$results/$program.$engine.json" --benchmark_out_format=json >"$results/$program.$engine.txt" 2>&1 \
    || echo "bench.sh: $program ($engine) failed, see $results/$program.$engine.txt" >&2
}

run bench_grid embedded BM_TickOn20kRowGrid
run bench_db embedded BM_QueryOpenAndWalk
run bench_banking_cnab embedded BM_EscreverRemessa341 BM_LimiteEscritaRemessa341 BM_LerRetorno341 BM_LimiteLeituraRetorno341
run bench_printing embedded BM_PevrioFiftyPagesCapture
run bench_banking_forms embedded BM_MilBoletosEmUmPdf BM_LimiteEscritaMilBoletosPdf
for engine in embedded server; do
  run bench_exportorders "$engine" BM_OpenOrderListOn100kOrders BM_OpenOrderWith200Items
  run bench_hostprint "$engine" BM_GuideOfALoadToPdf/8000
done

slips_script="$top/bench/banking_batch/slips_vs_node_boleto.py"
if [ "$slips" -eq 0 ]; then
  echo "left out (--no-slips)" >"$results/slips-vs-node-boleto.txt"
elif [ ! -f "$slips_script" ]; then
  echo "missing: no whole-process benchmark of the slips verb yet" >"$results/slips-vs-node-boleto.txt"
else
  echo "bench.sh: slips verb against node-boleto" >&2
  python3 "$slips_script" --host "$build_dir/bin/kolva-host" >"$results/slips-vs-node-boleto.txt" 2>&1 || true
fi

python3 "$top/scripts/bench-table.py" "$results"
