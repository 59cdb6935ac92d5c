#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, opens the steward's auction
house and reads the book.

  world_auction_text_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode steward_late: the steward
arrives some seconds after the login (Tools/TestServer/test_world_quests.py), the book
a few seconds after it (Tools/TestServer/test_world_auction.py); each is found by the
pixels its arrival changes. Clicks go through the X test extension (xdotool),
pictures are X window dumps (xwd) of the frames of Interface/FrameXML:
- the auction house: the steward's gossip line of option 3 (the auctioneer) opens
  the auction frame; Search sends a search (the server logs it) and the rows show the
  results; the Bid header sorts by bid (its mark shows); the first row selected, Place
  Bid sends CMSG_AUCTION_PLACE_BID (the server logs its auctioneer, auction and bid);
- the book: a right click on it asks for its first page (logged), the reader frame
  shows it; Next asks for the second page (logged) and shows another text.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_models  # noqa: E402
import test_world_auction as auction  # noqa: E402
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
READER_FRAME = (1024 - 32 - 300, 120, 300, 220)  # ItemTextFrame, at the top right
READER_TEXT = (1024 - 32 - 300 + 10, 120 + 28, 280, 140)
READER_NEXT = (1024 - 32 - 300 + 190, 120 + 194, 70, 18)
SHOWN_SHARE = 0.2
MARK_COLOUR = (255, 230, 25)
STEWARD = "%#x" % auction.STEWARD_GUID
BOOK_COLOUR = sample_models.MODELS["Sign"][0]


def arrival_point(befores, after, colour):
    """The window point in the middle of the largest patch of pixels that took the
    colour with the arrival and stood still in the pictures before it."""
    first = befores[0]
    x0, y0 = int(first.width * quest.SEARCH[0]), int(first.height * quest.SEARCH[1])
    x1, y1 = int(first.width * quest.SEARCH[2]), int(first.height * quest.SEARCH[3])
    points = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
              if all(glue.near(first.pixel(x, y), b.pixel(x, y), 30) for b in befores[1:])
              and not glue.near(first.pixel(x, y), after.pixel(x, y), 60)
              and glue.near(after.pixel(x, y), colour, 60)]
    if len(points) < quest.SEEN:
        return None
    cells = {}
    for x, y in points:
        cells[(x // quest.CELL, y // quest.CELL)] = cells.get((x // quest.CELL, y // quest.CELL), 0) + 1
    cx, cy = max(cells, key=cells.get)
    near = [(x, y) for x, y in points if abs(x // quest.CELL - cx) <= 2 and abs(y // quest.CELL - cy) <= 2]
    return sum(x for x, _ in near) // len(near), sum(y for _, y in near) // len(near)


def arrival(s, said, name, colour):
    """The window point of what arrived when the server said so: the patch of its
    colour that the two pictures before did not show."""
    befores = []
    for n in range(2):
        time.sleep(1.5)
        befores.append(s.window_picture("before-%s-%d" % (name, n)))
    if not glue.check(s.server_said(said, timeout=40), "the %s never arrived" % name):
        return None
    time.sleep(2.5)
    after = s.window_picture(name)
    point = arrival_point(befores, after, colour)
    glue.check(point, "the %s's arrival changed no pixels in the view's middle" % name)
    return point


def auction_house(s, steward):
    quest.right_click(s, steward)
    if not glue.check(s.server_said("quests: gossip hello " + STEWARD), "the right click on the steward sent no "
                      "gossip hello"):
        return False
    time.sleep(1.5)
    before = s.window_picture("gossip")
    glue.click(s, GOSSIP_LINE_4)
    if not glue.check(s.server_said("auction: gossip option 3 of " + STEWARD), "the auctioneer line sent no option"):
        return False
    time.sleep(1.5)
    shown = s.window_picture("auction")
    share = quest.changed_share(before, shown, AUCTION_FRAME)
    glue.check(share >= SHOWN_SHARE, "the auction frame did not appear (%.2f of its pixels changed)" % share)
    glue.click(s, AUCTION_SEARCH)
    if not glue.check(s.server_said("auction: auction search: auctioneer " + STEWARD), "Search sent no search"):
        return False
    time.sleep(1.5)
    results = s.window_picture("auction-results")
    glue.check(glue.text_pixels(results, AUCTION_ROW_1) > 20, "the search's results show no first row")
    glue.click(s, AUCTION_SORT_BID)
    time.sleep(2.0)
    sorted_by_bid = s.window_picture("auction-by-bid")
    glue.check(glue.count_near(sorted_by_bid, AUCTION_SORT_MARK, MARK_COLOUR) > 20, "the bid sort's mark is not shown")
    glue.click(s, AUCTION_ROW_1)
    time.sleep(0.5)
    glue.click(s, AUCTION_BID)
    return glue.check(s.server_said("auction: place bid: auctioneer " + STEWARD), "Place Bid sent no "
                      "CMSG_AUCTION_PLACE_BID with the auctioneer, auction and bid")


def book(s, point):
    before = s.window_picture("before-reading")
    quest.right_click(s, point)
    if not glue.check(s.server_said("auction: page text query %d" % min(auction.PAGES)), "the right click on the book "
                      "(%d, %d) asked for no page" % point):
        return
    time.sleep(2.5)
    first = s.window_picture("page-1")
    share = quest.changed_share(before, first, READER_FRAME)
    glue.check(share >= SHOWN_SHARE, "the reader did not appear (%.2f of its pixels changed)" % share)
    glue.check(glue.text_pixels(first, READER_TEXT) > 20, "the reader shows no page")
    glue.click(s, READER_NEXT)
    if not glue.check(s.server_said("auction: page text query %d" % (min(auction.PAGES) + 1)), "Next asked for no "
                      "second page"):
        return
    time.sleep(2.5)
    second = s.window_picture("page-2")
    glue.check(glue.changed_pixels(first, second, READER_TEXT) > 20, "the second page looks as the first")


def auction_and_book(s):
    world.enter_world(s)
    time.sleep(4.0)
    steward = arrival(s, "quests: the steward arrives", "steward", quest.STEWARD_COLOUR)
    if not steward:
        return
    point = arrival(s, "auction: the book arrives", "book", BOOK_COLOUR)
    if auction_house(s, steward) and point:
        book(s, point)
    s.quit()


CASES = {"auction_and_book": (auction_and_book, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_auction_text_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
