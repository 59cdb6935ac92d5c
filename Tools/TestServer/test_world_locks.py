"""The test world's locked strongbox, its key and a tonic whose use casts a spell.

Mode locks:
- at the login: the tonic in backpack slot 37 and the strongbox's key in the first
  bank slot (39), where the client sees it (and so learns its name) but no lock
  finds it;
- at the cue "strongbox": the strongbox (a chest of the sample chest's model whose
  Lock row 2 asks for the key) arrives at the mailbox's place, which this mode
  leaves empty;
- at the cue "key": the key moves from the bank to backpack slot 38;
- at the cue "banner": a banner (a generic object of the sample sign's model whose
  type floats its tooltip at the cursor) arrives at the mailbox's place.
CMSG_USE_ITEM is logged with its bag, slot and spell index (the tonic's spell is
the area spell); the strongbox's CMSG_GAMEOBJ_USE is logged by test_world_objects.
"""
import os
import struct
import sys

import test_world_mail
import test_world_objects
import test_world_units
from test_world_module import SMSG_UPDATE_OBJECT, WorldModule
from test_world_units import Item

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services as P  # noqa: E402
import sample_units as S  # noqa: E402

CMSG_USE_ITEM = 171
TYPE_ITEM, TYPE_GAMEOBJECT, GAMEOBJECT_TYPE_CHEST, GAMEOBJECT_TYPE_GENERIC = 1, 5, 3, 5
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
PLAYER_FIELD_INV_SLOT_HEAD = 6 + 158 + 12
GAMEOBJECT_DISPLAYID, GAMEOBJECT_ROTATION, GAMEOBJECT_STATE, GAMEOBJECT_TYPE_ID = 6 + 0, 6 + 2, 6 + 6, 6 + 14

STRONGBOX_ENTRY, BANNER_ENTRY = 1004, 1005
STRONGBOX_GUID, BANNER_GUID = 0xF110000000000A04, 0xF110000000000A05
CHEST_DISPLAY, SIGN_DISPLAY = 2, 3
KEY_GUID, TONIC_GUID = 0x4000000000C00001, 0x4000000000C00002
TONIC_SLOT, KEY_BANK_SLOT, KEY_SLOT = 37, 39, 38

class UsableItem(Item):
    """An item record every class and race may use (values 6 and 7: the allowed
    classes and races)."""

    def answer(self):
        record = Item.answer(self)
        at = 12 + len(self.name) + 4 + 4 * 6
        return record[:at] + struct.pack("<2I", 0xFFFFFFFF, 0xFFFFFFFF) + record[at + 8:]


# The queries of these records are answered by the objects and units modules.
test_world_objects.RECORDS[STRONGBOX_ENTRY] = test_world_objects.Record(
    STRONGBOX_ENTRY, GAMEOBJECT_TYPE_CHEST, CHEST_DISPLAY, b"Sample Strongbox", [S.LOCK_KEY])
# A generic object's data: floatingTooltip, highlight.
test_world_objects.RECORDS[BANNER_ENTRY] = test_world_objects.Record(
    BANNER_ENTRY, GAMEOBJECT_TYPE_GENERIC, SIGN_DISPLAY, b"Sample Banner", [1, 1])
test_world_units.ITEMS.update({
    S.ITEM_ENTRY_KEY: UsableItem(S.ITEM_ENTRY_KEY, 13, 0, b"Sample Key", P.ITEM_DISPLAY_KEY, 0),
    S.ITEM_ENTRY_TONIC: UsableItem(S.ITEM_ENTRY_TONIC, 0, 0, b"Sample Tonic", P.ITEM_DISPLAY_TONIC, 0,
                                   spell=(S.SPELL_AREA, 0)),
})


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


class Locks(WorldModule):
    label = "locks"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        self.spawn = (spawn["x"], spawn["y"], spawn["z"])
        self.place, self.facing = test_world_mail.mailbox_place(spawn)

    def item_block(self, guid, entry):
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: 1}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, self.player))
        return self.create_block(guid, TYPE_ITEM, self.move_block(*self.spawn), fields)

    def create_blocks(self):
        if self.mode != "locks":
            return []
        return [self.item_block(TONIC_GUID, S.ITEM_ENTRY_TONIC), self.item_block(KEY_GUID, S.ITEM_ENTRY_KEY)]

    def after_login(self):
        if self.mode != "locks":
            return
        slots = guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * TONIC_SLOT, TONIC_GUID)
        slots.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * KEY_BANK_SLOT, KEY_GUID))
        self.set_fields(self.player, slots)
        self.say("the tonic %#x in backpack slot %d, the key %#x in bank slot %d"
                 % (TONIC_GUID, TONIC_SLOT, KEY_GUID, KEY_BANK_SLOT))

    def arrive(self, guid, entry, display, type_id):
        """A game object at the mailbox's place."""
        x, y, z = self.place
        fields = {OBJECT_FIELD_ENTRY: entry, GAMEOBJECT_DISPLAYID: display, GAMEOBJECT_STATE: 1,
                  GAMEOBJECT_TYPE_ID: type_id}
        for i, rotation in enumerate(test_world_objects.quaternion_words(self.facing)):
            fields[GAMEOBJECT_ROTATION + i] = rotation
        block = self.create_block(guid, TYPE_GAMEOBJECT, self.move_block(x, y, z, facing=self.facing), fields)
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + block)

    def cue(self, word):
        if self.mode != "locks":
            return
        if word == "strongbox":
            self.arrive(STRONGBOX_GUID, STRONGBOX_ENTRY, CHEST_DISPLAY, GAMEOBJECT_TYPE_CHEST)
            self.say("the strongbox %#x arrives" % STRONGBOX_GUID)
        elif word == "banner":
            self.arrive(BANNER_GUID, BANNER_ENTRY, SIGN_DISPLAY, GAMEOBJECT_TYPE_GENERIC)
            self.say("the banner %#x arrives" % BANNER_GUID)
        elif word == "key":
            slots = guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * KEY_BANK_SLOT, 0)
            slots.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * KEY_SLOT, KEY_GUID))
            self.set_fields(self.player, slots)
            self.say("the key moves to backpack slot %d" % KEY_SLOT)

    def stop(self):
        self.stopped.set()

    def handle(self, opcode, body):
        if opcode == CMSG_USE_ITEM and len(body) >= 7:
            bag, slot, index = struct.unpack("<BBB", body[4:7])
            self.say("use item: bag %d slot %d spell index %d" % (bag, slot, index))
            return True
        return False
