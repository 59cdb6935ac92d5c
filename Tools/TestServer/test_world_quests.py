"""The test world's steward: a gossip NPC, quest giver and flight master 3 yards to
the right of the spawn (GUID STEWARD_GUID, creature entry 3333, "Sample
Steward").

- At the login: the steward's creature record (sent unasked, ahead of its create
  block) and the steward; in mode steward_late it arrives at the cue "arrive" instead
  (a screen test sees the world before and after it, however long the login took); in
  mode no_steward it never comes.
- CMSG_GOSSIP_HELLO of the steward: SMSG_GOSSIP_MESSAGE with its greeting text, two
  options (0 the flight master, taxi icon: left to the taxi module; 1 a plain talk,
  answered by another gossip text; 2-8 the banker, auctioneer, trainer, stable master,
  registrar, tabard designer and battlemaster, each left to its window's module) and two quests (the boar's tusks, status 2: new;
  the letter, status 4: to hand in).
- CMSG_NPC_TEXT_QUERY: SMSG_NPC_TEXT_UPDATE of the two texts (others not found).
- CMSG_QUESTGIVER_STATUS_QUERY of the steward: SMSG_QUESTGIVER_STATUS.
- CMSG_QUESTGIVER_HELLO: the quest list; CMSG_QUESTGIVER_QUERY_QUEST: the details of
  the tusks (objectives, a reward item, money); CMSG_QUESTGIVER_ACCEPT_QUEST is
  logged with its fields and puts the tusks in the player's quest-log slot 1 (kept), whose
  record (three tusks to bring) CMSG_QUEST_QUERY then gets; CMSG_QUESTGIVER_COMPLETE_QUEST of the letter: the items it
  asks for (completable); CMSG_QUESTGIVER_REQUEST_REWARD: the offered reward (two
  choices); CMSG_QUESTGIVER_CHOOSE_REWARD: SMSG_QUESTGIVER_QUEST_COMPLETE (its money,
  none of the letter's items: it has no reward besides the choice, which the client
  names itself), the money added to the player's and the chosen item given (by test_world_services, in the
  backpack with its push result).
- Item queries of the quests' items that the services module does not know.

Mode bad_panels: 2 s after the login, the gossip and quest messages the client must
survive, each logged: 17 options, 9 quests, a quest list of 9, details and a reward
offer of 7 choices, and cut gossip, details and reward messages.

Every request gets one decoded log line ("quests: ...").
"""
import math
import os
import struct
import sys

from test_world_module import SMSG_UPDATE_OBJECT, WorldModule
from test_world_questlog import PLAYER_QUEST_LOG, quest_answer
from test_world_services import ITEMS as SERVICE_ITEMS

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services  # noqa: E402
import sample_units  # noqa: E402
import sample_world  # noqa: E402

P = sample_services

# The steward: other modules (the quest log, the taxi) answer their own requests about it.
STEWARD_GUID = 0xF130000D05000101
STEWARD_ENTRY = 3333
STEWARD_NAME = "Sample Steward"
# Beside the spawn, within the 5.5 yards an NPC is talked to from, out of the way of
# the units the screen tests watch ahead.
STEWARD_AHEAD, STEWARD_RIGHT = 0.0, 3.0
# The pet's look: no other unit near the spawn wears its colour.
STEWARD_DISPLAY = sample_units.UNIT_DISPLAY_STEWARD
STEWARD_LEVEL = 10
STEWARD_SCALE = 1.0
NPCFLAG_GOSSIP, NPCFLAG_QUESTGIVER, NPCFLAG_FLIGHTMASTER = 0x1, 0x2, 0x8
BAD_PANELS_AT = 2.0

