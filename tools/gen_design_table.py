#!/usr/bin/env python3
"""Writes the design table, content/design/MetaData.csv (resource name "MetaData").

The table is built from fixed rules, so a run always produces the same text.  It reads the layout files of
content/layouts/ for their tile and layer counts, chooses a layout for every designed level, cascade board and
daily-challenge day, and checks every row before anything is written:

  * the text is read back the way the game reads it (key line, header line, data lines, "[END]", cells split at
    every comma, no quoting, no trimming) and every cell is checked against its column's type and range;
  * every section occurs exactly once, with at least one data row;
  * the rows agree with each other: levels in order without gaps, layouts that exist, algorithm rows for every
    difficulty a level can reach with the dynamic offset, boards with enough sets of three for their number of
    images, cascade boards smaller than their main board, cumulative event thresholds, zones without gaps.

A broken row stops the run with its section, line and reason; nothing is written then.

Usage:
  tools/gen_design_table.py                 generate, check and write content/design/MetaData.csv
  tools/gen_design_table.py --check         generate and check, then compare with the file on disk
  tools/gen_design_table.py --layouts DIR   read the layout files from DIR
  tools/gen_design_table.py --out FILE      write FILE instead
  tools/gen_design_table.py --settings      print the row-collection settings as JSON and stop
"""

import argparse
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_LAYOUTS = os.path.join(ROOT, "content", "layouts")
DEFAULT_OUT = os.path.join(ROOT, "content", "design", "MetaData.csv")
RESOURCE_NAME = "MetaData"

# ----------------------------------------------------------------------------------------------------------------
# Settings of the row collections.  They live with the collection assets, not in the table, but the table is made
# for them: the last designed level, the repeat window past it, and the dynamic-difficulty range the boards must
# stand.  Both the level list and the cascade list use the same two numbers, so that a level past the last one and
# its cascade key always name the same designed row.

MAX_LEVEL_AVAILABLE = 200
LAST_LEVELS_TO_REPEAT = 50
ENABLE_LEVEL_CASCADE = 1
DD_MIN_VALUE = -2
DD_MAX_VALUE = 3

SERIES_COUNT = 160
FALLBACK_LAYOUT = "layout101"
INTRO_LAYOUT = "layout001"
INTRO_MIN_TILES = 27
MIN_ACTIVE_IMAGES = 20  # the catalogue fills the active images up to this many
GROUP = 5  # levels per checkpoint (gift box, five-level strip)

LAYOUT_NAME = re.compile(r"^[A-Za-z0-9_-]+$")
INT_CELL = re.compile(r"^-?[0-9]+$")
FLOAT_CELL = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")
TEXT_CELL = re.compile(r"^[A-Za-z0-9 {}'!._-]+$")


class TableError(Exception):
    pass


def fail(section, line, message):
    where = section if line is None else "%s line %d" % (section, line)
    raise TableError("%s: %s" % (where, message))


# ----------------------------------------------------------------------------------------------------------------
# Layouts.

class LayoutInfo:
    def __init__(self, name, tiles, file_layers, layers, stacks, difficulty):
        self.name = name
        self.tiles = tiles
        self.file_layers = file_layers
        self.layers = layers
        self.stacks = stacks
        self.difficulty = difficulty

    @property
    def sets(self):
        return self.tiles // 3


def read_layout(path, name):
    try:
        with open(path, encoding="utf-8") as f:
            root = json.load(f)
    except (OSError, ValueError) as e:
        raise TableError("layout %s: cannot be read: %s" % (name, e))
    layers = root.get("layers")
    if not isinstance(layers, list) or not layers:
        raise TableError("layout %s: no layers" % name)
    tiles = 0
    top = 0
    stacks = 0
    for i, layer in enumerate(layers):
        entries = layer.get("tiles") or []
        if not entries:
            raise TableError("layout %s: file layer %d holds no tile" % (name, i))
        for t in entries:
            stack = int(t.get("stack", 0))
            direction = int(t.get("stackDirection", 0))
            copies = stack if (stack > 1 and direction >= 1) else 1
            if copies > 1:
                stacks += 1
            tiles += copies
            top = max(top, i + copies)
    if tiles == 0 or tiles % 3:
        raise TableError("layout %s: %d tiles is not a positive multiple of three" % (name, tiles))
    difficulty = float(root.get("difficulty", 0) or 0)
    return LayoutInfo(name, tiles, len(layers), top, stacks, difficulty)


def load_layouts(folder):
    names = ["layout%03d" % n for n in range(1, SERIES_COUNT + 1)]
    missing = [n for n in names if not os.path.isfile(os.path.join(folder, n + ".json"))]
    if missing:
        shown = ", ".join(missing[:8]) + (" ..." if len(missing) > 8 else "")
        raise TableError("layouts missing in %s (%d): %s" % (folder, len(missing), shown))
    layouts = {n: read_layout(os.path.join(folder, n + ".json"), n) for n in names}
    series = [layouts["layout%03d" % n].tiles for n in range(1, SERIES_COUNT + 1)]
    if any(b < a for a, b in zip(series, series[1:])):
        raise TableError("layouts: layout001..layout%03d do not rise in size" % SERIES_COUNT)
    if layouts[INTRO_LAYOUT].tiles < INTRO_MIN_TILES:
        raise TableError("layouts: %s has fewer than %d tiles" % (INTRO_LAYOUT, INTRO_MIN_TILES))
    return layouts


def series_name(n):
    return "layout%03d" % n


# ----------------------------------------------------------------------------------------------------------------
# Cell formatting.

def fmt_float(v):
    text = "%.3f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def fmt_bool(v):
    return "TRUE" if v else "FALSE"


def round_half_up(v):
    return int(math.floor(v + 0.5))


def round_half_even(v):
    return int(round(v))  # Python's round goes to the even neighbour on a half, as the deal does


def interpolate(anchors, x):
    if x <= anchors[0][0]:
        return anchors[0][1]
    for (a, va), (b, vb) in zip(anchors, anchors[1:]):
        if a <= x <= b:
            return va + (vb - va) * (x - a) / float(b - a)
    return anchors[-1][1]


