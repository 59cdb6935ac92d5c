"""The sample's unit figures: boxes on a skeleton, written as text models (bones with
parents and pivots, one skinned geoset a box, each on its bone) so that a unit reads as
what it is from across the clearing: a person with head, body, arms and legs (thigh and
shin), a beast on four legs with a snout, a horse with neck, head and tail. Forward is
+x, the left side +y, up +z; the feet stand on z 0.

Every sequence keys every bone (rotation, translation and, for the root, scaling) at
its start, its end and its own moments: the limbs swing on Walk and Run, the arms
strike on the attacks and rise on a cast, a person kneels to sit and lies on its back
dead, a beast sits on its haunches and lies on its side, a rider sits astride.

A flat figure's picture is 8 x 8 texels of four colour cells (the unit's colour, a
dusk purple, a pale one and a near black); each part takes one cell's centre.
"""
import math
import os
import subprocess
import tempfile

import sample_models as models
import sample_spells as spells
import sample_unit_models as um
import sample_units as units

# The cells of a flat figure's picture.
MAIN, DARK, LIGHT, BLACK = 0, 1, 2, 3


def about(axis, degrees):
    half = math.radians(degrees) / 2.0
    s = math.sin(half)
    return (s if axis == "x" else 0.0, s if axis == "y" else 0.0, s if axis == "z" else 0.0, math.cos(half))


def times(a, b):
    """The rotation b, then a."""
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


# A leg or arm swung forward (its lower end to +x) is a negative turn about y; a body
# leaning forward (its top to +x) a positive one.
def swing(degrees):
    return um.Pose(turn=about("y", -degrees))


def spread(side, degrees, forward=0.0):
    # Out to its side (+y left, -y right), then swung forward.
    return um.Pose(turn=times(about("y", -forward), about("x", side * degrees)))


class Figure:
    """bones: [(name, parent index or None, pivot)]; parts: [(bone index, lo, hi, cell)];
    table: [(sequence, length, [(time, {bone name: Pose})], looping, move speed, events)];
    attachments: [(attachment id, bone index, position)]."""

    def __init__(self, name, folder, colour, bones, parts, table, attachments=()):
        self.name, self.folder, self.colour = name, folder, colour
        self.bones, self.parts, self.attachments = bones, parts, list(attachments)
        self.sequences = um.chain(table)
        # A display's skin (a texture name in the model's folder) that the client puts in
        # the model's first creature-skin slot; the model's own picture is then bare.
        self.skin = None

    def texture(self):
        return "%s\\%s.tga" % (self.folder, self.name)

    def skin_texture(self):
        return "%s\\%s.tga" % (self.folder, self.skin)


# The colour of a skinned figure's own picture, seen only while no skin is put on:
# a grey no unit wears.
BARE_COLOUR = (0x60, 0x60, 0x60)
# The model's first creature-skin slot.
CREATURE_SKIN_SLOT = 11

# The cells after the unit's own colour, the same for every figure: trousers, ears
# and tails, faces, snouts and tusks, eyes, noses and hooves. None of them reads as
# grass, lit or shadowed.
SHARED_CELLS = [(70, 44, 96), (230, 214, 190), (24, 20, 18)]


def cell_colours(rgb):
    return [rgb] + SHARED_CELLS


def painter(rgb):
    colours = cell_colours(rgb)

    def paint(x, y, w, h):
        return colours[x * 4 // w] + (255,)
    return paint


def cell_uv(cell):
    return ((cell + 0.5) / 4.0, 0.5)


def pose_of(keys_at, bone):
    return keys_at.get(bone, um.STANDING)


def place(figure, poses, bone, point):
    """point of bone in the model's frame under poses {bone name: Pose}."""
    while bone is not None:
        name, parent, pivot = figure.bones[bone]
        point = um.posed(pose_of(poses, name), pivot, point)
        bone = parent
    return point


def sequence_bounds(figure, sequence):
    points = [place(figure, poses, bone, c) for _, poses in sequence.keys
              for bone, lo, hi, _ in figure.parts for c in um.corners(lo, hi)]
    return um.bounds(points)


def whole_bounds(figure):
    each = [sequence_bounds(figure, s) for s in figure.sequences]
    lo, hi, _ = um.bounds([b[0] for b in each] + [b[1] for b in each])
    return lo, hi, max(b[2] for b in each)


# The faces of a box (corner indices as sample_unit_models.corners orders them).
FACES = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]


