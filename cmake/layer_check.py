#!/usr/bin/env python3
"""Checks the library layers and folders of the build.

  layer_check.py LAYERS GRAPH SOURCE_ROOT

LAYERS is cmake/KelLayers.txt ("[layer]" headings, lowest first, one target a line).
GRAPH is written by cmake/KelChecks.cmake: name, type, folder, sources, links (tab
separated). Fails when a library has no layer, when a target links one of a higher
layer, or when a source folder belongs to no target or to more than one.
"""
import os
import re
import sys

# Folders of these kinds hold tests, benchmarks, generators or public headers.
EXEMPT_PARTS = {"Test", "Bench", "Tools", "H"}
# The trees whose every source folder belongs to exactly one target.
CHECKED_ROOTS = ["Brask", "Engine/Source", "Client", "DB", "KelServices", "NetMessages",
                 "ObjectAlloc", "TestSupport"]


def read_layers(path):
    order, layer_of = [], {}
    for number, line in enumerate(open(path), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        heading = re.fullmatch(r"\[([\w-]+)\]", line)
        if heading:
            order.append(heading.group(1))
        elif not order:
            sys.exit(f"{path}:{number}: '{line}' comes before the first [layer] heading")
        elif line in layer_of:
            sys.exit(f"{path}:{number}: {line} is placed twice")
        else:
            layer_of[line] = len(order) - 1
    return order, layer_of


def read_graph(path):
    targets = {}
    for line in open(path):
        name, kind, folder, sources, links = line.rstrip("\n").split("\t")
        deps = set()
        for link in links.split(";"):
            link = re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", link)
            if link and not link.startswith("::@") and not link.startswith("$<"):
                deps.add(link)
        targets[name] = (kind, folder, [s for s in sources.split(";") if s], deps)
    return targets


def main():
    layers_path, graph_path, root = sys.argv[1:4]
    order, layer_of = read_layers(layers_path)
    targets = read_graph(graph_path)
    errors = []

    for name in sorted(targets):
        kind, _, _, deps = targets[name]
        if name not in layer_of:
            if kind != "EXECUTABLE":
                errors.append(f"library {name} has no layer: add it under its layer in cmake/KelLayers.txt")
            continue
        for dep in sorted(deps):
            if dep in layer_of and layer_of[dep] > layer_of[name]:
                errors.append(f"{name} ({order[layer_of[name]]}) links {dep} ({order[layer_of[dep]]}), "
                              "a higher layer")
    for name in sorted(layer_of):
        if name not in targets:
            errors.append(f"cmake/KelLayers.txt places {name}, which the build does not define")

    # Each source folder of the checked trees belongs to exactly one placed target.
    owners = {}
    for name, (kind, folder, sources, _) in targets.items():
        if name not in layer_of:
            continue
        for source in sources:
            path = os.path.relpath(os.path.join(folder, source), root)
            if not path.startswith(".."):
                owners.setdefault(os.path.dirname(path), set()).add(name)
    for top in CHECKED_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(folder, root)
            if EXEMPT_PARTS & set(rel.split(os.sep)):
                continue
            if any(f.endswith((".cpp", ".c")) for f in files):
                names = owners.get(rel, set())
                if len(names) != 1:
                    errors.append(f"folder {rel} holds sources of {len(names)} targets"
                                  f"{' (' + ', '.join(sorted(names)) + ')' if names else ''}; "
                                  "each folder is one target's")

    for error in errors:
        print("LayerCheck:", error)
    if errors:
        return 1
    print(f"LayerCheck: {len(layer_of)} targets in {len(order)} layers, folders one target each")
    return 0


if __name__ == "__main__":
    sys.exit(main())
