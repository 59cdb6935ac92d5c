"""Reads the pictures the glue tests take, with the standard library only: X window
dumps (xwd) and the client's own Targa screenshots, as rows of (r, g, b) tuples,
and writes them as PNG files for a person to look at."""
import struct
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return self.rows[y][x]

    def crop(self, x, y, width, height):
        return Image(width, height, [row[x:x + width] for row in self.rows[y:y + height]])


def _shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def read_xwd(path, area=None):
    """The dump's pixels, or only those of area (x, y, width, height) inside it: a
    test that polls the screen reads a window's worth, not the whole screen's."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        raise ValueError("%s: not an X window dump of version 7" % path)
    width, height = fields[4], fields[5]
    byte_order, bits, line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colours = fields[19]
    if bits not in (24, 32):
        raise ValueError("%s: %d bits per pixel, only 24 and 32 are read" % (path, bits))
    at = header_size + colours * 12
    order = "little" if byte_order == 0 else "big"
    step = bits // 8
    shifts = [_shift(m) for m in masks]
    x0, y0, width, height = _inside(area, width, height)
    # Channels of a whole byte each (the usual 24-bit visual) are sliced out of the row
    # directly: a test that polls the screen reads many dumps.
    whole_bytes = all(m == 0xFF and s % 8 == 0 for s, m in shifts)
    places = [s // 8 if order == "little" else step - 1 - s // 8 for s, _ in shifts]
    rows = []
    for y in range(y0, y0 + height):
        row = data[at + y * line + x0 * step: at + y * line + (x0 + width) * step]
        if whole_bytes:
            rows.append(list(zip(*(row[p::step] for p in places))))
        else:
            words = [int.from_bytes(row[i:i + step], order) for i in range(0, len(row), step)]
            rows.append([tuple(((w >> s) & m) * 255 // m for s, m in shifts) for w in words])
    return Image(width, height, rows)


def _inside(area, width, height):
    if area is None:
        return 0, 0, width, height
    x, y, w, h = area
    x0, y0 = min(max(0, x), width), min(max(0, y), height)
    return x0, y0, min(x + w, width) - x0, min(y + h, height) - y0


def read_tga(path):
    data = open(path, "rb").read()
    id_length, colour_map, kind = data[0], data[1], data[2]
    width, height, depth, descriptor = struct.unpack_from("<HHBB", data, 12)
    if colour_map or kind != 2 or depth not in (24, 32):
        raise ValueError("%s: not an uncompressed true-colour Targa picture" % path)
    step = depth // 8
    at = 18 + id_length
    rows = []
    for y in range(height):
        row = data[at + y * width * step: at + (y + 1) * width * step]
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, len(row), step)])
    if not descriptor & 0x20:
        rows.reverse()  # stored bottom row first
    return Image(width, height, rows)


def tga_complete(path):
    """Whether a Targa picture being written holds all its pixels yet."""
    try:
        data = open(path, "rb").read()
    except OSError:
        return False
    if len(data) < 18:
        return False
    width, height, depth = struct.unpack_from("<HHB", data, 12)
    return len(data) >= 18 + data[0] + width * height * (depth // 8)


def write_png(image, path):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in image.rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))
