#!/usr/bin/env python3
"""Turns the JSON output of the benchmark programs into one table of figures.

Usage: benchtable.py FIGURES.tsv JSON_DIR
FIGURES.tsv lists (figure, program, benchmark, baseline, goal); JSON_DIR holds PROGRAM.json as
written by --benchmark_out_format=json. A benchmark is named as the program reports it, optionally
followed by ":counter" for one of its counters instead of its time (real time per iteration,
manual time where the benchmark sets it); counters ending in "_ms" are milliseconds, those ending
in "_calls" or "_faults" are counts. A goal of "info" shows the figure beside its baseline without
judging it. Every figure is the median over the program's repetitions
(--benchmark_repetitions), or the single run's when it ran once. Exits 1 when a listed figure is
missing, so a renamed benchmark is noticed.
"""
import json
import os
import re
import statistics
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def value_of(run, measure):
    """The measure of one benchmark run: its time in ms, or a counter."""
    if measure is None:
        return run["real_time"] * UNIT_MS[run["time_unit"]]
    return run.get(measure)


def load_runs(json_dir, program, cache):
    """Benchmark name -> (median aggregate or None, [runs]) for one program."""
    if program not in cache:
        path = os.path.join(json_dir, program + ".json")
        runs = {}
        if os.path.exists(path):
            with open(path) as f:
                for b in json.load(f)["benchmarks"]:
                    entry = runs.setdefault(b.get("run_name", b["name"]), [None, []])
                    if b.get("run_type", "iteration") == "iteration":
                        entry[1].append(b)
                    elif b.get("aggregate_name") == "median":
                        entry[0] = b
        cache[program] = runs
    return cache[program]


def lookup(runs, reference):
    """The median of `reference` ("name" or "name:counter"), where the name may leave out the
    "/..." options the program adds (such as /iterations:600/manual_time); None when missing."""
    name, _, measure = reference.partition(":")
    measure = measure or None
    entry = runs.get(name)
    if entry is None:
        longer = [e for n, e in runs.items() if n.startswith(name + "/")]
        entry = longer[0] if len(longer) == 1 else None
    if entry is None:
        return None
    median, iterations = entry
    if median is not None:
        return value_of(median, measure)
    values = [v for v in (value_of(r, measure) for r in iterations) if v is not None]
    return statistics.median(values) if values else None


def met(goal, value, ratio):
    if goal == "info":
        return None
    kind, op, bound = re.match(r"(ratio|ms|calls)(<=|<)([0-9.]+)$", goal).groups()
    bound = float(bound)
    figure = ratio if kind == "ratio" else value
    return figure <= bound if op == "<=" else figure < bound


def show(value, reference):
    if reference.endswith("_calls"):
        return "%g calls" % value
    if reference.endswith("_faults"):
        return "%g faults" % value
    if value >= 1:
        return "%.2f ms" % value
    if value >= 1e-3:
        return "%.2f us" % (value * 1e3)
    return "%.1f ns" % (value * 1e6)


def main(figures_path, json_dir):
    rows, cache, missing = [], {}, 0
    with open(figures_path) as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    for line in lines[1:]:
        figure, program, bench, base, goal = line.split("\t")
        runs = load_runs(json_dir, program, cache)
        value, base_value = lookup(runs, bench), lookup(runs, base)
        if value is None or base_value is None:
            rows.append((figure, "not run", "", "", goal, "MISSING"))
            missing += 1
            continue
        ratio = value / base_value if base_value else float("inf")
        verdict = met(goal, value, ratio)
        rows.append((figure, show(value, bench), show(base_value, base), "%.3f" % ratio, goal,
                     "-" if verdict is None else "yes" if verdict else "NO"))
    header = ("figure", "this project", "baseline", "ratio", "goal", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header, tuple("-" * w for w in widths)] + rows:
        print(" | ".join(c.ljust(w) for c, w in zip(r, widths)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
