"""The test world's player services: the boar's loot, the merchant beside the spawn,
the kill's experience and the sample spell's damage logs.

- At the login: the merchant (a friendly vendor, NPC flags 0x4) behind the spawn's
  left, and the player's money and rest state.
- The boar's death (test_world_combat calls boar_died): its lootable flag,
  SMSG_LOG_XPGAIN of the kill, and the corpse's loot (SMSG_LOOT_RESPONSE, type 2:
  the money and the tusk) sent unasked.
- CMSG_LOOT of the dead boar: the loot again (type 2), or a failure (type 0, reason
  7) for anything else. CMSG_AUTOSTORE_LOOT_ITEM of the tusk's slot:
  SMSG_LOOT_REMOVED, the tusk's create block in the backpack and
  SMSG_ITEM_PUSH_RESULT. CMSG_LOOT_MONEY: SMSG_LOOT_CLEAR_MONEY and the player's
  money. CMSG_LOOT_RELEASE: SMSG_LOOT_RELEASE_RESPONSE; an emptied corpse is no
  longer lootable.
- The boar standing again (test_world_combat calls boar_revived): not lootable, its
  loot gone (a later take finds nothing there), and a loot still open on it ended
  with SMSG_LOOT_RELEASE_RESPONSE.
- CMSG_LIST_INVENTORY of the merchant, or its selection (CMSG_SET_SELECTION):
  SMSG_LIST_INVENTORY of its twelve wares (the candle sold out). CMSG_BUY_ITEM:
  SMSG_BUY_ITEM with the number left, the player's money and the bought item in the
  backpack (SMSG_ITEM_PUSH_RESULT); a sold-out ware or too little money gets
  SMSG_BUY_FAILED. CMSG_SELL_ITEM of an item bought or looted here: SMSG_SELL_ITEM,
  the item out of its slot and destroyed, and the player's money with its record's
  sell price; an item whose record has none stays, refused ("vendor not interested").
- The bolt's hit (test_world_combat calls bolt_hit): SMSG_SPELLNONMELEEDAMAGELOG of
  the bolt, then SMSG_PERIODICAURALOG of its burn each tick (logged only: the burn
  takes no health).
- Item and creature queries of the services' items and the merchant.
- CMSG_AREATRIGGER is logged.

Mode services: the boar has SAMPLE_BOAR_HEALTH_SERVICES health (one bolt kills it).
Mode bad_services: the same boar and, after the login, service messages the client
must survive (bad_messages lists them: 200 vendor rows, a group list of 2^32 - 1
members, a trainer count past the message, an execute log of 2^32 - 1 targets, 20
charters, 10 choices, trade slot 9, zone runs of 65,535 and 65,537).

Every request gets one decoded log line ("services: ...").
"""
import math
import os
import struct
import sys
import threading

from test_world_units import Item
from test_world_module import WorldModule
# ---- The loot window and the buffs: the bind-on-pickup ring in the boar's loot
import test_world_loot_buffs as ring_loot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services  # noqa: E402
import sample_spells  # noqa: E402

P = sample_services
S = sample_spells

SMSG_ZONE_MAP = 11
SMSG_GROUP_LIST = 125
SMSG_UPDATE_OBJECT = 169
CMSG_AREATRIGGER = 180
CMSG_ITEM_QUERY_SINGLE, SMSG_ITEM_QUERY_SINGLE_RESPONSE = 86, 88
CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
CMSG_AUTOSTORE_LOOT_ITEM = 262
SMSG_TRADE_STATUS_EXTENDED = 287
CMSG_SET_SELECTION = 315
CMSG_LOOT, CMSG_LOOT_MONEY, CMSG_LOOT_RELEASE = 347, 348, 349
SMSG_LOOT_RESPONSE, SMSG_LOOT_RELEASE_RESPONSE, SMSG_LOOT_REMOVED = 350, 351, 352
SMSG_LOOT_CLEAR_MONEY, SMSG_ITEM_PUSH_RESULT = 355, 356
SMSG_QUESTGIVER_QUEST_DETAILS = 390
CMSG_LIST_INVENTORY, SMSG_LIST_INVENTORY = 412, 413
CMSG_SELL_ITEM, SMSG_SELL_ITEM, CMSG_BUY_ITEM, SMSG_BUY_ITEM, SMSG_BUY_FAILED = 414, 415, 416, 418, 419
SMSG_DESTROY_OBJECT = 170
SMSG_TRAINER_LIST = 431
SMSG_PETITION_SHOWLIST = 442
SMSG_LOG_XPGAIN = 462
SMSG_SPELLLOGEXECUTE, SMSG_PERIODICAURALOG, SMSG_SPELLNONMELEEDAMAGELOG = 586, 588, 590

