"""The sample's item, spell and torch models: boxes of one flat colour each,
unshaded, on one bone ("Root") that each sequence moves, written as text models and
converted to the binary form the client reads (below STAGE/model), and the box writer
the other model modules share. The names and colours are SampleUnits.h's
(sample_units.py); their Targa textures go into sample_media.py's TEXTURES. The units'
figures and the corpse's skeleton are sample_figures.py's.

The guard's aura is a glow about the unit's feet rather than a box: an open shell
of upright faces around the body, its picture a warm light that fades out upwards
and towards the faces' edges, drawn additive and unshaded without writing depth, so
that the unit shows through it; it turns slowly while the aura lasts.

The torch beside the spawn (SampleWorld.h, sample_world.py), a map doodad, is a post
whose Stand raises the event that starts its looping sound ("$DSL" and the sound id).

The ghost's sky (the client's death clouds, drawn about the eye in place of the sky
while the player is a ghost) is a box around the camera seen from inside, of a dim
violet grey, that neither writes depth nor takes the fog: the world draws over it.
"""
import math
import os
import subprocess
import tempfile

import sample_units as units
import sample_world as world

WEAPON_FOLDER = "Item\\ObjectComponents\\Weapon"
SHIELD_FOLDER = "Item\\ObjectComponents\\Shield"
BAKED_FOLDER = "Textures\\BakedNpcTextures"

IDENTITY = (0.0, 0.0, 0.0, 1.0)
# Bowing: 30 degrees about y (forward is +x).
BOWED = (0.0, math.sin(math.pi / 12), 0.0, math.cos(math.pi / 12))


class Pose:
    """One key of the root bone: translation, rotation (quaternion x, y, z, w), scale."""

    def __init__(self, move=(0.0, 0.0, 0.0), turn=IDENTITY, scale=(1.0, 1.0, 1.0)):
        self.move, self.turn, self.scale = move, turn, scale


STANDING = Pose()


def squashed(pivot, factor):
    # Scaled in z about the pivot, then moved down so that the feet stay on the ground.
    return Pose(move=(0.0, 0.0, -pivot * (1.0 - factor)), scale=(1.0, 1.0, factor))


def bob(height):
    return Pose(move=(0.0, 0.0, height))


class Sequence:
    def __init__(self, name, start, end, keys, looping=True, move_speed=0.0, events=()):
        # keys: [(time from the start in ms, Pose)]; events: [(event name, time from the start)].
        self.name, self.start, self.end, self.keys = name, start, end, keys
        self.looping, self.move_speed, self.events = looping, move_speed, events


def still_sequences(name="Stand"):
    return chain([(name, 1000, [(0, STANDING), (1000, STANDING)], True, 0.0, ())])


def chain(table):
    sequences, at = [], 0
    for name, length, keys, looping, speed, events in table:
        sequences.append(Sequence(name, at, at + length, keys, looping, speed, events))
        at += length + 100
    return sequences


class Model:
    def __init__(self, name, folder, colour, lo, hi, sequences, pivot=(0.0, 0.0, 0.0), attachments=(),
                 radius=None, layer_flags=(), shape=None):
        # attachments: [(attachment id, position)]; radius: the bounds radius when not the box's;
        # layer_flags: the material layer's further flags ("NoDepthSet", "Unfogged"); shape:
        # (vertices, triangles) in place of the box from lo to hi.
        self.name, self.folder, self.colour, self.lo, self.hi = name, folder, colour, lo, hi
        self.sequences, self.pivot, self.attachments, self.radius = sequences, pivot, attachments, radius
        self.layer_flags, self.shape = layer_flags, shape

    def texture(self):
        return "%s\\%s.tga" % (self.folder, self.name)


def file_part(path):
    folder, _, name = path.rpartition("\\")
    return folder, name[:-4]