# ----------------------------------------------------------------------------------------------------------------
# Algorithm rows.  Easy + medium + hard is 1; `SetDepthProbability` is the share of sets not dealt easy.  Variety
# stays below the 20 active images the catalogue guarantees.  Joined pairs and face-down tiles come in from the
# middle rows; the daily-challenge rows deal the same boards without them (the challenges place neither).

ALGO_ROWS = [
    # d, vmin, vmax, one, easy, medium, hard, deep, joint, inverted
    (1, 5, 6, 0.00, 0.90, 0.10, 0.00, 0.00, 0.00, 0.00),
    (2, 6, 7, 0.00, 0.75, 0.20, 0.05, 0.00, 0.00, 0.00),
    (3, 7, 8, 0.10, 0.60, 0.30, 0.10, 0.03, 0.00, 0.00),
    (4, 8, 9, 0.10, 0.50, 0.35, 0.15, 0.05, 0.04, 0.00),
    (5, 9, 10, 0.15, 0.40, 0.40, 0.20, 0.06, 0.05, 0.05),
    (6, 10, 11, 0.15, 0.30, 0.45, 0.25, 0.08, 0.06, 0.07),
    (7, 11, 12, 0.20, 0.25, 0.45, 0.30, 0.10, 0.07, 0.09),
    (8, 12, 13, 0.20, 0.20, 0.45, 0.35, 0.12, 0.08, 0.11),
    (9, 13, 14, 0.25, 0.15, 0.45, 0.40, 0.14, 0.09, 0.13),
    (10, 14, 15, 0.25, 0.10, 0.45, 0.45, 0.16, 0.10, 0.15),
]


def algo_row(d, daily):
    _, vmin, vmax, one, easy, medium, hard, deep, joint, inverted = ALGO_ROWS[d - 1]
    if daily:
        joint = inverted = 0.0
    return [str(d), str(vmin), str(vmax), fmt_float(one), fmt_float(medium + hard), fmt_float(easy),
            fmt_float(medium), fmt_float(hard), fmt_float(deep), fmt_float(joint), fmt_float(inverted),
            fmt_float(float(d))]


def variety(d):
    return ALGO_ROWS[d - 1][2]


def one_set_count(d, variance):
    return round_half_even(ALGO_ROWS[d - 1][3] * variance)


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def reachable_difficulties(base):
    """Every index the level state can choose for this base with the dynamic offset (clamped to 1..10)."""
    return sorted({clamp(base + off, 1, 10) for off in range(DD_MIN_VALUE, DD_MAX_VALUE + 1)})


def board_fits(layout, d, variance=None):
    """True when every image of the shortlist gets a set and the deal keeps a cycle of at least one image."""
    v = variety(d) if variance is None else variance
    return layout.sets >= v and one_set_count(d, v) < v


# ----------------------------------------------------------------------------------------------------------------
# Levels.

TREND = [(1, 1.0), (10, 2.5), (30, 3.5), (60, 4.5), (100, 5.2), (150, 6.0), (200, 6.5)]
LOCAL_OFFSET = [-1.0, 0.0, 0.3, 0.7, 2.0]  # rest first, the fifth level of each checkpoint is the hard one

# Zones of the world map: art set, name, number of levels.  Each ends on a checkpoint and together they cover the
# designed levels; past them the map appends 20-level zones by itself.
ZONES = [
    ("Zone1", "Meadow", 10),
    ("Zone2", "Orchard", 15),
    ("Zone3", "Lily Pond", 20),
    ("Zone4", "Rose Garden", 20),
    ("Zone5", "Herb Garden", 25),
    ("Zone6", "Greenhouse", 25),
    ("Zone7", "Vineyard", 25),
    ("Zone8", "Sunflower Fields", 30),
    ("Zone9", "Zen Garden", 30),
]


def zone_starts():
    starts, level = [], 1
    for _, _, count in ZONES:
        starts.append(level)
        level += count
    return starts


def level_layout_index(level):
    if level <= SERIES_COUNT:
        return level
    # Past the series the largest boards come back: a mid-sized rest board, three large ones, the largest last.
    k = level - SERIES_COUNT - 1
    g, local = divmod(k, GROUP)
    if local == 0:
        return 101 + GROUP * g
    if local < GROUP - 1:
        return 121 + GROUP * g + local
    return 153 + g


# Cascade levels: the third level of every ten from level 13; every thirty from 43 has two cascade boards.
def cascade_count(level):
    if level < 13 or level % 10 != 3 or level > MAX_LEVEL_AVAILABLE:
        return 0
    return 2 if (level - 43) % 30 == 0 and level >= 43 else 1