TYPE_ITEM, TYPE_UNIT = 1, 3
UPDATETYPE_VALUES = 0
# Field words (absolute indexes in the object's block).
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE = 20, 26, 32, 33
UNIT_FIELD_DISPLAYID, UNIT_DYNAMIC_FLAGS, UNIT_NPC_FLAGS = 134, 143, 147
PLAYER_BYTES_2, PLAYER_FIELD_INV_SLOT_HEAD, PLAYER_FIELD_COINAGE = 164 + 7, 164 + 12, 164 + 642
DYNAMIC_FLAG_LOOTABLE = 0x1
LOOT_FAILED, LOOT_DIDNT_KILL = 0, 7
BUY_FAILED_NOT_ENOUGH_MONEY = 2
BAG_NONE = 255
BACKPACK_SLOTS = range(23, 39)
SCHOOL_FIRE = S.SPELL_BOLT_SCHOOL
BAD_SERVICES_AT = 2.0

# The services' item records: the tusk (junk, class 15, stacks to 20) and the wares.
# The merchant's wares: vendor slot, item, price, number available at the start.
WARES = ((P.WARE_SLOT_APPLE, P.ITEM_ENTRY_APPLE, P.WARE_PRICE_APPLE, P.WARE_AVAILABLE_APPLE),
         (P.WARE_SLOT_WATER, P.ITEM_ENTRY_WATER, P.WARE_PRICE_WATER, P.WARE_AVAILABLE_WATER),
         (P.WARE_SLOT_CANDLE, P.ITEM_ENTRY_CANDLE, P.WARE_PRICE_CANDLE, P.WARE_AVAILABLE_CANDLE))
# The provisions fill the rest of the list's rows.
PROVISIONS = range(P.WARE_SLOT_PROVISION_FIRST, P.MERCHANT_ROWS + 1)
WARES += tuple((slot, P.ITEM_ENTRY_PROVISION_FIRST + slot - P.WARE_SLOT_PROVISION_FIRST, P.WARE_PRICE_PROVISION,
                P.WARE_AVAILABLE_PROVISION) for slot in PROVISIONS)