def box_geoset(bone, lo, hi, material, group, uvs):
    """A box on bone; uvs(face) gives the four corners' texture coordinates. It is
    skinned (each vertex on the bone): the character code merges a dressed figure's
    geosets of one material into one, which a rigid geoset would draw wholly on the
    first part's bone, the legs and arms frozen to the body."""
    box = um.corners(lo, hi)
    vertices, coords, triangles = [], [], []
    for n, face in enumerate(FACES):
        base = len(vertices)
        vertices += [box[i] for i in face]
        coords += uvs(n)
        triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    vec = um.vec
    lines = ["Geoset {", "\tVertices %d {" % len(vertices)] + ["\t\t%s," % vec(v) for v in vertices]
    lines += ["\t}", "\tNormals %d {" % len(vertices)] + ["\t\t{ 0, 0, 1 }," for _ in vertices]
    lines += ["\t}", "\tTVertices %d {" % len(vertices)] + ["\t\t%s," % vec(uv) for uv in coords]
    lines += ["\t}", "\tVertexGroup {"] + ["\t\t0," for _ in vertices]
    lines += ["\t}", "\tBatches 1 %d {" % len(triangles),
              "\t\tTriangles { { %s }, }" % ", ".join(str(t) for t in triangles), "\t}",
              "\tGroups 1 1 {", "\t\tMatrices { %d, }," % bone, "\t}", "\tBoneIndices %d {" % len(vertices)]
    lines += ["\t\t0x%08X," % bone for _ in vertices] + ["\t}", "\tBoneWeights %d {" % len(vertices)]
    lines += ["\t\t0x000000FF," for _ in vertices] + ["\t}"]
    lines += um.extent_lines("\t", *um.bounds(box))
    return lines + ["\tMaterialID %d," % material, "\tSelectionGroup %d," % group, "\tShaderSkin,", "}"]


def flat_geosets(figure):
    lines = []
    for bone, lo, hi, cell in figure.parts:
        uv = cell_uv(cell)
        lines += box_geoset(bone, lo, hi, 0, 0, lambda n: [uv] * 4)
    return lines


def flat_header(figure):
    skin = ["\t\tReplaceableId %d," % CREATURE_SKIN_SLOT] if figure.skin else []
    return ["Textures 1 {", "\tBitmap {", '\t\tImage "%s",' % figure.texture()] + skin + ["\t}", "}",
            "Materials 1 {", "\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode None,", "\t\t\tUnshaded,",
            "\t\t\tTwoSided,", "\t\t\tstatic TextureID 0,", "\t\t}", "\t}", "}"]