GREETING_TEXT, TALK_TEXT = 3334, 3335
TEXTS = {
    GREETING_TEXT: ("Well met, $N. The roads are long; the boars are many.", "Well met, $N."),
    TALK_TEXT: ("This land was quiet once. Ask me for work, $Gsir:madam;.", ""),
}
OPTION_FLIGHT, OPTION_TALK = 0, 1
# The services the steward offers besides: each option is answered by the module of
# its window (this module answers only the talk).
OPTION_BANKER, OPTION_AUCTIONEER, OPTION_TRAINER, OPTION_STABLE = 2, 3, 4, 5
OPTION_REGISTRAR, OPTION_TABARD, OPTION_BATTLEMASTER = 6, 7, 8
OPTIONS = ((OPTION_FLIGHT, 2, "Show me where I can fly."), (OPTION_TALK, 0, "Tell me of this land."),
           (OPTION_BANKER, 6, "I would like to check my deposit box."),
           (OPTION_AUCTIONEER, 0, "I would like to see the auctions."),
           (OPTION_TRAINER, 3, "Teach me."), (OPTION_STABLE, 0, "I would like to stable my pet."),
           (OPTION_REGISTRAR, 7, "How do I form a guild?"), (OPTION_TABARD, 8, "I want to design a guild tabard."),
           (OPTION_BATTLEMASTER, 9, "I would like to go to the battleground."))

QUEST_TUSKS, QUEST_LETTER = 4001, 4002
QUEST_STATUS_NEW, QUEST_STATUS_DONE = 2, 4
QUESTS = ((QUEST_TUSKS, QUEST_STATUS_NEW, 1, "Tusks for the Steward"),
          (QUEST_LETTER, QUEST_STATUS_DONE, 1, "The Steward's Letter"))
TUSKS_TEXT = "The boars ahead grow bold, $N. Bring me their tusks."
TUSKS_OBJECTIVES = "Bring 3 boar tusks to the Sample Steward."
# The tusks' reward item as the quest log lists it, and the tusks its objective asks for.
TUSKS_LOG_REWARDS = ((P.ITEM_ENTRY_TUSK, 1),)
TUSKS_WANTED = ((P.ITEM_ENTRY_TUSK, 3),)
TUSKS_MONEY = 500
LETTER_PROGRESS = "Have you brought my letter?"
LETTER_REWARD = "My letter! Choose your reward, $N."
LETTER_MONEY = 250
GIVER_STATUS_REWARD = 5

# Item lists: (item, count, display).
TUSKS_REWARDS = ((P.ITEM_ENTRY_TUSK, 1, P.ITEM_DISPLAY_TUSK),)
LETTER_CHOICES = ((P.ITEM_ENTRY_APPLE, 5, P.ITEM_DISPLAY_APPLE), (P.ITEM_ENTRY_WATER, 5, P.ITEM_DISPLAY_WATER))
# The rewards' records are the services' own (the merchant buys them back at their price).
ITEMS = {entry: SERVICE_ITEMS[entry] for entry in (P.ITEM_ENTRY_TUSK, P.ITEM_ENTRY_APPLE, P.ITEM_ENTRY_WATER)}

CMSG_ITEM_QUERY_SINGLE, SMSG_ITEM_QUERY_SINGLE_RESPONSE = 86, 88
SMSG_CREATURE_QUERY_RESPONSE = 97
CMSG_GOSSIP_HELLO, CMSG_GOSSIP_SELECT_OPTION, SMSG_GOSSIP_MESSAGE, SMSG_GOSSIP_COMPLETE = 377, 378, 379, 380
CMSG_QUEST_QUERY, SMSG_QUEST_QUERY_RESPONSE = 92, 93
CMSG_NPC_TEXT_QUERY, SMSG_NPC_TEXT_UPDATE = 381, 382
CMSG_QUESTGIVER_STATUS_QUERY, SMSG_QUESTGIVER_STATUS = 384, 385
CMSG_QUESTGIVER_HELLO, SMSG_QUESTGIVER_QUEST_LIST, CMSG_QUESTGIVER_QUERY_QUEST = 386, 387, 388
SMSG_QUESTGIVER_QUEST_DETAILS, CMSG_QUESTGIVER_ACCEPT_QUEST, CMSG_QUESTGIVER_COMPLETE_QUEST = 390, 391, 392
SMSG_QUESTGIVER_REQUEST_ITEMS, CMSG_QUESTGIVER_REQUEST_REWARD, SMSG_QUESTGIVER_OFFER_REWARD = 393, 394, 395
CMSG_QUESTGIVER_CHOOSE_REWARD, SMSG_QUESTGIVER_QUEST_COMPLETE = 396, 399
SMSG_GOSSIP_POI = 546

TYPE_UNIT = 3
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE = 20, 26, 32, 33
UNIT_FIELD_DISPLAYID, UNIT_NPC_FLAGS = 134, 147


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def cstr(text):
    return text.encode("latin-1") + b"\0"


