"""The sample's spell effect models, the placeholder and the players' character model,
and the pictures of the character's body layers and the start shirt (SampleVisuals.h,
sample_visuals.py), written as text models and converted to the binary form the
client reads (below STAGE/model); the pictures go into sample_media.py's TEXTURES.

The effects (the bolt's precast glow, missile and impact, the blood splash, the spark
of the client's named effects, the chain's texture) are cubes of one flat colour,
unshaded. "GimmeTheVarlCube", the model of an effect without a file, is one too, at
the archive's root under its bare name and with ".mdx".

The character stands 1.8 tall like the walkers and plays the creatures' sequences,
then the character screens' poses (Stun and the emotes 66-82, each emote once), and
carries the portrait camera (its camera 0) in front of its head.
Its body is a box wearing the composited body texture (replaceable texture 1) on every
face, each face showing the whole picture; the hair of each style (geosets 1 and 2)
is a cap on the head wearing the hair texture (replaceable texture 6). One geoset of
every other group 1-15 (group x 100 + 1, and 702) sits inside the body. It has the
attachment points of the hands (1, 2), the helm (11), the shield (0) and the spell
effects (15, 19-22), and the key objects "$CSR" (right hand), "$CHD" (head) and
"$CCH" (chest).

Body layers (CharSections, SampleVisualTables.cpp), below Character\\Sample: SkinC, the
whole 256 x 256 body with each section's colour darkened a quarter more for each
skin colour C; FaceLowerF_C and FaceUpperF_C, the face's two sections in the face's
colour; HairC, the hair's colour; HairUpperS_C, the hair over the upper face (8 rows
for style 0, 16 for style 1, clear below); UnderwearLegC and UnderwearTorsoC, a white
band over the upper leg's top and the upper torso's bottom, clear elsewhere. The
shirt's components (ItemDisplayInfo row 1) are below Item\\TextureComponents in the
shirt's colour, named with "U" (for both sexes).
"""
import os
import subprocess
import tempfile

import sample_unit_models as unit_models
import sample_units as units
import sample_visuals as V

# The body's sections (x, y, width, height) in the 256 x 256 texture and their
# colours of skin colour 0; the item regions' names of sections 0-7.
SECTIONS = [(0, 0, 128, 64), (0, 64, 128, 64), (0, 128, 128, 32), (128, 0, 128, 64), (128, 64, 128, 32),
            (128, 96, 128, 64), (128, 160, 128, 64), (128, 224, 128, 32), (0, 160, 128, 32), (0, 192, 128, 64)]
SECTION_COLOURS = [units.rgb(getattr(V, "SECTION_COLOUR_%d" % n)) for n in range(10)]
REGIONS = ["ArmUpperTexture", "ArmLowerTexture", "HandTexture", "TorsoUpperTexture", "TorsoLowerTexture",
           "LegUpperTexture", "LegLowerTexture", "FootTexture"]
# The shirt's regions (ItemDisplayInfo columns 14, 15, 17 and 18).
SHIRT_SECTIONS = [0, 1, 3, 4]
FACE_COLOURS = [units.rgb(V.FACE_COLOUR_0), units.rgb(V.FACE_COLOUR_1)]
HAIR_COLOURS = [units.rgb(V.HAIR_COLOUR_0), units.rgb(V.HAIR_COLOUR_1)]
HAIR_ROWS = [8, 16]
UNDERWEAR_ROWS = 24
LAYER_FOLDER = "Character\\Sample"


def darker(rgb, skin):
    return tuple(int(c * (1.0 - 0.25 * skin)) for c in rgb)


def section_at(x, y):
    for n, (sx, sy, w, h) in enumerate(SECTIONS):
        if sx <= x < sx + w and sy <= y < sy + h:
            return n
    raise ValueError("no section at %d, %d" % (x, y))


def skin(colour):
    shades = [darker(rgb, colour) for rgb in SECTION_COLOURS]

    def paint(x, y, w, h):
        return shades[section_at(x, y)] + (255,)
    return paint


def flat(rgb):
    def paint(x, y, w, h):
        return rgb + (255,)
    return paint


def rows(rgb, first, last):
    # Opaque in rows first..last - 1, clear elsewhere.
    def paint(x, y, w, h):
        return rgb + (255 if first <= y < last else 0,)
    return paint


