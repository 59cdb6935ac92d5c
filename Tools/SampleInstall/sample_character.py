"""The character window's and the tabard designer's pictures: the empty equipment
slot's picture, and the guild emblems of the first three styles in every colour as
QEP files (upper 128 x 64, lower 128 x 32: one level of 32-bit pixels), whose alpha
is the emblem's shape (the designer shows them white with this alpha)."""
import math
import struct

EMBLEM_STYLES = 3
EMBLEM_COLOURS = 17
UPPER = (128, 64)
LOWER = (128, 32)


def qep(width, height, pixel):
    """A direct QEP file of one ARGB8888 level; pixel(x, y) gives (b, g, r, a)."""
    level = bytearray()
    for y in range(height):
        for x in range(width):
            level += bytes(pixel(x, y))
    header = b"QEP2" + struct.pack("<IBBBBII", 1, 2, 8, 2, 0, width, height)
    header += struct.pack("<16I", *([1172] + [0] * 15)) + struct.pack("<16I", *([len(level)] + [0] * 15))
    header += bytes(256 * 4)
    return header + bytes(level)


def emblem(style, colour, width, height):
    """Style 0 a disc, 1 a diamond, 2 a ring; the colour darkens the file's own
    colour only (the alpha is the same in every colour)."""
    cx, cy, radius = width / 2.0, height / 2.0, min(width, height) * 0.42

    def pixel(x, y):
        dx, dy = (x + 0.5 - cx) / radius, (y + 0.5 - cy) / radius
        if style == 0:
            inside = math.hypot(dx, dy) <= 1.0
        elif style == 1:
            inside = abs(dx) + abs(dy) <= 1.0
        else:
            inside = 0.6 <= math.hypot(dx, dy) <= 1.0
        shade = 255 - 12 * colour
        return (shade, shade, shade, 255 if inside else 0)
    return qep(width, height, pixel)


def empty_slot(x, y, w, h):
    edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
    return (90, 80, 60, 255) if edge else (40, 36, 30, 255)


def write_into(stage, write, targa):
    """write(stage, archive, name, data) and targa(w, h, paint) are the media module's."""
    write(stage, "interface", "Interface\\PaperDoll\\UI-PaperDoll-Slot-Empty.tga", targa(32, 32, empty_slot))
    for style in range(EMBLEM_STYLES):
        for colour in range(EMBLEM_COLOURS):
            for part, (w, h) in (("TU", UPPER), ("TL", LOWER)):
                name = "Textures\\GuildEmblems\\Emblem_%02d_%02d_%s_U.QEP" % (style, colour, part)
                write(stage, "texture", name, emblem(style, colour, w, h))
