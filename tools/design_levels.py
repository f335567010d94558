#!/usr/bin/python3
"""Writes assets/levels/level01.json to level20.json and GameSettings' foodSpeed from the table
below: the difficulty curve as a designer reads it (docs/levels.md tells what each stretch asks
of the player, and how scripts/balance measures it).

A level is a shuffled list of units, spawned one after another `rest` seconds apart (the gap
from a unit's last item to the next unit's first). A unit is one item or a close group:

  H, J   one healthy or one junk item, alone
  JH     junk with a healthy item `frames` behind it: a tap a little early for the healthy one
         takes the junk as well (a careful player waits until the junk has left the window)
  HJ     healthy with junk `frames` behind: a tap a little late takes the junk
  B      a burst: two healthy items close enough for one stroke, about 0.45 belt units apart;
         tapped for the first alone, the second comes while the pusher is still swinging

Gaps inside a group are whole frames at 60 Hz, written half a frame short so that a delay never
rounds to the frame on either side of the one meant: at 60 Hz the gap is exactly that many
frames whatever the float sums do. Items are shuffled with a seed of their own per level, so a
change to one level leaves the others as they were.

usage: tools/design_levels.py [ASSETS]   (default: the repository's assets folder)
"""

import json
import random
import re
import sys
from pathlib import Path

HEALTHY = [0, 1, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32]
JUNK = [100, 101, 102, 103]
FRAME = 1.0 / 60.0
# A burst's two items are this close or closer, in belt units, so that a stroke with the first
# in the middle of the one-unit push window takes the second too.
BURST_GAP = 0.495

SPEEDS = [2.4, 2.4, 2.4, 2.45, 2.5, 2.6, 2.7, 2.8, 2.9, 3.0,
          3.05, 3.1, 3.15, 3.2, 3.25, 3.3, 3.3, 3.3, 3.3, 3.3]

# Level: (healthy, junk, rest, JH units, JH frames, HJ units, HJ frames, bursts). Healthy counts
# divide 100, so that a clean level's fat steps add up to exactly 100.
TABLE = {
    1: (5, 3, 2.0, 0, 0, 0, 0, 0),
    2: (10, 4, 1.6, 0, 0, 0, 0, 0),
    3: (10, 5, 1.4, 0, 0, 0, 0, 0),
    4: (20, 6, 1.15, 0, 0, 0, 0, 0),
    5: (20, 6, 1.05, 0, 0, 0, 0, 0),
    6: (20, 8, 0.95, 1, 18, 1, 20, 0),
    7: (20, 8, 0.9, 2, 17, 1, 19, 1),
    8: (20, 9, 0.85, 2, 16, 2, 18, 1),
    9: (20, 9, 0.8, 3, 15, 2, 17, 2),
    10: (20, 10, 0.75, 3, 15, 2, 16, 2),
    11: (25, 14, 0.72, 5, 14, 2, 16, 3),
    12: (25, 14, 0.72, 5, 13, 2, 16, 4),
    13: (25, 15, 0.72, 6, 13, 2, 16, 5),
    14: (25, 15, 0.72, 6, 13, 2, 16, 6),
    15: (25, 16, 0.72, 7, 13, 2, 16, 7),
    16: (50, 24, 0.66, 11, 13, 3, 15, 16),
    17: (50, 24, 0.66, 11, 13, 3, 15, 16),
    18: (50, 25, 0.66, 12, 13, 3, 15, 16),
    19: (50, 25, 0.66, 12, 13, 3, 15, 16),
    20: (50, 26, 0.66, 12, 13, 3, 15, 17),
}
# The first level teaches: it opens at once with a big bright orange, so that the first item
# reaches the push window within 2 s of the start tap, and its first junk is the burger. Like
# every level, it ends on a healthy item.
FIRST_LEVEL = ["H", "J", "H", "H", "J", "H", "J", "H"]