def model_text(figure, materials=None, geosets=None, extra_events=(), tail=()):
    """The text model; materials and geosets (lines) replace the flat picture's,
    extra_events are key objects [(name, bone index, position)], tail more lines."""
    events = sorted({name for s in figure.sequences for name, _ in s.events})
    geoset_lines = geosets if geosets is not None else flat_geosets(figure)
    whole = whole_bounds(figure)
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "%s" {' % figure.name,
             "\tNumGeosets %d," % sum(1 for line in geoset_lines if line == "Geoset {"),
             "\tNumBones %d," % len(figure.bones)]
    if figure.attachments:
        lines.append("\tNumAttachments %d," % len(figure.attachments))
    if events or extra_events:
        lines.append("\tNumEvents %d," % (len(events) + len(extra_events)))
    lines += um.extent_lines("\t", *whole) + ["}", "Sequences %d {" % len(figure.sequences)]
    for s in figure.sequences:
        lines += ['\tAnim "%s" {' % s.name, "\t\tInterval { %d, %d }," % (s.start, s.end)]
        if not s.looping:
            lines.append("\t\tNonLooping,")
        if s.move_speed:
            lines.append("\t\tMoveSpeed %.6g," % s.move_speed)
        lines += um.extent_lines("\t\t", *sequence_bounds(figure, s)) + ["\t}"]
    lines += ["}"] + (materials if materials is not None else flat_header(figure)) + geoset_lines
    for index, (name, parent, _) in enumerate(figure.bones):
        keys = [(s.start + t, pose_of(poses, name)) for s in figure.sequences for t, poses in s.keys]
        lines += ['Bone "%s" {' % name, "\tObjectId %d," % index]
        if parent is not None:
            lines.append("\tParent %d," % parent)
        lines += ["\tGeosetId Multiple,", "\tGeosetAnimId None,"]
        lines += um.track("Translation", [(t, p.move) for t, p in keys])
        lines += um.track("Rotation", [(t, p.turn) for t, p in keys])
        lines += um.track("Scaling", [(t, p.scale) for t, p in keys]) + ["}"]
    pivots = [pivot for _, _, pivot in figure.bones]
    for attachment_id, bone, position in figure.attachments:
        lines += ['Attachment "Point%d" {' % attachment_id, "\tObjectId %d," % len(pivots), "\tParent %d," % bone,
                  "\tAttachmentID %d," % attachment_id, "}"]
        pivots.append(position)
    for name in events:
        times_of = sorted(s.start + t for s in figure.sequences for n, t in s.events if n == name)
        lines += ['EventObject "%s" {' % name, "\tObjectId %d," % len(pivots), "\tParent 0,",
                  "\tEventTrack %d {" % len(times_of)] + ["\t\t%d," % t for t in times_of] + ["\t}", "}"]
        # The feet: left (+y) and right (-y) on the ground; any other event at the origin.
        pivots.append((0.0, {"L": 0.12, "R": -0.12}.get(name[2], 0.0), 0.0))
    for name, bone, position in extra_events:
        lines += ['EventObject "%s" {' % name, "\tObjectId %d," % len(pivots), "\tParent %d," % bone, "}"]
        pivots.append(position)
    lines += ["PivotPoints %d {" % len(pivots)] + ["\t%s," % um.vec(p) for p in pivots] + ["}"]
    return "\n".join(lines + list(tail)) + "\n"


# ---- People: 1.8 tall, the pelvis at 0.95.
ROOT, HEAD, ARM_L, ARM_R, THIGH_L, SHIN_L, THIGH_R, SHIN_R = range(8)
PERSON_BONES = [("Root", None, (0.0, 0.0, 0.95)), ("Head", ROOT, (0.0, 0.0, 1.48)),
                ("ArmL", ROOT, (0.0, 0.31, 1.42)), ("ArmR", ROOT, (0.0, -0.31, 1.42)),
                ("ThighL", ROOT, (0.0, 0.12, 0.95)), ("ShinL", THIGH_L, (0.0, 0.12, 0.5)),
                ("ThighR", ROOT, (0.0, -0.12, 0.95)), ("ShinR", THIGH_R, (0.0, -0.12, 0.5))]
