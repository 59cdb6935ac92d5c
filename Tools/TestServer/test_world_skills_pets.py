"""The test world's skills, talents, pet and stable (ids 6700-6799):

- At the login: the player's skill slots 100 and 101 (Swords 25 of 50, First Aid 1 of
  75) and 5 free skill points; the records of the pet's and the stabled pets'
  creatures (sent unasked); the pet, a wolf 30 yards behind the spawn summoned by the player
  (the player's UNIT_FIELD_SUMMON names it), and its SMSG_PET_SPELLS (ten actions:
  attack, follow, wait, bite, growl, two empty, the three modes; defensive, following);
  the pet is wounded (SKILLS_PETS_PET_HEALTH of SKILLS_PETS_PET_MAX_HEALTH).
- CMSG_REQUEST_PET_INFO: SMSG_PET_SPELLS again.
- CMSG_SKILL_BUY_RANK: logged with its pairs; the skill values raised and the points
  spent. CMSG_SKILL_BUY_STEP and CMSG_UNLEARN_SKILL: logged.
- The player's free talent points (PLAYER_CHARACTER_POINTS1): SKILLS_PETS_TALENT_POINTS
  less the ranks of the talents the character knows, so the points spent are kept
  with its spells from login to login.
- CMSG_LEARN_TALENT: logged; the requested rank's spell learned (SMSG_LEARNED_SPELL)
  and kept by the character, and one free point spent, when it is the talent's next
  rank, a point is free, its prerequisite's rank is known and the tab holds five
  points per tier below its own; otherwise refused (logged, nothing sent).
- CMSG_PET_SET_ACTION (its slot and word pairs), CMSG_PET_ACTION, CMSG_PET_RENAME,
  CMSG_PET_ABANDON: logged.
- The steward's option 5 (stable master): MSG_LIST_STABLED_PETS of the pet with the
  player and two stabled pets, 2 purchased slots; MSG_LIST_STABLED_PETS asked again:
  the list; CMSG_STABLE_SWAP_PET, CMSG_STABLE_PET, CMSG_UNSTABLE_PET and
  CMSG_BUY_STABLE_SLOT: logged and answered with SMSG_STABLE_RESULT. A swap also
  changes the pet in the world: the old one's SMSG_DESTROY_OBJECT, the create block
  of the pet taken out (its entry and level, a GUID of its own), the player's
  UNIT_FIELD_SUMMON naming it and SMSG_PET_SPELLS of it.
- The skills, the skill points, the stable's pets (which one is out) and its slots are
  kept by the character (Kept) from login to login: the next login's pet is the one
  last taken out.

Mode bad_trainer_guild: 2 s after the login the pet and stable messages the client
must survive, each logged: a bar with mode id 5 and order id 9, a cut SMSG_PET_SPELLS,
a list of 255 stabled pets, one whose count byte says 44 of 300 sent, a cut list
and an empty stable result.

Every request gets one decoded log line ("skills pets: ...").
"""
import math
import os
import struct
import sys
import threading

from test_world_module import SMSG_UPDATE_OBJECT, WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_screens  # noqa: E402
import sample_world  # noqa: E402

CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
SMSG_LEARNED_SPELL = 297
CMSG_PET_SET_ACTION, CMSG_PET_ACTION, CMSG_PET_ABANDON, CMSG_PET_RENAME = 370, 371, 372, 373
SMSG_PET_SPELLS = 375
CMSG_GOSSIP_SELECT_OPTION = 378
CMSG_UNLEARN_SKILL, CMSG_SKILL_BUY_STEP, CMSG_SKILL_BUY_RANK = 512, 541, 542
CMSG_LEARN_TALENT = 591
MSG_LIST_STABLED_PETS, CMSG_STABLE_PET, CMSG_UNSTABLE_PET, CMSG_BUY_STABLE_SLOT = 621, 622, 623, 624
SMSG_STABLE_RESULT, CMSG_STABLE_SWAP_PET, CMSG_REQUEST_PET_INFO = 625, 627, 631

