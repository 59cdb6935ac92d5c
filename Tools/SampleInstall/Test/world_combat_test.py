#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and fights the boar.

  world_combat_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; the test server (Tools/TestServer/test_world_combat.py)
puts the boar 3 yards ahead of the player. Keys go through the X test extension
(xdotool, with the sample's DefaultBindings.ktf), pictures are X window dumps (xwd)
of the interface frames of Interface/FrameXML:
- melee (mode world): the interface loads without errors; Tab targets the boar and
  its health bar shows in the target frame; T attacks, and at the player's first
  swing (the server's log says when) the bar's pixels shrink and the chat window
  gains the line's text;
- cast (mode cast_demo): the server starts the player's cast of the sample spell;
  the cast bar's middle pixel takes the bar's colour (past half the 1.5 s cast), then
  the colour of its plate (after the cast).
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_media  # noqa: E402
import world_display_test as world  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
TARGET_HEALTH = (250 + 16, 16 + 48 - 16, 200, 16)  # TargetFrameHealthBar
CHAT_NEWEST = (16, 768 - 64 - 24, 430, 24)  # ChatFrame1's newest lines, at its bottom
CAST_BAR_MIDDLE = (512 - 3, 768 - 160 - 8 - 2, 6, 4)  # the middle of CastingBarFrame
# Their colours: the target's health bar, the cast bar's fill and its plate.
TARGET_RED = (217, 25, 25)
CAST_FILL = (255, 178, 0)
CAST_PLATE = sample_media.CAST_BAR_PLATE
# How long the server is given to start the cast, and how long after its start the
# screen is watched (the cast lasts 1.5 s).
CAST_WATCH = 10.0
CAST_START_TIMEOUT = 20


def count(image, area, colour, tolerance=50):
    return sum(1 for row in glue.rect(image, *area).rows for p in row if glue.near(p, colour, tolerance))


def median(image, area):
    pixels = sorted((sum(p), p) for row in glue.rect(image, *area).rows for p in row)
    return pixels[len(pixels) // 2][1] if pixels else (0, 0, 0)


def interface_loaded(s):
    # The loader writes its log only when it has something to say.
    errors = [line for line in s.read("Logs", "FrameXML.log").splitlines() if "rror" in line]
    glue.check(not errors, "the interface's errors: %s" % errors[:5])


def swings(s):
    if not os.path.exists(s.server_log):
        return 0
    return sum(1 for line in open(s.server_log) if "combat: the player hits the boar" in line)


def melee(s):
    world.entered(s)
    interface_loaded(s)
    world.select_boar(s)
    def bar_full(image):
        area = glue.rect(image, *TARGET_HEALTH)
        return count(image, TARGET_HEALTH, TARGET_RED) >= 0.5 * area.width * area.height
    before = s.picture_until("targeted", bar_full)
    full = count(before, TARGET_HEALTH, TARGET_RED)
    glue.check(bar_full(before),
               "the target frame shows only %d pixels of the boar's health bar" % full)
    s.keys("t")
    glue.check(s.server_said("combat: attack swing at the boar"), "T sent no attack swing")
    glue.check(glue.wait_for(lambda: swings(s) >= 1, 10.0), "the player never hit the boar")
    # The hit lands at the swing's impact in the model, and the bar follows the
    # health the server sends after it.
    after = s.picture_until("first-swing", lambda image: count(image, TARGET_HEALTH, TARGET_RED) < full - 2
                            and glue.changed_pixels(before, image, CHAT_NEWEST) > 20)
    hurt = count(after, TARGET_HEALTH, TARGET_RED)
    glue.check(hurt < full - 2, "the boar's health bar kept %d of its %d pixels after the first swing" % (hurt, full))
    # The window is full and older lines fade as the server's lines arrive: the hit's
    # line is the newest, at the bottom, in the combat colours.
    moved = glue.changed_pixels(before, after, CHAT_NEWEST)
    glue.check(moved > 20, "the chat window gained no line (%d pixels changed at its bottom)" % moved)
    s.quit()


def bar_middle(s, name):
    """The cast bar's middle colour in a dump of the screen, read alone."""
    pixels = sorted((sum(p), p) for row in s.window_picture(name, dumped=True, area=CAST_BAR_MIDDLE).rows for p in row)
    return pixels[len(pixels) // 2][1] if pixels else (0, 0, 0)


def cast(s):
    world.enter_world(s)
    if not glue.check(s.server_said("combat: demo cast starts", CAST_START_TIMEOUT), "the server started no cast"):
        return
    # The bar's middle is filled from half the cast to its end, then the plate shows for
    # a moment: dumps back to back (read afterwards, so they keep up) from the cast's
    # start until long after a loaded client can have drawn both.
    names = []
    watch_end = time.monotonic() + CAST_WATCH
    while time.monotonic() < watch_end:
        names.append(s.window_dump("cast-%d" % len(names)))
    colours = [bar_middle(s, name) for name in names]
    filled = next((i for i, c in enumerate(colours) if glue.near(c, CAST_FILL, 50)), None)
    plate = next((i for i, c in enumerate(colours) if filled is not None and i > filled and glue.near(c, CAST_PLATE, 30)),
                 None)
    glue.check(filled is not None, "the cast bar's middle never showed the bar's %s in %d dumps: %s"
               % (CAST_FILL, len(names), colours))
    glue.check(plate is not None, "the cast bar's middle never showed the plate's %s after the bar's colour: %s"
               % (CAST_PLATE, colours))
    for i, name in enumerate(names):
        if i not in (filled, plate):
            os.remove(os.path.join(s.root, name + ".xwd"))
    s.quit()


CASES = {"melee": (melee, "world"), "cast": (cast, "cast_demo")}


def main():
    return world.run_cases(__doc__, "world_combat_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
