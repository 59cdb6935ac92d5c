"""The test world's loot window and buffs beside the player services' boar:

- RING: a bind-on-pickup ring (bonding 1) that test_world_services puts in the boar's
  loot beside the money and the tusk; taking it asks the player to confirm first.
- At the login: an aura of the sample's bolt on the player (aura slot AURA_SLOT,
  cancellable) and SMSG_UPDATE_AURA_DURATION of AURA_SECONDS for it, sent again
  (what is left) DURATION_AGAIN_AT seconds later: an interface that was still loading
  when the first came starts with no durations.
- CMSG_CANCEL_AURA: logged decoded; the bolt's aura is taken off.

Mode bad_panels: after the login, aura and loot messages the client must survive
(bad_messages lists them: durations cut short or of slots past the 56, a loot list
of 255 entries that holds one, a cut removal).

Every request gets one decoded log line ("loot_buffs: ...").
"""
import os
import struct
import sys

from test_world_module import WorldModule
from test_world_units import Item

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_panel_loot  # noqa: E402
import sample_services  # noqa: E402
import sample_spells  # noqa: E402

P = sample_services
L = sample_panel_loot

SMSG_UPDATE_OBJECT = 169
SMSG_LOOT_RESPONSE, SMSG_LOOT_REMOVED = 350, 352
CMSG_CANCEL_AURA = 308
SMSG_UPDATE_AURA_DURATION = 309
# Field words (absolute indexes in the object's block).
UNIT_FIELD_AURA, UNIT_FIELD_AURAFLAGS = 6 + 39, 6 + 115

# The ring: its loot slot (after the tusk's), entry and name; it shows the tusk's icon.
RING_LOOT_SLOT, RING_ENTRY, RING_NAME = L.RING_LOOT_SLOT, L.RING_ENTRY, L.RING_NAME
# The aura: the bolt's spell in a helpful slot, in use and cancellable.
AURA_SLOT, AURA_FLAGS, AURA_SECONDS = L.BUFF_AURA_SLOT, L.BUFF_AURA_FLAGS, L.BUFF_AURA_SECONDS
DURATION_AGAIN_AT = 3
AURA_SPELL = sample_spells.SPELL_BOLT
BAD_PANELS_AT = 2.0


class BoundItem(Item):
    """An item record whose bonding is 1: bound when picked up."""

    def answer(self):
        # The bonding word sits before the empty description and the 9 last values.
        record = Item.answer(self)
        tail = 1 + 4 * 9
        return record[:-(tail + 4)] + struct.pack("<I", 1) + record[-tail:]


RING = BoundItem(RING_ENTRY, 4, 0, RING_NAME.encode(), P.ITEM_DISPLAY_RING, L.RING_INVENTORY_TYPE,
                 quality=L.RING_QUALITY)


def aura_fields(spell, flags):
    """The aura slot's spell word and its nibble of the flag words."""
    word = UNIT_FIELD_AURAFLAGS + AURA_SLOT // 8
    return {UNIT_FIELD_AURA + AURA_SLOT: spell, word: flags << (4 * (AURA_SLOT % 8))}


class LootBuffs(WorldModule):
    """The aura on the player and the bad loot and aura messages of one connection."""

    label = "loot_buffs"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        _, _, self.values = builders

    def create_blocks(self):
        return []

    def after_login(self):
        self.set_fields(self.player, aura_fields(AURA_SPELL, AURA_FLAGS))
        self.send(SMSG_UPDATE_AURA_DURATION, struct.pack("<BI", AURA_SLOT, AURA_SECONDS * 1000))
        self.say("aura %d in slot %d for %d s" % (AURA_SPELL, AURA_SLOT, AURA_SECONDS))
        self.later(DURATION_AGAIN_AT, self.send, SMSG_UPDATE_AURA_DURATION,
                   struct.pack("<BI", AURA_SLOT, (AURA_SECONDS - DURATION_AGAIN_AT) * 1000))
        if self.mode == "bad_panels":
            self.later(BAD_PANELS_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    def handle(self, opcode, body):
        if opcode == CMSG_CANCEL_AURA and len(body) == 8:
            spell = struct.unpack("<I", body[4:8])[0]
            self.say("cancel aura %d" % spell)
            if spell == AURA_SPELL:
                self.set_fields(self.player, aura_fields(0, 0))
            return True
        return False

    def bad_messages(self):
        """(opcode, body, what) of the messages the client must survive."""
        one_entry = struct.pack("<BIIIiI", 0, P.ITEM_ENTRY_TUSK, 1, P.ITEM_DISPLAY_TUSK, 0, 0)
        return [
            (SMSG_UPDATE_AURA_DURATION, struct.pack("<BH", AURA_SLOT, 7), "a duration cut to 3 bytes"),
            (SMSG_UPDATE_AURA_DURATION, b"", "an empty duration"),
            (SMSG_UPDATE_AURA_DURATION, struct.pack("<BI", 56, 1000), "the duration of slot 56"),
            (SMSG_UPDATE_AURA_DURATION, struct.pack("<BI", 255, 0xFFFFFFFF), "the longest duration of slot 255"),
            (SMSG_LOOT_RESPONSE, struct.pack("<QBIB", self.player, 2, 0xFFFFFFFF, 255) + one_entry,
             "a loot of 255 entries holding one"),
            (SMSG_LOOT_REMOVED, b"", "a cut removal"),
        ]

    def send_bad_messages(self):
        for opcode, body, what in self.bad_messages():
            self.send(opcode, body)
            self.say("bad message %d: %s" % (opcode, what))
