"""The test world's fight: the player's own create block, the spell it knows and the
boar it can fight.

- At the login, before the player's create block: SMSG_INITIAL_SPELLS and
  SMSG_ACTION_BUTTONS of what the character keeps (test_world_module.Progress; a new
  one knows its class's spell, CLASS_SPELLS: a mage the sample spell, a warrior and a
  hunter their own, and test_world_craft's profession, no cooldowns, and has its
  class's spell in the sample spell's button slot).
- The player's create block carries race, class and sex (UNIT_FIELD_BYTES_0 and
  PLAYER_BYTES_3), the look (skin, face, hair style and colour in PLAYER_BYTES, the
  facial hair in byte 1 of PLAYER_BYTES_2), the
  race's display, level, health, mana and the race's faction.
- A hostile "Sample Boar" stands 3 yards ahead of the spawn, a sword in its hand
  (its virtual item slot).
- CMSG_ATTACKSWING at the boar: SMSG_ATTACKSTART both ways, then every swing period
  an SMSG_ATTACKERSTATEUPDATE of the player's hit on the boar and, half a period
  later, of the boar's on the player, each with the victim's new health. Beyond the
  melee reach (from the player's last reported position) the player's swing is
  refused with SMSG_ATTACKSWING_NOTINRANGE and the boar does not swing.
  CMSG_ATTACKSTOP: SMSG_ATTACKSTOP both ways and the player's health back to full.
  From the player's first blow, a swing or a spell that hits it, until it dies or the
  player's CMSG_ATTACKSTOP, the boar fights back: it casts the sample spell at the
  player every BOAR_CAST_MS (SampleVisuals.h): SMSG_SPELL_START, after the cast time
  SMSG_SPELL_GO naming the player as hit (logged "combat: the boar's bolt goes";
  the bolt shows its missile and costs the player no health).
  A boar at 0 health lies dead (the fight ends) and stands up again 5 s after its
  death once no loot window is open on it (the player has until the loot is taken or
  released, at most CORPSE_SECONDS), or at once at the cue "revive"; the services
  (test_world_services) hear of its death, revival and the bolt's hits.
- CMSG_CAST_SPELL of the class's spell at the boar (by the sample spell's rules):
  SMSG_SPELL_START, 1.5 s later
  SMSG_SPELL_GO, SMSG_CAST_RESULT 0, SMSG_SPELL_COOLDOWN and the boar's health.
  In the cooldown, or for another spell, target or a dead boar: SMSG_CAST_RESULT 2
  with the failure code. CMSG_CANCEL_CAST of the running cast: SMSG_SPELL_FAILURE.
- CMSG_SET_SELECTION is logged.

Mode cast_demo: the server starts one cast of the class's spell at the boar for the
player CAST_DEMO_AT seconds after the login (as if the client had asked; logged as
"combat: demo cast starts"). Mode bad_combat: after the login, malformed combat and
spell messages the client must drop with a log line (bad_messages lists them).

Every request gets one decoded log line ("combat: ...").
"""
import math
import os
import struct
import sys
import threading
import time

from test_world_moves import CLIENT_MOVES
from test_world_services import boar_health
from test_world_module import WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_spells  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
# ---- Trade skills and crafts
import test_world_craft  # noqa: E402

S = sample_spells
V = sample_visuals

CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
SMSG_ACTION_BUTTONS, SMSG_INITIAL_SPELLS = 295, 296
CMSG_CAST_SPELL, CMSG_CANCEL_CAST = 300, 301
SMSG_CAST_RESULT, SMSG_SPELL_START, SMSG_SPELL_GO, SMSG_SPELL_FAILURE, SMSG_SPELL_COOLDOWN = 302, 303, 304, 305, 306
CMSG_SET_SELECTION = 315
CMSG_ATTACKSWING, CMSG_ATTACKSTOP = 319, 320
SMSG_ATTACKSTART, SMSG_ATTACKSTOP, SMSG_ATTACKSWING_NOTINRANGE = 321, 322, 323
SMSG_ATTACKSWING_DEADTARGET, SMSG_ATTACKSWING_CANT_ATTACK, SMSG_ATTACKERSTATEUPDATE = 326, 327, 328
SMSG_SPELL_DELAYED = 480
SMSG_ENVIRONMENTALDAMAGELOG = 506
ACTION_BUTTONS = 120
TYPE_UNIT, TYPE_PLAYER = 3, 4

