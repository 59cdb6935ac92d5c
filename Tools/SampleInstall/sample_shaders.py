"""The world frame's full-screen effect's pixel shaders: shader files ("SPXG", version
0x00010003, one permutation) holding ARB fragment-program text for pixel target 10,
the target of a device with ARB fragment programs (Mesa's among them). Other targets
have no code: on such a device the shaders stay off and the world is drawn plainly.

The world frame draws the scene through the midtone shader (its "tone" constant the
pale blue it sets) and then, when the device builds mip levels, a shrunk copy through
the glow shader, each added to the window with the quad's alpha 0x99. ghost_look gives
what that makes of a scene of one colour."""
import struct

MAGIC = b"SPXG"
VERSION = 0x00010003
PIXEL_TARGETS = 12
TARGET_ARBFP1 = 10
TYPE_VECTOR4 = 0

MIDTONE = "Shaders\\Pixel\\FFXMidtoneMap.bls"
GLOW = "Shaders\\Pixel\\FFXGlow_2.bls"
# The world frame's tone and the quads' alpha.
TONE = (0.3254902, 0.5764706, 0.65882355, 0.0)
QUAD_ALPHA = 0x99 / 255.0
# The midtone's gain and the glow's share of its two samples.
MIDTONE_GAIN = 1.5
GLOW_SHARE = 0.25

# The scene tinted by the tone: red falls most, blue least.
MIDTONE_CODE = """!!ARBfp1.0
PARAM tone = program.local[0];
PARAM gain = {%g, %g, %g, 1.0};
TEMP scene;
TEX scene, fragment.texcoord[0], texture[0], 2D;
MUL scene, scene, gain;
MUL result.color.rgb, scene, tone;
MOV result.color.a, fragment.color.a;
END
""" % ((MIDTONE_GAIN,) * 3)

# Two blurred samples of the shrunk scene, half of their mean added.
GLOW_CODE = """!!ARBfp1.0
PARAM share = {%g, %g, %g, 0.0};
TEMP a, b;
TEX a, fragment.texcoord[0], texture[0], 2D;
TEX b, fragment.texcoord[1], texture[1], 2D;
ADD a, a, b;
MUL result.color.rgb, a, share;
MOV result.color.a, fragment.color.a;
END
""" % ((GLOW_SHARE,) * 3)


# The world frame loads a blur beside them, which no effect draws with: the mean of two
# samples.
BLUR = "Shaders\\Pixel\\FFXBlur_2.bls"
BLUR_CODE = """!!ARBfp1.0
PARAM half = {0.5, 0.5, 0.5, 0.5};
TEMP a, b;
TEX a, fragment.texcoord[0], texture[0], 2D;
TEX b, fragment.texcoord[1], texture[1], 2D;
ADD a, a, b;
MUL result.color, a, half;
END
"""


def param(name, register, value, kind):
    """One parameter record (144 bytes): name, register, 16 floats, type, two kept words."""
    values = list(value) + [0.0] * (16 - len(value))
    return name.encode().ljust(64, b"\0") + struct.pack("<I16fIII", register, *values, kind, 0, 0)


def shader_file(code, params=()):
    """A pixel shader file with one permutation for the ARB fragment-program target."""
    block = struct.pack("<I", 0)  # the first list: none
    block += struct.pack("<I", len(params)) + b"".join(param(*p) for p in params)
    text = code.encode()
    block += struct.pack("<II", 0, len(text)) + text + bytes(-len(text) % 4)
    offsets = [0] * PIXEL_TARGETS
    offsets[TARGET_ARBFP1] = 12 + 4 * PIXEL_TARGETS
    return MAGIC + struct.pack("<II", VERSION, 1) + struct.pack("<%dI" % PIXEL_TARGETS, *offsets) + block


def files():
    return {MIDTONE: shader_file(MIDTONE_CODE, [("tone", 0, TONE, TYPE_VECTOR4)]), GLOW: shader_file(GLOW_CODE),
            BLUR: shader_file(BLUR_CODE)}


def ghost_look(colour):
    """The window's colour (0-255 each) for a scene of one colour (r, g, b), both passes
    added to a cleared window."""
    c = [v / 255.0 for v in colour]
    midtone = [MIDTONE_GAIN * v * t for v, t in zip(c, TONE)]
    glow = [2 * GLOW_SHARE * v for v in c]
    return tuple(min(255, round(255 * QUAD_ALPHA * (m + g))) for m, g in zip(midtone, glow))


def write_into(stage, write):
    """write(stage, archive, name, data) is the media module's."""
    for name, data in files().items():
        write(stage, "misc", name, data)
