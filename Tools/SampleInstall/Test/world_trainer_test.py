#!/usr/bin/env python3
"""Enters the sample's world, asks the steward for its trainer and buys a service.

  world_trainer_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh) as world_quest_test.py does, with the
test server in mode steward_late (Tools/TestServer/test_world_trainer.py answers the
steward's trainer option):
- the trainer option of the steward's gossip (its fifth line) asks for the list (the
  server logs it) and the trainer frame (Interface/FrameXML/ClassTrainerFrame.xml)
  appears with its three skill-line headers, each row's square gold for a header;
- Train buys the selected first service: the server logs CMSG_TRAINER_BUY_SPELL with
  the steward's GUID and the service's spell, answers with the learned spell, and the
  row's square turns the learned colour (blue) as the client re-judges the list.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import test_world_quests as quests  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as steward  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
GOSSIP_LINE_5 = (512 - 160 + 10, 80 + 76 + 4 * 20, 300, 18)  # GossipTitleButton5: option 4
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
TRAINER_FRAME = (32, LEFT_TOP, 280, 264)
TRAINER_FACE = ((0.05, 0.05, 0.12), 0.85)  # the frame's backdrop (colour, alpha), as its XML gives it
TRAIN_BUTTON = (32 + 8, LEFT_TOP + 264 - 8 - 22, 100, 22)
ROWS = 10
GOLD, GREEN, BLUE = (255, 209, 0), (25, 230, 25), (51, 77, 255)
# The first service: the arcane line's first (Arcane Bolt, spell 6514).
FIRST_SERVICE_ROW, FIRST_SERVICE_SPELL = 2, 6514
STEWARD = "%#x" % quests.STEWARD_GUID


def mark(row):
    """The middle of row's square (ClassTrainerSkill<row>Mark)."""
    return (32 + 8 + 2 + 3, LEFT_TOP + 8 + 22 * (row - 1) + 3 + 3, 8, 8)


def marks_near(picture, colour):
    return [row for row in range(1, ROWS + 1) if glue.share_near(picture, mark(row), [colour], 60) > 0.5]


def train(s):
    world.entered(s)
    buy_service(s)


def buy_service(s, headers=3, first_spell=FIRST_SERVICE_SPELL):
    """In the world: the steward's trainer lists the class's services under its headers
    and Train buys the first one (first_spell)."""
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(steward.steward_arrived(s), "the steward never arrived"):
        return
    arrived, point = steward.steward_arrival(s, befores)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return
    if not glue.check(steward.right_click_heard(s, point, "quests: gossip hello " + STEWARD),
                      "the right click on the steward sent no gossip hello"):
        return
    steward.gossip_shown(s, arrived)
    glue.click(s, GOSSIP_LINE_5)
    if not glue.check(s.server_said("trainer: gossip option 4 of " + STEWARD), "the trainer option sent nothing"):
        return
    glue.check(not glue.face_shown(arrived, TRAINER_FRAME, TRAINER_FACE), "a trainer frame was there before the option")
    # The rows come with the server's list, a frame or more after the window.
    shown = s.picture_until("trainer", lambda image: glue.face_shown(image, TRAINER_FRAME, TRAINER_FACE)
                            and len(marks_near(image, GOLD)) == headers and FIRST_SERVICE_ROW in marks_near(image, GREEN))
    share = glue.face_share(shown, TRAINER_FRAME, TRAINER_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the trainer frame did not appear (%.2f of its place shows its face)" % share)
    shown_headers = marks_near(shown, GOLD)
    glue.check(len(shown_headers) == headers,
               "the trainer frame shows %d headers (rows %s), not %d" % (len(shown_headers), shown_headers, headers))
    glue.check(FIRST_SERVICE_ROW in marks_near(shown, GREEN), "the first service is not shown available")
    glue.click(s, TRAIN_BUTTON)
    if not glue.check(s.server_said("trainer: buy spell: trainer %s, spell %d" % (STEWARD, first_spell)),
                      "Train sent no CMSG_TRAINER_BUY_SPELL of the first service"):
        return
    learned = s.picture_until("learned", lambda image: FIRST_SERVICE_ROW in marks_near(image, BLUE))
    glue.check(FIRST_SERVICE_ROW in marks_near(learned, BLUE), "the bought service is not shown learned")
    s.quit()


CASES = {"train": (train, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_trainer_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
