#!/usr/bin/env python3
"""Prints the difficulty curve of the catalogue stages: per stage, the share of the stroke family's
trials that cleared it for two seeds, and whether the curve climbs as it should:

  - stage 1 clears at least 30 % of the time (a first stage anyone gets through);
  - no stage clears less than 3 % (still a stage a player can find the way through);
  - no stage is more than 5 points easier than the stage before it, except the first stage of a new
    idea (an obstacle met alone for the first time may be easier than the mix that came before).

Each rule is judged on each seed. Which stages bring a new idea comes from the stage data in
make_stages.py (a stage whose `new_idea` is true); `--new-ideas` names them instead.

    python3 tools/stagegen/curve_check.py [--bin build/stretchcar] [--strokes 300] [--seeds 1,2]
                                          [--jobs 3] [--stages 1-36] [--new-ideas 13,16,...]
    python3 tools/stagegen/curve_check.py --csv A.csv --csv B.csv     # tables of runs made before

The runs are the stroke-family tool's (build/tools/strokefamily/stroke_family, --csv); with --csv the
files of earlier runs are read instead (one per seed). Exits 1 when a rule fails.
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))

FIRST_AT_LEAST = 30.0  # percent
NONE_BELOW = 3.0       # percent
MOST_EASIER = 5.0      # points


def read_shares(path):
    """Per stage label: (cleared, played) from a stroke_family CSV. Skipped trials tried nothing and do
    not count; a crash counts as played and not cleared, as the tool's own table has it."""
    counts = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            cleared, played = counts.get(row["stage"], (0, 0))
            if row["outcome"] == "skipped":
                counts.setdefault(row["stage"], (cleared, played))
                continue
            counts[row["stage"]] = (cleared + (row["outcome"] == "cleared"), played + 1)
    return counts


def parse_stages(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += list(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def new_ideas_from_stage_data():
    """Stage numbers whose data says they bring a new idea (`new_idea`); empty when none says so."""
    try:
        import make_stages
    except Exception as e:  # the generator is the other tool's: a broken one must not hide the table
        print(f"curve_check: cannot read make_stages.py ({e}); no stage counts as a new idea", file=sys.stderr)
        return set()
    ideas = set()
    for s in make_stages.stages():
        flag = getattr(s, "new_idea", None)
        if flag is None and isinstance(getattr(s, "meta", None), dict):
            flag = s.meta.get("new_idea")
        if flag:
            ideas.add(s.number)
    return ideas


def verdicts(stages, shares, new_ideas):
    """Per stage, the rules it breaks on this seed's shares (percent per stage number, None: not played)."""
    out = {n: [] for n in stages}
    for i, n in enumerate(stages):
        share = shares.get(n)
        if share is None:
            out[n].append("not played")
            continue
        if n == 1 and share < FIRST_AT_LEAST:
            out[n].append(f"under {FIRST_AT_LEAST:g} %")
        if share < NONE_BELOW:
            out[n].append(f"under {NONE_BELOW:g} %")
        before = shares.get(n - 1) if i > 0 and stages[i - 1] == n - 1 else None
        if before is not None and share - before > MOST_EASIER and n not in new_ideas:
            out[n].append(f"{share - before:.1f} points easier than stage {n - 1}")
    return out


def main():
    ap = argparse.ArgumentParser(description="The difficulty curve of the catalogue stages, for two seeds.")
    ap.add_argument("--bin", default="build/stretchcar", help="the game (the tool is built beside it)")
    ap.add_argument("--strokes", type=int, default=300)
    ap.add_argument("--seeds", default="1,2")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--stages", default="1-36")
    ap.add_argument("--csv", action="append", help="read this stroke_family CSV instead of running (one per seed)")
    ap.add_argument("--new-ideas", help="stage numbers that bring a new idea (default: from make_stages.py)")
    args = ap.parse_args()

    stages = parse_stages(args.stages)
    new_ideas = set(parse_stages(args.new_ideas)) if args.new_ideas is not None else new_ideas_from_stage_data()
    labels = []
    runs = []
    with tempfile.TemporaryDirectory() as work:
        if args.csv:
            files = args.csv
            labels = [os.path.basename(f) for f in files]
        else:
            tool = os.path.join(os.path.dirname(args.bin), "tools", "strokefamily", "stroke_family")
            if not os.access(tool, os.X_OK):
                sys.exit(f"curve_check: {tool} is not built (cmake --build build --target stroke_family)")
            files = []
            for seed in args.seeds.split(","):
                path = os.path.join(work, f"seed{seed}.csv")
                subprocess.run([tool, "--strokes", str(args.strokes), "--seed", seed, "--jobs", str(args.jobs),
                                "--stages", ",".join(map(str, stages)), "--csv", path],
                               check=True, stdout=subprocess.DEVNULL)
                files.append(path)
                labels.append(f"seed {seed}")
        for path in files:
            counts = read_shares(path)
            runs.append({int(k): (100.0 * c / p if p else None, p)
                         for k, (c, p) in counts.items() if k.isdigit()})

    shares = [{n: r[n][0] for n in r} for r in runs]
    judged = [verdicts(stages, s, new_ideas) for s in shares]
    print(f"difficulty curve: cleared share of the stroke family per stage ({', '.join(labels)})")
    print(f"rules: stage 1 >= {FIRST_AT_LEAST:g} %, none < {NONE_BELOW:g} %, none more than {MOST_EASIER:g} points "
          "easier than the stage before unless it brings a new idea")
    print(f"new ideas: {', '.join(map(str, sorted(new_ideas))) or 'none named'}\n")
    print("| stage | new idea | " + " | ".join(f"{l} (%)" for l in labels) + " | verdict |")
    print("|---|---|" + "---|" * len(labels) + "---|")
    failed = 0
    for n in stages:
        cells = []
        for r in runs:
            share, played = r.get(n, (None, 0))
            cells.append("-" if share is None else f"{share:.1f} ({played})")
        broken = []
        for label, j in zip(labels, judged):
            broken += [f"{label}: {why}" for why in j[n]]
        failed += bool(broken)
        print(f"| {n} | {'yes' if n in new_ideas else ''} | " + " | ".join(cells) + " | "
              + ("ok" if not broken else "; ".join(broken)) + " |")
    print(f"\n{len(stages) - failed} of {len(stages)} stages keep to the rules")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
