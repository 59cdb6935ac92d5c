"""The sample's cinematic as SampleCinematic.h defines it (read as sample_units.py
reads its header), and its camera model: a text model holding one sequence ("Stand",
played once, CINEMATIC_MS long) and one camera whose position flies along
FLIGHT while it looks at the character's chest, converted to the binary form the
client reads (below STAGE/model). The model has nothing to draw: the client only
follows its camera.

FLIGHT is in the model's own frame, which the camera row places at the spawn turned
by its facing: +x is where the character faces, +y its left, +z up.
"""
import os
import subprocess
import tempfile

import sample_units
import sample_world

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = os.path.join(HERE, "SampleCinematic.h")

globals().update(sample_units.read(HEADER))

# (time in ms, camera position): behind the character and above it, out past its left
# and round to in front of it, rising to look down on it at the end.
FLIGHT = [(0, (-7.0, 0.0, 4.0)), (CINEMATIC_MS // 4, (-5.0, 9.0, 6.0)), (CINEMATIC_MS // 2, (3.0, 13.0, 8.0)),
          (CINEMATIC_MS * 3 // 4, (11.0, 7.0, 7.0)), (CINEMATIC_MS, (8.0, -4.0, 10.0))]
TARGET = (0.0, 0.0, 1.0)


def vec(values):
    return "{ " + ", ".join("%.6g" % v for v in values) + " }"


def model_text():
    lines = ["Version {", "\tFormatVersion 800,", "}", 'Model "Flight" {', "\tNumGeosets 0,", "\tNumBones 0,",
             "\tMinimumExtent { -1, -1, -1 },", "\tMaximumExtent { 1, 1, 1 },", "\tBoundsRadius 1,", "}",
             "Sequences 1 {", '\tAnim "Stand" {', "\t\tInterval { 0, %d }," % CINEMATIC_MS, "\t\tNonLooping,",
             "\t\tMinimumExtent { -1, -1, -1 },", "\t\tMaximumExtent { 1, 1, 1 },", "\t\tBoundsRadius 1,", "\t}", "}",
             'Camera "Flight" {', "\tPosition { 0, 0, 0 },", "\tTranslation %d {" % len(FLIGHT), "\t\tLinear,"]
    lines += ["\t\t%d: %s," % (t, vec(p)) for t, p in FLIGHT]
    lines += ["\t}", "\tFieldOfView 0.9,", "\tFarClip 500,", "\tNearClip 0.2,", "\tTarget {",
              "\t\tPosition %s," % vec(TARGET), "\t}", "}"]
    return "\n".join(lines) + "\n"


def write_model(stage, mdlconvert, timeout):
    spawn = sample_world.SPAWN
    placed = (CINEMATIC_X, CINEMATIC_Y, CINEMATIC_Z, CINEMATIC_FACING)
    if any(abs(a - b) > 1e-3 for a, b in zip(placed, (spawn["x"], spawn["y"], spawn["z"], spawn["facing"]))):
        raise ValueError("SampleCinematic.h places the camera model at %s, not at the spawn %s" % (placed, spawn))
    folder, name = CINEMATIC_MODEL.rsplit("\\", 1)
    out = os.path.join(stage, "model", *folder.split("\\"))
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        text = os.path.join(work, "Flight.mdl")
        with open(text, "w") as f:
            f.write(model_text())
        subprocess.run([mdlconvert, text, os.path.join(out, name)], check=True, timeout=timeout)
