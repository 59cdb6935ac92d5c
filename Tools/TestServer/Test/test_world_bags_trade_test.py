#!/usr/bin/env python3
"""The test world's bags, bank and trade module on its own: its blocks, the bank's
answers, the mirror's trade as the client reads it, and mode bad_commerce.

  test_world_bags_trade_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_bags_trade as bags  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def main():
    sent, said = [], []
    # A beard, so that the bank slot's update shows it keeps the word's other bytes.
    player = test_world.Character(0x100000001, b"Alpha", looks=(1, 2, 3, 4, 5, 6))

    def make(mode):
        return bags.BagsTrade(lambda opcode, payload: sent.append((opcode, payload)),
                              lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN, player, mode,
                              (test_world.move_block, test_world.create_block, test_world.values))

    def request(module, opcode, body=b""):
        del sent[:]
        handled = module.handle(opcode, struct.pack("<I", opcode) + body)
        return handled, list(sent)

    world = make("world")
    blocks = world.create_blocks()
    check([struct.unpack_from("<BQB", b) for b in blocks] == [(2, bags.SWORD_GUID, bags.TYPE_ITEM)], "the sword")

    handled, answer = request(world, bags.CMSG_BANKER_ACTIVATE, struct.pack("<Q", bags.STEWARD_GUID))
    check(handled and answer == [(bags.SMSG_SHOW_BANK, struct.pack("<Q", bags.STEWARD_GUID))], "the bank opens")
    handled, answer = request(world, bags.CMSG_GOSSIP_SELECT_OPTION, struct.pack("<QI", bags.STEWARD_GUID, 3))
    check(not handled, "other options are the other modules'")
    handled, answer = request(world, bags.CMSG_BUY_BANK_SLOT, struct.pack("<Q", bags.STEWARD_GUID))
    check(handled and answer[0] == (bags.SMSG_BUY_BANK_SLOT_RESULT, struct.pack("<I", bags.BANK_SLOT_BOUGHT)),
          "a bank slot is bought")
    check(len(answer) == 2 and answer[1][0] == bags.SMSG_UPDATE_OBJECT, "the bought slot reaches the player's fields")
    check(struct.pack("<I", 6 << 8 | 1 << 16 | bags.P.PLAYER_REST_STATE << 24) in answer[1][1],
          "the bought slot keeps the beard and the rest state")

    handled, answer = request(world, bags.CMSG_SELL_ITEM, struct.pack("<QQB", 0xF1, bags.SWORD_GUID, 1))
    check(handled and answer[0] == (bags.SMSG_SELL_ITEM, struct.pack("<QQB", 0xF1, bags.SWORD_GUID, 0)),
          "the sale is answered")
    check(answer[-1] == (bags.SMSG_DESTROY_OBJECT, struct.pack("<Q", bags.SWORD_GUID)), "the sold sword goes")

    # The player asks the mirror: it begins at once, so the asker hears the opening
    # (status 2), never the asked one's status 1.
    handled, answer = request(world, bags.CMSG_INITIATE_TRADE, struct.pack("<Q", bags.sample_world.MIRROR_GUID))
    check(handled and [opcode for opcode, _ in answer] ==
          [bags.SMSG_TRADE_STATUS, bags.SMSG_TRADE_STATUS_EXTENDED, bags.SMSG_TRADE_STATUS]
          and answer[0][1] == struct.pack("<I", 2), "asked, the mirror opens the trade")
    # The mirror's trade: asked, begun, opened with its offer and accepted, completed.
    del sent[:]
    world.mirror_asks()
    check(sent == [(bags.SMSG_TRADE_STATUS, struct.pack("<IQ", 1, bags.sample_world.MIRROR_GUID))],
          "the mirror asks to trade")
    handled, answer = request(world, bags.CMSG_BEGIN_TRADE)
    check([opcode for opcode, _ in answer] ==
          [bags.SMSG_TRADE_STATUS, bags.SMSG_TRADE_STATUS_EXTENDED, bags.SMSG_TRADE_STATUS], "open, offer, accepted")
    offer = answer[1][1]
    check((len(offer) - 13) % 49 == 0 and struct.unpack_from("<BII", offer) == (1, 1, bags.TRADE_MONEY),
          "the offer is the mirror's side, whole records")
    # The player offers its money but one copper more than it has (refused), then 30
    # copper and a backpack item the services module gave.
    taken, given = [], []

    class Services:
        def take_given(self, slot):
            taken.append(slot)
            return 4242 if slot == 30 else None

        def give_item(self, entry, looted):
            given.append((entry, looted))

    world.trade_services = Services()
    money = player.purse.copper
    handled, answer = request(world, bags.CMSG_SET_TRADE_GOLD, struct.pack("<I", money + 1))
    check(handled and answer == [], "an offer beyond the player's money is refused")
    handled, answer = request(world, bags.CMSG_SET_TRADE_GOLD, struct.pack("<I", 30))
    check(answer == [(bags.SMSG_TRADE_STATUS_EXTENDED, struct.pack("<BIII", 0, 1, 30, 0)),
                     (bags.SMSG_TRADE_STATUS, struct.pack("<I", 4))], "the player's offer echoed, accepted again")
    for trade_slot, slot in ((0, 30), (1, 31), (2, 32)):
        request(world, bags.CMSG_SET_TRADE_ITEM, bytes([trade_slot, bags.BACKPACK, slot]))
    request(world, bags.CMSG_CLEAR_TRADE_ITEM, bytes([2]))
    handled, answer = request(world, bags.CMSG_ACCEPT_TRADE, struct.pack("<I", 1))
    check(answer[0] == (bags.SMSG_TRADE_STATUS, struct.pack("<I", 8)), "the accepted trade completes")
    check(player.purse.copper == money + bags.TRADE_MONEY - 30 and answer[1][0] == bags.SMSG_UPDATE_OBJECT
          and answer[1][1].endswith(struct.pack("<I", money + bags.TRADE_MONEY - 30)),
          "the money changes hands, and the money field says so")
    check(taken == [30, 31] and given == [(bags.P.ITEM_ENTRY_APPLE, False)] * bags.TRADE_APPLES,
          "the offered items leave, the mirror's apples come")
    handled, answer = request(world, bags.CMSG_ACCEPT_TRADE, struct.pack("<I", 1))
    check(answer == [] and player.purse.copper == money + bags.TRADE_MONEY - 30, "a trade completes once")
    check(any("accept trade: serial 1" in line for line in said), "the acceptance is logged with its field")
    handled, answer = request(world, bags.CMSG_CANCEL_TRADE)
    check(handled and answer == [], "a cancel after the trade answers nothing")

    bad = make("bad_commerce")
    del sent[:]
    bad.send_bad()
    check(sum(1 for opcode, _ in sent if opcode == bags.SMSG_LIST_INVENTORY) > 0, "cut vendor lists")
    check(any("4000" in line for line in said), "the bag of 4,000 slots is logged")
    world.stop()
    bad.stop()
    time.sleep(0)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