# name -> (bone, lo, hi): the body's parts, mirrored for the right side.
PERSON_PARTS = [("torso", ROOT, (-0.14, -0.24, 0.9), (0.14, 0.24, 1.47)),
                ("head", HEAD, (-0.14, -0.13, 1.5), (0.15, 0.13, 1.8)),
                ("nose", HEAD, (0.15, -0.03, 1.58), (0.2, 0.03, 1.66)),
                ("arm", ARM_L, (-0.07, 0.25, 0.84), (0.07, 0.37, 1.46)),
                ("arm", ARM_R, (-0.07, -0.37, 0.84), (0.07, -0.25, 1.46)),
                ("thigh", THIGH_L, (-0.08, 0.03, 0.5), (0.08, 0.21, 0.95)),
                ("thigh", THIGH_R, (-0.08, -0.21, 0.5), (0.08, -0.03, 0.95)),
                ("shin", SHIN_L, (-0.07, 0.04, 0.06), (0.07, 0.2, 0.5)),
                ("shin", SHIN_R, (-0.07, -0.2, 0.06), (0.07, -0.04, 0.5)),
                ("foot", SHIN_L, (-0.07, 0.04, 0.0), (0.17, 0.2, 0.06)),
                ("foot", SHIN_R, (-0.07, -0.2, 0.0), (0.17, -0.04, 0.06))]
PERSON_CELLS = {"torso": MAIN, "head": LIGHT, "nose": LIGHT, "arm": MAIN, "thigh": DARK, "shin": DARK,
                "foot": BLACK}
# Shield (0), right hand (1), left hand (2), the effects' base at the feet (19) and left
# hand (21); over the head the floating name (22) and above it the interaction icon (18).
NAME_POINT, ICON_POINT, RIDER_NAME_POINT = 22, 18, 23
PERSON_ATTACHMENTS = [(0, ARM_L, (0.05, 0.42, 1.0)), (1, ARM_R, (0.08, -0.31, 0.86)), (2, ARM_L, (0.08, 0.31, 0.86)),
                      (19, ROOT, (0.0, 0.0, 0.0)), (21, ARM_L, (0.1, 0.31, 0.84)), (NAME_POINT, HEAD, (0.0, 0.0, 2.0)),
                      (ICON_POINT, HEAD, (0.0, 0.0, 2.45))]

# Lying on the back (the top to -x), lowered onto the ground.
ON_BACK = um.Pose(move=(0.0, 0.0, -0.8), turn=about("y", -90.0))


def walk_keys(thigh, shin, arm, bob):
    def at(phase):
        s = 1.0 if phase == 0 else -1.0
        return {"ThighL": swing(s * thigh), "ThighR": swing(-s * thigh), "ShinL": swing(-shin if s < 0 else 0.0),
                "ShinR": swing(-shin if s > 0 else 0.0), "ArmL": swing(-s * arm), "ArmR": swing(s * arm)}
    return at(0), at(1), {"Root": um.bob(bob)}


def stride(length, thigh, shin, arm, bob, lean=0.0):
    a, b, up = walk_keys(thigh, shin, arm, bob)
    root = um.Pose(turn=about("y", lean))
    raised = um.Pose(move=up["Root"].move, turn=root.turn)
    q = length // 4
    return [(0, dict(a, Root=root)), (q, dict(a, Root=raised)), (2 * q, dict(b, Root=root)),
            (3 * q, dict(b, Root=raised)), (length, dict(a, Root=root))]


KNEEL = {"Root": um.Pose(move=(0.0, 0.0, -0.42)), "ThighL": swing(90.0), "ShinL": swing(-90.0),
         "ShinR": swing(-90.0)}
ASTRIDE = {"Root": um.Pose(move=(0.0, 0.0, -0.95)), "ThighL": spread(1.0, 40.0, 70.0),
           "ThighR": spread(-1.0, 40.0, 70.0), "ShinL": swing(-60.0), "ShinR": swing(-60.0),
           "ArmL": swing(30.0), "ArmR": swing(30.0)}
READY = {"ArmL": swing(25.0), "ArmR": swing(40.0), "ThighL": swing(12.0), "ThighR": swing(-8.0)}


def strike(arm, wind, hit):
    return [(0, READY), (300, dict(READY, **{arm: swing(wind)})), (550, dict(READY, **{arm: swing(hit)})),
            (800, READY)]


