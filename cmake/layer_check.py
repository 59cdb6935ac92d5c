#!/usr/bin/env python3
"""Checks the library layers and folders of the build.

  layer_check.py LAYERS GRAPH SOURCE_ROOT
  layer_check.py --roots LAYERS

LAYERS is cmake/KelLayers.txt: "[layer]" headings, lowest first, then one line a
target: its name and the folders of its sources (a folder's Linux/ part included);
"generator-folder FOLDER" lines mark folders of generators. GRAPH is written by
cmake/KelChecks.cmake: name, type, folder, sources, links (tab separated); the folder
holding it is the build tree. The check fails when a library has no layer, when a
target links one of a higher layer, when libraries link each other in a cycle, when a
program file includes a header of a target its own target does not link (directly or
through what it links), when a target's sources lie outside the folders
its line names, when a source folder of the checked trees belongs to no target or to
more than one, when a folder of headers alone is named by no line, when a program file
includes another target's internal header (one named *Internal.h: what two libraries
share is a public header of the lower one), when a top-level folder holds libraries of
layers that are not adjacent (another layer lies between two of them), when a library's
folder lies inside the folder of a library of a lower layer, when the top-level folders
include each other in a cycle (folder_includes.py prints that graph), or when the
README's list of layers differs from the headings.

--roots prints the checked trees (the top folders of the placed targets and of the
generator folders), ';' separated, for the header and format checks.
"""
import os
import re
import sys

# Folders of these kinds hold tests and benchmarks, built by targets of their own.
EXEMPT_PARTS = {"Test", "Bench"}
# The layer of test-only support, whose fixtures may look into what they test.
TEST_LAYER = "test"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The README's list of layers: one "- `[layer]`" line each, lowest first.
README_LAYER = re.compile(r"- `\[([\w-]+)\]`")


