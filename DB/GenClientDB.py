#!/usr/bin/env python3
"""Generates the client table record classes from ClientDBCatalogue.txt.

Usage: GenClientDB.py CATALOGUE OUTDIR
Writes OUTDIR/ClientDBRecords.h, OUTDIR/ClientDBRecords.cpp and OUTDIR/ClientDBTableList.h.
Every catalogue line is checked (column count, groups in order, localised strings
followed by a plain column); a bad line stops the build with its line number.
"""
import os
import re
import sys

KINDS = {"plain", "float", "byte", "string", "loc"}
GROUP_RE = re.compile(r"^(\d+)(?:-(\d+))?\s+(plain|float|byte|string|loc)(?:\[(\d+)\])?(?:\s+(m_\w+))?$")


class Field:
    def __init__(self, name, ctype, count, column, kind):
        self.name, self.ctype, self.count, self.column, self.kind = name, ctype, count, column, kind


def fail(lineno, text):
    sys.exit("ClientDBCatalogue.txt:%d: %s" % (lineno, text))


def parse_table(lineno, line):
    parts = [p.strip() for p in line.split("|")]
    if len(parts) not in (4, 5):
        fail(lineno, "expected 'Table | columns | id | layout [| noload]'")
    name, ncols, idkind, layout = parts[:4]
    noload = len(parts) == 5
    if noload and parts[4] != "noload":
        fail(lineno, "unknown flag '%s'" % parts[4])
    if idkind not in ("0", "row"):
        fail(lineno, "id must be 0 or row")
    ncols = int(ncols)
    fields, kinds, nextcol = [], [], 0
    for group in [g.strip() for g in layout.split(";")]:
        m = GROUP_RE.match(group)
        if not m:
            fail(lineno, "bad column group '%s'" % group)
        first = int(m.group(1))
        last = int(m.group(2)) if m.group(2) else first
        kind, arr, fname = m.group(3), m.group(4), m.group(5)
        if first != nextcol or last < first:
            fail(lineno, "group '%s' does not continue at column %d" % (group, nextcol))
        width = last - first + 1
        nextcol = last + 1
        if kind == "loc" and width != 8:
            fail(lineno, "a localised string has eight columns")
        if arr is not None and (kind not in ("plain", "float") or int(arr) != width):
            fail(lineno, "array '%s' must be plain or float with one element per column" % group)
        if fname and width > 1 and arr is None and kind != "loc":
            fail(lineno, "a named group of several columns must be an array")
        kinds.extend(("b" if kind == "byte" else "s" if kind in ("string", "loc") else "p") for _ in range(width))
        ctype = {"plain": "int32_t", "float": "float", "byte": "uint8_t", "string": "const char*",
                 "loc": "const char*"}[kind]
        if kind == "loc" or arr is not None:
            fields.append(Field(fname or "m_col%d" % first, ctype, width, first, kind))
        else:
            for c in range(first, last + 1):
                default = "m_ID" if c == 0 and idkind == "0" else "m_col%d" % c
                fields.append(Field(fname if fname else default, ctype, 1, c, kind))
    if nextcol != ncols:
        fail(lineno, "layout has %d columns, the line says %d" % (nextcol, ncols))
    if idkind == "0" and (fields[0].name != "m_ID" or fields[0].kind != "plain"):
        fail(lineno, "column 0 of a table with an id column must be the plain m_ID")
    for i, f in enumerate(fields):
        if f.kind == "loc" and (i + 1 == len(fields) or fields[i + 1].kind not in ("plain", "float")):
            fail(lineno, "a localised string must be followed by a plain column")
    names = [f.name for f in fields]
    if len(set(names)) != len(names):
        fail(lineno, "duplicate field names")
    if idkind == "row":
        fields.append(Field("m_ID", "int32_t", 1, None, "rowid"))
    return {"name": name, "ncols": ncols, "rowid": idkind == "row", "fields": fields, "kinds": "".join(kinds),
            "noload": noload}


def row_offsets(kinds):
    offsets, pos = [], 0
    for k in kinds:
        offsets.append(pos)
        pos += 1 if k == "b" else 4
    return offsets, pos


def memory_size(fields):
    # x86-64 / AArch64 LP64 layout: the compiler's sizeof is checked against this.
    pos, maxalign = 0, 1
    for f in fields:
        size, align = {"int32_t": (4, 4), "float": (4, 4), "uint8_t": (1, 1), "const char*": (8, 8)}[f.ctype]
        pos = (pos + align - 1) // align * align + size * f.count
        maxalign = max(maxalign, align)
    return (pos + maxalign - 1) // maxalign * maxalign


def global_name(table):
    return "g_" + table[0].lower() + table[1:] + "DB"


