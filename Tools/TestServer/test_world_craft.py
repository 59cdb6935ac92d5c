"""The test world's profession for the trade-skill window.

- At the login: the profession spell and its three recipes in the login's spells
  (test_world_combat sends them with its own, LOGIN_SPELLS), the player's skill in
  the profession (skill slot SKILL_SLOT of the player's fields) and the reagents in
  backpack slots 35 and 36 (5 bars, 4 cloth).
- Item queries of the made items and reagents: their records join the units'
  answers (test_world_units.ITEMS).
- A recipe's CMSG_CAST_SPELL (test_world_combat hands it over, cast_spell): known
  while the character has the profession's skill. With its reagents in the backpack it
  is cast at once (SMSG_SPELL_START, SMSG_SPELL_GO, SMSG_CAST_RESULT 0) and takes
  them (the stacks' new counts; a stack used up leaves its slot), logged "craft: made
  <item>"; the made item is not handed out. Without them: SMSG_CAST_RESULT of the
  reagents' failure; without the skill: of the unknown spell.

Nothing of it changes with the mode: the window has no server message of its own.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_craft as C  # noqa: E402
import sample_services  # noqa: E402
import sample_units  # noqa: E402
from test_world_module import UPDATETYPE_VALUES, WorldModule  # noqa: E402
from test_world_units import ITEMS, Item, f32, guid_words  # noqa: E402

TYPE_ITEM = 1
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
PLAYER_FIELD_INV_SLOT_HEAD = 164 + 12
# The player's skill block: 128 entries of three words from player word 156 (line id;
# rank and maximum; bonuses). The profession takes the last entry.
PLAYER_SKILL_INFO = 164 + 156
SKILL_SLOT = 127

# The spells the login lists for the profession: the profession first, then its recipes.
LOGIN_SPELLS = [C.SPELL_PROFESSION, C.SPELL_RING, C.SPELL_BRASS_RING, C.SPELL_POTION]

BARS_GUID, CLOTHS_GUID = 0x4000000000006601, 0x4000000000006602

SMSG_CAST_RESULT, SMSG_SPELL_START, SMSG_SPELL_GO = 302, 303, 304
CAST_OK, CAST_FAILED = 0, 2
FAILED_NOT_KNOWN, FAILED_REAGENTS = 44, 73
# Recipe -> (made item, {reagent: count}) as the sample's recipe rows give them.
RECIPES = {
    C.SPELL_RING: (C.ITEM_RING, {C.ITEM_BAR: 2}),
    C.SPELL_BRASS_RING: (C.ITEM_BRASS_RING, {C.ITEM_BAR: 1, C.ITEM_CLOTH: 1}),
    C.SPELL_POTION: (C.ITEM_POTION, {C.ITEM_CLOTH: 2}),
}
# Reagent -> (its stack's GUID, backpack slot).
REAGENT_STACKS = {C.ITEM_BAR: (BARS_GUID, C.SLOT_BARS), C.ITEM_CLOTH: (CLOTHS_GUID, C.SLOT_CLOTHS)}

# Made items: two rings (class 4, sub-class 1, inventory type 11) and a potion
# (class 0, sub-class 0); reagents of class 7 that stack to 20.
CRAFT_ITEMS = (
    Item(C.ITEM_RING, 4, 1, b"Copper Ring", sample_services.ITEM_DISPLAY_COPPER_RING, 11, level=5),
    Item(C.ITEM_BRASS_RING, 4, 1, b"Brass Ring", sample_services.ITEM_DISPLAY_BRASS_RING, 11, level=8),
    Item(C.ITEM_POTION, 0, 0, b"Minor Potion", sample_services.ITEM_DISPLAY_POTION, 0, stack=5),
    Item(C.ITEM_BAR, 7, 0, b"Copper Bar", sample_services.ITEM_DISPLAY_COPPER_BAR, 0, stack=20),
    Item(C.ITEM_CLOTH, 7, 0, b"Linen Cloth", sample_services.ITEM_DISPLAY_LINEN, 0, stack=20),
)
# The units' item answers cover the profession's items too.
ITEMS.update({item.entry: item for item in CRAFT_ITEMS})


class Craft(WorldModule):
    """The profession of one world connection: its skill and reagents at the login."""

    label = "craft"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.spawn = (spawn["x"], spawn["y"], spawn["z"])
        self.move_block, self.create_block, self.values = builders
        # The character's skill lines: every one has the profession.
        self.skills = {C.SKILL_LINE}
        self.reagents = {C.ITEM_BAR: C.BARS, C.ITEM_CLOTH: C.CLOTHS}

    def item_block(self, guid, entry, count):
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: count}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, self.player))
        return self.create_block(guid, TYPE_ITEM, self.move_block(*self.spawn), fields)

    def create_blocks(self):
        fields = {}
        fields.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * C.SLOT_BARS, BARS_GUID))
        fields.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * C.SLOT_CLOTHS, CLOTHS_GUID))
        skill = PLAYER_SKILL_INFO + 3 * SKILL_SLOT
        fields.update({skill: C.SKILL_LINE, skill + 1: C.SKILL_VALUE | C.SKILL_MAX << 16, skill + 2: 0})
        return [self.item_block(BARS_GUID, C.ITEM_BAR, C.BARS), self.item_block(CLOTHS_GUID, C.ITEM_CLOTH, C.CLOTHS),
                struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(fields)]

    def after_login(self):
        self.say("profession %d (skill %d of %d), %d bars and %d cloth in the backpack"
                 % (C.SKILL_LINE, C.SKILL_VALUE, C.SKILL_MAX, C.BARS, C.CLOTHS))

    def handle(self, opcode, body):
        return False

    def cast_result(self, spell, code):
        self.send(SMSG_CAST_RESULT, struct.pack("<IB", spell, CAST_OK if code is None else CAST_FAILED)
                  + (bytes([code]) if code is not None else b""))

    def cast_spell(self, spell, target):
        """Casts a recipe (True), or leaves any other spell to the caller (False)."""
        if spell not in RECIPES:
            return False
        made, needs = RECIPES[spell]
        if C.SKILL_LINE not in self.skills:
            self.say("recipe %d refused: the profession is not known" % spell)
            self.cast_result(spell, FAILED_NOT_KNOWN)
            return True
        if any(self.reagents.get(item, 0) < count for item, count in needs.items()):
            self.say("recipe %d refused: too few reagents" % spell)
            self.cast_result(spell, FAILED_REAGENTS)
            return True
        self.send(SMSG_SPELL_START, struct.pack("<QQIHIH", self.player, self.player, spell, 0, 0, 0))
        self.send(SMSG_SPELL_GO, struct.pack("<QQIHBBH", self.player, self.player, spell, 0, 0, 0, 0))
        self.cast_result(spell, None)
        for item, count in needs.items():
            self.reagents[item] -= count
            guid, slot = REAGENT_STACKS[item]
            if self.reagents[item]:
                self.set_fields(guid, {ITEM_FIELD_STACK_COUNT: self.reagents[item]})
            else:
                self.set_fields(self.player, guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, 0))
        self.say("made %d (recipe %d)" % (made, spell))
        return True

    def stop(self):
        self.stopped.set()