def person_table():
    still = {}
    bowed = {"Root": um.Pose(turn=um.BOWED), "ArmL": swing(25.0), "ArmR": swing(25.0)}
    cast = {"ArmL": spread(1.0, 20.0, 150.0), "ArmR": spread(-1.0, 20.0, 150.0)}
    return [
        ("Stand", 1000, [(0, still), (1000, still)], True, 0.0, ()),
        ("Walk", 1000, stride(1000, 28.0, 35.0, 22.0, 0.05), True, 2.5, (("$FL0", 250), ("$FR0", 750))),
        ("Run", 700, stride(700, 45.0, 80.0, 45.0, 0.1, 12.0), True, 7.0, (("$FL0", 175), ("$FR0", 525))),
        ("Death", 1000, [(0, still), (400, {"Root": um.Pose(turn=about("y", -30.0))}), (1000, {"Root": ON_BACK})],
         False, 0.0, ()),
        ("Dead", 1000, [(0, {"Root": ON_BACK}), (1000, {"Root": ON_BACK})], True, 0.0, ()),
        ("SitGroundDown", 500, [(0, still), (500, KNEEL)], False, 0.0, ()),
        ("SitGround", 1000, [(0, KNEEL), (1000, KNEEL)], True, 0.0, ()),
        ("SitGroundUp", 500, [(0, KNEEL), (500, still)], False, 0.0, ()),
        ("EmoteWork", 1000, [(0, still), (500, bowed), (1000, still)], True, 0.0, ()),
        ("Mount", 1000, [(0, ASTRIDE), (1000, ASTRIDE)], True, 0.0, ()),
        ("AttackUnarmed", 800, strike("ArmR", 100.0, 20.0), False, 0.0, ()),
        ("Attack1H", 800, strike("ArmR", 150.0, 30.0), False, 0.0, ()),
        ("Attack2H", 800, strike("ArmR", 160.0, 40.0), False, 0.0, ()),
        ("ReadyUnarmed", 1000, [(0, READY), (1000, READY)], True, 0.0, ()),
        ("Ready1H", 1000, [(0, READY), (1000, READY)], True, 0.0, ()),
        ("SpellCast", 800, [(0, still), (300, cast), (600, cast), (800, still)], False, 0.0, ()),
        ("SpellPrecast", 1000, [(0, cast), (1000, cast)], True, 0.0, ()),
    ]


def person(path, colour, table=None, attachments=PERSON_ATTACHMENTS):
    folder, name = um.file_part(path)
    parts = [(bone, lo, hi, PERSON_CELLS[kind]) for kind, bone, lo, hi in PERSON_PARTS]
    return Figure(name, folder, colour, PERSON_BONES, parts, table or person_table(), attachments)


# ---- Beasts on four legs: the root at the hips, the head on its own bone.
class Beast:
    """length: the body's (x from -length/2), height: its top, legs: the legs' length,
    head: (length, height) of the head box, snout: its length."""

    def __init__(self, length, height, legs, head, snout, width=0.25, tusks=False, ears=0.0, tail=0.0):
        self.length, self.height, self.legs, self.head, self.snout = length, height, legs, head, snout
        self.width, self.tusks, self.ears, self.tail = width, tusks, ears, tail


BODY, NECK, FORE_L, FORE_R, HIND_L, HIND_R, TAIL = range(7)


