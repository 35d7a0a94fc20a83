#!/usr/bin/env python3
"""The speed goals' table, from the results scripts/bench.sh gathered.

Every goal is a ratio: to the yardstick Y (BM_PlainSqliteLoop, the plain
SQLite loop over 100,000 rows, run in the same benchmark process), to the
embedded engine's figure of the same benchmark (the server rows), or to a
peer program run side by side (the slips verb against node-boleto). Where the
work has a physical limit (the same bytes written with one write and one
fsync, the same file read and split into lines by a plain loop), the figure is
also shown as a multiple of that limit, measured in the same process.

A goal of the benchmark process's own work and its yardstick are taken in the
processor time of the process (Google Benchmark's cpu_time), which a busy or
shared machine leaves nearly as it is, where the elapsed time of a process
that waits for a processor grows with the load; the limits, which wait for
the disk, and the engines, whose server works in processes of its own, are
taken in elapsed time (real_time); the server's figure is compared with the
embedded engine's in units of the yardstick of each one's process. Each figure
is the median of the repetitions, which bench.sh interleaves at random.

Usage: bench-table.py RESULTS_DIR
RESULTS_DIR holds <program>.<engine>.json (Google Benchmark's JSON output)
and slips-vs-node-boleto.txt. Exit status 1 when any goal does not hold or
could not be measured.
"""

import json
import os
import re
import statistics
import sys

YARDSTICK = "BM_PlainSqliteLoop"

# (what, program, benchmark, goal in Y, physical limit's benchmark)
YARDSTICK_GOALS = [
    ("tick of a 20k-row grid", "bench_grid", "BM_TickOn20kRowGrid", 0.04, None),
    ("open+walk of 100k rows", "bench_db", "BM_QueryOpenAndWalk", 1.25, None),
    ("CNAB400 remittance, 100k lines", "bench_banking_cnab", "BM_EscreverRemessa341", 4.0,
     "BM_LimiteEscritaRemessa341"),
    ("CNAB400 return, 100k details", "bench_banking_cnab", "BM_LerRetorno341", 4.0,
     "BM_LimiteLeituraRetorno341"),
    ("Pevrio certificate, 50 pages captured", "bench_printing", "BM_PevrioFiftyPagesCapture", 0.2, None),
    ("1,000 slips in one PDF", "bench_banking_forms", "BM_MilBoletosEmUmPdf", 40.0,
     "BM_LimiteEscritaMilBoletosPdf"),
]

# (what, program, benchmark, server at most this many times the embedded engine)
ENGINE_GOALS = [
    ("order list on 100k orders", "bench_exportorders", "BM_OpenOrderListOn100kOrders", 3.0),
    ("order of 200 items opened", "bench_exportorders", "BM_OpenOrderWith200Items", 2.0),
    ("guide of 8,000 items printed", "bench_hostprint", "BM_GuideOfALoadToPdf/8000", 1.5),
]

SLIPS_GOAL = 10.0

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
SUFFIX = re.compile(r"/(iterations:\d+|repeats:\d+|threads:\d+|min_time:[0-9.]+s?|real_time|manual_time)$")


def base_name(name):
    while True:
        stripped = SUFFIX.sub("", name)
        if stripped == name:
            return name
        name = stripped


def load(results, program, engine, clock):
    """{benchmark: median of `clock` ("cpu_time" or "real_time") in ms, or an error text}"""
    path = os.path.join(results, "%s.%s.json" % (program, engine))
    if not os.path.exists(path):
        return None
    try:
        with open(path) as f:
            data = json.load(f)
    except ValueError:  # the program ended before writing all of it
        return {}
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        name = base_name(b.get("run_name", b["name"]))
        if b.get("error_occurred"):
            runs[name] = "error: " + b.get("error_message", "?")
            continue
        if isinstance(runs.get(name), str):
            continue
        runs.setdefault(name, []).append(b[clock] * UNIT_MS[b.get("time_unit", "ns")])
    return {k: (v if isinstance(v, str) else statistics.median(v)) for k, v in runs.items()}


