#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and opens the steward's auction
house.

  world_auction_text_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode steward_late: the steward
arrives at the test's cue, once the pictures before it are taken
(Tools/TestServer/test_world_quests.py), and is found by the pixels its arrival
changes. Clicks go through the X test extension (xdotool), pictures are X window dumps (xwd) of the frames of Interface/FrameXML: the
steward's gossip line of option 3 (the auctioneer, Tools/TestServer/test_world_auction.py)
opens the auction frame; Search sends a search (the server logs it and the list it
sends) and the rows show the results; the Bid header sorts by the current bid (its
mark shows), the wheel scrolls to the list's end (the scroll bar's thumb goes down)
and the last row, selected, is the auction with the highest bid: Place Bid sends
CMSG_AUCTION_PLACE_BID for it (the server logs its auctioneer, auction and bid). A
click at the top of the scroll bar brings the first rows back; the Level header,
clicked twice, sorts by the item's level highest first, and the first row is then
the sword's auction (the highest item level). The money line at the bottom right
shows the money the first bid took.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import test_world_auction as auction  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as quest  # noqa: E402
import sample_units  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
GOSSIP_LINE_4 = (512 - 160 + 10, 80 + 76 + 3 * 20, 300, 18)  # GossipTitleButton4: option 3
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
AUCTION_FRAME = (8, LEFT_TOP, 330, 320)  # AuctionFrame, at the top left
AUCTION_SEARCH = (8 + 10, LEFT_TOP + 46, 70, 18)
AUCTION_SORT_LEVEL = (8 + 84, LEFT_TOP + 46, 70, 18)
AUCTION_SORT_BID = (8 + 158, LEFT_TOP + 46, 70, 18)
AUCTION_SORT_MARK_LEVEL = (8 + 84, LEFT_TOP + 65, 70, 4)
AUCTION_SORT_MARK_BID = (8 + 158, LEFT_TOP + 65, 70, 4)
AUCTION_ROWS = 8
AUCTION_ROW_1 = (8 + 10, LEFT_TOP + 70, 296, 18)
AUCTION_ROW_8 = (8 + 10, LEFT_TOP + 70 + 7 * 20, 296, 18)
AUCTION_BID = (8 + 10, LEFT_TOP + 240, 150, 18)
# The scroll bar, its top end and its lowest thumb place (the thumb is 24 high).
AUCTION_SCROLL_TOP = (8 + 310, LEFT_TOP + 70, 12, 6)
AUCTION_THUMB_TOP = (8 + 310, LEFT_TOP + 70, 12, 24)
AUCTION_THUMB_BOTTOM = (8 + 310, LEFT_TOP + 70 + 158 - 24, 12, 24)
AUCTION_FACE = ((0.03, 0.1, 0.05), 0.9)  # the frame's backdrop (colour, alpha), as its XML gives it
MARK_COLOUR = (255, 230, 25)
THUMB_COLOUR = (179, 153, 77)
THUMB_SHOWN = 50  # of its 7 x 15 pixels in the 640 x 480 window
STEWARD = "%#x" % auction.STEWARD_GUID


def steward_point(s):
    """The window point of the steward: the pixels of its look that its arrival changed."""
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(quest.steward_arrived(s), "the steward never arrived"):
        return None
    arrived, point = quest.steward_arrival(s, befores)
    glue.check(point, "the steward's arrival changed no pixels in the view's middle")
    return point


