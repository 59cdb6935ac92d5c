"""The sample's spell effect models, the placeholder and the players' character model,
and the pictures of the character's body layers and the start shirt (SampleVisuals.h,
sample_visuals.py), written as text models and converted to the binary form the
client reads (below STAGE/model); the pictures go into sample_media.py's TEXTURES.

The effects (the bolt's precast glow, missile and impact, the blood splash, the spark
of the client's named effects, the water splash and the breath puff, the chain's
texture) are cubes of one flat colour, unshaded. The footstep puff is dust: a
particle emitter that throws a burst of soft, sand-coloured puffs (a round picture
fading to clear at its rim) which rise a little, grow and fade out within its one
second, after which the client releases the effect.
"GimmeTheVarlCube", the model of an effect without a file, is one too, at the
archive's root under its bare name and with ".mdx".

The character stands 1.8 tall like the walkers and plays the creatures' sequences
(its Stand breathes: a "$BTH" event each second), then the character screens' poses
(Stun and the emotes 66-82, each emote once), and carries the portrait camera (its
camera 0) in front of its head.
Its body is a box wearing the composited body texture (replaceable texture 1) on every
face, each face showing the whole picture; the hair of each style (geosets 1 and 2)
is a cap on the head wearing the hair texture (replaceable texture 6). One geoset of
every other group 1-15 (group x 100 + 1, and 702) sits inside the body. It has the
attachment points of the hands (1, 2), the helm (11), the shield (0), the spell
effects (15, 19-21), the breath (17, in front of its mouth), the floating name (22)
and the interaction icon (18) over its head, and the key objects
"$CSR" (right hand), "$CHD" (head) and "$CCH" (chest).

Body layers (CharSections, SampleVisualTables.cpp), below Character\\Sample: SkinC, the
whole 256 x 256 body with each section's colour darkened a quarter more for each
skin colour C; FaceLowerF_C and FaceUpperF_C, the face's two sections in the face's
colour; HairC, the hair's colour; BeardC, the beard of facial hair style 1 (the lower
face in the hair's colour, clear in its top rows); HairUpperS_C, the hair over the upper face (8 rows
for style 0, 16 for style 1, clear below); UnderwearLegC and UnderwearTorsoC, a white
band over the upper leg's top and the upper torso's bottom, the section's skin shade
elsewhere (the underwear layers are drawn opaque: no alpha of theirs shows the skin). The
shirt's components (ItemDisplayInfo row 1) are below Item\\TextureComponents in the
shirt's colour, named with "U" (for both sexes).
"""
import collections
import math
import os
import subprocess
import tempfile

import sample_figures as figures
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
BEARD_TOP_ROWS = 16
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


def band(rgb, other, first, last):
    # rgb in rows first..last - 1, other elsewhere; opaque.
    def paint(x, y, w, h):
        return (rgb if first <= y < last else other) + (255,)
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
        leg_skin, torso_skin = darker(SECTION_COLOURS[5], c), darker(SECTION_COLOURS[3], c)
        result["%s\\UnderwearLeg%d.tga" % (LAYER_FOLDER, c)] = (leg[2], leg[3],
                                                                band(white, leg_skin, 0, UNDERWEAR_ROWS))
        result["%s\\UnderwearTorso%d.tga" % (LAYER_FOLDER, c)] = (
            torso[2], torso[3], band(white, torso_skin, torso[3] - UNDERWEAR_ROWS, torso[3]))
    for hair in range(V.CHARACTER_HAIR_COLOURS):
        result["%s\\Hair%d.tga" % (LAYER_FOLDER, hair)] = (8, 8, flat(HAIR_COLOURS[hair]))
        result["%s\\Beard%d.tga" % (LAYER_FOLDER, hair)] = (
            face_lower[2], face_lower[3], rows(HAIR_COLOURS[hair], BEARD_TOP_ROWS, face_lower[3]))
        for style in range(V.CHARACTER_HAIR_STYLES):
            result["%s\\HairUpper%d_%d.tga" % (LAYER_FOLDER, style, hair)] = (
                face_upper[2], face_upper[3], rows(HAIR_COLOURS[hair], 0, HAIR_ROWS[style]))
    shirt = units.rgb(V.SHIRT_COLOUR)
    for n in SHIRT_SECTIONS:
        name = "Item\\TextureComponents\\%s\\%s_U.tga" % (REGIONS[n], V.ITEM_TEXTURE_SHIRT)
        result[name] = (SECTIONS[n][2], SECTIONS[n][3], flat(shirt))
    for m in effect_models():
        result[m.texture()] = (8, 8, flat(units.rgb(m.colour)))
    result[DUST.texture] = (32, 32, soft_disc(units.rgb(V.SPELL_COLOUR_DUST)))
    result[SPLASH.texture] = (16, 16, cored_disc(units.rgb(V.SPELL_COLOUR_SPLASH)))
    result[BREATH.texture] = (32, 32, cored_disc(units.rgb(V.SPELL_COLOUR_BREATH)))
    result[V.SPELL_CHAIN_TEXTURE] = (32, 8, flat((160, 200, 255)))
    return result