# Field words (absolute indexes in the object's block).
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
UNIT_FIELD_HEALTH, UNIT_FIELD_POWER1, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_MAXPOWER1 = 20, 21, 26, 27
UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE, UNIT_FIELD_BYTES_0 = 32, 33, 34
UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, UNIT_VIRTUAL_ITEM_INFO = 35, 38
UNIT_FIELD_BASEATTACKTIME, UNIT_FIELD_DISPLAYID, UNIT_FIELD_BYTES_1 = 129, 134, 138
# The five stats (strength, agility, stamina, intellect, spirit), then the resistances,
# the first of which is the armour.
UNIT_FIELD_STAT0, UNIT_FIELD_RESISTANCES = 150, 155
PLAYER_STATS, PLAYER_ARMOR = (23, 20, 22, 20, 21), 60
PLAYER_BYTES, PLAYER_BYTES_2, PLAYER_BYTES_3 = 164 + 6, 164 + 7, 164 + 8
STAND_STATE_STAND, STAND_STATE_DEAD = 0, 7

# Swings: the victim reacts (hit info 0x2), a wound (victim state 1), physical damage.
HIT_INFO_REACTS, VICTIM_WOUND, SCHOOL_PHYSICAL = 0x2, 1, 0
# Target block flags: a unit, an item, the source and destination points, a text.
TARGET_UNIT_KINDS, TARGET_ITEM_KINDS, TARGET_SOURCE, TARGET_DEST, TARGET_TEXT = 0x8802, 0x1010, 0x20, 0x40, 0x2000
TARGET_UNIT = 0x2
# Cast results: status 0 success, 2 failed with a code.
CAST_OK, CAST_FAILED = 0, 2
FAILED_BAD_IMPLICIT_TARGETS, FAILED_BAD_TARGETS, FAILED_NOT_KNOWN = 6, 7, 44
FAILED_OUT_OF_RANGE, FAILED_SPELL_IN_PROGRESS, FAILED_TARGETS_DEAD = 71, 77, 81

# The boar's sword: the sample sword's display and virtual item info (a one-handed
# sword, class 2, subclass 7, inventory type 13; sheathed at the hip, type 3).
BOAR_SWORD_DISPLAY = sample_units.ITEM_DISPLAY_SWORD
BOAR_SWORD_INFO = (2 | 7 << 8 | 13 << 24, 3)

REVIVE_SECONDS = 5.0
CORPSE_SECONDS = 120.0
CAST_DEMO_AT = 8.0
BAD_COMBAT_AT = 2.0


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def player_fields(character):
    """The active player's create-block words for a character of the roster (its
    stats and armour the same for every one): the
    sample's ChrRaces gives race r the displays base + 2(r - 1) (male) and one more
    (female) and the faction template r; the looks after the sex are skin, face, hair
    style and hair colour (PLAYER_BYTES), then the facial hair (PLAYER_BYTES_2)."""
    race, class_id, sex = character.race, character.class_id, character.looks[0]
    skin, face, style, colour = character.looks[1:5]
    return {OBJECT_FIELD_SCALE_X: f32(1.0), UNIT_FIELD_HEALTH: S.PLAYER_HEALTH, UNIT_FIELD_MAXHEALTH: S.PLAYER_HEALTH,
            UNIT_FIELD_POWER1: 100, UNIT_FIELD_MAXPOWER1: 100, UNIT_FIELD_LEVEL: S.PLAYER_LEVEL,
            UNIT_FIELD_FACTIONTEMPLATE: race, UNIT_FIELD_BYTES_0: race | class_id << 8 | sex << 16,
            UNIT_FIELD_BASEATTACKTIME: S.SWING_MS,
            UNIT_FIELD_DISPLAYID: V.CHARACTER_DISPLAY_BASE + 2 * (race - 1) + sex,
            PLAYER_BYTES: skin | face << 8 | style << 16 | colour << 24, PLAYER_BYTES_2: character.bytes_2(),
            PLAYER_BYTES_3: sex,
            UNIT_FIELD_RESISTANCES: PLAYER_ARMOR, **{UNIT_FIELD_STAT0 + i: v for i, v in enumerate(PLAYER_STATS)}}