def auction_house(s, steward):
    untalked = s.window_picture("before-gossip")
    if not glue.check(quest.right_click_heard(s, steward, "quests: gossip hello " + STEWARD),
                      "the right click on the steward sent no gossip hello"):
        return False
    before = quest.gossip_shown(s, untalked)
    glue.click(s, GOSSIP_LINE_4)
    if not glue.check(s.server_said("auction: gossip option 3 of " + STEWARD), "the auctioneer line sent no option"):
        return False
    glue.check(not glue.face_shown(before, AUCTION_FRAME, AUCTION_FACE), "an auction frame was there before the option")
    shown = s.picture_until("auction", lambda image: glue.face_shown(image, AUCTION_FRAME, AUCTION_FACE))
    share = glue.face_share(shown, AUCTION_FRAME, AUCTION_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the auction frame did not appear (%.2f of its place shows its face)" % share)
    glue.click(s, AUCTION_SEARCH)
    if not glue.check(s.server_said("auction: auction search: auctioneer " + STEWARD), "Search sent no search"):
        return False
    results = s.picture_until("auction-results", lambda image: glue.text_pixels(image, AUCTION_ROW_1) > 20)
    glue.check(glue.text_pixels(results, AUCTION_ROW_1) > 20, "the search's results show no first row")
    return sorted_and_scrolled(s)


def browse_list(s):
    """The server's browse list: (auction id, item entry, current bid) per entry."""
    with open(s.server_log) as f:
        line = re.findall(r"browse list \(auction:item:current bid\): (.*)", f.read())[-1]
    return [tuple(int(n) for n in entry.split(":")) for entry in line.split()]


def wheel(s, area, button, times):
    """The wheel (button 4 up, 5 down) turned over the middle of a layout rectangle."""
    x, y, w, h = area
    scale = 480 / 768.0
    glue.xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)))
    time.sleep(0.3)
    glue.xdotool("click", "--repeat", str(times), "--delay", "100", str(button))


def bid_sent(s, auction_id, what):
    """Place Bid on the selected row sends a bid for AUCTION_ID."""
    glue.click(s, AUCTION_BID)
    return glue.check(s.server_said("auction: place bid: auctioneer %s, auction %d," % (STEWARD, auction_id)),
                      "Place Bid sent no bid for %s (auction %d)" % (what, auction_id))


def thumb_at(area):
    return lambda image: glue.count_near(image, area, THUMB_COLOUR) > THUMB_SHOWN


def sorted_and_scrolled(s):
    entries = browse_list(s)
    if not glue.check(len(entries) > AUCTION_ROWS, "the browse list has no more entries than rows (%d)" % len(entries)):
        return False
    glue.click(s, AUCTION_SORT_BID)
    sorted_by_bid = s.picture_until("auction-by-bid", lambda image: glue.count_near(image, AUCTION_SORT_MARK_BID,
                                                                                     MARK_COLOUR) > 20)
    glue.check(glue.count_near(sorted_by_bid, AUCTION_SORT_MARK_BID, MARK_COLOUR) > 20,
               "the bid sort's mark is not shown")
    # The wheel over the rows, more turns than there are rows to pass: the list's end.
    wheel(s, AUCTION_ROW_1, 5, len(entries))
    scrolled = s.picture_until("auction-scrolled", thumb_at(AUCTION_THUMB_BOTTOM))
    if not glue.check(thumb_at(AUCTION_THUMB_BOTTOM)(scrolled), "the wheel did not scroll the list to its end"):
        return False
    glue.click(s, AUCTION_ROW_8)
    highest = max(entries, key=lambda e: e[2])
    time.sleep(0.5)
    unbid = s.window_picture("before-bid")
    if not bid_sent(s, highest[0], "the last row after the bid sort (the highest current bid)"):
        return False
    glue.check(s.server_said("auction: bid ") and s.server_said(" placed (money "), "the server took no money")
    bags.money_changed(s, unbid, "bid-paid", "the bid")
    # The scroll bar's top end: the first rows again.
    glue.click(s, AUCTION_SCROLL_TOP)
    top = s.picture_until("auction-top", thumb_at(AUCTION_THUMB_TOP))
    if not glue.check(thumb_at(AUCTION_THUMB_TOP)(top), "a click on the scroll bar's top did not scroll back"):
        return False
    # Level moves to the front of the chain, then turns round: the highest level first.
    glue.click(s, AUCTION_SORT_LEVEL)
    glue.click(s, AUCTION_SORT_LEVEL)
    by_level = s.picture_until("auction-by-level",
                               lambda image: glue.count_near(image, AUCTION_SORT_MARK_LEVEL, MARK_COLOUR) > 20)
    glue.check(glue.count_near(by_level, AUCTION_SORT_MARK_LEVEL, MARK_COLOUR) > 20, "the level sort's mark is not shown")
    glue.click(s, AUCTION_ROW_1)
    sword = [e for e in entries if e[1] == sample_units.ITEM_ENTRY_SWORD][0]
    return bid_sent(s, sword[0], "the first row after the level sort reversed (the sword)")


def auction_window(s):
    world.entered(s)
    steward = steward_point(s)
    if steward and auction_house(s, steward):
        s.quit()


CASES = {"auction_window": (auction_window, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_auction_text_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
