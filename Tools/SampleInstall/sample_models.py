"""The sample's game-object models: a door, a chest, a sign, a lift and a ship, each a
box (the door a panel turning about its hinge) of one flat colour, unshaded, written
as text models and converted to the binary form the client reads (below
STAGE/model). Their Targa textures are in sample_media.py's TEXTURES; the names and
display ids are those of SampleModels.h (GameObjectDisplayInfo). The walking
creatures' model (CreatureDisplayInfo and CreatureModelData) is a figure of
sample_figures.py in WALKER_COLOUR.

The door's sequences are Closed, Open, Opened and Close, one second each; the panel
stands across the hinge's x axis when closed and turns a quarter about z when open.
"""
import os
import subprocess
import tempfile

FOLDER = "World\\Sample\\GameObjects"
WALKER_MODEL = "Creature\\Sample\\Walker.mdx"
WALKER_COLOUR = 0xFF80C0

# name -> (RGB, box minimum, box maximum)
MODELS = {
    "Door": ((0xC0, 0x20, 0x20), (0.0, -0.1, 0.0), (2.0, 0.1, 3.0)),
    "Chest": ((0xE0, 0x80, 0x20), (-0.6, -0.4, 0.0), (0.6, 0.4, 0.8)),
    "Sign": ((0x20, 0xC0, 0xE0), (-0.5, -0.05, 1.0), (0.5, 0.05, 2.0)),
    "Lift": ((0xE0, 0x20, 0xE0), (-2.0, -2.0, 0.0), (2.0, 2.0, 0.4)),
    "Ship": ((0x20, 0xE0, 0x40), (-8.0, -3.0, 0.0), (8.0, 3.0, 3.0)),
}

QUARTER = "{ 0, 0, 0.707107, 0.707107 }"
SHUT = "{ 0, 0, 0, 1 }"
# name, start, end (ms) and the hinge's rotation keys of each sequence.
DOOR_SEQUENCES = [("Closed", 0, 1000, [(0, SHUT), (1000, SHUT)]),
                  ("Open", 1000, 2000, [(1000, SHUT), (2000, QUARTER)]),
                  ("Opened", 2000, 3000, [(2000, QUARTER), (3000, QUARTER)]),
                  ("Close", 3000, 4000, [(3000, QUARTER), (4000, SHUT)])]
STAND = [("Stand", 0, 1000, [])]


def texture_name(name):
    return "%s\\%s.tga" % (FOLDER, name)


def paint(rgb):
    def flat(x, y, w, h):
        return rgb + (255,)
    return flat


def textures():
    """Targa name -> (width, height, painter) for sample_media's TEXTURES."""
    return {texture_name(name): (8, 8, paint(rgb)) for name, (rgb, _, _) in MODELS.items()}


def vec(values):
    return "{ " + ", ".join("%g" % v for v in values) + " }"


def box_text(name, lo, hi, sequences):
    corners = [(x, y, z) for z in (lo[2], hi[2]) for y in (lo[1], hi[1]) for x in (lo[0], hi[0])]
    # Two triangles a face, both windings (the material is two-sided anyway).
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    triangles = []
    for a, b, c, d in faces:
        triangles += [a, b, c, a, c, d]
    radius = max(abs(v) for v in lo + hi) * 1.8
    lines = ["Version {", "\tFormatVersion 800,", "}",
             'Model "%s" {' % name, "\tNumGeosets 1,", "\tNumBones 1,",
             "\tMinimumExtent %s," % vec(lo), "\tMaximumExtent %s," % vec(hi), "\tBoundsRadius %g," % radius, "}",
             "Sequences %d {" % len(sequences)]
    for seq, start, end, _ in sequences:
        lines += ['\tAnim "%s" {' % seq, "\t\tInterval { %d, %d }," % (start, end),
                  "\t\tMinimumExtent %s," % vec(lo), "\t\tMaximumExtent %s," % vec(hi),
                  "\t\tBoundsRadius %g," % radius, "\t}"]
    lines += ["}", "Textures 1 {", "\tBitmap {", '\t\tImage "%s",' % texture_name(name), "\t}", "}",
              "Materials 1 {", "\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode None,", "\t\t\tUnshaded,",
              "\t\t\tTwoSided,", "\t\t\tstatic TextureID 0,", "\t\t}", "\t}", "}",
              "Geoset {", "\tVertices 8 {"]
    lines += ["\t\t%s," % vec(c) for c in corners]
    lines += ["\t}", "\tNormals 8 {"] + ["\t\t{ 0, 0, 1 }," for _ in corners]
    lines += ["\t}", "\tTVertices 8 {"] + ["\t\t{ 0.5, 0.5 }," for _ in corners]
    lines += ["\t}", "\tVertexGroup {"] + ["\t\t0," for _ in corners]
    lines += ["\t}", "\tBatches 1 %d {" % len(triangles),
              "\t\tTriangles { { %s }, }" % ", ".join(str(t) for t in triangles), "\t}",
              "\tGroups 1 1 {", "\t\tMatrices { 0, },", "\t}",
              "\tBoneIndices 8 {"] + ["\t\t0x00000000," for _ in corners]
    lines += ["\t}", "\tBoneWeights 8 {"] + ["\t\t0x000000FF," for _ in corners]
    lines += ["\t}", "\tMinimumExtent %s," % vec(lo), "\tMaximumExtent %s," % vec(hi),
              "\tBoundsRadius %g," % radius, "\tMaterialID 0,", "\tSelectionGroup 0,", "}",
              'Bone "Hinge" {', "\tObjectId 0,", "\tGeosetId 0,", "\tGeosetAnimId None,"]
    keys = [key for _, _, _, seq_keys in sequences for key in seq_keys]
    if keys:
        lines += ["\tRotation %d {" % len(keys), "\t\tLinear,"]
        lines += ["\t\t%d: %s," % (t, q) for t, q in keys]
        lines += ["\t}"]
    lines += ["}"]
    return "\n".join(lines) + "\n"


def model_text(name):
    rgb, lo, hi = MODELS[name]
    return box_text(name, lo, hi, DOOR_SEQUENCES if name == "Door" else STAND)


def write_models(stage, mdlconvert, timeout):
    with tempfile.TemporaryDirectory() as work:
        for name in MODELS:
            out = os.path.join(stage, "model", *FOLDER.split("\\"))
            os.makedirs(out, exist_ok=True)
            text = os.path.join(work, name + ".mdl")
            with open(text, "w") as f:
                f.write(model_text(name))
            subprocess.run([mdlconvert, text, os.path.join(out, name + ".mdx")], check=True, timeout=timeout)