def textures():
    """Targa name -> (width, height, painter) for sample_media's TEXTURES."""
    result = {}
    white = units.rgb(V.UNDERWEAR_COLOUR)
    face_lower, face_upper = SECTIONS[9], SECTIONS[8]
    for c in range(V.CHARACTER_SKIN_COLOURS):
        result["%s\\Skin%d.tga" % (LAYER_FOLDER, c)] = (256, 256, skin(c))
        for f in range(V.CHARACTER_FACES):
            face = darker(FACE_COLOURS[f], c)
            result["%s\\FaceLower%d_%d.tga" % (LAYER_FOLDER, f, c)] = (face_lower[2], face_lower[3], flat(face))
            result["%s\\FaceUpper%d_%d.tga" % (LAYER_FOLDER, f, c)] = (face_upper[2], face_upper[3], flat(face))
        leg, torso = SECTIONS[5], SECTIONS[3]
        result["%s\\UnderwearLeg%d.tga" % (LAYER_FOLDER, c)] = (leg[2], leg[3], rows(white, 0, UNDERWEAR_ROWS))
        result["%s\\UnderwearTorso%d.tga" % (LAYER_FOLDER, c)] = (torso[2], torso[3],
                                                                  rows(white, torso[3] - UNDERWEAR_ROWS, torso[3]))
    for hair in range(V.CHARACTER_HAIR_COLOURS):
        result["%s\\Hair%d.tga" % (LAYER_FOLDER, hair)] = (8, 8, flat(HAIR_COLOURS[hair]))
        for style in range(V.CHARACTER_HAIR_STYLES):
            result["%s\\HairUpper%d_%d.tga" % (LAYER_FOLDER, style, hair)] = (
                face_upper[2], face_upper[3], rows(HAIR_COLOURS[hair], 0, HAIR_ROWS[style]))
    shirt = units.rgb(V.SHIRT_COLOUR)
    for n in SHIRT_SECTIONS:
        name = "Item\\TextureComponents\\%s\\%s_U.tga" % (REGIONS[n], V.ITEM_TEXTURE_SHIRT)
        result[name] = (SECTIONS[n][2], SECTIONS[n][3], flat(shirt))
    for m in effect_models():
        result[m.texture()] = (8, 8, flat(units.rgb(m.colour)))
    result[V.SPELL_CHAIN_TEXTURE] = (32, 8, flat((160, 200, 255)))
    return result


def file_part(path):
    folder, _, name = path.rpartition("\\")
    return folder, name[:-4] if name.lower().endswith(".mdx") else name


class Effect(unit_models.Model):
    """A cube model; its picture below Spells\\Sample also when the model is at the root."""

    def texture(self):
        return "%s\\%s.tga" % (self.folder or "Spells\\Sample", self.name)


def cube(path, colour, half, looping=True):
    folder, name = file_part(path)
    keys = [(0, unit_models.STANDING), (1000, unit_models.STANDING)]
    sequences = [unit_models.Sequence("Stand", 0, 1000, keys, looping)]
    return Effect(name, folder, colour, (-half, -half, -half), (half, half, half), sequences)


def effect_models():
    # The bolt's glow stays while the cast lasts; the impact, the splash and the spark
    # end with their first second.
    return [cube(V.SPELL_MODEL_PRECAST, V.SPELL_COLOUR_PRECAST, 0.15),
            cube(V.SPELL_MODEL_MISSILE, V.SPELL_COLOUR_MISSILE, V.SPELL_MISSILE_SIZE),
            cube(V.SPELL_MODEL_IMPACT, V.SPELL_COLOUR_IMPACT, 0.5, looping=False),
            cube(V.SPELL_MODEL_BLOOD, V.SPELL_COLOUR_BLOOD, 0.08, looping=False),
            cube(V.SPELL_MODEL_SPARK, V.SPELL_COLOUR_SPARK, 0.05, looping=False),
            cube(V.MODEL_PLACEHOLDER + ".mdx", V.MODEL_PLACEHOLDER_COLOUR, 0.5)]


# The character: body box, the head's cap, the inner geosets' box.
BODY_LO, BODY_HI = (-0.4, -0.4, 0.0), (0.4, 0.4, 1.8)
CAP_LO, CAP_HI = (-0.3, -0.3, 1.8), (0.3, 0.3, 1.95)
INNER_LO, INNER_HI = (-0.05, -0.05, 0.9), (0.05, 0.05, 1.0)
PIVOT = (0.0, 0.0, 0.4)
# Attachment id -> position (forward +x, the right side -y).
CHARACTER_ATTACHMENTS = [(0, (0.2, 0.45, 1.0)), (1, (0.2, -0.45, 1.0)), (2, (0.2, 0.45, 1.0)), (11, (0.0, 0.0, 1.8)),
                         (15, (0.45, 0.0, 1.3)), (19, (0.0, 0.0, 0.0)), (20, (0.0, 0.0, 1.9)),
                         (21, (0.3, 0.45, 1.1)), (22, (0.3, -0.45, 1.1))]
