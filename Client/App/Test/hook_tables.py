#!/usr/bin/env python3
"""Finds the program's function tables in its headers and writes what checks them.

  hook_tables.py LAYERS SOURCE_ROOT OUT_CPP OUT_WRAP
  hook_tables.py --libraries LAYERS
  hook_tables.py --setters LAYERS SOURCE_ROOT EXCEPTIONS

A function table is a struct of a program header (a folder cmake/KelLayers.txt places a
library of the program in, its Linux/ part included, not its Test/ or Bench/ parts) with
at least one function-pointer member, installed by a setter declared in the same header:
"void Name(const TABLE* table)", or "void Name(KEY key, const TABLE* table)" for a table
kept per key. OUT_CPP gets, for each setter, a linker wrapper (named by the setter's
mangled name) that records a copy of every table installed and then installs it, for
each table a function that names its null entries; OUT_WRAP gets the linker's --wrap
options. --libraries prints the program's libraries (';' separated), whose include
folders the written source needs. A struct mostly of function pointers that no such setter installs is listed as
off the form (kept by reference, by a mutable accessor, or not installable at all).

--setters checks the single-callback setters: a function of a program header whose name holds "Set" and
that takes a function-pointer type declared in a program header. Each must be called somewhere in the
program's own sources (not its tests), or named in a row of the root's joins (Join<Setter, Function>);
one that is not, and is not named in EXCEPTIONS with what its
absence means, fails the check, as does an EXCEPTIONS line naming a setter the program calls.
"""
import os
import re
import sys

PROGRAM_EXCLUDED_LAYERS = {"tools", "test"}
EXEMPT_PARTS = {"Test", "Bench"}
STRUCT = re.compile(r"^struct (\w+) \{(.*?)^\};", re.S | re.M)
POINTER_MEMBER = re.compile(r"\(\s*\*\s*(\w+)\s*\)\s*\(")
TYPEDEF = re.compile(r"typedef\s[^;(]*\(\s*\*\s*(\w+)\s*\)\s*\(|using\s+(\w+)\s*=\s*[^;(]*\(\s*\*\s*\)\s*\(")
SETTER = re.compile(r"^\s*void\s+(\w+)\s*\(([^()]*)\)\s*;", re.M)
# Key parameter types the mangler knows beside a global enum.
BUILTIN_CODES = {"uint32_t": "j", "int32_t": "i", "uint8_t": "h", "uint16_t": "t", "int": "i", "unsigned": "j"}


def program_lines(layers_path):
    layer = None
    for line in open(layers_path):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        heading = re.fullmatch(r"\[([\w-]+)\]", words[0])
        if heading:
            layer = heading.group(1)
        elif layer and layer not in PROGRAM_EXCLUDED_LAYERS and words[0] != "generator-folder":
            yield words


def program_folders(layers_path):
    return [folder for words in program_lines(layers_path) for folder in words[1:]]


def program_sources(root, folders, suffixes=(".cpp", ".h", ".c")):
    """The program's files of the suffixes, each once, folder by folder."""
    seen = set()
    for folder in folders:
        for sub in (folder, os.path.join(folder, "Linux")):
            path = os.path.join(root, sub)
            if not os.path.isdir(path) or EXEMPT_PARTS & set(sub.split("/")):
                continue
            for leaf in sorted(os.listdir(path)):
                rel = os.path.join(sub, leaf)
                if leaf.endswith(suffixes) and rel not in seen:
                    seen.add(rel)
                    yield rel


def headers(root, folders):
    return program_sources(root, folders, (".h",))


def mangle_name(name):
    return f"{len(name)}{name}"


def mangle_type(text):
    text = text.strip()
    if text in BUILTIN_CODES:
        return BUILTIN_CODES[text]
    if re.fullmatch(r"\w+", text):
        return mangle_name(text)
    return None


def scan(root, layers_path):
    texts = {rel: open(os.path.join(root, rel), errors="replace").read()
             for rel in headers(root, program_folders(layers_path))}
    typedefs = set()
    for text in texts.values():
        for match in TYPEDEF.finditer(text):
            typedefs.add(match.group(1) or match.group(2))
    tables, off_form = [], []
    for rel, text in sorted(texts.items()):
        for match in STRUCT.finditer(text):
            name, body = match.group(1), match.group(2)
            members = []
            for line in re.sub(r"//[^\n]*", "", body).split(";"):
                # The first pointer of a declaration is the member; later ones are its parameters.
                pointer = POINTER_MEMBER.search(line)
                words = line.replace("=", " = ").split()
                if pointer:
                    members.append(pointer.group(1))
                elif len(words) >= 2 and words[0] in typedefs and re.fullmatch(r"\w+", words[1]):
                    members.append(words[1])
            if not members:
                continue
            setters = []
            for setter in SETTER.finditer(text):
                params = [p.strip() for p in setter.group(2).split(",")]
                table = re.fullmatch(r"const\s+" + name + r"\s*\*\s*\w*", params[-1])
                if not table or len(params) > 2:
                    continue
                key = None
                if len(params) == 2:
                    key = re.sub(r"\s+\w+$", "", params[0])
                    if mangle_type(key) is None:
                        continue
                setters.append((setter.group(1), key))
            if setters:
                tables.append((name, rel, members, setters))
            elif 2 * len(members) > declarations(body):
                # Mostly functions: a table, but one the program cannot install by the form.
                off_form.append((name, rel))
    return tables, off_form


