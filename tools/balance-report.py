#!/usr/bin/env python3
"""Turns balance sweeps into the figures of docs/balance.md and the charts beside it.

  tools/balance-report.py [--doc docs/balance.md] [--charts docs/balance] SWEEP.json:LOW-HIGH ...

Each SWEEP.json is what `island sweep --scene NAME --seeds A-B --json` printed; LOW-HIGH is the
island's target for the minutes the greedy bot takes to buy the next island. A target holds when
the sweep's p10 is not below LOW and its p90 not above HIGH (a p90 among the runs that never bought
the island within their hours does not hold): a balance that only one lucky seed meets is not met.

The doc keeps its own words. Only what stands between a pair of markers is written again:

  <!-- balance-report: targets -->  ...  <!-- /balance-report -->   the targets and their chart
  <!-- balance-report: NAME -->     ...  <!-- /balance-report -->   one island's figures

and a marker missing from the doc is an error. The charts go to the charts folder:
next-island.png (the time to the next island, a panel per island) and coins-per-minute-NAME.png.
Nothing machine-dependent is written, so the same sweeps give the same files.

Exit status: 0 when every target holds, 1 when one does not (the doc is written and says so),
2 on bad input. Needs Debian's python3-matplotlib (tools/install-deps.sh installs it).
"""
import argparse
import json
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import FuncFormatter, MaxNLocator  # noqa: E402

ORDINALS = ["first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"]
CHART_DPI = 110
TARGET_COLOUR = "#2e8b57"
BAND_COLOUR = "#4a90d9"
# Coins are charted for the minutes in which at least this share of the runs still played: past
# that, the band would be drawn from the few slowest seeds alone.
STILL_PLAYING = 0.5
# The rows of the coins table: the first minutes one by one, then every five.
TABLE_MINUTES = [1, 2, 3, 5]


class BadInput(Exception):
    pass


def read_sweep(argument):
    path, sep, target = argument.rpartition(":")
    match = re.fullmatch(r"(\d+(?:\.\d+)?)-(\d+(?:\.\d+)?)", target)
    if not sep or not match or float(match[1]) > float(match[2]):
        raise BadInput(f"{argument}: expected SWEEP.json:LOW-HIGH, the target in minutes (e.g. GameScene.json:20-45)")
    try:
        with open(path, encoding="utf-8") as f:
            sweep = json.load(f)
        sweep["milestones"]["next_island_1"]
        sweep["coins_per_minute_by_minute"]
        sweep["seeds_played"]
    except OSError as e:
        raise BadInput(f"{path}: {e.strerror}")
    except (ValueError, KeyError, TypeError) as e:
        raise BadInput(f"{path}: not the report of `island sweep --json` ({e})")
    sweep["target"] = (float(match[1]), float(match[2]))
    return sweep


def minutes(seconds):
    return None if seconds is None else seconds / 60


def target_holds(sweep):
    low, high = sweep["target"]
    spread = sweep["milestones"]["next_island_1"]
    p10, p90 = minutes(spread["p10"]), minutes(spread["p90"])
    return p10 is not None and p90 is not None and p10 >= low and p90 <= high


def number(value):
    return f"{value:g}"


def milestone_label(name, islands):
    kind, _, n = name.rpartition("_")
    if not n.isdigit():
        return {"first_level": "first station level", "first_island_upgrade": "first island upgrade"}.get(name, name)
    n = int(n)
    if kind == "station":
        return f"{ORDINALS[n - 1] if n <= len(ORDINALS) else n} station unlocked"
    if kind == "star":
        return f"star {n}"
    island = f" {n}" if islands > 1 else ""
    if kind == "island_completed":
        return f"island{island} complete (every level bought)"
    if kind == "next_island":
        return f"next island{island} bought"
    return name


def time_in(unit, seconds):
    if seconds is None:
        return "not reached"
    return f"{seconds:.1f} s" if unit == "s" else f"{seconds / 60:.1f} min"


def coins(value):
    return "-" if value is None else f"{value:,.0f}"


def seeds_text(sweep):
    seeds = sweep["seeds"]
    return f"{sweep['runs']} seeds ({seeds['first']}-{seeds['last']})"


def verdict(sweep):
    low, high = sweep["target"]
    spread = sweep["milestones"]["next_island_1"]
    p10, p90 = time_in("min", spread["p10"]), time_in("min", spread["p90"])
    if target_holds(sweep):
        return f"the target of {number(low)} to {number(high)} minutes to the next island **holds** (p10 {p10}, p90 {p90})"
    why = []
    if spread["p10"] is not None and minutes(spread["p10"]) < low:
        why.append(f"p10 {p10} is before {number(low)} minutes")
    if spread["p90"] is None:
        why.append(f"p90 is not reached within {number(sweep['hours'])} hours")
    elif minutes(spread["p90"]) > high:
        why.append(f"p90 {p90} is after {number(high)} minutes")
    return f"the target of {number(low)} to {number(high)} minutes to the next island **does not hold**: " + "; ".join(why)


