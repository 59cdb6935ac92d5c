"""The test world's creatures and what the player carries, to the right of the spawn
and beyond the game objects:

- a sitter that sits on the ground 2 s into every 8 s and stands up 4 s later;
- a worker whose emote state is the sample's work emote;
- a rider whose mount display is set and cleared every 8 s (mounted at the start);
- a guard with a sword and a shield (virtual items) under an aura;
- a dying creature whose health falls by a quarter each second until it lies dead
  (lootable, in the dead stand state: nothing here sends the combat messages that
  play a death), and which revives 4 s later;
- a visiting hound that arrives 5 s into every 10 s (a new GUID each time, so
  that it fades in) and leaves again 8 s later;
- a corpse of another player (claimed, so a skeleton, 3 s after the login) and the
  guard's area effect (a dynamic object) on the ground;
- in the player's slots: a sword and a shield in the hands, a bag in the first bag
  slot holding bread, and bread in the backpack.

Answers CMSG_ITEM_QUERY_SINGLE for the items, CMSG_NAME_QUERY for the player and
the corpse's owner and CMSG_CREATURE_QUERY for these creatures (other names and
creatures are left to the modules after this one); sends one SMSG_AI_REACTION (the
guard, 1 s after the login) and one SMSG_STANDSTATE_CHANGE_FAILURE (the player, 2 s).

Mode bad_units adds, after the login, values the client must survive with a log
line: creatures of display 0 and of a display without record, a mount display
without record, stand state 200 (set and left), an unknown shapeshift form (a
creature's and the player's), an aura of an unknown spell, a container of
0xFFFFFFFF slots that holds itself (in the player's second bag slot), a claimed
corpse whose claim flag is then cleared and an area effect of an unknown spell.

The display, item, emote and spell ids are the sample's (Tools/SampleInstall/
SampleUnits.h, read through sample_units.py): the villagers sit, work, ride, guard
and visit, the hound dies, the horse is the mount, the corpse shows a player's
character display of its race and sex (its body dressed as the character, the sword
in its hand) until it is claimed.
"""
import os
import struct
import sys
import threading
import time

from test_world_module import WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_spells  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402

CMSG_NAME_QUERY, SMSG_NAME_QUERY_RESPONSE = 80, 81
CMSG_ITEM_QUERY_SINGLE, SMSG_ITEM_QUERY_SINGLE_RESPONSE = 86, 88
CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
CMSG_STANDSTATECHANGE = 255
SMSG_UPDATE_OBJECT = 169
SMSG_AI_REACTION = 314
SMSG_STANDSTATE_CHANGE_FAILURE = 607
NOT_FOUND = 0x80000000

TYPE_ITEM, TYPE_CONTAINER, TYPE_UNIT, TYPE_DYNAMICOBJECT, TYPE_CORPSE = 1, 2, 3, 6, 7
UPDATETYPE_VALUES, UPDATETYPE_OUT_OF_RANGE = 0, 3

# Field words (absolute indexes in the object's block).
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
CONTAINER_FIELD_NUM_SLOTS, CONTAINER_FIELD_SLOT_1 = 46, 48
UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE = 20, 26, 32, 33
UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, UNIT_VIRTUAL_ITEM_INFO, UNIT_FIELD_AURA = 35, 38, 45
UNIT_FIELD_DISPLAYID, UNIT_FIELD_MOUNTDISPLAYID, UNIT_FIELD_BYTES_1 = 134, 135, 138
UNIT_DYNAMIC_FLAGS, UNIT_NPC_EMOTESTATE = 143, 148
PLAYER_FIELD_INV_SLOT_HEAD = 176
DYNAMICOBJECT_CASTER, DYNAMICOBJECT_BYTES, DYNAMICOBJECT_SPELLID, DYNAMICOBJECT_RADIUS = 6, 8, 9, 10
DYNAMICOBJECT_POS_X, DYNAMICOBJECT_FACING = 11, 14
CORPSE_FIELD_OWNER, CORPSE_FIELD_FACING, CORPSE_FIELD_POS_X, CORPSE_FIELD_DISPLAY_ID = 6, 8, 9, 12
CORPSE_FIELD_ITEM, CORPSE_FIELD_BYTES_1, CORPSE_FIELD_FLAGS = 13, 32, 35
CORPSE_FLAG_CLAIMED = 0x1
DYNAMIC_FLAG_LOOTABLE = 0x1
STAND_STATE_STAND, STAND_STATE_SIT, STAND_STATE_DEAD = 0, 1, 7
# Player slots: 15 main hand, 16 off hand, 19-22 bags, 23-38 backpack.
SLOT_MAIN_HAND, SLOT_OFF_HAND, SLOT_FIRST_BAG, SLOT_BACKPACK = 15, 16, 19, 23
MONSTER_FACTION = 14
AI_REACTION_HOSTILE = 2

