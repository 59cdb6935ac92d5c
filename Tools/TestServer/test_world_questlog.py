"""The test world's quest log and party: a quest the player holds from the login, the
server's time, and a party of the player and the mirror.

- At the login: the player's quest-log slots as the character keeps them
  (test_world_module.Progress; a new one holds QUEST_ID in slot 0, one of its three
  boars slain); each boar the player kills while it is there (test_world_combat
  calls creature_killed) counts in the slot, is kept and comes as
  SMSG_QUESTUPDATE_ADD_KILL, up to the three; and SMSG_GROUP_LIST makes the mirror the player's one party member
  (the player leads, free for all).
- CMSG_QUEST_QUERY of QUEST_ID: its record (the Errands category, level 3, three
  boars to slay, two reward items); other quests are left to the other modules.
- CMSG_QUERY_TIME: SMSG_QUERY_TIME_RESPONSE with the server's clock.
- MSG_LOOKING_FOR_GROUP (the client's query): the value 0 back.
- CMSG_QUESTLOG_REMOVE_QUEST empties the slot (kept so); CMSG_PUSHQUESTTOPARTY,
  CMSG_SET_LOOKING_FOR_GROUP, CMSG_LOOT_METHOD and CMSG_GROUP_DISBAND are logged.

Mode bad_panels: after the login, the log's and the party's messages cut short and
with their counts at the largest (bad_messages lists them).

Every request gets one decoded log line ("questlog: ...").
"""
import os
import struct
import sys
import time

from test_world_module import WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_world  # noqa: E402

CMSG_QUEST_QUERY, SMSG_QUEST_QUERY_RESPONSE = 92, 93
CMSG_LOOT_METHOD, CMSG_GROUP_DISBAND = 122, 123
SMSG_GROUP_LIST = 125
CMSG_QUESTLOG_REMOVE_QUEST = 402
SMSG_QUESTUPDATE_ADD_KILL = 407
CMSG_PUSHQUESTTOPARTY = 411
CMSG_QUERY_TIME, SMSG_QUERY_TIME_RESPONSE = 460, 461
MSG_LOOKING_FOR_GROUP, CMSG_SET_LOOKING_FOR_GROUP = 509, 510
UPDATETYPE_VALUES = 0
# The player's quest-log words: PLAYER_QUEST_LOG_1_1 (word 540 of the player level).
PLAYER_QUEST_LOG = 164 + 540

QUEST_ID = 7101
QUEST_TITLE = "Boars of the Vale"
QUEST_SORT = -1  # the sample's QuestSort "Errands"
QUEST_LEVEL = 3
QUEST_TYPE = 1  # QuestInfo "Group"
QUEST_BOARS = 3
QUEST_BOARS_SLAIN = 1
BOAR_ENTRY = 28
REWARD_ITEMS = ((3001, 1), (3002, 2))
BAD_PANELS_AT = 2.5


def cstr(text):
    return text.encode() + b"\0"


def quest_answer(quest=QUEST_ID, title=QUEST_TITLE, objective="Slay three boars.",
                 details="The boars dig up the fields, $N.", kills=((BOAR_ENTRY, QUEST_BOARS),),
                 rewards=REWARD_ITEMS, items=()):
    """SMSG_QUEST_QUERY_RESPONSE: the 14 numbers, 4 reward and 6 choice pairs, the
    point, the 4 texts, the 4 objectives (a creature and its count, an item and its
    count: KILLS and ITEMS side by side) and their 4 texts."""
    numbers = [quest, 2, QUEST_LEVEL, QUEST_SORT, QUEST_TYPE, 0, 0, 0, 0, 0, 150, 0, 0, 0x8]
    body = struct.pack("<14i", *numbers)
    rewards = list(rewards) + [(0, 0)] * (4 - len(rewards))
    for item, count in rewards + [(0, 0)] * 6:
        body += struct.pack("<ii", item, count)
    body += struct.pack("<iffi", 0, 0.0, 0.0, 0)
    body += cstr(title) + cstr(objective) + cstr(details) + cstr("")
    kills, items = list(kills) + [(0, 0)] * (4 - len(kills)), list(items) + [(0, 0)] * (4 - len(items))
    for kill, item in zip(kills, items):
        body += struct.pack("<4i", *(kill + item))
    return body + b"\0" * 4


def group_list(leader, members, method=0, master=0):
    body = struct.pack("<I", len(members))
    for name, guid, online in members:
        body += cstr(name) + struct.pack("<QB", guid, online)
    return body + struct.pack("<QBQ", leader, method, master)


