#!/usr/bin/env python3
"""Plays every stage with a family of plausible strokes and prints which shapes clear which stage,
so that stage tuning can see whether one stroke shape solves everything. For each shape the stage's
solution strokes are replaced by that shape (the autoplay bot then draws it at every slow area) and
the game is run headless as that stage from a fresh save; a stage is cleared when the run reports its
level_completed.

    python3 tools/stagegen/stroke_check.py [--bin build/stretchcar] [--stages 1,2,...] [--shapes none,...] [--jobs N]
                                           [--most N] [--lines | --lines-only] [--no-shortcuts-from N]

With --most N it is a check: it exits with status 1 when a stage's own solution fails, when a stage
clears without a stroke, or when one shape clears more than N of the stages played.

--lines also plays the gestures a player tries before thinking, each drawn the same at every slow
area: straight lines 4, 8, 12, 16 and 20 units long, flat and rising or falling at 10, 20, 30 and 45
degrees, and a tap (no length). None may clear a stage from stage 3 on (--no-shortcuts-from N says
another); the check exits with status 1 if one does, or if a solution fails or a stage clears with no
stroke. --lines-only plays those (with the solution and no stroke) and not the shape family.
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


# The gestures a player tries before thinking: straight lines, flat, rising and falling, at several
# lengths, and a tap (the finger down and up on one spot: a stroke of no length). Each is drawn the same
# at every slow area; from stage LINES_FROM on none may clear a stage (the check fails if one does).
LINE_LENGTHS = (4, 8, 12, 16, 20)
LINE_ANGLES = (0, 10, -10, 20, -20, 30, -30, 45, -45)
LINES = {"tap": [[0, 0], [0, 0]]}
for length in LINE_LENGTHS:
    for degrees in LINE_ANGLES:
        LINES[f"line {length} at {degrees:+d}" if degrees else f"line {length} flat"] = line(length, degrees)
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
                    help="also play straight lines (flat, rising and falling, 4 to 20 units) and a tap, and fail when "
                         "one clears a stage from the --no-shortcuts-from stage on")
    ap.add_argument("--lines-only", action="store_true",
                    help="play the solution, no stroke, and the straight lines and the tap only (not the shape family)")
    ap.add_argument("--no-shortcuts-from", type=int, default=LINES_FROM, metavar="N",
                    help=f"the first stage no straight line or tap may clear (default {LINES_FROM})")
    args = ap.parse_args()
    family = dict(FAMILY)
    if args.lines_only:
        family = {"solution": KEEP, "none": None}
    if args.lines or args.lines_only:
        family.update(LINES)
    if args.shapes:
        wanted_shapes = set(args.shapes.split(","))
        unknown = wanted_shapes - set(FAMILY) - set(LINES)
        if unknown:
            sys.exit(f"stroke_check: no shape {', '.join(sorted(unknown))}; shapes: {', '.join(FAMILY)}")
        family = {k: v for k, v in {**FAMILY, **LINES}.items() if k == "solution" or k in wanted_shapes}
    show_lines = any(k in LINES for k in family)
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
            lines = [r for r in row if r in LINES]
            if n >= args.no_shortcuts_from:
                faults += [f"stage {n}: cleared by '{r}' (a straight line or a tap)" for r in lines]
            others = [r for r in row if r != "solution" and r not in LINES]
            tried = [k for k in family if k != "solution" and k not in LINES]
            share = len(others) / max(1, len(tried))
            text = f"stage {n:2d}: solution {'clears' if solved else 'FAILS'}"
            if not args.lines_only:
                text += f"; {len(others):2d}/{len(tried)} other shapes clear ({share:.0%}): {', '.join(others)}"
            if show_lines:
                played_lines = len([k for k in family if k in LINES])
                text += f"; lines and tap: {len(lines)}/{played_lines} clear" + (f" ({', '.join(lines)})" if lines else "")
            print(text, flush=True)
    if not args.lines_only:
        print("shapes that clear the most stages:")
        for name, w in sorted(((k, v) for k, v in wins.items() if k != "solution" and k not in LINES),
                              key=lambda kv: -kv[1])[:5]:
            print(f"  {name}: {w}/{len(wanted)}")
    if show_lines:
        checked = [n for n in wanted if n >= args.no_shortcuts_from]
        print(f"straight lines and the tap: {len([k for k in family if k in LINES])} strokes on {len(wanted)} stages; "
              f"{sum(1 for f in faults if 'a straight line or a tap' in f)} clear a stage from stage "
              f"{args.no_shortcuts_from} on ({len(checked)} stages checked)")
    if args.most is not None:
        faults += [f"'{name}' clears {w} of {len(wanted)} stages (at most {args.most} allowed)"
                   for name, w in wins.items() if name != "solution" and name not in LINES and w > args.most]
    if args.most is not None or args.lines or args.lines_only:
        for f in faults:
            print(f"stroke_check: {f}", file=sys.stderr)
        if faults:
            sys.exit(1)


if __name__ == "__main__":
    main()
