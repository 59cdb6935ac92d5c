"""The test world's character window and reputation: after the login the player's
64 reputation slots (SMSG_INITIALIZE_FACTIONS), three of them met (the sample's
reputation indices 3, 4 and 5: friendly at 600, hostile and at war at -400, honored
at 1500), and two seconds later one standing change (index 3 to 850). The client's
equipment moves and reputation requests are logged decoded: CMSG_SWAP_INV_ITEM
(source and destination slots), CMSG_SET_AMMO (the entry) and CMSG_SET_FACTION_ATWAR
(the index and the state).

A swap moves the worn items (the shirt, the sword and the shield) between the
equipment slots and the free backpack slots: the player's two slot fields change,
or, for an item that does not go in its new slot (by its inventory type) or one of
another module's items, SMSG_INVENTORY_CHANGE_FAILURE names the items (which unlocks
them). A backpack slot the swap fills is taken out of the services module's free
slots, and given back when the swap empties it.

Mode bad_commerce: after the login, faction messages the client must survive: 65
factions, a list cut short, a standing for index 64 and one of 2^32 - 1 with a count
beyond the message, a visible index of 9999, and each message cut at every length.
"""
import struct

import test_world_bags_trade
import test_world_craft
import test_world_locks
import test_world_units
import test_world_visuals
from test_world_module import WorldModule

SMSG_INITIALIZE_FACTIONS = 288
SMSG_SET_FACTION_VISIBLE = 289
SMSG_SET_FACTION_STANDING = 290
CMSG_SET_FACTION_ATWAR = 291
CMSG_SWAP_INV_ITEM = 267
CMSG_SET_AMMO = 614
SMSG_INVENTORY_CHANGE_FAILURE = 272

PLAYER_FIELD_INV_SLOT_HEAD = 164 + 12
CHARACTER_BACKPACK = range(23, 39)
# The inventory types each equipment slot takes; the sample's characters do not
# dual-wield, so a one-handed weapon goes in the main hand only.
CHARACTER_SLOT_TYPES = {0: (1,), 1: (2,), 2: (3,), 3: (4,), 4: (5, 20), 5: (6,), 6: (7,), 7: (8,), 8: (9,),
                        9: (10,), 10: (11,), 11: (11,), 12: (12,), 13: (12,), 14: (16,), 15: (13, 17, 21),
                        16: (14, 22, 23), 17: (15, 25, 26, 28), 18: (19,)}
U = test_world_units
# What the login puts on: slot -> (item GUID, inventory type).
CHARACTER_WORN = {test_world_visuals.SLOT_SHIRT: (test_world_visuals.SHIRT, 4),
                  U.SLOT_MAIN_HAND: (U.SWORD, U.ITEMS[U.S.ITEM_ENTRY_SWORD].inventory_type),
                  U.SLOT_OFF_HAND: (U.SHIELD, U.ITEMS[U.S.ITEM_ENTRY_SHIELD].inventory_type)}
# The other modules' items in the player's slots at the login: they keep their own
# books, so this module does not move them.
CHARACTER_OTHERS = {U.SLOT_FIRST_BAG: U.BAG, U.SLOT_BACKPACK: U.BREAD_5, U.SLOT_BACKPACK + 1: U.BREAD_3,
                    test_world_bags_trade.SWORD_SLOT: test_world_bags_trade.SWORD_GUID,
                    test_world_craft.C.SLOT_BARS: test_world_craft.BARS_GUID,
                    test_world_craft.C.SLOT_CLOTHS: test_world_craft.CLOTHS_GUID,
                    test_world_locks.TONIC_SLOT: test_world_locks.TONIC_GUID,
                    test_world_locks.KEY_SLOT: test_world_locks.KEY_GUID}
CHARACTER_WRONG_SLOT, CHARACTER_CANT_SWAP = 3, 20

NUM_FACTIONS = 64
FLAG_VISIBLE, FLAG_AT_WAR = 0x1, 0x2
# Reputation index: (flags, standing) of the factions the player has met.
MET = {3: (FLAG_VISIBLE, 600), 4: (FLAG_VISIBLE | FLAG_AT_WAR, -400), 5: (FLAG_VISIBLE, 1500)}
CHANGE_AT = 2.0
CHANGE = (3, 850)
BAD_AT = 4.0


def faction_list(count=NUM_FACTIONS):
    body = struct.pack("<I", count)
    for index in range(count):
        flags, standing = MET.get(index, (0, 0))
        body += struct.pack("<Bi", flags, standing)
    return body


def standings(entries, count=None):
    body = struct.pack("<I", len(entries) if count is None else count)
    for index, value in entries:
        body += struct.pack("<Ii", index, value)
    return body