def soft_disc(rgb):
    # Opaque at the middle, clear from the rim on.
    def paint(x, y, w, h):
        r = math.hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2.0
        return rgb + (int(255 * max(0.0, 1.0 - r) ** 1.5),)
    return paint


def cored_disc(rgb):
    # Opaque out to half the radius, so that a puff's middle shows its own colour,
    # then clear towards the rim.
    def paint(x, y, w, h):
        r = math.hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2.0
        return rgb + (int(255 * min(1.0, max(0.0, 2.0 * (1.0 - r)))),)
    return paint


# A short burst of blended particles: emitting for the first burst_ms of its
# one-second Stand, each particle living life seconds with three sizes (yards) and
# alphas over it, leaving at speed (yards per second, varied by its share) within
# latitude (radians) of straight up, pulled down by gravity.
Burst = collections.namedtuple("Burst", "name path texture burst_ms life sizes alphas speed variation latitude "
                                        "gravity rate pivot")
# Footstep dust: soft sand-coloured puffs that rise, grow and fade.
DUST = Burst("Dust", V.SPELL_MODEL_DUST, "Spells\\Sample\\DustPuff.tga", 150, 0.6, (0.12, 0.3, 0.45),
             (200, 110, 0), 0.5, 0.5, 1.2, -0.3, 60, 0.05)
# A foot in the shallows: drops thrown up in a narrow spray that fall back.
SPLASH = Burst("Spray", V.SPELL_MODEL_SPLASH, "Spells\\Sample\\SplashDrop.tga", 200, 0.5, (0.07, 0.09, 0.06),
               (255, 230, 0), 2.2, 0.4, 0.45, 8.0, 90, 0.05)
# Breath in the cold: a small cloud that drifts up, swells and thins out.
BREATH = Burst("Breath", V.SPELL_MODEL_BREATH, "Spells\\Sample\\BreathMist.tga", 250, 1.0, (0.12, 0.3, 0.42),
               (255, 240, 0), 0.45, 0.3, 0.7, -0.3, 50, 0.0)
BURSTS = (DUST, SPLASH, BREATH)


