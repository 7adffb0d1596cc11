#!/usr/bin/env python3
"""Checks that the folders of src/ form one-way floors, from their #include lines.

Fails (exit 1, with the folder graph) when
  - a folder includes one on its own floor or above it (the FLOORS table below),
  - two folders include each other, directly or through others,
  - a file outside src/app/ includes app/torv.h (subsystems reach the main window through seams),
  - a folder of src/ is missing from the table.
--count prints the folder pairs in circles and the files including app/torv.h, and always exits 0.
"""
import re
import sys
from itertools import combinations
from pathlib import Path

# Bottom to top. A folder may include only folders on a lower floor.
FLOORS = [
    ["image"],
    ["ui"],
    ["platform"],
    ["channels", "settings", "signalling"],
    ["history"],
    ["files"],
    ["serial"],
    ["link"],
    ["csv", "service"],
    ["report"],
    ["recovery"],
    ["app", "cli", "sim"],
]
MAIN_WINDOW = "app/torv.h"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]+)"', re.M)


def read_graph(src):
    edges = {}   # (from, to) -> first file that makes the edge
    torv = []    # files outside app/ including the main window
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
            continue
        here = path.relative_to(src).parts[0]
        for folder, rest in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if folder != here:
                edges.setdefault((here, folder), path.relative_to(src.parent).as_posix())
            if f"{folder}/{rest}" == MAIN_WINDOW and here != "app":
                torv.append(path.relative_to(src.parent).as_posix())
    return folders, edges, torv


def circle_pairs(folders, edges):
    reach = {f: {t for (a, t) in edges if a == f} for f in folders}
    changed = True
    while changed:
        changed = False
        for f in folders:
            more = set().union(*(reach.get(t, set()) for t in reach[f])) - reach[f]
            if more:
                reach[f] |= more
                changed = True
    return [(a, b) for a, b in combinations(folders, 2) if b in reach[a] and a in reach[b]]


def main():
    root = Path(__file__).resolve().parent.parent
    folders, edges, torv = read_graph(root / "src")
    pairs = circle_pairs(folders, edges)
    if "--count" in sys.argv:
        print(f"folder pairs in circles: {len(pairs)}")
        print(f"files outside src/app/ including {MAIN_WINDOW}: {len(torv)}")
        return 0

    floor = {f: i for i, names in enumerate(FLOORS) for f in names}
    faults = [f"src/{f}/ is not in the FLOORS table of scripts/check-floors.py" for f in folders if f not in floor]
    for (a, b), where in sorted(edges.items()):
        if a in floor and b in floor and floor[b] >= floor[a]:
            faults.append(f"{a} includes {b} ({where}): {b} is not on a lower floor")
    faults += [f"{a} and {b} include each other (directly or through others)" for a, b in pairs]
    faults += [f"{f} includes {MAIN_WINDOW}: only src/app/ may" for f in torv]
    if not faults:
        return 0
    print("Folder floors broken:", *faults, sep="\n  ")
    print("Folder graph (floor: folder -> folders it includes):")
    for f in sorted(folders, key=lambda f: (floor.get(f, -1), f)):
        targets = sorted({t for (a, t) in edges if a == f}, key=lambda t: (floor.get(t, -1), t))
        print(f"  {floor.get(f, '?')}: {f} -> {' '.join(targets) or '-'}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