def item_list(items):
    return struct.pack("<I", len(items)) + b"".join(struct.pack("<III", *item) for item in items)


def gossip_message(text_id, options, quests):
    body = struct.pack("<QII", STEWARD_GUID, text_id, len(options))
    body += b"".join(struct.pack("<II", option, icon) + cstr(text) for option, icon, text in options)
    body += struct.pack("<I", len(quests))
    body += b"".join(struct.pack("<III", quest, status, level) + cstr(title) for quest, status, level, title in quests)
    return body


def npc_text(text_id):
    male, female = TEXTS[text_id]
    body = struct.pack("<I", text_id)
    for alternative in range(8):
        weight = 1.0 if alternative == 0 else 0.0
        texts = (male, female) if alternative == 0 else ("", "")
        body += struct.pack("<f", weight) + cstr(texts[0]) + cstr(texts[1]) + struct.pack("<I", 0) + bytes(24)
    return body


def quest_list(quests):
    body = struct.pack("<Q", STEWARD_GUID) + cstr("Greetings. What brings you here?") + struct.pack("<IIB", 0, 0,
                                                                                                   len(quests))
    return body + b"".join(struct.pack("<III", q, status, level) + cstr(title) for q, status, level, title in quests)


def details(quest, title, choices):
    return (struct.pack("<QI", STEWARD_GUID, quest) + cstr(title) + cstr(TUSKS_TEXT) + cstr(TUSKS_OBJECTIVES)
            + struct.pack("<I", 0) + item_list(choices) + item_list(TUSKS_REWARDS)
            + struct.pack("<III", TUSKS_MONEY, 0, 0))


def offer_reward(quest, title, choices):
    return (struct.pack("<QI", STEWARD_GUID, quest) + cstr(title) + cstr(LETTER_REWARD) + struct.pack("<II", 0, 0)
            + item_list(choices) + item_list(()) + struct.pack("<II", LETTER_MONEY, 0))


def request_items(quest, title):
    return (struct.pack("<QI", STEWARD_GUID, quest) + cstr(title) + cstr(LETTER_PROGRESS)
            + struct.pack("<IIII", 0, 0, 0, 0) + item_list(()) + struct.pack("<4I", 1, 1, 1, 1))


def creature_answer():
    # Name, three empty names, an empty subname; flags, type 7 (humanoid), family,
    # classification, pet personality, value.
    return struct.pack("<I", STEWARD_ENTRY) + cstr(STEWARD_NAME) + b"\0\0\0\0" + struct.pack("<6I", 0, 7, 0, 0, 0, 0)


