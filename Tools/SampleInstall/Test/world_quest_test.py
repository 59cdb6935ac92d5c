#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, talks to the steward and takes
its quest.

  world_quest_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode steward_late (the steward
arrives at the test's cue, 6 yards ahead of the spawn and 3 to its right:
Tools/TestServer/test_world_quests.py). Clicks go through the X test extension
(xdotool), pictures are X window dumps (xwd) of the interface frames of
Interface/FrameXML:
- gossip: the pixels that take the villager's colour when the steward arrives are
  its model (it wears the villager's look); a right
  click on them sends CMSG_GOSSIP_HELLO (the server logs it) and the gossip frame
  appears with its greeting's text;
- its quest: a click on the first quest line (after the nine options) asks for the
  quest (the server logs the query) and the quest frame shows the details' text; a
  click on Accept sends CMSG_QUESTGIVER_ACCEPT_QUEST with the steward's GUID and the
  quest id (the server logs both) and the frame closes; the quest the server then puts
  in the log makes the log ask for its record (the server logs the query), and the
  chat window gains the line "Quest accepted: " with its title (the chat log, written
  at the exit, has it); L shows the log, where a click on the accepted quest's line
  highlights it and shows its objective (the tusks) in place of the first quest's and
  its description below; the log's title is its header's alone.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_screens  # noqa: E402
import sample_units  # noqa: E402
import sample_world  # noqa: E402
import test_world_quests as quests  # noqa: E402
import world_display_test as world  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
GOSSIP_TEXT = (512 - 160 + 10, 80 + 8, 300, 64)  # GossipGreetingText
GOSSIP_LINE_10 = (512 - 160 + 10, 80 + 76 + 9 * 20, 300, 18)  # GossipTitleButton10: the first quest
QUEST_TEXT = (512 - 160 + 10, 80 + 28, 300, 80)  # QuestFrameMainText
QUEST_ACCEPT = (512 - 160 + 10, 80 + 262, 145, 18)  # QuestFrameAcceptButton
CHAT_NEWEST = (16, 768 - 64 - 24, 430, 24)  # ChatFrame1's newest lines, at its bottom
# The quest log's top: its own, lowered below the party frame (UIParent.lua).
QUEST_LOG_Y = 214
QUEST_LOG_LINE_3 = (24 + 6, QUEST_LOG_Y + 60, 276, 18)  # QuestLogTitle3: the accepted quest, under the other
QUEST_LOG_OBJECTIVES = (24 + 6, QUEST_LOG_Y + 210, 276, 60)  # QuestLogObjectives
QUEST_LOG_DESCRIPTION = (24 + 6, QUEST_LOG_Y + 274, 276, 52)  # QuestLogDescription
# The log's top strip above its first line: its title is the header's, above the frame.
QUEST_LOG_TOP = (24 + 6, QUEST_LOG_Y + 2, 276, 20)
# The selected line's highlight over the log's background.
SELECTED_BACKGROUND = (70, 69, 140)
SHOWN_SHARE = 0.2
# GossipFrame, at the top middle, counts as shown once its backdrop (colour, alpha; its
# XML's) covers its greeting's band, where the lines' buttons leave the backdrop free.
GOSSIP_WINDOW = ((512 - 160, 80 + 8, 320, 66), ((0.08, 0.06, 0.03), 0.9))
# Where the steward may stand in the window: the middle, clear of the chat and the
# unit frames; a change there of at least this many pixels is its model.
SEARCH = (0.3, 0.15, 0.95, 0.85)
SEEN = 30
# The patches the arrival's changes are counted in (window pixels).
CELL = 8
STEWARD = "%#x" % quests.STEWARD_GUID
# The steward wears the pet's look, each model in its flat colour.
STEWARD_COLOUR = sample_units.rgb(sample_screens.PET_COLOUR)


def steward_arrived(s):
    """The test server sends the steward at the test's cue, once the pictures before it
    are taken."""
    s.cue("arrive")
    return s.server_said("quests: the steward arrives")


def changed_share(a, b, area):
    before, after = glue.rect(a, *area), glue.rect(b, *area)
    pairs = [(p, q) for row_a, row_b in zip(before.rows, after.rows) for p, q in zip(row_a, row_b)]
    return sum(1 for p, q in pairs if not glue.near(p, q, 40)) / max(1, len(pairs))


def arrival_patch(befores, after, kept=None):
    """The window point in the middle of the largest patch of pixels that took the
    steward's colour with its arrival and stood still in the pictures before it (the
    clouds drift, idle units move), and the patch's number of pixels; with kept, of the
    pixels that show the same there. A unit's moving colour before is no arrival: the
    dying creature lying there may vanish meanwhile and show what stood behind it."""
    first = befores[0]
    x0, y0 = int(first.width * SEARCH[0]), int(first.height * SEARCH[1])
    x1, y1 = int(first.width * SEARCH[2]), int(first.height * SEARCH[3])
    points = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
              if all(glue.near(first.pixel(x, y), b.pixel(x, y), 30) for b in befores[1:])
              and not world.moving(first.pixel(x, y))
              and not glue.near(first.pixel(x, y), after.pixel(x, y), 60)
              and glue.near(after.pixel(x, y), STEWARD_COLOUR, 60)
              and (kept is None or glue.near(kept.pixel(x, y), after.pixel(x, y), 30))]
    if len(points) < SEEN:
        return None
    cells = {}
    for x, y in points:
        cells[(x // CELL, y // CELL)] = cells.get((x // CELL, y // CELL), 0) + 1
    cx, cy = max(cells, key=cells.get)
    near = [(x, y) for x, y in points if abs(x // CELL - cx) <= 2 and abs(y // CELL - cy) <= 2]
    return (sum(x for x, _ in near) // len(near), sum(y for _, y in near) // len(near)), len(near)


def steward_arrival(s, befores):
    """The picture of the steward once it has faded in, and a point on it."""
    return world.arrival(s, "steward", lambda image, kept: arrival_patch(befores, image, kept))


def gossip_shown(s, before):
    """The first picture with the gossip frame drawn, which before (a picture from before
    the talk) does not show: its lines take clicks only once they are there."""
    glue.check(not glue.face_shown(before, *GOSSIP_WINDOW), "a gossip frame was there before the talk")
    shown = s.picture_until("gossip", lambda image: glue.face_shown(image, *GOSSIP_WINDOW))
    share = glue.face_share(shown, *GOSSIP_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "the gossip frame did not appear (%.2f of its place shows its face)" % share)
    return shown


def right_click(s, point, pointing=None):
    """A right click at POINT; with POINTING, once the client shows the unit of that name
    (or "nothing") under the pointer (world_display_test.wait_pointing_at)."""
    glue.xdotool("mousemove", "--window", s.window, str(point[0]), str(point[1]))
    time.sleep(0.4)
    if pointing is not None:
        glue.check(world.wait_pointing_at(s, pointing), "the pointer at (%d, %d) never showed %s under it"
                   % (point[0], point[1], pointing))
    # A short press, sent by one process so that a loaded machine cannot stretch it
    # into a drag: the client judges a click by the press's and the release's times.
    glue.xdotool("mousedown", "3", "sleep", "0.1", "mouseup", "3")
    time.sleep(0.3)
    glue.xdotool("mousemove", "1270", "1010")


def right_click_heard(s, point, said, pointing=quests.STEWARD_NAME):
    """Right-clicks POINT once, over the unit named (the steward by default; "nothing" for
    an object), and waits until the server logs SAID."""
    right_click(s, point, pointing)
    return s.server_said(said)


def highlighted(image, area):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, SELECTED_BACKGROUND, 30)) / max(1, len(pixels)) >= 0.5


def quest_log_selection(s):
    """L; a click on the accepted quest's line selects it: highlighted, its objective shown."""
    glue.xdotool("mousemove", "--window", s.window, "320", "400")
    time.sleep(0.5)
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    shown = s.picture_until("quest-log", lambda image: glue.text_pixels(image, QUEST_LOG_OBJECTIVES) > 40)
    if not glue.check(glue.text_pixels(shown, QUEST_LOG_OBJECTIVES) > 40, "L showed no quest log objective"):
        return

    # Another line of text in the objective's place (some 130 of its pixels change).
    def objective_changed(image):
        return changed_share(shown, image, QUEST_LOG_OBJECTIVES) > 0.01 and glue.text_pixels(
            image, QUEST_LOG_OBJECTIVES) > 15
    glue.click(s, QUEST_LOG_LINE_3)
    chosen = s.picture_until("quest-log-tusks", lambda image: highlighted(image, QUEST_LOG_LINE_3)
                             and objective_changed(image))
    glue.check(highlighted(chosen, QUEST_LOG_LINE_3), "the clicked quest's line is not highlighted")
    glue.check(objective_changed(chosen), "the clicked quest's objective is not shown")
    # The quest's description under its objectives; the title once, in the header.
    glue.check(glue.text_pixels(chosen, QUEST_LOG_DESCRIPTION) > 15, "the quest's description is not shown")
    glue.check(glue.text_pixels(chosen, QUEST_LOG_TOP) == 0, "the quest log shows a second title inside it")


def gossip_and_quest(s):
    world.entered(s)
    world.console(s, "script ChatFrameLog(1)")
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(not s.server_said("quests: the steward arrives", timeout=0.1),
                      "the steward arrived before the world was seen"):
        return
    if not glue.check(steward_arrived(s), "the steward never arrived"):
        return
    arrived, point = steward_arrival(s, befores)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return
    if not glue.check(right_click_heard(s, point, "quests: gossip hello " + STEWARD), "the right click on the steward (%d, %d) "
                      "sent no gossip hello" % point):
        return
    # The greeting's text is drawn a frame after the frame itself on a slow machine.
    glue.check(not glue.face_shown(arrived, *GOSSIP_WINDOW), "a gossip frame was there before the talk")
    talk = s.picture_until("gossip", lambda image: glue.face_shown(image, *GOSSIP_WINDOW)
                           and glue.text_pixels(image, GOSSIP_TEXT) > 20)
    share = glue.face_share(talk, *GOSSIP_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "the gossip frame did not appear (%.2f of its place shows its face)" % share)
    glue.check(glue.text_pixels(talk, GOSSIP_TEXT) > 20, "the gossip frame shows no greeting")
    glue.click(s, GOSSIP_LINE_10)
    if not glue.check(s.server_said("quests: query quest: giver %s, quest %d" % (STEWARD, quests.QUEST_TUSKS)),
                      "the quest line sent no quest query"):
        return
    detail = s.picture_until("quest-details", lambda image: glue.text_pixels(image, QUEST_TEXT) > 20)
    glue.check(glue.text_pixels(detail, QUEST_TEXT) > 20, "the quest frame shows no details")
    glue.click(s, QUEST_ACCEPT)
    if not glue.check(s.server_said("quests: accept quest: giver %s, quest %d" % (STEWARD, quests.QUEST_TUSKS)),
                      "Accept sent no CMSG_QUESTGIVER_ACCEPT_QUEST with the steward and the quest"):
        return
    accepted = s.window_picture("accepted")
    # The server puts the quest in the log; the log asks for its record.
    if not glue.check(s.server_said("quests: quest query %d" % quests.QUEST_TUSKS), "the quest log asked for no "
                      "record of the accepted quest"):
        return
    # The accepted line comes with the record.
    s.picture_until("accept-line", lambda image: changed_share(accepted, image, CHAT_NEWEST) > 0)
    quest_log_selection(s)
    s.quit()
    line = "Quest accepted: " + quests.QUESTS[0][3]
    glue.check(line in s.read("Logs", "KELChatLog.txt"), "the chat log has no %r" % line)


CASES = {"gossip_and_quest": (gossip_and_quest, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_quest_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