def beast(path, colour, b, table=None, attachments=None):
    folder, name = um.file_part(path)
    width = b.width
    front, back, body_low = b.length / 2, -b.length / 2, b.legs
    leg_x, leg_y = b.length / 2 - 0.12, width * 0.65
    head_l, head_h = b.head
    neck = (front - 0.05, 0.0, b.height - 0.1)
    bones = [("Root", None, (back + 0.12, 0.0, body_low)), ("Head", BODY, neck),
             ("ForeL", BODY, (leg_x, leg_y, body_low)), ("ForeR", BODY, (leg_x, -leg_y, body_low)),
             ("HindL", BODY, (-leg_x, leg_y, body_low)), ("HindR", BODY, (-leg_x, -leg_y, body_low)),
             ("Tail", BODY, (back, 0.0, b.height - 0.05))]
    parts = [(BODY, (back, -width, body_low - 0.02), (front, width, b.height), MAIN)]
    head_lo = (front - 0.1, -width * 0.8, b.height - head_h * 0.75)
    head_hi = (front - 0.1 + head_l, width * 0.8, b.height + head_h * 0.25)
    parts.append((NECK, head_lo, head_hi, MAIN))
    mouth_low = head_lo[2] + 0.02
    parts.append((NECK, (head_hi[0], -width * 0.4, mouth_low), (head_hi[0] + b.snout, width * 0.4,
                                                                   mouth_low + head_h * 0.45), LIGHT))
    parts.append((NECK, (head_hi[0] + b.snout - 0.02, -width * 0.2, mouth_low + head_h * 0.2),
                  (head_hi[0] + b.snout + 0.01, width * 0.2, mouth_low + head_h * 0.4), BLACK))
    for side in (1.0, -1.0):
        eye_y = sorted((side * width * 0.45, side * width * 0.82))
        parts.append((NECK, (head_hi[0] - 0.08, eye_y[0], head_hi[2] - 0.1), (head_hi[0] - 0.02, eye_y[1],
                                                                              head_hi[2] - 0.05), BLACK))
        if b.tusks:
            y = sorted((side * width * 0.4, side * width * 0.55))
            parts.append((NECK, (head_hi[0] + b.snout * 0.3, y[0], mouth_low - 0.02),
                          (head_hi[0] + b.snout * 0.6, y[1], mouth_low + head_h * 0.6), LIGHT))
        if b.ears:
            y = sorted((side * width * 0.3, side * width * 0.7))
            parts.append((NECK, (head_lo[0] + 0.04, y[0], head_hi[2]), (head_lo[0] + 0.12, y[1],
                                                                       head_hi[2] + b.ears), DARK))
    for bone, x, y in ((FORE_L, leg_x, leg_y), (FORE_R, leg_x, -leg_y), (HIND_L, -leg_x, leg_y),
                       (HIND_R, -leg_x, -leg_y)):
        parts.append((bone, (x - 0.06, y - 0.055, 0.06), (x + 0.06, y + 0.055, body_low + 0.02), MAIN))
        parts.append((bone, (x - 0.065, y - 0.06, 0.0), (x + 0.065, y + 0.06, 0.06), BLACK))
    if b.tail:
        parts.append((TAIL, (back - b.tail, -0.04, b.height - 0.12), (back, 0.04, b.height - 0.02), DARK))
    point = [(0, BODY, (0.0, 0.0, b.height)), (1, NECK, (head_hi[0] + b.snout, -0.1, mouth_low)),
             (2, NECK, (head_hi[0] + b.snout, 0.1, mouth_low)), (21, NECK, (head_hi[0] + b.snout, 0.1, head_hi[2])),
             (NAME_POINT, BODY, (0.0, 0.0, head_hi[2] + 0.25)), (ICON_POINT, BODY, (0.0, 0.0, head_hi[2] + 0.7))]
    return Figure(name, folder, colour, bones, parts, table or beast_table(b), point if attachments is None
                  else attachments)


def trot(length, degrees, bob):
    a = {"ForeL": swing(degrees), "HindR": swing(degrees), "ForeR": swing(-degrees), "HindL": swing(-degrees)}
    b = {k: swing(-d) for k, d in (("ForeL", degrees), ("HindR", degrees), ("ForeR", -degrees),
                                   ("HindL", -degrees))}
    up = {"Root": um.bob(bob)}
    q = length // 4
    return [(0, a), (q, dict(a, **up)), (2 * q, b), (3 * q, dict(b, **up)), (length, a)]