def models():
    """Every model of the module."""
    result = [Model(units.ITEM_MODEL_SWORD[:-4], WEAPON_FOLDER, units.ITEM_COLOUR_SWORD, (-0.05, -0.05, -0.1),
                        (0.05, 0.05, 1.1), still_sequences())]
    result.append(Model(units.ITEM_MODEL_SHIELD[:-4], SHIELD_FOLDER, units.ITEM_COLOUR_SHIELD, (-0.4, 0.0, -0.4),
                        (0.4, 0.08, 0.4), still_sequences()))
    # The area effect: a flat square whose bounds radius is its own radius of the
    # effect table, so that the client scales it to the server's radius.
    folder, name = file_part(units.SPELL_MODEL_AREA)
    r = units.SPELL_AREA_RADIUS
    result.append(Model(name, folder, units.SPELL_COLOUR_AREA, (-r, -r, 0.0), (r, r, 0.1), still_sequences(),
                        radius=r))
    result += interaction_icons()
    result += minimap_arrows()
    folder, name = file_part(DEATH_CLOUDS_MODEL)
    h = DEATH_CLOUDS_HALF_SIZE
    result.append(Model(name, folder, DEATH_CLOUDS_COLOUR, (-h, -h, -h), (h, h, h), still_sequences(),
                        layer_flags=("NoDepthSet", "Unfogged")))
    folder, name = file_part(world.TORCH_MODEL)
    lit = (("$DSL%d" % world.SOUND_TORCH, 100),)
    torch = chain([("Stand", 1000, [(0, STANDING), (1000, STANDING)], True, 0.0, lit)])
    result.append(Model(name, folder, world.TORCH_COLOUR, (-0.08, -0.08, 0.0), (0.08, 0.08, 1.6), torch))
    return result


# The interaction icons over units (the client's table names them): an upright bar
# for the talk icons, a wide block for the question marks. Stand (animation 0) shrinks
# an icon to nothing, Death (animation 1) shows it turning.
ICON_FOLDER = "Interface\\Buttons"
ICONS = [("TalkToMe", 0xFFD200, False), ("TalkToMeQuestion_Grey", 0x909090, True), ("TalkToMeGrey", 0x909090, False),
         ("TalkToMeGreen", 0x40D040, False), ("TalkToMeBlue", 0x4080FF, False),
         ("TalkToMeQuestionMark", 0xFFD200, True)]
HIDDEN = Pose(scale=(0.001, 0.001, 0.001))
HALF_TURN = (0.0, 0.0, 1.0, 0.0)
WHOLE_TURN = (0.0, 0.0, 0.0, -1.0)


# The ghost's sky: where the client looks for it, its colour, the box's half size in
# yards (well inside the far clip).
DEATH_CLOUDS_MODEL = "Environments\\Stars\\DeathClouds.mdx"
DEATH_CLOUDS_COLOUR = 0x706088
DEATH_CLOUDS_HALF_SIZE = 40.0


def interaction_icons():
    sequences = chain([("Stand", 1000, [(0, HIDDEN), (1000, HIDDEN)], True, 0.0, ()),
                       ("Death", 2000, [(0, STANDING), (1000, Pose(turn=HALF_TURN)), (2000, Pose(turn=WHOLE_TURN))],
                        True, 0.0, ())])
    icons = []
    for name, colour, wide in ICONS:
        half = 0.15 if wide else 0.06
        icons.append(Model(name, ICON_FOLDER, colour, (-half, -0.06, 0.0), (half, 0.06, 0.35), sequences))
    return icons


# The minimap's arrows, where its frame looks for them: flat wedges in the map's plane
# pointing up (north, the way a facing of 0 points), in the frame's screen units (a
# diagonal of the screen is 1). The player's is drawn at its size; the rim arrow, which
# the frame draws at 0.4, has Stand for a party member and Death, Spell and Stop for a
# point above, level with and below the player (larger, as is, smaller).
MINIMAP_FOLDER = "Interface\\Minimap"
MINIMAP_ARROWS = [("MinimapArrow", 0xF8F8F8, 0.013, False), ("Rotating-MinimapArrow", 0xFFD200, 0.03, True)]


def wedge(length):
    """An arrowhead about the origin, its tip up (+y) and its back notched."""
    half = length / 2
    vertices = [(0.0, half, 0.0), (-0.4 * length, -half, 0.0), (0.0, -0.25 * half, 0.0), (0.4 * length, -half, 0.0)]
    return vertices, [0, 1, 2, 0, 2, 3]


