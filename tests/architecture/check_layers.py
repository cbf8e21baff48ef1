#!/usr/bin/env python3
"""Fails, naming the file and line, on a quoted include that runs against the layer table.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository this file sits in)
"""
import os
import re
import sys

# Each layer and the layers it may include directly; what those may include comes along (the table is one-way).
ALLOWED = {
    "engine": [],
    "platform": ["engine"],
    "analytics-facade": [],
    "core": ["engine", "platform", "analytics-facade"],
    "contracts": ["core"],
    "shell": ["core"],
    "gameplay": ["shell", "contracts"],
    "meta": ["gameplay"],
    "live": ["meta"],
    "monetization": ["live"],
    "social": ["shell", "contracts"],
    "analytics": ["monetization", "social"],
    "app": ["monetization", "social", "analytics"],
    "frontend": ["engine", "platform"],
    # main() sits on top of everything; whole-program tests, benchmarks and tools too.
    "main": ["frontend", "app"],
}
TOP_FOLDERS = {"engine", "platform", "core", "contracts", "shell", "gameplay", "meta", "live", "monetization",
               "social", "analytics", "app", "frontend"}
WHOLE_PROGRAM_TESTS = {"e2e", "screens", "architecture"}
SCANNED = ["engine", "platform", "core", "contracts", "shell", "gameplay", "meta", "live", "monetization", "social",
           "analytics", "app", "frontend", "tests"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def closure():
    reach = {}
    def visit(layer):
        if layer in reach:
            return reach[layer]
        out = {layer}
        for below in ALLOWED[layer]:
            out |= visit(below)
        reach[layer] = out
        return out
    for layer in ALLOWED:
        visit(layer)
    return reach


def layer_of(path):
    """The layer of a repository path (forward slashes), or None when it belongs to no layer."""
    parts = path.split("/")
    if parts[0] == "tests":
        if len(parts) < 3 or parts[1] in WHOLE_PROGRAM_TESTS:
            return "main"
        parts = parts[1:]
    top = parts[0]
    if top not in TOP_FOLDERS:
        return None
    if top == "analytics" and len(parts) == 2 and parts[1].startswith("AnalyticsSystem."):
        return "analytics-facade"
    if top == "frontend" and len(parts) == 2 and parts[1] == "main.cpp":
        return "main"
    return top


def check(root):
    reach = closure()
    problems = []
    for folder in SCANNED:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d != "fixture")
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp", ".hpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source_layer = layer_of(rel)
                if source_layer is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target_layer = layer_of(m.group(1))
                        if target_layer is None or target_layer == "main":
                            if target_layer == "main" and source_layer != "main":
                                problems.append(f"{rel}:{number}: includes \"{m.group(1)}\" (the program's top)")
                            continue
                        # A layer's tests may draw off-screen through the front end, which sits on engine and platform
                        # alone, so no cycle can come of it.
                        if rel.startswith("tests/") and target_layer == "frontend":
                            continue
                        if target_layer not in reach[source_layer]:
                            problems.append(f"{rel}:{number}: {source_layer} may not include {target_layer} "
                                            f"(\"{m.group(1)}\")")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer table", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
