#!/usr/bin/env python3
"""The playability test: the autoplay bot plays every campaign level of the build list headless.

Each level is tried with seeds 1, 2 and 3 until one wins; levels run in parallel, one a core. One line
a level says how it went; the run fails naming every level that no seed won.

    scripts/playability.py GROMBOLT_BINARY CONTENT_FOLDER [--levels NAME ...] [--jobs N]

Without --levels the levels are those of content/project.json whose name is a world name and a number
(Desert1 ... Pier10), and the proving ground; when the build list has no campaign level yet, the
sandbox stands in for them.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

WORLDS = ("Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier")
SEEDS = (1, 2, 3)
STAND_IN = "Sandbox"
# Every enemy kind in one arena: played as well when it is in the build list.
PROVING = "Proving"
# A battle gives up after 300 s of game time, which headless takes a few seconds at most; this only
# catches a game that hangs.
WALL_SECONDS = 120
RESULT = re.compile(r"^result: (win|lose) level=(\S+) seed=(\d+) time=(\S+) health=(-?\d+) stars=(\d+)$", re.M)


def default_levels(content):
    with open(os.path.join(content, "project.json"), encoding="utf-8") as project:
        scenes = json.load(project).get("scenes", [])
    pattern = re.compile(r"^(%s)[0-9]+$" % "|".join(WORLDS))
    levels = [name for name in scenes if pattern.match(name)]
    if not levels:
        print("No campaign levels in the build list yet; playing %s in their place." % STAND_IN)
        levels = [STAND_IN]
    return levels + ([PROVING] if PROVING in scenes else [])


def play(binary, level, seed, data):
    """One battle; the parsed result line, or a line that says what went wrong instead."""
    command = [binary, "--headless", "--autoplay", "--scene", level, "--seed", str(seed), "--data", data]
    try:
        run = subprocess.run(command, capture_output=True, text=True, timeout=WALL_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        return {"result": "hung", "time": "-", "health": "-", "stars": "-"}
    found = RESULT.search(run.stdout)
    if run.returncode != 0 or not found:
        last = (run.stderr.strip().splitlines() or ["no result line"])[-1]
        return {"result": "failed (exit %d: %s)" % (run.returncode, last), "time": "-", "health": "-", "stars": "-"}
    return {"result": found.group(1), "time": found.group(4), "health": found.group(5), "stars": found.group(6)}


def play_level(binary, level, folder):
    """Seeds in turn until one wins; the winning try, else the last."""
    for seed in SEEDS:
        outcome = play(binary, level, seed, os.path.join(folder, "%s-%d" % (level, seed)))
        outcome["seed"] = seed
        if outcome["result"] == "win":
            break
    return level, outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("content")
    parser.add_argument("--levels", nargs="+", help="levels to play instead of the campaign's")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    arguments = parser.parse_args()

    levels = arguments.levels or default_levels(arguments.content)
    with tempfile.TemporaryDirectory(prefix="grombolt-playability-") as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
            results = dict(pool.map(lambda level: play_level(arguments.binary, level, folder), levels))
    width = max(len(level) for level in levels)
    for level in levels:
        r = results[level]
        print("%-*s  seed=%d  %-4s  time=%s  health=%s  stars=%s" % (width, level, r["seed"], r["result"], r["time"],
                                                                  r["health"], r["stars"]))
    lost = [level for level in levels if results[level]["result"] != "win"]
    if lost:
        print("Won in no seed: " + ", ".join(lost))
        return 1
    print("Every level was won (%d)." % len(levels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