def targets_section(sweeps, charts):
    lines = [
        "| island | target: minutes to the next island | p10 | p50 | p90 | worst | holds |",
        "| --- | --- | --- | --- | --- | --- | --- |",
    ]
    for sweep in sweeps:
        low, high = sweep["target"]
        s = sweep["milestones"]["next_island_1"]
        cells = [time_in("min", s[k]) for k in ("p10", "p50", "p90", "worst")]
        lines.append(f"| {sweep['scene']} | {number(low)}-{number(high)} | " + " | ".join(cells) +
                     f" | {'yes' if target_holds(sweep) else '**no**'} |")
    missed = [s["scene"] for s in sweeps if not target_holds(s)]
    if not missed:
        summary = "Every target holds, at p10 and at p90."
    else:
        summary = "**Not every target holds**: " + ", ".join(missed) + " (see below)."
    return "\n".join([summary, "", *lines, "", f"![Minutes to the next island, a panel per island]({charts}/next-island.png)"])


def coins_rows(sweep):
    by_minute = sweep["coins_per_minute_by_minute"]
    last = by_minute[-1]["minute"] if by_minute else 0
    wanted = [m for m in TABLE_MINUTES if m <= last] + list(range(10, last + 1, 5))
    rows = []
    for entry in by_minute:
        if entry["minute"] in wanted:
            rows.append(f"| {entry['minute']} | {entry['runs']} | " +
                        " | ".join(coins(entry[k]) for k in ("p10", "p50", "p90")) + " |")
    return rows


def island_section(sweep, charts):
    islands = max(1, sweep["until_islands"])
    until = "the next island is bought" if islands == 1 else f"{islands} next islands are bought"
    lines = [
        f"Greedy bot on a fresh save, {seeds_text(sweep)}, each played until {until} or for at most "
        f"{number(sweep['hours'])} hours of game time: {verdict(sweep)}.",
        "",
        "| milestone | runs that reached it | p10 | p50 | p90 | worst |",
        "| --- | --- | --- | --- | --- | --- |",
    ]
    for name, s in sweep["milestones"].items():
        unit = "s" if s["p50"] is not None and s["p50"] < 120 else "min"
        cells = [time_in(unit, s[k]) for k in ("p10", "p50", "p90", "worst")]
        lines.append(f"| {milestone_label(name, islands)} | {s['reached']} of {s['runs']} | " + " | ".join(cells) + " |")
    rate = sweep["coins_per_minute"]
    faults, violations = sweep["faults"], sweep["invariant_violations"]
    health = ("No faults and no invariant violations in any run." if faults == 0 and violations == 0 else
              f"**{faults} faults and {violations} invariant violations** over the runs (the seeds' own reports "
              "in the sweep's `seeds_played` tell which).")
    lines += [
        "",
        health,
        "",
        f"Coins earned per minute over a whole run: p10 {coins(rate['p10'])}, p50 {coins(rate['p50'])}, "
        f"p90 {coins(rate['p90'])}, lowest {coins(rate['worst'])}. By minute of play, over the runs still playing:",
        "",
        "| minute | runs still playing | p10 | p50 | p90 |",
        "| --- | --- | --- | --- | --- |",
        *coins_rows(sweep),
        "",
        f"![Coins per minute on {sweep['scene']}, p50 with the p10-p90 band]({charts}/coins-per-minute-{sweep['scene']}.png)",
    ]
    return "\n".join(lines)


def replace_section(doc, name, body, path):
    pattern = re.compile(r"(<!-- balance-report: " + re.escape(name) + r" -->\n).*?(<!-- /balance-report -->)", re.S)
    if not pattern.search(doc):
        raise BadInput(f"{path}: no '<!-- balance-report: {name} -->' ... '<!-- /balance-report -->' to write the figures into")
    return pattern.sub(lambda m: m[1] + body + "\n" + m[2], doc, count=1)


def save(figure, path):
    # No software version in the file: the same sweep gives the same bytes.
    figure.savefig(path, dpi=CHART_DPI, metadata={"Software": None})
    plt.close(figure)