def burst_text(b):
    """A burst's text model: no geometry, one emitter at the effect's point."""
    folder, name = file_part(b.path)
    top = b.sizes[1] + b.speed * b.life + 0.3
    extents = unit_models.extent_lines("\t", (-top, -top, 0.0), (top, top, top), top * 1.5)
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "%s" {' % name, "\tNumParticleEmitters2 1,"]
    lines += extents + ["}", "Sequences 1 {", '\tAnim "Stand" {', "\t\tInterval { 0, 1000 },", "\t\tNonLooping,"]
    lines += ["\t" + line for line in extents] + ["\t}", "}", "Textures 1 {", "\tBitmap {",
                                                    '\t\tImage "%s",' % b.texture, "\t}", "}"]
    lines += ['ParticleEmitter2 "%s" {' % b.name, "\tObjectId 0,", "\tVisibility 2 {", "\t\tDontInterp,",
              "\t\t0: 1,", "\t\t%d: 0," % b.burst_ms, "\t}", "\tUnshaded,", "\tType 0,",
              "\tstatic Speed %g," % b.speed, "\tstatic Variation %g," % b.variation,
              "\tstatic Latitude %g," % b.latitude, "\tstatic Gravity %g," % b.gravity,
              "\tstatic LifeSpan %g," % b.life, "\tstatic EmissionRate %g," % b.rate, "\tstatic Width 0.2,",
              "\tstatic Length 0.2,", "\tBlend,", "\tRows 1,", "\tColumns 1,", "\tHead,", "\tTailLength 0,",
              "\tTime 0.3,", "\tSegmentColor {"] + ["\t\tColor { 1, 1, 1 }," for _ in range(3)]
    lines += ["\t},", "\tAlpha {%d, %d, %d}," % b.alphas, "\tParticleScaling {%g, %g, %g}," % b.sizes,
              "\tLifeSpanUVAnim {0, 0, 1},", "\tDecayUVAnim {0, 0, 1},", "\tTailUVAnim {0, 0, 1},",
              "\tTailDecayUVAnim {0, 0, 1},", "\tTextureID 0,", "}", "PivotPoints 1 {",
              "\t{ 0, 0, %g }," % b.pivot, "}"]
    return "\n".join(lines) + "\n"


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
    # The bolt's glow stays while the cast lasts, large enough to be seen in the boar's
    # hands from the player's distance; the impact, the blood and the spark end with
    # their first second.
    return [cube(V.SPELL_MODEL_PRECAST, V.SPELL_COLOUR_PRECAST, 0.25),
            cube(V.SPELL_MODEL_MISSILE, V.SPELL_COLOUR_MISSILE, V.SPELL_MISSILE_SIZE),
            cube(V.SPELL_MODEL_IMPACT, V.SPELL_COLOUR_IMPACT, 0.5, looping=False),
            cube(V.SPELL_MODEL_BLOOD, V.SPELL_COLOUR_BLOOD, 0.08, looping=False),
            cube(V.SPELL_MODEL_SPARK, V.SPELL_COLOUR_SPARK, 0.05, looping=False),
            cube(V.MODEL_PLACEHOLDER + ".mdx", V.MODEL_PLACEHOLDER_COLOUR, 0.5)]


# The character: a person of sample_figures.py whose parts wear the composited body
# texture's sections, the hair's caps on its head, the inner geosets inside its body.
CAP_LO, CAP_HI = (-0.15, -0.14, 1.78), (0.14, 0.14, 1.86)
INNER_LO, INNER_HI = (-0.05, -0.05, 1.1), (0.05, 0.05, 1.2)
# The body texture's section (SECTIONS) of each kind of part: the arm spans the upper
# and the lower arm, the head both halves of the face.
PART_SECTIONS = {"torso": (128, 0, 128, 64), "arm": (0, 0, 128, 128), "thigh": SECTIONS[5][:4],
                 "shin": SECTIONS[6][:4], "foot": SECTIONS[7][:4], "head": (0, 160, 128, 96),
                 "nose": SECTIONS[9][:4]}
# Attachment id -> (bone, position) (forward +x, the right side -y).
CHARACTER_ATTACHMENTS = [(0, figures.ARM_L, (0.05, 0.42, 1.0)), (1, figures.ARM_R, (0.08, -0.31, 0.86)),
                         (2, figures.ARM_L, (0.08, 0.31, 0.86)), (11, figures.HEAD, (0.0, 0.0, 1.8)),
                         (15, figures.ROOT, (0.2, 0.0, 1.3)), (17, figures.HEAD, (0.45, 0.0, 1.62)),
                         (19, figures.ROOT, (0.0, 0.0, 0.0)),
                         (20, figures.HEAD, (0.0, 0.0, 1.9)), (21, figures.ARM_L, (0.1, 0.31, 0.84)),
                         (figures.NAME_POINT, figures.HEAD, (0.0, 0.0, 2.0)),
                         (figures.ICON_POINT, figures.HEAD, (0.0, 0.0, 2.45))]
KEY_OBJECTS = [("$CSR", figures.ARM_R, (0.1, -0.31, 0.84)), ("$CHD", figures.HEAD, (0.0, 0.0, 1.8)),
               ("$CCH", figures.ROOT, (0.2, 0.0, 1.3))]
FACE_UV = [(0.0, 1.0), (1.0, 1.0), (1.0, 0.0), (0.0, 0.0)]


def inner_groups():
    return [g * 100 + 1 for g in range(1, 16)] + [702]


def section_uvs(section):
    x, y, w, h = section
    corners = [((x + u * w) / 256.0, (y + v * h) / 256.0) for u, v in FACE_UV]
    return lambda face: corners


def character_geosets():
    lines = []
    for kind, bone, lo, hi in figures.PERSON_PARTS:
        lines += figures.box_geoset(bone, lo, hi, 0, 0, section_uvs(PART_SECTIONS[kind]))
    whole = lambda face: FACE_UV  # noqa: E731
    caps = [(V.CHARACTER_HAIR_GEOSET_0, CAP_HI), (V.CHARACTER_HAIR_GEOSET_1, (CAP_HI[0], CAP_HI[1], CAP_HI[2] + 0.1))]
    for group, hi in caps:
        lines += figures.box_geoset(figures.HEAD, CAP_LO, hi, 1, group, whole)
    for group in inner_groups():
        lines += figures.box_geoset(figures.ROOT, INNER_LO, INNER_HI, 0, group, whole)
    return lines


# The character screens' poses beyond the people's sequences: stunned (14: the
# sleeping pose), the emotes 66-82 played once (the list's fidgets among them) and a
# sitting pose (97, the people's SitGround). Each emote moves the body its own way.
def arms_up(degrees, out=20.0):
    return {"ArmL": figures.spread(1.0, out, degrees), "ArmR": figures.spread(-1.0, out, degrees)}


FIDGET_POSES = {"EmoteBow": {"Root": unit_models.Pose(turn=unit_models.BOWED)},
                "EmoteWave": {"ArmR": figures.spread(-1.0, 40.0, 150.0)},
                "EmoteCheer": dict(arms_up(170.0), Root=unit_models.bob(0.15)),
                "EmoteLaugh": {"Root": unit_models.Pose(turn=(0.0, 0.0, 0.2588, 0.9659))},
                "EmoteRoar": arms_up(90.0, 60.0), "EmoteFlex": arms_up(0.0, 80.0)}
EMOTES = ["EmoteBow", "EmoteWave", "EmoteCheer", "EmoteDance", "EmoteLaugh", "EmoteSleep", "EmoteSitGround",
          "EmoteRude", "EmoteRoar", "EmoteKneel", "EmoteKiss", "EmoteCry", "EmoteChicken", "EmoteBeg",
          "EmoteApplaud", "EmoteShout", "EmoteFlex"]
# The portrait camera (the model's camera 0): in front of the head and shoulders, looking back.
PORTRAIT_CAMERA = ("Portrait", (2.4, 0.0, 1.5), (0.0, 0.0, 1.45), 0.7)


def character_table():
    table = [(name, length, keys, looping, speed, (("$BTH", 500),) if name == "Stand" else events)
             for name, length, keys, looping, speed, events in figures.person_table()]
    stunned = {"Root": unit_models.Pose(turn=unit_models.BOWED), "ArmL": figures.swing(15.0),
               "ArmR": figures.swing(15.0)}
    table.append(("Stun", 1000, [(0, stunned), (1000, stunned)], True, 0.0, ()))
    for name in EMOTES:
        pose = FIDGET_POSES.get(name, {"Root": unit_models.bob(0.05)})
        table.append((name, 1000, [(0, {}), (500, pose), (1000, {})], False, 0.0, ()))
    return table


def character():
    return figures.person(V.CHARACTER_MODEL, 0, character_table(), CHARACTER_ATTACHMENTS)


def character_text():
    materials = ["Textures 2 {", "\tBitmap {", '\t\tImage "",', "\t\tReplaceableId 1,", "\t}",
                 "\tBitmap {", '\t\tImage "",', "\t\tReplaceableId 6,", "\t}", "}", "Materials 2 {"]
    for texture in (0, 1):
        materials += ["\tMaterial {", "\t\tLayer {", "\t\t\tFilterMode None,", "\t\t\tUnshaded,", "\t\t\tTwoSided,",
                      "\t\t\tstatic TextureID %d," % texture, "\t\t}", "\t}"]
    materials += ["}"]
    return figures.model_text(character(), materials, character_geosets(), KEY_OBJECTS,
                              unit_models.camera_lines(PORTRAIT_CAMERA))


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
        for b in BURSTS:
            convert(work, burst_text(b), os.path.join(root, *b.path.split("\\")), mdlconvert, timeout)