def units_of(level):
    healthy, junk, _, jh, jh_frames, hj, hj_frames, bursts = TABLE[level]
    if level == 1:
        return [(kind, 0) for kind in FIRST_LEVEL]
    units = [("JH", jh_frames)] * jh + [("HJ", hj_frames)] * hj + [("B", 0)] * bursts
    singles_h = healthy - jh - hj - 2 * bursts
    singles_j = junk - jh - hj
    if singles_h < 0 or singles_j < 0:
        raise SystemExit(f"level {level}: more groups than items")
    units += [("H", 0)] * singles_h + [("J", 0)] * singles_j
    # A level of single items opens with a healthy one, as the first level does.
    opening = [("H", 0)] if len(units) == healthy + junk else []
    units = units[len(opening):]
    random.Random(level).shuffle(units)
    return ends_on_a_bite(opening + units)


def ends_on_a_bite(units):
    """The units with the last one that ends on a healthy item moved to the end: the level is won
    as its last item is counted, so junk riding past after the last bite would only keep the
    player waiting for the result."""
    last_healthy = max(i for i, (kind, _) in enumerate(units) if kind in ("H", "JH", "B"))
    return units[:last_healthy] + units[last_healthy + 1:] + [units[last_healthy]]


def items_of(level):
    """[(seconds after the previous item, healthy?)] in spawn order."""
    speed, rest = SPEEDS[level - 1], TABLE[level][2]
    burst_frames = int(BURST_GAP / speed / FRAME)
    items, gap = [], 0.0 if level == 1 else 0.6
    for kind, frames in units_of(level):
        group = {"H": [True], "J": [False], "JH": [False, True], "HJ": [True, False],
                 "B": [True, True]}[kind]
        inner = (burst_frames if kind == "B" else frames) * FRAME
        for index, healthy in enumerate(group):
            items.append((gap if index == 0 else inner, healthy))
        gap = rest
    return items


def frame_exact(seconds):
    """Half a frame short of the nearest whole number of frames (0 stays 0)."""
    frames = round(seconds / FRAME)
    return 0 if frames == 0 else round((frames - 0.5) * FRAME, 4)


def level_json(level):
    kinds = {True: HEALTHY[:], False: JUNK[:]}
    shuffle = random.Random(1000 + level)
    for foods in kinds.values():
        shuffle.shuffle(foods)
    if level == 1:
        kinds[True].remove(1)
        kinds[True].insert(0, 1)
        kinds[False].remove(100)
        kinds[False].insert(0, 100)
    taken = {True: 0, False: 0}
    entries = []
    for delay, healthy in items_of(level):
        foods = kinds[healthy]
        entries.append(f'    {{"delay": {frame_exact(delay):g}, '
                       f'"foodIndex": {foods[taken[healthy] % len(foods)]}}}')
        taken[healthy] += 1
    if 100 % taken[True]:
        raise SystemExit(f"level {level}: {taken[True]} healthy items do not divide 100")
    return ('{\n  "$schema": "../schema/Level.schema.json",\n  "class": "Level",\n'
            '  "foodSpawnSettings": [\n' + ",\n".join(entries) + "\n  ]\n}\n")


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "assets"
    for level in TABLE:
        (assets / "levels" / f"level{level:02d}.json").write_text(level_json(level))
    settings = assets / "GameSettings.json"
    text = settings.read_text()
    speeds = ", ".join(f"{s:g}" for s in SPEEDS[:10]) + ",\n                " + \
        ", ".join(f"{s:g}" for s in SPEEDS[10:])
    text, found = re.subn(r'"foodSpeed": \[[^\]]*\]', f'"foodSpeed": [{speeds}]', text)
    if found != 1:
        raise SystemExit(f"{settings}: no foodSpeed list to write")
    json.loads(text)  # the list written in place leaves the file JSON, or nothing is written
    settings.write_text(text)


if __name__ == "__main__":
    main()
