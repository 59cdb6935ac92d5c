#!/usr/bin/env python3
"""Generates the sample installation's pictures and sounds (standard library only).

  sample_media.py STAGE

Writes Targa pictures (32-bit, top row first, with the version 2 footer) and
16-bit mono PCM WAVE tones below STAGE/interface and STAGE/sound, the sample
models' textures below STAGE/model, the picture the patch archive puts over the base
one below STAGE/patch, and the map's textures (the terrain layers and the 30 frames
of the water's animation) below STAGE/texture.
"""
import colorsys
import math
import os
import struct
import sys

import sample_figures
import sample_models
import sample_screen_media
import sample_services
import sample_spells
import sample_unit_models
import sample_visual_models
import sample_units

# Picture name (below Interface\) -> (width, height, painter).
#   painter(x, y, width, height) -> (red, green, blue, alpha)


def vertical(top, bottom):
    def paint(x, y, w, h):
        t = y / max(h - 1, 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return paint


def quadrants(top_left, top_right, bottom_left, bottom_right):
    # Four solid quarters, so that a model's texture coordinates can be seen on screen.
    def paint(x, y, w, h):
        rows = (top_left, top_right) if y < h // 2 else (bottom_left, bottom_right)
        return rows[0 if x < w // 2 else 1] + (255,)
    return paint


def framed(face, edge, border=3):
    def paint(x, y, w, h):
        inside = border <= x < w - border and border <= y < h - border
        return (face if inside else edge) + (255,)
    return paint


def outline(edge, border):
    # A frame's edge, clear inside: what lies under it shows through.
    def paint(x, y, w, h):
        inside = border <= x < w - border and border <= y < h - border
        return (0, 0, 0, 0) if inside else edge + (255,)
    return paint


def cursor(x, y, w, h):
    # An arrow pointing up-left: filled, outlined in black, clear elsewhere.
    edge = int(y * 0.6)
    if y > 21 or x > edge:
        return (0, 0, 0, 0)
    if x == 0 or x == edge or y == 21:
        return (0, 0, 0, 255)
    return (240, 230, 200, 255)


def bar(x, y, w, h):
    return (40, 160, 40, 255)


def white(x, y, w, h):
    return (255, 255, 255, 255)


def ring(x, y, w, h):
    dx, dy = x - w / 2 + 0.5, y - h / 2 + 0.5
    inside = dx * dx + dy * dy < (w / 2 - 2) ** 2
    return (230, 200, 60, 255) if inside else (0, 0, 0, 0)


def disc(colour):
    def paint(x, y, w, h):
        dx, dy = x - w / 2 + 0.5, y - h / 2 + 0.5
        return colour + (255,) if dx * dx + dy * dy < (w / 2 - 2) ** 2 else (0, 0, 0, 0)
    return paint


def arrow_head(x, y, w, h):
    # White, pointing down; the talent window tints it.
    half = (w / 2) * (1 - y / max(h - 1, 1))
    return (255, 255, 255, 255) if abs(x - w / 2 + 0.5) <= half else (0, 0, 0, 0)


# The cast bar's plate (FrameXML's CastingBarFrame), which the screen tests look for.
CAST_BAR_PLATE = (30, 30, 30)

PICTURES = {
    "Glues\\LoginScreen\\LoginBackground.tga": (256, 256, vertical((10, 20, 60), (60, 90, 140))),
    "Glues\\CharacterSelect\\CharacterSelectBackground.tga": (256, 256, vertical((40, 20, 20), (120, 80, 50))),
    "Glues\\CharacterCreate\\CharacterCreateBackground.tga": (256, 256, vertical((20, 40, 20), (70, 120, 70))),
    "Glues\\Common\\Glue-Panel-Button-Up.tga": (128, 32, framed((150, 30, 20), (220, 180, 60))),
    "Glues\\Common\\Glue-Panel-Button-Down.tga": (128, 32, framed((100, 20, 10), (220, 180, 60))),
    "Glues\\Common\\Glue-Panel-Button-Disabled.tga": (128, 32, framed((60, 55, 55), (110, 105, 100))),
    "Glues\\Common\\Glue-Panel-Button-Highlight.tga": (128, 32, framed((190, 60, 40), (255, 230, 120))),
    "Glues\\Common\\Glue-Panel-Background.tga": (64, 64, framed((20, 20, 30), (160, 140, 90), 2)),
    "Glues\\Common\\Glue-EditBox-Background.tga": (64, 16, framed((0, 0, 0), (120, 120, 120), 1)),
    "Cursor\\Point.tga": (32, 32, cursor),
    "Glues\\loading.tga": (256, 256, vertical((0, 0, 0), (40, 40, 80))),
    "Glues\\LoadingBar\\Loading-BarFill.tga": (128, 16, bar),
    "Glues\\LoadingBar\\Loading-BarBorder.tga": (128, 32, framed((0, 0, 0), (200, 200, 200), 2)),
    "Glues\\LoadingScreens\\DynamicElements.tga": (64, 64, ring),
    "Glues\\LoadingScreens\\LoadScreenSample.tga": (256, 256, vertical((30, 30, 10), (120, 110, 60))),
    # The in-world bars: white, so that each bar's own colour shows; the cast bar's
    # plate behind its fill.
    "TargetingFrame\\UI-StatusBar.tga": (64, 16, white),
    # The name plates over units: a dark edge round the health bar's white fill (the
    # bar's colour shows), the glow under the mouse, the skull and the sheep of the level.
    "TargetingFrame\\UI-TargetingFrame-BarFill.tga": (64, 16, white),
    "Tooltips\\Nameplate-Border.tga": (64, 16, outline((20, 20, 20), 2)),
    "Tooltips\\Nameplate-Glow.tga": (64, 16, framed((60, 60, 40), (0, 0, 0), 2)),
    "TargetingFrame\\UI-TargetingFrame-Skull.tga": (16, 16, disc((230, 230, 220))),
    "TargetingFrame\\UI-TargetingFrame-Sheep.tga": (16, 16, disc((250, 200, 220))),
    "CastingBar\\UI-CastingBar-Background.tga": (64, 16, framed(CAST_BAR_PLATE, (200, 200, 200), 1)),
    # The ground circle of an area spell being aimed: where it may go, and where not.
    "SpellShadow\\Spell-Shadow-Acceptable.tga": (64, 64, disc((60, 230, 60))),
    "SpellShadow\\Spell-Shadow-Unacceptable.tga": (64, 64, disc((230, 40, 40))),
    # The talent window's arrow from a prerequisite to its talent: a stem and a head.
    "TalentFrame\\UI-TalentArrow-Stem.tga": (8, 8, white),
    "TalentFrame\\UI-TalentArrow-Head.tga": (16, 16, arrow_head),
}

# The sample bolt's icon face (SampleSpells.h): fire red.
BOLT_FACE = (230, 80, 20)
BOLT_HUE = colorsys.rgb_to_hsv(*(c / 255.0 for c in BOLT_FACE))[0]

# The sample items' icons (below Interface\Icons, as ItemDisplayInfo names them): a
# frame in the item's model colour (the bag and the bread have no model).
ICONS = {
    sample_units.ITEM_ICON_SWORD: framed(sample_units.rgb(sample_units.ITEM_COLOUR_SWORD), (60, 60, 60)),
    sample_units.ITEM_ICON_SHIELD: framed(sample_units.rgb(sample_units.ITEM_COLOUR_SHIELD), (60, 60, 60)),
    sample_units.ITEM_ICON_BAG: framed((150, 100, 50), (60, 60, 60)),
    sample_units.ITEM_ICON_BREAD: framed((220, 170, 90), (60, 60, 60)),
    # The boar's tusk and the merchant's wares (SampleServices.h).
    sample_services.ITEM_ICON_TUSK: framed((240, 235, 210), (60, 60, 60)),
    sample_services.ITEM_ICON_APPLE: framed((200, 30, 30), (60, 60, 60)),
    sample_services.ITEM_ICON_WATER: framed((60, 120, 230), (60, 60, 60)),
    sample_services.ITEM_ICON_CANDLE: framed((240, 230, 150), (60, 60, 60)),
    # The test world's other items, each a colour none of the others has.
    sample_services.ITEM_ICON_COPPER_RING: framed((200, 110, 60), (60, 60, 60)),
    sample_services.ITEM_ICON_BRASS_RING: framed((210, 190, 40), (60, 60, 60)),
    sample_services.ITEM_ICON_POTION: framed((190, 40, 200), (60, 60, 60)),
    sample_services.ITEM_ICON_COPPER_BAR: framed((120, 60, 20), (60, 60, 60)),
    sample_services.ITEM_ICON_LINEN: framed((235, 235, 235), (60, 60, 60)),
    sample_services.ITEM_ICON_STATIONERY: framed((170, 200, 255), (60, 60, 60)),
    sample_services.ITEM_ICON_KEY: framed((150, 150, 165), (60, 60, 60)),
    sample_services.ITEM_ICON_TONIC: framed((30, 200, 110), (60, 60, 60)),
    sample_services.ITEM_ICON_RING: framed((90, 220, 240), (60, 60, 60)),
}


def spell_icon_colour(icon):
    """The face of spell icon row icon (2 and up): hues a golden angle apart, so that
    neighbouring rows differ most, bright enough to read on the dark bars; none near
    the bolt's fire red."""
    hue = ((icon - 2) * 0.381966 + 0.55) % 1.0
    if abs(hue - BOLT_HUE) < 0.08:
        hue = (hue + 0.33) % 1.0
    value = 0.95 if icon % 2 else 0.7
    return tuple(int(255 * c) for c in colorsys.hsv_to_rgb(hue, 0.85, value))


def marked(face, edge, border=3):
    # A framed face with a light diagonal band, so that an icon reads as a picture
    # and not as a flat square.
    light = tuple(min(255, c + 90) for c in face)

    def paint(x, y, w, h):
        if not (border <= x < w - border and border <= y < h - border):
            return edge + (255,)
        return (light if abs(x - y) < w // 8 else face) + (255,)
    return paint


# The spells' icons (SampleSpells.h): the bolt's and every other one's, each its
# colour with the band in a dark frame.
ICONS[sample_spells.SPELL_ICON_BOLT_NAME] = marked(BOLT_FACE, (60, 60, 60))
ICONS.update({"%s%d" % (sample_spells.SPELL_ICON_PREFIX, icon): marked(spell_icon_colour(icon), (60, 60, 60))
              for icon in range(sample_spells.SPELL_ICON_BOLT + 1, sample_spells.SPELL_ICONS + 1)})
PICTURES.update({"Icons\\%s.tga" % name: (64, 64, paint) for name, paint in ICONS.items()})

# The sample models' textures (Tools/SampleInstall/Models), below the model archive's root.
EMBLEM_QUADRANTS = ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0))
EMBLEM_ARM = (255, 0, 255)
CURSOR = (0, 255, 255)
SCENE_QUADRANTS = ((255, 128, 0), (200, 30, 30), (230, 180, 40), (140, 70, 20))
# The emblem's effects: additive white sparks in 2 x 2 cells, an opaque green ribbon.
EMBLEM_SPARK = (255, 255, 255)
EMBLEM_TRAIL = (0, 255, 128)
MODEL_PICTURES = {
    "Glues\\Models\\EmblemQuadrants.tga": (64, 64, quadrants(*EMBLEM_QUADRANTS)),
    "Glues\\Models\\EmblemArm.tga": (8, 8, quadrants(*(EMBLEM_ARM,) * 4)),
    "Glues\\Models\\EmblemSpark.tga": (8, 8, quadrants(*(EMBLEM_SPARK,) * 4)),
    "Glues\\Models\\EmblemTrail.tga": (8, 8, quadrants(*(EMBLEM_TRAIL,) * 4)),
    "Glues\\Models\\Cursor.tga": (8, 8, quadrants(*(CURSOR,) * 4)),
    "Glues\\Models\\Scene.tga": (64, 64, quadrants(*SCENE_QUADRANTS)),
}

# The patch archive's copy of one base picture: the same name, another colour, so
# that which copy the client reads can be seen.
PATCHED = ("Glues\\loading.tga", (256, 256, vertical((60, 0, 0), (140, 40, 40))))

def grain(x, y, seed):
    # A fixed pseudo-random value 0..1 per pixel, the same on every run.
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


def wavy(x, y, w, h, kx, ky, phase=0.0):
    # A wave that repeats across the picture, so that the texture tiles seamlessly.
    return math.sin(2 * math.pi * (kx * x / w + ky * y / h) + phase)


def grass(x, y, w, h):
    v = 0.75 + 0.15 * wavy(x, y, w, h, 3, 2) * wavy(x, y, w, h, 1, 5) + 0.2 * grain(x, y, 1)
    return (int(55 * v), int(135 * v), int(40 * v), 255)


def rock(x, y, w, h):
    v = 0.7 + 0.12 * wavy(x, y, w, h, 2, 7) + 0.08 * wavy(x, y, w, h, 5, -3) + 0.25 * grain(x, y, 2)
    return (int(125 * v), int(115 * v), int(100 * v), 255)


def water(frame):
    # One frame of a ripple loop: frame 30 leads back into frame 1.
    phase = 2 * math.pi * frame / 30

    def paint(x, y, w, h):
        v = 0.5 + 0.25 * wavy(x, y, w, h, 2, 1, phase) + 0.25 * wavy(x, y, w, h, -1, 3, 2 * phase)
        return (int(30 + 40 * v), int(70 + 50 * v), int(140 + 60 * v), 255)
    return paint


def tuft(x, y, w, h):
    # Five tapering blades from the ground (the bottom row) up, clear between them.
    u, v = (x + 0.5) / w, (y + 0.5) / h
    for centre, top in ((0.15, 0.35), (0.33, 0.1), (0.5, 0.2), (0.67, 0.05), (0.85, 0.3)):
        if v >= top and abs(u - centre) <= 0.06 * (v - top) / (1 - top) + 0.01:
            shade = 0.7 + 0.3 * (1 - v)
            return (int(60 * shade), int(150 * shade), int(45 * shade), 255)
    return (60, 150, 45, 0)


YELLOW = (255, 255, 0)


def flower(x, y, w, h):
    # A pure yellow head over a green stem; clear around them.
    u, v = (x + 0.5) / w, (y + 0.5) / h
    if (u - 0.5) ** 2 + (v - 0.35) ** 2 <= 0.3 ** 2:
        return YELLOW + (255,)
    if abs(u - 0.5) <= 0.05 and v > 0.35:
        return (50, 140, 40, 255)
    return YELLOW + (0,)


def footprint(x, y, w, h):
    # A dark sole and heel, opaque inside, clear around them.
    u, v = (x + 0.5) / w, (y + 0.5) / h
    sole = ((u - 0.5) / 0.3) ** 2 + ((v - 0.35) / 0.3) ** 2 <= 1
    heel = ((u - 0.5) / 0.22) ** 2 + ((v - 0.8) / 0.16) ** 2 <= 1
    return (40, 30, 20, 255 if sole or heel else 0)


BRICK = (150, 45, 30)
MORTAR = (170, 160, 145)


def brick(x, y, w, h):
    # Courses of 8 texels, each brick 16 wide, every other course shifted by half a
    # brick; a texel of mortar between them.
    row = y // 8
    if y % 8 == 7 or (x + 8 * (row % 2)) % 16 == 15:
        return MORTAR + (255,)
    v = 0.85 + 0.15 * grain(x, y, 3)
    return (int(BRICK[0] * v), int(BRICK[1] * v), int(BRICK[2] * v), 255)


def thatch(x, y, w, h):
    v = 0.75 + 0.15 * wavy(x, y, w, h, 9, 1) + 0.1 * grain(x, y, 4)
    return (int(170 * v), int(140 * v), int(70 * v), 255)


def planks(x, y, w, h):
    v = 0.8 + 0.1 * wavy(x, y, w, h, 1, 12) + 0.1 * grain(x, y, 5)
    edge = 0.7 if x % 16 == 0 else 1.0
    return (int(120 * v * edge), int(80 * v * edge), int(45 * v * edge), 255)


def shadow_blob(x, y, w, h):
    # Black, opaque at the centre and fading to clear at the rim.
    u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
    d = math.sqrt(u * u + v * v) / 0.5
    return (0, 0, 0, int(255 * max(0.0, 1.0 - d) ** 0.5))


def taxi_map(x, y, w, h):
    # The continent's flight map: green land on blue sea, a parchment rim.
    u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
    if max(abs(u), abs(v)) > 0.48:
        return (200, 180, 130, 255)
    land = u * u + v * v + 0.02 * math.sin(12 * u) * math.cos(9 * v) < 0.12
    return (70, 120, 50, 255) if land else (40, 70, 130, 255)


def specks(x, y, w, h):
    # The water's floating specks: a pale soft dot in the middle of each atlas cell
    # (cells of 51/256 of the picture's edge).
    cell = w * 51.0 / 256.0
    u = (x + 0.5) / cell % 1.0 - 0.5
    v = (y + 0.5) / cell % 1.0 - 0.5
    inside = max(0.0, 1.0 - math.sqrt(u * u + v * v) / 0.35)
    return (225, 235, 230, int(255 * inside))


# The map's textures (below STAGE/texture): the terrain's two layers, which the map's
# tiles name, the detail doodads', the footprint's, the water specks' and the hut's, and
# the frames of the water, which the client numbers from 1.
TEXTURES = {
    "Tileset\\Sample\\Grass.tga": (128, 128, grass),
    "Tileset\\Sample\\Rock.tga": (128, 128, rock),
    "World\\NoDXT\\Detail\\Sample\\Tuft.tga": (32, 32, tuft),
    "World\\NoDXT\\Detail\\Sample\\Flower.tga": (32, 32, flower),
    "Textures\\Footprint.tga": (32, 32, footprint),
    "Textures\\WaterPoop02.tga": (64, 64, specks),
    # The hut's walls, roof and floor.
    "World\\wmo\\Sample\\Brick.tga": (64, 64, brick),
    "World\\wmo\\Sample\\Thatch.tga": (64, 64, thatch),
    "World\\wmo\\Sample\\Planks.tga": (64, 64, planks),
}
TEXTURES.update({"XTextures\\river\\lake_a.%d.tga" % (n + 1): (64, 64, water(n)) for n in range(30)})
# The game objects' flat colours (sample_models.py), the items', spells' and corpse's
# (sample_unit_models.py), the units' figures' colour cells (sample_figures.py).
TEXTURES.update(sample_models.textures())
TEXTURES.update(sample_unit_models.textures())
TEXTURES.update(sample_figures.textures(sample_figures.figures()))
# The spell effects' colours, the character's body layers and the start shirt's.
TEXTURES.update(sample_visual_models.textures())
# The pet's and the sleep model's colours.
TEXTURES.update(sample_screen_media.textures())
# The blob shadow below units and models.
TEXTURES.update({"Textures\\ShadowBlob.tga": (64, 64, shadow_blob)})
# The sample continent's taxi map.
TEXTURES.update({"Textures\\TaxiMaps\\TaxiMap00.tga": (512, 512, taxi_map)})


# The sky's discs and glares: round, clear outside, the glares fading from the centre.
def disc(colour, radius):
    def paint(x, y, w, h):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        r = math.hypot(u, v) / radius
        a = 255 if r <= 0.9 else int(max(0.0, 1.0 - (r - 0.9) / 0.1) * 255)
        return colour + (a,)
    return paint


def glare(colour):
    def paint(x, y, w, h):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        f = max(0.0, 1.0 - math.hypot(u, v) * 2.0)
        return colour + (int(255 * f * f),)
    return paint


TEXTURES.update({
    "Textures\\sunCenter.tga": (64, 64, disc((255, 250, 230), 0.5)),
    "Textures\\moon.tga": (64, 64, disc((215, 215, 225), 0.45)),
    "Textures\\moon02.tga": (64, 64, disc((170, 190, 230), 0.35)),
    "Textures\\sunGlare.tga": (64, 64, glare((255, 240, 200))),
    "Textures\\moonGlare.tga": (64, 64, glare((180, 190, 220))),
})

# The minimap's tiles of the nine streamed areas (31-33 on both axes), each a field
# with its own shade, and the name table that maps "Sample\mapX_Y.qep" to them.
MINIMAP_AREAS = [(x, y) for y in range(31, 34) for x in range(31, 34)]


def minimap_tile(ax, ay):
    def paint(x, y, w, h):
        border = x == 0 or y == 0
        shade = 0.6 if border else 0.8 + 0.05 * ((ax + ay) % 3)
        return (int(70 * shade), int(140 * shade), int(60 * shade), 255)
    return paint


TEXTURES.update({"Textures\\Minimap\\Sample_%d_%d.tga" % (x, y): (64, 64, minimap_tile(x, y))
                 for x, y in MINIMAP_AREAS})
MINIMAP_TRANSLATE = "dir: Sample\r\n" + "".join(
    "Sample\\map%d_%d.qep\tSample_%d_%d.tga\r\n" % (x, y, x, y) for x, y in MINIMAP_AREAS)


# ---- The minimap frame and its points: the mask that cuts the tiles to a circle
# (white, clear outside), and the 4 x 4 sheets of point-of-interest icons and blips
# (one coloured dot a 32 x 32 cell).
def minimap_mask(x, y, w, h):
    r = math.hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5)
    return (255, 255, 255, 255 if r <= 0.49 else 0)


