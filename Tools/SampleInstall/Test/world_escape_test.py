#!/usr/bin/env python3
"""Escape closes the windows of an interaction as their own close does, ending the
interaction with it.

  world_escape_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings; keys and clicks go
through xdotool, pictures are X window dumps (xwd):
- merchant: with the bags open, V opens the merchant and Escape closes it: the
  interaction is over, so a right click on the sword in the backpack equips it
  (CMSG_AUTOEQUIP_ITEM, which the test server leaves and logs) instead of selling it;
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

CMSG_AUTOEQUIP_ITEM = 264


def merchant(s):
    bags.entered(s)
    before = s.window_picture("before-bags")
    s.keys("b")
    bags.shown_later(s, before, "bags-open", bags.BACKPACK, "the backpack")
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    if not glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list"):
        return
    opened = s.picture_until("merchant-open", lambda image: glue.text_pixels(image, bags.MERCHANT_ROW_1) > 20)
    glue.check(glue.text_pixels(opened, bags.MERCHANT_ROW_1) > 20, "the merchant's rows are not drawn")
    s.keys("Escape")
    # The click comes after the key: the merchant is closed when the click is read.
    bags.right_click(s, bags.SWORD_SLOT)
    glue.check(s.server_said("ignored opcode %d" % CMSG_AUTOEQUIP_ITEM),
               "the sword was not equipped after Escape: the merchant's interaction stayed open")
    glue.check(not s.server_said("bags: sell request", timeout=0), "the sword was sold after Escape")
    s.quit()


def trade(s):
    bags.entered(s)
    before = s.window_picture("before-trade")
    s.cue("trade")
    if not glue.check(s.server_said("bags: trade status 1"), "the mirror never asked to trade"):
        return
    bags.shown_later(s, before, "trade-open", bags.TRADE_FRAME, "the trade window")
    s.keys("Escape")
    glue.check(s.server_said("bags: cancel trade (open)"), "Escape closed the trade window without cancelling the trade")
    s.quit()


CASES = {"merchant": (merchant, "world"), "trade": (trade, "trade")}


def main():
    return world.run_cases(__doc__, "world_escape_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
