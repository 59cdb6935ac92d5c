#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, loots the boar and buys from
the merchant.

  world_services_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode services (one bolt kills
the boar; Tools/TestServer/test_world_services.py). Keys and clicks go through the X
test extension (xdotool, with the sample's DefaultBindings.ktf), pictures are X
window dumps (xwd) of the interface frames of Interface/FrameXML:
- loot: Tab targets the boar, 1 casts the bolt that kills it; the server's loot
  answer opens the loot frame (its backdrop covers its place); a click on
  the tusk's slot takes it (the server logs the slot), the slot clears and the chat
  window's newest line changes to the loot line's text;
- merchant: V targets the merchant by its name and the server's list opens the
  merchant frame with its rows' text, each of its twelve rows a ware; a click on the
  first row buys it (the server logs the request) and the row's count text changes.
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

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
CHAT = (16, 768 - 64 - 120, 430, 120)  # ChatFrame1
CHAT_NEWEST = (16, 768 - 64 - 24, 430, 24)  # its newest lines, at the bottom
LOOT_FRAME = (32, 384 - 84, 192, 168)  # LootFrame, at the screen's left
LOOT_SLOT_2 = (32 + 6, 384 - 84 + 46, 180, 36)  # LootButton2: the tusk after the money
MERCHANT_TOP = 280  # MerchantFrame's top, at the right above the backpack
MERCHANT_FRAME = (1024 - 32 - 248, MERCHANT_TOP, 248, 112)
MERCHANT_ROW_1 = (1024 - 32 - 248 + 6, MERCHANT_TOP + 6, 236, 20)  # MerchantItem1: the apple
MERCHANT_ROW_1_COUNT = (1024 - 32 - 248 + 6 + 236 - 36, MERCHANT_TOP + 6, 36, 20)  # its count text
MERCHANT_ROWS = [(MERCHANT_ROW_1[0], MERCHANT_TOP + 6 + 20 * i, 236, 20) for i in range(12)]  # MerchantItem1-12
# The frames' backdrops (colour, alpha) as their XML gives them.
LOOT_FACE = ((0.1, 0.07, 0.02), 0.85)
MERCHANT_FACE = ((0.05, 0.05, 0.12), 0.85)
# How much of an area must change for what is drawn in it to count as shown.
SHOWN_SHARE = 0.2


def changed_share(a, b, area):
    """The share of area's pixels that differ between pictures a and b."""
    before, after = glue.rect(a, *area), glue.rect(b, *area)
    pairs = [(p, q) for row_a, row_b in zip(before.rows, after.rows) for p, q in zip(row_a, row_b)]
    return sum(1 for p, q in pairs if not glue.near(p, q, 40)) / max(1, len(pairs))


def interface_loaded(s):
    errors = [line for line in s.read("Logs", "FrameXML.log").splitlines() if "rror" in line]
    glue.check(not errors, "the interface's errors: %s" % errors[:5])


def loot(s):
    world.entered(s)
    interface_loaded(s)
    world.select_boar(s)
    before = s.window_picture("before-kill")
    glue.check(not glue.face_shown(before, LOOT_FRAME, LOOT_FACE), "a loot frame was there before the kill")
    s.keys("1")
    if not glue.check(s.server_said("services: loot of the boar (unasked)"), "the boar died without its loot"):
        return
    # The window opens once the tusk's record is in.
    opened = s.picture_until("loot-open", lambda image: glue.face_shown(image, LOOT_FRAME, LOOT_FACE))
    share = glue.face_share(opened, LOOT_FRAME, LOOT_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the loot frame did not appear (%.2f of its place shows its face)" % share)
    glue.click(s, LOOT_SLOT_2)
    glue.check(s.server_said("services: autostore loot slot 0"), "the tusk's click sent no autostore request")
    # The slot clears and the loot line comes with two messages of the server: the
    # picture waited for shows both.

    def looted(image):
        return (changed_share(opened, image, LOOT_SLOT_2) >= SHOWN_SHARE and glue.text_pixels(image, CHAT_NEWEST) > 20
                and changed_share(opened, image, CHAT_NEWEST) > 0)
    taken = s.picture_until("tusk-taken", looted)
    share = changed_share(opened, taken, LOOT_SLOT_2)
    glue.check(share >= SHOWN_SHARE, "the tusk's slot did not clear (%.2f of its pixels changed)" % share)
    # Older lines fade; the loot line is the newest, at the bottom.
    newest, moved = glue.text_pixels(taken, CHAT_NEWEST), changed_share(opened, taken, CHAT_NEWEST)
    glue.check(newest > 20 and moved > 0, "the chat window gained no loot line (%d text pixels at its bottom, "
               "%.2f changed)" % (newest, moved))
    # Escape closes the window and ends the loot with the server, as its own close would.
    s.keys("Escape")
    glue.check(s.server_said("services: loot release request"), "Escape closed the loot window without releasing it")
    s.quit()


def merchant(s):
    world.entered(s)
    interface_loaded(s)
    before = s.window_picture("before-merchant")
    glue.check(not glue.face_shown(before, MERCHANT_FRAME, MERCHANT_FACE), "a merchant frame was there before V")
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    if not glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list"):
        return
    # The rows' text comes with the items' records, a frame or more after the frame.
    shown = s.picture_until("merchant-open", lambda image: glue.face_shown(image, MERCHANT_FRAME, MERCHANT_FACE)
                            and all(glue.text_pixels(image, row) > 20 for row in MERCHANT_ROWS))
    share = glue.face_share(shown, MERCHANT_FRAME, MERCHANT_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the merchant frame did not appear (%.2f of its place shows its face)" % share)
    empty = [n + 1 for n, row in enumerate(MERCHANT_ROWS) if glue.text_pixels(shown, row) <= 20]
    glue.check(not empty, "the merchant's rows %s show no ware" % empty)
    glue.click(s, MERCHANT_ROW_1)
    glue.check(s.server_said("services: buy request"), "the row's click sent no buy request")
    glue.check(s.server_said("services: buy 1 of"), "the server did not sell the row's item")
    bought = s.picture_until("bought", lambda image: changed_share(shown, image, MERCHANT_ROW_1_COUNT) > 0)
    share = changed_share(shown, bought, MERCHANT_ROW_1_COUNT)
    glue.check(share > 0, "the first row's count text did not change")
    s.quit()


CASES = {"loot": (loot, "services"), "merchant": (merchant, "services")}


def main():
    return world.run_cases(__doc__, "world_services_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
