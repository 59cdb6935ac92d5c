"""The test world's auction house and book. The steward's option 3 (and the client's
own MSG_AUCTION_HELLO) opens the auction house BOOK's house HOUSE_ID; searches get a
browse list of the units' items, the owner list a page of 50 with a total of 73, the
bidder list what the player bid on. A bid takes its money from the player (a higher bid
of the player's own only the difference; too little money: result 3), is confirmed by
SMSG_AUCTION_COMMAND_RESULT and, OUTBID_SECONDS later, answered by a bidder
notification that another player bid more, the player's bid back in its money; a sale is confirmed as started. Every request is logged with its fields.

The book is a text game object 3 yards ahead and 2 to the right of the spawn
(clear of the steward, 3 to the right): its record goes out unasked ahead of its
create block, its three pages answer CMSG_PAGE_TEXT_QUERY.

Mode bad_commerce, BAD_AT seconds after the login: a list of 51 auctions, 300
outbid notifications, and every auction message and a page cut short.
"""
import os
import struct
import sys
import threading

import test_world_units
from test_world_module import PLAYER_FIELD_COINAGE, WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_world  # noqa: E402

CMSG_PAGE_TEXT_QUERY, SMSG_PAGE_TEXT_QUERY_RESPONSE = 90, 91
SMSG_GAMEOBJECT_QUERY_RESPONSE = 95
CMSG_GOSSIP_SELECT_OPTION = 378
MSG_AUCTION_HELLO, CMSG_AUCTION_SELL_ITEM, CMSG_AUCTION_REMOVE_ITEM = 595, 596, 597
CMSG_AUCTION_LIST_ITEMS, CMSG_AUCTION_LIST_OWNER_ITEMS, CMSG_AUCTION_PLACE_BID = 598, 599, 600
SMSG_AUCTION_COMMAND_RESULT, SMSG_AUCTION_LIST_RESULT, SMSG_AUCTION_OWNER_LIST_RESULT = 601, 602, 603
SMSG_AUCTION_BIDDER_NOTIFICATION, SMSG_AUCTION_OWNER_NOTIFICATION = 604, 605
CMSG_AUCTION_LIST_BIDDER_ITEMS, SMSG_AUCTION_BIDDER_LIST_RESULT = 610, 611

STEWARD_GUID = 0xF130000D05000101
OPTION_AUCTIONEER = 3
HOUSE_ID = 6401
OTHER_BIDDER = 0x0000000000006499
ACTION_STARTED, ACTION_BID = 0, 2
NOT_ENOUGH_MONEY = 3
OUTBID_SECONDS = 4.0

BOOK_ENTRY = 6401
BOOK_GUID = 0xF110001901000101
BOOK_AHEAD, BOOK_RIGHT = 3.0, 2.0
# The sample chest's display (its orange stands out on the grass, where the sign's
# blue is lost against the sky); text objects: data 0 the first page, 1 the language,
# 2 the page material (PageTextMaterial row 6401 of the sample).
BOOK_DISPLAY = 2
TYPE_TEXT = 9
PAGE_MATERIAL = 6401
PAGES = {6401: (b"The first page of the Sample Book.", 6402),
         6402: (b"The second page of the Sample Book.", 6403),
         6403: (b"The last page of the Sample Book.", 0)}
NOT_FOUND = 0x80000000

OBJECT_FIELD_ENTRY = 3
GAMEOBJECT_DISPLAYID, GAMEOBJECT_STATE, GAMEOBJECT_TYPE_ID = 6 + 0, 6 + 6, 6 + 14
TYPE_GAMEOBJECT = 5

BAD_AT = 3.0

ITEM_ENTRIES = sorted(test_world_units.ITEMS)


def auction(auction_id, item, owner, min_bid, increment, buyout, time_left, bidder=0, bid=0, count=1):
    """One entry of a list result."""
    return struct.pack("<IIIIIIIQIIIIQI", auction_id, item, 0, 0, 0, count, 0, owner, min_bid, increment, buyout,
                       time_left, bidder, bid)


