#!/usr/bin/env python3
"""Enters the sample's world and watches what the player's feet and breath raise.

  world_steps_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; keys go through the X test extension (xdotool), pictures
are X window dumps (xwd), each effect in its flat colour (SampleVisuals.h), the
footstep dust in its sand colour blended over the ground:
- at the spawn, outside the cold subzone, the player shows no breath puff;
- at the cue "wade" the test server puts the player in the pond's shallows (the
  vale's cold subzone) just inside the water's edge, at a walk
  (Tools/TestServer/test_world_moves.py): standing there, its breath puffs in front
  of its face;
- W walks it along the bank through the shallows' whole width (some 11 yards, over
  4 s): its feet splash in the water, then raise the ground's footstep dust on the
  grass beyond the bank; its legs stride: seen from behind, one shin ends higher
  than the other, where at the spawn both end level; once it stands again, the dust
  is gone;
- at the cue "hut" the server puts it 2.5 yards outside the hut's wall, facing
  away from it: the wall stops the camera behind it (2.39 yards away, far enough not
  to fade the player), so the player's torso fills several times the pixels it fills
  once "cameraClip 0" lets the camera through, behind the wall.
Each is waited for in pictures while the key is held; the puffs and splashes last a
second, a step comes twice a second.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402

BREATH = sample_units.rgb(sample_visuals.SPELL_COLOUR_BREATH)
SPLASH = sample_units.rgb(sample_visuals.SPELL_COLOUR_SPLASH)
# The player's torso: the shirt in its slot.
TORSO = sample_units.rgb(sample_visuals.SHIRT_COLOUR)
# Its shins: the lower leg's section, darkened a quarter for each skin colour.
SHIN = tuple(int(c * (1.0 - 0.25 * sample_visuals.PLAYER_SKIN))
             for c in sample_units.rgb(sample_visuals.SECTION_COLOUR_6))
# Rows between the two shins' lower ends: a leg swung back and bent at the knee ends
# well above one that stands; standing, both end in one row (give or take a blend).
STRIDE, LEVEL = 5, 1
# Unshaded, near the camera: close to its own colour.
TOLERANCE = 20
# In the interface's 1024 x 768 units: the camera looks level at the player's head
# from behind, in the window's middle; the feet's puffs and splashes lie on the
# ground between the camera and the player, below it, above the action bar (the
# mirror's, which walks at the player's left, stay out of it).
HEAD = (312, 284, 400, 200)
FEET = (256, 400, 512, 280)
# The player's body in front of the camera, and its legs (the mirror's stay out).
BODY = (192, 192, 640, 480)
LEGS = (432, 352, 160, 320)
# The torso seen from 2.39 yards (a camera the wall stopped) at least covers this many
# pixels, and this many times as many as from the camera's own distance of 5.55.
CLOSE, CLOSER = 3000, 3
# Enough pixels to be an effect in sight, not a stray blend at an edge.
SEEN = 20
# Pictures of the spawn without a breath puff, over more than a breath's second.
CALM_PICTURES, CALM_INTERVAL = 3, 0.6


def count(image, colour):
    return sum(1 for row in image.rows for p in row if glue.near(p, colour, TOLERANCE))


def dusty(p):
    """The dust's sand over the ground: red and green high and even, blue well under
    them (the grass is green over red, the rock's blue near its red, the flowers carry
    no blue, the wall's green is far under its red)."""
    r, g, b = p
    return r >= 140 and g >= 130 and abs(r - g) <= 45 and 60 <= b <= 0.72 * r


def dust_until(s, name, enough):
    found = [0]

    def shown():
        image = s.window_picture(name, area=FEET)
        found[0] = sum(1 for row in image.rows for p in row if dusty(p))
        return enough(found[0])
    glue.wait_for(shown, glue.STEP_TIMEOUT, interval=0.05)
    return found[0]


def pixels_until(s, name, area, colour, enough):
    """Pictures of an area until enough(the colour's pixels) holds: that count, or the
    last one when the deadline passes."""
    found = []

    def shown():
        found[:] = [count(s.window_picture(name, area=area), colour)]
        return enough(found[0])
    glue.wait_for(shown, glue.STEP_TIMEOUT, interval=0.05)
    return found[0]


def seen(n):
    return n >= SEEN


def shin_ends(image):
    """Rows between the lower ends of the shins on the left and on the right of the
    shins' middle column (None without shins in sight)."""
    points = [(x, y) for y, row in enumerate(image.rows) for x, p in enumerate(row) if glue.near(p, SHIN, TOLERANCE)]
    if len(points) < 2 * SEEN:
        return None
    middle = sorted(x for x, _ in points)[len(points) // 2]
    lefts = [y for x, y in points if x < middle]
    rights = [y for x, y in points if x >= middle]
    return abs(max(lefts) - max(rights)) if lefts and rights else None


def legs_until(s, name, enough):
    """Pictures of the player's legs until enough(the rows between its shins' ends)."""
    found = [None]

    def shown():
        found[0] = shin_ends(s.window_picture(name, area=LEGS))
        return found[0] is not None and enough(found[0])
    glue.wait_for(shown, glue.STEP_TIMEOUT, interval=0.05)
    return found[0]


def steps_seen(s):
    world.entered(s)
    # The server roots the player 2 s after the login and lifts it 1 s after the
    # client's acknowledgement.
    glue.check(s.server_said("unroot acknowledged"), "the player was never unrooted")
    calm = []
    for n in range(CALM_PICTURES):
        calm.append(count(s.window_picture("spawn-%d" % n, area=HEAD), BREATH))
        time.sleep(CALM_INTERVAL)
    glue.check(max(calm) < SEEN, "breath puffs at the spawn, outside the cold subzone: %s pixels" % calm)
    level = legs_until(s, "standing", lambda rows: rows <= LEVEL)
    glue.check(level is not None and level <= LEVEL, "standing, the player's shins end %s rows apart" % level)

    if not world.cued(s, "wade", "the pond"):
        return
    breath = pixels_until(s, "breath", HEAD, BREATH, seen)
    glue.check(breath >= SEEN, "no breath puff in the pond's cold air (%d pixels)" % breath)
    key = sample_world.key_of("MOVEFORWARD").lower()
    glue.xdotool("keydown", key)
    try:
        splash = pixels_until(s, "splash", FEET, SPLASH, seen)
        dust = dust_until(s, "dust", seen)
        stride = legs_until(s, "striding", lambda rows: rows >= STRIDE)
    finally:
        glue.xdotool("keyup", key)
    # Each puff fades within its second and the effect goes with it.
    # A stray blend of the player's own colours can match the sand in a pixel or two.
    left = dust_until(s, "dust-gone", lambda n: n < SEEN)
    glue.check(left < SEEN, "%d pixels of footstep dust stay once the player stands" % left)
    glue.check(stride is not None and stride >= STRIDE, "walking, the player's shins end %s rows apart" % stride)
    glue.check(splash >= SEEN, "no splash as the player waded (%d pixels)" % splash)
    glue.check(dust >= SEEN, "no footstep dust on the grass (%d pixels)" % dust)
    camera_stopped(s)
    s.quit()


def camera_stopped(s):
    if not world.cued(s, "hut", "the hut"):
        return
    near = pixels_until(s, "by-the-wall", BODY, TORSO, lambda n: n >= CLOSE)
    world.console(s, "cameraClip 0")
    far = pixels_until(s, "through-the-wall", BODY, TORSO, lambda n: CLOSER * n <= near)
    world.console(s, "cameraClip 1")
    glue.check(near >= CLOSE and near >= CLOSER * far,
               "by the hut's wall the torso fills %d pixels, %d with the camera let through the wall" % (near, far))


def main():
    # The forward key is among the key bindings.
    return world.run_with_bindings(__doc__, "world_steps_test", steps_seen, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
