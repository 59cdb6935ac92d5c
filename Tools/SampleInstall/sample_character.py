"""The character window's and the tabard designer's pictures: the empty equipment
slot's picture, and the tabard's pictures as QEP files (upper 128 x 64, lower
128 x 32, one level of palette pictures: one byte a pixel and a 1-bit alpha plane,
which the body texture's 2-bit alpha sections take as they are): the guild emblems
of every style in every colour (the alpha is the emblem's shape; the designer shows
them white with this alpha), the backgrounds of every colour and the borders of
every style and colour, so that whatever design the designer draws is shown."""
import colorsys
import math
import struct

EMBLEM_STYLES = 170
EMBLEM_COLOURS = 17
BORDER_STYLES = 6
BORDER_COLOURS = 17
BACKGROUND_COLOURS = 51
UPPER = (128, 64)
LOWER = (128, 32)


def palette_level(width, height, shown):
    """One level of palette indices and its 1-bit alpha plane: index 1, opaque, where
    shown(x, y) holds, index 0, transparent, elsewhere."""
    indices = bytearray(width * height)
    alpha = bytearray((width * height + 7) // 8)
    for y in range(height):
        for x in range(width):
            if shown(x, y):
                j = y * width + x
                indices[j] = 1
                alpha[j >> 3] |= 1 << (j & 7)
    return bytes(indices) + bytes(alpha)


def palette_qep(width, height, colour, level):
    """A palette QEP file of one level whose entry 1 is the colour (r, g, b)."""
    header = b"QEP2" + struct.pack("<IBBBBII", 1, 1, 1, 2, 0, width, height)
    header += struct.pack("<16I", *([1172] + [0] * 15)) + struct.pack("<16I", *([len(level)] + [0] * 15))
    r, g, b = colour
    header += bytes(4) + bytes((b, g, r, 255)) + bytes(254 * 4)
    return header + level


def hue_colour(index, count, value=1.0):
    """Colour index of a wheel of count hues at the given brightness, as bytes."""
    return tuple(int(255 * c) for c in colorsys.hsv_to_rgb(index / float(count), 0.85, value))


def background_colour(colour):
    """Seventeen hues in three brightnesses."""
    return hue_colour(colour % 17, 17, (1.0, 0.7, 0.4)[colour // 17])


def border(style, width, height, upper):
    """A frame round the tabard's edge, thicker with the style; the lower part has no
    top edge (it joins the upper one)."""
    thick = 2 + 2 * style

    def shown(x, y):
        return x < thick or x >= width - thick or (upper and y < thick) or (not upper and y >= height - thick)
    return shown


def emblem_shape(style):
    """inside(dx, dy) of the emblem, in units of its radius: style 0 a disc, 1 a
    diamond, 2 a ring, and from 3 on flowers of 3 to 10 petals, each turn of eight a
    little further round, every other turn with a hole."""
    if style == 0:
        return lambda dx, dy: math.hypot(dx, dy) <= 1.0
    if style == 1:
        return lambda dx, dy: abs(dx) + abs(dy) <= 1.0
    if style == 2:
        return lambda dx, dy: 0.6 <= math.hypot(dx, dy) <= 1.0
    petals, turn = 3 + (style - 3) % 8, (style - 3) // 8
    hole = 0.25 if turn % 2 else 0.0

    def inside(dx, dy):
        r = math.hypot(dx, dy)
        reach = 0.55 + 0.45 * abs(math.cos(petals * (math.atan2(dy, dx) + turn * 0.13) / 2.0))
        return hole <= r <= reach
    return inside


def emblem_levels(style):
    """The upper and lower halves' levels of one style: the emblem is centred on the
    tabard as a whole, the upper picture above the lower one."""
    width, height = UPPER[0], UPPER[1] + LOWER[1]
    cx, cy, radius = width / 2.0, height / 2.0, height * 0.42
    inside = emblem_shape(style)

    def shown(top):
        return lambda x, y: inside((x + 0.5 - cx) / radius, (y + top + 0.5 - cy) / radius)
    return palette_level(UPPER[0], UPPER[1], shown(0)), palette_level(LOWER[0], LOWER[1], shown(UPPER[1]))


def emblem_colour(colour):
    """The colour darkens the file's own grey only (the alpha is the same in every
    colour)."""
    shade = 255 - 12 * colour
    return (shade, shade, shade)


def empty_slot(x, y, w, h):
    edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
    return (90, 80, 60, 255) if edge else (40, 36, 30, 255)


def write_into(stage, write, targa):
    """write(stage, archive, name, data) and targa(w, h, paint) are the media module's."""
    write(stage, "interface", "Interface\\PaperDoll\\UI-PaperDoll-Slot-Empty.tga", targa(32, 32, empty_slot))
    for style in range(EMBLEM_STYLES):
        levels = emblem_levels(style)
        for colour in range(EMBLEM_COLOURS):
            for part, (w, h), level in (("TU", UPPER, levels[0]), ("TL", LOWER, levels[1])):
                name = "Textures\\GuildEmblems\\Emblem_%02d_%02d_%s_U.QEP" % (style, colour, part)
                write(stage, "texture", name, palette_qep(w, h, emblem_colour(colour), level))
    backgrounds = {part: palette_level(w, h, lambda x, y: True) for part, (w, h) in (("TU", UPPER), ("TL", LOWER))}
    for colour in range(BACKGROUND_COLOURS):
        for part, (w, h) in (("TU", UPPER), ("TL", LOWER)):
            name = "Textures\\GuildEmblems\\Background_%02d_%s_U.QEP" % (colour, part)
            write(stage, "texture", name, palette_qep(w, h, background_colour(colour), backgrounds[part]))
    for style in range(BORDER_STYLES):
        levels = {part: palette_level(w, h, border(style, w, h, part == "TU"))
                  for part, (w, h) in (("TU", UPPER), ("TL", LOWER))}
        for colour in range(BORDER_COLOURS):
            for part, (w, h) in (("TU", UPPER), ("TL", LOWER)):
                name = "Textures\\GuildEmblems\\Border_%02d_%02d_%s_U.QEP" % (style, colour, part)
                write(stage, "texture", name, palette_qep(w, h, hue_colour(colour, BORDER_COLOURS), levels[part]))