def beast_table(b):
    still = {}
    # On its side (the left, +y, up), lowered onto the ground; sitting on its haunches.
    side = {"Root": um.Pose(move=(0.0, 0.0, b.width - b.legs), turn=about("x", 90.0))}
    sat = {"Root": um.Pose(move=(0.0, 0.0, -b.legs * 0.6), turn=about("y", -28.0)),
           "HindL": swing(70.0), "HindR": swing(70.0), "ForeL": swing(-28.0), "ForeR": swing(-28.0),
           "Head": um.Pose(turn=about("y", 25.0))}
    bite = {"Head": um.Pose(turn=about("y", 30.0)), "Root": um.Pose(move=(0.15, 0.0, 0.0))}
    rear = {"Head": um.Pose(turn=about("y", -20.0)), "ForeL": swing(25.0), "ForeR": swing(25.0)}
    attack = [(0, still), (300, rear), (500, bite), (800, still)]
    return [
        ("Stand", 1000, [(0, still), (1000, still)], True, 0.0, ()),
        ("Walk", 1000, trot(1000, 25.0, 0.03), True, 2.5, (("$FL0", 250), ("$FR0", 750))),
        ("Run", 600, trot(600, 40.0, 0.08), True, 7.0, (("$FL0", 150), ("$FR0", 450))),
        ("Death", 1000, [(0, still), (1000, side)], False, 0.0, ()),
        ("Dead", 1000, [(0, side), (1000, side)], True, 0.0, ()),
        ("SitGroundDown", 500, [(0, still), (500, sat)], False, 0.0, ()),
        ("SitGround", 1000, [(0, sat), (1000, sat)], True, 0.0, ()),
        ("SitGroundUp", 500, [(0, sat), (500, still)], False, 0.0, ()),
        ("EmoteWork", 1000, [(0, still), (500, bite), (1000, still)], True, 0.0, ()),
        ("Mount", 1000, [(0, still), (1000, still)], True, 0.0, ()),
        ("AttackUnarmed", 800, attack, False, 0.0, ()),
        ("Attack1H", 800, attack, False, 0.0, ()),
        ("Attack2H", 800, attack, False, 0.0, ()),
        ("SpellCast", 800, [(0, still), (400, rear), (800, still)], False, 0.0, ()),
    ]


BOAR = Beast(1.2, 0.8, 0.32, (0.35, 0.42), 0.16, width=0.28, tusks=True, ears=0.1, tail=0.12)
WOLF = Beast(1.1, 0.85, 0.5, (0.28, 0.3), 0.26, width=0.2, ears=0.14, tail=0.4)
HORSE = Beast(1.8, 1.3, 0.8, (0.35, 0.5), 0.3, width=0.3, ears=0.12, tail=0.45)


def horse(path, colour):
    # A longer neck: the head high in front; the rider at point 0 on the back, the
    # rider's name over the rider's head.
    table = [(n, length, keys, looping, speed, ()) for n, length, keys, looping, speed, _ in beast_table(HORSE)[:3]]
    table[2] = ("Run", 600, trot(600, 40.0, 0.12), True, 8.0, ())
    f = beast(path, colour, HORSE, table=table, attachments=[(0, BODY, (0.0, 0.0, 1.3)),
                                                                 (RIDER_NAME_POINT, BODY, (0.0, 0.0, 2.5))])
    f.bones[NECK] = ("Head", BODY, (0.8, 0.0, 1.2))
    neck = (NECK, (0.65, -0.13, 1.1), (0.95, 0.13, 1.75), MAIN)
    f.parts = [neck] + [(bone, (lo[0], lo[1], lo[2] + 0.35), (hi[0], hi[1], hi[2] + 0.35), cell)
                        if bone == NECK else (bone, lo, hi, cell) for bone, lo, hi, cell in f.parts]
    return f