def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


class Item:
    """An item record as CMSG_ITEM_QUERY_SINGLE answers it."""

    def __init__(self, entry, item_class, subclass, name, display, inventory_type, stack=1, sheath=0, quality=0,
                 level=0, stat=None, damage=None, delay=0, spell=None, item_level=0, sell_price=0):
        self.entry, self.item_class, self.subclass, self.name = entry, item_class, subclass, name
        self.display, self.inventory_type, self.stack, self.sheath = display, inventory_type, stack, sheath
        # Tooltip fields: quality, required level, one stat (kind, value), the first
        # damage entry (minimum, maximum), the delay in ms, one spell (id, trigger).
        self.quality, self.level, self.stat, self.damage = quality, level, stat, damage
        self.delay, self.spell, self.item_level = delay, spell, item_level
        # What a vendor pays for one (0: it buys none), as the tooltip shows it.
        self.sell_price = sell_price

    def answer(self):
        # Class, subclass, four names (the later ones empty), 15 values (display,
        # quality, flags, inventory type, required level, stack count among them),
        # 10 (kind, value) pairs, 5 (minimum, maximum, school) triples, 7 and 3 values
        # (armour first, the delay first), 5 spells of 6 values (id, trigger first),
        # bonding, the description and 9 values.
        values = [0] * 15
        values[0], values[1], values[5], values[9], values[13] = (self.display, self.quality, self.inventory_type,
                                                                  self.level, self.stack)
        values[4], values[8] = self.sell_price, self.item_level
        pairs = list(self.stat or (0, 0)) + [0] * 18
        triples = list(self.damage or (0, 0)) + [0] * 13
        spells = list(self.spell or (0, 0)) + [0] * 28
        return (struct.pack("<III", self.entry, self.item_class, self.subclass) + self.name + b"\0\0\0\0"
                + struct.pack("<15I", *values) + struct.pack("<20i", *pairs) + struct.pack("<15I", *triples)
                + bytes(4 * 7) + struct.pack("<3I", self.delay, 0, 0) + struct.pack("<30i", *spells)
                + bytes(4) + b"\0" + bytes(4 * 9))

    def info_words(self):
        # The unit's virtual item info: class, subclass, -, inventory type; sheath type.
        return self.item_class | self.subclass << 8 | self.inventory_type << 24, self.sheath


S = sample_units
V = sample_visuals
# What the merchant pays for the sword.
SWORD_SELL_PRICE = 250
# Entry -> record: a one-handed sword (sheathed at the hip), a shield (on the back),
# a bag, bread that stacks to 20 and a shirt.
ITEMS = {item.entry: item for item in (
    # The sword's tooltip: 8 - 12 damage every 2 s (5.0 per second), +3 strength,
    # level 2, the bolt on equip. Item levels (the auction's level sort): the sword
    # the highest of all, the shield next; the others 0 (1 to the client).
    Item(S.ITEM_ENTRY_SWORD, 2, 7, b"Sample Sword", S.ITEM_DISPLAY_SWORD, 13, sheath=3, quality=1, level=2,
         stat=(4, 3), damage=(8, 12), delay=2000, spell=(sample_spells.SPELL_BOLT, 1), item_level=9,
         sell_price=SWORD_SELL_PRICE),
    Item(S.ITEM_ENTRY_SHIELD, 4, 6, b"Sample Shield", S.ITEM_DISPLAY_SHIELD, 14, sheath=4, item_level=5),
    Item(S.ITEM_ENTRY_BAG, 1, 0, b"Sample Bag", S.ITEM_DISPLAY_BAG, 18),
    Item(S.ITEM_ENTRY_BREAD, 0, 0, b"Sample Bread", S.ITEM_DISPLAY_BREAD, 0, stack=20),
    # The player's shirt (test_world_visuals): cloth armour, inventory type 4.
    Item(sample_visuals.ITEM_ENTRY_SHIRT, 4, 0, b"Sample Shirt", sample_visuals.ITEM_DISPLAY_SHIRT, 4))}


