#!/usr/bin/env python3
"""Writes the level layout files of content/layouts/.

Every layout is built from a fixed seed, so a run always produces the same files.  Before anything is written each
layout is loaded back from its own JSON text and checked against the board rules: tile count a multiple of three,
no empty file layer, grid and board size that fit a portrait screen, no two tiles of one layer overlapping, cover
comparisons that cannot flip under float rounding, and a board that a tray of seven clears.  The cover graph is the
game's: tile positions with stack shifts, copies of a stack climbing one layer each, and a tile covered by any tile
of a higher layer whose centre lies in its half-open bounding square [x - b, x + b) x [y - b, y + b).

Usage:
  tools/gen_layouts.py               generate, check and write content/layouts/*.json
  tools/gen_layouts.py --check       generate and check, then compare with the files on disk (no writing)
  tools/gen_layouts.py --out DIR     write into DIR instead
  tools/gen_layouts.py --playtest N  also deal each board N times as later levels do and search for a clear
"""

import argparse
import heapq
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "content", "layouts")

# Board positions are handled in twentieths of a unit so that cell centres (halves) and stack shifts (tenths) are
# exact integers.  A design cell is kept in half units (X = 2x, Y = 2y), centred on the board, y upwards.
U = 20
HALF = U // 2
STACK_STEP = 2  # 0.1 unit per copy

TRAY_SLOTS = 7
MAX_LAYERS = 8
MAX_GRID_W = 9
MAX_GRID_H = 11
MAX_STACK = 4  # copies shift by at most 0.3 units
INTRO_GUIDED = (24, 25, 26)

# Half sides of the cover square the layouts are checked against, in twentieths: 0.75 is the content value (any
# visible overlap of half a cell covers); 0.5 and 0.55 make sure nothing relies on that exact value.
COVER_HALF_SIDES = (10, 11, 15)
PRIMARY_HALF_SIDE = 15

SERIES_COUNT = 160
FALLBACK_NAME = "layout101"
TEST_NAME = "testlevel"


# ----------------------------------------------------------------------------------------------------------------
# Deterministic random source (SplitMix64), independent of the Python version.

class Rng:
    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = seed & Rng.MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & Rng.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & Rng.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & Rng.MASK
        return z ^ (z >> 31)

    def random(self):
        return (self.next() >> 11) / float(1 << 53)

    def randint(self, lo, hi):
        return lo + self.next() % (hi - lo + 1)

    def chance(self, p):
        return self.random() < p

    def choice(self, seq):
        return seq[self.next() % len(seq)]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.next() % (i + 1)
            items[i], items[j] = items[j], items[i]


# ----------------------------------------------------------------------------------------------------------------
# Design space: a design is a list of file layers, each a dict {(X, Y): (stack, direction)} in half units.

class Design:
    def __init__(self, family):
        self.family = family
        self.layers = []
        self.bridges = set()  # (file layer, X, Y) of tiles that may span empty space

    def copy(self):
        d = Design(self.family)
        d.layers = [dict(layer) for layer in self.layers]
        d.bridges = set(self.bridges)
        return d

    def tile_count(self):
        return sum(max(1, s) if direction >= 1 else 1 for layer in self.layers for (s, direction) in layer.values())

    def board_layers(self):
        top = 0
        for i, layer in enumerate(self.layers):
            for (s, direction) in layer.values():
                copies = s if (s > 1 and direction >= 1) else 1
                top = max(top, i + copies)
        return top

    def stacks(self):
        return [(i, cell, s, d) for i, layer in enumerate(self.layers) for cell, (s, d) in layer.items()
                if s > 1 and d >= 1]


def rect(w, h):
    return {(2 * i - (w - 1), 2 * j - (h - 1)) for i in range(w) for j in range(h)}