def icon_sheet(colours):
    def paint(x, y, w, h):
        cell = (y // 32) * 4 + x // 32
        u, v = (x % 32 + 0.5) / 32 - 0.5, (y % 32 + 0.5) / 32 - 0.5
        if cell >= len(colours) or math.hypot(u, v) > 0.3:
            return (0, 0, 0, 0)
        return colours[cell] + (255,)
    return paint


POI_COLOURS = [(230, 200, 60), (200, 120, 40), (160, 160, 220), (220, 220, 220), (120, 200, 120),
               (250, 230, 20), (200, 60, 60), (240, 240, 240)]
# Resources, tracked creatures, pets, quest givers, party members.
BLIP_COLOURS = [(60, 200, 60), (230, 200, 40), (60, 200, 200), (250, 230, 20), (60, 120, 250)]

# The tiles get a checker of 4-texel squares (about 33 yards) so that a zoom shows.
def minimap_checked_tile(ax, ay):
    plain = minimap_tile(ax, ay)

    def paint(x, y, w, h):
        r, g, b, a = plain(x, y, w, h)
        if (x // 4 + y // 4) % 2:
            return (r, g, b, a)
        return (int(r * 0.5), int(g * 0.5), int(b * 0.5), a)
    return paint


TEXTURES.update({"Textures\\Minimap\\Sample_%d_%d.tga" % (x, y): (64, 64, minimap_checked_tile(x, y))
                 for x, y in MINIMAP_AREAS})
TEXTURES.update({"Textures\\MinimapMask.tga": (128, 128, minimap_mask)})
PICTURES.update({"Minimap\\POIIcons.tga": (128, 128, icon_sheet(POI_COLOURS)),
                 "Minimap\\ObjectIcons.tga": (128, 128, icon_sheet(BLIP_COLOURS))})

# Sound name (below Sound\) -> (seconds, [(frequency, amplitude)], fade seconds).
SOUNDS = {
    "Music\\GlueScreenMusic.wav": (6.0, [(220.0, 0.20), (277.2, 0.15), (329.6, 0.15)], 1.0),
    "Interface\\GlueButtonClick.wav": (0.08, [(880.0, 0.5), (1320.0, 0.2)], 0.05),
    # The world's sounds (SampleWorldTables.cpp): short steps and swings, the loops of
    # the pond and the torch, the human's spoken errors and cheer.
    "Character\\Footsteps\\FootstepGround.wav": (0.12, [(110.0, 0.4), (170.0, 0.2)], 0.08),
    "Character\\Footsteps\\FootstepSplash.wav": (0.2, [(520.0, 0.2), (790.0, 0.15)], 0.15),
    "Item\\Weapons\\WeaponSwing.wav": (0.25, [(300.0, 0.3), (450.0, 0.2)], 0.2),
    "Item\\Weapons\\WeaponSwingCrit.wav": (0.3, [(250.0, 0.35), (375.0, 0.25)], 0.25),
    "Ambience\\Water\\WaterStill.wav": (2.0, [(200.0, 0.08), (203.0, 0.08), (401.0, 0.04)], 0.01),
    "Doodad\\Torch.wav": (2.0, [(90.0, 0.12), (93.0, 0.1), (181.0, 0.05)], 0.01),
    "Character\\Human\\Error1.wav": (0.4, [(196.0, 0.3), (294.0, 0.15)], 0.1),
    "Character\\Human\\Error2.wav": (0.4, [(220.0, 0.3), (330.0, 0.15)], 0.1),
    "Character\\Human\\ErrorAnnoyed1.wav": (0.5, [(247.0, 0.35)], 0.1),
    "Character\\Human\\ErrorAnnoyed2.wav": (0.5, [(262.0, 0.35)], 0.1),
    "Character\\Human\\ErrorAnnoyed3.wav": (0.5, [(277.0, 0.35)], 0.1),
    "Character\\Human\\Cheer.wav": (0.6, [(392.0, 0.3), (494.0, 0.2), (587.0, 0.15)], 0.2),
    # The spell visuals' and the units' sounds (SampleVisualTables.cpp): the bolt's
    # cast, flight and impact, the creatures' swings, wounds, deaths, steps and thuds,
    # the cloth of the shirt.
    "Spells\\Sample\\BoltCast.wav": (0.5, [(660.0, 0.2), (990.0, 0.1)], 0.2),
    "Spells\\Sample\\BoltMissile.wav": (1.0, [(520.0, 0.15), (523.0, 0.15)], 0.1),
    "Spells\\Sample\\BoltImpact.wav": (0.4, [(140.0, 0.4), (210.0, 0.2)], 0.3),
    "Creature\\Sample\\Attack.wav": (0.2, [(330.0, 0.3), (495.0, 0.15)], 0.1),
    "Creature\\Sample\\Wound.wav": (0.3, [(185.0, 0.35), (277.0, 0.15)], 0.2),
    "Creature\\Sample\\Death.wav": (0.8, [(147.0, 0.35), (98.0, 0.2)], 0.5),
    "Creature\\Sample\\Step.wav": (0.1, [(130.0, 0.3)], 0.06),
    "Creature\\Sample\\Thud.wav": (0.3, [(60.0, 0.5), (90.0, 0.2)], 0.25),
    "Creature\\Sample\\ThudWater.wav": (0.4, [(400.0, 0.2), (610.0, 0.15)], 0.3),
    "Item\\Sample\\Cloth.wav": (0.15, [(1200.0, 0.1), (1700.0, 0.05)], 0.1),
}
RATE = 22050


def targa(width, height, paint):
    # Type 2 (true colour), 32 bits with 8 alpha bits, top row first.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = paint(x, y, width, height)
            pixels += bytes((b, g, r, a))
    footer = struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    return header + bytes(pixels) + footer


def wave(seconds, partials, fade):
    count = int(seconds * RATE)
    samples = bytearray()
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.01, (seconds - t) / fade)
        value = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials) * envelope
        samples += struct.pack("<h", max(-32767, min(32767, int(value * 32767))))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write(stage, archive, name, data):
    path = os.path.join(stage, archive, *name.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main_into(stage):
    for name, (w, h, paint) in PICTURES.items():
        write(stage, "interface", "Interface\\" + name, targa(w, h, paint))
    for name, (w, h, paint) in MODEL_PICTURES.items():
        write(stage, "model", name, targa(w, h, paint))
    name, (w, h, paint) = PATCHED
    write(stage, "patch", "Interface\\" + name, targa(w, h, paint))
    for name, (w, h, paint) in TEXTURES.items():
        write(stage, "texture", name, targa(w, h, paint))
    write(stage, "texture", "Textures\\Minimap\\md5translate.txt", MINIMAP_TRANSLATE.encode("ascii"))
    for name, data in sample_screen_media.pictures().items():
        write(stage, "interface", name, data)
    for name, (seconds, partials, fade) in SOUNDS.items():
        write(stage, "sound", "Sound\\" + name, wave(seconds, partials, fade))
    return 0


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    return main_into(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
