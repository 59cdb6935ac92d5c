#!/usr/bin/env python3
"""Every global string the client or the sample's game interface names is defined by
the sample's interface scripts.

  global_strings_test.py SOURCE_ROOT

Named by the client: the token a C++ source passes to FrameScript_GetText, and, in a
source that looks tokens up from its own tables (a variable passed to
FrameScript_GetText or to a hook that does so), each upper-case token of its string
literals (opcode names excepted: they are log names). The pre-game screens' sources
look up the glue interface's strings and are left out.
Named by the scripts (Lua and XML under Interface/FrameXML and the add-ons): each
upper-case global a script reads (not assigned, called or taken as a field), each
literal passed to getglobal, and each upper-case text attribute of a layout (which
the frames look up as a token).
Defined: a global assigned at the top level of a script (also several at once, or
through the Default/setglobal helpers). A name the check reports is listed with the
files that name it.
"""
import os
import re
import sys

TOKEN = r"[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+"
# Folders whose sources are not the game client's own.
SKIPPED = {"build", "Test", "Bench", "Tools", "Fuzz", "TestSupport", "Glue", ".git"}
DYNAMIC = re.compile(r"FrameScript_GetText\(\s*[a-z_]|\bgetText\(|\bglobalString\(")
LITERAL_LOOKUP = re.compile(r'FrameScript_GetText\(\s*"([A-Z][A-Z0-9_]*)"')
TABLE_TOKEN = re.compile(r'"(' + TOKEN + r')"')
OPCODE = re.compile(r"^(?:C|S)?MSG_")


def lua_code(text):
    """The code of a script without its comments, its strings emptied."""
    text = re.sub(r"--\[\[.*?\]\]", "", text, flags=re.S)
    text = re.sub(r"--[^\n]*", "", text)
    return text


def script_names(paths):
    defined, used = set(), {}
    for path in paths:
        with open(path, errors="replace") as f:
            text = lua_code(f.read())
        for m in re.finditer(r"^\s*(?:local\s+)?([A-Z][A-Z0-9_]*(?:\s*,\s*[A-Z][A-Z0-9_]*)*)\s*=(?!=)", text, re.M):
            defined.update(n.strip() for n in m.group(1).split(","))
        for m in re.finditer(r'\b(?:Default|setglobal)\(\s*"([A-Z][A-Z0-9_]*)"', text):
            defined.add(m.group(1))
        for m in re.finditer(r'\bgetglobal\(\s*"([A-Z][A-Z0-9_]*)"\s*\)', text):
            used.setdefault(m.group(1), set()).add(path)
        code = re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', text)
        for m in re.finditer(r"(?<![\w.:])([A-Z][A-Z0-9_]+)\b(?!\s*=(?!=))(?!\s*\()", code):
            used.setdefault(m.group(1), set()).add(path)
    return defined, used


def layout_names(paths, used):
    for path in paths:
        with open(path, errors="replace") as f:
            for token in re.findall(r'\btext="([A-Z][A-Z0-9_]+)"', f.read()):
                used.setdefault(token, set()).add(path)


def client_names(root):
    used = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED]
        for name in files:
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, errors="replace") as f:
                text = f.read()
            tokens = set(LITERAL_LOOKUP.findall(text))
            if DYNAMIC.search(text):
                tokens.update(t for t in TABLE_TOKEN.findall(text) if not OPCODE.match(t))
            for token in tokens:
                used.setdefault(token, set()).add(path)
    return used


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    interface = os.path.join(root, "Tools", "SampleInstall")
    scripts, layouts = [], []
    for sub in ("Interface/FrameXML", "AddOns"):
        for folder, _, files in os.walk(os.path.join(interface, sub)):
            scripts += [os.path.join(folder, n) for n in files if n.endswith(".lua")]
            layouts += [os.path.join(folder, n) for n in files if n.endswith(".xml")]
    defined, used = script_names(scripts)
    layout_names(layouts, used)
    for token, paths in client_names(root).items():
        used.setdefault(token, set()).update(paths)
    missing = sorted(t for t in used if t not in defined)
    for token in missing:
        print("%s is not defined; named by %s" % (token, ", ".join(sorted(os.path.relpath(p, root)
                                                                          for p in used[token]))))
    # A scan that found nothing would pass for the wrong reason.
    if len(defined) < 100 or len(used) < 100:
        print("the scan found only %d definitions and %d names" % (len(defined), len(used)))
        return 1
    print("%d names, %d undefined" % (len(used), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
