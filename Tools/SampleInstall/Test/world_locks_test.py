#!/usr/bin/env python3
"""Enters the sample's world, finds the locked strongbox's key and uses the tonic.

  world_locks_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode locks
(Tools/TestServer/test_world_locks.py). Keys and clicks go through the X test
extension (xdotool), pictures are X window dumps (xwd):
- strongbox: the strongbox (the sample chest's model) arrives at the test's cue where
  world_mail_test.py finds its mailbox; with its key in the bank a right click says
  in the error line what opens it (red text, no use sent); once the server moves the
  key into the backpack a right click opens it (the server logs CMSG_GAMEOBJ_USE);
- tonic: B opens the backpack, a right click on the tonic's slot casts its spell
  (the server logs CMSG_USE_ITEM of the backpack's slot).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import test_world_locks as locks  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_display_test as world  # noqa: E402
import world_mail_test as mail  # noqa: E402
import world_quest_test as steward  # noqa: E402

CHEST_COLOUR = (0xE0, 0x80, 0x20)
ERROR_LINE = (256, 112, 512, 60)  # UIErrorsFrame
ERROR_PIXELS = 20
USE = "game object use %#x" % locks.STRONGBOX_GUID
# The backpack's slots are drawn 23 onwards; the container's button of a slot.
TONIC_SLOT = bags.backpack_slot(locks.TONIC_SLOT)


def red_pixels(image):
    return sum(1 for row in glue.rect(image, *ERROR_LINE).rows for p in row if p[0] > 150 and max(p[1], p[2]) < 90)


def strongbox(s):
    world.entered(s)
    world.hide_name_plates(s)
    if not glue.check(s.server_said("locks: the tonic"), "the server put no key in the bank"):
        return
    befores = world.pictures_before(s, "before-strongbox")
    s.cue("strongbox")
    if not glue.check(s.server_said("locks: the strongbox"), "the strongbox never arrived"):
        return
    arrived, point = mail.object_arrival(s, "strongbox", befores, CHEST_COLOUR)
    if not glue.check(point, "the strongbox's arrival changed no pixels at the view's left"):
        return
    # The key in the bank opens nothing: the error line names it.
    steward.right_click(s, point, "nothing")
    said = s.picture_until("locked", lambda image: red_pixels(image) - red_pixels(arrived) > ERROR_PIXELS)
    glue.check(red_pixels(said) - red_pixels(arrived) > ERROR_PIXELS,
               "the right click on the locked strongbox (%d, %d) showed no error line" % point)
    glue.check(not s.server_said(USE, timeout=0.5), "the locked strongbox was used without its key")
    s.cue("key")
    if not glue.check(s.server_said("locks: the key moves"), "the server did not move the key"):
        return
    glue.check(steward.right_click_heard(s, point, USE, "nothing"), "the right click with the key in the backpack did not open it")
    s.quit()


def tonic(s):
    bags.entered(s)
    if not glue.check(s.server_said("locks: the tonic"), "the server put no tonic in the backpack"):
        return
    before = s.window_picture("before-bags")
    s.keys("b")
    bags.shown_later(s, before, "bags-open", bags.BACKPACK_WINDOW, "the backpack")
    bags.right_click(s, TONIC_SLOT)
    if not glue.check(s.server_said("locks: use item: bag 255 slot %d" % locks.TONIC_SLOT),
                      "the right click on the tonic sent no CMSG_USE_ITEM of its slot"):
        s.window_picture("after-use")
    s.quit()


CASES = {"strongbox": (strongbox, "locks"), "tonic": (tonic, "locks")}


def main():
    return world.run_cases(__doc__, "world_locks_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
