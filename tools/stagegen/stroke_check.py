#!/usr/bin/env python3
"""Plays every stage with a family of plausible strokes and prints which shapes clear which stage,
so that stage tuning can see whether one stroke shape solves everything. For each shape the stage's
solution strokes are replaced by that shape (the autoplay bot then draws it at every slow area) and
the game is run headless as that stage from a fresh save; a stage is cleared when the run reports its
level_completed.

    python3 tools/stagegen/stroke_check.py [--bin build/stretchcar] [--stages 1,2,...] [--shapes none,...] [--jobs N]
                                           [--most N]

With --most N it is a check: it exits with status 1 when a stage's own solution fails, when a stage
clears without a stroke, or when one shape clears more than N of the stages played.
"""
import argparse
import concurrent.futures
import copy
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import make_stages  # noqa: E402


def flat(run):
    return [[0, 0], [run, 0]]


def rise_flat(rise, run):
    return make_stages.up_and_over(rise, run)


def ramp(run, rise):
    return [[0, 0], [run, rise]]


KEEP = "keep"  # the stage's own solution strokes
FAMILY = {"solution": KEEP, "none": None}
for run in (6, 10, 14):
    FAMILY[f"flat {run}"] = flat(run)
for rise in (1.5, 3.0, 4.5):
    for run in (8, 12):
        FAMILY[f"rise {rise:g} then flat {run}"] = rise_flat(rise, run)
for run in (8, 12, 16):
    for h in (1.5, 3.0, 4.5):
        FAMILY[f"arc {run} high {h:g}"] = make_stages.arc(run, h)
FAMILY["ramp 8 up 4"] = ramp(8, 4)
FAMILY["ramp 10 down 2"] = ramp(10, -2)


def line(length, degrees):
    import math
    a = math.radians(degrees)
    return [[0, 0], [round(length * math.cos(a), 3), round(length * math.sin(a), 3)]]


# The gestures a player tries before thinking: a straight line at a few lengths and angles, and a tap
# (a stroke too short to drive the car, thrown away). Each is drawn the same at every slow area; none
# may clear a stage from LINES_FROM on.
LINES = {"tap": [[0, 0], [0.05, 0]]}
for length in (4, 8, 12, 16):
    for degrees in (0, 20, 40):
        LINES[f"line {length} at {degrees}"] = line(length, degrees)
LINES_FROM = 3


def with_strokes(node, stroke):
    if stroke == KEEP:
        return
    for c in node.get("components", []):
        if c.get("type") == "SlowArea":
            c["solutionStroke"] = stroke if stroke is not None else []
    for child in node.get("children", []):
        with_strokes(child, stroke)


def cleared(binary, stage_file, number, frames):
    """Plays the file as stage `number` from a fresh save (so only stage 1 plays as the tutorial, with time
    stopped at its slow area) and tells whether that stage was completed."""
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--headless", "--autoplay", "--stage", stage_file, "--stage-number", str(number),
                              "--frames", str(frames), "--data-dir", data, "--events", "-"], capture_output=True, text=True)
    for line in out.stdout.splitlines():
        if '"level_completed"' in line:
            return json.loads(line).get("stage") == number
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/stretchcar")
    ap.add_argument("--stages", default=",".join(str(i) for i in range(1, 37)))
    ap.add_argument("--frames", type=int, default=5400)
    ap.add_argument("--shapes", help="comma-separated shape names to try (default: all); the solution always")
    ap.add_argument("--jobs", type=int, default=1, help="games run at once (default 1)")
    ap.add_argument("--most", type=int, help="fail when a shape clears more than this many stages")
    ap.add_argument("--lines", action="store_true",
                    help=f"also play straight lines and a tap, and fail when one clears a stage from stage {LINES_FROM} on")
    args = ap.parse_args()
    family = dict(FAMILY)
    if args.lines:
        family.update(LINES)
    if args.shapes:
        wanted_shapes = set(args.shapes.split(","))
        unknown = wanted_shapes - set(FAMILY) - set(LINES)
        if unknown:
            sys.exit(f"stroke_check: no shape {', '.join(sorted(unknown))}; shapes: {', '.join(FAMILY)}")
        family = {k: v for k, v in {**FAMILY, **LINES}.items() if k == "solution" or k in wanted_shapes}
    stages = {s.number: s for s in make_stages.stages()}
    wanted = [int(x) for x in args.stages.split(",")]
    wins = {name: 0 for name in family}
    faults = []
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        def play(n, index, stroke):
            tree = copy.deepcopy(stages[n].build())  # build() shares its pieces between calls
            with_strokes(tree, stroke)
            path = os.path.join(work, f"Stage{n:02d}-{index}.json")
            with open(path, "w") as f:
                json.dump(tree, f)
            return cleared(args.bin, path, n, args.frames)
        runs = {n: [pool.submit(play, n, i, stroke) for i, stroke in enumerate(family.values())] for n in wanted}
        for n in wanted:
            row = []
            for name, run in zip(family, runs[n]):
                ok = run.result()
                wins[name] += ok
                if ok:
                    row.append(name)
            solved = "solution" in row
            if not solved:
                faults.append(f"stage {n}: its solution fails")
            if "none" in row:
                faults.append(f"stage {n}: cleared without a stroke")
            if n >= LINES_FROM:
                faults += [f"stage {n}: cleared by '{r}' (a straight line or a tap)" for r in row if r in LINES]
            others = [r for r in row if r != "solution"]
            share = len(others) / max(1, len(family) - 1)
            print(f"stage {n:2d}: solution {'clears' if solved else 'FAILS'}; {len(others):2d}/{len(family) - 1} other "
                  f"shapes clear ({share:.0%}): {', '.join(others)}", flush=True)
    print("shapes that clear the most stages:")
    for name, w in sorted(((k, v) for k, v in wins.items() if k != "solution" and k not in LINES),
                          key=lambda kv: -kv[1])[:5]:
        print(f"  {name}: {w}/{len(wanted)}")
    if args.most is not None:
        faults += [f"'{name}' clears {w} of {len(wanted)} stages (at most {args.most} allowed)"
                   for name, w in wins.items() if name != "solution" and name not in LINES and w > args.most]
        for f in faults:
            print(f"stroke_check: {f}", file=sys.stderr)
        if faults:
            sys.exit(1)


if __name__ == "__main__":
    main()