TYPE_UNIT = 3
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
UNIT_FIELD_SUMMON, UNIT_FIELD_SUMMONEDBY = 6 + 2, 6 + 6
UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE = 20, 26, 32, 33
UNIT_FIELD_FLAGS, UNIT_FIELD_POWER5, UNIT_FIELD_BYTES_1 = 6 + 38, 6 + 19, 6 + 132
UNIT_FIELD_DISPLAYID = 134
PLAYER_SKILL_INFO_1_1, PLAYER_CHARACTER_POINTS2 = 164 + 156, 164 + 601

STEWARD_GUID = 0xF130000D05000101
# The pet's health: below its maximum, so that a health bar shows its share.
SKILLS_PETS_PET_HEALTH, SKILLS_PETS_PET_MAX_HEALTH = 75, 100
OPTION_STABLE = 5
SKILL_SLOT = 100
SWORDS, FIRST_AID = 6710, 6711
SKILLS = [(SWORDS, 0, 25, 50), (FIRST_AID, 0, 1, 75)]
FREE_POINTS = 5
TALENT_RANKS = {6721: (6731, 6732, 6733), 6722: (6734, 6737), 6723: (6735, 6736)}
# Each talent's tier (0-based) and its prerequisite (talent, rank index) as the
# sample's Talent table has them.
SKILLS_PETS_TALENT_TIERS = {6721: 0, 6722: 0, 6723: 1}
SKILLS_PETS_TALENT_NEEDS = {6723: (6721, 0)}
SKILLS_PETS_POINTS_PER_TIER = 5
# Enough for every rank of the tab.
SKILLS_PETS_TALENT_POINTS = 7
PLAYER_CHARACTER_POINTS1 = PLAYER_CHARACTER_POINTS2 - 1
PET_ENTRY, STABLED_ENTRIES = 6780, (6781, 6782)
PET_GUID = 0xF13000 << 40 | PET_ENTRY << 24 | 0x000101  # pet_guid(PET_ENTRY)
PET_FAMILY = 6770
# The creature names of the pet and of the stabled pets (the pet frame names a pet by them).
PET_NAME, STABLED_NAME = "Sample Wolf", "Stabled Wolf"
# Far behind the camera: no screen test sees it.
PET_BEHIND = 30.0
BITE, GROWL = 6740, 6741
ALLOWED, ON = 0x80000000, 0x40000000
PET_ACTIONS = [7 << 24 | 2, 7 << 24 | 1, 7 << 24, 1 << 24 | BITE | ALLOWED | ON, 1 << 24 | GROWL | ALLOWED, 0, 0,
               6 << 24, 6 << 24 | 1, 6 << 24 | 2]
PET_MODE = 1 | 1 << 8
# (number, entry, level, name, loyalty, flags): flag 0x2 is in the stable.
STABLE_PETS = [(1, PET_ENTRY, 10, "Fang", 2, 0x1), (2, STABLED_ENTRIES[0], 8, "Tusk", 1, 0x2),
               (3, STABLED_ENTRIES[1], 9, "Grey", 3, 0x2)]
BAD_AT = 2.0


def cstr(text):
    return text.encode() + b"\0"


def creature_answer(entry, name):
    # Name, three empty names, an empty subname; flags, type 1 (beast), family,
    # classification, pet personality 0 (the first), value.
    return (struct.pack("<I", entry) + cstr(name) + b"\0\0\0\0"
            + struct.pack("<6I", 0, 1, PET_FAMILY, 0, 0, 0))


SMSG_DESTROY_OBJECT = 170


def pet_guid(entry):
    return 0xF13000 << 40 | entry << 24 | 0x000101


def pet_spells(actions, mode=PET_MODE, spells=(BITE, GROWL), pet=PET_GUID):
    return (struct.pack("<QII", pet, 0, mode) + struct.pack("<10I", *actions)
            + struct.pack("<B", len(spells)) + b"".join(struct.pack("<H", s) for s in spells) + b"\0")


def stable_list(pets, slots, count=None):
    body = struct.pack("<QBB", STEWARD_GUID, len(pets) if count is None else count, slots)
    for number, entry, level, name, loyalty, flags in pets:
        body += struct.pack("<III", number, entry, level) + cstr(name) + struct.pack("<IB", loyalty, flags)
    return body