def target_block(guid):
    return struct.pack("<HQ", TARGET_UNIT, guid) if guid else struct.pack("<H", 0)


def read_target_block(data):
    """(unit GUID or 0, bytes read) of a target block, or None when it is cut short."""
    if len(data) < 2:
        return None
    flags = struct.unpack("<H", data[:2])[0]
    at, unit = 2, 0
    for bits, size in ((TARGET_UNIT_KINDS, 8), (TARGET_ITEM_KINDS, 8), (TARGET_SOURCE, 12), (TARGET_DEST, 12),
                       (TARGET_TEXT, 128)):
        if flags & bits:
            if len(data) < at + size:
                return None
            if bits == TARGET_UNIT_KINDS:
                unit = struct.unpack("<Q", data[at:at + 8])[0]
            at += size
    return unit, at


def swing(attacker, victim, damage):
    """SMSG_ATTACKERSTATEUPDATE of one plain wounding swing."""
    return (struct.pack("<IQQiB", HIT_INFO_REACTS, attacker, victim, damage, 1)
            + struct.pack("<ifii", SCHOOL_PHYSICAL, float(damage), damage, 0)
            + struct.pack("<IIIIi", VICTIM_WOUND, 0, 0, 0, 0))


def creature_answer():
    # Name, three empty names, an empty subname; flags, type 1 (beast), family,
    # classification, pet personality, value.
    return (struct.pack("<I", S.BOAR_ENTRY) + S.BOAR_NAME.encode() + b"\0\0\0\0\0"
            + struct.pack("<6I", 0, 1, 0, 0, 0, 0))


# Class id -> the spell the class starts with (SampleSpells.h); the trainer's
# CLASS_SERVICES teach the rest of the class's lines.
CLASS_SPELLS = {1: S.SPELL_WARRIOR_START, 2: S.SPELL_BOLT, 3: S.SPELL_HUNTER_START}


def first_spells(class_id):
    """A new character's spells: its class's own, then the profession and its recipes
    (a class the sample does not offer has no spell of its own)."""
    own = [CLASS_SPELLS[class_id]] if class_id in CLASS_SPELLS else []
    return own + test_world_craft.LOGIN_SPELLS


def first_buttons(class_id):
    """A new character's action buttons: its class's spell in the bolt's slot."""
    buttons = [0] * ACTION_BUTTONS
    buttons[S.ACTION_SLOT_BOLT] = CLASS_SPELLS.get(class_id, 0)
    return buttons


