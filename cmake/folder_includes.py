#!/usr/bin/env python3
"""Measures the include graph between the top-level folders of the program.

  folder_includes.py LAYERS GRAPH SOURCE_ROOT

Every "#include" of a program file (a source or header of a library placed in
cmake/KelLayers.txt outside the tools and test layers; Test/ and Bench/ parts left out;
GRAPH "-" reads no link graph)
is resolved to the file it names: the file of that path under the includer's own folder,
else the one header of the tree whose path ends so, preferring one of a library the
includer's library links. The folders are put in the order (lowest first) in which the
fewest edges between them run up, to a folder placed above the includer's; each edge is
printed with its count, and for an edge running up, the library pairs behind it. Last
come the cycles among top-level folders.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import layer_check  # noqa: E402

EXCLUDED_LAYERS = {"tools", "test"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def library_of(layers, rel):
    folder = re.sub(r"/Linux$", "", os.path.dirname(rel))
    best = None
    for name, folders in layers.folders_of.items():
        if folder in folders and layers.order[layers.layer_of[name]] not in EXCLUDED_LAYERS:
            # A folder shared by an executable and its library: the library's line comes first.
            best = best or name
    return best


def program_files(root, layers):
    files = {}
    for name, folders in layers.folders_of.items():
        if layers.order[layers.layer_of[name]] in EXCLUDED_LAYERS:
            continue
        for folder in folders:
            for sub in (folder, os.path.join(folder, "Linux")):
                path = os.path.join(root, sub)
                if not os.path.isdir(path):
                    continue
                for leaf in os.listdir(path):
                    if leaf.endswith((".h", ".cpp", ".c", ".inc")):
                        rel = os.path.join(sub, leaf)
                        files.setdefault(rel, library_of(layers, rel) or name)
    return files


def closure(targets, name):
    seen, work = set(), [name]
    while work:
        for dep in targets.get(work.pop(), (None, None, set()))[2]:
            if dep not in seen:
                seen.add(dep)
                work.append(dep)
    return seen


def cycles(edges):
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
    out = {n: sorted({b for a, b in edges if a == n}) for n in nodes}
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in out[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for n in nodes:
        if n not in index:
            visit(n)
    return found


def best_order(edges):
    """The folders lowest first such that the fewest edges go to a folder placed above
    the includer's (exact, over the subsets of the folders)."""
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
    index = {n: i for i, n in enumerate(nodes)}
    includers = [0] * len(nodes)  # per folder: the folders that include it
    for a, b in edges:
        includers[index[b]] |= 1 << index[a]
    full = (1 << len(nodes)) - 1
    cost, choice = [None] * (full + 1), [0] * (full + 1)
    cost[0] = 0
    for placed in range(full + 1):
        if cost[placed] is None:
            continue
        for v in range(len(nodes)):
            if placed >> v & 1:
                continue
            # v goes above every placed folder: those that include it now run up.
            total = cost[placed] + bin(placed & includers[v]).count("1")
            grown = placed | 1 << v
            if cost[grown] is None or total < cost[grown]:
                cost[grown], choice[grown] = total, v
    order, placed = [], full
    while placed:
        v = choice[placed]
        order.append(nodes[v])
        placed &= ~(1 << v)
    return order[::-1]


def folder_edges(layers, targets, root):
    """The includes between top-level folders: {(from, to): count}, the library pairs
    behind each {(from, to, library, library): count}, and the includes of no file."""
    files = program_files(root, layers)
    by_suffix = {}
    for rel in files:
        if rel.endswith((".h", ".inc")):
            parts = rel.split("/")
            for i in range(len(parts)):
                by_suffix.setdefault("/".join(parts[i:]), []).append(rel)
    links = {}
    edges, pairs, unresolved = {}, {}, 0

    for rel, lib in sorted(files.items()):
        text = open(os.path.join(root, rel), errors="replace").read()
        if lib not in links:
            links[lib] = closure(targets, lib) | {lib}
        for name in INCLUDE.findall(text):
            local = os.path.normpath(os.path.join(os.path.dirname(rel), name))
            if local in files:
                target = local
            else:
                candidates = by_suffix.get(name, [])
                linked = [c for c in candidates if files[c] in links[lib]]
                choice = linked if linked else candidates
                if len(choice) != 1:
                    unresolved += 1 if not candidates else 0
                    if not choice:
                        continue
                target = sorted(choice)[0]
            a, b = rel.split("/")[0], target.split("/")[0]
            if a == b:
                continue
            edges[(a, b)] = edges.get((a, b), 0) + 1
            pair = (a, b, lib, files[target])
            pairs[pair] = pairs.get(pair, 0) + 1
    return edges, pairs, unresolved


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    layers = layer_check.Layers(argv[1])
    targets = layer_check.read_graph(argv[2]) if argv[2] != "-" else {}
    edges, pairs, unresolved = folder_edges(layers, targets, argv[3])
    order = best_order(set(edges))
    rank = {folder: i for i, folder in enumerate(order)}
    print("folders, lowest first, in the order with the fewest edges running up: " + ", ".join(order))
    print("includes between top-level folders (from -> to: includes)")
    up = 0
    for (a, b), count in sorted(edges.items()):
        runs_up = rank[b] > rank[a]
        up += runs_up
        print(f"  {a} -> {b}: {count}{'  UP' if runs_up else ''}")
        if runs_up:
            for (pa, pb, la, lb), n in sorted(pairs.items()):
                if (pa, pb) == (a, b):
                    print(f"      {la} [{layers.order[layers.layer_of[la]]}] -> {lb} "
                          f"[{layers.order[layers.layer_of[lb]]}]: {n}")
    print(f"{len(edges)} edges, {up} running up; {unresolved} includes of no file of the program")
    found = cycles(set(edges))
    for component in found:
        print("cycle: " + ", ".join(component))
    print(f"{len(found)} cycles among top-level folders")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
