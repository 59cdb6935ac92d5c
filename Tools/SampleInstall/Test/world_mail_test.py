#!/usr/bin/env python3
"""Enters the sample's world, opens the mailbox and takes money from and sends a mail.

  world_mail_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode mail_late (the mailbox, the
sample sign's model, arrives at the test's cue ahead of the spawn at its left:
Tools/TestServer/test_world_mail.py). Clicks go through the X test extension
(xdotool), pictures are X window dumps (xwd) of Interface/FrameXML/MailFrame.xml:
- the inbox: a right click near the top of the pixels that took the sign's colour
  with the mailbox's arrival (clear of the units behind it) opens the mail window, which asks for the inbox (the server logs
  the request) and draws its three letters;
- take the money: Take money on the first letter sends CMSG_MAIL_TAKE_MONEY with the
  mailbox and the letter (the server logs both) and the money line at the bottom
  right shows the letter's money added;
- send a mail: clicks into the send form's boxes, the recipient, subject, text (reached
  with Tab) and money typed into them, then Send: CMSG_SEND_MAIL carries what was typed
  on the sample's stationery (the server logs its fields), and the server's answer
  empties the form; the server takes the money sent and the postage, and the money
  line shows the smaller amount.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import test_world_mail as mail  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as steward  # noqa: E402

# The frames of Interface/FrameXML/MailFrame.xml in the interface's 1024 x 768 units.
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
MAIL_ROWS = [(26, LEFT_TOP + 24 + 40 * i, 300, 36) for i in range(3)]
TAKE_MONEY = (26, LEFT_TOP + 184, 144, 20)
RECIPIENT = (96, LEFT_TOP + 242, 230, 20)
SUBJECT = (96, LEFT_TOP + 266, 230, 20)
MONEY = (96, LEFT_TOP + 314, 100, 20)
SEND = (26, LEFT_TOP + 346, 300, 24)
TYPED_TO, TYPED_SUBJECT, TYPED_TEXT, TYPED_MONEY = "Mirror", "Tea at noon", "Bring the map, please.", 250
# The window counts as shown once its backdrop (colour, alpha; MailFrame.xml's) covers
# the band between the letters and the buttons, which nothing else in it covers.
MAIL_WINDOW = ((16, LEFT_TOP + 146, 320, 36), ((0.05, 0.08, 0.12), 0.9))
# The mailbox stands at the view's left, clear of the chat and the unit frames.
SEARCH = (0.05, 0.15, 0.5, 0.85)
SEEN = 30
CELL = 8
MAILBOX = "%#x" % mail.MAILBOX_GUID
# A game object is drawn in its texture's own colour once it has faded in. A looser
# match takes the sky that the lift uncovers as it moves, and an object half faded in.
SIGN_COLOUR = (0x20, 0xC0, 0xE0)
SIGN_TOLERANCE = 24


def arrival_patch(befores, after, colour=SIGN_COLOUR, kept=None):
    """A point of the largest patch that took the colour (the sign's) with the arrival
    and stood still in the pictures before it, and the patch's number of pixels; with
    kept, of the pixels that show the same there."""
    first = befores[0]
    x0, y0 = int(first.width * SEARCH[0]), int(first.height * SEARCH[1])
    x1, y1 = int(first.width * SEARCH[2]), int(first.height * SEARCH[3])
    points = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
              if all(glue.near(first.pixel(x, y), b.pixel(x, y), 30) for b in befores[1:])
              and not glue.near(first.pixel(x, y), after.pixel(x, y), 60)
              and glue.near(after.pixel(x, y), colour, SIGN_TOLERANCE)
              and (kept is None or glue.near(kept.pixel(x, y), after.pixel(x, y), 30))]
    if len(points) < SEEN:
        return None
    cells = {}
    for x, y in points:
        cells[(x // CELL, y // CELL)] = cells.get((x // CELL, y // CELL), 0) + 1
    cx, cy = max(cells, key=cells.get)
    near = [(x, y) for x, y in points if abs(x // CELL - cx) <= 2 and abs(y // CELL - cy) <= 2]
    # Near the sign's top: units further away stand lower in the view, and a unit on
    # the pick's ray would take the click.
    top, bottom = min(y for _, y in near), max(y for _, y in near)
    return (sum(x for x, _ in near) // len(near), top + (bottom - top) // 6), len(near)


def object_arrival(s, name, befores, colour=SIGN_COLOUR):
    """The picture of an object once it has faded in, and a point on it."""
    return world.arrival(s, name, lambda image, kept: arrival_patch(befores, image, colour, kept))


def inbox_take_and_send(s):
    world.entered(s)
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-mailbox")
    if not glue.check(not s.server_said("mail: the mailbox arrives", timeout=0.1),
                      "the mailbox arrived before the world was seen"):
        return
    s.cue("arrive")
    if not glue.check(s.server_said("mail: the mailbox arrives"), "the mailbox never arrived"):
        return
    arrived, point = object_arrival(s, "mailbox", befores)
    if not glue.check(point, "the mailbox's arrival changed no pixels at the view's left"):
        return
    if not glue.check(steward.right_click_heard(s, point, "mail: mail list at " + MAILBOX, "nothing"),
                      "the right click on the mailbox (%d, %d) asked for no inbox" % point):
        return
    # The window opens at the click and the letters come with the server's list after it:
    # the picture that shows both.
    glue.check(not glue.face_shown(arrived, *MAIL_WINDOW), "a mail window was there before the click")
    inbox = s.picture_until("inbox", lambda image: glue.face_shown(image, *MAIL_WINDOW)
                            and all(glue.text_pixels(image, row) > 20 for row in MAIL_ROWS))
    share = glue.face_share(inbox, *MAIL_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "the mail window did not appear (%.2f of its place shows its face)" % share)
    for n, row in enumerate(MAIL_ROWS):
        glue.check(glue.text_pixels(inbox, row) > 20, "letter %d of the inbox is not drawn" % (n + 1))
    glue.click(s, TAKE_MONEY)
    glue.check(s.server_said("mail: take money: mailbox %s mail %d" % (MAILBOX, mail.MAIL_LETTER)),
               "Take money sent no CMSG_MAIL_TAKE_MONEY for the first letter")
    bags.money_changed(s, inbox, "money-taken", "the letter's money was taken")
    glue.click(s, RECIPIENT)
    s.type(TYPED_TO)
    glue.click(s, SUBJECT)
    s.type(TYPED_SUBJECT)
    s.keys("Tab")
    s.type(TYPED_TEXT)
    glue.click(s, MONEY)
    s.type(str(TYPED_MONEY))
    filled = s.picture_until("filled", lambda image: glue.text_pixels(image, MONEY) > 5)
    glue.check(glue.text_pixels(filled, RECIPIENT) > 10, "the typed recipient is not drawn in its box")
    glue.click(s, SEND)
    glue.check(s.server_said("mail: send mail: mailbox %s to %r subject %r body %r stationery %d package 0 item 0x0 "
                             "money %d cod 0" % (MAILBOX, TYPED_TO, TYPED_SUBJECT, TYPED_TEXT, mail.STATIONERY_ID,
                                                 TYPED_MONEY)),
               "Send sent no CMSG_SEND_MAIL with the typed recipient, subject, text and money")
    cleared = s.picture_until("sent", lambda image: glue.text_pixels(image, RECIPIENT) <= 2)
    glue.check(glue.text_pixels(cleared, RECIPIENT) <= 2, "the server's answer left the form filled")
    charged = "mail: charged %d copper (money " % (TYPED_MONEY + mail.MAIL_POSTAGE)
    if glue.check(s.server_said(charged), "the server took no money and postage for the mail"):
        left = open(s.server_log).read().split(charged, 1)[1].split(")", 1)[0]
        bags.money_changed(s, filled, "money-sent", "the mail was sent")
        glue.check(world.answer(s, 'GetMoney() .. ""') == left, "the client's money is not the %s copper the server "
                   "left after the mail" % left)
    s.quit()


CASES = {"inbox_take_and_send": (inbox_take_and_send, "mail_late")}


def main():
    return world.run_cases(__doc__, "world_mail_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