def minimap_arrows():
    still = lambda pose: [(0, pose), (1000, pose)]
    rim = chain([("Stand", 1000, still(STANDING), True, 0.0, ()),
                 ("Death", 1000, still(Pose(scale=(1.25, 1.25, 1.0))), True, 0.0, ()),
                 ("Spell", 1000, still(STANDING), True, 0.0, ()),
                 ("Stop", 1000, still(Pose(scale=(0.75, 0.75, 1.0))), True, 0.0, ())])
    arrows = []
    for name, colour, length, rotating in MINIMAP_ARROWS:
        shape = wedge(length)
        lo, hi, _ = bounds(shape[0])
        arrows.append(Model(name, MINIMAP_FOLDER, colour, lo, hi, rim if rotating else still_sequences(),
                            shape=shape))
    return arrows


# The aura's shell: its faces about the base point, radius and height in yards, and
# the time of one turn.
AURA_FACES, AURA_RADIUS, AURA_HEIGHT, AURA_TURN_MS = 10, 0.55, 1.9, 6000


def aura_glow(rgb):
    # Brightest at the bottom, fading out upwards and to each face's edges.
    def paint(x, y, w, h):
        up = (y + 0.5) / h
        across = 1.0 - abs((x + 0.5) / w - 0.5) * 2.0
        return rgb + (int(220 * (1.0 - up) ** 1.5 * (0.35 + 0.65 * across)),)
    return paint


