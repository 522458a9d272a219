#!/usr/bin/env python3
"""Plays the economy of the shipped tables stage by stage, without the game: the coins a stage pays
(its pickups, from tools/stagegen/make_stages.py, times the share collected, plus the income of the
income level), the stage-clear gauge (20 points a clear; at 100 the next skin: the stage-clear skins,
then the one never on sale, then the cheapest not bought) and two players:

- a saver, who buys nothing but skins, each as soon as he can afford the cheapest one he lacks;
- a mixed player, who buys whatever he can afford of the two next upgrade levels and the cheapest skin
  he lacks, the cheapest first.

It prints when each skin is owned and when both upgrade tracks are full.

    python3 tools/economy/simulate.py [--collect 0.8] [--stages 108]
"""
import argparse
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "stagegen"))
import make_stages  # noqa: E402


def table(name):
    with open(os.path.join(ROOT, "content", "masterdata", name + ".json")) as f:
        return sorted(json.load(f), key=lambda r: r["_id"])


def gauge_target(skins, owned):
    for kind in (0, 2):
        for s in skins:
            if s["_gt"] == kind and s["_id"] not in owned:
                return s["_id"]
    buy = [s for s in skins if s["_gt"] == 1 and s["_id"] not in owned]
    return min(buy, key=lambda s: s["_cst"])["_id"] if buy else None


def play(mode, collect, stages_played):
    skins, power_t, income_t = table("SkinData"), table("UpgradePowerData"), table("UpgradeIncomeData")
    pickups = [st.coin_value for st in make_stages.stages()]
    coins, gauge, power, income = 0, 0, 1, 1
    owned = {1: 0}
    maxed = None
    power_at = {}  # the power level bought when each stage is played
    for stage in range(1, stages_played + 1):
        power_at[stage] = power
        coins += int(pickups[(stage - 1) % len(pickups)] * collect) + income_t[income - 1]["_ic"]
        target = gauge_target(skins, owned)
        if target is not None:
            gauge += 20
            if gauge >= 100:
                owned[target] = stage
                gauge = 0
        while True:
            offers = []
            lacking = [s for s in skins if s["_gt"] == 1 and s["_id"] not in owned]
            if lacking:
                cheapest = min(lacking, key=lambda s: s["_cst"])
                offers.append((cheapest["_cst"], "skin", cheapest["_id"]))
            if mode == "mixed":
                if power < len(power_t):
                    offers.append((power_t[power]["_cst"], "power", None))
                if income < len(income_t):
                    offers.append((income_t[income]["_cst"], "income", None))
            affordable = sorted(o for o in offers if o[0] <= coins)
            if not affordable:
                break
            cost, kind, sid = affordable[0]
            coins -= cost
            if kind == "skin":
                owned[sid] = stage
            elif kind == "power":
                power += 1
            else:
                income += 1
        if maxed is None and power == len(power_t) and income == len(income_t):
            maxed = stage
    return owned, skins, maxed, power, income, power_at


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--collect", type=float, default=0.8, help="share of each stage's pickups collected")
    ap.add_argument("--stages", type=int, default=108)
    args = ap.parse_args()
    how = {0: "gauge", 1: "bought", 2: "gauge (never on sale)"}
    for mode in ("saver", "mixed"):
        owned, skins, maxed, power, income, power_at = play(mode, args.collect, args.stages)
        print(f"{mode} player, {args.collect:.0%} of pickups, {args.stages} stages:")
        for s in skins:
            when = owned.get(s["_id"])
            got = "from the start" if when == 0 else f"stage {when}" if when else "not yet"
            price = f" ({s['_cst']} coins)" if s["_gt"] == 1 else ""
            print(f"  skin {s['_id']:2d} {how[s['_gt']]}{price}: {got}")
        first_bought = min((owned[s["_id"]] for s in skins if s["_gt"] == 1 and s["_id"] in owned), default=None)
        last = max(owned.values()) if len(owned) == len(skins) else None
        print(f"  first bought skin: stage {first_bought}; every skin: {f'stage {last}' if last else 'not yet'}; "
              f"upgrades: power {power}, income {income}{f' (both full at stage {maxed})' if maxed else ''}")
        hills = sorted(getattr(make_stages, "HILL_WIND", {}))
        if hills:
            print("  power level on the windy hills: " +
                  ", ".join(f"stage {n}: {power_at[n]}" for n in hills if n in power_at))


if __name__ == "__main__":
    main()
