"""The sample's units, items, spells and corpse as SampleUnits.h defines them, for the
model writer, the test server and the screen tests (standard library only).

Each "#define SAMPLE_<NAME> <value>" line becomes the module attribute NAME: an
integer (a "u" or "ull" suffix dropped), a float (an "f" suffix dropped; a minus sign kept) or a text (a C string
with its backslashes unescaped). Colours are integers 0xRRGGBB; rgb() splits one.
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SampleUnits.h")
_DEFINE = re.compile(r'^#define SAMPLE_(\w+) (?:"((?:[^"\\]|\\.)*)"|(0x[0-9A-Fa-f]+|\d+)(?:ull|u)|(-?\d+\.\d+)f)\s*$')


def read(path=HEADER):
    """NAME -> value of every define of the header; a define of another form is an error."""
    values = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("#define "):
                continue
            match = _DEFINE.match(line)
            if not match:
                raise ValueError("%s:%d: not a sample define: %s" % (path, number, line.strip()))
            name, text, integer, real = match.groups()
            if text is not None:
                values[name] = re.sub(r"\\(.)", r"\1", text)
            elif integer is not None:
                values[name] = int(integer, 0)
            else:
                values[name] = float(real)
    return values


def rgb(colour):
    """0xRRGGBB -> (red, green, blue)."""
    return ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)


globals().update(read())
