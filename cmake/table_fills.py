#!/usr/bin/env python3
"""Lists who fills each entry of the program's function tables, and from which layer.

  table_fills.py LAYERS GRAPH SOURCE_ROOT [--all]

LAYERS is cmake/KelLayers.txt, GRAPH the build's KelLinkGraph.txt ("-": none, and no
"links" column). For every entry of a
table (found in the program's headers as the null-entry test finds them) that a program
file assigns ("t.entry = f;", "t->entry = [...] { ... };"), the report names the library
declaring the table, the file and library that fill it, and the libraries defining the
functions the filler hands over (a lambda's callees and the functions it names by their
qualified names). An entry is flagged when no provider lies above the declaring library
and the filler is another library (a library's own defaults are no join) and no member
function of unknown library is called: the caller could call the provider itself. "links"
says whether the declaring library already links every such provider (directly or through
what it links). --all lists every fill, not only the flagged ones.
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import folder_includes  # noqa: E402
import layer_check  # noqa: E402


def load_hook_tables(root):
    path = os.path.join(root, "Client", "App", "Test", "hook_tables.py")
    spec = importlib.util.spec_from_file_location("hook_tables", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "static_cast", "reinterpret_cast", "const_cast",
            "int32_t", "uint32_t", "uint64_t", "int64_t", "uint8_t", "uint16_t", "float", "bool", "double", "void",
            "char", "int", "unsigned", "size_t", "uintptr_t", "std", "new", "delete", "catch", "decltype"}
DEFINITION = re.compile(r"^(?!\s)(?!static_assert|return|if|for|while|namespace|using|typedef|#)[\w:<>,*& ]*?"
                        r"[\s*&]((?:\w+::)*~?\w+)\s*\(", re.M)
CALL = re.compile(r"(?<![.>\w:])((?:\w+::)*\w+)\s*\(")
METHOD = re.compile(r"(?:\.|->)\s*\w+\s*\(")
# A qualified function handed on by name (a factory registered, a callback passed).
REFERENCE = re.compile(r"(?<![.>\w:])((?:\w+::)+\w+)\b(?!\s*(?:\(|::))")


def block_end(text, start):
    """The index just past the brace block opening at or after start."""
    depth, i = 0, text.index("{", start)
    while i < len(text):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def statement_end(text, start):
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ";" and depth <= 0:
            return i
        i += 1
    return len(text)


def strip_comments(text):
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r"/\*.*?\*/", "", text, flags=re.S)


class Program:
    def __init__(self, root, layers, targets):
        self.root, self.layers, self.targets = root, layers, targets
        self.target_of_file = {os.path.join(root, rel): name
                               for rel, name in folder_includes.program_files(root, layers).items()}
        self.texts = {}
        self.definitions = {}  # function name (qualified and bare) -> {(target, path)}
        for path, name in self.target_of_file.items():
            if not path.endswith((".cpp", ".c")) or not os.path.exists(path):
                continue
            text = strip_comments(open(path, errors="replace").read())
            self.texts[path] = text
            for match in DEFINITION.finditer(text):
                tail = text[match.end():match.end() + 2000]
                brace, semi = tail.find("{"), tail.find(";")
                if brace < 0 or (0 <= semi < brace):
                    continue
                full = match.group(1)
                for key in {full, full.split("::")[-1]}:
                    self.definitions.setdefault(key, set()).add((name, path, match.start()))

    def layer(self, target):
        return self.layers.layer_of.get(target, -1)

    def closure(self, target):
        seen, work = set(), [target]
        while work:
            for dep in self.targets.get(work.pop(), (None, None, set()))[2]:
                if dep not in seen:
                    seen.add(dep)
                    work.append(dep)
        return seen

    def owner_of_header(self, rel):
        folder = os.path.dirname(rel)
        folder = re.sub(r"/Linux$", "", folder)
        for name, folders in self.layers.folders_of.items():
            if folder in folders:
                return name
        return None

    def providers(self, expression, path, depth=0):
        """The (callee, target) pairs an assigned expression hands over."""
        expression = expression.strip()
        if expression.startswith("&"):
            expression = expression[1:].strip()
        if expression in ("nullptr", "NULL", "0", ""):
            return set()
        if expression.startswith("["):
            body = expression[expression.find("{"):] if "{" in expression else ""
            names = {m.group(1) for m in CALL.finditer(body)} | {m.group(1) for m in REFERENCE.finditer(body)}
            if METHOD.search(body):
                # A member function's library is not known from its name.
                names.add("(a member function)")
        elif re.fullmatch(r"(?:\w+::)*\w+", expression):
            names = {expression}
        else:
            names = {m.group(1) for m in CALL.finditer(expression)} or set()
        found = set()
        for name in names:
            if name.split("::")[-1] in KEYWORDS or name in KEYWORDS:
                continue
            places = self.definitions.get(name) or (self.definitions.get(name.split("::")[-1]) if "::" not in name
                                                    else None) or set()
            local = [p for p in places if p[1] == path]
            if local and depth < 2:
                # A helper of the filling file: what it calls is what is handed over.
                _, _, start = local[0]
                text = self.texts[path]
                body = text[start:block_end(text, start)]
                found |= self.providers("[]" + body[body.find("{"):], path, depth + 1) or {(name, self.target_of_file[path])}
                continue
            for target, _, _ in places:
                found.add((name, target))
            if name == "(a member function)":
                found.add((name, None))
        return found


def initialisers(text, start):
    """(position, designated entry or None, expression) of each item of the brace list at start."""
    end = block_end(text, start) - 1
    depth, item = 0, start + 1
    for i in range(start + 1, end + 1):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}" and i < end:
            depth -= 1
        if (c == "," and depth == 0) or i == end:
            raw = text[item:i]
            if raw.strip():
                lead = len(raw) - len(raw.lstrip())
                designated = re.match(r"\s*\.\s*(\w+)\s*=", raw)
                expression = raw[designated.end():] if designated else raw
                yield item + lead, designated.group(1) if designated else None, expression
            item = i + 1


def fills(program, tables):
    by_name = {name: (rel, set(members)) for name, rel, members, *_ in tables}
    order = {name: members for name, _, members, *_ in tables}
    declaration = re.compile(r"\b(" + "|".join(sorted(by_name)) + r")\b\s*(?:const\s*)?[&*]?\s*(\w+)\s*[=;,)({]")
    # "TABLE t = {a, b, c};" (or "TABLE t{...}"): the items fill the entries in their order,
    # or the entries they designate.
    listed = re.compile(r"\b(" + "|".join(sorted(by_name)) + r")\s+(\w+)\s*(?:=\s*)?\{")
    for path, text in sorted(program.texts.items()):
        for match in listed.finditer(text):
            table = match.group(1)
            for index, (position, designated, expression) in enumerate(initialisers(text, match.end() - 1)):
                members = order[table]
                entry = designated or (members[index] if index < len(members) else None)
                if entry not in by_name[table][1]:
                    continue
                line = text.count("\n", 0, position) + 1
                yield table, entry, path, line, program.providers(expression, path)
        decls = [(m.start(), m.group(2), m.group(1)) for m in declaration.finditer(text)]
        if not decls:
            continue
        for match in re.finditer(r"\b(\w+)\s*(?:\.|->)\s*(\w+)\s*=(?!=)", text):
            var, entry = match.group(1), match.group(2)
            known = [d for d in decls if d[1] == var and d[0] < match.start()]
            if not known:
                continue
            table = known[-1][2]
            if entry not in by_name[table][1]:
                continue
            end = statement_end(text, match.end())
            line = text.count("\n", 0, match.start()) + 1
            yield table, entry, path, line, program.providers(text[match.end():end], path)


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    show_all = "--all" in argv
    if len(args) != 3:
        sys.exit(__doc__)
    layers_path, graph_path, root = args
    layers = layer_check.Layers(layers_path)
    targets = layer_check.read_graph(graph_path) if graph_path != "-" else {}
    root = os.path.realpath(root)
    tables, _ = load_hook_tables(root).scan(root, layers_path)
    program = Program(root, layers, targets)
    order = layers.order
    flagged = 0
    for table, entry, path, line, providers in fills(program, tables):
        rel = next(r for n, r, *_ in tables if n == table)
        declarer = program.owner_of_header(rel)
        filler = program.target_of_file.get(path)
        libs = {t for _, t in providers if t}
        top = max((program.layer(t) for t in libs), default=-1)
        # A library's own default entries are no join; an unknown callee may lie above.
        own = filler == declarer
        unknown = any(t is None for _, t in providers)
        low = libs and declarer and not own and not unknown and top <= program.layer(declarer)
        if low:
            flagged += 1
        if not (low or show_all):
            continue
        links = declarer and libs <= (program.closure(declarer) | {declarer})
        where = os.path.relpath(path, root)
        names = ", ".join(sorted(f"{n} ({t} [{order[program.layer(t)]}])" if t else n for n, t in providers)) or "-"
        mark = ("LOW " + ("links" if links else "unlinked")) if low else "up"
        print(f"{mark}\t{table}.{entry}\tdeclared {declarer} [{order[program.layer(declarer)] if declarer else '?'}]"
              f"\tfilled {where}:{line} ({filler})\tprovider {names}")
    print(f"{flagged} entries filled from the declaring library's layer or below", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