def declarations(body):
    """The member declarations of a struct body (functions of its own left out)."""
    body = re.sub(r"//[^\n]*", "", body)
    body = re.sub(r"\{[^{}]*\}", ";", body)
    return sum(1 for part in body.split(";") if part.strip() and not part.strip().startswith(("public", "private")))


def mangled(setter, key, table):
    key_code = mangle_type(key) if key else ""
    return f"_Z{mangle_name(setter)}{key_code}PK{mangle_name(table)}"


def write(tables, off_form, out_cpp, out_wrap):
    lines = ["// Written by hook_tables.py from the program's headers; do not edit.",
             '#include "HookTables.h"', ""]
    for rel in sorted({rel for _, rel, _, _ in tables}):
        lines.append(f'#include "{rel}"')
    lines += ["", "namespace {", ""]
    for name, _, members, _ in tables:
        lines.append(f"void Nulls_{name}(const void* table, HookTableNulls* nulls) {{")
        lines.append(f"  const {name}& t = *static_cast<const {name}*>(table);")
        for member in members:
            lines.append(f'  if (!t.{member}) nulls->push_back("{member}");')
        lines.append("}")
        lines.append("")
    lines += ["}  // namespace", "", 'extern "C" {', ""]
    wraps = []
    for name, _, _, setters in tables:
        for setter, key in setters:
            symbol = mangled(setter, key, name)
            wraps.append(f"--wrap={symbol}")
            if key:
                lines.append(f"void __real_{symbol}({key} key, const {name}* table);")
                lines.append(f"void __wrap_{symbol}({key} key, const {name}* table) {{")
                lines.append(f'  HookTableRecord("{name}", uint32_t(key), table, sizeof(*table));')
                lines.append(f"  __real_{symbol}(key, table);")
            else:
                lines.append(f"void __real_{symbol}(const {name}* table);")
                lines.append(f"void __wrap_{symbol}(const {name}* table) {{")
                lines.append(f'  HookTableRecord("{name}", HOOK_TABLE_NO_KEY, table, sizeof(*table));')
                lines.append(f"  __real_{symbol}(table);")
            lines.append("}")
            lines.append("")
    lines += ['}  // extern "C"', "", "const HookTableInfo g_hookTables[] = {"]
    for name, rel, members, setters in tables:
        keyed = "true" if any(key for _, key in setters) else "false"
        lines.append(f'    {{"{name}", "{rel}", {keyed}, {len(members)}, Nulls_{name}}},')
    lines += ["};", "const uint32_t g_hookTableCount = sizeof(g_hookTables) / sizeof(g_hookTables[0]);", "",
              "const HookTableOffForm g_hookTablesOffForm[] = {"]
    for name, rel in off_form:
        lines.append(f'    {{"{name}", "{rel}"}},')
    lines += ['    {nullptr, nullptr},', "};", ""]
    update(out_cpp, "\n".join(lines))
    update(out_wrap, "\n".join(wraps) + "\n")


def update(path, text):
    """Writes only a changed file, so that an unchanged scan rebuilds nothing."""
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def callback_setters(root, folders):
    """(setter, header) of every single-callback setter the program's headers declare."""
    texts = {rel: open(os.path.join(root, rel), errors="replace").read() for rel in headers(root, folders)}
    typedefs = set()
    for text in texts.values():
        for match in TYPEDEF.finditer(text):
            typedefs.add(match.group(1) or match.group(2))
    found = []
    for rel, text in sorted(texts.items()):
        for match in SETTER.finditer(text):
            types = [re.match(r"(?:const\s+)?(\w+)", p.strip()) for p in match.group(2).split(",")]
            if "Set" in match.group(1) and any(t and t.group(1) in typedefs for t in types):
                found.append((match.group(1), rel))
    return found


def uncalled_setters(root, layers_path, exceptions_path):
    folders = program_folders(layers_path)
    code = "\n".join(re.sub(r"//[^\n]*", "", open(os.path.join(root, rel), errors="replace").read())
                     for rel in sorted(set(program_sources(root, folders))))
    excepted = {}
    for line in open(exceptions_path):
        words = line.split("#", 1)[0].split(None, 1)
        if words:
            excepted[words[0]] = words[1].strip() if len(words) > 1 else ""
    problems = []
    for setter, rel in callback_setters(root, folders):
        # A call, not the declaration or the definition ("void Setter("), or a row of the
        # root's joins, which calls it ("Join<Setter, Function>").
        called = any(not re.search(r"\bvoid\s*$", m.group(1))
                     for m in re.finditer(r"^(.*?)\b" + setter + r"\s*\(", code, re.M))
        called = called or re.search(r"\bJoin<\s*" + setter + r"\s*,", code) is not None
        if called and setter in excepted:
            problems.append(f"{setter} ({rel}) is called by the program: drop its line from the exceptions")
        elif not called and setter not in excepted:
            problems.append(f"{setter} ({rel}) has no caller in the program: call it where its module says, "
                            "or name it in the exceptions with what its absence means")
        elif setter in excepted and not excepted[setter]:
            problems.append(f"{setter}: its exception line says nothing of what its absence means")
    return problems


def main(argv):
    if len(argv) == 5 and argv[1] == "--setters":
        problems = uncalled_setters(argv[3], argv[2], argv[4])
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if len(argv) == 3 and argv[1] == "--libraries":
        print(";".join(words[0] for words in program_lines(argv[2]) if words[0] != "KelClient"))
        return 0
    if len(argv) != 5:
        sys.exit(__doc__)
    tables, off_form = scan(argv[2], argv[1])
    write(tables, off_form, argv[3], argv[4])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
