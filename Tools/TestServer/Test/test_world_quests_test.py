#!/usr/bin/env python3
"""The test world's steward module on its own: its block, the gossip and quest answers
as the client reads them, the requests it leaves to others and mode bad_panels.

  test_world_quests_test.py
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_quests as quests  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def cstr(data, at):
    end = data.index(b"\0", at)
    return data[at:end].decode("latin-1"), end + 1


def parse_gossip(body):
    npc, text_id, count = struct.unpack_from("<QII", body)
    at, options = 16, []
    for _ in range(count):
        option, icon = struct.unpack_from("<II", body, at)
        text, at = cstr(body, at + 8)
        options.append((option, icon, text))
    (count,), at = struct.unpack_from("<I", body, at), at + 4
    quest_rows = []
    for _ in range(count):
        quest, status, level = struct.unpack_from("<III", body, at)
        title, at = cstr(body, at + 12)
        quest_rows.append((quest, status, level, title))
    return npc, text_id, options, quest_rows, at == len(body)


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        return quests.Quests(lambda opcode, payload: sent.append((opcode, payload)),
                             lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN, player, mode,
                             (test_world.move_block, test_world.create_block, test_world.values))

    world = make("world")
    (block,) = world.create_blocks()
    check(struct.unpack_from("<BQB", block) == (2, quests.STEWARD_GUID, quests.TYPE_UNIT), "the steward's block")
    check(sent[0][0] == quests.SMSG_CREATURE_QUERY_RESPONSE and quests.STEWARD_NAME.encode() in sent[0][1],
          "the steward's record goes first")
    x, y = struct.unpack_from("<2f", block, 18)
    s = test_world.SPAWN
    ahead = (x - s["x"]) * math.cos(s["facing"]) + (y - s["y"]) * math.sin(s["facing"])
    check(abs(ahead - quests.STEWARD_AHEAD) < 1e-3, "the steward 6 yards ahead")

    def request(opcode, body=b""):
        del sent[:]
        handled = world.handle(opcode, struct.pack("<I", opcode) + body)
        return handled, [o for o, _ in sent]

    guid = struct.pack("<Q", quests.STEWARD_GUID)
    handled, ops = request(quests.CMSG_GOSSIP_HELLO, guid)
    check(handled and ops == [quests.SMSG_GOSSIP_MESSAGE], "the gossip hello")
    npc, text_id, options, quest_rows, whole = parse_gossip(sent[0][1])
    check(npc == quests.STEWARD_GUID and text_id == quests.GREETING_TEXT and whole, "the gossip's fields")
    check([icon for _, icon, _ in options] == [2, 0, 6, 0, 3, 0, 7, 8, 9] and [q[1] for q in quest_rows] == [2, 4],
          "nine options (taxi, talk, the services) and quests of status 2 and 4")
    for option in (quests.OPTION_FLIGHT, quests.OPTION_BANKER, quests.OPTION_BATTLEMASTER):
        handled, _ = request(quests.CMSG_GOSSIP_SELECT_OPTION, guid + struct.pack("<I", option))
        check(not handled, "option %d is left to its window's module" % option)
    handled, ops = request(quests.CMSG_GOSSIP_SELECT_OPTION, guid + struct.pack("<I", quests.OPTION_TALK))
    check(handled and ops == [quests.SMSG_GOSSIP_MESSAGE], "the talk option")
    handled, ops = request(quests.CMSG_NPC_TEXT_QUERY, struct.pack("<I", quests.GREETING_TEXT) + guid)
    check(handled and ops == [quests.SMSG_NPC_TEXT_UPDATE] and len(sent[0][1]) > 4 + 8 * 36, "the greeting's text")
    handled, _ = request(quests.CMSG_NPC_TEXT_QUERY, struct.pack("<I", 99) + guid)
    check(struct.unpack_from("<I", sent[0][1])[0] == 99 | 0x80000000, "an unknown text is not found")
    handled, ops = request(quests.CMSG_QUESTGIVER_QUERY_QUEST, guid + struct.pack("<I", quests.QUEST_TUSKS))
    check(ops == [quests.SMSG_QUESTGIVER_QUEST_DETAILS], "the tusks' details")
    del said[:]
    handled, ops = request(quests.CMSG_QUESTGIVER_ACCEPT_QUEST, guid + struct.pack("<I", quests.QUEST_TUSKS))
    check(handled and ops == [quests.SMSG_UPDATE_OBJECT] and said == ["quests: accept quest: giver %#x, quest %d"
                                                                    % (quests.STEWARD_GUID, quests.QUEST_TUSKS)],
          "the accept logged and the quest put in the log")
    handled, ops = request(quests.CMSG_QUEST_QUERY, struct.pack("<I", quests.QUEST_TUSKS))
    check(handled and ops == [quests.SMSG_QUEST_QUERY_RESPONSE], "the accepted quest's record")
    handled, _ = request(quests.CMSG_QUEST_QUERY, struct.pack("<I", 7101))
    check(not handled, "another quest's record is left to the quest log's module")
    handled, ops = request(quests.CMSG_QUESTGIVER_COMPLETE_QUEST, guid + struct.pack("<I", quests.QUEST_LETTER))
    check(ops == [quests.SMSG_QUESTGIVER_REQUEST_ITEMS] and sent[0][1].endswith(struct.pack("<4I", 1, 1, 1, 1)),
          "the letter's progress, completable")
    handled, ops = request(quests.CMSG_QUESTGIVER_REQUEST_REWARD, guid + struct.pack("<I", quests.QUEST_LETTER))
    check(ops == [quests.SMSG_QUESTGIVER_OFFER_REWARD], "the letter's reward offer")
    money = player.purse.copper
    given = []

    class Services:
        def give_item(self, entry, looted, count=1):
            given.append((entry, looted, count))

    world.quests_services = Services()
    handled, ops = request(quests.CMSG_QUESTGIVER_CHOOSE_REWARD, guid + struct.pack("<II", quests.QUEST_LETTER, 1))
    check(ops == [quests.SMSG_QUESTGIVER_QUEST_COMPLETE, test_world.SMSG_UPDATE_OBJECT], "the turn-in")
    check(struct.unpack_from("<I", sent[0][1], 12)[0] == quests.LETTER_MONEY
          and player.purse.copper == money + quests.LETTER_MONEY
          and sent[1][1].endswith(struct.pack("<I", money + quests.LETTER_MONEY)),
          "the reward's money is the player's, and the money field says so")
    entry, count, _ = quests.LETTER_CHOICES[1]
    # The chosen item is given once, and not listed with the quest's own rewards: the
    # client announces the choice itself, so a listed one would be announced twice.
    check(struct.unpack_from("<I", sent[0][1], 16)[0] == 0 and len(sent[0][1]) == 20
          and given == [(entry, False, count)], "the completion lists no reward item, the chosen one given %r" % given)
    del given[:]
    request(quests.CMSG_QUESTGIVER_CHOOSE_REWARD, guid + struct.pack("<II", quests.QUEST_LETTER, 7))
    check(given == [], "a choice past the offer gives an item %r" % given)
    world.stop()

    late = make("steward_late")
    check(late.create_blocks() == [], "a late steward is not in the login's blocks")
    late.stop()
    bad = make("bad_panels")
    del sent[:]
    bad.send_bad_messages()
    labels = [text for text in said if text.startswith("quests: bad panels: ")]
    check(len(labels) == 9, "the bad panel messages logged")
    _, _, options, quest_rows, _ = parse_gossip(sent[0][1])
    check(len(options) == 17 and len(quest_rows) == 9, "17 options and 9 quests")
    bad.stop()
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