def list_result(entries, total=None, count=None):
    return (struct.pack("<I", len(entries) if count is None else count) + b"".join(entries)
            + struct.pack("<I", len(entries) if total is None else total))


def browse_bids():
    """(auction id, item entry, current bid) of each browse entry: one auction of each of
    the units' items, every other one bid on by another player."""
    return [(6401 + i, item, 150 + 60 * i if i % 2 else 0) for i, item in enumerate(ITEM_ENTRIES)]


def auction_time_left(i):
    """The milliseconds left of browse entry i: spread for the duration sort."""
    return (1 + i) * 1800000


def auction_bid_ties(i, item):
    """What the client's bid sort orders browse entries of equal bids by: the item's
    level (below 1 counts as 1), its quality highest first, the time left."""
    record = test_world_units.ITEMS[item]
    return max(record.item_level, 1), -record.quality, auction_time_left(i)


def auction_opening_bids(rows):
    """Browse index -> minimum bid of each auction nobody bid on. The bid column shows
    such an auction's minimum bid where the others show their current bid, and the bid
    sort puts them first (a current bid of 0) in the order of its ties: their minimum
    bids rise in that order and stay below every current bid, so the column reads in
    order."""
    unbid = sorted((i for i, (_, _, bid) in enumerate(rows) if not bid), key=lambda i: auction_bid_ties(i, rows[i][1]))
    lowest = min([bid for _, _, bid in rows if bid] or [100 * (len(unbid) + 1)])
    step = lowest // (len(unbid) + 1)
    return {i: step * (rank + 1) for rank, i in enumerate(unbid)}


def browse_entries():
    # Minimum bids, buyouts and times spread for the sorts.
    rows = browse_bids()
    opening = auction_opening_bids(rows)
    return [auction(auction_id, item, OTHER_BIDDER, opening.get(i, 100 + 50 * i), 10, 0 if i % 2 else 2000 + 100 * i,
                    auction_time_left(i), bidder=OTHER_BIDDER if bid else 0, bid=bid)
            for i, (auction_id, item, bid) in enumerate(rows)]


def book_record():
    # entry, type, display, four names (the later ones empty), ten data words.
    return (struct.pack("<III", BOOK_ENTRY, TYPE_TEXT, BOOK_DISPLAY) + b"Sample Book\0\0\0\0"
            + struct.pack("<10I", min(PAGES), 0, PAGE_MATERIAL, *([0] * 7)))


