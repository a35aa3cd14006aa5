#!/usr/bin/env python3
# Figures read from the source text alone: files and lines per folder of src/, includes
# that run back up the layers, folder cycles, literal slot numbers and uses of the
# global settings. Usage: source_stats.py TREE. Output is sorted and plain text.
import os
import re
import sys
from collections import defaultdict

LAYERS = ("core", "gui", "cli")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SLOT = re.compile(r"Inputs\[[0-9]+\]")
GLOBALS = ("Settings()", "RecomputeNeeded", "DataRangeText")
# Whole names only: ResetSettings() is not a use of Settings().
GLOBAL_USES = [re.compile(r"(?<![A-Za-z0-9_])" + re.escape(g) + r"(?![A-Za-z0-9_])") for g in GLOBALS]


def sources(root):
    """Relative paths of the .cpp and .h files under root, sorted."""
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".cpp", ".h")):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def folder_of(path):
    """src-relative path -> its folder: core/<sub>, gui/<sub> or cli."""
    parts = path.split("/")
    if parts[0] == "cli" or len(parts) < 3:
        return parts[0] if len(parts) >= 2 else "."
    return parts[0] + "/" + parts[1]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def resolve(src, path, target):
    """The src-relative file an #include "target" of path names, or None: the including
    file's own folder first, then the include roots, its own layer's before the others."""
    here = os.path.dirname(path)
    layer = path.split("/")[0]
    candidates = [os.path.normpath(os.path.join(here, target))]
    candidates += [l + "/" + target for l in (layer,) + tuple(x for x in LAYERS if x != layer)]
    for c in candidates:
        if os.path.isfile(os.path.join(src, c)):
            return c
    return None


def section_files(src, files):
    print("== a. Files and lines under src/ (per folder)")
    rows = defaultdict(lambda: [0, 0, 0, 0])  # cpp files, cpp lines, h files, h lines
    for f in files:
        lines = read(os.path.join(src, f)).count("\n")
        row = rows[folder_of(f)]
        k = 0 if f.endswith(".cpp") else 2
        row[k] += 1
        row[k + 1] += lines
    print("%-22s %6s %8s %6s %8s %8s" % ("folder", "cpp", "lines", "h", "lines", "total"))
    total = [0, 0, 0, 0]
    for layer in LAYERS:
        sub = [0, 0, 0, 0]
        for folder in sorted(k for k in rows if k.split("/")[0] == layer):
            r = rows[folder]
            print("%-22s %6d %8d %6d %8d %8d" % ("src/" + folder, r[0], r[1], r[2], r[3], r[1] + r[3]))
            sub = [a + b for a, b in zip(sub, r)]
        if layer != "cli":
            print("%-22s %6d %8d %6d %8d %8d" % ("  all of src/" + layer, sub[0], sub[1], sub[2], sub[3],
                                                 sub[1] + sub[3]))
        total = [a + b for a, b in zip(total, sub)]
    print("%-22s %6d %8d %6d %8d %8d" % ("src", total[0], total[1], total[2], total[3], total[1] + total[3]))
    print()


def section_layers(src, files):
    print("== b. Includes against the layers")
    upward = []  # (file, include)
    edges = defaultdict(int)  # (folder, folder) -> include lines, within one layer
    unresolved = 0
    for f in files:
        layer = f.split("/")[0]
        for kind, target in INCLUDE.findall(read(os.path.join(src, f))):
            if kind == "<":
                if layer == "core" and re.match(r"Q|qt", target):
                    upward.append((f, "<%s>" % target))
                continue
            hit = resolve(src, f, target)
            if hit is None:
                unresolved += 1
                continue
            to_layer = hit.split("/")[0]
            if (layer == "core" and to_layer != "core") or (layer == "cli" and to_layer == "gui"):
                upward.append((f, '"%s" (src/%s)' % (target, hit)))
            if "/" in target and to_layer == layer and layer in ("core", "gui"):
                a, b = folder_of(f), folder_of(hit)
                if a != b:
                    edges[(a, b)] += 1
    print("upward includes (core -> gui or Qt, cli -> gui): %d" % len(upward))
    for f, target in sorted(upward):
        print("  src/%s: %s" % (f, target))
    cycles = sorted((a, b) for (a, b) in edges if a < b and (b, a) in edges)
    print("folder cycles (A includes B and B includes A): %d" % len(cycles))
    for a, b in cycles:
        print("  src/%s <-> src/%s  (%d lines one way, %d the other)" % (a, b, edges[(a, b)], edges[(b, a)]))
    print("folder include edges (A -> B: include lines):")
    for (a, b), n in sorted(edges.items()):
        print("  src/%s -> src/%s: %d" % (a, b, n))
    print("quoted includes not found under src/ (generated or from tests): %d" % unresolved)
    print()


def section_slots(tree, src, files):
    print("== c. Literal slot numbers and global settings")
    for name in ("src", "tests"):
        root = os.path.join(tree, name)
        per = defaultdict(int)
        for f in sources(root):
            n = len(SLOT.findall(read(os.path.join(root, f))))
            if n:
                per[f.split("/")[0]] += n
        print("Inputs[<number>] in %s/: %d  (%s)" % (
            name, sum(per.values()), ", ".join("%s %d" % kv for kv in sorted(per.items())) or "none"))
    table = []
    for f in files:
        text = read(os.path.join(src, f))
        counts = [len(g.findall(text)) for g in GLOBAL_USES]
        if any(counts):
            table.append((f, counts))
    print("uses in src/ per file (text occurrences, declarations and comments included): %s"
          % ", ".join(GLOBALS))
    print("  %-48s %12s %16s %14s" % (("file",) + GLOBALS))
    for f, c in table:
        print("  %-48s %12d %16d %14d" % ("src/" + f, c[0], c[1], c[2]))
    sums = [sum(c[i] for _, c in table) for i in range(len(GLOBALS))]
    files_with = [sum(1 for _, c in table if c[i]) for i in range(len(GLOBALS))]
    print("  %-48s %12d %16d %14d" % ("total", *sums))
    print("  %-48s %12d %16d %14d" % ("files", *files_with))
    print()


def main():
    tree = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else ".")
    src = os.path.join(tree, "src")
    files = [f for f in sources(src) if f.split("/")[0] in LAYERS]
    section_files(src, files)
    section_layers(src, files)
    section_slots(tree, src, files)


if __name__ == "__main__":
    main()