# Bought items and the tusk get GUIDs from here on.
FIRST_ITEM_GUID = P.ITEM_GUID_TUSK
# What the merchant pays for an item (its record's sell price): a quarter of a ware's
# price, 10 for the tusk.
SELL_PRICES = {item: price // 4 for _, item, price, _ in WARES}
SELL_PRICES[P.ITEM_ENTRY_TUSK] = 10
# A sale the merchant refuses: "vendor not interested".
SELL_NOT_INTERESTED = 2
ITEMS = {item.entry: item for item in (
    Item(P.ITEM_ENTRY_TUSK, 15, 0, P.ITEM_NAME_TUSK.encode(), P.ITEM_DISPLAY_TUSK, 0, stack=20,
         sell_price=SELL_PRICES[P.ITEM_ENTRY_TUSK]),
    Item(P.ITEM_ENTRY_APPLE, 0, 0, P.ITEM_NAME_APPLE.encode(), P.ITEM_DISPLAY_APPLE, 0, stack=20,
         sell_price=SELL_PRICES[P.ITEM_ENTRY_APPLE]),
    Item(P.ITEM_ENTRY_WATER, 0, 0, P.ITEM_NAME_WATER.encode(), P.ITEM_DISPLAY_WATER, 0, stack=20,
         sell_price=SELL_PRICES[P.ITEM_ENTRY_WATER]),
    Item(P.ITEM_ENTRY_CANDLE, 15, 0, P.ITEM_NAME_CANDLE.encode(), P.ITEM_DISPLAY_CANDLE, 0, stack=20,
         sell_price=SELL_PRICES[P.ITEM_ENTRY_CANDLE]))}
ITEMS.update((item, Item(item, 0, 0, b"%s %d" % (P.ITEM_NAME_PROVISION.encode(), slot), P.ITEM_DISPLAY_APPLE, 0,
                         stack=20, sell_price=SELL_PRICES[item]))
             for slot, item, _, _ in WARES if slot in PROVISIONS)
# ---- The loot window and the buffs: the ring's record
ITEMS[ring_loot.RING_ENTRY] = ring_loot.RING



def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


def boar_health(mode):
    """The boar's full health in a world mode."""
    return P.BOAR_HEALTH_SERVICES if mode in ("services", "bad_services") else S.BOAR_HEALTH


def merchant_answer():
    # Name, three empty names, an empty subname; flags, type 7 (humanoid), family,
    # classification, pet personality, value.
    return (struct.pack("<I", P.MERCHANT_ENTRY) + P.MERCHANT_NAME.encode() + b"\0\0\0\0\0"
            + struct.pack("<6I", 0, 7, 0, 0, 0, 0))


def loot_entry(slot, item, count, display):
    """One entry of SMSG_LOOT_RESPONSE: slot, item, count, display, unique value, suffix."""
    return struct.pack("<BIIIiI", slot, item, count, display, 0, 0)


def vendor_row(slot, item, display, available, price, per_purchase):
    return struct.pack("<7I", slot, item, display, available, price, 0, per_purchase)


class Services(WorldModule):
    """The loot, the merchant and the damage logs of one world connection."""

    label = "services"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        x, y, z, facing = spawn["x"], spawn["y"], spawn["z"], spawn["facing"]
        bearing = facing + math.radians(P.MERCHANT_BEARING_DEGREES)
        self.merchant_place = (x + P.MERCHANT_DISTANCE * math.cos(bearing),
                               y + P.MERCHANT_DISTANCE * math.sin(bearing), z)
        self.spawn = (x, y, z)
        self.lock = threading.RLock()
        self.purse = character.purse
        self.bytes_2 = character.bytes_2(0, P.PLAYER_REST_STATE)
        self.available = {slot: available for slot, _, _, available in WARES}
        self.loot_money = 0
        self.loot_tusk = False
        # ---- The loot window and the buffs: the ring still in the loot
        self.loot_ring = False
        self.boar_dead = False
        # The player's loot window is open on the boar's corpse.
        self.looting = False
        self.next_item = FIRST_ITEM_GUID
        self.given = {}  # GUID -> (backpack slot, entry) of the items this module gave
        self.free_slots = [slot for slot in BACKPACK_SLOTS if slot != P.ITEM_TUSK_BACKPACK_SLOT]
        self.free_slots.insert(0, P.ITEM_TUSK_BACKPACK_SLOT)

    # ---- sending ----

    # ---- at the login ----

    def create_blocks(self):
        x, y, z = self.merchant_place
        fields = {OBJECT_FIELD_ENTRY: P.MERCHANT_ENTRY, OBJECT_FIELD_SCALE_X: f32(1.0), UNIT_FIELD_HEALTH: 100,
                  UNIT_FIELD_MAXHEALTH: 100, UNIT_FIELD_LEVEL: P.MERCHANT_LEVEL,
                  UNIT_FIELD_FACTIONTEMPLATE: P.MERCHANT_FACTION, UNIT_FIELD_DISPLAYID: P.MERCHANT_DISPLAY,
                  UNIT_NPC_FLAGS: P.MERCHANT_NPC_FLAGS}
        # Facing the spawn; the player's money and rest state (byte 3).
        facing = math.atan2(self.spawn[1] - y, self.spawn[0] - x)
        player = {PLAYER_FIELD_COINAGE: self.purse.copper, PLAYER_BYTES_2: self.bytes_2}
        return [self.create_block(P.MERCHANT_GUID, TYPE_UNIT, self.move_block(x, y, z, facing=facing), fields),
                struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(player)]

    def after_login(self):
        if self.mode == "bad_services":
            self.later(BAD_SERVICES_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    # ---- the boar ----

    def boar_died(self):
        """The boar at 0 health: lootable, the kill's experience and its loot."""
        with self.lock:
            self.boar_dead = True
            self.loot_money = P.LOOT_MONEY
            self.loot_tusk = True
            # ---- The loot window and the buffs
            self.loot_ring = True
        self.set_fields(S.BOAR_GUID, {UNIT_DYNAMIC_FLAGS: DYNAMIC_FLAG_LOOTABLE})
        self.send(SMSG_LOG_XPGAIN, struct.pack("<QIBI", S.BOAR_GUID, P.KILL_XP, 0, P.KILL_XP_BASE))
        self.say("the boar's experience %d (base %d)" % (P.KILL_XP, P.KILL_XP_BASE))
        self.send_loot(unasked=True)

    def boar_revived(self):
        """The boar standing again: its corpse's loot is gone with the corpse, and a loot
        window still open on it is ended, as when the corpse is emptied."""
        with self.lock:
            self.boar_dead = False
            self.loot_money, self.loot_tusk, self.loot_ring = 0, False, False
            looting, self.looting = self.looting, False
        self.set_fields(S.BOAR_GUID, {UNIT_DYNAMIC_FLAGS: 0})
        if looting:
            self.send(SMSG_LOOT_RELEASE_RESPONSE, struct.pack("<QB", S.BOAR_GUID, 1))
            self.say("the loot of the boar ends: it stands again")

    def bolt_hit(self, damage):
        """The bolt's damage log, then its burn's ticks."""
        me, boar = self.player, S.BOAR_GUID
        self.send(SMSG_SPELLNONMELEEDAMAGELOG, struct.pack("<QQIIBIBBIIB", boar, me, S.SPELL_BOLT, damage, SCHOOL_FIRE,
                                                           0, 0, 0, 0, 0, 0))
        self.say("the bolt's damage log (%d)" % damage)
        for tick in range(1, P.PERIODIC_TICKS + 1):
            self.later(tick * P.PERIODIC_MS / 1000.0, self.burn_tick, tick)

    def burn_tick(self, tick):
        self.send(SMSG_PERIODICAURALOG, struct.pack("<QQII", S.BOAR_GUID, self.player, S.SPELL_BOLT, 1)
                  + struct.pack("<IIII", P.PERIODIC_AURA, P.PERIODIC_DAMAGE, SCHOOL_FIRE, 0))
        self.say("the burn's tick %d (%d)" % (tick, P.PERIODIC_DAMAGE))

    # ---- loot ----

    def send_loot(self, unasked=False):
        with self.lock:
            money, tusk, ring = self.loot_money, self.loot_tusk, self.loot_ring
            self.looting = True
        entries = []
        if tusk:
            entries.append(loot_entry(P.LOOT_SLOT_TUSK, P.ITEM_ENTRY_TUSK, P.LOOT_COUNT_TUSK, P.ITEM_DISPLAY_TUSK))
        # ---- The loot window and the buffs
        if ring:
            entries.append(loot_entry(ring_loot.RING_LOOT_SLOT, ring_loot.RING_ENTRY, 1, P.ITEM_DISPLAY_TUSK))
        self.send(SMSG_LOOT_RESPONSE, struct.pack("<QBIB", S.BOAR_GUID, P.LOOT_TYPE_CORPSE, money, len(entries))
                  + b"".join(entries))
        self.say("loot of the boar%s: %d copper, %d items" % (" (unasked)" if unasked else "", money, len(entries)))

    def request_loot(self, guid):
        with self.lock:
            lootable = guid == S.BOAR_GUID and self.boar_dead and (self.loot_money or self.loot_tusk or self.loot_ring)
        if lootable:
            self.send_loot()
            return
        self.say("loot of %#x refused" % guid)
        self.send(SMSG_LOOT_RESPONSE, struct.pack("<QBB", guid, LOOT_FAILED, LOOT_DIDNT_KILL))

    def take_item(self, slot):
        # ---- The loot window and the buffs: the ring, once the player confirmed it
        if slot == ring_loot.RING_LOOT_SLOT:
            with self.lock:
                ring, self.loot_ring = self.loot_ring, False
            if ring:
                self.send(SMSG_LOOT_REMOVED, bytes([slot]))
                self.give_item(ring_loot.RING_ENTRY, looted=True)
                self.say("loot slot %d: the ring taken" % slot)
                return
        with self.lock:
            if slot != P.LOOT_SLOT_TUSK or not self.loot_tusk:
                self.say("loot slot %d: nothing there" % slot)
                return
            self.loot_tusk = False
        self.send(SMSG_LOOT_REMOVED, bytes([slot]))
        self.give_item(P.ITEM_ENTRY_TUSK, looted=True)
        self.say("loot slot %d: the tusk taken" % slot)

    def take_money(self):
        with self.lock:
            money = self.loot_money
            if not money:
                self.say("loot money: none left")
                return
            self.loot_money = 0
        self.send(SMSG_LOOT_CLEAR_MONEY, b"")
        self.say("loot money %d taken (money %d)" % (money, self.pay(self.player, self.purse, money)))

    def release(self, guid):
        with self.lock:
            emptied = guid == S.BOAR_GUID and not (self.loot_money or self.loot_tusk or self.loot_ring)
            dead = self.boar_dead
            self.looting = self.looting and guid != S.BOAR_GUID
        self.send(SMSG_LOOT_RELEASE_RESPONSE, struct.pack("<QB", guid, 1))
        if emptied and dead:
            self.set_fields(S.BOAR_GUID, {UNIT_DYNAMIC_FLAGS: 0})
        self.say("loot release %#x%s" % (guid, " (emptied)" if emptied else ""))

    def give_item(self, entry, looted, count=1):
        """A new stack of count items of entry in the next free backpack slot, and its
        push result."""
        with self.lock:
            if not self.free_slots:
                self.say("item %d: the backpack is full" % entry)
                return
            slot = self.free_slots.pop(0)
            guid = self.next_item
            self.next_item += 1
            self.given[guid] = (slot, entry)
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: count}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, self.player))
        block = self.create_block(guid, TYPE_ITEM, self.move_block(*self.spawn), fields)
        player = struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(
            guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, guid))
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 2, 0) + block + player)
        # Pushed flag 0 for loot (1 for an item given otherwise), announced, no bag.
        self.send(SMSG_ITEM_PUSH_RESULT, struct.pack("<QIIBIII", self.player, 0 if looted else 1, 1, BAG_NONE, entry,
                                                     0, 0))

    # ---- the merchant ----

    def send_list(self):
        rows = b"".join(vendor_row(slot, item, ITEMS[item].display, self.available[slot], price, P.WARE_PER_PURCHASE)
                        for slot, item, price, _ in WARES)
        self.send(SMSG_LIST_INVENTORY, struct.pack("<QB", P.MERCHANT_GUID, len(WARES)) + rows)
        self.say("the merchant's list: %s" % ", ".join("%d x%d" % (item, self.available[slot])
                                                       for slot, item, _, _ in WARES))

    def buy(self, vendor, item, count):
        ware = next((w for w in WARES if w[1] == item), None)
        if vendor != P.MERCHANT_GUID or ware is None:
            self.say("buy %d of %d from %#x: no such ware" % (count, item, vendor))
            return
        slot, _, price, _ = ware
        with self.lock:
            if self.available[slot] < count:
                reason = P.BUY_FAILED_SOLD_OUT
            else:
                money = self.purse.change(-price * count)
                reason = BUY_FAILED_NOT_ENOUGH_MONEY if money is None else None
                if reason is None:
                    self.available[slot] -= count
        if reason is not None:
            self.say("buy %d of %d: failed (%d)" % (count, item, reason))
            self.send(SMSG_BUY_FAILED, struct.pack("<QIB", vendor, slot, reason))
            return
        self.send(SMSG_BUY_ITEM, struct.pack("<QII", vendor, slot, self.available[slot]))
        self.set_fields(self.player, {PLAYER_FIELD_COINAGE: money})
        for _ in range(count):
            self.give_item(item, looted=False)
        self.say("buy %d of %d: bought (%d left, money %d)" % (count, item, self.available[slot], money))

    def sell(self, vendor, item):
        """An item this module gave, sold at its record's sell price: out of its slot,
        gone, and paid for; one without a price stays, refused."""
        with self.lock:
            slot, entry = self.given[item]
            record = ITEMS.get(entry)
            price = record.sell_price if record else 0
            if price:
                del self.given[item]
                self.free_slots.insert(0, slot)
        if not price:
            self.send(SMSG_SELL_ITEM, struct.pack("<QQB", vendor, item, SELL_NOT_INTERESTED))
            self.say("sale refused: item %#x (%d) has no sell price" % (item, entry))
            return
        self.send(SMSG_SELL_ITEM, struct.pack("<QQB", vendor, item, 0))
        self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, 0))
        self.send(SMSG_DESTROY_OBJECT, struct.pack("<Q", item))
        money = self.pay(self.player, self.purse, price)
        self.say("sold item %#x (%d) from slot %d (money %d)" % (item, entry, slot, money))

    def take_given(self, slot):
        """The item this module gave in a backpack slot, out of the slot and gone (a
        trade handed it over); its entry, or None when the slot holds none of ours."""
        with self.lock:
            item = next((guid for guid, (at, _) in self.given.items() if at == slot), None)
            if item is None:
                return None
            entry = self.given.pop(item)[1]
            self.free_slots.insert(0, slot)
        self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, 0))
        self.send(SMSG_DESTROY_OBJECT, struct.pack("<Q", item))
        return entry

    # ---- the bad messages ----

    def bad_messages(self):
        """(what, opcode, payload) of each malformed message of mode bad_services."""
        me, boar = self.player, S.BOAR_GUID
        rows = b"".join(vendor_row(i + 1, P.ITEM_ENTRY_APPLE, P.ITEM_DISPLAY_APPLE, 5, 1, 1) for i in range(200))
        member = b"Nobody\0" + struct.pack("<QB", 0x100000099, 1)
        service = struct.pack("<IBIIIBIIIII", S.SPELL_BOLT, 0, 10, 0, 0, 1, 0, 0, 0, 0, 0)
        charters = b"".join(struct.pack("<5I", i + 1, 0, 0, 1000, 0) for i in range(20))
        choices = b"".join(struct.pack("<3I", P.ITEM_ENTRY_APPLE, 1, P.ITEM_DISPLAY_APPLE) for _ in range(10))
        details = (struct.pack("<QI", P.MERCHANT_GUID, 1) + b"Title\0Details\0Objectives\0" + struct.pack("<II", 0, 10)
                   + choices + struct.pack("<IiII", 0, 0, 0, 0))
        trade_item = bytes([9]) + struct.pack("<IIIIQIQIII", P.ITEM_ENTRY_APPLE, 0, 1, 0, 0, 0, 0, 0, 0, 0)
        return [
            ("a vendor list of 200 rows", SMSG_LIST_INVENTORY, struct.pack("<QB", P.MERCHANT_GUID, 200) + rows),
            ("a group list of 2^32 - 1 members", SMSG_GROUP_LIST, struct.pack("<I", 0xFFFFFFFF) + member * 2),
            ("a trainer list counting past the message", SMSG_TRAINER_LIST,
             struct.pack("<QII", P.MERCHANT_GUID, 0, 1000) + service * 2 + b"Hello\0"),
            ("an execute log of 2^32 - 1 targets", SMSG_SPELLLOGEXECUTE,
             struct.pack("<QIIII", me, S.SPELL_BOLT, 1, 28, 0xFFFFFFFF)),
            ("an execute log of 2^32 - 1 target GUIDs", SMSG_SPELLLOGEXECUTE,
             struct.pack("<QIIII", me, S.SPELL_BOLT, 1, 1, 0xFFFFFFFF) + struct.pack("<Q", boar)),
            ("20 charters", SMSG_PETITION_SHOWLIST, struct.pack("<QB", P.MERCHANT_GUID, 20) + charters),
            ("10 reward choices", SMSG_QUESTGIVER_QUEST_DETAILS, details),
            ("trade slot 9", SMSG_TRADE_STATUS_EXTENDED, struct.pack("<BIII", 1, 1, 0, 0) + trade_item),
            ("a zone run of 65,535 cells", SMSG_ZONE_MAP, struct.pack("<BI", 3, 65535)),
            ("a zone run of 65,537 cells", SMSG_ZONE_MAP, struct.pack("<BI", 4, 65537)),
        ]

    def send_bad_messages(self):
        for what, opcode, payload in self.bad_messages():
            self.send(opcode, payload)
            self.say("bad message sent: %s (opcode %d, %d bytes)" % (what, opcode, len(payload)))
        self.say("bad service messages sent")

    # ---- requests ----

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) == 12 else None
        if opcode == CMSG_LOOT and guid is not None:
            self.say("loot request %#x" % guid)
            self.request_loot(guid)
            return True
        if opcode == CMSG_AUTOSTORE_LOOT_ITEM and len(body) == 5:
            self.say("autostore loot slot %d" % body[4])
            self.take_item(body[4])
            return True
        if opcode == CMSG_LOOT_MONEY and len(body) == 4:
            self.say("loot money request")
            self.take_money()
            return True
        if opcode == CMSG_LOOT_RELEASE and guid is not None:
            self.say("loot release request %#x" % guid)
            self.release(guid)
            return True
        if opcode == CMSG_LIST_INVENTORY and guid is not None:
            self.say("list inventory request %#x" % guid)
            if guid == P.MERCHANT_GUID:
                self.send_list()
            return True
        if opcode == CMSG_SET_SELECTION and guid == P.MERCHANT_GUID:
            self.say("selection of the merchant %#x" % guid)
            self.send_list()
            return True
        if opcode == CMSG_BUY_ITEM and len(body) == 18:
            vendor, item, count, constant = struct.unpack("<QIBB", body[4:])
            self.say("buy request %s: vendor %#x, item %d, count %d, %d" % (body.hex(), vendor, item, count, constant))
            self.buy(vendor, item, count)
            return True
        if opcode == CMSG_SELL_ITEM and len(body) == 21:
            vendor, item, count = struct.unpack("<QQB", body[4:21])
            with self.lock:
                ours = item in self.given
            if not ours:
                return False  # the bags module's sword
            self.say("sell request: vendor %#x, item %#x, count %d" % (vendor, item, count))
            self.sell(vendor, item)
            return True
        if opcode == CMSG_AREATRIGGER and len(body) == 8:
            self.say("area trigger %d" % struct.unpack("<I", body[4:8])[0])
            return True
        if opcode == CMSG_ITEM_QUERY_SINGLE and len(body) >= 8:
            item = ITEMS.get(struct.unpack("<I", body[4:8])[0])
            if item is None:
                return False
            self.say("item query %d: %s" % (item.entry, item.name.decode("latin-1")))
            self.send(SMSG_ITEM_QUERY_SINGLE_RESPONSE, item.answer())
            return True
        if opcode == CMSG_CREATURE_QUERY and len(body) >= 8 and struct.unpack("<I", body[4:8])[0] == P.MERCHANT_ENTRY:
            self.say("creature query %d: %s" % (P.MERCHANT_ENTRY, P.MERCHANT_NAME))
            self.send(SMSG_CREATURE_QUERY_RESPONSE, merchant_answer())
            return True
        return False
