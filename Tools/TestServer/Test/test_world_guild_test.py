#!/usr/bin/env python3
"""The test world's guild module on its own: the steward's registrar flags, the roster
as the client reads it, the registrar, tabard and battlemaster options, the charter
bought and signed, the mirror's duel after a join, and mode bad_trainer_guild.

  test_world_guild_test.py
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_guild as guild  # noqa: E402
import test_world_quests as quests  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def cstr(data, at):
    end = data.index(b"\0", at)
    return data[at:end].decode("latin-1"), end + 1


def parse_roster(body):
    count = struct.unpack_from("<I", body)[0]
    motd, at = cstr(body, 4)
    ranks = struct.unpack_from("<I", body, at)[0]
    at += 4 + 4 * ranks
    members = []
    for _ in range(count):
        guid, online = struct.unpack_from("<QB", body, at)
        name, at = cstr(body, at + 9)
        rank, level, cls, zone = struct.unpack_from("<IBBI", body, at)
        at += 10
        if online:
            extra = body[at]
            at += 1
        else:
            extra = struct.unpack_from("<f", body, at)[0]
            at += 4
        public, at = cstr(body, at)
        officer, at = cstr(body, at)
        members.append((name, online, rank, extra, public, officer))
    return motd, ranks, members, at == len(body)


def main():
    sent, said, timers = [], [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        module = guild.Guild(lambda opcode, payload: sent.append((opcode, payload)),
                             lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN, player, mode,
                             (test_world.move_block, test_world.create_block, test_world.values))
        module.later = lambda seconds, action, *args: timers.append((seconds, action, args))
        return module

    world = make("world")
    check(world.create_blocks() == [], "no blocks of its own")

    def request(opcode, body=b""):
        del sent[:]
        handled = world.handle(opcode, struct.pack("<I", opcode) + body)
        return handled, [o for o, _ in sent]

    handled, ops = request(guild.CMSG_GUILD_ROSTER)
    check(handled and ops == [guild.SMSG_GUILD_ROSTER], "the roster request")
    motd, ranks, members, whole = parse_roster(sent[0][1])
    check(whole and ranks == 6 and len(members) == 5, "five members, six ranks, nothing left over")
    check(sum(1 for m in members if m[1]) == 2, "two online")
    days = [m[3] for m in members if not m[1]]
    check(any(abs(d - 400.5) < 1e-3 for d in days), "one 400.5 days away")
    notes = {m[0]: (m[4], m[5]) for m in members}
    check(notes["Alder"] == ("Founder", "Keeps the bank") and notes["Cedar"] == ("Long gone", "")
          and notes["Birch"] == ("", ""), "the members' notes: %r" % notes)
    # A note set is kept: the roster comes again with it, and with it later.
    for opcode, body, public, officer in (
            (guild.CMSG_GUILD_SET_PUBLIC_NOTE, b"Birch\0Healer\0", "Healer", ""),
            (guild.CMSG_GUILD_SET_OFFICER_NOTE, b"Birch\0Trusted\0", "Healer", "Trusted"),
            (guild.CMSG_GUILD_SET_PUBLIC_NOTE, b"Birch\0\0", "", "Trusted")):
        handled, ops = request(opcode, body)
        members = parse_roster(sent[0][1])[2] if ops == [guild.SMSG_GUILD_ROSTER] else []
        birch = [m[4:] for m in members if m[0] == "Birch"]
        check(handled and birch == [(public, officer)], "Birch's notes after %r: %r" % (body, birch))
    check("guild: set public note: member Birch, note 'Healer'" in said, "the note logged with its fields")
    handled, ops = request(guild.CMSG_GUILD_ROSTER)
    check([m[4:] for m in parse_roster(sent[0][1])[2] if m[0] == "Birch"] == [("", "Trusted")], "the notes kept")
    handled, ops = request(guild.CMSG_GUILD_SET_PUBLIC_NOTE, b"Nobody\0Hi\0")
    check(handled and ops == [] and said[-1] == "guild: no member Nobody", "a note for no member")

    steward = struct.pack("<Q", quests.STEWARD_GUID)
    for option, opcodes in ((quests.OPTION_REGISTRAR, [guild.SMSG_UPDATE_OBJECT] * 2 + [guild.SMSG_PETITION_SHOWLIST]),
                            (quests.OPTION_TABARD, [guild.MSG_TABARDVENDOR_ACTIVATE]),
                            (quests.OPTION_BATTLEMASTER, [guild.SMSG_BATTLEFIELD_LIST])):
        handled, ops = request(guild.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", option))
        check(handled and ops == [guild.SMSG_GOSSIP_COMPLETE] + opcodes, "option %d answered" % option)
    for option in (quests.OPTION_TALK, quests.OPTION_TRAINER):
        handled, _ = request(guild.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", option))
        check(not handled, "option %d left to its module" % option)
    request(guild.CMSG_BATTLEFIELD_LIST, steward)
    guid, count = struct.unpack_from("<QI", sent[0][1])
    check(count == 2 and len(sent[0][1]) == 12 + 9 * 2, "two battlefields")

    record = (struct.pack("<IQ", 0, 0) + b"Wardens\0\0" + b"\0" * 32 + b"\0\0" + b"\0" * 8
              + struct.pack("<I", 0) + struct.pack("<I", 1))
    # Too little money by one copper: no charter; the cost exactly: bought, nothing left.
    player.purse.copper = guild.CHARTER_COST - 1
    handled, ops = request(guild.CMSG_PETITION_BUY, steward + record)
    check(handled and ops == [] and player.purse.copper == guild.CHARTER_COST - 1, "a charter beyond the money")
    player.purse.copper = guild.CHARTER_COST
    handled, ops = request(guild.CMSG_PETITION_BUY, steward + record)
    check(handled and ops == [guild.SMSG_UPDATE_OBJECT, guild.SMSG_PETITION_SHOW_SIGNATURES], "the charter bought and shown")
    check(player.purse.copper == 0 and sent[0][1].endswith(struct.pack("<I", 0)),
          "the charter's cost leaves the player's money, and the money field says so")
    check("guild name 'Wardens', offer index 1" in " ".join(said), "the purchase logged with its fields")
    handled, ops = request(guild.CMSG_PETITION_QUERY, struct.pack("<IQ", guild.PETITION_ID, 0))
    check(ops == [guild.SMSG_PETITION_QUERY_RESPONSE] and b"Wardens\0" in sent[0][1], "the charter's record")
    # The record carries its id once, then its owner and its title.
    check(struct.unpack_from("<iQ", sent[0][1]) == (guild.PETITION_ID, player.guid)
          and sent[0][1][12:20] == b"Wardens\0", "the record begins with its id and owner")
    request(guild.CMSG_PETITION_QUERY, struct.pack("<IQ", 5, 0))
    check(sent[0][1] == struct.pack("<i", -5), "an unknown petition is answered with its id negated")

    del timers[:]
    handled, ops = request(guild.CMSG_BATTLEFIELD_JOIN, steward + struct.pack("<I", 6811))
    check(handled and ops == [guild.SMSG_BATTLEFIELD_WIN] and len(timers) == 1, "the join: a win, then the duel")
    del sent[:]
    timers.pop()[1]()
    check([o for o, _ in sent] == [guild.SMSG_DUEL_REQUESTED], "the mirror challenges")
    handled, _ = request(guild.CMSG_DUEL_ACCEPTED, struct.pack("<Q", guild.ARBITER_GUID))
    check(handled and timers, "the accept logged")
    del sent[:]
    timers.pop()[1]()
    check([o for o, _ in sent] == [guild.SMSG_DUEL_WINNER, guild.SMSG_DUEL_COMPLETE], "the winner, then the end")
    check(sent[0][1] == b"\0Alpha\0Mirror\0", "the winner's names")

    del sent[:], said[:]
    bad = make("bad_trainer_guild")
    bad.after_login()
    timers.pop()[1]()
    check(len(sent) == 7 and len(said) == 7, "seven bad messages, each logged")
    _, ranks, members, whole = parse_roster(sent[0][1])
    check(ranks == 11 and members[0][2] == 12 and members[0][3] == 7 and math.isnan(members[1][3]),
          "11 ranks, rank index 12, group status 7, NaN days")
    check(struct.unpack_from("<I", sent[3][1], 8)[0] == 0x80000000, "a battlefield count of 2^31")

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