def ms(value):
    return "%.3g ms" % value if value < 10 else "%.0f ms" % value


def main():
    results = sys.argv[1]
    rows = []  # (what, measured, in Y, goal, holds)
    failed = []
    yardsticks = {}

    def figures(program, engine, clock):
        got = load(results, program, engine, clock)
        if got is None:
            return None, "not run"
        y = got.get(YARDSTICK)
        if not isinstance(y, float):
            return None, "no yardstick (%s)" % (y or "missing")
        yardsticks["%s (%s, %s)" % (program, engine, clock.split("_")[0])] = y
        return got, y

    for what, program, name, goal, limit in YARDSTICK_GOALS:
        got, y = figures(program, "embedded", "cpu_time")
        real = load(results, program, "embedded", "real_time") or {}
        value = got.get(name) if got else None
        if not isinstance(value, float):
            rows.append((what, value or (y if got is None else "missing"), "", "<= %g Y" % goal, "NOT MEASURED"))
            failed.append(what)
            continue
        measured = ms(value)
        lim = real.get(limit) if limit else None
        wall = real.get(name)
        if isinstance(lim, float) and lim > 0 and isinstance(wall, float):
            measured += " (%.1fx limit)" % (wall / lim)
        holds = value / y <= goal
        rows.append((what, measured, "%.3g Y" % (value / y), "<= %g Y" % goal, "holds" if holds else "DOES NOT HOLD"))
        if not holds:
            failed.append(what)

    for what, program, name, goal in ENGINE_GOALS:
        emb, y_emb = figures(program, "embedded", "real_time")
        srv, y_srv = figures(program, "server", "real_time")
        e = emb.get(name) if emb else None
        s = srv.get(name) if srv else None
        if isinstance(e, float):
            rows.append((what + ", embedded", ms(e), "%.3g Y" % (e / y_emb), "(reference)", ""))
        else:
            rows.append((what + ", embedded", e or (y_emb if emb is None else "missing"), "", "(reference)",
                         "NOT MEASURED"))
        if isinstance(e, float) and isinstance(s, float):
            # Each engine's figure in the yardstick of its own process, so
            # that a change of the machine's load between the two runs
            # cancels out.
            ratio = (s / y_srv) / (e / y_emb)
            holds = ratio <= goal
            rows.append((what + ", server", "%s (%.2fx embedded)" % (ms(s), ratio), "%.3g Y" % (s / y_srv),
                         "<= %gx embedded" % goal, "holds" if holds else "DOES NOT HOLD"))
            if not holds:
                failed.append(what + ", server")
        else:
            rows.append((what + ", server", s or (y_srv if srv is None else "missing"), "", "<= %gx embedded" % goal,
                         "NOT MEASURED"))
            failed.append(what + ", server")

    slips = os.path.join(results, "slips-vs-node-boleto.txt")
    what = "slips verb, 100k batch, vs node-boleto"
    text = open(slips, encoding="utf-8").read() if os.path.exists(slips) else ""
    m = re.search(r"node-boleto / kolva: ([0-9.]+)x \(parede\)", text)
    if m:
        ratio = float(m.group(1))
        holds = ratio >= SLIPS_GOAL
        rows.append((what, "%.1fx faster (wall)" % ratio, "", ">= %gx node-boleto" % SLIPS_GOAL,
                     "holds" if holds else "DOES NOT HOLD"))
        if not holds:
            failed.append(what)
    else:
        reason = text.strip().splitlines()[-1] if text.strip() else "missing"
        rows.append((what, reason[:60], "", ">= %gx node-boleto" % SLIPS_GOAL, "NOT MEASURED"))
        failed.append(what)

    head = ("benchmark", "measured", "in Y", "goal", "holds")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(head))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))
    print()
    print("Y (%s, median) per process: %s" % (
        YARDSTICK, ", ".join("%s %.1f ms" % (k, v) for k, v in yardsticks.items())))
    if failed:
        print("Goals that do not hold or were not measured: " + "; ".join(failed))
        return 1
    print("Every goal holds.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
