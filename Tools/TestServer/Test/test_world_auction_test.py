#!/usr/bin/env python3
"""The test world's auction house and book module on its own: the book's record and
block, the auctioneer option, the lists as the client reads them, bids, sales, the
pages and mode bad_commerce.

  test_world_auction_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_auction as auction  # noqa: E402
import test_world_module  # noqa: E402
import test_world_units  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def parse_list(body):
    (count,) = struct.unpack_from("<I", body)
    entries = [struct.unpack_from("<IIIIIIIQIIIIQI", body, 4 + 64 * i) for i in range(count)]
    (total,) = struct.unpack_from("<I", body, 4 + 64 * count)
    return entries, total, len(body) == 8 + 64 * count


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        return auction.AuctionText(lambda opcode, payload: sent.append((opcode, payload)),
                                   lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN, player,
                                   mode, (test_world.move_block, test_world.create_block, test_world.values))

    world = make("world")
    # The outbids are called by hand: no timer answers a bid while the checks run.
    timers = []
    world.later = lambda seconds, action, *args: timers.append((action, args))
    (block,) = world.create_blocks()
    check(struct.unpack_from("<BQB", block) == (2, auction.BOOK_GUID, auction.TYPE_GAMEOBJECT), "the book's block")
    check(sent[0][0] == auction.SMSG_GAMEOBJECT_QUERY_RESPONSE and b"Sample Book" in sent[0][1]
          and struct.unpack_from("<II", sent[0][1])[1] == auction.TYPE_TEXT, "the book's record goes first")

    def request(opcode, body=b""):
        del sent[:]
        handled = world.handle(opcode, struct.pack("<I", opcode) + body)
        return handled, [o for o, _ in sent]

    steward = struct.pack("<Q", auction.STEWARD_GUID)
    handled, _ = request(auction.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", 2))
    check(not handled, "the banker's option is left to its module")
    handled, ops = request(auction.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", 3))
    check(handled and ops == [auction.MSG_AUCTION_HELLO]
          and struct.unpack("<QI", sent[0][1]) == (auction.STEWARD_GUID, auction.HOUSE_ID), "the auctioneer option")
    handled, ops = request(auction.MSG_AUCTION_HELLO, steward)
    check(handled and ops == [auction.MSG_AUCTION_HELLO], "the client's own hello")

    search = steward + struct.pack("<I", 0) + b"Sword\0" + struct.pack("<BBiiiiB", 1, 60, -1, -1, -1, -1, 0)
    handled, ops = request(auction.CMSG_AUCTION_LIST_ITEMS, search)
    entries, total, whole = parse_list(sent[0][1])
    check(handled and ops == [auction.SMSG_AUCTION_LIST_RESULT] and whole and total == len(entries) > 1,
          "a search gets a browse list")
    check(any("name 'Sword'" in line and "levels 1-60" in line for line in said), "the search is logged decoded")
    # Sorted as the client's bid sort does (the current bid, then the item's level,
    # its quality highest first and the time left), the bid column (the current bid,
    # or the minimum bid where nobody bid) reads in order.
    items = test_world_units.ITEMS
    by_bid = sorted(entries, key=lambda e: (e[13], max(items[e[1]].item_level, 1), -items[e[1]].quality, e[11]))
    column = [e[13] or e[8] for e in by_bid]
    check(column == sorted(column) and any(not e[13] for e in entries) and any(e[13] for e in entries),
          "the bid column after the bid sort %r" % column)
    check(all(e[13] >= e[8] for e in entries if e[13]), "a current bid below its minimum bid")

    handled, ops = request(auction.CMSG_AUCTION_LIST_OWNER_ITEMS, steward + struct.pack("<I", 0))
    entries, total, whole = parse_list(sent[0][1])
    check(whole and len(entries) == 50 and total == 73, "the owner list: 50 of 73")
    request(auction.CMSG_AUCTION_LIST_OWNER_ITEMS, steward + struct.pack("<I", 50))
    entries, total, _ = parse_list(sent[0][1])
    check(len(entries) == 23 and total == 73, "the owner list's second page")

    money = player.purse.copper
    handled, ops = request(auction.CMSG_AUCTION_PLACE_BID, steward + struct.pack("<II", 6402, 250))
    check(handled and ops == [auction.SMSG_AUCTION_COMMAND_RESULT, test_world_module.SMSG_UPDATE_OBJECT]
          and struct.unpack("<III", sent[0][1]) == (6402, auction.ACTION_BID, 0), "a bid is confirmed")
    check(player.purse.copper == money - 250 and sent[1][1].endswith(struct.pack("<I", money - 250)),
          "the bid leaves the player's money, and the money field says so")
    too_much = player.purse.copper + 251
    handled, ops = request(auction.CMSG_AUCTION_PLACE_BID, steward + struct.pack("<II", 6402, too_much))
    check(ops == [auction.SMSG_AUCTION_COMMAND_RESULT] and struct.unpack("<III", sent[0][1])[2] == 3
          and player.purse.copper == money - 250, "a bid beyond the money is refused")
    check(any("auction 6402, bid 250" in line for line in said), "the bid is logged with its fields")
    handled, ops = request(auction.CMSG_AUCTION_LIST_BIDDER_ITEMS, steward + struct.pack("<III", 0, 1, 6402))
    entries, _, whole = parse_list(sent[0][1])
    check(whole and [(e[0], e[12], e[13]) for e in entries] == [(6402, player.guid, 250)], "the bidder list")
    del sent[:]
    check(timers == [(world.outbid, (6402, 250))], "the bid's outbid is due")
    world.outbid(6402, 250)
    house, auction_id, bidder, bid, item, suffix = struct.unpack("<IIQIII", sent[0][1])
    check((house, auction_id, bid) == (auction.HOUSE_ID, 6402, 350), "the outbid notification")
    check(player.purse.copper == money and sent[1][0] == test_world_module.SMSG_UPDATE_OBJECT
          and sent[1][1].endswith(struct.pack("<I", money)), "the outbid bid comes back, and the money field says so")
    request(auction.CMSG_AUCTION_LIST_BIDDER_ITEMS, steward + struct.pack("<III", 0, 1, 6402))
    check(parse_list(sent[0][1])[0] == [], "the outbid auction leaves the bidder list")
    # A raised bid: the first bid's timer finds it raised and leaves it to the second's.
    request(auction.CMSG_AUCTION_PLACE_BID, steward + struct.pack("<II", 6403, 100))
    request(auction.CMSG_AUCTION_PLACE_BID, steward + struct.pack("<II", 6403, 300))
    del sent[:]
    world.outbid(6403, 100)
    check(sent == [] and player.purse.copper == money - 300, "a raised bid is not outbid by the first bid's timer")
    world.outbid(6403, 300)
    check(player.purse.copper == money, "the raised bid comes back whole")

    sale = steward + struct.pack("<QIIII", 0x4000000000000001, 100, 100, 0, 480)
    handled, ops = request(auction.CMSG_AUCTION_SELL_ITEM, sale)
    check(handled and struct.unpack("<III", sent[0][1]) == (0, auction.ACTION_STARTED, 0), "a sale is started")

    for page in sorted(auction.PAGES):
        handled, ops = request(auction.CMSG_PAGE_TEXT_QUERY, struct.pack("<IQ", page, auction.BOOK_GUID))
        body = sent[0][1]
        end = body.index(b"\0", 4)
        check(handled and struct.unpack_from("<I", body)[0] == page
              and struct.unpack_from("<I", body, end + 1)[0] == auction.PAGES[page][1], "page %d" % page)
    handled, _ = request(auction.CMSG_PAGE_TEXT_QUERY, struct.pack("<IQ", 1, 0))
    check(not handled, "another page is left to others")

    bad = make("bad_commerce")
    del sent[:]
    bad.send_bad_messages()
    lists = [parse_list(p)[0] for o, p in sent if o == auction.SMSG_AUCTION_LIST_RESULT and len(p) == 8 + 64 * 51]
    check(len(lists) == 1, "a list of 51 auctions")
    check(sum(1 for o, _ in sent if o == auction.SMSG_AUCTION_BIDDER_NOTIFICATION) == 301, "300 outbid notifications")

    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