SITTER, WORKER, RIDER = 0xF130000000000D01, 0xF130000000000D02, 0xF130000000000D03
GUARD, DYING = 0xF130000000000D04, 0xF130000000000D05
VISITOR_FIRST = 0xF130000000000D10
CORPSE = 0xF101000000000D20
AREA_EFFECT = 0xF100000000000D21
CORPSE_OWNER = 0x100000030
SWORD, SHIELD, BAG = 0x4000000000000D01, 0x4000000000000D02, 0x4000000000000D03
BREAD_5, BREAD_3, BREAD_2 = 0x4000000000000D04, 0x4000000000000D05, 0x4000000000000D06
BAG_SLOTS = 4

# Creature entries and the names their records give.
CREATURES = {21: b"Sitter", 22: b"Worker", 23: b"Rider", 24: b"Guard", 25: b"Dying Creature", 26: b"Visitor",
             27: b"Bad Creature"}
ENTRY_OF = {SITTER: 21, WORKER: 22, RIDER: 23, GUARD: 24, DYING: 25}
VISITOR_ENTRY, BAD_ENTRY = 26, 27

# The timeline, in whole seconds since the login.
SIT_PERIOD, SIT_AT, STAND_AT = 8, 2, 6
MOUNT_PERIOD = 8
HEALTH_MAX, HEALTH_STEP, DEAD_SECONDS = 100, 25, 4
VISIT_PERIOD, VISIT_AT, VISIT_SECONDS = 10, 5, 8
CLAIM_AT, AI_REACTION_AT, STAND_FAILURE_AT = 3, 1, 2


def creature_answer(entry):
    # Name, three empty names, an empty subname; flags, type 7 (humanoid), family,
    # classification, pet personality, value.
    return struct.pack("<I", entry) + CREATURES[entry] + b"\0\0\0\0\0" + struct.pack("<6I", 0, 7, 0, 0, 0, 0)