# ---- The claimed corpse's skeleton: a person's bones lying on their back (the head to
# +x, the face up), the bone colour with dark eye sockets, on one still bone.
SKULL_AND_TRUNK = [((0.62, -0.11, 0.0), (0.88, 0.11, 0.2), MAIN), ((0.84, -0.07, 0.02), (0.92, 0.07, 0.1), MAIN),
                   ((0.72, 0.025, 0.2), (0.8, 0.08, 0.21), BLACK), ((0.72, -0.08, 0.2), (0.8, -0.025, 0.21), BLACK),
                   ((-0.05, -0.025, 0.02), (0.62, 0.025, 0.07), MAIN), ((-0.17, -0.18, 0.0), (0.0, 0.18, 0.09), MAIN)]
RIBS = (0.2, 0.28, 0.36, 0.44, 0.52)
# The left side's limbs (+y): upper arm, forearm, hand, thigh, shin, foot; mirrored.
LIMBS = [((0.25, 0.26, 0.01), (0.55, 0.31, 0.06)), ((-0.05, 0.28, 0.01), (0.25, 0.33, 0.06)),
         ((-0.16, 0.27, 0.0), (-0.05, 0.37, 0.04)), ((-0.6, 0.08, 0.01), (-0.15, 0.14, 0.07)),
         ((-0.97, 0.08, 0.01), (-0.6, 0.13, 0.06)), ((-1.05, 0.06, 0.0), (-0.96, 0.17, 0.11))]


def skeleton_parts():
    parts = list(SKULL_AND_TRUNK) + [((x - 0.025, -0.2, 0.03), (x + 0.025, 0.2, 0.1), MAIN) for x in RIBS]
    for side in (1.0, -1.0):
        for lo, hi in LIMBS:
            y = sorted((side * lo[1], side * hi[1]))
            parts.append(((lo[0], y[0], lo[2]), (hi[0], y[1], hi[2]), MAIN))
    return parts


def skeleton(path, colour):
    folder, name = um.file_part(path)
    still = {}
    parts = [(0, lo, hi, cell) for lo, hi, cell in skeleton_parts()]
    return Figure(name, folder, colour, [("Root", None, (0.0, 0.0, 0.0))], parts,
                  [("Stand", 1000, [(0, still), (1000, still)], True, 0.0, ())])


def figures():
    """The units' figures of sample_units.py and sample_spells.py, and the corpse's
    skeleton."""
    hound = beast(units.UNIT_MODEL_HOUND, units.UNIT_COLOUR_HOUND, WOLF)
    hound.skin = units.UNIT_SKIN_HOUND
    return [person(units.UNIT_MODEL_VILLAGER, units.UNIT_COLOUR_VILLAGER),
            hound,
            person(units.UNIT_MODEL_FALLEN, units.UNIT_COLOUR_FALLEN),
            person(units.UNIT_MODEL_STEWARD, units.UNIT_COLOUR_STEWARD),
            person(models.WALKER_MODEL, models.WALKER_COLOUR),
            beast(spells.BOAR_MODEL, spells.BOAR_COLOUR, BOAR),
            horse(units.UNIT_MODEL_HORSE, units.UNIT_COLOUR_HORSE),
            skeleton(units.CORPSE_MODEL_SKELETON, units.CORPSE_COLOUR_SKELETON)]


def textures(figure_list):
    """Targa name -> (width, height, painter) for sample_media's TEXTURES."""
    result = {}
    for f in figure_list:
        result[f.texture()] = (8, 8, painter(BARE_COLOUR if f.skin else units.rgb(f.colour)))
        if f.skin:
            result[f.skin_texture()] = (8, 8, painter(units.rgb(f.colour)))
    return result


def write(stage, figure_list, mdlconvert, timeout, text=model_text):
    with tempfile.TemporaryDirectory() as work:
        for f in figure_list:
            out = os.path.join(stage, "model", *f.folder.split("\\"))
            os.makedirs(out, exist_ok=True)
            source = os.path.join(work, f.name + ".mdl")
            with open(source, "w") as file:
                file.write(text(f))
            subprocess.run([mdlconvert, source, os.path.join(out, f.name + ".mdx")], check=True, timeout=timeout)