class AuctionText(WorldModule):
    """The auction house and the book of one world connection."""

    label = "auction"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        place, facing = (spawn["x"], spawn["y"], spawn["z"]), spawn["facing"]
        self.book_place = sample_world.left_of(sample_world.ahead(place, facing, BOOK_AHEAD), facing, -BOOK_RIGHT)
        self.facing = facing
        self.lock = threading.Lock()
        self.bids = {}  # auction id -> the player's standing bid
        self.purse = character.purse

    def book_block(self):
        x, y, z = self.book_place
        fields = {OBJECT_FIELD_ENTRY: BOOK_ENTRY, GAMEOBJECT_DISPLAYID: BOOK_DISPLAY, GAMEOBJECT_STATE: 1,
                  GAMEOBJECT_TYPE_ID: TYPE_TEXT}
        return self.create_block(BOOK_GUID, TYPE_GAMEOBJECT, self.move_block(x, y, z, facing=self.facing), fields)

    def create_blocks(self):
        # The record first, so the client never asks for it (the objects module answers
        # the queries it does not know as not found).
        self.send(SMSG_GAMEOBJECT_QUERY_RESPONSE, book_record())
        self.say("the book at (%.1f, %.1f)" % self.book_place[:2])
        return [self.book_block()]

    def after_login(self):
        if self.mode == "bad_commerce":
            self.later(BAD_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    def hello(self):
        self.send(MSG_AUCTION_HELLO, struct.pack("<QI", STEWARD_GUID, HOUSE_ID))
        self.say("auction hello: house %d" % HOUSE_ID)

    def outbid(self, auction_id, bid):
        """Another player bids more: the player's bid comes back to its money. A bid
        the player has raised since is left to the raised bid's own timer."""
        with self.lock:
            if self.bids.get(auction_id) != bid:
                return
            del self.bids[auction_id]
        item = ITEM_ENTRIES[(auction_id - 6401) % len(ITEM_ENTRIES)]
        self.send(SMSG_AUCTION_BIDDER_NOTIFICATION,
                  struct.pack("<IIQIII", HOUSE_ID, auction_id, OTHER_BIDDER, bid + 100, item, 0))
        money = self.pay(self.player, self.purse, bid)
        self.say("outbid on auction %d: %d (the bid of %d returned, money %d)" % (auction_id, bid + 100, bid, money))

    def handle(self, opcode, body):
        if opcode == CMSG_GOSSIP_SELECT_OPTION and len(body) == 16:
            guid, option = struct.unpack("<QI", body[4:16])
            if guid != STEWARD_GUID or option != OPTION_AUCTIONEER:
                return False
            self.say("gossip option %d of %#x: the auctioneer" % (option, guid))
            self.hello()
            return True
        if opcode == MSG_AUCTION_HELLO and len(body) == 12:
            self.say("auction hello from the client: %#x" % struct.unpack("<Q", body[4:12])[0])
            self.hello()
            return True
        if opcode == CMSG_AUCTION_LIST_ITEMS and len(body) >= 4 + 8 + 4 + 1:
            return self.search(body)
        if opcode == CMSG_AUCTION_LIST_OWNER_ITEMS and len(body) == 16:
            auctioneer, offset = struct.unpack("<QI", body[4:16])
            self.say("owner list request: auctioneer %#x, offset %d" % (auctioneer, offset))
            entries = [auction(6500 + offset + i, ITEM_ENTRIES[i % len(ITEM_ENTRIES)], self.player, 100, 10, 0,
                               3600000) for i in range(min(50, max(0, 73 - offset)))]
            self.send(SMSG_AUCTION_OWNER_LIST_RESULT, list_result(entries, total=73))
            return True
        if opcode == CMSG_AUCTION_LIST_BIDDER_ITEMS and len(body) >= 20:
            auctioneer, offset, n = struct.unpack("<QII", body[4:20])
            outbid = list(struct.unpack("<%dI" % min(n, (len(body) - 20) // 4), body[20:20 + 4 * min(n, (len(body) - 20) // 4)]))
            self.say("bidder list request: auctioneer %#x, offset %d, %d outbid %s" % (auctioneer, offset, n, outbid))
            entries = [auction(a, ITEM_ENTRIES[(a - 6401) % len(ITEM_ENTRIES)], OTHER_BIDDER, 100, 10, 0, 3600000,
                               bidder=self.player, bid=b) for a, b in sorted(self.bids.items())]
            self.send(SMSG_AUCTION_BIDDER_LIST_RESULT, list_result(entries))
            return True
        if opcode == CMSG_AUCTION_PLACE_BID and len(body) == 20:
            auctioneer, auction_id, bid = struct.unpack("<QII", body[4:20])
            self.say("place bid: auctioneer %#x, auction %d, bid %d" % (auctioneer, auction_id, bid))
            with self.lock:
                # A higher bid of the player's own takes only the difference.
                held = self.bids.get(auction_id, 0)
                money = self.purse.change(-(bid - min(bid, held)))
                if money is not None:
                    self.bids[auction_id] = bid = max(bid, held)
            if money is None:
                self.send(SMSG_AUCTION_COMMAND_RESULT, struct.pack("<III", auction_id, ACTION_BID, NOT_ENOUGH_MONEY))
                self.say("bid %d refused: not enough money" % bid)
                return True
            self.send(SMSG_AUCTION_COMMAND_RESULT, struct.pack("<III", auction_id, ACTION_BID, 0))
            self.set_fields(self.player, {PLAYER_FIELD_COINAGE: money})
            self.say("bid %d placed (money %d)" % (bid, money))
            self.later(OUTBID_SECONDS, self.outbid, auction_id, bid)
            return True
        if opcode == CMSG_AUCTION_SELL_ITEM and len(body) == 36:
            auctioneer, item, min_bid, increment, buyout, run_time = struct.unpack("<QQIIII", body[4:36])
            self.say("sell item: auctioneer %#x, item %#x, minimum bid %d, increment %d, buyout %d, run time %d"
                     % (auctioneer, item, min_bid, increment, buyout, run_time))
            self.send(SMSG_AUCTION_COMMAND_RESULT, struct.pack("<III", 0, ACTION_STARTED, 0))
            return True
        if opcode == CMSG_PAGE_TEXT_QUERY and len(body) >= 8:
            page = struct.unpack("<I", body[4:8])[0]
            if page not in PAGES:
                return False
            text, following = PAGES[page]
            self.say("page text query %d: next %d" % (page, following))
            self.send(SMSG_PAGE_TEXT_QUERY_RESPONSE, struct.pack("<I", page) + text + b"\0" + struct.pack("<I", following))
            return True
        return False

    def search(self, body):
        auctioneer, offset = struct.unpack("<QI", body[4:16])
        end = body.find(b"\0", 16)
        if end < 0 or len(body) < end + 1 + 2 + 16 + 1:
            self.say("cut auction search dropped")
            return True
        name = body[16:end].decode("latin-1")
        min_level, max_level, inv_type, item_class, subclass, value, flag = struct.unpack(
            "<BBiiiiB", body[end + 1:end + 1 + 19])
        self.say("auction search: auctioneer %#x, offset %d, name '%s', levels %d-%d, inventory type %d, class %d, "
                 "subclass %d, value %d, flag %d" % (auctioneer, offset, name, min_level, max_level, inv_type,
                                                     item_class, subclass, value, flag))
        entries = browse_entries()
        self.say("browse list (auction:item:current bid): " + " ".join(
            "%d:%d:%d" % row for row in browse_bids()))
        self.send(SMSG_AUCTION_LIST_RESULT, list_result(entries))
        return True

    def send_bad_messages(self):
        many = [auction(7000 + i, ITEM_ENTRIES[0], OTHER_BIDDER, 10, 5, 0, 3600000) for i in range(51)]
        whole_list = list_result(browse_entries())
        notification = struct.pack("<IIQIII", HOUSE_ID, 6401, OTHER_BIDDER, 500, ITEM_ENTRIES[0], 0)
        owner_note = struct.pack("<IIQII", 6401, 500, OTHER_BIDDER, ITEM_ENTRIES[0], 0)
        result = struct.pack("<IIIQI", 6401, ACTION_BID, 5, OTHER_BIDDER, 900)
        page = struct.pack("<I", 6499) + PAGES[6401][0]
        for label, opcode, payload in (
                ("a list of 51 auctions", SMSG_AUCTION_LIST_RESULT, list_result(many)),
                ("a list claiming 2^32 - 1 auctions", SMSG_AUCTION_LIST_RESULT, struct.pack("<I", 0xFFFFFFFF)),
                ("a cut list", SMSG_AUCTION_LIST_RESULT, whole_list[:len(whole_list) // 2]),
                ("a cut owner list", SMSG_AUCTION_OWNER_LIST_RESULT, whole_list[:7]),
                ("a cut bidder list", SMSG_AUCTION_BIDDER_LIST_RESULT, whole_list[:-2]),
                ("a cut hello", MSG_AUCTION_HELLO, struct.pack("<Q", STEWARD_GUID)[:5]),
                ("a cut bidder notification", SMSG_AUCTION_BIDDER_NOTIFICATION, notification[:-3]),
                ("a cut owner notification", SMSG_AUCTION_OWNER_NOTIFICATION, owner_note[:10]),
                ("a cut command result", SMSG_AUCTION_COMMAND_RESULT, result[:-4]),
                ("a page without its zero", SMSG_PAGE_TEXT_QUERY_RESPONSE, page)):
            self.send(opcode, payload)
            self.say("bad commerce: %s" % label)
        for i in range(300):
            self.send(SMSG_AUCTION_BIDDER_NOTIFICATION,
                      struct.pack("<IIQIII", HOUSE_ID + i % 3, 8000 + i, OTHER_BIDDER, 500, ITEM_ENTRIES[0], 0))
        self.say("bad commerce: 300 outbid notifications")
