#!/usr/bin/env python3
"""Turns the JSON output of the benchmark programs into one table of figures.

Usage: benchtable.py FIGURES.tsv JSON_DIR
FIGURES.tsv lists (figure, program, benchmark, baseline, goal); JSON_DIR holds PROGRAM.json as
written by --benchmark_format=json. Times are real time per iteration (manual time where the
benchmark sets it). Exits 1 when a listed figure is missing, so a renamed benchmark is noticed.
"""
import json
import re
import os
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load_times(json_dir, program, cache):
    if program not in cache:
        path = os.path.join(json_dir, program + ".json")
        times = {}
        if os.path.exists(path):
            with open(path) as f:
                for b in json.load(f)["benchmarks"]:
                    if b.get("run_type", "iteration") == "iteration":
                        times[b["name"]] = b["real_time"] * UNIT_MS[b["time_unit"]]
        cache[program] = times
    return cache[program]


def lookup(times, name):
    """The time of `name`, or of the one benchmark named `name` plus "/..." options (such as
    /iterations:600/manual_time), or None."""
    if name in times:
        return times[name]
    longer = [t for n, t in times.items() if n.startswith(name + "/")]
    return longer[0] if len(longer) == 1 else None


def met(goal, ms, ratio):
    kind, op, value = re.match(r"(ratio|ms)(<=|<)([0-9.]+)$", goal).groups()
    value = float(value)
    figure = ratio if kind == "ratio" else ms
    return figure <= value if op == "<=" else figure < value


def show(ms):
    if ms >= 1:
        return "%.2f ms" % ms
    if ms >= 1e-3:
        return "%.2f us" % (ms * 1e3)
    return "%.1f ns" % (ms * 1e6)


def main(figures_path, json_dir):
    rows, cache, missing = [], {}, 0
    with open(figures_path) as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    for line in lines[1:]:
        figure, program, bench, base, goal = line.split("\t")
        times = load_times(json_dir, program, cache)
        ms, base_ms = lookup(times, bench), lookup(times, base)
        if ms is None or base_ms is None:
            rows.append((figure, "not run", "", "", goal, "MISSING"))
            missing += 1
            continue
        ratio = ms / base_ms
        rows.append((figure, show(ms), show(base_ms), "%.3f" % ratio, goal,
                     "yes" if met(goal, ms, ratio) else "NO"))
    header = ("figure", "this project", "baseline", "ratio", "goal", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header, tuple("-" * w for w in widths)] + rows:
        print(" | ".join(c.ljust(w) for c, w in zip(r, widths)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
