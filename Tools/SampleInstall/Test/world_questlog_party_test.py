#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and opens the quest log and the
party member frame.

  world_questlog_party_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. Keys go through the X test extension (xdotool, with the
sample's DefaultBindings.ktf), pictures are X window dumps (xwd) of the interface
frames of Interface/FrameXML:
- questlog: the quest the server puts in the log at the login is asked for (the
  server logs the quest query and the time query); L shows the quest log (its
  background and its lines of text, the objective among them) where nothing was, and
  L again hides it;
- boar_kill: the log's quest is selected (its line highlighted) and shows its kill
  objective; the boar one bolt kills (Tab, 1) counts for it: the server logs the
  second boar, and the objective's line changes while the log stays open;
- party: the server's group list makes the mirror the one party member: the party
  member frame appears below the player frame with its name and loot rule.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards).
# The quest log's top: its own, lowered below the party frame (UIParent.lua).
QUEST_LOG_TOP = 214
QUEST_LOG = (24 + 8, QUEST_LOG_TOP + 8, 288 - 16, 360 - 16)  # QuestLogFrame, inside its edge
QUEST_OBJECTIVES = (24 + 6, QUEST_LOG_TOP + 210, 276, 60)  # QuestLogObjectives
QUEST_LINE_2 = (24 + 6, QUEST_LOG_TOP + 42, 276, 18)  # QuestLogTitle2: the quest under its header
PARTY_MEMBER = (16 + 4, 150 + 2, 160 - 8, 40 - 4)  # PartyMemberFrame1
# The frames' backgrounds at 0.9 over the world.
QUEST_LOG_BACKGROUND = (26, 18, 5)
PARTY_BACKGROUND = (13, 51, 102)
# The selected line's highlight over the log's background.
SELECTED_BACKGROUND = (70, 69, 140)
COVERED_SHARE = 0.5
# Changed pixels of one digit of the objective's line.
DIGIT = 6


def covered(image, area, colour):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, colour, 30)) / max(1, len(pixels))


def questlog(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("questlog: quest query 7101"), "the logged quest's record was not asked for")
    glue.check(s.server_said("questlog: time query"), "the server's time was not asked for")
    # The pointer over the world, away from the frames: the window hears the keys.
    glue.xdotool("mousemove", "--window", s.window, "320", "400")
    time.sleep(0.5)
    before = s.window_picture("before-log")
    glue.check(covered(before, QUEST_LOG, QUEST_LOG_BACKGROUND) < COVERED_SHARE, "a quest log was there before L")
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    shown = s.picture_until("quest-log", lambda image: covered(image, QUEST_LOG, QUEST_LOG_BACKGROUND) >= COVERED_SHARE
                            and glue.text_pixels(image, QUEST_OBJECTIVES) > 40)
    share = covered(shown, QUEST_LOG, QUEST_LOG_BACKGROUND)
    glue.check(share >= COVERED_SHARE, "L showed no quest log (%.2f of its place covered)" % share)
    text = glue.text_pixels(shown, QUEST_OBJECTIVES)
    glue.check(text > 40, "the quest log shows no objective (%d pixels)" % text)
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    hidden = s.picture_until("quest-log-hidden", lambda image: covered(image, QUEST_LOG, QUEST_LOG_BACKGROUND)
                             < COVERED_SHARE)
    share = covered(hidden, QUEST_LOG, QUEST_LOG_BACKGROUND)
    glue.check(share < COVERED_SHARE, "L again left the quest log shown (%.2f covered)" % share)
    s.quit()


def objectives_shown(image):
    return covered(image, QUEST_LOG, QUEST_LOG_BACKGROUND) >= COVERED_SHARE and glue.text_pixels(image,
                                                                                                 QUEST_OBJECTIVES) > 40


def changed_pixels(a, b, area):
    before, after = glue.rect(a, *area), glue.rect(b, *area)
    return sum(1 for row_a, row_b in zip(before.rows, after.rows) for p, q in zip(row_a, row_b)
               if not glue.near(p, q, 40))


def boar_kill(s):
    world.entered(s)
    services.interface_loaded(s)
    if not glue.check(s.server_said("combat: creature query"), "the boar's record was not asked for"):
        return
    glue.xdotool("mousemove", "--window", s.window, "320", "400")
    time.sleep(0.5)
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    shown = s.picture_until("quest-log", lambda image: objectives_shown(image)
                            and covered(image, QUEST_LINE_2, SELECTED_BACKGROUND) >= COVERED_SHARE)
    if not glue.check(objectives_shown(shown), "L showed no quest log with the quest's objective"):
        return
    glue.check(covered(shown, QUEST_LINE_2, SELECTED_BACKGROUND) >= COVERED_SHARE,
               "the selected quest's line is not highlighted (%.2f of it)" % covered(shown, QUEST_LINE_2,
                                                                                   SELECTED_BACKGROUND))
    if not world.select_boar(s):
        return
    s.keys("1")
    if not glue.check(s.server_said("questlog: boar slain for quest 7101: 2/3"), "the boar's death counted nothing"):
        return
    # One digit of the line changes (1/3 to 2/3); the log's background hides the world.
    counted = s.picture_until("boar-counted", lambda image: changed_pixels(shown, image, QUEST_OBJECTIVES) >= DIGIT)
    glue.check(changed_pixels(shown, counted, QUEST_OBJECTIVES) >= DIGIT, "the objective's count did not change")
    s.quit()


def party(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("questlog: the group list"), "the server sent no group list")
    shown = s.picture_until("party", lambda image: covered(image, PARTY_MEMBER, PARTY_BACKGROUND) >= COVERED_SHARE
                            and glue.text_pixels(image, PARTY_MEMBER) > 8)
    share = covered(shown, PARTY_MEMBER, PARTY_BACKGROUND)
    glue.check(share >= COVERED_SHARE, "no party member frame (%.2f of its place covered)" % share)
    text = glue.text_pixels(shown, PARTY_MEMBER)
    glue.check(text > 8, "the party member frame shows no text (%d pixels)" % text)
    s.quit()


CASES = {"questlog": (questlog, "world"), "boar_kill": (boar_kill, "services"), "party": (party, "world")}


def main():
    return world.run_cases(__doc__, "world_questlog_party_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