def cascade_layout_indices(level):
    """Small warm-up boards of 30 to 48 tiles, a little larger later in the game."""
    c1 = clamp(2 + level_layout_index(level) // 20, 2, 10)
    return c1, c1 + 3


def main_layout_index(level):
    """A cascade level plays a main board a few steps down the series, so its boards together stay fair."""
    nominal = level_layout_index(level)
    return nominal - min(8 * cascade_count(level), nominal // 4)


class Level:
    pass


def design_levels(layouts):
    starts = set(zone_starts()[1:])
    levels = []
    for n in range(1, MAX_LEVEL_AVAILABLE + 1):
        lv = Level()
        lv.n = n
        lv.checkpoint = (n - 1) // GROUP + 1
        lv.local = (n - 1) % GROUP + 1
        lv.layout = layouts[series_name(main_layout_index(n))]
        offset = LOCAL_OFFSET[lv.local - 1] * min(1.0, n / 20.0)
        if n - (lv.local - 1) in starts:
            offset -= 0.5  # the first checkpoint of a new zone is a breather
        base = 1 if n <= 3 else clamp(round_half_up(interpolate(TREND, n) + offset), 1, 9)
        # The board must hold a set of every image at the highest difficulty the offset can reach.
        while base > 1 and not all(board_fits(lv.layout, d) for d in reachable_difficulties(base)):
            base -= 1
        lv.base = base
        lv.algo_min = max(1, base + DD_MIN_VALUE)
        lv.cascades = cascade_count(n)
        lv.level_difficulty = round(0.5 * base + (1.0 if lv.local == GROUP else 0.0) + 0.5 * lv.cascades, 1)
        levels.append(lv)
    return levels


def level_rows(levels):
    rows = []
    for lv in levels:
        d = lv.layout.difficulty
        rows.append([str(lv.n), str(lv.checkpoint), str(lv.algo_min), str(lv.base), str(int(math.floor(d))),
                     str(int(math.ceil(d))), fmt_float(lv.level_difficulty), str(lv.local), lv.layout.name])
    return rows


def cascade_rows(levels, layouts):
    rows = []
    for lv in levels:
        if not lv.cascades:
            continue
        c1, c2 = cascade_layout_indices(lv.n)
        d1 = clamp(lv.base - 2, 1, 6)
        d2 = clamp(lv.base - 1, 1, 7)
        l1 = layouts[series_name(c1)]
        l2 = layouts[series_name(c2)]
        while d1 > 1 and not board_fits(l1, d1):
            d1 -= 1
        while d2 > 1 and not board_fits(l2, d2):
            d2 -= 1
        second = l2.name if lv.cascades == 2 else "-1"
        rows.append([str(lv.n), l1.name, str(d1), "-", second, str(d2 if lv.cascades == 2 else 0)])
    return rows


# ----------------------------------------------------------------------------------------------------------------
# Tile unlocks: a new rewarded picture every ten levels, the first after level 7.  Row i is read for the level
# i + 1 just won, and the table repeats from its first row, so its length is a whole number of cycles.

UNLOCK_FIRST = 7
UNLOCK_EVERY = 10


def unlock_progress(level):
    return ((level - UNLOCK_FIRST - 1) % UNLOCK_EVERY + 1) * (100 // UNLOCK_EVERY)


def unlock_coin_value(unlock_number):
    return min(5, 2 + (unlock_number - 1) // 5)


def unlock_number_for(level):
    """The number of the unlock the player is progressing towards after winning this level (1-based)."""
    return (level - UNLOCK_FIRST + UNLOCK_EVERY - 1) // UNLOCK_EVERY + 1 if level > UNLOCK_FIRST else 1


def tile_unlock_rows():
    rows = []
    for level in range(1, MAX_LEVEL_AVAILABLE + 1):
        p = unlock_progress(level)
        rows.append([str(level), fmt_float(p), "1" if p == 100 else "0",
                     str(unlock_coin_value(unlock_number_for(level)))])
    return rows


def tile_unlock_index_rows():
    rows = []
    for level in range(1, MAX_LEVEL_AVAILABLE + 1):
        if unlock_progress(level) == 100:
            rows.append([str(len(rows) + 1), str(level)])
    return rows


# ----------------------------------------------------------------------------------------------------------------
# Coin-tile odds by level band ("count:percent", cumulative when read).

COIN_TILE_ROWS = [
    (0, "0"),
    (10, "0:70;1:30"),
    (25, "0:50;1:35;2:15"),
    (50, "0:40;1:35;2:20;3:5"),
    (100, "0:30;1:35;2:25;3:10"),
    (150, "0:25;1:35;2:25;3:15"),
]


# ----------------------------------------------------------------------------------------------------------------
# Daily missions: one row per goal day, an easy, a medium and a hard goal (rewards 10, 25 and 50 coins), never two
# goals of one kind on a day (only the first of a kind would move).

EASY_GOALS = [
    ("CompleteLevels", 3, "-"), ("CollectStars", 6, "-"), ("UsePowerups", 1, "Undo"), ("CollectAnyTiles", 30, "-"),
    ("UseSpinWheel", 1, "-"), ("UsePowerups", 1, "Shuffle"), ("CompleteLevels", 2, "-"),
    ("UsePowerups", 1, "Magnet"),
]
MEDIUM_GOALS = [
    ("CollectStars", 12, "-"), ("CollectHiddenTiles", 10, "-"), ("CompleteLevels", 5, "-"),
    ("CollectJointTiles", 4, "-"), ("UsePowerups", 2, "Magnet"), ("CollectAnyTiles", 60, "-"),
    ("CompleteCheckpoints", 1, "-"), ("CollectTiles", 3, "-"), ("UseSpinWheel", 2, "-"),
    ("UsePowerups", 2, "Shuffle"),
]
HARD_GOALS = [
    ("CompleteCheckpoints", 2, "-"), ("CollectStars", 20, "-"), ("CollectHiddenTiles", 25, "-"),
    ("CompleteLevels", 8, "-"), ("CollectJointTiles", 8, "-"), ("CollectAnyTiles", 100, "-"),
    ("UsePowerups", 3, "Undo"), ("CollectTiles", 6, "-"),
]
MISSION_DAYS = 30


def pick_goal(pool, start, taken):
    for k in range(len(pool)):
        goal = pool[(start + k) % len(pool)]
        if goal[0] not in taken:
            return goal
    raise TableError("[DAILY_MISSIONS]: no goal of a new kind left")


def mission_rows():
    rows = []
    for day in range(MISSION_DAYS):
        taken = set()
        row = [str(day + 1)]
        for difficulty, (pool, step) in enumerate(((EASY_GOALS, 1), (MEDIUM_GOALS, 3), (HARD_GOALS, 5))):
            kind, count, subtype = pick_goal(pool, day * step, taken)
            taken.add(kind)
            row += [kind, str(count), subtype, str(difficulty)]
        rows.append(row)
    return rows


MISSION_TEXTS = [
    ("CollectStars", "COLLECT {0} STARS", "Clear levels quickly to fill the star meter"),
    ("CompleteCheckpoints", "COMPLETE {0} CHECKPOINTS", "Every fifth level opens a gift box"),
    ("CompleteLevels", "COMPLETE {0} LEVELS", "Win any levels of the garden"),
    ("UseSpinWheel", "USE {0} SPINWHEEL", "Give the lucky wheel a spin"),
    ("CollectHiddenTiles", "COLLECT {0} HIDDEN TILES", "Uncover face-down tiles and match them"),
    ("CollectJointTiles", "COLLECT {0} JOINT TILES", "Free a tied pair and send it to the tray"),
    ("CollectAnyTiles", "MERGE ANY TILE SETS", "Match any three tiles"),
    ("CollectTiles", "MERGE {0} TILE SETS", "Match the shown tile again and again"),
    ("UsePowerups", "USE {0} {1} TIMES", "A little help goes a long way"),
]
MISSION_REWARDS = [(0, 10), (1, 25), (2, 50)]


# ----------------------------------------------------------------------------------------------------------------
# Daily-challenge calendar: one row per day of the month, modes in turn, boards and difficulty rising through the
# month.  Timers give about as many seconds per tile as a steady player needs, more on face-down boards.

CALENDAR_DAYS = 31
MODE_CYCLE = ["CollectTiles", "Stack", "FlipTiles"]
SECONDS_PER_TILE = {"Stack": 1.6, "CollectTiles": 1.4, "FlipTiles": 2.0}
COLLECT_VARIANCE = 8
MIN_CHALLENGE_STACKS = 2
REVIVE_TIME = 30
REVIVE_COST = 100


def calendar_rows(layouts):
    used = set()
    rows = []
    for day in range(1, CALENDAR_DAYS + 1):
        mode = MODE_CYCLE[(day - 1) % len(MODE_CYCLE)]
        difficulty = 2 + (day - 1) // 5
        if mode == "FlipTiles":
            difficulty -= 1
        target = round_half_up(35 + (day - 1) * 3.5)
        window = [i for i in range(target - 4, target + 5) if 2 <= i <= SERIES_COUNT]
        window = [i for i in window if series_name(i) not in used and series_name(i) != FALLBACK_LAYOUT]
        if mode == "Stack":
            window.sort(key=lambda i: (-layouts[series_name(i)].stacks, abs(i - target), i))
        else:
            window.sort(key=lambda i: (abs(i - target), i))
        layout = layouts[series_name(window[0])]
        used.add(layout.name)
        override = mode == "CollectTiles"
        variance = COLLECT_VARIANCE if override else variety(difficulty)
        while difficulty > 1 and not board_fits(layout, difficulty, variance if override else None):
            difficulty -= 1
            variance = COLLECT_VARIANCE if override else variety(difficulty)
        per_tile = SECONDS_PER_TILE[mode] + 0.05 * difficulty
        timer = int(math.ceil((layout.tiles * per_tile + 30) / 15.0)) * 15
        rows.append([str(day), layout.name, mode, fmt_bool(True), str(timer), str(REVIVE_TIME), fmt_bool(False),
                     fmt_bool(False), fmt_bool(False), str(REVIVE_COST), "-", "0", "0", str(difficulty),
                     fmt_bool(override), str(COLLECT_VARIANCE if override else 0)])
    return rows


# ----------------------------------------------------------------------------------------------------------------
# Collect-tile event ladders: id, reward kind, amount, tiles of the step, cumulative tiles, has-video flag.  Step
# sizes are whole sets; coin steps offer the video double.  Twelve and six steps divide evenly among tile sets of
# two, three, four or six images.

BIG_LADDER = [
    ("Coin", 50, 9), ("Undo", 1, 12), ("Coin", 75, 15), ("Magnet", 1, 21), ("Shuffle", 1, 24), ("Coin", 100, 30),
    ("Undo", 2, 36), ("Magnet", 2, 42), ("Coin", 150, 51), ("Shuffle", 2, 60), ("Magnet", 3, 69),
    ("Coin", 300, 81),
]
SMALL_LADDER = [
    ("Coin", 25, 6), ("Undo", 1, 9), ("Coin", 40, 15), ("Shuffle", 1, 21), ("Magnet", 1, 30), ("Coin", 100, 45),
]


def ladder_rows(ladder):
    rows, total = [], 0
    for i, (kind, amount, tiles) in enumerate(ladder):
        total += tiles
        rows.append([str(i + 1), kind, str(amount), str(tiles), str(total), "1" if kind == "Coin" else "0"])
    return rows


def world_map_rows():
    rows = []
    for (kind, name, count), start in zip(ZONES, zone_starts()):
        rows.append([kind, name, str(start), str(start + count - 1)])
    return rows


def joint_rows():
    return [[str(r[0]), fmt_float(r[8])] for r in ALGO_ROWS]


def hidden_rows():
    return [[str(r[0]), fmt_float(r[9])] for r in ALGO_ROWS]


# ----------------------------------------------------------------------------------------------------------------
# Sections, in the order the game registers them, with the kind of each column it reads.

INT, FLOAT, BOOL, FLAG, TEXT, LAYOUT, LAYOUT_OR_NONE, MODE, MISSION, SUBTYPE, REWARD, ZONE, ODDS, FREE = (
    "int", "float", "bool", "flag", "text", "layout", "layout-or-none", "mode", "mission", "subtype", "reward",
    "zone", "odds", "free")

ALGO_COLUMNS = [
    ("Difficulty", INT, 1, 10), ("SetVarietyMin", INT, 1, MIN_ACTIVE_IMAGES),
    ("SetVarietyMax", INT, 1, MIN_ACTIVE_IMAGES), ("SetCountOneProbability", FLOAT, 0, 1),
    ("SetDepthProbability", FLOAT, 0, 1), ("SetEasyDepthProbability", FLOAT, 0, 1),
    ("SetMediumDepthProbability", FLOAT, 0, 1), ("SetHardDepthProbability", FLOAT, 0, 1),
    ("SetDeepHideProbability", FLOAT, 0, 1), ("JointTileProbability", FLOAT, 0, 1),
    ("InvertedTileProbability", FLOAT, 0, 1), ("AlgoDifficulty", FLOAT, 0, 10),
]
LADDER_COLUMNS = [
    ("RewardID", INT, 1, 1000), ("RewardKind", REWARD), ("Amount", INT, 1, 10000),
    ("TilesCollected", INT, 1, 10000), ("TotalTilesCollected", INT, 1, 100000), ("HasRV", FLAG),
]

SECTIONS = [
    ("[LEVEL_DIFFICULTY]", [
        ("Level", INT, 1, 100000), ("CheckPoint", INT, 1, 100000), ("AlgoDifficultyMin", INT, 1, 10),
        ("AlgoDifficultyMax", INT, 1, 10), ("LayoutDifficultyMin", INT, 0, 10), ("LayoutDifficultyMax", INT, 0, 10),
        ("LevelDifficulty", FLOAT, 0, 10), ("LocalLevel", INT, 1, GROUP), ("LayoutId", LAYOUT_OR_NONE)]),
    ("[ALGO_DIFFICULTY]", ALGO_COLUMNS),
    ("[TILE_UNLOCK]", [("UnlockNumber", INT, 1, 100000), ("Level", INT, 1, 100000)]),
    ("[COIN_TILES]", [("Level", INT, 0, 100000), ("Odds", ODDS)]),
    ("[DAILY_MISSIONS]", [("Day", INT, 1, 1000)] + [
        c for k in (1, 2, 3) for c in (("Mission%dType" % k, MISSION), ("Mission%dCount" % k, INT, 1, 1000),
                                        ("Mission%dSubtype" % k, SUBTYPE), ("Mission%dDifficulty" % k, INT, 0, 2))]),
    ("[TILE_UNLOCK_DATA]", [("Level", INT, 1, 100000), ("Progress", FLOAT, 0, 100), ("IsRewarded", FLAG),
                            ("CoinValue", INT, 1, 100)]),
    ("[DAILY_CHALLENGE_CALENDAR]", [
        ("Date", INT, 1, 31), ("LayoutID", LAYOUT), ("GameMode", MODE), ("HasTimer", BOOL),
        ("Timer", FLOAT, 30, 3600), ("ReviveTime", FLOAT, 0, 600), ("InfiniteUndo", BOOL),
        ("InfiniteMagnet", BOOL), ("InfiniteShuffle", BOOL), ("ReviveCost", FLOAT, 0, 10000), ("Unused", FREE),
        ("AutoShuffleMerges", INT, 0, 1000), ("AutoFlipTime", FLOAT, 0, 600), ("Difficulty", INT, 1, 10),
        ("OverrideTileVariance", BOOL), ("TileVarianceOverride", INT, 0, MIN_ACTIVE_IMAGES)]),
    ("[DAILY_CHALLENGE_ALGO_DIFFICULTY]", ALGO_COLUMNS),
    ("[JOINT_TILES]", [("Difficulty", FREE), ("JointTileProbability", FREE)]),
    ("[HIDDEN_TILES]", [("Difficulty", FREE), ("InvertedTileProbability", FREE)]),
    ("[DAILY_MISSIONS_TEXT]", [("MissionType", FREE), ("Title", FREE), ("Description", FREE)]),
    ("[DAILY_MISSIONS_REWARD]", [("Difficulty", FREE), ("Coins", FREE)]),
    ("[EVENT_BIG_REWARD]", LADDER_COLUMNS),
    ("[EVENT_SMALL_REWARD]", LADDER_COLUMNS),
    ("[WORLD_MAP_DATA]", [("ZoneType", ZONE), ("ZoneName", TEXT), ("StartLevel", INT, 1, 100000),
                          ("EndLevel", INT, 1, 100000)]),
    ("[LEVEL_CASCADE_DATA]", [("Level", INT, 2, 100000), ("Cascade1Layout", LAYOUT),
                              ("Cascade1AlgoDifficulty", INT, 1, 10), ("Unused", FREE),
                              ("Cascade2Layout", LAYOUT_OR_NONE), ("Cascade2AlgoDifficulty", INT, 0, 10)]),
]
SECTION_KEYS = [s[0] for s in SECTIONS]
COLUMNS = dict(SECTIONS)

MODES = {"Stack": 1, "FlipTiles": 2, "AutoShuffle": 3, "CollectTiles": 4}
PLAYABLE_MODES = ("Stack", "FlipTiles", "CollectTiles")  # the modes the game has a level state for
MISSION_TYPES = ["CollectStars", "CompleteCheckpoints", "CompleteLevels", "UseSpinWheel", "CollectHiddenTiles",
                 "CollectJointTiles", "CollectAnyTiles", "CollectTiles", "UsePowerups"]
POWER_UPS = {"Magnet": 0, "Shuffle": 1, "Undo": 2}
REWARD_KINDS = ("Undo", "Coin", "Magnet", "Shuffle")
ZONE_TYPES = ["Zone%d" % k for k in range(1, 10)]


# ----------------------------------------------------------------------------------------------------------------
# The game's cell rules, used to read the written text back exactly as the game will.

def to_int(cell):
    if cell == "" or cell == "-":
        return 0
    return int(cell.split(".")[0].strip())


def to_float(cell):
    if cell == "" or cell == "-":
        return 0.0
    return float(cell)


def to_bool(cell):
    return cell == "TRUE"


def check_cell(section, line, col, rule, cell, layouts):
    name, kind = rule[0], rule[1]
    where = "column %d (%s) %r" % (col, name, cell)
    if "," in cell or "\r" in cell or "\n" in cell:
        fail(section, line, "%s: a cell may hold no comma or line break" % where)
    if cell != cell.strip() or cell == "":
        fail(section, line, "%s: empty cell or surrounding white space" % where)
    if kind == INT:
        if not INT_CELL.match(cell):
            fail(section, line, "%s: not a plain integer" % where)
        v = int(cell)
        if not rule[2] <= v <= rule[3]:
            fail(section, line, "%s: outside %d..%d" % (where, rule[2], rule[3]))
    elif kind == FLOAT:
        if not FLOAT_CELL.match(cell):
            fail(section, line, "%s: not a plain decimal number" % where)
        v = float(cell)
        if not rule[2] <= v <= rule[3]:
            fail(section, line, "%s: outside %s..%s" % (where, rule[2], rule[3]))
    elif kind == BOOL:
        if cell not in ("TRUE", "FALSE"):
            fail(section, line, "%s: a boolean is TRUE or FALSE" % where)
    elif kind == FLAG:
        if cell not in ("0", "1"):
            fail(section, line, "%s: a flag is 0 or 1" % where)
    elif kind in (LAYOUT, LAYOUT_OR_NONE):
        if kind == LAYOUT_OR_NONE and cell == "-1":
            return
        if not LAYOUT_NAME.match(cell) or "-1" in cell:
            fail(section, line, "%s: not a layout name" % where)
        if cell not in layouts:
            fail(section, line, "%s: no such layout" % where)
    elif kind == MODE:
        if cell not in PLAYABLE_MODES:
            fail(section, line, "%s: not a playable mode (%s)" % (where, ", ".join(PLAYABLE_MODES)))
    elif kind == MISSION:
        if cell not in MISSION_TYPES:
            fail(section, line, "%s: not a mission type" % where)
    elif kind == SUBTYPE:
        if cell not in POWER_UPS and cell != "-":
            fail(section, line, "%s: a subtype is Magnet, Shuffle, Undo or -" % where)
    elif kind == REWARD:
        if cell not in REWARD_KINDS:
            fail(section, line, "%s: not a reward kind" % where)
    elif kind == ZONE:
        if cell not in ZONE_TYPES:
            fail(section, line, "%s: not a zone type" % where)
    elif kind in (TEXT, FREE):
        if not TEXT_CELL.match(cell):
            fail(section, line, "%s: unexpected characters" % where)
    elif kind == ODDS:
        if len(cell) == 1:
            if cell != "0":
                fail(section, line, "%s: a one-character odds cell is 0" % where)
            return
        total, last = 0, -1
        for entry in cell.split(";"):
            parts = entry.split(":")
            if len(parts) != 2 or not all(INT_CELL.match(p) for p in parts):
                fail(section, line, "%s: an odds entry is count:percent" % where)
            count, percent = int(parts[0]), int(parts[1])
            if count <= last or percent <= 0:
                fail(section, line, "%s: counts rise, percents are positive" % where)
            last = count
            total += percent
        if total != 100:
            fail(section, line, "%s: percents add up to %d, not 100" % (where, total))
    else:
        raise AssertionError(kind)


def read_table(text, layouts):
    """Reads the text as the game does and checks every cell; returns {key: [(line, cells)]}."""
    if text.startswith("\ufeff"):
        fail("table", 1, "byte-order mark")
    lines = re.split(r"\r\n|\r|\n", text)
    if lines and lines[-1] == "":
        lines.pop()
    tables = {}
    i = 0
    distinct_runs = 0
    last_key = ""
    while i < len(lines):
        key_cells = lines[i].split(",")
        key = key_cells[0]
        line_no = i + 1
        if key not in COLUMNS:
            fail("table", line_no, "%r is not a section key (a blank or stray line between sections loses the "
                                   "next section)" % key)
        if key in tables:
            fail(key, line_no, "section occurs twice")
        if any(c != "" for c in key_cells[1:]):
            fail(key, line_no, "key line holds more than the key")
        rows = tables[key] = []
        i += 1
        if i >= len(lines):
            fail(key, line_no, "no header line")
        if lines[i].split(",")[0] == "[END]":
            fail(key, i + 1, "header line starts with [END]")
        i += 1
        while True:
            if i >= len(lines):
                fail(key, None, "text ends inside the section (no [END])")
            cells = lines[i].split(",")
            if cells[0] == "[END]":
                i += 1
                break
            rules = COLUMNS[key]
            if len(cells) < len(rules):
                fail(key, i + 1, "%d cells, the section reads %d" % (len(cells), len(rules)))
            if len(cells) > len(rules):
                fail(key, i + 1, "%d cells, the section has %d columns" % (len(cells), len(rules)))
            for col, (rule, cell) in enumerate(zip(rules, cells)):
                check_cell(key, i + 1, col, rule, cell, layouts)
            rows.append((i + 1, cells))
            if key != last_key:
                distinct_runs += 1
                last_key = key
            i += 1
        if not rows:
            fail(key, line_no, "section has no data row")
    missing = [k for k in SECTION_KEYS if k not in tables]
    if missing:
        fail("table", None, "sections missing: %s" % ", ".join(missing))
    if distinct_runs != len(SECTION_KEYS):
        fail("table", None, "the reader would count %d sections, not %d" % (distinct_runs, len(SECTION_KEYS)))
    return tables


# ----------------------------------------------------------------------------------------------------------------
# Checks across rows, on the values the game will hold after reading.

def repeat_key(level, m, r):
    if level <= m or r == 0:
        return level
    return m - r + ((level - m) % r)


def parse_algo(rows, key):
    table = {}
    for line, c in rows:
        d = to_int(c[0])
        if d in table:
            fail(key, line, "difficulty %d twice" % d)
        vals = [to_float(x) for x in c[3:12]]
        one, depth, easy, medium, hard = vals[0], vals[1], vals[2], vals[3], vals[4]
        if to_int(c[1]) > to_int(c[2]):
            fail(key, line, "SetVarietyMin above SetVarietyMax")
        if abs(easy + medium + hard - 1.0) > 1e-6:
            fail(key, line, "easy, medium and hard depth shares do not add up to 1")
        if abs(depth - (medium + hard)) > 1e-6:
            fail(key, line, "SetDepthProbability is not the medium and hard share")
        if round_half_even(one * to_int(c[2])) >= to_int(c[2]):
            fail(key, line, "one-set count reaches the variety: the deal would have no cycle")
        table[d] = {"variety": to_int(c[2]), "one": one, "line": line}
    if sorted(table) != list(range(1, 11)):
        fail(key, None, "difficulties are %s, not 1 to 10" % sorted(table))
    return table


def fits(algo, layout, d, variance=None):
    v = algo[d]["variety"] if variance is None else variance
    return layout.sets >= v and round_half_even(algo[d]["one"] * v) < v


def check_tables(tables, layouts):
    algo = parse_algo(tables["[ALGO_DIFFICULTY]"], "[ALGO_DIFFICULTY]")
    daily_algo = parse_algo(tables["[DAILY_CHALLENGE_ALGO_DIFFICULTY]"], "[DAILY_CHALLENGE_ALGO_DIFFICULTY]")
    for line, c in tables["[DAILY_CHALLENGE_ALGO_DIFFICULTY]"]:
        if to_float(c[9]) or to_float(c[10]):
            fail("[DAILY_CHALLENGE_ALGO_DIFFICULTY]", line, "challenges place no joined or face-down tiles")

    key = "[LEVEL_DIFFICULTY]"
    levels = tables[key]
    m, r = MAX_LEVEL_AVAILABLE, LAST_LEVELS_TO_REPEAT
    if len(levels) != m:
        fail(key, None, "%d rows, the last designed level is %d" % (len(levels), m))
    if not (0 <= r < m and r % GROUP == 0 and m % GROUP == 0):
        fail(key, None, "repeat window %d of %d does not keep the checkpoints in step" % (r, m))
    for pos, (line, c) in enumerate(levels):
        level = pos + 1
        if to_int(c[0]) != level:
            fail(key, line, "row %d holds level %d: rows are read by position" % (level, to_int(c[0])))
        if to_int(c[1]) != (level - 1) // GROUP + 1 or to_int(c[7]) != (level - 1) % GROUP + 1:
            fail(key, line, "checkpoint or local level out of step")
        lo, hi = to_int(c[2]), to_int(c[3])
        if lo > hi:
            fail(key, line, "AlgoDifficultyMin above AlgoDifficultyMax")
        if to_int(c[4]) > to_int(c[5]):
            fail(key, line, "LayoutDifficultyMin above LayoutDifficultyMax")
        if c[8] == "-1":
            fail(key, line, "every designed level names its layout")
        layout = layouts[c[8]]
        if level == 1 and c[8] != INTRO_LAYOUT:
            fail(key, line, "level 1 plays the intro layout %s" % INTRO_LAYOUT)
        for d in reachable_difficulties(hi):
            if not fits(algo, layout, d):
                fail(key, line, "%s has %d sets, too few for the %d images of difficulty %d (base %d with the "
                                "dynamic offset)" % (c[8], layout.sets, algo[d]["variety"], d, hi))
    for (_, a), (line, b) in zip(levels, levels[1:]):
        if a[8] == b[8]:
            fail(key, line, "%s is played on two levels in a row" % b[8])
    window = [repeat_key(level, m, r) for level in range(m + 1, m + 2 * r + 1)]
    if r and sorted(set(window)) != list(range(m - r, m)):
        fail(key, None, "repeat window is not rows %d to %d" % (m - r, m - 1))
    for level in range(m + 1, m + 2 * r + 1):
        if (repeat_key(level, m, r) - level) % GROUP:
            fail(key, None, "level %d repeats a row of another checkpoint position" % level)
    fallback = layouts[FALLBACK_LAYOUT]
    for d in range(1, 11):
        if not fits(algo, fallback, d):
            fail(key, None, "fallback %s cannot be dealt at difficulty %d" % (FALLBACK_LAYOUT, d))

    key = "[LEVEL_CASCADE_DATA]"
    seen = set()
    for line, c in tables[key]:
        level = to_int(c[0])
        if level in seen:
            fail(key, line, "level %d twice" % level)
        seen.add(level)
        if level > m:
            fail(key, line, "level %d past the last designed level is never looked up" % level)
        main = layouts[levels[level - 1][1][8]]
        total = 1 if "-1" in c[4] else 2
        boards = [(c[1], to_int(c[2]))] + ([(c[4], to_int(c[5]))] if total == 2 else [])
        for name, d in boards:
            board = layouts[name]
            if d < 1 or not fits(algo, board, d):
                fail(key, line, "cascade board %s cannot be dealt at difficulty %d" % (name, d))
            if name == main.name:
                fail(key, line, "cascade board %s is the main board again" % name)
            if board.tiles >= main.tiles:
                fail(key, line, "cascade board %s is not smaller than the main board %s" % (name, main.name))
            if name == INTRO_LAYOUT:
                fail(key, line, "the intro layout is no cascade board")
    if ENABLE_LEVEL_CASCADE == 1 and not any(m - r <= to_int(c[0]) < m for _, c in tables[key]):
        fail(key, None, "no cascade level inside the repeat window")

    key = "[TILE_UNLOCK_DATA]"
    rows = tables[key]
    for pos, (line, c) in enumerate(rows):
        if to_int(c[0]) != pos + 1:
            fail(key, line, "row %d is read for level %d: rows are read by position" % (pos, pos + 1))
        p = to_float(c[1])
        if p <= 0:
            fail(key, line, "progress must be above 0")
        if (p == 100.0) != (c[2] == "1"):
            fail(key, line, "the rewarded flag marks exactly the rows that reach 100")
    if not any(to_float(c[1]) == 100.0 for _, c in rows):
        fail(key, None, "no row ever completes an unlock")
    # The table repeats from its first row: progress rises from row to row, also across the wrap, and starts
    # over only after an unlock.
    for (_, a), (line, b) in zip(rows, rows[1:] + rows[:1]):
        if to_float(b[1]) <= to_float(a[1]) and to_float(a[1]) != 100.0:
            fail(key, line, "progress falls back without an unlock")
    unlock_levels = [to_int(c[0]) for _, c in rows if to_float(c[1]) == 100.0]
    key = "[TILE_UNLOCK]"
    listed = [(to_int(c[0]), to_int(c[1])) for _, c in tables[key]]
    if listed != list(enumerate(unlock_levels, 1)):
        fail(key, None, "does not list the levels at which the tile-unlock rows reach 100")

    key = "[COIN_TILES]"
    keys = [to_int(c[0]) for _, c in tables[key]]
    if keys != sorted(set(keys)) or keys[0] != 0:
        fail(key, None, "level bands must rise from 0 without repeats")

    key = "[DAILY_MISSIONS]"
    for pos, (line, c) in enumerate(tables[key]):
        if to_int(c[0]) != pos + 1:
            fail(key, line, "days run 1, 2, 3, ...")
        kinds = [c[1], c[5], c[9]]
        if len(set(kinds)) != 3:
            fail(key, line, "two goals of one kind on a day: the second would never move")
        for k in range(3):
            kind, subtype, difficulty = c[1 + 4 * k], c[3 + 4 * k], to_int(c[4 + 4 * k])
            if (kind == "UsePowerups") != (subtype != "-"):
                fail(key, line, "a power-up goal names its power-up, other goals write -")
            if difficulty != k:
                fail(key, line, "goals stand easy, medium, hard (difficulty 0, 1, 2)")

    key = "[DAILY_CHALLENGE_CALENDAR]"
    rows = tables[key]
    if len(rows) != CALENDAR_DAYS:
        fail(key, None, "%d rows, a month has up to %d days" % (len(rows), CALENDAR_DAYS))
    seen = set()
    for pos, (line, c) in enumerate(rows):
        if to_int(c[0]) != pos + 1:
            fail(key, line, "day %d stands in row %d: rows are read by position" % (to_int(c[0]), pos + 1))
        if tuple(c) in seen:
            fail(key, line, "row equal to an earlier one is refused by the calendar list")
        seen.add(tuple(c))
        if not to_bool(c[3]) or to_float(c[4]) <= 0:
            fail(key, line, "every challenge runs a positive timer")
        d = to_int(c[13])
        if d not in daily_algo:
            fail(key, line, "difficulty %d has no challenge row" % d)
        layout = layouts[c[1]]
        variance = to_int(c[15]) if to_bool(c[14]) else None
        if to_bool(c[14]) and variance < 1:
            fail(key, line, "an override variance is at least 1")
        if not fits(daily_algo, layout, d, variance):
            fail(key, line, "%s has too few sets for its images" % c[1])
        if c[2] == "Stack" and layout.stacks < MIN_CHALLENGE_STACKS:
            fail(key, line, "a stack challenge needs a layout with at least %d stacks" % MIN_CHALLENGE_STACKS)

    for key in ("[EVENT_BIG_REWARD]", "[EVENT_SMALL_REWARD]"):
        total = 0
        for pos, (line, c) in enumerate(tables[key]):
            if to_int(c[0]) != pos + 1:
                fail(key, line, "reward ids run 1, 2, 3, ...")
            total += to_int(c[3])
            if to_int(c[4]) != total:
                fail(key, line, "cumulative tiles %d, the steps add up to %d" % (to_int(c[4]), total))
            if to_int(c[3]) % 3:
                fail(key, line, "a step is a whole number of sets")

    key = "[WORLD_MAP_DATA]"
    expected = 1
    for pos, (line, c) in enumerate(tables[key]):
        if c[0] != ZONE_TYPES[pos % len(ZONE_TYPES)]:
            fail(key, line, "zone art sets follow Zone1 .. Zone9")
        start, end = to_int(c[2]), to_int(c[3])
        if start != expected or end < start:
            fail(key, line, "zones run on without gaps from level 1")
        if end % GROUP:
            fail(key, line, "a zone ends on a checkpoint")
        expected = end + 1
    if expected - 1 != m:
        fail(key, None, "zones end at level %d, the designed levels at %d" % (expected - 1, m))


# ----------------------------------------------------------------------------------------------------------------

def build_sections(layouts):
    levels = design_levels(layouts)
    return levels, {
        "[LEVEL_DIFFICULTY]": level_rows(levels),
        "[ALGO_DIFFICULTY]": [algo_row(d, False) for d in range(1, 11)],
        "[TILE_UNLOCK]": tile_unlock_index_rows(),
        "[COIN_TILES]": [[str(k), v] for k, v in COIN_TILE_ROWS],
        "[DAILY_MISSIONS]": mission_rows(),
        "[TILE_UNLOCK_DATA]": tile_unlock_rows(),
        "[DAILY_CHALLENGE_CALENDAR]": calendar_rows(layouts),
        "[DAILY_CHALLENGE_ALGO_DIFFICULTY]": [algo_row(d, True) for d in range(1, 11)],
        "[JOINT_TILES]": joint_rows(),
        "[HIDDEN_TILES]": hidden_rows(),
        "[DAILY_MISSIONS_TEXT]": [list(t) for t in MISSION_TEXTS],
        "[DAILY_MISSIONS_REWARD]": [[str(d), str(c)] for d, c in MISSION_REWARDS],
        "[EVENT_BIG_REWARD]": ladder_rows(BIG_LADDER),
        "[EVENT_SMALL_REWARD]": ladder_rows(SMALL_LADDER),
        "[WORLD_MAP_DATA]": world_map_rows(),
        "[LEVEL_CASCADE_DATA]": cascade_rows(levels, layouts),
    }


def table_text(sections):
    out = []
    for key, columns in SECTIONS:
        out.append(key)
        out.append(",".join(c[0] for c in columns))
        out.extend(",".join(row) for row in sections[key])
        out.append("[END]")
    return "\n".join(out) + "\n"


def settings():
    return {
        "ResourceName": RESOURCE_NAME,
        "LevelDifficultyDataList": {"MaxLevelAvailable": MAX_LEVEL_AVAILABLE,
                                    "LastLevelsToRepeat": LAST_LEVELS_TO_REPEAT},
        "LevelCascadeDataList": {"MaxLevelAvailable": MAX_LEVEL_AVAILABLE,
                                 "LastLevelsToRepeat": LAST_LEVELS_TO_REPEAT,
                                 "EnableLevelCascade": ENABLE_LEVEL_CASCADE},
    }


def summary(levels, tables):
    print("%-36s %5s" % ("section", "rows"))
    for key in SECTION_KEYS:
        print("%-36s %5d" % (key, len(tables[key])))
    print("levels: base difficulty per checkpoint (five levels each)")
    for c in range(0, len(levels), 10 * GROUP):
        chunk = levels[c:c + 10 * GROUP]
        print("  %3d-%3d  %s" % (chunk[0].n, chunk[-1].n, " ".join(
            "".join(str(lv.base) if lv.base < 10 else "X" for lv in chunk[k:k + GROUP])
            for k in range(0, len(chunk), GROUP))))
    print("repeat: levels above %d play rows %d..%d again" % (MAX_LEVEL_AVAILABLE,
                                                              MAX_LEVEL_AVAILABLE - LAST_LEVELS_TO_REPEAT,
                                                              MAX_LEVEL_AVAILABLE - 1))


def main():
    parser = argparse.ArgumentParser(description="Generate the design table.")
    parser.add_argument("--layouts", default=DEFAULT_LAYOUTS, help="layout folder (default content/layouts)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="output file (default content/design/MetaData.csv)")
    parser.add_argument("--check", action="store_true", help="compare with the file on disk, write nothing")
    parser.add_argument("--settings", action="store_true", help="print the row-collection settings and stop")
    args = parser.parse_args()

    if args.settings:
        print(json.dumps(settings(), indent=2))
        return 0
    try:
        layouts = load_layouts(args.layouts)
        levels, sections = build_sections(layouts)
        text = table_text(sections)
        tables = read_table(text, layouts)
        for key in SECTION_KEYS:
            if [cells for _, cells in tables[key]] != sections[key]:
                fail(key, None, "rows read back differ from the rows written")
        check_tables(tables, layouts)
    except TableError as e:
        print("ERROR " + str(e), file=sys.stderr)
        print("design table not written", file=sys.stderr)
        return 1

    summary(levels, tables)
    if args.check:
        try:
            with open(args.out, encoding="utf-8", newline="") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s is stale; run tools/gen_design_table.py" % args.out, file=sys.stderr)
            return 1
        print("%s is up to date" % args.out)
        return 0
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(tmp, args.out)
    print("wrote %s (%d lines)" % (args.out, text.count("\n")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