def main():
    catalogue, outdir = sys.argv[1], sys.argv[2]
    tables = []
    with open(catalogue, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.strip()
            if line and not line.startswith("#"):
                tables.append(parse_table(lineno, line))
    loaded = [t for t in tables if not t["noload"]]
    locs = sum(1 for t in tables for fl in t["fields"] if fl.kind == "loc")
    loctables = sum(1 for t in tables if any(fl.kind == "loc" for fl in t["fields"]))
    if len(tables) != 129 or len(loaded) != 128 or locs != 54 or loctables != 43:
        sys.exit("ClientDBCatalogue.txt: expected 129 tables (128 loaded) with 54 localised strings in 43 tables, "
                 "found %d (%d), %d in %d" % (len(tables), len(loaded), locs, loctables))

    h = ["// Generated by GenClientDB.py from ClientDBCatalogue.txt; do not edit.",
         "// One record class per client table: one field per column in file order (a",
         "// localised string is eight text pointers, one per locale slot); tables without",
         "// an id column carry their row position in m_ID after the columns.",
         "#pragma once", "", "#include <cstdint>", "", "#include \"ClientDBRead.h\"", ""]
    cpp = ["// Generated by GenClientDB.py from ClientDBCatalogue.txt; do not edit.",
           "#include \"ClientDBRecords.h\"", "", "#include <cstring>", ""]
    for t in tables:
        cls = t["name"] + "Rec"
        offsets, rowsize = row_offsets(t["kinds"])
        h.append("// DBFilesClient\\%s.dbc: %d columns, %d bytes a row%s." %
                 (t["name"], t["ncols"], rowsize, "; ids are row positions" if t["rowid"] else ""))
        h.append("struct %s {" % cls)
        h.append("  static constexpr const char* kClassName = \"%s\";" % cls)
        h.append("  static constexpr int32_t kNumColumns = %d;" % t["ncols"])
        h.append("  static constexpr uint32_t kRowSize = %d;" % rowsize)
        h.append("  static constexpr bool kRowID = %s;" % ("true" if t["rowid"] else "false"))
        h.append("  // Per column of a row: 'p' 4-byte value, 'b' byte, 's' 4-byte string offset.")
        h.append("  static constexpr const char* kColumnKinds = \"%s\";" % t["kinds"])
        h.append("  static const char* GetFilename() { return \"DBFilesClient\\\\%s.dbc\"; }" % t["name"])
        h.append("  int32_t GetID() const { return m_ID; }")
        h.append("  // Reads the next row (see ClientDBRead.h for the string block contract).")
        h.append("  bool Read(CClientDBFile* file, const char* strings, uint32_t stringSize);")
        h.append("")
        for fl in t["fields"]:
            h.append("  %s %s%s;" % (fl.ctype, fl.name, "[%d]" % fl.count if fl.count > 1 else ""))
        h.append("};")
        h.append("static_assert(sizeof(%s) == %d, \"%s layout\");" % (cls, memory_size(t["fields"]), cls))
        h.append("")

        cpp.append("bool %s::Read(CClientDBFile* file, const char* strings, uint32_t stringSize) {" % cls)
        cpp.append("  uint8_t row[kRowSize];")
        cpp.append("  bool ok = ClientDBReadRow(file, row, kRowSize, kClassName);")
        if "s" in t["kinds"]:
            cpp.append("  if (!ok) strings = nullptr;  // a failed row holds zeros and empty texts")
        for fl in t["fields"]:
            if fl.kind == "rowid":
                continue
            off = offsets[fl.column]
            if fl.kind in ("string", "loc"):
                if fl.count == 1:
                    cpp.append("  %s = ClientDBText(row + %d, strings, stringSize);" % (fl.name, off))
                else:
                    cpp.append("  for (int i = 0; i < %d; ++i) %s[i] = ClientDBText(row + %d + 4 * i, strings, stringSize);"
                               % (fl.count, fl.name, off))
            elif fl.kind == "byte":
                cpp.append("  %s = row[%d];" % (fl.name, off))
            else:
                amp = "" if fl.count > 1 else "&"
                cpp.append("  std::memcpy(%s%s, row + %d, %d);" % (amp, fl.name, off, 4 * fl.count))
        cpp.append("  return ok;")
        cpp.append("}")
        cpp.append("")

    lst = ["// Generated by GenClientDB.py from ClientDBCatalogue.txt; do not edit.",
           "// CLIENTDB_LOADED_TABLES(X) calls X(record class, global name) for the tables the",
           "// start-up loads, in load order; CLIENTDB_ALL_RECORDS(X) for every record class.",
           "#pragma once", "", "#define CLIENTDB_NUM_LOADED_TABLES %d" % len(loaded), "",
           "#define CLIENTDB_LOADED_TABLES(X) \\"]
    lst += ["  X(%sRec, %s) \\" % (t["name"], global_name(t["name"])) for t in loaded]
    lst += ["", "#define CLIENTDB_ALL_RECORDS(X) \\"]
    lst += ["  X(%sRec) \\" % t["name"] for t in tables]
    lst.append("")

    os.makedirs(outdir, exist_ok=True)
    for fname, lines in (("ClientDBRecords.h", h), ("ClientDBRecords.cpp", cpp), ("ClientDBTableList.h", lst)):
        text = "\n".join(lines) + "\n"
        path = os.path.join(outdir, fname)
        # Rewrite only on change, so an unchanged catalogue rebuilds nothing.
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)


if __name__ == "__main__":
    main()
