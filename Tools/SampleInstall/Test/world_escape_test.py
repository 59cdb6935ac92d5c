#!/usr/bin/env python3
"""Escape closes the windows of an interaction as their own close does, ending the
interaction with it.

  world_escape_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings; keys and clicks go
through xdotool, pictures are X window dumps (xwd):
- merchant: with the bags open, V opens the merchant and Escape closes it (its
  header goes): the interaction is over, so a right click on the sword in the
  backpack uses it (CMSG_AUTOEQUIP_ITEM, which the test server leaves and logs, or
  the error line's refusal) instead of selling it;
- trade: in mode trade the mirror asks to trade; Escape closes the trade window and
  cancels the trade with the server (CMSG_CANCEL_TRADE, logged), as the window's
  Cancel button does.
The loot window's Escape releases the loot (world_services_test.py's loot case).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_display_test as world  # noqa: E402
import world_panels_test as panels  # noqa: E402
import world_services_test as services  # noqa: E402

CMSG_AUTOEQUIP_ITEM = 264
x, y, w, _ = services.MERCHANT_FRAME
MERCHANT_HEADER = (x, y - panels.HEADER_HEIGHT, w, panels.HEADER_HEIGHT)


def merchant(s):
    bags.entered(s)
    before = s.window_picture("before-bags")
    s.keys("b")
    bags.shown_later(s, before, "bags-open", bags.BACKPACK_WINDOW, "the backpack")
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    if not glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list"):
        return
    opened = s.picture_until("merchant-open", lambda image: glue.text_pixels(image, bags.MERCHANT_ROW_1) > 20
                             and panels.header_shown(image, MERCHANT_HEADER))
    glue.check(panels.header_shown(opened, MERCHANT_HEADER), "the merchant window is not drawn")
    s.keys("Escape")
    closed = s.picture_until("merchant-closed", lambda image: not panels.header_shown(image, MERCHANT_HEADER))
    if not glue.check(not panels.header_shown(closed, MERCHANT_HEADER), "Escape left the merchant window open"):
        return
    bags.right_click(s, bags.SWORD_SLOT)

    def used(image):
        equipped = "ignored opcode %d " % CMSG_AUTOEQUIP_ITEM in open(s.server_log).read()
        return equipped or panels.red_letters(image, panels.ERROR_LINE) >= panels.ERROR_LETTERS
    glue.check(used(s.picture_until("sword-used", used)), "the right click on the sword after Escape did not use it")
    glue.check(not s.server_said("bags: sell request", timeout=0), "the sword was sold after Escape")
    s.quit()


def trade(s):
    bags.entered(s)
    before = s.window_picture("before-trade")
    s.cue("trade")
    if not glue.check(s.server_said("bags: trade status 1"), "the mirror never asked to trade"):
        return
    bags.shown_later(s, before, "trade-open", bags.TRADE_WINDOW, "the trade window")
    s.keys("Escape")
    glue.check(s.server_said("bags: cancel trade (open)"),
               "Escape closed the trade window without cancelling the trade")
    s.quit()


CASES = {"merchant": (merchant, "world"), "trade": (trade, "trade")}


def main():
    return world.run_cases(__doc__, "world_escape_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