class QuestLog(WorldModule):
    """The quest-log fields, the time answers and the party of one world connection."""

    label = "questlog"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.move_block, self.create_block, self.values = builders
        self.lfg = 0
        self.progress = character.progress

    @staticmethod
    def first_slots():
        """A new character's quest log: QUEST_ID in slot 0, one boar slain."""
        return {0: (QUEST_ID, QUEST_BOARS_SLAIN)}

    @staticmethod
    def slot_words(slot, quest, counts):
        at = PLAYER_QUEST_LOG + 3 * slot
        return {at: quest, at + 1: counts, at + 2: 0}

    def create_blocks(self):
        fields = {}
        with self.progress.lock:
            for slot, (quest, counts) in self.progress.quest_log.items():
                fields.update(self.slot_words(slot, quest, counts))
        if not fields:
            return []
        return [struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(fields)]

    def after_login(self):
        self.send(SMSG_GROUP_LIST, group_list(self.player, [(sample_world.MIRROR_NAME, sample_world.MIRROR_GUID, 1)]))
        self.say("the group list: %s (%#x), led by the player" % (sample_world.MIRROR_NAME, sample_world.MIRROR_GUID))
        if self.mode == "bad_panels":
            self.later(BAD_PANELS_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    def creature_killed(self, entry, guid):
        """A creature the player killed: a boar counts for the quest in slot 0."""
        with self.progress.lock:
            quest, slain = self.progress.quest_log.get(0, (0, 0))
            if entry != BOAR_ENTRY or quest != QUEST_ID or slain >= QUEST_BOARS:
                return
            slain += 1
            self.progress.quest_log[0] = (QUEST_ID, slain)
        self.set_fields(self.player, self.slot_words(0, QUEST_ID, slain))
        self.send(SMSG_QUESTUPDATE_ADD_KILL, struct.pack("<IIIIQ", QUEST_ID, entry, slain, QUEST_BOARS, guid))
        self.say("boar slain for quest %d: %d/%d" % (QUEST_ID, slain, QUEST_BOARS))

    def bad_messages(self):
        member = cstr(sample_world.MIRROR_NAME) + struct.pack("<QB", sample_world.MIRROR_GUID, 1)
        whole = group_list(self.player, [(sample_world.MIRROR_NAME, sample_world.MIRROR_GUID, 1)])
        messages = [("a group list of 2^32 - 1 members", SMSG_GROUP_LIST, struct.pack("<I", 0xFFFFFFFF) + member * 5),
                    ("a cut time answer", SMSG_QUERY_TIME_RESPONSE, b"\x01\x02"),
                    ("a cut looking-for-group value", MSG_LOOKING_FOR_GROUP, b"\x01")]
        messages += [("the group list cut to %d bytes" % n, SMSG_GROUP_LIST, whole[:n]) for n in range(len(whole))]
        # The quest record cut short, then the whole party again.
        answer = quest_answer()
        messages += [("the quest record cut to 40 bytes", SMSG_QUEST_QUERY_RESPONSE, answer[:40]),
                     ("the group list again", SMSG_GROUP_LIST, whole)]
        return messages

    def send_bad_messages(self):
        for what, opcode, body in self.bad_messages():
            self.say("bad panels: " + what)
            self.send(opcode, body)

    def handle(self, opcode, message):
        body = message[4:]  # after the opcode
        if opcode == CMSG_QUEST_QUERY and len(body) >= 4 and struct.unpack("<I", body[:4])[0] == QUEST_ID:
            self.say("quest query %d: %s" % (QUEST_ID, QUEST_TITLE))
            self.send(SMSG_QUEST_QUERY_RESPONSE, quest_answer())
        elif opcode == CMSG_QUERY_TIME:
            now = int(time.time()) & 0xFFFFFFFF
            self.say("time query: server time %d" % now)
            self.send(SMSG_QUERY_TIME_RESPONSE, struct.pack("<I", now))
        elif opcode == MSG_LOOKING_FOR_GROUP:
            self.say("looking-for-group query: %d" % self.lfg)
            self.send(MSG_LOOKING_FOR_GROUP, struct.pack("<I", self.lfg))
        elif opcode == CMSG_SET_LOOKING_FOR_GROUP and len(body) >= 4:
            self.lfg = struct.unpack("<I", body[:4])[0]
            self.say("looking for group set: %d" % self.lfg)
        elif opcode == CMSG_QUESTLOG_REMOVE_QUEST and len(body) >= 1:
            slot = body[0]
            self.say("quest log remove: slot %d" % slot)
            with self.progress.lock:
                held = self.progress.quest_log.pop(slot, None)
            if held is not None:
                self.set_fields(self.player, self.slot_words(slot, 0, 0))
        elif opcode == CMSG_PUSHQUESTTOPARTY and len(body) >= 4:
            self.say("quest pushed to the party: %d" % struct.unpack("<I", body[:4])[0])
        elif opcode == CMSG_LOOT_METHOD and len(body) >= 12:
            method, master = struct.unpack("<IQ", body[:12])
            self.say("loot method %d, master %#x" % (method, master))
        elif opcode == CMSG_GROUP_DISBAND:
            self.say("group disband")
        else:
            return False
        return True
