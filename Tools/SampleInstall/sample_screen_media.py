"""The sample's character-screen models and portrait pictures (SampleScreens.h,
sample_screens.py), and the add-ons it installs loose.

Models (text models converted to the binary form, below STAGE/model): the pet, a
wolf (sample_figures.py) with a portrait camera (camera 0) in front of its head, and
the sleep model a sleeping character wears over its head, a small cube. Their Targa
textures go into sample_media.py's TEXTURES.

Pictures (below STAGE/interface): the portrait mask, an 8-bit colour-mapped 64 x 64
Targa whose colour indices are the alpha (255 inside a disc of radius 28 about the
centre, 0 outside), and the temporary portraits of each race and sex, 64 x 64 QEP
files (uncompressed 32-bit pixels, no mips, no extension) of one colour each
(temporary_colour).

The add-ons (AddOns/<name>/ of this folder) are copied below GAME/Interface/AddOns.
"""
import os
import shutil
import struct
import subprocess
import tempfile

import sample_figures as figures
import sample_screens as S
import sample_unit_models as unit_models
import sample_units as units

HERE = os.path.dirname(os.path.abspath(__file__))
MASK_RADIUS = 28
SEXES = ["Male", "Female"]
# The races' file strings (ChrRaces column 15), ids from 1.
RACE_FILES = [getattr(S, "SCREEN_RACE_FILE_%d" % race) for race in range(1, S.SCREEN_RACES + 1)]
PET_CAMERA = ("Portrait", (2.2, 0.0, 1.0), (0.6, 0.0, 0.8), 0.7)


def pet():
    return figures.beast(S.PET_MODEL, S.PET_COLOUR, figures.WOLF)


def models():
    sleep_folder, sleep_name = unit_models.file_part(S.SLEEP_MODEL)
    return [unit_models.Model(sleep_name, sleep_folder, S.SLEEP_COLOUR, (-0.1, -0.1, -0.1), (0.1, 0.1, 0.1),
                              unit_models.still_sequences())]


def textures():
    """Targa name -> (width, height, painter) for sample_media's TEXTURES."""
    result = {m.texture(): (8, 8, unit_models.paint(units.rgb(m.colour))) for m in models()}
    result.update(figures.textures([pet()]))
    return result


def pet_text(f):
    return figures.model_text(f, tail=unit_models.camera_lines(PET_CAMERA))


def write_models(stage, mdlconvert, timeout):
    figures.write(stage, [pet()], mdlconvert, timeout, pet_text)
    with tempfile.TemporaryDirectory() as work:
        for m in models():
            out = os.path.join(stage, "model", *m.folder.split("\\"))
            os.makedirs(out, exist_ok=True)
            text = os.path.join(work, m.name + ".mdl")
            with open(text, "w") as f:
                f.write(unit_models.model_text(m))
            subprocess.run([mdlconvert, text, os.path.join(out, m.name + ".mdx")], check=True, timeout=timeout)


def mask_alpha(x, y):
    size = S.PORTRAIT_SIZE
    dx, dy = x + 0.5 - size / 2.0, y + 0.5 - size / 2.0
    return 255 if dx * dx + dy * dy <= MASK_RADIUS * MASK_RADIUS else 0


def mask_targa():
    # Type 1 (colour-mapped): 256 grey entries of 24 bits, 8-bit indices, top row first.
    size = S.PORTRAIT_SIZE
    header = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 256, 24, 0, 0, size, size, 8, 0x20)
    palette = b"".join(bytes((i, i, i)) for i in range(256))
    pixels = bytes(mask_alpha(x, y) for y in range(size) for x in range(size))
    footer = struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    return header + palette + pixels + footer


def temporary_colour(race, sex):
    """(red, green, blue) of the temporary portrait of race (from 1) and sex (0, 1)."""
    return (60 + 60 * race, 200 - 120 * sex, 40 + 50 * race)


def temporary_name(race, sex):
    return S.PORTRAIT_TEMPORARY + "%s-%s" % (SEXES[sex], RACE_FILES[race - 1])


def qep(width, height, pixel):
    """A QEP file of one level of 32-bit pixels (bytes blue, green, red, alpha)."""
    level = bytes(pixel) * (width * height)
    header = b"QEP2" + struct.pack("<IBBBBII", 1, 2, 8, 2, 0, width, height)
    header += struct.pack("<16I", *([1172] + [0] * 15)) + struct.pack("<16I", *([len(level)] + [0] * 15))
    header += bytes(256 * 4)
    return header + level


def pictures():
    """Archive name -> file bytes."""
    result = {S.PORTRAIT_MASK: mask_targa()}
    size = S.PORTRAIT_SIZE
    for race in range(1, len(RACE_FILES) + 1):
        for sex in range(len(SEXES)):
            r, g, b = temporary_colour(race, sex)
            result[temporary_name(race, sex)] = qep(size, size, (b, g, r, 255))
    return result


def install_addons(game):
    """Copies AddOns/<name>/ of this folder below GAME/Interface/AddOns."""
    source = os.path.join(HERE, "AddOns")
    target = os.path.join(game, "Interface", "AddOns")
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)