def next_island_chart(sweeps, path):
    figure, axes = plt.subplots(len(sweeps), 1, figsize=(8, 3.1 * len(sweeps)), squeeze=False)
    for ax, sweep in zip(axes[:, 0], sweeps):
        low, high = sweep["target"]
        times = [minutes(run["milestones"]["next_island_1"]) for run in sweep["seeds_played"]
                 if "next_island_1" in run["milestones"]]
        missing = sweep["runs"] - len(times)
        ax.axvspan(low, high, color=TARGET_COLOUR, alpha=0.12, label=f"target {number(low)}-{number(high)} min")
        if times:
            span = max(times) - min(times)
            width = max(0.25, round(span / 25 * 4) / 4)  # a quarter minute or more
            start = width * int(min(times) / width)
            bins = [start + i * width for i in range(int((max(times) - start) / width) + 2)]
            ax.hist(times, bins=bins, color=BAND_COLOUR, edgecolor="white", linewidth=0.5, label="runs")
        spread = sweep["milestones"]["next_island_1"]
        for key, style in (("p10", ":"), ("p50", "-"), ("p90", ":")):
            if spread[key] is not None:
                ax.axvline(minutes(spread[key]), color="black", linestyle=style, linewidth=1.2,
                           label=f"{key} {minutes(spread[key]):.1f} min")
        ax.set_xlim(min([low] + times) - 2, max([high] + times) + 2)
        holds = "holds" if target_holds(sweep) else "does NOT hold"
        title = f"{sweep['scene']}: time to the next island over {seeds_text(sweep)}; target {holds}"
        if missing:
            title += f"; {missing} never bought it within {number(sweep['hours'])} h"
        ax.set_title(title, fontsize=12)
        ax.set_xlabel("game minutes to the next island (greedy bot, fresh save)", fontsize=10)
        ax.set_ylabel("runs", fontsize=10)
        ax.yaxis.set_major_locator(MaxNLocator(integer=True))
        ax.legend(fontsize=9, loc="upper left", framealpha=0.9)
        ax.grid(axis="y", alpha=0.3)
    figure.tight_layout()
    save(figure, path)


def coins_chart(sweep, path):
    shown = [m for m in sweep["coins_per_minute_by_minute"] if m["runs"] >= STILL_PLAYING * sweep["runs"]]
    figure, ax = plt.subplots(figsize=(8, 4))
    x = [m["minute"] for m in shown]
    ax.fill_between(x, [m["p10"] for m in shown], [m["p90"] for m in shown], color=BAND_COLOUR, alpha=0.3,
                    step="mid", label="p10-p90 of the runs")
    ax.step(x, [m["p50"] for m in shown], where="mid", color=BAND_COLOUR, linewidth=2, label="p50")
    next_island = sweep["milestones"]["next_island_1"]["p50"]
    if next_island is not None:
        ax.axvline(minutes(next_island), color="black", linestyle="--", linewidth=1.2,
                   label=f"next island bought (p50, {minutes(next_island):.1f} min)")
    ax.set_yscale("log")
    ax.yaxis.set_major_formatter(FuncFormatter(lambda v, _: f"{v:,.0f}"))
    ax.set_title(f"{sweep['scene']}: coins earned per minute of play, {seeds_text(sweep)}", fontsize=12)
    ax.set_xlabel("minute of game time (while at least half the runs still play)", fontsize=10)
    ax.set_ylabel("coins earned in that minute", fontsize=10)
    ax.set_xlim(0.5, (x[-1] if x else 1) + 0.5)
    ax.grid(alpha=0.3, which="major")
    ax.legend(fontsize=9, loc="upper left", framealpha=0.9)
    figure.tight_layout()
    save(figure, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sweeps", nargs="+", metavar="SWEEP.json:LOW-HIGH")
    parser.add_argument("--doc", default="docs/balance.md")
    parser.add_argument("--charts", default="docs/balance")
    args = parser.parse_args()
    try:
        sweeps = [read_sweep(a) for a in args.sweeps]
        with open(args.doc, encoding="utf-8") as f:
            doc = f.read()
        # The charts as the doc links them: relative to its own folder.
        charts = os.path.relpath(args.charts, os.path.dirname(os.path.abspath(args.doc)))
        doc = replace_section(doc, "targets", targets_section(sweeps, charts), args.doc)
        for sweep in sweeps:
            doc = replace_section(doc, sweep["scene"], island_section(sweep, charts), args.doc)
    except OSError as e:
        print(f"balance-report: {e.filename}: {e.strerror}", file=sys.stderr)
        return 2
    except BadInput as e:
        print(f"balance-report: {e}", file=sys.stderr)
        return 2
    os.makedirs(args.charts, exist_ok=True)
    next_island_chart(sweeps, os.path.join(args.charts, "next-island.png"))
    for sweep in sweeps:
        coins_chart(sweep, os.path.join(args.charts, f"coins-per-minute-{sweep['scene']}.png"))
    with open(args.doc, "w", encoding="utf-8") as f:
        f.write(doc)
    for sweep in sweeps:
        print(f"balance-report: {sweep['scene']}: {verdict(sweep).replace('**', '')}")
    return 0 if all(target_holds(s) for s in sweeps) else 1


if __name__ == "__main__":
    sys.exit(main())