class Kept:
    """What the server keeps of a character's skills and pets from login to login
    while it runs; its modules change it under its lock."""

    def __init__(self):
        self.lock = threading.Lock()
        self.skills = [list(s) for s in SKILLS]
        self.points = FREE_POINTS
        self.pets = list(STABLE_PETS)
        self.slots = 2

    def pet_out(self):
        """The stable's entry of the pet with the player."""
        with self.lock:
            return next((pet for pet in self.pets if not pet[5] & 0x2), self.pets[0])


class SkillsPets(WorldModule):
    """The skills, talents, pet bar and stable of one world connection."""

    label = "skills pets"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.progress = character.progress
        self.move_block, self.create_block, self.values = builders
        place, facing = (spawn["x"], spawn["y"], spawn["z"]), spawn["facing"]
        self.place = sample_world.ahead(place, facing, -PET_BEHIND)
        self.facing = facing
        self.kept = character.skills_pets
        self.out = self.kept.pet_out()
        self.pet = pet_guid(self.out[1])  # the pet with the player in the world

    def talent_rank(self, talent):
        """The highest rank index of the talent the character knows, -1 for none."""
        with self.progress.lock:
            known = [i for i, spell in enumerate(TALENT_RANKS.get(talent, ())) if spell in self.progress.spells]
        return max(known) if known else -1

    def talent_points(self):
        """The free talent points: what the ranks the character knows leave."""
        return SKILLS_PETS_TALENT_POINTS - sum(self.talent_rank(t) + 1 for t in TALENT_RANKS)

    def talent_refusal(self, talent, rank):
        """Why the talent's rank may not be learned now, or None."""
        ranks = TALENT_RANKS.get(talent)
        if ranks is None:
            return "no such talent"
        if rank >= len(ranks) or rank != self.talent_rank(talent) + 1:
            return "not its next rank"
        if self.talent_points() <= 0:
            return "no free point"
        need = SKILLS_PETS_TALENT_NEEDS.get(talent)
        if need and self.talent_rank(need[0]) < need[1]:
            return "talent %d rank %d not known" % (need[0], need[1])
        tier = SKILLS_PETS_TALENT_TIERS[talent]
        spent = sum(self.talent_rank(t) + 1 for t in TALENT_RANKS)
        if spent < tier * SKILLS_PETS_POINTS_PER_TIER:
            return "%d points in the tab, %d needed" % (spent, tier * SKILLS_PETS_POINTS_PER_TIER)
        return None

    def skill_fields(self):
        with self.kept.lock:
            skills, points = [tuple(skill) for skill in self.kept.skills], self.kept.points
        fields = {PLAYER_CHARACTER_POINTS2: points, PLAYER_CHARACTER_POINTS1: self.talent_points()}
        for i, (line, step, value, maximum) in enumerate(skills):
            base = PLAYER_SKILL_INFO_1_1 + 3 * (SKILL_SLOT + i)
            fields.update({base: line | step << 16, base + 1: value | maximum << 16, base + 2: 0})
        return fields

    def create_blocks(self):
        self.send(SMSG_CREATURE_QUERY_RESPONSE, creature_answer(PET_ENTRY, PET_NAME))
        for entry in STABLED_ENTRIES:
            self.send(SMSG_CREATURE_QUERY_RESPONSE, creature_answer(entry, STABLED_NAME))
        self.say("the pet %#x at (%.1f, %.1f)" % (self.pet, *self.place[:2]))
        return [self.pet_block(self.pet, self.out[1], self.out[2])]

    def pet_block(self, guid, entry, level):
        fields = {OBJECT_FIELD_ENTRY: entry, OBJECT_FIELD_SCALE_X: 0x3F800000,
                  UNIT_FIELD_HEALTH: SKILLS_PETS_PET_HEALTH, UNIT_FIELD_MAXHEALTH: SKILLS_PETS_PET_MAX_HEALTH,
                  UNIT_FIELD_LEVEL: level, UNIT_FIELD_FACTIONTEMPLATE: 1,
                  UNIT_FIELD_DISPLAYID: sample_screens.PET_DISPLAY, UNIT_FIELD_FLAGS: 0x30, UNIT_FIELD_POWER5: 250,
                  UNIT_FIELD_BYTES_1: 2 << 8,
                  UNIT_FIELD_SUMMONEDBY: self.player & 0xFFFFFFFF, UNIT_FIELD_SUMMONEDBY + 1: self.player >> 32}
        x, y, z = self.place
        return self.create_block(guid, TYPE_UNIT, self.move_block(x, y, z, facing=self.facing), fields)

    def after_login(self):
        fields = self.skill_fields()
        fields.update({UNIT_FIELD_SUMMON: self.pet & 0xFFFFFFFF, UNIT_FIELD_SUMMON + 1: self.pet >> 32})
        self.set_fields(self.player, fields)
        self.send_pet_spells()
        if self.mode == "bad_trainer_guild":
            self.later(BAD_AT, self.send_bad_messages)

    def send_pet_spells(self):
        self.send(SMSG_PET_SPELLS, pet_spells(PET_ACTIONS, pet=self.pet))
        self.say("pet spells: %d actions, mode %#x" % (len(PET_ACTIONS), PET_MODE))

    def send_list(self):
        with self.kept.lock:
            pets, slots = list(self.kept.pets), self.kept.slots
        self.send(MSG_LIST_STABLED_PETS, stable_list(pets, slots))
        self.say("stable list: %d pets, %d slots" % (len(pets), slots))

    def result(self, code):
        self.send(SMSG_STABLE_RESULT, struct.pack("<B", code))
        self.say("stable result %d" % code)

    def send_bad_messages(self):
        many = [(10 + i, STABLED_ENTRIES[0], 1, "Pet %d" % i, 1, 0x2) for i in range(300)]
        whole = pet_spells(PET_ACTIONS)
        bad_list = stable_list(STABLE_PETS, 2)
        for label, opcode, body in (
                ("a bar with mode id 5 and order id 9", SMSG_PET_SPELLS,
                 pet_spells([6 << 24 | 5, 7 << 24 | 9] + PET_ACTIONS[2:])),
                ("a cut pet bar", SMSG_PET_SPELLS, whole[:20]),
                ("255 stabled pets", MSG_LIST_STABLED_PETS, stable_list(many[:255], 2)),
                ("300 stabled pets under a count of 44", MSG_LIST_STABLED_PETS, stable_list(many, 2, 300 & 0xFF)),
                ("a cut stable list", MSG_LIST_STABLED_PETS, bad_list[:len(bad_list) - 3]),
                ("an empty stable result", SMSG_STABLE_RESULT, b"")):
            self.send(opcode, body)
            self.say("bad trainer guild: %s" % label)
        self.send_pet_spells()

    def handle(self, opcode, body):
        fields = body[4:]
        if opcode == CMSG_GOSSIP_SELECT_OPTION and len(body) == 16:
            guid, option = struct.unpack_from("<QI", body, 4)
            if guid != STEWARD_GUID or option != OPTION_STABLE:
                return False
            self.say("gossip option %d: the stable master" % option)
            self.send_list()
            return True
        if opcode == CMSG_REQUEST_PET_INFO:
            self.say("request pet info")
            self.send_pet_spells()
            return True
        if opcode == CMSG_SKILL_BUY_RANK and len(fields) >= 4:
            count = struct.unpack_from("<I", fields)[0]
            pairs = [struct.unpack_from("<II", fields, 4 + 8 * i) for i in range(count) if 12 + 8 * i <= len(fields)]
            self.say("skill buy rank: %d pairs %s" % (count, " ".join("%d+%d" % p for p in pairs)))
            with self.kept.lock:
                for line, points in pairs:
                    for skill in self.kept.skills:
                        if skill[0] == line and points <= self.kept.points:
                            skill[2] = min(skill[2] + points, skill[3])
                            self.kept.points -= points
            self.set_fields(self.player, self.skill_fields())
            return True
        if opcode in (CMSG_SKILL_BUY_STEP, CMSG_UNLEARN_SKILL) and len(fields) == 4:
            name = "skill buy step" if opcode == CMSG_SKILL_BUY_STEP else "unlearn skill"
            self.say("%s: skill line %d" % (name, struct.unpack_from("<I", fields)[0]))
            return True
        if opcode == CMSG_LEARN_TALENT and len(fields) == 8:
            talent, rank = struct.unpack_from("<II", fields)
            self.say("learn talent %d rank %d" % (talent, rank))
            refusal = self.talent_refusal(talent, rank)
            if refusal:
                self.say("talent refused: %s" % refusal)
                return True
            spell = TALENT_RANKS[talent][rank]
            self.progress.learn(spell)
            self.send(SMSG_LEARNED_SPELL, struct.pack("<Hh", spell, 0))
            self.set_fields(self.player, {PLAYER_CHARACTER_POINTS1: self.talent_points()})
            self.say("learned spell %d, %d talent points left" % (spell, self.talent_points()))
            return True
        if opcode == CMSG_PET_SET_ACTION and len(fields) >= 16 and (len(fields) - 8) % 8 == 0:
            pet = struct.unpack_from("<Q", fields)[0]
            pairs = [struct.unpack_from("<II", fields, 8 + 8 * i) for i in range((len(fields) - 8) // 8)]
            self.say("pet set action %#x: %s" % (pet, " ".join("slot %d word %#x" % p for p in pairs)))
            return True
        if opcode == CMSG_PET_ACTION and len(fields) == 20:
            pet, word, target = struct.unpack_from("<QIQ", fields)
            self.say("pet action %#x word %#x target %#x" % (pet, word, target))
            return True
        if opcode == CMSG_PET_RENAME and len(fields) > 8:
            pet = struct.unpack_from("<Q", fields)[0]
            self.say("pet rename %#x: %s" % (pet, fields[8:].split(b"\0")[0].decode(errors="replace")))
            return True
        if opcode == CMSG_PET_ABANDON and len(fields) == 8:
            self.say("pet abandon %#x" % struct.unpack_from("<Q", fields)[0])
            return True
        return self.handle_stable(opcode, fields)

    def handle_stable(self, opcode, fields):
        if opcode not in (MSG_LIST_STABLED_PETS, CMSG_STABLE_PET, CMSG_UNSTABLE_PET, CMSG_BUY_STABLE_SLOT,
                          CMSG_STABLE_SWAP_PET) or len(fields) < 8:
            return False
        master = struct.unpack_from("<Q", fields)[0]
        number = struct.unpack_from("<I", fields, 8)[0] if len(fields) >= 12 else None
        if opcode == MSG_LIST_STABLED_PETS:
            self.say("list stabled pets of %#x" % master)
            self.send_list()
        elif opcode == CMSG_STABLE_SWAP_PET and number is not None:
            self.say("stable swap pet %d at %#x" % (number, master))
            self.swap(number)
            self.result(9)
        elif opcode == CMSG_UNSTABLE_PET and number is not None:
            self.say("unstable pet %d at %#x" % (number, master))
            self.result(9)
        elif opcode == CMSG_STABLE_PET:
            self.say("stable pet at %#x" % master)
            self.result(8)
        elif opcode == CMSG_BUY_STABLE_SLOT:
            self.say("buy stable slot at %#x" % master)
            with self.kept.lock:
                bought = self.kept.slots < 2
                if bought:
                    self.kept.slots += 1
            if bought:
                self.result(10)
            else:
                self.result(1)
        return True

    def swap(self, number):
        """The pet with the player goes into the stable, the stabled pet comes out."""
        swapped = []
        with self.kept.lock:
            if not any(pet[0] == number for pet in self.kept.pets):
                return
            for pet in self.kept.pets:
                if pet[0] == number:
                    swapped.append(pet[:5] + (0x1,))
                elif not pet[5] & 0x2:
                    swapped.append(pet[:5] + (0x2,))
                else:
                    swapped.append(pet)
            self.kept.pets = swapped
        out = next((pet for pet in swapped if pet[0] == number), None)
        if out is None or pet_guid(out[1]) == self.pet:
            return
        # The world's pet follows the stable: the old one leaves, the one taken out comes.
        self.send(SMSG_DESTROY_OBJECT, struct.pack("<Q", self.pet))
        self.pet, self.out = pet_guid(out[1]), out
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + self.pet_block(self.pet, out[1], out[2]))
        self.set_fields(self.player, {UNIT_FIELD_SUMMON: self.pet & 0xFFFFFFFF, UNIT_FIELD_SUMMON + 1: self.pet >> 32})
        self.send_pet_spells()
        self.say("the pet %#x (%s) comes out of the stable" % (self.pet, out[3]))

    def stop(self):
        self.stopped.set()