KEY_OBJECTS = [("$CSR", (0.3, -0.45, 1.1)), ("$CHD", (0.0, 0.0, 1.8)), ("$CCH", (0.45, 0.0, 1.3))]


def inner_groups():
    return [g * 100 + 1 for g in range(1, 16)] + [702]


def character_geosets():
    """(selection group, material, box minimum, box maximum) of each geoset."""
    geosets = [(0, 0, BODY_LO, BODY_HI)]
    geosets += [(V.CHARACTER_HAIR_GEOSET_0, 1, CAP_LO, CAP_HI), (V.CHARACTER_HAIR_GEOSET_1, 1, CAP_LO,
                                                                   (CAP_HI[0], CAP_HI[1], CAP_HI[2] + 0.1))]
    geosets += [(group, 0, INNER_LO, INNER_HI) for group in inner_groups()]
    return geosets


# Box faces (corner indices as sample_unit_models.corners orders them) with texture
# coordinates spanning the whole picture on each.
FACES = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
FACE_UV = [(0.0, 1.0), (1.0, 1.0), (1.0, 0.0), (0.0, 0.0)]


def geoset_text(group, material, lo, hi, extent):
    box = unit_models.corners(lo, hi)
    vertices, uvs, triangles = [], [], []
    for face in FACES:
        base = len(vertices)
        vertices += [box[i] for i in face]
        uvs += FACE_UV
        triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
    vec = unit_models.vec
    lines = ["Geoset {", "\tVertices %d {" % len(vertices)] + ["\t\t%s," % vec(v) for v in vertices]
    lines += ["\t}", "\tNormals %d {" % len(vertices)] + ["\t\t{ 0, 0, 1 }," for _ in vertices]
    lines += ["\t}", "\tTVertices %d {" % len(vertices)] + ["\t\t%s," % vec(uv) for uv in uvs]
    lines += ["\t}", "\tVertexGroup {"] + ["\t\t0," for _ in vertices]
    lines += ["\t}", "\tBatches 1 %d {" % len(triangles),
              "\t\tTriangles { { %s }, }" % ", ".join(str(t) for t in triangles), "\t}",
              "\tGroups 1 1 {", "\t\tMatrices { 0, },", "\t}", "\tBoneIndices %d {" % len(vertices)]
    lines += ["\t\t0x00000000," for _ in vertices] + ["\t}", "\tBoneWeights %d {" % len(vertices)]
    lines += ["\t\t0x000000FF," for _ in vertices] + ["\t}"]
    lines += unit_models.extent_lines("\t", *extent)
    return lines + ["\tMaterialID %d," % material, "\tSelectionGroup %d," % group, "}"]


# The character screens' poses beyond the creatures' sequences: stunned (14: the
# sleeping pose), the emotes 66-82 played once (the list's fidgets among them) and a
# sitting pose (97, the creatures' SitGround). Each emote moves the body its own way.
RAISED, HUNCHED = unit_models.Pose(scale=(1.1, 1.1, 1.1)), unit_models.Pose(scale=(1.3, 1.3, 0.8))
FIDGET_POSES = {"EmoteBow": unit_models.Pose(turn=unit_models.BOWED), "EmoteWave": unit_models.bob(0.15),
                "EmoteCheer": unit_models.bob(0.4), "EmoteLaugh": unit_models.Pose(turn=(0.0, 0.0, 0.2588, 0.9659)),
                "EmoteRoar": RAISED, "EmoteFlex": HUNCHED}
EMOTES = ["EmoteBow", "EmoteWave", "EmoteCheer", "EmoteDance", "EmoteLaugh", "EmoteSleep", "EmoteSitGround",
          "EmoteRude", "EmoteRoar", "EmoteKneel", "EmoteKiss", "EmoteCry", "EmoteChicken", "EmoteBeg",
          "EmoteApplaud", "EmoteShout", "EmoteFlex"]
# The portrait camera (the model's camera 0): in front of the head and shoulders, looking back.
PORTRAIT_CAMERA = ("Portrait", (2.4, 0.0, 1.45), (0.0, 0.0, 1.4), 0.7)


def character_sequences():
    table = unit_models.creature_table(PIVOT[2])
    stunned = unit_models.squashed(PIVOT[2], 0.8)
    table.append(("Stun", 1000, [(0, stunned), (1000, stunned)], True, 0.0, ()))
    for name in EMOTES:
        pose = FIDGET_POSES.get(name, unit_models.bob(0.05))
        keys = [(0, unit_models.STANDING), (500, pose), (1000, unit_models.STANDING)]
        table.append((name, 1000, keys, False, 0.0, ()))
    return unit_models.chain(table)


