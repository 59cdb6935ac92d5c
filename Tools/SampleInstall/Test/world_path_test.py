#!/usr/bin/env python3
"""Enters the sample's world and shows the targeted creature's path.

  world_path_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, the name plates hidden; pictures are X window dumps (xwd).
The "Pather" walks the server's monster paths 16 yards ahead of the spawn
(Tools/TestServer/test_world_moves.py). With `DebugTargetPath 1` and the Pather
targeted (by its name, as `/target` would), its last path shows in the world below the
unit frames: red boxes around its points and the larger green one around its start, in
their own unlit colours; `DebugTargetPath 0` takes them away.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402

PATHER_SELECTED = "combat: selection 0xf130000000000104"
# Below the player and target frames, above the action bar (the 640 x 480 window).
WORLD_AREA = (0, 80, 640, 340)
POINT, START = (255, 0, 0), (0, 255, 0)
# A box 16 yards away is a few hundred pixels; the boar and the player may hide some.
BOX_PIXELS = 60


def box_pixels(image):
    """The pixels of the points' red and of the start's green in the world's part."""
    x, y, w, h = WORLD_AREA
    pixels = [p for row in image.crop(x, y, w, h).rows for p in row]
    return (sum(1 for p in pixels if glue.near(p, POINT, 12)), sum(1 for p in pixels if glue.near(p, START, 12)))


def shown(image):
    red, green = box_pixels(image)
    return red >= BOX_PIXELS and green >= BOX_PIXELS


def path_shown(s):
    world.entered(s)
    world.hide_name_plates(s)
    world.console(s, "DebugTargetPath 1")
    world.console(s, 'script TargetByName("Pather")')
    glue.check(s.server_said(PATHER_SELECTED), "the Pather was not targeted")
    image = s.picture_until("path", shown)
    glue.check(shown(image), "the Pather's path shows %d red and %d green pixels" % box_pixels(image))
    world.console(s, "DebugTargetPath 0")
    image = s.picture_until("no-path", lambda image: max(box_pixels(image)) < BOX_PIXELS // 4)
    glue.check(max(box_pixels(image)) < BOX_PIXELS // 4,
               "DebugTargetPath 0 leaves %d red and %d green pixels" % box_pixels(image))
    s.quit()


def main():
    return world.run_with_bindings(__doc__, "world_path_test", path_shown, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
