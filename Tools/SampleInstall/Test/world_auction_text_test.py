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
opens the auction frame; Search sends a search (the server logs it) and the rows show
the results; the Bid header sorts by bid (its mark shows); the first row selected,
Place Bid sends CMSG_AUCTION_PLACE_BID (the server logs its auctioneer, auction and
bid) and the money line at the bottom right shows the money the bid took.
"""
import os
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

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
GOSSIP_LINE_4 = (512 - 160 + 10, 80 + 76 + 3 * 20, 300, 18)  # GossipTitleButton4: option 3
AUCTION_FRAME = (8, 80, 330, 320)  # AuctionFrame, at the top left
AUCTION_SEARCH = (8 + 10, 80 + 46, 70, 18)
AUCTION_SORT_BID = (8 + 158, 80 + 46, 70, 18)
AUCTION_SORT_MARK = (8 + 232, 80 + 46, 12, 18)
AUCTION_ROW_1 = (8 + 10, 80 + 70, 310, 18)
AUCTION_BID = (8 + 10, 80 + 240, 150, 18)
SHOWN_SHARE = 0.2
MARK_COLOUR = (255, 230, 25)
STEWARD = "%#x" % auction.STEWARD_GUID


def steward_point(s):
    """The window point of the steward: the pixels of its look that its arrival changed."""
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = []
    for n in range(2):
        time.sleep(2.0)
        befores.append(s.window_picture("before-steward-%d" % n))
    if not glue.check(quest.steward_arrived(s), "the steward never arrived"):
        return None
    # Read once the arrival is drawn.
    arrived = s.picture_until("steward", lambda image: quest.arrival_point(befores, image))
    point = quest.arrival_point(befores, arrived)
    glue.check(point, "the steward's arrival changed no pixels in the view's middle")
    return point


def auction_house(s, steward):
    untalked = s.window_picture("before-gossip")
    if not glue.check(quest.right_click_until(s, steward, "quests: gossip hello " + STEWARD),
                      "the right click on the steward sent no gossip hello"):
        return False
    before = quest.gossip_shown(s, untalked)
    glue.click(s, GOSSIP_LINE_4)
    if not glue.check(s.server_said("auction: gossip option 3 of " + STEWARD), "the auctioneer line sent no option"):
        return False
    shown = s.picture_until("auction", lambda image: quest.changed_share(before, image, AUCTION_FRAME) >= SHOWN_SHARE)
    share = quest.changed_share(before, shown, AUCTION_FRAME)
    glue.check(share >= SHOWN_SHARE, "the auction frame did not appear (%.2f of its pixels changed)" % share)
    glue.click(s, AUCTION_SEARCH)
    if not glue.check(s.server_said("auction: auction search: auctioneer " + STEWARD), "Search sent no search"):
        return False
    results = s.picture_until("auction-results", lambda image: glue.text_pixels(image, AUCTION_ROW_1) > 20)
    glue.check(glue.text_pixels(results, AUCTION_ROW_1) > 20, "the search's results show no first row")
    glue.click(s, AUCTION_SORT_BID)
    sorted_by_bid = s.picture_until("auction-by-bid", lambda image: glue.count_near(image, AUCTION_SORT_MARK,
                                                                                     MARK_COLOUR) > 20)
    glue.check(glue.count_near(sorted_by_bid, AUCTION_SORT_MARK, MARK_COLOUR) > 20, "the bid sort's mark is not shown")
    glue.click(s, AUCTION_ROW_1)
    time.sleep(0.5)
    unbid = s.window_picture("before-bid")
    glue.click(s, AUCTION_BID)
    if not glue.check(s.server_said("auction: place bid: auctioneer " + STEWARD), "Place Bid sent no "
                      "CMSG_AUCTION_PLACE_BID with the auctioneer, auction and bid"):
        return False
    glue.check(s.server_said("auction: bid ") and s.server_said(" placed (money "), "the server took no money")
    bags.money_changed(s, unbid, "bid-paid", "the bid")
    return True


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
