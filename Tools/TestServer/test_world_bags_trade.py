"""The test world's bags, bank and trade.

- At the login: a second Sample Sword (3001) in backpack slot 34 (its create block
  and the player's slot field), beside the units module's bag and bread.
- CMSG_SELL_ITEM (vendor, item, count): logged; SMSG_SELL_ITEM with result 0, then
  the sword taken out of its slot and destroyed and SWORD_SELL_PRICE added to the
  player's money (the services module sells what it gave).
- CMSG_BANKER_ACTIVATE and the steward's gossip option 2 (the banker): SMSG_SHOW_BANK
  of the steward.
- CMSG_BUY_BANK_SLOT: logged; SMSG_BUY_BANK_SLOT_RESULT 3 (bought) with one more
  bought slot (PLAYER_BYTES_2 byte 2) and the money taken, or 0 (too many) past 6.
- A trade with the mirror: in mode trade at the cue "trade" (once a screen test has
  its picture before it) SMSG_TRADE_STATUS 1 (the mirror asks), and the client's
  CMSG_BEGIN_TRADE is answered by status 2 (open), SMSG_TRADE_STATUS_EXTENDED of the
  mirror's side (an apple and 50 copper) and status 4 (the mirror accepts). When the
  client asks (CMSG_INITIATE_TRADE of the mirror) the mirror begins at once: the
  asker hears no status 1 (that goes to the one asked) but the opening at once.
  CMSG_SET_TRADE_GOLD (at most the player's money) is echoed as the player's side and
  the mirror accepts again; CMSG_SET_TRADE_ITEM and CMSG_CLEAR_TRADE_ITEM keep the
  offered slots. CMSG_ACCEPT_TRADE is logged with its field and answered by status 8
  (complete): the mirror's 50 copper less the player's offer join the player's money,
  its apples come into the backpack, and the offered backpack items the services
  module gave leave it. CMSG_CANCEL_TRADE: status 3 while a trade is open.
- Mode bad_commerce, 2 s after the login: a bag of 4,000 slots in bag slot 20, and
  cut vendor and trade messages, each logged.
"""

import os
import struct
import sys
import threading

from test_world_module import SMSG_UPDATE_OBJECT, WorldModule
from test_world_units import SWORD_SELL_PRICE, Item

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services as P  # noqa: E402
import sample_units as S  # noqa: E402
import sample_world  # noqa: E402

STEWARD_GUID = 0xF130000D05000101
CMSG_GOSSIP_SELECT_OPTION = 378
OPTION_BANKER = 2
CMSG_ITEM_QUERY_SINGLE, SMSG_ITEM_QUERY_SINGLE_RESPONSE = 86, 88
CMSG_SELL_ITEM, SMSG_SELL_ITEM = 414, 415
SMSG_LIST_INVENTORY = 413
CMSG_BANKER_ACTIVATE, SMSG_SHOW_BANK, CMSG_BUY_BANK_SLOT, SMSG_BUY_BANK_SLOT_RESULT = 437, 438, 439, 440
CMSG_INITIATE_TRADE, CMSG_BEGIN_TRADE, CMSG_BUSY_TRADE, CMSG_IGNORE_TRADE = 276, 277, 278, 279
CMSG_ACCEPT_TRADE, CMSG_UNACCEPT_TRADE, CMSG_CANCEL_TRADE = 280, 281, 282
CMSG_SET_TRADE_ITEM, CMSG_CLEAR_TRADE_ITEM, CMSG_SET_TRADE_GOLD = 283, 284, 285
SMSG_TRADE_STATUS, SMSG_TRADE_STATUS_EXTENDED = 286, 287
SMSG_DESTROY_OBJECT = 170

TYPE_ITEM, TYPE_CONTAINER = 1, 2
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
CONTAINER_FIELD_NUM_SLOTS = 6 + 40
PLAYER_WORD = 6 + 158
PLAYER_BYTES_2 = PLAYER_WORD + 7
PLAYER_FIELD_INV_SLOT_HEAD = PLAYER_WORD + 12
PLAYER_FIELD_COINAGE = PLAYER_WORD + 642

