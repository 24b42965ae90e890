#!/usr/bin/env python3
"""The soak run: a long greedy simulation under the sanitizers, passed only when it ends clean.

Runs `island sim --scene SCENE --policy greedy --hours HOURS --json` (the sanitizer build's island)
and fails (exit 1) unless the process exits 0 with no sanitizer report on stderr, the report has
zero faults and zero invariant violations, at least MIN_ISLANDS islands were bought (so the run
went through both islands and the wrap-around), and the peak memory after hour 1 and at the end
differ by less than 5%. The report is kept beside the island binary as soak-report.json and the
stderr as soak-stderr.log.

  tools/soak.py --island build/dev/app/island [--scene GameScene] [--hours 24] [--min-islands 3]
"""
import argparse
import json
import os
import subprocess
import sys

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")
MAX_MEMORY_DRIFT = 0.05


def run(args):
    env = dict(os.environ)
    # AddressSanitizer holds freed blocks in a quarantine (256 MiB by default) that fills over the
    # first hours; a small one is full within minutes, so the two peaks compare the game, not it.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=16")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    command = [args.island, "sim", "--scene", args.scene, "--policy", "greedy", "--hours", str(args.hours),
               "--json", "--seed", str(args.seed)]
    print("soak:", " ".join(command), flush=True)
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    out_dir = os.path.dirname(os.path.abspath(args.island))
    with open(os.path.join(out_dir, "soak-stderr.log"), "w", encoding="utf-8") as f:
        f.write(done.stderr)
    with open(os.path.join(out_dir, "soak-report.json"), "w", encoding="utf-8") as f:
        f.write(done.stdout)
    return done, out_dir


def failures(done, report, args):
    problems = []
    if done.returncode != 0:
        problems.append("island exited with %d" % done.returncode)
    for mark in SANITIZER_MARKS:
        if mark in done.stderr:
            problems.append("a sanitizer report on stderr (%s)" % mark)
    if report is None:
        return problems + ["no JSON report on stdout"]
    if report.get("faults") != 0:
        problems.append("faults: %s" % report.get("faults"))
    violations = report.get("invariant_violations", {})
    if violations.get("total") != 0:
        problems.append("invariant violations: %s" % json.dumps(violations))
    if report.get("islands_bought", 0) < args.min_islands:
        problems.append("islands bought: %s, fewer than %d" % (report.get("islands_bought"), args.min_islands))
    machine = report.get("machine", {})
    early, late = machine.get("peak_memory_mib_after_hour_1", 0), machine.get("peak_memory_mib", 0)
    if early <= 0:
        problems.append("no peak memory after hour 1 (a run shorter than an hour?)")
    elif abs(late - early) / early >= MAX_MEMORY_DRIFT:
        problems.append("peak memory %.1f MiB after hour 1 but %.1f MiB at the end (%.1f%%, limit 5%%)"
                        % (early, late, 100 * (late - early) / early))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--island", required=True, help="the island binary (the sanitizer build)")
    parser.add_argument("--scene", default="GameScene")
    parser.add_argument("--hours", type=float, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--min-islands", type=int, default=3)
    args = parser.parse_args()

    done, out_dir = run(args)
    try:
        report = json.loads(done.stdout)
    except ValueError:
        report = None
    problems = failures(done, report, args)
    if report is not None:
        machine = report["machine"]
        print("soak: %.0f game seconds in %.0f wall seconds, %s islands bought, %s customers served, %s faults, "
              "%s invariant violations, peak memory %.1f MiB after hour 1, %.1f MiB at the end"
              % (report["game_seconds"], machine["wall_seconds"], report["islands_bought"], report["customers_served"],
                 report["faults"], report["invariant_violations"]["total"], machine["peak_memory_mib_after_hour_1"],
                 machine["peak_memory_mib"]))
    print("soak: report in %s/soak-report.json, stderr in %s/soak-stderr.log" % (out_dir, out_dir))
    for p in problems:
        print("soak: FAILED:", p)
    if not problems:
        print("soak: passed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