class CharacterWindow(WorldModule):
    label = "character"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.values = builders[2]
        self.worn = dict(CHARACTER_WORN)  # slot -> (item, inventory type) of the items this module moves
        self.character_services = None  # test_world_services.Services: its free backpack slots

    def create_blocks(self):
        return []

    def after_login(self):
        self.send(SMSG_INITIALIZE_FACTIONS, faction_list())
        self.say("factions sent: %s" % ", ".join("%d at %d" % (i, s) for i, (_, s) in sorted(MET.items())))
        self.later(CHANGE_AT, self.send_change)
        if self.mode == "bad_commerce":
            self.later(BAD_AT, self.send_bad_factions)

    def stop(self):
        self.stopped.set()

    def send_change(self):
        self.send(SMSG_SET_FACTION_STANDING, standings([CHANGE]))
        self.say("standing of %d set to %d" % CHANGE)

    def send_bad_factions(self):
        self.send(SMSG_INITIALIZE_FACTIONS, faction_list(65))
        whole = faction_list()
        for length in range(0, len(whole), 37):
            self.send(SMSG_INITIALIZE_FACTIONS, whole[:length])
        self.send(SMSG_SET_FACTION_STANDING, standings([(64, 100), (0xFFFFFFFF, 5)]))
        self.send(SMSG_SET_FACTION_STANDING, standings([(3, 700)], count=0xFFFFFFFF))
        one = standings([(5, 1600)])
        for length in range(len(one)):
            self.send(SMSG_SET_FACTION_STANDING, one[:length])
        self.send(SMSG_SET_FACTION_VISIBLE, struct.pack("<I", 9999))
        self.send(SMSG_SET_FACTION_VISIBLE, b"\x01\x00")
        self.say("bad factions sent")

    def taken_by_others(self, slot):
        """The GUID of another module's item in slot, or 0."""
        if slot in CHARACTER_OTHERS:
            return CHARACTER_OTHERS[slot]
        services = self.character_services
        if services is not None:
            with services.lock:
                return next((guid for guid, (at, _) in services.given.items() if at == slot), 0)
        return 0

    def fits(self, slot, worn):
        if worn is None:
            return True
        if slot in CHARACTER_BACKPACK:
            return True
        return worn[1] in CHARACTER_SLOT_TYPES.get(slot, ())

    def refuse(self, result, first, second):
        self.send(SMSG_INVENTORY_CHANGE_FAILURE, struct.pack("<BQQB", result, first, second, 0))
        self.say("swap refused (%d): items %#x and %#x" % (result, first, second))

    def reserve(self, slot, taken):
        """Keeps the services module from giving into a backpack slot a swap filled."""
        services = self.character_services
        if services is None or slot not in CHARACTER_BACKPACK:
            return
        with services.lock:
            if taken and slot in services.free_slots:
                services.free_slots.remove(slot)
            elif not taken and slot not in services.free_slots:
                services.free_slots.append(slot)

    def swap(self, source, destination):
        """The items of the two slots change places, when both may."""
        moving, staying = self.worn.get(source), self.worn.get(destination)
        others = self.taken_by_others(source), self.taken_by_others(destination)
        known = set(CHARACTER_SLOT_TYPES) | set(CHARACTER_BACKPACK)
        guids = (moving[0] if moving else others[0], staying[0] if staying else others[1])
        if any(others) or source not in known or destination not in known or source == destination:
            self.refuse(CHARACTER_CANT_SWAP, *guids)
            return
        if not self.fits(destination, moving) or not self.fits(source, staying):
            self.refuse(CHARACTER_WRONG_SLOT, *guids)
            return
        fields = {}
        for slot, worn in ((destination, moving), (source, staying)):
            guid = worn[0] if worn else 0
            fields[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot] = guid & 0xFFFFFFFF
            fields[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot + 1] = guid >> 32
            if worn:
                self.worn[slot] = worn
            else:
                self.worn.pop(slot, None)
            self.reserve(slot, worn is not None)
        self.set_fields(self.player, fields)
        self.say("swapped: slot %d holds %#x, slot %d holds %#x" % (destination, guids[0], source, guids[1]))

    def handle(self, opcode, body):
        payload = body[4:]
        if opcode == CMSG_SWAP_INV_ITEM:
            if len(payload) != 2:
                self.say("inventory swap of %d bytes dropped" % len(payload))
            else:
                self.say("swap inventory slot %d to slot %d" % (payload[0], payload[1]))
                self.swap(payload[0], payload[1])
            return True
        if opcode == CMSG_SET_AMMO:
            if len(payload) != 4:
                self.say("ammunition of %d bytes dropped" % len(payload))
            else:
                self.say("ammunition set to %d" % struct.unpack("<I", payload)[0])
            return True
        if opcode == CMSG_SET_FACTION_ATWAR:
            if len(payload) != 5:
                self.say("at war of %d bytes dropped" % len(payload))
            else:
                index, war = struct.unpack("<IB", payload)
                self.say("faction %d at war %d" % (index, war))
            return True
        return False