class Layers:
    def __init__(self, path):
        self.path = path
        self.order = []
        self.layer_of = {}
        self.folders_of = {}
        self.generator_folders = []
        for number, line in enumerate(open(path), 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            heading = re.fullmatch(r"\[([\w-]+)\]", words[0])
            where = f"{path}:{number}"
            if heading and len(words) == 1:
                self.order.append(heading.group(1))
            elif words[0] == "generator-folder" and len(words) == 2:
                self.generator_folders.append(words[1])
            elif len(words) < 2:
                sys.exit(f"{where}: '{words[0]}' names no folder")
            elif not self.order:
                sys.exit(f"{where}: '{words[0]}' comes before the first [layer] heading")
            elif words[0] in self.layer_of:
                sys.exit(f"{where}: {words[0]} is placed twice")
            else:
                self.layer_of[words[0]] = len(self.order) - 1
                self.folders_of[words[0]] = set(words[1:])

    def roots(self):
        folders = set(self.generator_folders)
        for named in self.folders_of.values():
            folders |= named
        return sorted({folder.split("/")[0] for folder in folders})

    def is_generated(self, folder):
        return any(folder == g or folder.startswith(g + "/") for g in self.generator_folders)


def read_graph(path):
    targets = {}
    for line in open(path):
        name, kind, folder, sources, links = line.rstrip("\n").split("\t")
        deps = set()
        for link in links.split(";"):
            link = re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", link)
            if link and not link.startswith("::@") and not link.startswith("$<"):
                deps.add(link)
        paths = [os.path.realpath(os.path.join(folder, s)) for s in sources.split(";") if s]
        targets[name] = (kind, paths, deps)
    return targets


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def source_folders(paths, root, build):
    """The source-tree folders of a target's sources, generated ones left out."""
    folders = set()
    for path in paths:
        if inside(path, root) and not inside(path, build):
            folders.add(os.path.relpath(os.path.dirname(path), root))
    return folders


def check_links(layers, targets, errors):
    order, layer_of = layers.order, layers.layer_of
    for name in sorted(targets):
        kind, _, deps = targets[name]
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


def check_cycles(targets, errors):
    """Libraries link in one direction: a cycle (inside a layer too) has no order."""
    libraries = {n for n, (kind, _, _) in targets.items() if kind != "EXECUTABLE"}
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]

    def visit(start):
        # Tarjan's strongly connected components, iteratively: the graph is deep.
        work = [(start, iter(sorted(targets[start][2] & libraries)))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            for dep in edges:
                if dep not in index:
                    index[dep] = low[dep] = counter[0]
                    counter[0] += 1
                    stack.append(dep)
                    on_stack.add(dep)
                    work.append((dep, iter(sorted(targets[dep][2] & libraries))))
                    break
                if dep in on_stack:
                    low[node] = min(low[node], index[dep])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == node:
                            break
                    if len(component) > 1:
                        errors.append("libraries link each other in a cycle: " + ", ".join(sorted(component)))

    for name in sorted(libraries):
        if name not in index:
            visit(name)


def holds_sources(folder):
    return any(os.path.isfile(os.path.join(sub, leaf)) and leaf.endswith((".cpp", ".c"))
               for sub in (folder, os.path.join(folder, "Linux")) if os.path.isdir(sub)
               for leaf in os.listdir(sub))


def check_named_folders(layers, targets, root, build, errors):
    for name in sorted(layers.folders_of):
        if name not in targets:
            continue
        named = layers.folders_of[name]
        found = {re.sub(r"(^|/)Linux$", "", f) for f in source_folders(targets[name][1], root, build)}
        for folder in sorted(found - named):
            errors.append(f"{name} has sources in {folder}, which its line in cmake/KelLayers.txt does not name")
        # A folder of headers alone (a library of headers, or public headers kept apart from
        # the sources) need only exist.
        missing = {f for f in named - found
                   if not os.path.isdir(os.path.join(root, f)) or holds_sources(os.path.join(root, f))}
        for folder in sorted(missing):
            errors.append(f"cmake/KelLayers.txt names {folder} for {name}, which holds none of its sources")
    for folder in layers.generator_folders:
        if not os.path.isdir(os.path.join(root, folder)):
            errors.append(f"generator folder {folder} does not exist")


def check_folder_owners(layers, targets, root, build, errors):
    """Each source folder is one target's; an executable may share a folder with the one
    library it links, and a generator folder holds executables only."""
    owners, named = {}, set().union(*layers.folders_of.values())
    for name, (_, paths, _) in targets.items():
        for folder in source_folders(paths, root, build):
            owners.setdefault(folder, set()).add(name)
    for top in layers.roots():
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders[:] = [s for s in subfolders if not inside(os.path.join(folder, s), build)]
            rel = os.path.relpath(folder, root)
            if EXEMPT_PARTS & set(rel.split(os.sep)):
                continue
            if not any(f.endswith((".cpp", ".c")) for f in files):
                # Headers apart from any sources are seen by the tools through a line naming them.
                if (any(f.endswith((".h", ".inc")) for f in files) and not layers.is_generated(rel)
                        and re.sub(r"/Linux$", "", rel) not in named):
                    errors.append(f"folder {rel} holds headers that no line of cmake/KelLayers.txt names: "
                                  "name it on the line of the library that publishes them")
                continue
            names = sorted(owners.get(rel, set()))
            libraries = [n for n in names if targets[n][0] != "EXECUTABLE"]
            listed = f" ({', '.join(names)})" if names else ""
            if not names:
                errors.append(f"folder {rel} holds sources of no target")
            elif layers.is_generated(rel):
                if libraries:
                    errors.append(f"generator folder {rel} holds sources of a library{listed}")
            elif len(names) == 2 and len(libraries) == 1:
                wrapper = next(n for n in names if n not in libraries)
                if libraries[0] not in targets[wrapper][2]:
                    errors.append(f"folder {rel} holds sources of {wrapper}, which does not link "
                                  f"{libraries[0]} beside it{listed}")
            elif len(names) > 1:
                errors.append(f"folder {rel} holds sources of {len(names)} targets{listed}; "
                              "each folder is one target's (or one library's and its tool's)")


def check_internal_includes(layers, targets, root, build, errors):
    """No program file includes an internal header of another target's folders."""
    owner = {}
    for name, (_, paths, _) in targets.items():
        for folder in source_folders(paths, root, build):
            owner.setdefault(re.sub(r"/Linux$", "", folder), name)
    files = {}
    for folder in owner:
        for leaf in os.listdir(os.path.join(root, folder)):
            files.setdefault(leaf, []).append(os.path.join(folder, leaf))
        linux = os.path.join(root, folder, "Linux")
        if os.path.isdir(linux):
            for leaf in os.listdir(linux):
                files.setdefault(leaf, []).append(os.path.join(folder, "Linux", leaf))
    test_layer = layers.order.index(TEST_LAYER) if TEST_LAYER in layers.order else None
    for folder, name in sorted(owner.items()):
        # Tests, benchmarks, fuzzers and test support may look inside what they test.
        if (EXEMPT_PARTS & set(folder.split(os.sep)) or layers.is_generated(folder)
                or layers.layer_of.get(name) == test_layer):
            continue
        for leaf in sorted(os.listdir(os.path.join(root, folder))):
            if not leaf.endswith((".cpp", ".c", ".h")):
                continue
            path = os.path.join(folder, leaf)
            with open(os.path.join(root, path), errors="replace") as f:
                included = INCLUDE.findall(f.read())
            for header in included:
                if not os.path.basename(header).endswith("Internal.h"):
                    continue
                if os.path.exists(os.path.join(root, folder, header)):
                    found = os.path.normpath(os.path.join(folder, header))
                else:
                    found = next((c for c in files.get(os.path.basename(header), []) if c.endswith(header)), None)
                if not found:
                    continue
                home = owner.get(re.sub(r"/Linux$", "", os.path.dirname(found)))
                if home and home != name:
                    errors.append(f"{path} ({name}) includes {found}, an internal header of {home}")


def linked_closure(targets, name):
    seen, todo = set(), [name]
    while todo:
        for dep in targets.get(todo.pop(), (None, None, set()))[2]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def check_include_links(layers, targets, root, build, errors):
    """A program file includes headers of its own target and of what that target links."""
    owner, compiled_by = {}, {}
    for name, (_, paths, _) in targets.items():
        for path in paths:
            compiled_by.setdefault(path, set()).add(name)
        for folder in source_folders(paths, root, build):
            folder = re.sub(r"/Linux$", "", folder)
            if not (EXEMPT_PARTS & set(folder.split(os.sep))):
                owner.setdefault(folder, set()).add(name)
    headers = {}
    for folder, names in owner.items():
        for sub in (folder, os.path.join(folder, "Linux")):
            if os.path.isdir(os.path.join(root, sub)):
                for leaf in os.listdir(os.path.join(root, sub)):
                    if leaf.endswith(".h"):
                        headers.setdefault(leaf, []).append((os.path.join(sub, leaf), names))
    test_layer = layers.order.index(TEST_LAYER) if TEST_LAYER in layers.order else None
    for folder, names in sorted(owner.items()):
        if layers.is_generated(folder) or any(layers.layer_of.get(n) == test_layer for n in names):
            continue
        for sub in (folder, os.path.join(folder, "Linux")):
            if not os.path.isdir(os.path.join(root, sub)):
                continue
            for leaf in sorted(os.listdir(os.path.join(root, sub))):
                if not leaf.endswith((".cpp", ".c", ".h")):
                    continue
                path = os.path.join(sub, leaf)
                # A source is its compiling targets'; a header is its folder's.
                includers = compiled_by.get(os.path.realpath(os.path.join(root, path)), names)
                allowed = set(includers)
                for includer in includers:
                    allowed |= linked_closure(targets, includer)
                with open(os.path.join(root, path), errors="replace") as f:
                    included = INCLUDE.findall(f.read())
                for header in included:
                    if os.path.exists(os.path.join(root, sub, header)):
                        continue
                    found = [(p, homes) for p, homes in headers.get(os.path.basename(header), [])
                             if p == header or p.endswith("/" + header)]
                    if not found or any(homes & allowed for _, homes in found):
                        continue
                    where, homes = found[0]
                    errors.append(f"{path} ({', '.join(sorted(includers))}) includes {where} of "
                                  f"{', '.join(sorted(homes))}, which it does not link")


def check_folder_layers(layers, errors):
    """A top-level folder holds one layer, or adjacent ones: the folders show the order."""
    held = {}
    for name, folders in layers.folders_of.items():
        for folder in folders:
            held.setdefault(folder.split("/")[0], set()).add(layers.layer_of[name])
    for top, found in sorted(held.items()):
        between = [layers.order[i] for i in range(min(found), max(found)) if i not in found]
        if between:
            errors.append(f"folder {top}/ holds libraries of the layers "
                          f"{', '.join(layers.order[i] for i in sorted(found))}, which are not adjacent "
                          f"({', '.join(between)} between them): each top-level folder holds adjacent layers")


def check_nested_folders(layers, errors):
    """A library's folder lies under no folder of a lower layer's library: the folders
    show the order down to the last part."""
    for inner in sorted(layers.folders_of):
        for folder in sorted(layers.folders_of[inner]):
            for outer in sorted(layers.folders_of):
                if layers.layer_of[outer] >= layers.layer_of[inner]:
                    continue
                for holder in sorted(layers.folders_of[outer]):
                    if folder.startswith(holder + "/"):
                        errors.append(f"{folder} ({inner}, {layers.order[layers.layer_of[inner]]}) lies inside "
                                      f"{holder} ({outer}, {layers.order[layers.layer_of[outer]]}), the folder of "
                                      "a lower layer's library: put the two side by side")


def check_folder_cycles(layers, targets, root, errors):
    """The includes between top-level folders run one way."""
    import folder_includes  # it imports this module

    edges, _, _ = folder_includes.folder_edges(layers, targets, root)
    for component in folder_includes.cycles(set(edges)):
        errors.append("the top-level folders include each other in a cycle: " + ", ".join(component)
                      + " (python3 cmake/folder_includes.py shows the includes)")


def check_readme(layers, root, errors):
    path = os.path.join(root, "README.md")
    listed = [m.group(1) for m in map(README_LAYER.match, open(path)) if m]
    if listed != layers.order:
        errors.append(f"README.md lists the layers {listed}, cmake/KelLayers.txt has {layers.order}")


def main(argv):
    if len(argv) == 3 and argv[1] == "--roots":
        print(";".join(Layers(argv[2]).roots()))
        return 0
    if len(argv) != 4:
        sys.exit(__doc__)
    layers = Layers(argv[1])
    targets = read_graph(argv[2])
    root = os.path.realpath(argv[3])
    build = os.path.realpath(os.path.dirname(argv[2]))
    errors = []
    check_links(layers, targets, errors)
    check_cycles(targets, errors)
    check_named_folders(layers, targets, root, build, errors)
    check_folder_owners(layers, targets, root, build, errors)
    check_internal_includes(layers, targets, root, build, errors)
    check_include_links(layers, targets, root, build, errors)
    check_folder_layers(layers, errors)
    check_nested_folders(layers, errors)
    check_folder_cycles(layers, targets, root, errors)
    check_readme(layers, root, errors)

    for error in errors:
        print("LayerCheck:", error)
    if errors:
        return 1
    print(f"LayerCheck: {len(layers.layer_of)} targets in {len(layers.order)} layers, "
          f"folders one target each, no internal header included across targets, top-level folders of "
          f"adjacent layers including each other in no cycle, no library under a lower layer's folder, "
          f"the README's layers as placed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