class Quests(WorldModule):
    """The steward's gossip and quests of one world connection."""

    label = "quests"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.progress = character.progress
        self.purse = character.purse
        self.move_block, self.create_block, self.values = builders
        place, facing = (spawn["x"], spawn["y"], spawn["z"]), spawn["facing"]
        self.place = sample_world.left_of(sample_world.ahead(place, facing, STEWARD_AHEAD), facing, -STEWARD_RIGHT)
        # Facing back to the spawn.
        self.facing = math.atan2(place[1] - self.place[1], place[0] - self.place[0])
        # test_world_services.Services, which gives the chosen reward item.
        self.quests_services = None

    def steward_block(self):
        fields = {OBJECT_FIELD_ENTRY: STEWARD_ENTRY, OBJECT_FIELD_SCALE_X: f32(STEWARD_SCALE), UNIT_FIELD_HEALTH: 100,
                  UNIT_FIELD_MAXHEALTH: 100, UNIT_FIELD_LEVEL: STEWARD_LEVEL,
                  UNIT_FIELD_FACTIONTEMPLATE: P.MERCHANT_FACTION, UNIT_FIELD_DISPLAYID: STEWARD_DISPLAY,
                  UNIT_NPC_FLAGS: NPCFLAG_GOSSIP | NPCFLAG_QUESTGIVER | NPCFLAG_FLIGHTMASTER}
        x, y, z = self.place
        return self.create_block(STEWARD_GUID, TYPE_UNIT, self.move_block(x, y, z, facing=self.facing), fields)

    def create_blocks(self):
        # The record first, so the client never asks for it (the moves module answers
        # creature queries it does not know as not found).
        self.send(SMSG_CREATURE_QUERY_RESPONSE, creature_answer())
        if self.mode in ("steward_late", "no_steward"):
            return []
        self.say("the steward at (%.1f, %.1f)" % self.place[:2])
        return [self.steward_block()]

    def cue(self, word):
        if word == "arrive" and self.mode == "steward_late":
            self.arrive()

    def after_login(self):
        if self.mode == "bad_panels":
            self.later(BAD_PANELS_AT, self.send_bad_messages)

    def arrive(self):
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + self.steward_block())
        self.say("the steward arrives at (%.1f, %.1f)" % self.place[:2])

    def stop(self):
        self.stopped.set()

    def send_bad_messages(self):
        options = [(i, 11 if i == 3 else 0, "Option %d" % i) for i in range(17)]
        quests = [(5000 + i, 2, 1, "Quest %d" % i) for i in range(9)]
        choices = [LETTER_CHOICES[i % 2] for i in range(7)]
        whole_gossip = gossip_message(GREETING_TEXT, OPTIONS, QUESTS)
        whole_details = details(QUEST_TUSKS, "Cut", ())
        whole_reward = offer_reward(QUEST_LETTER, "Cut", LETTER_CHOICES)
        for label, opcode, body in (
                ("17 options and 9 quests", SMSG_GOSSIP_MESSAGE, gossip_message(GREETING_TEXT, options, quests)),
                ("a quest list of 9", SMSG_QUESTGIVER_QUEST_LIST, quest_list(quests)),
                ("details with 7 choices", SMSG_QUESTGIVER_QUEST_DETAILS, details(QUEST_TUSKS, "Seven", choices)),
                ("a reward of 7 choices", SMSG_QUESTGIVER_OFFER_REWARD, offer_reward(QUEST_LETTER, "Seven", choices)),
                ("a cut gossip message", SMSG_GOSSIP_MESSAGE, whole_gossip[:len(whole_gossip) // 2]),
                ("a gossip message of 2^32 - 1 options", SMSG_GOSSIP_MESSAGE,
                 struct.pack("<QII", STEWARD_GUID, GREETING_TEXT, 0xFFFFFFFF)),
                ("cut details", SMSG_QUESTGIVER_QUEST_DETAILS, whole_details[:len(whole_details) - 5]),
                ("a cut reward offer", SMSG_QUESTGIVER_OFFER_REWARD, whole_reward[:len(whole_reward) // 2]),
                ("a cut gossip point", SMSG_GOSSIP_POI, struct.pack("<Iff", 0, 1.0, 2.0))):
            self.send(opcode, body)
            self.say("bad panels: %s" % label)
        self.send(SMSG_GOSSIP_COMPLETE, b"")

    def send_gossip(self, text_id):
        self.send(SMSG_GOSSIP_MESSAGE, gossip_message(text_id, OPTIONS, QUESTS))
        self.say("gossip %d: %d options, %d quests" % (text_id, len(OPTIONS), len(QUESTS)))

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) >= 12 else None
        if opcode == CMSG_QUEST_QUERY and len(body) >= 8 and struct.unpack("<I", body[4:8])[0] == QUEST_TUSKS:
            self.say("quest query %d: %s" % (QUEST_TUSKS, QUESTS[0][3]))
            self.send(SMSG_QUEST_QUERY_RESPONSE, quest_answer(QUEST_TUSKS, QUESTS[0][3], TUSKS_OBJECTIVES, TUSKS_TEXT,
                                                              (), TUSKS_LOG_REWARDS, TUSKS_WANTED))
            return True
        if opcode == CMSG_GOSSIP_HELLO and guid is not None:
            self.say("gossip hello %#x" % guid)
            if guid == STEWARD_GUID:
                self.send_gossip(GREETING_TEXT)
            return True
        if opcode == CMSG_GOSSIP_SELECT_OPTION and len(body) == 16:
            option = struct.unpack("<I", body[12:16])[0]
            if guid != STEWARD_GUID or option != OPTION_TALK:
                # The flight master's and the services' options are their modules'.
                return False
            self.say("gossip option %d of %#x" % (option, guid))
            self.send_gossip(TALK_TEXT)
            return True
        if opcode == CMSG_NPC_TEXT_QUERY and len(body) >= 8:
            text_id = struct.unpack("<I", body[4:8])[0]
            self.say("npc text query %d" % text_id)
            self.send(SMSG_NPC_TEXT_UPDATE,
                      npc_text(text_id) if text_id in TEXTS else struct.pack("<I", text_id | 0x80000000))
            return True
        if opcode == CMSG_QUESTGIVER_STATUS_QUERY and guid == STEWARD_GUID:
            self.say("quest giver status query %#x" % guid)
            self.send(SMSG_QUESTGIVER_STATUS, struct.pack("<QI", guid, GIVER_STATUS_REWARD))
            return True
        if opcode == CMSG_QUESTGIVER_HELLO and guid == STEWARD_GUID:
            self.say("quest giver hello %#x" % guid)
            self.send(SMSG_QUESTGIVER_QUEST_LIST, quest_list(QUESTS))
            return True
        if opcode in (CMSG_QUESTGIVER_QUERY_QUEST, CMSG_QUESTGIVER_ACCEPT_QUEST, CMSG_QUESTGIVER_COMPLETE_QUEST,
                      CMSG_QUESTGIVER_REQUEST_REWARD) and len(body) == 16 and guid == STEWARD_GUID:
            return self.quest_request(opcode, guid, struct.unpack("<I", body[12:16])[0])
        if opcode == CMSG_QUESTGIVER_CHOOSE_REWARD and len(body) == 20 and guid == STEWARD_GUID:
            quest, choice = struct.unpack("<II", body[12:20])
            self.say("choose reward: giver %#x, quest %d, choice %d" % (guid, quest, choice))
            item, count, _ = LETTER_CHOICES[choice] if choice < len(LETTER_CHOICES) else (0, 0, 0)
            # The completion lists the quest's own reward items, which the letter has none
            # of: the client announces the chosen one from its quest frame.
            self.send(SMSG_QUESTGIVER_QUEST_COMPLETE, struct.pack("<IIIII", quest, 0, 0, LETTER_MONEY, 0))
            # The money and the item the completion announces are the player's.
            self.say("reward money %d (money %d)" % (LETTER_MONEY, self.pay(self.player, self.purse, LETTER_MONEY)))
            if item and self.quests_services:
                self.quests_services.give_item(item, looted=False, count=count)
                self.say("reward item %d x%d given" % (item, count))
            return True
        if opcode == CMSG_ITEM_QUERY_SINGLE and len(body) >= 8:
            item = ITEMS.get(struct.unpack("<I", body[4:8])[0])
            if item is None:
                return False
            self.say("item query %d: %s" % (item.entry, item.name.decode("latin-1")))
            self.send(SMSG_ITEM_QUERY_SINGLE_RESPONSE, item.answer())
            return True
        return False

    def quest_request(self, opcode, guid, quest):
        if opcode == CMSG_QUESTGIVER_QUERY_QUEST:
            self.say("query quest: giver %#x, quest %d" % (guid, quest))
            if quest == QUEST_TUSKS:
                self.send(SMSG_QUESTGIVER_QUEST_DETAILS, details(QUEST_TUSKS, QUESTS[0][3], ()))
        elif opcode == CMSG_QUESTGIVER_ACCEPT_QUEST:
            self.say("accept quest: giver %#x, quest %d" % (guid, quest))
            if quest == QUEST_TUSKS:
                # The accepted quest in the log's second slot (the first holds the log's own).
                with self.progress.lock:
                    self.progress.quest_log[1] = (QUEST_TUSKS, 0)
                self.set_fields(self.player, {PLAYER_QUEST_LOG + 3: QUEST_TUSKS, PLAYER_QUEST_LOG + 4: 0,
                                              PLAYER_QUEST_LOG + 5: 0})
        elif opcode == CMSG_QUESTGIVER_COMPLETE_QUEST:
            self.say("complete quest: giver %#x, quest %d" % (guid, quest))
            if quest == QUEST_LETTER:
                self.send(SMSG_QUESTGIVER_REQUEST_ITEMS, request_items(QUEST_LETTER, QUESTS[1][3]))
        else:
            self.say("request reward: giver %#x, quest %d" % (guid, quest))
            if quest == QUEST_LETTER:
                self.send(SMSG_QUESTGIVER_OFFER_REWARD, offer_reward(QUEST_LETTER, QUESTS[1][3], LETTER_CHOICES))
        return True