def shape(kind, w, h, rng):
    """A mirror-symmetric mask of a w x h box."""
    ax_max, ay_max = w - 1, h - 1
    cells = set()
    cross_w = rng.choice([3, 3, 5]) if w % 2 else rng.choice([2, 4, 4])
    cross_h = rng.choice([3, 3, 5]) if h % 2 else rng.choice([2, 4, 4])
    # A frame always leaves a hole; an island inside it keeps one free cell all round.
    frame_t = max(1, min(rng.choice([2, 2, 3]), (w - 1) // 2, (h - 1) // 2))
    island_room = min(w, h) - 2 * frame_t - 2 >= 1
    island_w = rng.randint(1, max(1, w - 2 * frame_t - 2))
    island_h = rng.randint(1, max(1, h - 2 * frame_t - 2))
    waist = rng.randint(1, max(1, w // 3))
    gap = rng.choice([2, 4])
    chamfer = rng.choice([1, 1, 2])
    fullness = 0.75 + 0.55 * rng.random()
    for (X, Y) in rect(w, h):
        ax, ay = abs(X), abs(Y)
        keep = True
        if kind == "chamfer":
            keep = (ax_max - ax) + (ay_max - ay) >= 2 * chamfer
        elif kind == "diamond":
            keep = ax * (ay_max + 2) + ay * (ax_max + 2) <= (ax_max + 2) * (ay_max + 2) * fullness
        elif kind == "ellipse":
            keep = (ax / (ax_max + 1.2)) ** 2 + (ay / (ay_max + 1.2)) ** 2 <= 1.0
        elif kind == "cross":
            keep = ax <= cross_w - 1 or ay <= cross_h - 1
        elif kind == "frame":
            keep = ax > ax_max - 2 * frame_t or ay > ay_max - 2 * frame_t
        elif kind == "rings":
            in_frame = ax > ax_max - 2 * frame_t or ay > ay_max - 2 * frame_t
            in_island = island_room and ax <= island_w - 1 and ay <= island_h - 1
            keep = in_frame or in_island
        elif kind == "hourglass":
            keep = ax <= 2 * waist + ay * (ax_max - 2 * waist) / max(1, ay_max) + 0.01
        elif kind == "islands":
            keep = ax >= gap
        if keep:
            cells.add((X, Y))
    return cells


def op_off(m):
    return {(X + 1, Y + 1) for (X, Y) in m if (X + 2, Y) in m and (X, Y + 2) in m and (X + 2, Y + 2) in m}


def op_offx(m):
    return {(X + 1, Y) for (X, Y) in m if (X + 2, Y) in m}


def op_offy(m):
    return {(X, Y + 1) for (X, Y) in m if (X, Y + 2) in m}


def op_erode(m):
    return {(X, Y) for (X, Y) in m
            if (X + 2, Y) in m and (X - 2, Y) in m and (X, Y + 2) in m and (X, Y - 2) in m}


# Each operation builds the next layer up from the one below: "off" puts a tile on every full 2 x 2 block (half a
# cell across and up), "offx" and "offy" on every full pair (half a cell along one axis), "erode" keeps the cells
# whose four neighbours are present (same places, one cell in from the edge).
OPS = {"off": op_off, "offx": op_offx, "offy": op_offy, "erode": op_erode}


def punch_holes(m, count, rng):
    """Removes mirror pairs of cells (or a centre-column cell)."""
    cells = sorted(c for c in m if c[0] >= 0)
    for _ in range(count):
        if not cells:
            break
        X, Y = rng.choice(cells)
        m.discard((X, Y))
        m.discard((-X, Y))
        cells = sorted(c for c in m if c[0] >= 0)
    return m


# ----------------------------------------------------------------------------------------------------------------
# Layout file (JSON) in the game's format, and the board it yields.

def json_number(v):
    if float(v).is_integer():
        return int(v)
    return float(v)


def design_to_layout(design, name, difficulty):
    layers = []
    grid_w = grid_h = 1
    for cells in design.layers:
        w = max(abs(X) for (X, _) in cells) + 1
        h = max(abs(Y) for (_, Y) in cells) + 1
        grid_w, grid_h = max(grid_w, w), max(grid_h, h)
        entries = []
        for (X, Y), (s, d) in cells.items():
            c2, r2 = X + w - 1, h - 1 - Y
            entries.append(((r2, c2), {"index": {"x": json_number(c2 / 2), "y": json_number(r2 / 2)},
                                       "stack": s, "stackDirection": d}))
        entries.sort(key=lambda e: e[0])
        layers.append({"tiles": [e[1] for e in entries], "gridSize": {"x": w, "y": h}})
    return {"layers": layers, "difficulty": difficulty, "fileName": name, "gridSize": {"x": grid_w, "y": grid_h}}


def layout_text(layout):
    """Stable, readable JSON: one tile entry per line."""
    out = ["{", '  "layers": [']
    for li, layer in enumerate(layout["layers"]):
        out.append("    {")
        out.append('      "tiles": [')
        tiles = layer["tiles"]
        for ti, t in enumerate(tiles):
            line = '        {"index": {"x": %s, "y": %s}, "stack": %d, "stackDirection": %d}' % (
                json.dumps(t["index"]["x"]), json.dumps(t["index"]["y"]), t["stack"], t["stackDirection"])
            out.append(line + ("," if ti + 1 < len(tiles) else ""))
        out.append("      ],")
        out.append('      "gridSize": {"x": %s, "y": %s}' % (json.dumps(layer["gridSize"]["x"]),
                                                             json.dumps(layer["gridSize"]["y"])))
        out.append("    }" + ("," if li + 1 < len(layout["layers"]) else ""))
    out.append("  ],")
    out.append('  "difficulty": %s,' % json.dumps(layout["difficulty"]))
    out.append('  "fileName": %s,' % json.dumps(layout["fileName"]))
    out.append('  "gridSize": {"x": %s, "y": %s}' % (json.dumps(layout["gridSize"]["x"]),
                                                      json.dumps(layout["gridSize"]["y"])))
    out.append("}")
    return "\n".join(out) + "\n"


class Tile:
    __slots__ = ("index", "layer", "file_layer", "x", "y", "is_stack", "copy", "shift_x", "shift_y", "cell")

    def __init__(self, index, layer, file_layer, x, y, is_stack, copy, shift_x, shift_y, cell):
        self.index = index
        self.layer = layer
        self.file_layer = file_layer
        self.x = x
        self.y = y
        self.is_stack = is_stack
        self.copy = copy
        # A stack shift of a tenth is not exact in binary floats; an unshifted coordinate is.
        self.shift_x = shift_x
        self.shift_y = shift_y
        self.cell = cell


def twice(v):
    t = v * 2
    if not float(t).is_integer():
        raise ValueError("value %r is not a whole or half number" % v)
    return int(t)


def build_board(layout):
    """Board tiles in board-index order, exactly as the game generates them from the file."""
    tiles = []
    for i, layer in enumerate(layout["layers"]):
        w2, h2 = twice(layer["gridSize"]["x"]), twice(layer["gridSize"]["y"])
        # Stable sort by row * 100 + column.
        entries = sorted(layer["tiles"], key=lambda t: twice(t["index"]["y"]) * 100 + twice(t["index"]["x"]))
        for e in entries:
            c2, r2 = twice(e["index"]["x"]), twice(e["index"]["y"])
            s, d = e.get("stack", 0), e.get("stackDirection", 0)
            copies = s if (s > 1 and d >= 1) else 1
            # x = c + 0.5 - W/2, y = H/2 - (r + 0.5), in twentieths.
            x0 = 10 * c2 + HALF - 5 * w2
            y0 = 5 * h2 - 10 * r2 - HALF
            for k in range(copies):
                dx = dy = 0
                if copies > 1:
                    if d == 1:
                        dx = STACK_STEP * k
                    elif d == 2:
                        dx = -STACK_STEP * k
                    elif d == 3:
                        dy = STACK_STEP * k
                    elif d == 4:
                        dy = -STACK_STEP * k
                tiles.append(Tile(len(tiles), i + k, i, x0 + dx, y0 + dy, copies > 1, k, dx != 0, dy != 0,
                                  (c2, r2)))
    return tiles


def neighbours(tiles, reach, sources=None):
    """Pairs (a, b) of tiles whose centres lie within reach on both axes, each unordered pair once. With sources
    (a set of board indices), only the pairs that hold at least one of them."""
    buckets = {}
    for t in tiles:
        buckets.setdefault((t.x // U, t.y // U), []).append(t)
    span = reach // U + 1
    firsts = tiles if sources is None else [tiles[i] for i in sorted(sources)]
    for t in firsts:
        bx, by = t.x // U, t.y // U
        for gx in range(bx - span, bx + span + 1):
            for gy in range(by - span, by + span + 1):
                for o in buckets.get((gx, gy), ()):
                    if o.index == t.index or abs(o.x - t.x) > reach or abs(o.y - t.y) > reach:
                        continue
                    if sources is None or o.index in sources:
                        if o.index > t.index:
                            yield t, o
                    else:
                        yield t, o


def covers_of(tiles, b):
    """Cover lists in board-index order: covers[a] holds every tile of a higher layer inside a's half-open square."""
    covers = [[] for _ in tiles]
    for p, q in neighbours(tiles, b):
        for a, c in ((p, q), (q, p)):
            if a.layer < c.layer and a.x - b <= c.x < a.x + b and a.y - b <= c.y < a.y + b:
                covers[a.index].append(c.index)
    for lst in covers:
        lst.sort()
    return covers


def pair_problems(tiles, subset=None):
    """Same-layer overlaps, covers from a lower board index and cover tests that float rounding could flip."""
    problems = []
    reach = max(U, max(COVER_HALF_SIDES))
    for p, q in neighbours(tiles, reach, subset):
        if p.layer == q.layer:
            if abs(p.x - q.x) < U and abs(p.y - q.y) < U:
                problems.append("tiles %d and %d overlap in layer %d" % (p.index, q.index, p.layer))
            continue
        lo, hi = (p, q) if p.layer < q.layer else (q, p)
        dx, dy = hi.x - lo.x, hi.y - lo.y
        for b in COVER_HALF_SIDES:
            inexact_x = lo.shift_x or hi.shift_x or b % 5 != 0
            inexact_y = lo.shift_y or hi.shift_y or b % 5 != 0
            if (inexact_x and abs(dx) == b and abs(dy) <= b) or (inexact_y and abs(dy) == b and abs(dx) <= b):
                problems.append("cover test of tiles %d and %d sits on the square's edge (b=%.2f)"
                                % (lo.index, hi.index, b / U))
            if -b <= dx < b and -b <= dy < b and hi.index < lo.index:
                problems.append("tile %d (layer %d) is covered by tile %d (layer %d) of a lower board index (b=%.2f)"
                                % (lo.index, lo.layer, hi.index, hi.layer, b / U))
    return problems


# ----------------------------------------------------------------------------------------------------------------
# Solver and replay.

def removal_order(tiles, covers):
    """A tap order that respects covers: always the free tile with the highest board index."""
    n = len(tiles)
    covered_by = [[] for _ in range(n)]
    remaining = [len(c) for c in covers]
    for a, lst in enumerate(covers):
        for c in lst:
            covered_by[c].append(a)
    heap = [-t.index for t in tiles if remaining[t.index] == 0]
    heapq.heapify(heap)
    order = []
    while heap:
        t = -heapq.heappop(heap)
        order.append(t)
        for a in covered_by[t]:
            remaining[a] -= 1
            if remaining[a] == 0:
                heapq.heappush(heap, -a)
    return order


def replay(tiles, covers, images, order, slots=TRAY_SLOTS):
    """Plays the taps on a model board and tray. Returns (ok, message, largest tray)."""
    current = [set(c) for c in covers]
    covered_by = [[] for _ in tiles]
    for a, lst in enumerate(covers):
        for c in lst:
            covered_by[c].append(a)
    on_board = [True] * len(tiles)
    tray = []
    largest = 0
    for step, t in enumerate(order):
        if not on_board[t]:
            return False, "tap %d: tile %d is not on the board" % (step, t), largest
        if current[t]:
            return False, "tap %d: tile %d is covered by %s" % (step, t, sorted(current[t])), largest
        if len(tray) >= slots:
            return False, "tap %d: tray is full" % step, largest
        on_board[t] = False
        for a in covered_by[t]:
            current[a].discard(t)
        tray.append(images[t])
        largest = max(largest, len(tray))
        if tray.count(images[t]) == 3:
            tray = [i for i in tray if i != images[t]]
        elif len(tray) >= slots:
            return False, "tap %d: tray filled up with no set" % step, largest
    if any(on_board):
        return False, "board not cleared", largest
    if tray:
        return False, "tray not empty at the end", largest
    return True, "", largest


def plain_deal_images(n):
    """Image set of each tile under the first level's deal: board index i takes list entry n - 1 - i."""
    return [(n - 1 - i) // 3 for i in range(n)]


# ----------------------------------------------------------------------------------------------------------------
# Checks and figures of one layout (from its JSON text).

def visibility_hidden(tiles, covers):
    """Tiles the game does not draw at the start: right under one cover, or hemmed in from four directions."""
    hidden = 0
    for t in tiles:
        if t.is_stack or not covers[t.index]:
            continue
        keys = set()
        buried = False
        for c in covers[t.index]:
            o = tiles[c]
            dx, dy = t.x - o.x, t.y - o.y
            if dx == 0 and dy == 0:
                buried = True
                break
            ln = math.hypot(dx, dy)
            keys.add((round(dx / ln * 100 + dy / ln, 6)))
        if buried or len(keys) >= 4:
            hidden += 1
    return hidden


def pair_figures(tiles):
    """Board layers where a joined pair can be placed, and how many pairs the board holds at most."""
    by_layer = {}
    for t in tiles:
        if not t.is_stack:
            by_layer.setdefault(t.layer, []).append(t)
    layers = max(t.layer for t in tiles) + 1
    ready = 0
    capacity = 0
    for layer in range(layers):
        cands = by_layer.get(layer, [])
        pos = {(t.x, t.y): t for t in cands}
        if len(cands) >= 3 and any(
                any((t.x + dx, t.y + dy) in pos for dx, dy in ((U, 0), (-U, 0), (0, -U), (0, U)))
                for t in cands[:-1]):
            ready += 1
        joined = set()
        for t in cands[:-1] if len(cands) >= 3 else []:
            if t.index in joined:
                continue
            for dx, dy in ((U, 0), (-U, 0), (0, -U), (0, U)):
                o = pos.get((t.x + dx, t.y + dy))
                if o is not None and o.index not in joined:
                    joined.update((t.index, o.index))
                    capacity += 1
                    break
    return ready, layers, capacity


def board_features(tiles, layout, design):
    """Names of the building blocks a board shows, for the summary."""
    feats = set()
    by_layer = {}
    for t in tiles:
        by_layer.setdefault(t.layer, []).append(t)
    for t in tiles:
        if t.layer == 0 or t.is_stack:
            continue
        for layer in range(t.layer):
            for o in by_layer.get(layer, ()):
                if o.is_stack:
                    continue
                dx, dy = abs(o.x - t.x), abs(o.y - t.y)
                if dx == HALF and dy == HALF:
                    feats.add("diagonal")
                elif (dx, dy) in ((HALF, 0), (0, HALF)):
                    feats.add("offset")
                elif dx == 0 and dy == 0:
                    feats.add("aligned")
    sizes = [len(layer["tiles"]) for layer in layout["layers"]]
    if len(sizes) >= 3 and sizes[0] > sizes[1] > sizes[2]:
        feats.add("pyramid")
    if any(t.is_stack for t in tiles):
        feats.add("stack")
    if design is not None and design.bridges:
        feats.add("bridge")
    if design is not None and design.family in ("ring", "frames"):
        feats.add("ring")
    return ",".join(sorted(feats))


def check_layout(name, text, design=None, intro=False):
    """All rules for one layout file text. Returns (errors, figures)."""
    errors = []
    layout = json.loads(text)
    if not layout.get("layers"):
        return ["layout has no layers"], None
    if list(layout.keys()) != ["layers", "difficulty", "fileName", "gridSize"]:
        errors.append("root members are %s" % list(layout.keys()))
    if layout.get("fileName") != name:
        errors.append("fileName is %r" % layout.get("fileName"))
    for i, layer in enumerate(layout["layers"]):
        if list(layer.keys()) != ["tiles", "gridSize"]:
            errors.append("layer %d members are %s" % (i, list(layer.keys())))
        if not layer["tiles"]:
            errors.append("file layer %d holds no tile" % i)
        w, h = layer["gridSize"]["x"], layer["gridSize"]["y"]
        if not (1 <= w <= MAX_GRID_W and 1 <= h <= MAX_GRID_H):
            errors.append("file layer %d grid %sx%s is too large" % (i, w, h))
        seen = set()
        for t in layer["tiles"]:
            if list(t.keys()) != ["index", "stack", "stackDirection"]:
                errors.append("tile members are %s" % list(t.keys()))
            x, y = t["index"]["x"], t["index"]["y"]
            if not (0 <= x <= w - 1 and 0 <= y <= h - 1):
                errors.append("file layer %d cell (%s,%s) lies outside its grid" % (i, x, y))
            if (x, y) in seen:
                errors.append("file layer %d lists cell (%s,%s) twice" % (i, x, y))
            seen.add((x, y))
            s, d = t["stack"], t["stackDirection"]
            if s > 1 and not 1 <= d <= 4:
                errors.append("stack at (%s,%s) has direction %d" % (x, y, d))
            if s > MAX_STACK:
                errors.append("stack at (%s,%s) is %d high" % (x, y, s))
    if errors:
        return errors, None

    tiles = build_board(layout)
    n = len(tiles)
    layers = max(t.layer for t in tiles) + 1
    if n == 0 or n % 3:
        errors.append("%d tiles is not a positive multiple of 3" % n)
    if layers > MAX_LAYERS:
        errors.append("%d board layers" % layers)
    max_x = max(abs(t.x) for t in tiles)
    max_y = max(abs(t.y) for t in tiles)
    if max_x > 4 * U + 3 * STACK_STEP or max_y > 5 * U + 3 * STACK_STEP:
        errors.append("board reaches %.2f x %.2f from its centre" % (max_x / U, max_y / U))
    errors.extend(pair_problems(tiles))

    # Every tile above the bottom layer rests on something, except the spans of a bridge.
    bridges = set()
    if design is not None:
        bridges = {(fl, 10 * X, 10 * Y) for (fl, X, Y) in design.bridges}
    lower = {}
    for t in tiles:
        lower.setdefault(t.layer, []).append(t)
    for t in tiles:
        if t.layer == 0 or t.copy > 0 or (t.file_layer, t.x, t.y) in bridges:
            continue
        if not any(abs(o.x - t.x) < U and abs(o.y - t.y) < U
                   for layer in range(t.layer) for o in lower.get(layer, ())):
            errors.append("tile %d of layer %d floats over nothing" % (t.index, t.layer))

    figures = {"tiles": n, "layers": layers, "file_layers": len(layout["layers"])}
    for b in COVER_HALF_SIDES:
        covers = covers_of(tiles, b)
        order = removal_order(tiles, covers)
        if len(order) != n:
            errors.append("no removal order clears the board (b=%.2f)" % (b / U))
            continue
        images = [0] * n
        for pos, t in enumerate(order):
            images[t] = pos // 3
        ok, msg, largest = replay(tiles, covers, images, order)
        if not ok:
            errors.append("found order does not replay (b=%.2f): %s" % (b / U, msg))
        if largest > 3:
            errors.append("tray reached %d tiles" % largest)
        plain_ok, msg, _ = replay(tiles, covers, plain_deal_images(n), list(range(n - 1, -1, -1)))
        if not plain_ok:
            errors.append("first-level deal does not clear in reverse board order (b=%.2f): %s" % (b / U, msg))
        if intro:
            if n < INTRO_GUIDED[-1] + 1:
                errors.append("intro layout has only %d tiles" % n)
            else:
                guided = [tiles[i] for i in INTRO_GUIDED]
                for g in guided:
                    if covers[g.index]:
                        errors.append("guided tile %d is covered (b=%.2f)" % (g.index, b / U))
                    if g.is_stack:
                        errors.append("guided tile %d is a stack tile" % g.index)
                if len({g.layer for g in guided}) != 1 or len({g.y for g in guided}) != 1:
                    errors.append("guided tiles do not form one row of one layer")
                if len({(n - 1 - i) // 3 for i in INTRO_GUIDED}) != 1:
                    errors.append("guided tiles do not get one image from the first-level deal")
        if b == PRIMARY_HALF_SIDE:
            figures["hidden"] = visibility_hidden(tiles, covers)
            figures["free"] = sum(1 for c in covers if not c)
            figures["covers"] = sum(len(c) for c in covers)
    figures["features"] = board_features(tiles, layout, design)
    ready, total, capacity = pair_figures(tiles)
    figures["pair_layers"] = ready
    figures["pair_capacity"] = capacity
    dirs = {}
    stacks = 0
    for layer in layout["layers"]:
        for t in layer["tiles"]:
            if t["stack"] > 1 and t["stackDirection"] >= 1:
                stacks += 1
                dirs[t["stackDirection"]] = dirs.get(t["stackDirection"], 0) + 1
    figures["stacks"] = stacks
    figures["stack_dirs"] = "".join(str(d) for d in sorted(dirs))
    figures["grid"] = "%sx%s" % (layout["gridSize"]["x"], layout["gridSize"]["y"])
    figures["difficulty"] = layout["difficulty"]
    return errors, figures


# ----------------------------------------------------------------------------------------------------------------
# Hand-made layouts.

def intro_design():
    """First level: 18 + 6 + 3 tiles; the top row of three (board indices 24, 25, 26) is free from the start."""
    d = Design("intro")
    d.layers.append({c: (1, 0) for c in rect(6, 3)})
    d.layers.append({c: (1, 0) for c in rect(3, 2)})
    d.layers.append({c: (1, 0) for c in rect(3, 1)})
    return d


def test_design():
    """Designers' test level: a small brick board with one stack on top."""
    d = Design("test")
    d.layers.append({c: (1, 0) for c in rect(4, 3)})
    d.layers.append({c: (1, 0) for c in op_offx(rect(4, 1))})
    d.layers.append({(0, 0): (3, 3)})
    return d


# ----------------------------------------------------------------------------------------------------------------
# The series.

TARGET_ANCHORS = [(1, 27), (2, 30), (5, 36), (10, 45), (20, 57), (30, 66), (40, 75), (50, 84), (60, 93), (70, 99),
                  (80, 105), (90, 111), (100, 117), (110, 126), (120, 135), (130, 147), (140, 159), (150, 174),
                  (160, 195)]

FAMILIES = [  # name, first level
    ("pyramid", 2), ("diamond", 8), ("brick", 11), ("cross", 14), ("ring", 16), ("bridge", 22),
    ("diagonal", 26), ("hourglass", 34), ("towers", 44), ("frames", 52), ("vbridge", 60),
]


def target_tiles(n):
    for (a, ta), (b, tb) in zip(TARGET_ANCHORS, TARGET_ANCHORS[1:]):
        if a <= n <= b:
            return ta + (tb - ta) * (n - a) / (b - a)
    return TARGET_ANCHORS[-1][1]


class Plan:
    pass


def level_plan(n, family):
    p = Plan()
    p.n = n
    p.family = family
    p.target = target_tiles(n)
    p.max_layers = 3 if n < 8 else 4 if n < 20 else 5 if n < 40 else 6 if n < 70 else 7 if n < 110 else 8
    p.min_layers = max(2, p.max_layers - (3 if family in ("ring", "frames", "bridge", "vbridge", "towers")
                                          or n >= 60 else 2))
    p.box_w = 6 if n < 10 else 7 if n < 30 else 8 if n < 90 else 9
    p.box_h = 8 if n < 10 else 9 if n < 30 else 10 if n < 90 else 11
    if n < 12:
        p.stacks = (0, 0)
        p.stack_h = 2
        p.dirs = ()
    elif n < 30:
        p.stacks = (1, 2)
        p.stack_h = 2
        p.dirs = (1, 2)
    elif n < 60:
        p.stacks = (2, 4)
        p.stack_h = 3
        p.dirs = (1, 2, 3, 4)
    elif n < 110:
        p.stacks = (2, 6)
        p.stack_h = 4
        p.dirs = (1, 2, 3, 4)
    else:
        p.stacks = (4, 8)
        p.stack_h = 4
        p.dirs = (1, 2, 3, 4)
    p.holes = 0 if n < 15 else (0, 1) if n < 40 else (0, 2) if n < 100 else (0, 3)
    if n == 101:
        # The fallback board: plain pyramid, few and low stacks.
        p.stacks = (2, 4)
        p.stack_h = 3
        p.holes = 0
    p.min_stacks = 0 if n < 30 else 1 if n < 110 else 2
    if n >= 140:
        p.min_layers = 7
    # Share of the board in the bottom layer: later boards are built higher.
    p.flat_limit = 0.75 if n < 10 else 0.6 if n < 30 else 0.5 if n < 60 else 0.45 if n < 100 else 0.42
    lo_tol = max(3, int(p.target * 0.05))
    p.window = (int(p.target - lo_tol), int(p.target + lo_tol))
    return p


def pick_ops(family, count, rng):
    weights = {
        "pyramid": ["off", "off", "offx", "erode", "off"],
        "diamond": ["off", "off", "erode"],
        "brick": ["offx", "offx", "offy", "off"],
        "cross": ["off", "erode", "offx", "offy"],
        "ring": ["off", "offx", "offy"],
        "bridge": ["off", "erode", "offy"],
        "vbridge": ["off", "erode", "offx"],
        "diagonal": ["off"],
        "hourglass": ["offx", "off", "offy"],
        "towers": ["off", "off", "offx"],
        "frames": ["off", "offx", "offy", "off"],
    }[family]
    return [rng.choice(weights) for _ in range(count)]


def base_mask(family, w, h, rng):
    if family == "pyramid":
        return shape(rng.choice(["rect", "rect", "chamfer"]), w, h, rng)
    if family == "diamond":
        return shape(rng.choice(["diamond", "ellipse"]), w, h, rng)
    if family == "brick":
        return shape(rng.choice(["rect", "chamfer"]), w, h, rng)
    if family == "cross":
        return shape("cross", w, h, rng)
    if family == "ring":
        return shape("frame", w, h, rng)
    if family == "frames":
        return shape("rings", w, h, rng)
    if family == "bridge":
        return shape("islands", w, h, rng)
    if family == "vbridge":
        m = shape("rect", w, h, rng)
        gap = rng.choice([2, 4]) if h % 2 else 2
        return {(X, Y) for (X, Y) in m if abs(Y) >= gap}
    if family == "diagonal":
        return shape(rng.choice(["diamond", "diamond", "ellipse"]), w, h, rng)
    if family == "hourglass":
        return shape("hourglass", w, h, rng)
    if family == "towers":
        return shape(rng.choice(["rect", "chamfer"]), w, h, rng)
    raise ValueError(family)


def tower_mask(base, rng):
    """Separate blocks standing on the base layer, one cell of gap between them."""
    xs = sorted({X for (X, _) in base})
    ys = sorted({Y for (_, Y) in base})
    bs = rng.choice([2, 3, 3, 3])
    best = set()
    for ox in range(2):
        for oy in range(2):
            cells = set()
            for (X, Y) in base:
                i, j = xs.index(X), ys.index(Y)
                if (i - ox) % (bs + 1) < bs and (j - oy) % (bs + 1) < bs and i >= ox and j >= oy:
                    cells.add((X, Y))
            # Keep the blocks mirror-symmetric.
            cells = {c for c in cells if (-c[0], c[1]) in cells}
            if len(cells) > len(best):
                best = cells
    return best


def add_bridge(design, rng, vertical):
    """A row (or column) of tiles on a new layer, spanning from one part of the board to the other."""
    top = design.layers[-1]
    cells = set(top)
    if vertical:
        cols = sorted({X for (X, Y) in cells if any(Y2 < 0 for (X2, Y2) in cells if X2 == X)
                       and any(Y2 > 0 for (X2, Y2) in cells if X2 == X)})
        if not cols:
            return False
        X = rng.choice([c for c in cols if c >= 0] or cols)
        reach = max(abs(Y) for (X2, Y) in cells if X2 == X)
        parity = rng.choice([reach % 2, (reach + 1) % 2])
        span = [Y for Y in range(-reach, reach + 1) if Y % 2 == parity % 2]
        new = {(X, Y) for Y in span} | {(-X, Y) for Y in span}
    else:
        rows = sorted({Y for (X, Y) in cells if any(X2 < 0 for (X2, Y2) in cells if Y2 == Y)
                       and any(X2 > 0 for (X2, Y2) in cells if Y2 == Y)})
        if not rows:
            return False
        Y = rng.choice(rows)
        reach = max(abs(X) for (X, Y2) in cells if Y2 == Y)
        parity = rng.choice([reach % 2, (reach + 1) % 2])
        span = [X for X in range(-reach, reach + 1) if X % 2 == parity % 2]
        new = {(X, Y) for X in span}
        if rng.chance(0.4):
            others = [r for r in rows if abs(r - Y) >= 4]
            if others:
                Y2 = rng.choice(others)
                reach2 = max(abs(X) for (X, Y3) in cells if Y3 == Y2)
                new |= {(X, Y2) for X in range(-reach2, reach2 + 1) if X % 2 == parity % 2}
    fl = len(design.layers)
    design.layers.append({c: (1, 0) for c in new})
    lower = [c for layer in design.layers[:-1] for c in layer]
    for (X, Y) in new:
        if not any(abs(X - a) < 2 and abs(Y - b) < 2 for (a, b) in lower):
            design.bridges.add((fl, X, Y))
    return True


def outward(X, Y, w, h):
    if X == 0 and Y == 0:
        return 3
    if abs(X) * h >= abs(Y) * w:
        return 1 if X > 0 else 2
    return 3 if Y > 0 else 4


MIRROR_DIR = {1: 2, 2: 1, 3: 3, 4: 4}


def design_tiles(design):
    """The board a design becomes, built straight from the design (the same order and places as build_board on
    its file); used while searching, the files themselves are checked through build_board."""
    tiles = []
    for fl, layer in enumerate(design.layers):
        for (X, Y) in sorted(layer, key=lambda c: (-c[1], c[0])):
            s, d = layer[(X, Y)]
            copies = s if (s > 1 and d >= 1) else 1
            for k in range(copies):
                dx = dy = 0
                if copies > 1:
                    dx = STACK_STEP * k if d == 1 else -STACK_STEP * k if d == 2 else 0
                    dy = STACK_STEP * k if d == 3 else -STACK_STEP * k if d == 4 else 0
                tiles.append(Tile(len(tiles), fl + k, fl, 10 * X + dx, 10 * Y + dy, copies > 1, k,
                                  dx != 0, dy != 0, (X, Y)))
    return tiles


def stack_ok(design, fl, keys):
    """Local checks for the tiles of the given entries of file layer fl after a change."""
    tiles = design_tiles(design)
    keys = set(keys)
    subset = {t.index for t in tiles if t.file_layer == fl and t.cell in keys}
    return not pair_problems(tiles, subset)


def add_stacks(design, plan, rng):
    want = rng.randint(*plan.stacks)
    placed = 0
    tries = 0
    w = max(abs(X) for layer in design.layers for (X, _) in layer) + 1
    h = max(abs(Y) for layer in design.layers for (_, Y) in layer) + 1
    while placed < want and tries < want * 5:
        tries += 1
        top = len(design.layers) - 1
        r = rng.random()
        if design.board_layers() < plan.min_layers or r < 0.55:
            fl = top
        elif r < 0.8 and plan.n >= 30:
            fl = 0
            # An outrigger: a new cell just outside the bottom layer.
            base = design.layers[0]
            edge = [(X, Y) for (X, Y) in base if X >= 0]
            X, Y = rng.choice(sorted(edge))
            dirn = outward(X, Y, w, h)
            step = {1: (2, 0), 2: (-2, 0), 3: (0, 2), 4: (0, -2)}[dirn]
            cell = (X + step[0], Y + step[1])
            occupied = {c for layer in design.layers for c in layer}
            if abs(cell[0]) > min(plan.box_w - 1, MAX_GRID_W - 1) or abs(cell[1]) > min(plan.box_h - 1, MAX_GRID_H - 1):
                continue
            if any(abs(cell[0] - a) < 2 and abs(cell[1] - b) < 2 for (a, b) in occupied):
                continue
            height = rng.randint(2, plan.stack_h)
            if dirn not in plan.dirs:
                continue
            trial = design.copy()
            keys = [cell] if cell[0] == 0 else [cell, (-cell[0], cell[1])]
            for kx, ky in keys:
                trial.layers[0][(kx, ky)] = (height, dirn if kx >= 0 else MIRROR_DIR[dirn])
            if trial.board_layers() > plan.max_layers:
                continue
            if stack_ok(trial, 0, keys):
                design.layers = trial.layers
                placed += 1
            continue
        else:
            fl = rng.randint(0, top)
        layer = design.layers[fl]
        cands = sorted(c for c, (s, d) in layer.items() if c[0] >= 0 and s <= 1)
        if not cands:
            continue
        X, Y = rng.choice(cands)
        height = rng.randint(2, plan.stack_h)
        if fl + height < plan.min_layers:
            height = min(plan.stack_h, plan.min_layers - fl)
        if fl + height > plan.max_layers:
            height = plan.max_layers - fl
        if height < 2:
            continue
        dirn = outward(X, Y, w, h)
        if dirn not in plan.dirs or rng.chance(0.15):
            dirn = rng.choice(plan.dirs)
        if X == 0 and dirn in (1, 2) and rng.chance(0.5):
            dirn = rng.choice([d for d in plan.dirs if d in (3, 4)] or [dirn])
        trial = design.copy()
        keys = [(X, Y)] if X == 0 else [(X, Y), (-X, Y)]
        for kx, ky in keys:
            trial.layers[fl][(kx, ky)] = (height, dirn if kx >= 0 else MIRROR_DIR[dirn])
        if trial.board_layers() > plan.max_layers:
            continue
        if stack_ok(trial, fl, keys):
            design.layers = trial.layers
            placed += 1


def exposed_cells(design, fl):
    """Cells of file layer fl that no tile of a later file layer overlaps."""
    later = {c for layer in design.layers[fl + 1:] for c in layer}
    return sorted(c for c, (s, d) in design.layers[fl].items()
                  if s <= 1 and not any((c[0] + dx, c[1] + dy) in later for dx in (-1, 0, 1) for dy in (-1, 0, 1)))


def trim(design, hi):
    """Drops outermost uncovered tiles of the lower layers, in mirror pairs, until the board holds at most hi tiles.
    Gives up (False) when that would take more than a sixth of the board."""
    budget = design.tile_count() // 6
    while design.tile_count() > hi:
        done = False
        for fl in range(len(design.layers)):
            layer = design.layers[fl]
            cells = exposed_cells(design, fl)
            pairs = [c for c in cells if c[0] > 0 and (-c[0], c[1]) in cells]
            pairs.sort(key=lambda c: (-(c[0] * c[0] + c[1] * c[1]), c))
            if pairs and len(layer) > 4:
                X, Y = pairs[0]
                del layer[(X, Y)]
                del layer[(-X, Y)]
                budget -= 2
                done = True
                break
        if not done or budget < 0:
            return False
    return True


def fix_count(design, plan, rng):
    """Brings the tile count to a multiple of three by changing stack heights or dropping exposed tiles."""
    r = design.tile_count() % 3
    if r == 0:
        return True
    options = []
    for fl, cell, s, d in design.stacks():
        if cell[0] == 0:
            for delta in (1, -1, 2, -2):
                if (r + delta) % 3 == 0:
                    options.append((fl, [cell], delta))
        elif cell[0] > 0:
            for delta in (1, -1, 2, -2):
                if (r + 2 * delta) % 3 == 0:
                    options.append((fl, [cell, (-cell[0], cell[1])], delta))
    rng.shuffle(options)
    for fl, keys, delta in options:
        trial = design.copy()
        ok = True
        for key in keys:
            s, d = trial.layers[fl][key]
            s2 = s + delta
            if s2 < 1 or s2 > plan.stack_h:
                ok = False
                break
            trial.layers[fl][key] = (s2, d if s2 > 1 else 0)
        if not ok or trial.board_layers() > plan.max_layers:
            continue
        if stack_ok(trial, fl, keys):
            design.layers = trial.layers
            return design.tile_count() % 3 == 0
    # Drop tiles nothing rests on: one from the middle column, or a mirror pair, keeping the mirror symmetry.
    order = list(range(len(design.layers) - 1, -1, -1))
    for fl in order:
        layer = design.layers[fl]
        cells = exposed_cells(design, fl)
        mids = [c for c in cells if c[0] == 0]
        pairs = [c for c in cells if c[0] > 0 and (-c[0], c[1]) in cells]
        # Prefer the outermost ones, so the shape keeps its outline.
        mids.sort(key=lambda c: -abs(c[1]))
        pairs.sort(key=lambda c: -(abs(c[0]) + abs(c[1])))
        drop = None
        if r == 1 and mids:
            drop = [mids[0]]
        elif r == 2 and pairs:
            drop = [pairs[0], (-pairs[0][0], pairs[0][1])]
        elif r == 2 and len(mids) >= 2:
            drop = mids[:2]
        if drop and len(layer) > len(drop):
            for c in drop:
                del layer[c]
            return design.tile_count() % 3 == 0
    return False


def candidate(plan, rng, lo, hi, scale):
    """One random board of the plan's family, or None. scale (0..1) steers its size; the second value tells
    whether the bare board came out too small (-1) or too large (+1)."""
    fam = plan.family

    def pick(lo_v, hi_v):
        v = lo_v + (hi_v - lo_v) * min(1.0, max(0.0, scale + 0.3 * (rng.random() - 0.5)))
        return int(round(v))

    w = pick(3, plan.box_w)
    h = pick(max(3, w - 1), plan.box_h)
    d = Design(fam)
    m0 = base_mask(fam, w, h, rng)
    if isinstance(plan.holes, tuple):
        m0 = punch_holes(m0, rng.randint(*plan.holes), rng)
    if len(m0) < 6:
        return None, -1
    layers_wanted = rng.randint(plan.min_layers, plan.max_layers)
    if fam in ("bridge", "vbridge"):
        layers_wanted -= 1
    masks = [m0]
    if fam == "towers":
        masks.append(tower_mask(m0, rng))
    for op in pick_ops(fam, layers_wanted - len(masks), rng):
        nxt = OPS[op](masks[-1])
        if not nxt:
            break
        masks.append(nxt)
    d.layers = [{c: (1, 0) for c in m} for m in masks]
    if fam in ("bridge", "vbridge"):
        if not add_bridge(d, rng, vertical=(fam == "vbridge")):
            return None, 0
    base = d.tile_count()
    if base > hi and not trim(d, hi):
        return None, 1
    base = d.tile_count()
    if base + plan.stacks[1] * (plan.stack_h - 1) < lo:
        return None, -1
    if d.board_layers() < plan.min_layers - ((plan.stack_h - 1) if plan.stacks[1] else 0):
        return None, 0
    if plan.stacks[1] > 0:
        add_stacks(d, plan, rng)
    if not fix_count(d, plan, rng):
        return None, 0
    if d.board_layers() < plan.min_layers or d.board_layers() > plan.max_layers:
        return None, 0
    return d, 0


def difficulty_of(figures):
    v = 1.0 + 7.0 * (figures["tiles"] - 27) / (195 - 27) + 0.25 * max(0, figures["layers"] - 3) \
        + 0.1 * figures["stacks"]
    return round(min(10.0, max(1.0, v)), 1)


def make_layout(name, design, intro=False):
    """Layout and its text with its difficulty rated from its own figures; raises nothing, returns errors."""
    layout = design_to_layout(design, name, 1.0)
    errors, figures = check_layout(name, layout_text(layout), design, intro)
    if errors:
        return None, errors, None
    layout["difficulty"] = difficulty_of(figures)
    text = layout_text(layout)
    figures["difficulty"] = layout["difficulty"]
    return text, [], figures


def choose_family(n, previous, rng):
    avail = [f for f, start in FAMILIES if n >= start]
    if n == 101 or n < 8:
        return "pyramid"
    choices = [f for f in avail if f != previous] or avail
    # Newest family first when it has just become available.
    newest = [f for f, start in FAMILIES if start == n]
    if newest:
        return newest[0]
    return rng.choice(choices)


def series():
    results = []
    previous_family = None
    previous_count = 0
    dirs_seen = set()
    intro = intro_design()
    text, errors, figures = make_layout("layout001", intro, intro=True)
    if errors:
        raise SystemExit("layout001: " + "; ".join(errors))
    results.append(("layout001", text, figures, intro))
    previous_count = figures["tiles"]
    for n in range(2, SERIES_COUNT + 1):
        name = "layout%03d" % n
        rng = Rng(0x51A7E000 + n * 7919)
        family = choose_family(n, previous_family, rng)
        plan = level_plan(n, family)
        lo, hi = plan.window
        lo = max(lo, previous_count)
        hi = max(hi, lo + 2)
        found = None
        good = []
        scale = 0.6
        for attempt in range(6000):
            if attempt and attempt % 1500 == 0:
                hi += 3
            d, feedback = candidate(plan, rng, lo, hi, scale)
            if d is not None:
                feedback = -1 if d.tile_count() < lo else 1 if d.tile_count() > hi else 0
            scale = min(1.0, max(0.0, scale - 0.02 * feedback))
            if d is None:
                continue
            count = d.tile_count()
            if count % 3 or not lo <= count <= hi:
                continue
            if len(d.layers[0]) > plan.flat_limit * count or len(d.stacks()) < plan.min_stacks:
                continue
            if n >= 60 and len(dirs_seen) < 4 and not {s[3] for s in d.stacks()} - dirs_seen:
                if attempt < 3000:
                    continue
            text, errors, figures = make_layout(name, d)
            if errors:
                continue
            ready = figures["pair_layers"]
            if n >= 10 and ready * 2 < figures["layers"] - 1:
                continue
            good.append((abs(count - plan.target), len(good), (name, text, figures, d)))
            if len(good) >= 4:
                break
        if good:
            found = min(good)[2]
        if found is None:
            raise SystemExit("%s: no %s board of %d..%d tiles passes the checks" % (name, family, lo, hi))
        results.append(found)
        previous_family = family
        previous_count = found[2]["tiles"]
        dirs_seen |= {s[3] for s in found[3].stacks()}
    return results


# ----------------------------------------------------------------------------------------------------------------
# Play test (report only): the later levels' shuffled deal with sample table values, and a bounded search for a
# clearing tap order with a tray of seven.

PLAY_PROFILES = {  # variance, one-set share, deep-hide share, hard and medium depth shares
    "easy": (8, 0.25, 0.0, 0.0, 0.3),
    "medium": (10, 0.2, 0.1, 0.15, 0.45),
    "hard": (12, 0.2, 0.2, 0.35, 0.45),
}


def image_list(n, variance, one_share, level, rng):
    shortlist = list(range(variance))
    sets = n // 3
    out = []
    k = 0
    while sets > 0 and k < len(shortlist):
        out += [shortlist[k]] * 3
        sets -= 1
        k += 1
    one = int(round(one_share * variance))
    if sets > 0:
        cycle = max(1, len(shortlist) - one)
        limit = (sets // cycle) * 2
        i = 0
        while i < sets:
            t = shortlist[i % cycle]
            out += [t] * 3
            if level >= 2:
                r = rng.random()
                if r > 0.5 and out.count(t) < limit and i + 1 < sets:
                    out += [t] * 3
                    i += 1
            i += 1
    return out


def shuffled_deal(tiles, covers, images_list, profile, rng):
    """Images per tile as the later levels deal them; None when the deal gives up (the game then deals plainly)."""
    variance, one_share, deep_share, hard, medium = profile
    n = len(tiles)
    closure = [set(c) for c in covers]
    for i in range(n - 1, -1, -1):
        for c in list(closure[i]):
            closure[i] |= closure[c]
    depth = [len({tiles[c].layer for c in closure[i]}) for i in range(n)]
    counts = {}
    for t in images_list:
        counts[t] = counts.get(t, 0) + 1
    order = sorted(counts, key=lambda t: counts[t])
    depths = sorted(set(depth))
    groups = []
    for d in depths:
        g = [i for i in range(n) if depth[i] == d]
        rng.shuffle(g)
        groups.append(g)
    result = [None] * n

    def take(pos, t):
        result[groups[pos].pop(0)] = t
        if not groups[pos]:
            del groups[pos]
            return True
        return False

    deep = [t for t in order if counts[t] < 7][:int(deep_share * n / 3)]
    for t in deep:
        if len(groups) < 3:
            continue
        r = rng.random()
        pos = (0, 1, 2)
        if r > 0.66 and len(groups) > 4:
            pos = (0, 2, 4) if r > 0.83 else (1, 2, 3)
        elif r > 0.33 and len(groups) >= 4:
            pos = (0, 2, 3)
        for p in reversed(pos):
            take(p, t)
        counts[t] -= 3
        if counts[t] == 0:
            del counts[t]
            order.remove(t)
    index = passes = 0
    while groups and order:
        if passes >= n // 3:
            return None
        t = order[index]
        r = rng.random()
        left = len(groups)
        d = 3 if (left >= 3 and r <= hard) else 2 if (r <= hard + medium and left >= 2) else 1
        p = 0
        for m in (3, 2, 1):
            if not groups:
                return None
            p %= len(groups)
            if not take(p, t):
                if d == 3:
                    p += 1
                elif d == 2 and p == 0:
                    if rng.random() > 0.5 or m == 2:
                        p = 1
        counts[t] -= 3
        if counts[t] == 0:
            del counts[t]
            order.remove(t)
        else:
            index += 1
        if index >= len(order):
            index = 0
        passes += 1
    if any(v is None for v in result):
        return None
    return result


def search_clear(tiles, covers, images, slots=TRAY_SLOTS, budget=4000):
    """Depth-first search for a clearing tap order, best moves first. Returns (result, order): result True, False
    or None (gave up); order is the clearing tap order when found."""
    n = len(tiles)
    covered_by = [[] for _ in range(n)]
    for a, lst in enumerate(covers):
        for c in lst:
            covered_by[c].append(a)
    remaining = [len(c) for c in covers]
    on_board = [True] * n
    seen = set()
    nodes = [0]
    path = []
    total = {}
    for im in images:
        total[im] = total.get(im, 0) + 1

    def rec(tray, removed_mask, left):
        if left == 0:
            return True
        nodes[0] += 1
        if nodes[0] > budget:
            return None
        key = (removed_mask, tuple(sorted(tray)))
        if key in seen:
            return False
        seen.add(key)
        free = [i for i in range(n) if on_board[i] and remaining[i] == 0]
        def score(i):
            have = tray.count(images[i])
            same_free = sum(1 for j in free if images[j] == images[i])
            return (-have, -min(same_free, 3 - have), -len(covered_by[i]), -i)
        free.sort(key=score)
        gave_up = False
        for i in free:
            im = images[i]
            have = tray.count(im)
            if have < 2 and len(tray) + 1 >= slots:
                continue
            on_board[i] = False
            for a in covered_by[i]:
                remaining[a] -= 1
            new_tray = [x for x in tray if x != im] if have == 2 else tray + [im]
            path.append(i)
            res = rec(new_tray, removed_mask | (1 << i), left - 1)
            if not res:
                path.pop()
            for a in covered_by[i]:
                remaining[a] += 1
            on_board[i] = True
            if res:
                return True
            if res is None:
                gave_up = True
                break
        return None if gave_up else False

    sys.setrecursionlimit(10000)
    res = rec([], 0, n)
    return res, (path if res else None)


def playtest(results, seeds):
    print("\nplay test: shuffled deals (sample table values), cleared / dealt per profile")
    print("%-10s %s" % ("name", "  ".join("%-9s" % p for p in PLAY_PROFILES)))
    totals = {p: [0, 0, 0] for p in PLAY_PROFILES}
    for name, text, _, _ in results:
        tiles = build_board(json.loads(text))
        covers = covers_of(tiles, PRIMARY_HALF_SIDE)
        row = []
        for pname, prof in PLAY_PROFILES.items():
            won = unknown = 0
            for seed in range(seeds):
                rng = Rng(seed * 1000003 + len(tiles))
                lst = image_list(len(tiles), prof[0], prof[1], 2, rng)
                images = shuffled_deal(tiles, covers, lst, prof, rng)
                if images is None:
                    images = [lst[len(tiles) - 1 - i] for i in range(len(tiles))]
                res, order = search_clear(tiles, covers, images)
                if res:
                    ok, msg, _ = replay(tiles, covers, images, order)
                    if not ok:
                        raise SystemExit("%s: play test order does not replay: %s" % (name, msg))
                won += res is True
                unknown += res is None
            totals[pname][0] += won
            totals[pname][1] += unknown
            totals[pname][2] += seeds
            row.append("%d/%d%s" % (won, seeds, "?%d" % unknown if unknown else ""))
        print("%-10s %s" % (name, "  ".join("%-9s" % r for r in row)))
    for pname, (won, unknown, dealt) in totals.items():
        print("%s: %d of %d deals cleared, %d undecided" % (pname, won, dealt, unknown))


# ----------------------------------------------------------------------------------------------------------------
# The checker's own test: known boards must give known answers, and broken layouts must be refused.

def self_test():
    def lay(*layers):
        return {"layers": [{"tiles": [{"index": {"x": x, "y": y}, "stack": s, "stackDirection": d}
                                      for (x, y, s, d) in tiles], "gridSize": {"x": w, "y": h}}
                           for (w, h, tiles) in layers],
                "difficulty": 1.0, "fileName": "t", "gridSize": {"x": 1, "y": 1}}

    problems = []
    # Places, sort order and stacks as the game builds them.
    tiles = build_board(lay((4, 3, [(2, 1, 1, 0), (0, 0, 1, 0), (1, 0, 1, 0), (3, 2, 1, 0)])))
    if [(t.x, t.y) for t in tiles] != [(-30, 20), (-10, 20), (10, 0), (30, -20)]:
        problems.append("cell places or sort order")
    tiles = build_board(lay((1, 1, [(0, 0, 3, 1)])))
    if [(t.layer, t.x, t.is_stack) for t in tiles] != [(0, 0, True), (1, 2, True), (2, 4, True)]:
        problems.append("stack copies")
    if [t.is_stack for t in build_board(lay((1, 1, [(0, 0, 3, 0)])))] != [False]:
        problems.append("stack without direction")
    # Half-open cover square: a cover on the upper edge does not count, one on the lower edge does.
    upper = build_board(lay((1, 1, [(0, 0, 1, 0)]), (2, 1, [(1, 0, 1, 0)])))
    lower = build_board(lay((2, 1, [(1, 0, 1, 0)]), (1, 1, [(0, 0, 1, 0)])))
    if covers_of(upper, HALF)[0] or covers_of(lower, HALF)[0] != [1]:
        problems.append("half-open cover test")
    # Layouts the checker must refuse, each for its own reason.
    row = [(0, 0, 1, 0), (1, 0, 1, 0), (2, 0, 1, 0)]
    bad = {
        "multiple of 3": lay((2, 1, row[:2])),
        "holds no tile": lay((3, 1, row), (1, 1, [])),
        "overlap": lay((3, 1, row), (3, 2, [(0, 0, 1, 0), (0.5, 0, 1, 0), (2, 1, 1, 0)])),
        "floats": lay((3, 1, row), (3, 3, [(0, 0, 1, 0), (1, 0, 1, 0), (2, 0, 1, 0)])),
        "too large": lay((10, 1, [(0, 0, 1, 0), (1, 0, 1, 0), (9, 0, 1, 0)])),
    }
    for what, layout in bad.items():
        errors, _ = check_layout("t", json.dumps(layout))
        if not any(what in e for e in errors):
            problems.append("checker misses %r: %s" % (what, errors))
    # A tile covered from a lower board index, and a cover test on the square's edge with a shifted coordinate.
    probe = [Tile(0, 1, 0, 2, 0, True, 1, True, False, (0, 0)), Tile(1, 0, 1, 0, 0, False, 0, False, False, (0, 0))]
    if not any("lower board index" in e for e in pair_problems(probe)):
        problems.append("checker misses covers from a lower board index")
    probe = [Tile(0, 0, 0, 0, 0, False, 0, False, False, (0, 0)), Tile(1, 1, 1, 10, 4, True, 2, False, True, (0, 0))]
    if pair_problems(probe):
        problems.append("checker refuses an exact edge")
    probe = [Tile(0, 0, 0, 0, 0, False, 0, False, False, (0, 0)), Tile(1, 1, 1, 10, 0, True, 2, True, False, (0, 0))]
    if not any("edge" in e for e in pair_problems(probe)):
        problems.append("checker misses a shifted cover on the square's edge")
    covered_intro = intro_design()
    covered_intro.layers.append({(0, 0): (1, 0), (2, 0): (1, 0), (-2, 0): (1, 0)})
    errors, _ = check_layout("layout001", layout_text(design_to_layout(covered_intro, "layout001", 1.0)),
                             covered_intro, intro=True)
    if not any("guided" in e for e in errors):
        problems.append("checker accepts covered guided tiles")
    if problems:
        raise SystemExit("layout checker self test failed: " + "; ".join(problems))


def compare_with_game(tool, folder):
    """Reads every layout file in the folder and compares the cover lists this checker finds with the ones the game's
    own code links (asked through the qm_levels program). Returns the number of layouts that differ."""
    import subprocess
    with open(os.path.join(ROOT, "content", "assets", "TileConstants.json"), encoding="utf-8") as fh:
        shipped = json.load(fh)["TileBoundingSize"]
    if round(shipped * U) != PRIMARY_HALF_SIDE or abs(shipped * U - PRIMARY_HALF_SIDE) > 1e-6:
        print("ERROR the game's TileBoundingSize %.3f is not the checker's %.3f" % (shipped, PRIMARY_HALF_SIDE / U),
              file=sys.stderr)
        return 1
    names = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json"))
    content = os.path.dirname(os.path.abspath(folder))
    answer = subprocess.run([tool, "covers", "--content", content] + names, check=True, capture_output=True,
                            text=True).stdout
    game = {}
    for line in answer.splitlines():
        record = json.loads(line)
        game[record["layout"]] = record["covers"]
    differ = 0
    for name in names:
        with open(os.path.join(folder, name + ".json"), encoding="utf-8") as fh:
            mine = covers_of(build_board(json.load(fh)), PRIMARY_HALF_SIDE)
        if game.get(name) != mine:
            differ += 1
            print("ERROR %s: the game links other covers than this checker" % name, file=sys.stderr)
    print("%d of %d layouts link the same covers in the game and in this checker" % (len(names) - differ, len(names)))
    return differ


def main():
    parser = argparse.ArgumentParser(description="Generate the level layout files.")
    parser.add_argument("--out", default=DEFAULT_OUT, help="output folder (default content/layouts)")
    parser.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    parser.add_argument("--playtest", type=int, metavar="SEEDS", default=0,
                        help="also deal each layout SEEDS times the way later levels do and search for a clear")
    parser.add_argument("--compare-game", metavar="QM_LEVELS",
                        help="only compare the layouts in --out with the game's own cover links, then exit")
    args = parser.parse_args()

    if args.compare_game:
        raise SystemExit(1 if compare_with_game(args.compare_game, args.out) else 0)

    self_test()
    results = series()
    test = test_design()
    text, errors, figures = make_layout(TEST_NAME, test)
    if errors:
        raise SystemExit("testlevel: " + "; ".join(errors))
    results.append((TEST_NAME, text, figures, test))

    # Every rule again on the final texts, so nothing is written unless all of them hold.
    failures = []
    for name, text, figures, design in results:
        errs, _ = check_layout(name, text, design, intro=(name == "layout001"))
        failures.extend("%s: %s" % (name, e) for e in errs)
    counts = [r[2]["tiles"] for r in results if r[0].startswith("layout")]
    if any(b < a for a, b in zip(counts, counts[1:])):
        failures.append("series tile counts are not rising")
    if FALLBACK_NAME not in [r[0] for r in results]:
        failures.append("fallback layout missing")
    all_dirs = set("".join(r[2]["stack_dirs"] for r in results))
    if all_dirs != set("1234"):
        failures.append("stack directions used: %s" % sorted(all_dirs))
    if max(r[2]["tiles"] for r in results) < 150 or max(r[2]["layers"] for r in results) != MAX_LAYERS:
        failures.append("largest boards are too small")

    print("%-10s %5s %6s %5s %6s %4s %-9s %6s %6s %6s %5s %s" % (
        "name", "tiles", "layers", "files", "stacks", "dirs", "family", "grid", "pairs", "hidden", "diff",
        "features"))
    for name, text, f, design in results:
        print("%-10s %5d %6d %5d %6d %4s %-9s %6s %3d/%-2d %6d %5.1f %s" % (
            name, f["tiles"], f["layers"], f["file_layers"], f["stacks"], f["stack_dirs"] or "-", design.family,
            f["grid"], f["pair_layers"], f["pair_capacity"], f["hidden"], f["difficulty"],
            f["features"]))

    if args.playtest:
        playtest(results, args.playtest)

    if failures:
        for msg in failures:
            print("ERROR " + msg, file=sys.stderr)
        raise SystemExit("%d layout rule(s) broken; nothing written" % len(failures))

    if args.check:
        stale = []
        for name, text, _, _ in results:
            path = os.path.join(args.out, name + ".json")
            try:
                with open(path, encoding="utf-8") as fh:
                    if fh.read() != text:
                        stale.append(name)
            except OSError:
                stale.append(name)
        if stale:
            raise SystemExit("out of date: %s" % ", ".join(stale))
        print("all %d layouts up to date" % len(results))
        return

    os.makedirs(args.out, exist_ok=True)
    for name, text, _, _ in results:
        with open(os.path.join(args.out, name + ".json"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
    print("wrote %d layouts to %s" % (len(results), args.out))


if __name__ == "__main__":
    main()