class Units(WorldModule):
    """The units and items of one world connection: create blocks, the timeline, the
    answers to the queries."""

    label = "units"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        # Player GUID -> (name, race, sex, class) of the name answers.
        self.names = {CORPSE_OWNER: (b"Fallen", S.CORPSE_RACE, S.CORPSE_SEX, 1)}
        if character.name:
            self.names[self.player] = (character.name, character.race, character.looks[0], character.class_id)
        x, y, z = spawn["x"], spawn["y"], spawn["z"]
        self.spawn = (x, y, z)
        # Ahead of the spawn (+x), the villagers and the dying hound on the right (-y),
        # the guard, its area effect and the visiting hound on the left, each hound
        # alone on its side.
        self.places = {SITTER: (x + 8.0, y - 9.0, z), WORKER: (x + 12.0, y - 9.0, z), RIDER: (x + 12.0, y - 5.0, z),
                       GUARD: (x + 13.0, y + 7.0, z), DYING: (x + 8.0, y - 5.0, z)}
        self.visitor_place = (x + 9.0, y + 10.0, z)
        self.corpse_place = (x + 6.0, y - 7.0, z)
        self.area_place = (x + 15.0, y + 11.0, z)
        self.health = HEALTH_MAX
        self.dead_since = None
        self.visitor = None
        self.visitors = 0

    # ---- sending ----

    def update(self, blocks):
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", len(blocks), 0) + b"".join(blocks))

    # ---- create blocks ----

    def unit_block(self, guid, entry, place, fields):
        x, y, z = place
        base = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), UNIT_FIELD_HEALTH: HEALTH_MAX,
                UNIT_FIELD_MAXHEALTH: HEALTH_MAX, UNIT_FIELD_LEVEL: 5, UNIT_FIELD_FACTIONTEMPLATE: MONSTER_FACTION,
                UNIT_FIELD_DISPLAYID: S.UNIT_DISPLAY_VILLAGER}
        base.update(fields)
        # Facing the spawn, so that their fronts are in sight.
        return self.create_block(guid, TYPE_UNIT, self.move_block(x, y, z, facing=3.1415927), base)

    def item_block(self, guid, entry, contained, count=1, type_id=TYPE_ITEM, extra=None):
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: count}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, contained))
        fields.update(extra or {})
        return self.create_block(guid, type_id, self.move_block(*self.spawn), fields)

    def container_block(self, guid, entry, slots, held):
        extra = {CONTAINER_FIELD_NUM_SLOTS: slots}
        for i, item in enumerate(held):
            extra.update(guid_words(CONTAINER_FIELD_SLOT_1 + 2 * i, item))
        return self.item_block(guid, entry, self.player, type_id=TYPE_CONTAINER, extra=extra)

    def corpse_block(self, guid, place, flags):
        x, y, z = place
        fields = {OBJECT_FIELD_SCALE_X: f32(1.0), CORPSE_FIELD_FACING: f32(0.0), CORPSE_FIELD_POS_X: f32(x),
                  CORPSE_FIELD_POS_X + 1: f32(y), CORPSE_FIELD_POS_X + 2: f32(z),
                  # The character display of its race and sex: the body is dressed as a player.
                  CORPSE_FIELD_DISPLAY_ID: V.CHARACTER_DISPLAY_BASE + 2 * (S.CORPSE_RACE - 1) + S.CORPSE_SEX,
                  CORPSE_FIELD_ITEM + SLOT_MAIN_HAND: S.ITEM_DISPLAY_SWORD,
                  # Race (byte 1), sex (byte 2), skin 0.
                  CORPSE_FIELD_BYTES_1: S.CORPSE_RACE << 8 | S.CORPSE_SEX << 16, CORPSE_FIELD_FLAGS: flags}
        fields.update(guid_words(CORPSE_FIELD_OWNER, CORPSE_OWNER))
        return self.create_block(guid, TYPE_CORPSE, self.move_block(x, y, z), fields)

    def area_block(self, guid, place, spell):
        x, y, z = place
        fields = {OBJECT_FIELD_SCALE_X: f32(1.0), DYNAMICOBJECT_BYTES: 0, DYNAMICOBJECT_SPELLID: spell,
                  DYNAMICOBJECT_RADIUS: f32(2.0), DYNAMICOBJECT_POS_X: f32(x), DYNAMICOBJECT_POS_X + 1: f32(y),
                  DYNAMICOBJECT_POS_X + 2: f32(z), DYNAMICOBJECT_FACING: f32(0.0)}
        fields.update(guid_words(DYNAMICOBJECT_CASTER, GUARD))
        return self.create_block(guid, TYPE_DYNAMICOBJECT, self.move_block(x, y, z), fields)

    def guard_fields(self):
        sword, shield = ITEMS[S.ITEM_ENTRY_SWORD], ITEMS[S.ITEM_ENTRY_SHIELD]
        fields = {UNIT_VIRTUAL_ITEM_SLOT_DISPLAY: sword.display, UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 1: shield.display,
                  UNIT_FIELD_AURA: S.SPELL_AURA}
        for slot, item in enumerate((sword, shield)):
            first, second = item.info_words()
            fields[UNIT_VIRTUAL_ITEM_INFO + 2 * slot] = first
            fields[UNIT_VIRTUAL_ITEM_INFO + 2 * slot + 1] = second
        return fields

    def create_blocks(self):
        blocks = [
            self.unit_block(SITTER, ENTRY_OF[SITTER], self.places[SITTER], {}),
            self.unit_block(WORKER, ENTRY_OF[WORKER], self.places[WORKER], {UNIT_NPC_EMOTESTATE: S.EMOTE_WORK}),
            self.unit_block(RIDER, ENTRY_OF[RIDER], self.places[RIDER],
                            {UNIT_FIELD_MOUNTDISPLAYID: S.UNIT_DISPLAY_HORSE}),
            self.unit_block(GUARD, ENTRY_OF[GUARD], self.places[GUARD], self.guard_fields()),
            self.unit_block(DYING, ENTRY_OF[DYING], self.places[DYING], {UNIT_FIELD_DISPLAYID: S.UNIT_DISPLAY_HOUND}),
            self.corpse_block(CORPSE, self.corpse_place, 0),
            self.area_block(AREA_EFFECT, self.area_place, S.SPELL_AREA),
            self.item_block(SWORD, S.ITEM_ENTRY_SWORD, self.player),
            self.item_block(SHIELD, S.ITEM_ENTRY_SHIELD, self.player),
            self.container_block(BAG, S.ITEM_ENTRY_BAG, BAG_SLOTS, [BREAD_2]),
            self.item_block(BREAD_5, S.ITEM_ENTRY_BREAD, self.player, 5),
            self.item_block(BREAD_3, S.ITEM_ENTRY_BREAD, self.player, 3),
            self.item_block(BREAD_2, S.ITEM_ENTRY_BREAD, BAG, 2),
        ]
        slots = {SLOT_MAIN_HAND: SWORD, SLOT_OFF_HAND: SHIELD, SLOT_FIRST_BAG: BAG, SLOT_BACKPACK: BREAD_5,
                 SLOT_BACKPACK + 1: BREAD_3}
        fields = {}
        for slot, guid in slots.items():
            fields.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, guid))
        blocks.append(struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(fields))
        return blocks

    # ---- the timeline ----

    def after_login(self):
        if self.mode == "bad_units":
            self.send_bad_units()
        threading.Thread(target=self.run, daemon=True).start()

    def stop(self):
        self.stopped.set()

    def run(self):
        t0 = time.monotonic()
        t = 0
        while True:
            t += 1
            if self.stopped.wait(max(0.0, t0 + t - time.monotonic())):
                return
            self.tick(t)

    def tick(self, t):
        """What happens t whole seconds after the login."""
        self.dying_step()
        if t % SIT_PERIOD == SIT_AT:
            self.set_fields(SITTER, {UNIT_FIELD_BYTES_1: STAND_STATE_SIT})
            self.say("the sitter sits")
        elif t % SIT_PERIOD == STAND_AT:
            self.set_fields(SITTER, {UNIT_FIELD_BYTES_1: STAND_STATE_STAND})
            self.say("the sitter stands")
        if t % MOUNT_PERIOD == 0:
            mounted = (t // MOUNT_PERIOD) % 2 == 0
            self.set_fields(RIDER, {UNIT_FIELD_MOUNTDISPLAYID: S.UNIT_DISPLAY_HORSE if mounted else 0})
            self.say("the rider mounts" if mounted else "the rider dismounts")
        if t % VISIT_PERIOD == VISIT_AT:
            self.visitor_arrives()
        elif t % VISIT_PERIOD == (VISIT_AT + VISIT_SECONDS) % VISIT_PERIOD and self.visitor:
            self.update([struct.pack("<BIQ", UPDATETYPE_OUT_OF_RANGE, 1, self.visitor)])
            self.say("the visitor %#x leaves" % self.visitor)
            self.visitor = None
        if t == CLAIM_AT:
            self.set_fields(CORPSE, {CORPSE_FIELD_FLAGS: CORPSE_FLAG_CLAIMED})
            self.say("the corpse is claimed")
        if t == AI_REACTION_AT:
            self.send(SMSG_AI_REACTION, struct.pack("<QI", GUARD, AI_REACTION_HOSTILE))
            self.say("the guard turns hostile")
        if t == STAND_FAILURE_AT:
            self.send(SMSG_STANDSTATE_CHANGE_FAILURE, struct.pack("<QI", self.player, STAND_STATE_SIT))
            self.say("the player's sitting refused")

    def dying_step(self):
        if self.health > 0:
            self.health = max(0, self.health - HEALTH_STEP)
            fields = {UNIT_FIELD_HEALTH: self.health}
            if self.health == 0:
                fields[UNIT_DYNAMIC_FLAGS] = DYNAMIC_FLAG_LOOTABLE
                fields[UNIT_FIELD_BYTES_1] = STAND_STATE_DEAD
                self.dead_since = 0
            self.set_fields(DYING, fields)
            self.say("the dying creature's health %d" % self.health)
            return
        self.dead_since += 1
        if self.dead_since == DEAD_SECONDS:
            self.health = HEALTH_MAX
            self.set_fields(DYING, {UNIT_FIELD_HEALTH: self.health, UNIT_DYNAMIC_FLAGS: 0,
                                    UNIT_FIELD_BYTES_1: STAND_STATE_STAND})
            self.say("the dying creature revives")

    def visitor_arrives(self):
        self.visitor = VISITOR_FIRST + self.visitors
        self.visitors += 1
        self.update([self.unit_block(self.visitor, VISITOR_ENTRY, self.visitor_place,
                                     {UNIT_FIELD_DISPLAYID: S.UNIT_DISPLAY_HOUND})])
        self.say("the visitor %#x arrives" % self.visitor)

    # ---- the bad values ----

    def send_bad_units(self):
        x, y, z = self.spawn
        bad = [0xF130000000000E01 + i for i in range(6)]
        container, corpse, area = 0x4000000000000E07, 0xF101000000000E08, 0xF100000000000E09
        blocks = [
            self.unit_block(bad[0], BAD_ENTRY, (x + 20.0, y - 12.0, z), {UNIT_FIELD_DISPLAYID: 0}),
            self.unit_block(bad[1], BAD_ENTRY, (x + 20.0, y - 10.0, z), {UNIT_FIELD_DISPLAYID: 0xFFFF}),
            self.unit_block(bad[2], BAD_ENTRY, (x + 20.0, y - 8.0, z), {UNIT_FIELD_MOUNTDISPLAYID: 0xFFFE}),
            self.unit_block(bad[3], BAD_ENTRY, (x + 20.0, y - 6.0, z), {UNIT_FIELD_BYTES_1: 200}),
            self.unit_block(bad[4], BAD_ENTRY, (x + 20.0, y - 4.0, z), {UNIT_FIELD_BYTES_1: 250 << 16}),
            self.unit_block(bad[5], BAD_ENTRY, (x + 20.0, y - 2.0, z), {UNIT_FIELD_AURA: 0xFFFFFF}),
            self.container_block(container, S.ITEM_ENTRY_BAG, 0xFFFFFFFF, [container]),
            self.corpse_block(corpse, (x + 20.0, y, z), CORPSE_FLAG_CLAIMED),
            self.area_block(area, (x + 20.0, y + 2.0, z), 0xFFFFFF),
        ]
        self.update(blocks)
        fields = {UNIT_FIELD_BYTES_1: 250 << 16}
        fields.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * (SLOT_FIRST_BAG + 1), container))
        self.update([
            struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(fields),
            struct.pack("<BQ", UPDATETYPE_VALUES, bad[2]) + self.values({UNIT_FIELD_MOUNTDISPLAYID: 0xFFFD}),
            struct.pack("<BQ", UPDATETYPE_VALUES, bad[3]) + self.values({UNIT_FIELD_BYTES_1: STAND_STATE_STAND}),
            struct.pack("<BQ", UPDATETYPE_VALUES, bad[0]) + self.values({UNIT_FIELD_BYTES_1: 200}),
            struct.pack("<BQ", UPDATETYPE_VALUES, corpse) + self.values({CORPSE_FIELD_FLAGS: 0}),
        ])
        self.say("bad units sent")

    # ---- answers ----

    def handle(self, opcode, body):
        if opcode == CMSG_ITEM_QUERY_SINGLE and len(body) >= 8:
            entry = struct.unpack("<I", body[4:8])[0]
            item = ITEMS.get(entry)
            self.say("item query %d: %s" % (entry, item.name.decode("latin-1") if item else "unknown"))
            self.send(SMSG_ITEM_QUERY_SINGLE_RESPONSE, item.answer() if item else struct.pack("<I", entry | NOT_FOUND))
            return True
        if opcode == CMSG_NAME_QUERY and len(body) == 12:
            guid = struct.unpack("<Q", body[4:12])[0]
            if guid not in self.names:
                return False
            name, race, sex, class_id = self.names[guid]
            self.say("name query %#x: %s" % (guid, name.decode("latin-1")))
            self.send(SMSG_NAME_QUERY_RESPONSE, struct.pack("<Q", guid) + name + b"\0" + struct.pack("<III", race, sex,
                                                                                                     class_id))
            return True
        if opcode == CMSG_CREATURE_QUERY and len(body) >= 8:
            entry = struct.unpack("<I", body[4:8])[0]
            if entry not in CREATURES:
                return False
            self.say("creature query %d: %s" % (entry, CREATURES[entry].decode("latin-1")))
            self.send(SMSG_CREATURE_QUERY_RESPONSE, creature_answer(entry))
            return True
        if opcode == CMSG_STANDSTATECHANGE and len(body) >= 8:
            self.say("stand state change to %d asked" % struct.unpack("<I", body[-4:])[0])
            return True
        return False