def character_text():
    sequences = character_sequences()
    whole = unit_models.bounds(unit_models.corners(BODY_LO, (BODY_HI[0], BODY_HI[1], CAP_HI[2] + 0.1)))
    geosets = character_geosets()
    events = sorted({name for s in sequences for name, _ in s.events})
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "Character" {', "\tNumGeosets %d," % len(geosets),
             "\tNumBones 1,", "\tNumAttachments %d," % len(CHARACTER_ATTACHMENTS),
             "\tNumEvents %d," % (len(events) + len(KEY_OBJECTS))]
    lines += unit_models.extent_lines("\t", *whole) + ["}", "Sequences %d {" % len(sequences)]
    for s in sequences:
        lines += ['\tAnim "%s" {' % s.name, "\t\tInterval { %d, %d }," % (s.start, s.end)]
        if not s.looping:
            lines.append("\t\tNonLooping,")
        if s.move_speed:
            lines.append("\t\tMoveSpeed %.6g," % s.move_speed)
        lines += unit_models.extent_lines("\t\t", *whole) + ["\t}"]
    lines += ["}", "Textures 2 {", "\tBitmap {", '\t\tImage "",', "\t\tReplaceableId 1,", "\t}",
              "\tBitmap {", '\t\tImage "",', "\t\tReplaceableId 6,", "\t}", "}", "Materials 2 {"]
    for texture in (0, 1):
        lines += ["\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode None,", "\t\t\tUnshaded,", "\t\t\tTwoSided,",
                  "\t\t\tstatic TextureID %d," % texture, "\t\t}", "\t}"]
    lines += ["}"]
    for group, material, lo, hi in geosets:
        lines += geoset_text(group, material, lo, hi, unit_models.bounds(unit_models.corners(lo, hi)))
    keys = [(s.start + t, pose) for s in sequences for t, pose in s.keys]
    lines += ['Bone "Root" {', "\tObjectId 0,", "\tGeosetId Multiple,", "\tGeosetAnimId None,"]
    lines += unit_models.track("Translation", [(t, p.move) for t, p in keys])
    lines += unit_models.track("Rotation", [(t, p.turn) for t, p in keys])
    lines += unit_models.track("Scaling", [(t, p.scale) for t, p in keys]) + ["}"]
    pivots = [PIVOT]
    for attachment_id, position in CHARACTER_ATTACHMENTS:
        lines += ['Attachment "Point%d" {' % attachment_id, "\tObjectId %d," % len(pivots), "\tParent 0,",
                  "\tAttachmentID %d," % attachment_id, "}"]
        pivots.append(position)
    for name in events:
        times = sorted(s.start + t for s in sequences for n, t in s.events if n == name)
        lines += ['EventObject "%s" {' % name, "\tObjectId %d," % len(pivots), "\tParent 0,",
                  "\tEventTrack %d {" % len(times)] + ["\t\t%d," % t for t in times] + ["\t}", "}"]
        pivots.append((0.0, 0.2 if name[2] == "L" else -0.2, 0.0))
    for name, position in KEY_OBJECTS:
        lines += ['EventObject "%s" {' % name, "\tObjectId %d," % len(pivots), "\tParent 0,", "}"]
        pivots.append(position)
    lines += ["PivotPoints %d {" % len(pivots)] + ["\t%s," % unit_models.vec(p) for p in pivots] + ["}"]
    lines += unit_models.camera_lines(PORTRAIT_CAMERA)
    return "\n".join(lines) + "\n"


def convert(work, text, out, mdlconvert, timeout):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    source = os.path.join(work, os.path.basename(out) + ".mdl")
    with open(source, "w") as f:
        f.write(text)
    subprocess.run([mdlconvert, source, out], check=True, timeout=timeout)


def write_models(stage, mdlconvert, timeout):
    root = os.path.join(stage, "model")
    with tempfile.TemporaryDirectory() as work:
        for m in effect_models():
            folder = m.folder.split("\\") if m.folder else []
            convert(work, unit_models.model_text(m), os.path.join(root, *folder, m.name + ".mdx"), mdlconvert, timeout)
        placeholder = os.path.join(root, V.MODEL_PLACEHOLDER)
        with open(placeholder + ".mdx", "rb") as f, open(placeholder, "wb") as out:
            out.write(f.read())
        convert(work, character_text(), os.path.join(root, *V.CHARACTER_MODEL.split("\\")), mdlconvert, timeout)
