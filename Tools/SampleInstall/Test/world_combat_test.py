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
  0.9 s later the cast bar's middle pixel has the bar's colour, 1.7 s later (after
  the 1.5 s cast) the colour of its plate.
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
# The cast's times after its start, and how long the server is given to start it.
CAST_EARLY, CAST_LATE = 0.9, 1.7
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
    world.enter_world(s)
    # A few frames for the world and the interface.
    time.sleep(4.0)
    interface_loaded(s)
    s.keys("Tab")
    glue.check(s.server_said("combat: selection 0xf130000000000b01"), "Tab did not select the boar")
    time.sleep(1.0)
    before = s.window_picture("targeted")
    full = count(before, TARGET_HEALTH, TARGET_RED)
    glue.check(full >= 0.5 * glue.rect(before, *TARGET_HEALTH).width * glue.rect(before, *TARGET_HEALTH).height,
               "the target frame shows only %d pixels of the boar's health bar" % full)
    s.keys("t")
    glue.check(s.server_said("combat: attack swing at the boar"), "T sent no attack swing")
    glue.check(glue.wait_for(lambda: swings(s) >= 1, 10.0), "the player never hit the boar")
    # The hit lands at the swing's impact in the model, and the bar follows the
    # health the server sends after it.
    time.sleep(1.5)
    after = s.window_picture("first-swing")
    hurt = count(after, TARGET_HEALTH, TARGET_RED)
    glue.check(hurt < full - 2, "the boar's health bar kept %d of its %d pixels after the first swing" % (hurt, full))
    # The window is full and older lines fade as the server's lines arrive: the hit's
    # line is the newest, at the bottom, in the combat colours.
    moved = glue.changed_pixels(before, after, CHAT_NEWEST)
    glue.check(moved > 20, "the chat window gained no line (%d pixels changed at its bottom)" % moved)
    s.quit()


def cast(s):
    world.enter_world(s)
    started = glue.wait_for(lambda: s.server_said("combat: demo cast starts", 0.1) and time.monotonic(),
                            CAST_START_TIMEOUT, interval=0.02)
    if not glue.check(started, "the server started no cast"):
        return
    names = []
    for when in (CAST_EARLY, CAST_LATE):
        time.sleep(max(0.0, started + when - time.monotonic()))
        names.append(s.window_dump("cast-%.1f" % when))
    early, late = (median(s.window_picture(name, dumped=True), CAST_BAR_MIDDLE) for name in names)
    glue.check(glue.near(early, CAST_FILL, 50), "the cast bar's middle at %.1f s is %s, not the bar's %s"
               % (CAST_EARLY, early, CAST_FILL))
    glue.check(glue.near(late, CAST_PLATE, 30), "the cast bar's middle at %.1f s is %s, not the plate's %s"
               % (CAST_LATE, late, CAST_PLATE))
    s.quit()


CASES = {"melee": (melee, "world"), "cast": (cast, "cast_demo")}


def main():
    return world.run_cases(__doc__, "world_combat_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