class Combat(WorldModule):
    """The fight of one world connection: the boar, the player's swings and casts."""

    label = "combat"
    # Called with (entry, GUID) of each creature the player kills (the quest log's count).
    kill_watchers = ()
    # Called with (spell, target) of each cast request before the bolt's rules: True
    # when the handler took the spell (the profession's recipes).
    spell_handlers = ()

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.progress = character.progress
        # The class's own spell, cast by the bolt's rules.
        self.spell = CLASS_SPELLS.get(character.class_id)
        self.move_block, self.create_block, self.values = builders
        x, y, z, facing = spawn["x"], spawn["y"], spawn["z"], spawn["facing"]
        self.position = (x, y, z)
        self.boar_place = (x + S.BOAR_DISTANCE * math.cos(facing), y + S.BOAR_DISTANCE * math.sin(facing), z)
        self.full_health = boar_health(mode)
        self.boar_health = self.full_health
        # The boar's deaths so far: a revival due after one is dropped after the next.
        self.deaths = 0
        self.services = None  # test_world_services.Services, told of the boar's life
        self.player_health = S.PLAYER_HEALTH
        self.lock = threading.RLock()
        self.fighting = False
        self.fight = 0  # counts fights, so that an old fight's swing thread ends
        # Whether the boar fights back, and a count of its fights, so that an old one's
        # cast thread ends.
        self.engaged = False
        self.engagement = 0
        self.cast = None  # (spell, target, timer) of the running cast
        self.cooldown_end = 0.0

    # ---- sending ----

    # ---- at the login ----

    def login_messages(self):
        """(opcode, payload) of the spell list and the action buttons the character has
        kept, sent before the player's create block."""
        with self.progress.lock:
            spells = list(self.progress.spells.items())
            buttons = list(self.progress.buttons)
        body = (struct.pack("<BH", 0, len(spells)) + b"".join(struct.pack("<Hh", *spell) for spell in spells)
                + struct.pack("<H", 0))
        return [(SMSG_INITIAL_SPELLS, body), (SMSG_ACTION_BUTTONS, struct.pack("<%dI" % ACTION_BUTTONS, *buttons))]

    def create_blocks(self):
        x, y, z = self.boar_place
        fields = {OBJECT_FIELD_ENTRY: S.BOAR_ENTRY, OBJECT_FIELD_SCALE_X: f32(1.0), UNIT_FIELD_HEALTH: self.full_health,
                  UNIT_FIELD_MAXHEALTH: self.full_health, UNIT_FIELD_LEVEL: S.BOAR_LEVEL,
                  UNIT_FIELD_FACTIONTEMPLATE: S.BOAR_FACTION, UNIT_FIELD_BASEATTACKTIME: S.SWING_MS,
                  UNIT_FIELD_DISPLAYID: S.BOAR_DISPLAY, UNIT_VIRTUAL_ITEM_SLOT_DISPLAY: BOAR_SWORD_DISPLAY,
                  UNIT_VIRTUAL_ITEM_INFO: BOAR_SWORD_INFO[0], UNIT_VIRTUAL_ITEM_INFO + 1: BOAR_SWORD_INFO[1]}
        # Facing the spawn.
        return [self.create_block(S.BOAR_GUID, TYPE_UNIT, self.move_block(x, y, z, facing=math.pi), fields)]

    def after_login(self):
        if self.mode == "cast_demo":
            self.later(CAST_DEMO_AT, self.demo_cast)
        if self.mode == "bad_combat":
            self.later(BAD_COMBAT_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()
        with self.lock:
            self.fight += 1
            self.engagement += 1
            if self.cast:
                self.cast[2].cancel()

    # ---- melee ----

    def boar_distance(self):
        return math.dist(self.position[:2], self.boar_place[:2])

    def start_attack(self, victim):
        with self.lock:
            if victim != S.BOAR_GUID:
                self.say("attack swing at %#x: no such creature" % victim)
                self.send(SMSG_ATTACKSWING_CANT_ATTACK, struct.pack("<QQ", self.player, victim))
                return
            if self.boar_health <= 0:
                self.say("attack swing at the boar: it is dead")
                self.send(SMSG_ATTACKSWING_DEADTARGET, struct.pack("<QQ", self.player, victim))
                return
            if self.fighting:
                self.say("attack swing at the boar: the fight goes on")
                return
            self.say("attack swing at the boar (%.1f yards)" % self.boar_distance())
            self.fighting = True
            self.fight += 1
            fight = self.fight
            self.engage()
        self.send(SMSG_ATTACKSTART, struct.pack("<QQ", self.player, S.BOAR_GUID))
        self.send(SMSG_ATTACKSTART, struct.pack("<QQ", S.BOAR_GUID, self.player))
        threading.Thread(target=self.swings, args=(fight,), daemon=True).start()

    def engage(self):
        """The boar fights back from now on, unless it does already (the lock held)."""
        if self.engaged or self.boar_health <= 0:
            return
        self.engaged = True
        self.engagement += 1
        self.say("the boar fights back")
        threading.Thread(target=self.boar_casts, args=(self.engagement,), daemon=True).start()

    def disengage(self):
        """The boar's fight ends (the lock held)."""
        self.engaged = False
        self.engagement += 1

    def stop_attack(self, why):
        with self.lock:
            self.disengage()
            if not self.fighting:
                return False
            self.fighting = False
            self.fight += 1
            self.player_health = S.PLAYER_HEALTH
        self.say("the fight ends: " + why)
        self.send(SMSG_ATTACKSTOP, struct.pack("<QQI", self.player, S.BOAR_GUID, 0))
        self.send(SMSG_ATTACKSTOP, struct.pack("<QQI", S.BOAR_GUID, self.player, 0))
        self.set_fields(self.player, {UNIT_FIELD_HEALTH: self.player_health})
        return True

    def swings(self, fight):
        """The player's swing at each period, the boar's half a period later."""
        period = S.SWING_MS / 1000.0
        t0 = time.monotonic()
        n = 0
        while True:
            n += 1
            for at, player_swings in ((t0 + period * (n - 1), True), (t0 + period * (n - 0.5), False)):
                if self.stopped.wait(max(0.0, at - time.monotonic())):
                    return
                with self.lock:
                    if self.fight != fight:
                        return
                    self.swing_once(player_swings)

    def swing_once(self, player_swings):
        if self.boar_distance() > S.MELEE_REACH:
            if player_swings:
                self.say("the player's swing: not in range (%.1f yards)" % self.boar_distance())
                self.send(SMSG_ATTACKSWING_NOTINRANGE, struct.pack("<QQ", self.player, S.BOAR_GUID))
            return
        if player_swings:
            self.boar_health = max(0, self.boar_health - S.PLAYER_HIT)
            self.send(SMSG_ATTACKERSTATEUPDATE, swing(self.player, S.BOAR_GUID, S.PLAYER_HIT))
            self.say("the player hits the boar for %d (health %d)" % (S.PLAYER_HIT, self.boar_health))
            self.boar_health_changed()
        else:
            self.player_health = max(1, self.player_health - S.BOAR_HIT)
            self.send(SMSG_ATTACKERSTATEUPDATE, swing(S.BOAR_GUID, self.player, S.BOAR_HIT))
            self.set_fields(self.player, {UNIT_FIELD_HEALTH: self.player_health})
            self.say("the boar hits the player for %d (health %d)" % (S.BOAR_HIT, self.player_health))

    def boar_casts(self, engagement):
        """The boar's bolt at the player every cast period of its fight: its start,
        and after the cast time its go naming the player."""
        period, cast = V.BOAR_CAST_MS / 1000.0, S.SPELL_BOLT_CAST_MS / 1000.0
        t0 = time.monotonic()
        n = 0
        while True:
            n += 1
            for at, going in ((t0 + period * n - cast, False), (t0 + period * n, True)):
                if self.stopped.wait(max(0.0, at - time.monotonic())):
                    return
                with self.lock:
                    if self.engagement != engagement:
                        return
                    self.boar_bolt(going)

    def boar_bolt(self, going):
        """The start of the boar's bolt at the player, or its go naming the player."""
        me, boar = self.player, S.BOAR_GUID
        if going:
            self.send(SMSG_SPELL_GO, struct.pack("<QQIHBQB", boar, boar, S.SPELL_BOLT, 0, 1, me, 0) + target_block(me))
            self.say("the boar's bolt goes")
        else:
            self.send(SMSG_SPELL_START, struct.pack("<QQIHI", boar, boar, S.SPELL_BOLT, 0, S.SPELL_BOLT_CAST_MS)
                      + target_block(me))
            self.say("the boar's bolt starts")

    def boar_health_changed(self):
        fields = {UNIT_FIELD_HEALTH: self.boar_health}
        if self.boar_health == 0:
            fields[UNIT_FIELD_BYTES_1] = STAND_STATE_DEAD
        self.set_fields(S.BOAR_GUID, fields)
        if self.boar_health == 0:
            self.say("the boar dies")
            self.stop_attack("the boar is dead")
            if self.services:
                self.services.boar_died()
            for watcher in self.kill_watchers:
                watcher(S.BOAR_ENTRY, S.BOAR_GUID)
            with self.lock:
                self.deaths += 1
                death = self.deaths
            self.later(REVIVE_SECONDS, self.revive_unless_looted, death, REVIVE_SECONDS)

    def cue(self, word):
        if word == "revive":
            self.revive()

    def revive_unless_looted(self, death, lain):
        """The corpse of death, lain for lain seconds, stands up unless a loot window is
        still open on it: then it lies on, looked at again REVIVE_SECONDS later, until
        CORPSE_SECONDS have passed."""
        if self.services and self.services.looting and lain < CORPSE_SECONDS:
            self.later(REVIVE_SECONDS, self.revive_unless_looted, death, lain + REVIVE_SECONDS)
            return
        self.revive(death)

    def revive(self, death=None):
        """The dead boar standing again (after the death it lay for, when given)."""
        with self.lock:
            if self.boar_health > 0 or (death is not None and death != self.deaths):
                return
            self.boar_health = self.full_health
        self.set_fields(S.BOAR_GUID, {UNIT_FIELD_HEALTH: self.full_health, UNIT_FIELD_BYTES_1: STAND_STATE_STAND})
        if self.services:
            self.services.boar_revived()
        self.say("the boar stands up again")

    # ---- spells ----

    def cast_result(self, spell, code):
        payload = struct.pack("<IB", spell, CAST_OK if code is None else CAST_FAILED)
        if code is not None:
            payload += bytes([code])
        self.send(SMSG_CAST_RESULT, payload)

    def refusal(self, spell, target):
        """The failure code of a cast request, or None when it may start."""
        if spell != self.spell:
            return FAILED_NOT_KNOWN
        if self.cast:
            return FAILED_SPELL_IN_PROGRESS
        if time.monotonic() < self.cooldown_end:
            return S.CAST_FAILED_NOT_READY
        if not target:
            return FAILED_BAD_IMPLICIT_TARGETS
        if target != S.BOAR_GUID:
            return FAILED_BAD_TARGETS
        if self.boar_health <= 0:
            return FAILED_TARGETS_DEAD
        if self.boar_distance() > S.SPELL_BOLT_RANGE_MAX:
            return FAILED_OUT_OF_RANGE
        return None

    def request_cast(self, spell, target):
        with self.lock:
            code = self.refusal(spell, target)
            if code is not None:
                self.say("cast %d at %#x refused (%d)" % (spell, target, code))
                self.cast_result(spell, code)
                return
            self.start_cast(spell, target)

    def start_cast(self, spell, target):
        self.say("cast %d at %#x starts (%d ms)" % (spell, target, S.SPELL_BOLT_CAST_MS))
        timer = self.later(S.SPELL_BOLT_CAST_MS / 1000.0, self.finish_cast, spell)
        self.cast = (spell, target, timer)
        self.send(SMSG_SPELL_START, struct.pack("<QQIHI", self.player, self.player, spell, 0, S.SPELL_BOLT_CAST_MS)
                  + target_block(target))

    def finish_cast(self, spell):
        with self.lock:
            if not self.cast or self.cast[0] != spell or self.stopped.is_set():
                return
            target = self.cast[1]
            self.cast = None
            self.cooldown_end = time.monotonic() + S.SPELL_BOLT_COOLDOWN_MS / 1000.0
            self.send(SMSG_SPELL_GO, struct.pack("<QQIHBQB", self.player, self.player, spell, 0, 1, target, 0)
                      + target_block(target))
            self.cast_result(spell, None)
            # 0: the cooldown of the spell's own table rows.
            self.send(SMSG_SPELL_COOLDOWN, struct.pack("<IQH", spell, self.player, 0))
            self.boar_health = max(0, self.boar_health - S.SPELL_BOLT_DAMAGE)
            self.say("cast %d hits the boar for %d (health %d)" % (spell, S.SPELL_BOLT_DAMAGE, self.boar_health))
            if self.services:
                self.services.bolt_hit(S.SPELL_BOLT_DAMAGE)
            self.boar_health_changed()
            self.engage()

    def cancel_cast(self, spell):
        with self.lock:
            if not self.cast or self.cast[0] != spell:
                self.say("cancel cast %d: no such cast" % spell)
                return
            self.cast[2].cancel()
            self.cast = None
        self.say("cancel cast %d: interrupted" % spell)
        self.send(SMSG_SPELL_FAILURE, struct.pack("<QIB", self.player, spell, S.CAST_FAILED_INTERRUPTED))

    def demo_cast(self):
        with self.lock:
            if self.stopped.is_set() or self.refusal(self.spell, S.BOAR_GUID) is not None:
                self.say("demo cast not possible")
                return
            self.say("demo cast starts")
            self.start_cast(self.spell, S.BOAR_GUID)

    # ---- the bad messages ----

    def bad_messages(self):
        """(what, opcode, payload) of each malformed message of mode bad_combat."""
        me, boar = self.player, S.BOAR_GUID
        good_swing = swing(me, boar, S.PLAYER_HIT)
        nine = struct.pack("<IQQiB", HIT_INFO_REACTS, me, boar, 6, 9) + b"".join(
            struct.pack("<ifii", SCHOOL_PHYSICAL, 1.0, 1, 0) for _ in range(9)) + struct.pack("<IIIIi", 1, 0, 0, 0, 0)
        block_text = struct.pack("<H", TARGET_TEXT) + b"A" * 128
        start = struct.pack("<QQIHI", me, me, S.SPELL_BOLT, 0, S.SPELL_BOLT_CAST_MS)
        return [
            ("attack start cut short", SMSG_ATTACKSTART, struct.pack("<Q", me)),
            ("attack start of victim 0", SMSG_ATTACKSTART, struct.pack("<QQ", me, 0)),
            ("attack stop cut short", SMSG_ATTACKSTOP, struct.pack("<QQ", me, boar)),
            ("not in range for the boar as attacker", SMSG_ATTACKSWING_NOTINRANGE, struct.pack("<QQ", boar, me)),
            ("not in range of an unknown attacker", SMSG_ATTACKSWING_NOTINRANGE,
             struct.pack("<QQ", 0xF1300000DEAD, me)),
            ("swing cut short", SMSG_ATTACKERSTATEUPDATE, good_swing[:-3]),
            ("swing of attacker 0", SMSG_ATTACKERSTATEUPDATE, swing(0, boar, 5)),
            ("swing of the boar at itself", SMSG_ATTACKERSTATEUPDATE, swing(boar, boar, 5)),
            ("swing with nine sub-damages", SMSG_ATTACKERSTATEUPDATE, nine),
            ("swing of victim state 200", SMSG_ATTACKERSTATEUPDATE, good_swing[:-20] + struct.pack("<I", 200)
             + good_swing[-16:]),
            ("swing with a debug block missing", SMSG_ATTACKERSTATEUPDATE,
             struct.pack("<I", 0x2002) + good_swing[4:]),
            ("environmental damage of type 9", SMSG_ENVIRONMENTALDAMAGELOG, struct.pack("<QBI", me, 9, 10)),
            ("environmental damage cut short", SMSG_ENVIRONMENTALDAMAGELOG, struct.pack("<QB", me, 1)),
            ("cast result cut short", SMSG_CAST_RESULT, struct.pack("<I", S.SPELL_BOLT)),
            ("cast result failed without a code", SMSG_CAST_RESULT, struct.pack("<IB", S.SPELL_BOLT, CAST_FAILED)),
            ("cast result of code 250", SMSG_CAST_RESULT, struct.pack("<IBB", S.SPELL_BOLT, CAST_FAILED, 250)),
            ("spell start of an unknown spell", SMSG_SPELL_START,
             struct.pack("<QQIHI", me, me, 0xFFFFFF, 0, 1000) + target_block(boar)),
            ("spell start without its target block", SMSG_SPELL_START, start),
            ("spell start with an unterminated text", SMSG_SPELL_START, start + block_text),
            ("spell start with the ammunition cut short", SMSG_SPELL_START,
             struct.pack("<QQIHI", me, me, S.SPELL_BOLT, 0x20, 1000) + target_block(boar) + b"\1\0"),
            ("spell go of 255 hits cut short", SMSG_SPELL_GO,
             struct.pack("<QQIHBQ", me, me, S.SPELL_BOLT, 0, 255, boar)),
            ("spell go of an unknown caster", SMSG_SPELL_GO,
             struct.pack("<QQIHBB", 0xF1300000BEEF, 0xF1300000BEEF, S.SPELL_BOLT, 0, 0, 0) + target_block(0)),
            ("spell failure cut short", SMSG_SPELL_FAILURE, struct.pack("<Q", me)),
            ("spell delayed cut short", SMSG_SPELL_DELAYED, struct.pack("<Q", me)),
            ("cooldown of another unit", SMSG_SPELL_COOLDOWN, struct.pack("<IQH", S.SPELL_BOLT, boar, 1000)),
            ("cooldown cut short", SMSG_SPELL_COOLDOWN, struct.pack("<I", S.SPELL_BOLT)),
            ("initial spells of 65535 spells cut short", SMSG_INITIAL_SPELLS, struct.pack("<BHHh", 0, 0xFFFF, 1, 0)),
            ("action buttons cut short", SMSG_ACTION_BUTTONS, struct.pack("<10I", *range(10))),
        ]

    def send_bad_messages(self):
        for what, opcode, payload in self.bad_messages():
            self.send(opcode, payload)
            self.say("bad message sent: %s (opcode %d, %d bytes)" % (what, opcode, len(payload)))
        self.say("bad combat messages sent")

    # ---- requests ----

    def handle(self, opcode, body):
        if opcode in CLIENT_MOVES:
            # Watched for the melee reach; test_world_moves answers them.
            if len(body) >= 28:
                self.position = struct.unpack("<3f", body[12:24])
            return False
        if opcode == CMSG_CREATURE_QUERY and len(body) >= 8 and struct.unpack("<I", body[4:8])[0] == S.BOAR_ENTRY:
            self.say("creature query %d: %s" % (S.BOAR_ENTRY, S.BOAR_NAME))
            self.send(SMSG_CREATURE_QUERY_RESPONSE, creature_answer())
            return True
        if opcode == CMSG_SET_SELECTION and len(body) == 12:
            self.say("selection %#x" % struct.unpack("<Q", body[4:12])[0])
            return True
        if opcode == CMSG_ATTACKSWING and len(body) == 12:
            self.say("attack swing request %s" % body.hex())
            self.start_attack(struct.unpack("<Q", body[4:12])[0])
            return True
        if opcode == CMSG_ATTACKSTOP and len(body) == 4:
            if not self.stop_attack("the player stops"):
                self.say("attack stop without a fight")
            return True
        if opcode == CMSG_CAST_SPELL and len(body) >= 8:
            self.say("cast request %s" % body.hex())
            spell = struct.unpack("<I", body[4:8])[0]
            block = read_target_block(body[8:])
            if block is None or 8 + block[1] != len(body):
                self.say("cast %d: a malformed target block (%d bytes)" % (spell, len(body) - 8))
                self.cast_result(spell, FAILED_BAD_TARGETS)
                return True
            if not any(handler(spell, block[0]) for handler in self.spell_handlers):
                self.request_cast(spell, block[0])
            return True
        if opcode == CMSG_CANCEL_CAST and len(body) == 8:
            self.cancel_cast(struct.unpack("<I", body[4:8])[0])
            return True
        return False