def aura_text():
    folder, name = file_part(units.SPELL_MODEL_AURA)
    r, top = AURA_RADIUS, AURA_HEIGHT
    ring = [(r * math.cos(2 * math.pi * k / AURA_FACES), r * math.sin(2 * math.pi * k / AURA_FACES))
            for k in range(AURA_FACES)]
    vertices, coords, triangles = [], [], []
    for k in range(AURA_FACES):
        (x0, y0), (x1, y1) = ring[k], ring[(k + 1) % AURA_FACES]
        base = len(vertices)
        vertices += [(x0, y0, 0.0), (x1, y1, 0.0), (x1, y1, top), (x0, y0, top)]
        # The picture's top row (v 0) at the bottom of the face.
        coords += [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
        triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    lo, hi, radius = bounds(vertices)
    quarter = AURA_TURN_MS // 4
    keys = [(q * quarter, (0.0, 0.0, math.sin(q * math.pi / 4), math.cos(q * math.pi / 4))) for q in range(5)]
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "%s" {' % name, "\tNumGeosets 1,", "\tNumBones 1,"]
    lines += extent_lines("\t", lo, hi, radius) + ["}", "Sequences 1 {", '\tAnim "Stand" {',
                                                   "\t\tInterval { 0, %d }," % AURA_TURN_MS]
    lines += extent_lines("\t\t", lo, hi, radius) + ["\t}", "}", "Textures 1 {", "\tBitmap {",
                                                      '\t\tImage "%s\\%s.tga",' % (folder, name), "\t}", "}"]
    lines += ["Materials 1 {", "\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode Additive,", "\t\t\tUnshaded,",
              "\t\t\tTwoSided,", "\t\t\tNoDepthSet,", "\t\t\tstatic TextureID 0,", "\t\t}", "\t}", "}"]
    lines += ["Geoset {", "\tVertices %d {" % len(vertices)] + ["\t\t%s," % vec(v) for v in vertices]
    lines += ["\t}", "\tNormals %d {" % len(vertices)] + ["\t\t{ 0, 0, 1 }," for _ in vertices]
    lines += ["\t}", "\tTVertices %d {" % len(vertices)] + ["\t\t%s," % vec(uv) for uv in coords]
    lines += ["\t}", "\tVertexGroup {"] + ["\t\t0," for _ in vertices]
    lines += ["\t}", "\tBatches 1 %d {" % len(triangles),
              "\t\tTriangles { { %s }, }" % ", ".join(str(t) for t in triangles), "\t}",
              "\tGroups 1 1 {", "\t\tMatrices { 0, },", "\t}", "\tBoneIndices %d {" % len(vertices)]
    lines += ["\t\t0x00000000," for _ in vertices] + ["\t}", "\tBoneWeights %d {" % len(vertices)]
    lines += ["\t\t0x000000FF," for _ in vertices] + ["\t}"]
    lines += extent_lines("\t", lo, hi, radius) + ["\tMaterialID 0,", "\tSelectionGroup 0,", "}"]
    lines += ['Bone "Root" {', "\tObjectId 0,", "\tGeosetId 0,", "\tGeosetAnimId None,"]
    lines += track("Rotation", keys) + ["}", "PivotPoints 1 {", "\t{ 0, 0, 0 },", "}"]
    return "\n".join(lines) + "\n"


def paint(rgb):
    def flat(x, y, w, h):
        return rgb + (255,)
    return flat


def textures():
    """Targa name -> (width, height, painter) for sample_media's TEXTURES: the models'
    and the armed villager's baked texture."""
    result = {m.texture(): (8, 8, paint(units.rgb(m.colour))) for m in models()}
    folder, name = file_part(units.SPELL_MODEL_AURA)
    result["%s\\%s.tga" % (folder, name)] = (32, 32, aura_glow(units.rgb(units.SPELL_COLOUR_AURA)))
    baked = "%s\\%s" % (BAKED_FOLDER, units.UNIT_BAKED_TEXTURE_ARMED)
    result[baked] = (8, 8, paint(units.rgb(units.UNIT_COLOUR_VILLAGER)))
    return result


def rotate(q, v):
    x, y, z, w = q
    # v + 2w (q x v) + 2 q x (q x v)
    cx, cy, cz = y * v[2] - z * v[1], z * v[0] - x * v[2], x * v[1] - y * v[0]
    dx, dy, dz = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return (v[0] + 2 * (w * cx + dx), v[1] + 2 * (w * cy + dy), v[2] + 2 * (w * cz + dz))


def posed(pose, pivot, v):
    # Scaled and turned about the pivot, then moved.
    local = tuple((c - p) * s for c, p, s in zip(v, pivot, pose.scale))
    turned = rotate(pose.turn, local)
    return tuple(t + p + m for t, p, m in zip(turned, pivot, pose.move))


def corners(lo, hi):
    return [(x, y, z) for z in (lo[2], hi[2]) for y in (lo[1], hi[1]) for x in (lo[0], hi[0])]


def bounds(points):
    """The box of the points and the radius of its sphere: the client's sphere is
    about the box's middle, so the radius is the farthest point's distance from there
    (from the origin, a figure standing on it would have a sphere twice its size)."""
    lo = tuple(min(p[i] for p in points) for i in range(3))
    hi = tuple(max(p[i] for p in points) for i in range(3))
    mid = tuple((a + b) / 2 for a, b in zip(lo, hi))
    return lo, hi, max(math.sqrt(sum((c - m) ** 2 for c, m in zip(p, mid))) for p in points)


def vec(values):
    return "{ " + ", ".join("%.6g" % v for v in values) + " }"


def extent_lines(indent, lo, hi, radius):
    return ["%sMinimumExtent %s," % (indent, vec(lo)), "%sMaximumExtent %s," % (indent, vec(hi)),
            "%sBoundsRadius %.6g," % (indent, radius)]


def track(name, keys):
    lines = ["\t%s %d {" % (name, len(keys)), "\t\tLinear,"]
    lines += ["\t\t%d: %s," % (t, vec(v)) for t, v in keys]
    return lines + ["\t}"]


def camera_lines(camera):
    """A camera block: (name, position, target, vertical field of view)."""
    name, position, target, fov = camera
    return ['Camera "%s" {' % name, "\tPosition %s," % vec(position), "\tFieldOfView %.6g," % fov,
            "\tFarClip 20,", "\tNearClip 0.1,", "\tTarget {", "\t\tPosition %s," % vec(target), "\t}", "}"]


# The faces of the box (corner indices as corners orders them), two triangles each.
BOX_TRIANGLES = [i for a, b, c, d in [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4),
                                      (1, 5, 7, 3)] for i in (a, b, c, a, c, d)]


def model_text(m):
    box, triangles = m.shape or (corners(m.lo, m.hi), BOX_TRIANGLES)
    whole = bounds(box)
    radius = m.radius if m.radius is not None else whole[2]
    attachments = list(m.attachments)
    events = sorted({name for s in m.sequences for name, _ in s.events})
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "%s" {' % m.name, "\tNumGeosets 1,", "\tNumBones 1,"]
    if attachments:
        lines.append("\tNumAttachments %d," % len(attachments))
    if events:
        lines.append("\tNumEvents %d," % len(events))
    lines += extent_lines("\t", whole[0], whole[1], radius) + ["}", "Sequences %d {" % len(m.sequences)]
    for s in m.sequences:
        lo, hi, r = bounds([posed(pose, m.pivot, c) for _, pose in s.keys for c in box])
        lines += ['\tAnim "%s" {' % s.name, "\t\tInterval { %d, %d }," % (s.start, s.end)]
        if not s.looping:
            lines.append("\t\tNonLooping,")
        if s.move_speed:
            lines.append("\t\tMoveSpeed %.6g," % s.move_speed)
        lines += extent_lines("\t\t", lo, hi, m.radius if m.radius is not None else r) + ["\t}"]
    lines += ["}", "Textures 1 {", "\tBitmap {", '\t\tImage "%s",' % m.texture(), "\t}", "}",
              "Materials 1 {", "\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode None,", "\t\t\tUnshaded,",
              "\t\t\tTwoSided,"] + ["\t\t\t%s," % flag for flag in m.layer_flags]
    lines += ["\t\t\tstatic TextureID 0,", "\t\t}", "\t}", "}", "Geoset {", "\tVertices %d {" % len(box)]
    lines += ["\t\t%s," % vec(c) for c in box]
    lines += ["\t}", "\tNormals %d {" % len(box)] + ["\t\t{ 0, 0, 1 }," for _ in box]
    lines += ["\t}", "\tTVertices %d {" % len(box)] + ["\t\t{ 0.5, 0.5 }," for _ in box]
    lines += ["\t}", "\tVertexGroup {"] + ["\t\t0," for _ in box]
    lines += ["\t}", "\tBatches 1 %d {" % len(triangles),
              "\t\tTriangles { { %s }, }" % ", ".join(str(t) for t in triangles), "\t}",
              "\tGroups 1 1 {", "\t\tMatrices { 0, },", "\t}", "\tBoneIndices %d {" % len(box)] + ["\t\t0x00000000," for _ in box]
    lines += ["\t}", "\tBoneWeights %d {" % len(box)] + ["\t\t0x000000FF," for _ in box]
    lines += ["\t}"] + extent_lines("\t", whole[0], whole[1], radius) + ["\tMaterialID 0,", "\tSelectionGroup 0,", "}"]
    keys = [(s.start + t, pose) for s in m.sequences for t, pose in s.keys]
    lines += ['Bone "Root" {', "\tObjectId 0,", "\tGeosetId 0,", "\tGeosetAnimId None,"]
    lines += track("Translation", [(t, p.move) for t, p in keys])
    lines += track("Rotation", [(t, p.turn) for t, p in keys])
    lines += track("Scaling", [(t, p.scale) for t, p in keys])
    lines += ["}"]
    pivots = [m.pivot]
    for i, (attachment_id, position) in enumerate(attachments):
        lines += ['Attachment "Point%d" {' % attachment_id, "\tObjectId %d," % (i + 1), "\tParent 0,",
                  "\tAttachmentID %d," % attachment_id, "}"]
        pivots.append(position)
    for i, name in enumerate(events):
        times = sorted(s.start + t for s in m.sequences for n, t in s.events if n == name)
        lines += ['EventObject "%s" {' % name, "\tObjectId %d," % (len(pivots)), "\tParent 0,",
                  "\tEventTrack %d {" % len(times)] + ["\t\t%d," % t for t in times] + ["\t}", "}"]
        # The feet: left (+y) and right (-y) on the ground.
        pivots.append((0.0, 0.2 if name[2] == "L" else -0.2, 0.0))
    lines += ["PivotPoints %d {" % len(pivots)] + ["\t%s," % vec(p) for p in pivots] + ["}"]
    return "\n".join(lines) + "\n"


def write_models(stage, mdlconvert, timeout):
    with tempfile.TemporaryDirectory() as work:
        for m in models():
            out = os.path.join(stage, "model", *m.folder.split("\\"))
            os.makedirs(out, exist_ok=True)
            text = os.path.join(work, m.name + ".mdl")
            with open(text, "w") as f:
                f.write(model_text(m))
            subprocess.run([mdlconvert, text, os.path.join(out, m.name + ".mdx")], check=True, timeout=timeout)
        folder, name = file_part(units.SPELL_MODEL_AURA)
        out = os.path.join(stage, "model", *folder.split("\\"))
        os.makedirs(out, exist_ok=True)
        text = os.path.join(work, name + ".mdl")
        with open(text, "w") as f:
            f.write(aura_text())
        subprocess.run([mdlconvert, text, os.path.join(out, name + ".mdx")], check=True, timeout=timeout)