SWORD_GUID = 0x4000000000B00001
HUGE_BAG_GUID = 0x4000000000B00004
SWORD_SLOT, HUGE_BAG_SLOT = 34, 20
# The bag of mode bad_commerce: class 1 (container), inventory type 18 (a bag).
HUGE_BAG_ENTRY = 4100
HUGE_BAG = Item(HUGE_BAG_ENTRY, 1, 0, b"Sample Sack", 0, 18)
BANK_PRICES = (1000, 2500, 10000, 25000, 50000, 100000)
BANK_SLOT_BOUGHT, BANK_SLOT_TOO_MANY = 3, 0
BAD_COMMERCE_AT = 2.0
TRADE_MONEY = 50
TRADE_APPLES = 2
TRADE_SLOTS = 7
BACKPACK = 255

# Trade statuses.
BEGIN, OPEN, ACCEPTED, CANCELLED, COMPLETE = 1, 2, 4, 3, 8


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


def trade_item(slot, entry, display, count):
    # Slot, entry, display, count, wrapped, gift creator, enchantment, creator,
    # charges, property seed, random property.
    return struct.pack("<BIIIIQIQIII", slot, entry, display, count, 0, 0, 0, 0, 0, 0, 0)


class BagsTrade(WorldModule):
    """The carried bag, selling, the bank and the mirror's trade of one connection."""

    label = "bags"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        self.spawn = (spawn["x"], spawn["y"], spawn["z"])
        self.lock = threading.Lock()
        self.character = character
        self.bank_slots = 0
        self.purse = character.purse
        self.trade_services = None  # test_world_services.Services: the items the trade hands over
        self.trading = False
        self.serial = 1
        self.offer_gold = 0
        self.offer_items = {}  # trade slot -> (bag, slot) of what the player offers

    def item_block(self, guid, entry, container, type_id=TYPE_ITEM, more=None):
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: 1}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, container))
        fields.update(more or {})
        return self.create_block(guid, type_id, self.move_block(*self.spawn), fields)

    def create_blocks(self):
        return [self.item_block(SWORD_GUID, S.ITEM_ENTRY_SWORD, self.player)]

    def after_login(self):
        self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * SWORD_SLOT, SWORD_GUID))
        self.say("the sword %#x in backpack slot %d" % (SWORD_GUID, SWORD_SLOT))
        if self.mode == "bad_commerce":
            self.later(BAD_COMMERCE_AT, self.send_bad)

    def cue(self, word):
        if word == "trade" and self.mode == "trade":
            self.mirror_asks()

    def stop(self):
        self.stopped.set()

    # ---- trade ----

    def mirror_asks(self):
        with self.lock:
            self.trading = False
        self.send(SMSG_TRADE_STATUS, struct.pack("<IQ", BEGIN, sample_world.MIRROR_GUID))
        self.say("trade status 1: the mirror %#x asks to trade" % sample_world.MIRROR_GUID)

    def open_trade(self):
        with self.lock:
            self.trading = True
            self.offer_gold = 0
            self.offer_items = {}
        self.send(SMSG_TRADE_STATUS, struct.pack("<I", OPEN))
        side = struct.pack("<BIII", 1, self.serial, TRADE_MONEY, 0)
        side += trade_item(0, P.ITEM_ENTRY_APPLE, P.ITEM_DISPLAY_APPLE, TRADE_APPLES)
        self.send(SMSG_TRADE_STATUS_EXTENDED, side)
        self.send(SMSG_TRADE_STATUS, struct.pack("<I", ACCEPTED))
        self.say("trade status 2, the mirror's offer (%d apples, %d copper), status 4" % (TRADE_APPLES, TRADE_MONEY))

    def set_gold(self, gold):
        with self.lock:
            if not self.trading or gold > self.purse.copper:
                self.say("trade gold %d refused: %s" % (gold, "no trade" if not self.trading else "too little money"))
                return
            self.offer_gold = gold
        # The player's side as the server holds it, and the mirror accepts it again.
        self.send(SMSG_TRADE_STATUS_EXTENDED, struct.pack("<BIII", 0, self.serial, gold, 0))
        self.send(SMSG_TRADE_STATUS, struct.pack("<I", ACCEPTED))
        self.say("trade gold %d offered" % gold)

    def complete_trade(self):
        """Both offers change hands: the mirror's money and apples to the player, the
        player's money and the items of ours it offered to the mirror."""
        with self.lock:
            was, self.trading = self.trading, False
            gold, items = self.offer_gold, sorted(self.offer_items.values())
        if not was:
            self.say("accept trade: no trade open")
            return
        money = self.purse.change(TRADE_MONEY - gold)
        if money is None:
            self.send(SMSG_TRADE_STATUS, struct.pack("<I", CANCELLED))
            self.say("trade cancelled: the player no longer has %d copper" % gold)
            return
        self.send(SMSG_TRADE_STATUS, struct.pack("<I", COMPLETE))
        self.set_fields(self.player, {PLAYER_FIELD_COINAGE: money})
        given = []
        if self.trade_services:
            for bag, slot in items:
                entry = self.trade_services.take_given(slot) if bag == BACKPACK else None
                if entry is not None:
                    given.append(entry)
            for _ in range(TRADE_APPLES):
                self.trade_services.give_item(P.ITEM_ENTRY_APPLE, looted=False)
        self.say("trade complete: %d copper and %d apples to the player, %d copper and items %s to the mirror "
                 "(money %d)" % (TRADE_MONEY, TRADE_APPLES, gold, given, money))

    # ---- the bad messages ----

    def send_bad(self):
        huge = {CONTAINER_FIELD_NUM_SLOTS: 4000}
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + self.item_block(
            HUGE_BAG_GUID, HUGE_BAG_ENTRY, self.player, TYPE_CONTAINER, huge))
        self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * HUGE_BAG_SLOT, HUGE_BAG_GUID))
        vendor = struct.pack("<QB", P.MERCHANT_GUID, 2) + struct.pack("<7I", 1, P.ITEM_ENTRY_APPLE, 1, 5, 10, 0, 1)
        for length in range(len(vendor)):
            self.send(SMSG_LIST_INVENTORY, vendor[:length])
        failed = struct.pack("<IIBI", 12, 4, 0, 0)
        for length in range(len(failed)):
            self.send(SMSG_TRADE_STATUS, failed[:length])
        side = struct.pack("<BIII", 1, 1, 0, 0) + trade_item(9, P.ITEM_ENTRY_APPLE, 1, 1)
        for length in range(len(side)):
            self.send(SMSG_TRADE_STATUS_EXTENDED, side[:length])
        self.say("bad commerce: a bag of 4000 slots, %d cut vendor lists, %d cut statuses, %d cut offers"
                 % (len(vendor), len(failed), len(side)))

    # ---- requests ----

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) >= 12 else None
        if opcode == CMSG_SELL_ITEM and len(body) == 21:
            vendor, item, count = struct.unpack("<QQB", body[4:21])
            self.say("sell request: vendor %#x, item %#x, count %d" % (vendor, item, count))
            self.send(SMSG_SELL_ITEM, struct.pack("<QQB", vendor, item, 0))
            if item == SWORD_GUID:
                self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * SWORD_SLOT, 0))
                money = self.pay(self.player, self.purse, SWORD_SELL_PRICE)
                self.send(SMSG_DESTROY_OBJECT, struct.pack("<Q", item))
                self.say("sold the sword %#x (money %d)" % (item, money))
            return True
        if opcode == CMSG_BANKER_ACTIVATE and guid is not None:
            self.say("banker activate %#x" % guid)
            self.send(SMSG_SHOW_BANK, struct.pack("<Q", guid))
            return True
        if opcode == CMSG_GOSSIP_SELECT_OPTION and guid == STEWARD_GUID and len(body) >= 16:
            if struct.unpack("<I", body[12:16])[0] != OPTION_BANKER:
                return False
            self.say("gossip option %d of the steward: the bank" % OPTION_BANKER)
            self.send(SMSG_SHOW_BANK, struct.pack("<Q", STEWARD_GUID))
            return True
        if opcode == CMSG_BUY_BANK_SLOT and guid is not None:
            with self.lock:
                price = BANK_PRICES[self.bank_slots] if self.bank_slots < len(BANK_PRICES) else None
                money = self.purse.change(-price) if price is not None else None
                if money is not None:
                    self.bank_slots += 1
                    result = BANK_SLOT_BOUGHT
                else:
                    result = BANK_SLOT_TOO_MANY
                slots = self.bank_slots
            self.say("buy bank slot of %#x: result %d, %d slots" % (guid, result, slots))
            self.send(SMSG_BUY_BANK_SLOT_RESULT, struct.pack("<I", result))
            if result == BANK_SLOT_BOUGHT:
                # The word's other bytes stay: the facial hair and the rest state with the slots.
                self.set_fields(self.player, {PLAYER_BYTES_2: self.character.bytes_2(0, P.PLAYER_REST_STATE, slots),
                                              PLAYER_FIELD_COINAGE: money})
            return True
        if opcode == CMSG_INITIATE_TRADE and guid == sample_world.MIRROR_GUID:
            self.say("initiate trade with the mirror %#x" % guid)
            self.open_trade()
            return True
        if opcode == CMSG_BEGIN_TRADE:
            self.say("begin trade")
            self.open_trade()
            return True
        if opcode in (CMSG_BUSY_TRADE, CMSG_IGNORE_TRADE, CMSG_UNACCEPT_TRADE):
            self.say({CMSG_BUSY_TRADE: "busy trade", CMSG_IGNORE_TRADE: "ignore trade",
                      CMSG_UNACCEPT_TRADE: "unaccept trade"}[opcode])
            return True
        if opcode == CMSG_ACCEPT_TRADE:
            if len(body) != 8:
                self.say("accept trade of %d bytes: dropped" % len(body))
                return True
            self.say("accept trade: serial %d" % struct.unpack("<I", body[4:8])[0])
            self.complete_trade()
            return True
        if opcode == CMSG_SET_TRADE_GOLD and len(body) == 8:
            self.set_gold(struct.unpack("<I", body[4:8])[0])
            return True
        if opcode == CMSG_SET_TRADE_ITEM and len(body) == 7:
            trade_slot, bag, slot = body[4:7]
            with self.lock:
                if self.trading and trade_slot < TRADE_SLOTS:
                    self.offer_items[trade_slot] = (bag, slot)
            self.say("trade item: trade slot %d, bag %d, slot %d" % (trade_slot, bag, slot))
            return True
        if opcode == CMSG_CLEAR_TRADE_ITEM and len(body) == 5:
            with self.lock:
                self.offer_items.pop(body[4], None)
            self.say("clear trade item: trade slot %d" % body[4])
            return True
        if opcode == CMSG_CANCEL_TRADE:
            with self.lock:
                was, self.trading = self.trading, False
            self.say("cancel trade%s" % (" (open)" if was else ""))
            if was:
                self.send(SMSG_TRADE_STATUS, struct.pack("<I", CANCELLED))
            return True
        if opcode == CMSG_ITEM_QUERY_SINGLE and len(body) >= 8 and struct.unpack("<I", body[4:8])[0] == HUGE_BAG_ENTRY:
            self.say("item query %d: Sample Sack" % HUGE_BAG_ENTRY)
            self.send(SMSG_ITEM_QUERY_SINGLE_RESPONSE, HUGE_BAG.answer())
            return True
        return False
