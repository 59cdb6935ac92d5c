"""The test world's guild roster, registrar, tabard designer, battlemaster and the
mirror player's duel:

- CMSG_GUILD_ROSTER: SMSG_GUILD_ROSTER of five members (two online, one 400.5 days
  away) and six ranks; CMSG_GUILD_SET_PUBLIC_NOTE / _OFFICER_NOTE logged with their
  fields: the member's note is kept (for this connection) and the roster sent again.
- The steward's option 6 (and CMSG_PETITION_SHOWLIST): the steward marked a registrar
  and tabard designer (NPC flags 0x100 | 0x200) and the player out of its guild
  (PLAYER_GUILDID 0: only the guildless buy a charter), then
  SMSG_PETITION_SHOWLIST of one charter; CMSG_PETITION_BUY logged with the guild name and offer index; the
  charter's cost taken from the player's money (too little: nothing more), answered by
  SMSG_PETITION_SHOW_SIGNATURES of the new charter signed by the mirror player;
  CMSG_PETITION_QUERY of it: its record; CMSG_PETITION_SIGN and MSG_PETITION_DECLINE logged.
- The steward's option 7: MSG_TABARDVENDOR_ACTIVATE.
- The steward's option 8 (and CMSG_BATTLEFIELD_LIST): SMSG_BATTLEFIELD_LIST of two
  battlefields; CMSG_BATTLEFIELD_JOIN logged, then SMSG_BATTLEFIELD_WIN and, DUEL_AFTER
  s later, the mirror player's duel challenge (SMSG_DUEL_REQUESTED); CMSG_DUEL_ACCEPTED
  logged, answered by SMSG_DUEL_WINNER (the player beats the mirror) and
  SMSG_DUEL_COMPLETE; CMSG_DUEL_CANCELLED logged.
- Mode bad_trainer_guild: BAD_AT s after the login the guild, duel and battlefield
  messages the client must clamp or drop, each logged.

Every request gets one decoded log line ("guild: ...").
"""
import os
import struct
import sys

from test_world_module import SMSG_UPDATE_OBJECT, WorldModule  # noqa: F401
from test_world_quests import OPTION_BATTLEMASTER, OPTION_REGISTRAR, OPTION_TABARD, STEWARD_GUID

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_world  # noqa: E402

CMSG_GUILD_ROSTER, SMSG_GUILD_ROSTER = 137, 138
CMSG_GUILD_SET_PUBLIC_NOTE, CMSG_GUILD_SET_OFFICER_NOTE = 562, 563
CMSG_GOSSIP_SELECT_OPTION, SMSG_GOSSIP_COMPLETE = 378, 380
CMSG_PETITION_SHOWLIST, SMSG_PETITION_SHOWLIST, CMSG_PETITION_BUY = 441, 442, 443
SMSG_PETITION_SHOW_SIGNATURES, CMSG_PETITION_SIGN, MSG_PETITION_DECLINE = 445, 446, 448
CMSG_PETITION_QUERY, SMSG_PETITION_QUERY_RESPONSE = 452, 453
MSG_TABARDVENDOR_ACTIVATE = 496
SMSG_DUEL_REQUESTED, SMSG_DUEL_COMPLETE, SMSG_DUEL_WINNER = 357, 360, 361
CMSG_DUEL_ACCEPTED, CMSG_DUEL_CANCELLED = 362, 363
CMSG_BATTLEFIELD_LIST, SMSG_BATTLEFIELD_LIST, CMSG_BATTLEFIELD_JOIN, SMSG_BATTLEFIELD_WIN = 570, 571, 572, 573
UNIT_NPC_FLAGS = 147
PLAYER_GUILDID = 164 + 4
# The steward's own flags (gossip, quest giver, flight master) and the registrar's.
STEWARD_FLAGS, NPCFLAG_PETITIONER, NPCFLAG_TABARDVENDOR = 0x1 | 0x2 | 0x8, 0x100, 0x200

RANK_RIGHTS = (0xF0FF, 0x30FF, 0x20F0, 0x2000, 0x0, 0x0)
MOTD = "Guild practice at dusk."
# (guid, online, name, rank, level, class, zone, group or days, public note, officer note)
MEMBERS = (
    (0x100000101, 1, "Alder", 0, 12, 1, 12, 1, "Founder", "Keeps the bank"),
    (0x100000102, 1, "Birch", 3, 9, 2, 12, 2, "", ""),
    (0x100000103, 0, "Cedar", 2, 10, 1, 12, 400.5, "Long gone", ""),
    (0x100000104, 0, "Dogwood", 4, 7, 1, 12, 3.25, "", ""),
    (0x100000105, 0, "Elm", 4, 8, 2, 12, 0.5, "", ""),
)
CHARTER_INDEX, CHARTER_ITEM, CHARTER_DISPLAY, CHARTER_COST = 1, 6801, 6801, 1000
CHARTER_GUID = 0x4000000000006801
PETITION_ID = 6801
BATTLEFIELDS = ((6801, 6811, 1), (6802, 6812, 0))
ARBITER_GUID = 0xF110001A91000101
DUEL_AFTER, WINNER_AFTER, BAD_AT = 2.0, 1.0, 2.0


def cstr(text):
    return text.encode() + b"\0"


def text_at(data, at):
    end = data.index(b"\0", at)
    return data[at:end].decode("latin-1"), end + 1


def roster(members=MEMBERS, rights=RANK_RIGHTS, count=None):
    body = struct.pack("<I", len(members) if count is None else count) + cstr(MOTD)
    body += struct.pack("<I", len(rights)) + b"".join(struct.pack("<I", r) for r in rights)
    for guid, online, name, rank, level, cls, zone, extra, public, officer in members:
        body += struct.pack("<QB", guid, online) + cstr(name) + struct.pack("<IBBI", rank, level, cls, zone)
        body += struct.pack("<B", int(extra)) if online else struct.pack("<f", extra)
        body += cstr(public) + cstr(officer)
    return body


def charter_list(guid):
    return struct.pack("<QB", guid, 1) + struct.pack("<5I", CHARTER_INDEX, CHARTER_ITEM, CHARTER_DISPLAY, CHARTER_COST, 1)


def battlefield_list(guid, entries=BATTLEFIELDS, count=None):
    body = struct.pack("<QI", guid, len(entries) if count is None else count)
    return body + b"".join(struct.pack("<IIB", *entry) for entry in entries)


def petition_record(owner, title):
    # The record's flags word (bit 0: a charter) and the signatures it needs.
    values = [0, 1, 9, 0, 0, 0, 0, 0]
    return (struct.pack("<IQ", PETITION_ID, owner) + cstr(title) + cstr("We the undersigned found a guild.")
            + struct.pack("<8I", *values) + struct.pack("<H", 0) + struct.pack("<2I", 0, 0)
            + struct.pack("<I", 0) + struct.pack("<I", 0))


class Guild(WorldModule):
    """The guild's and the battlemaster's answers of one world connection."""

    label = "guild"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.name = character.name.decode("latin-1")
        self.purse = character.purse
        self.move_block, self.create_block, self.values = builders
        self.charter_name = "Sample Charter"
        self.members = [list(m) for m in MEMBERS]  # the notes change

    def create_blocks(self):
        return []

    def after_login(self):
        if self.mode == "bad_trainer_guild":
            self.later(BAD_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    def send_bad_messages(self):
        eleven = [(0x100000201, 1, "Odd", 12, 5, 1, 12, 7, "", ""),
                  (0x100000202, 0, "Nan", 0, 5, 1, 12, float("nan"), "", "")]
        whole = roster()
        for label, opcode, body in (
                ("a roster of 11 ranks, rank index 12, group status 7, NaN days", SMSG_GUILD_ROSTER,
                 roster(eleven, RANK_RIGHTS + (0,) * 5)),
                ("a roster cut short", SMSG_GUILD_ROSTER, whole[:len(whole) - 7]),
                ("a roster of 2^32 - 1 members", SMSG_GUILD_ROSTER, roster((), (), 0xFFFFFFFF)),
                ("a battlefield count of 2^31", SMSG_BATTLEFIELD_LIST,
                 battlefield_list(STEWARD_GUID, BATTLEFIELDS, 0x80000000)),
                ("a cut duel request", SMSG_DUEL_REQUESTED, struct.pack("<Q", ARBITER_GUID)),
                ("a cut duel winner", SMSG_DUEL_WINNER, b"\0" + b"x" * 60),
                ("a cut duel end", SMSG_DUEL_COMPLETE, b"")):
            self.send(opcode, body)
            self.say("bad trainer guild: %s" % label)

    def send_roster(self):
        self.send(SMSG_GUILD_ROSTER, roster([tuple(m) for m in self.members]))
        self.say("roster: %d members, %d ranks, %s %.1f days away" % (len(MEMBERS), len(RANK_RIGHTS), MEMBERS[2][2],
                                                                        MEMBERS[2][7]))

    def send_charters(self, guid):
        if guid == STEWARD_GUID:
            # The client offers a charter only from a registrar: the steward (already
            # there, whenever it arrived) becomes one; and only a player outside a
            # guild buys one: the sample player leaves its guild to found another.
            self.set_fields(guid, {UNIT_NPC_FLAGS: STEWARD_FLAGS | NPCFLAG_PETITIONER | NPCFLAG_TABARDVENDOR})
            self.set_fields(self.player, {PLAYER_GUILDID: 0})
        self.send(SMSG_PETITION_SHOWLIST, charter_list(guid))
        self.say("charter offer of %#x: index %d, cost %d" % (guid, CHARTER_INDEX, CHARTER_COST))

    def send_battlefields(self, guid):
        self.send(SMSG_BATTLEFIELD_LIST, battlefield_list(guid))
        self.say("battlefields of %#x: %s" % (guid, ", ".join("map %d instance %d" % e[:2] for e in BATTLEFIELDS)))

    def challenge(self):
        self.send(SMSG_DUEL_REQUESTED, struct.pack("<QQ", ARBITER_GUID, sample_world.MIRROR_GUID))
        self.say("duel requested by %s (%#x), arbiter %#x" % (sample_world.MIRROR_NAME, sample_world.MIRROR_GUID,
                                                               ARBITER_GUID))

    def duel_won(self):
        self.send(SMSG_DUEL_WINNER, b"\0" + cstr(self.name) + cstr(sample_world.MIRROR_NAME))
        self.send(SMSG_DUEL_COMPLETE, b"\1")
        self.say("duel winner: the player knocks out %s" % sample_world.MIRROR_NAME)

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) >= 12 else None
        if opcode == CMSG_GOSSIP_SELECT_OPTION and len(body) == 16:
            option = struct.unpack("<I", body[12:16])[0]
            if guid != STEWARD_GUID or option not in (OPTION_REGISTRAR, OPTION_TABARD, OPTION_BATTLEMASTER):
                return False
            self.say("gossip option %d of %#x" % (option, guid))
            # The gossip gives way to the window.
            self.send(SMSG_GOSSIP_COMPLETE, b"")
            if option == OPTION_REGISTRAR:
                self.send_charters(guid)
            elif option == OPTION_TABARD:
                self.send(MSG_TABARDVENDOR_ACTIVATE, struct.pack("<Q", guid))
                self.say("tabard designer of %#x" % guid)
            else:
                self.send_battlefields(guid)
            return True
        if opcode == CMSG_GUILD_ROSTER:
            self.say("roster request")
            self.send_roster()
            return True
        if opcode in (CMSG_GUILD_SET_PUBLIC_NOTE, CMSG_GUILD_SET_OFFICER_NOTE) and len(body) > 4:
            name, at = text_at(body, 4)
            note, _ = text_at(body, at)
            kind = "public" if opcode == CMSG_GUILD_SET_PUBLIC_NOTE else "officer"
            self.say("set %s note: member %s, note %r" % (kind, name, note))
            member = next((m for m in self.members if m[2] == name), None)
            if member is None:
                self.say("no member %s" % name)
            else:
                member[8 if kind == "public" else 9] = note
                self.send_roster()
            return True
        if opcode == CMSG_PETITION_SHOWLIST and guid is not None:
            self.say("petition show list %#x" % guid)
            self.send_charters(guid)
            return True
        if opcode == CMSG_PETITION_BUY and guid is not None:
            return self.buy(guid, body)
        if opcode == CMSG_PETITION_QUERY and len(body) >= 8:
            petition = struct.unpack("<I", body[4:8])[0]
            self.say("petition query %d" % petition)
            # The record begins with its id; an unknown petition answers with the id negated.
            if petition != PETITION_ID:
                self.send(SMSG_PETITION_QUERY_RESPONSE, struct.pack("<i", -(petition & 0x7FFFFFFF)))
            else:
                self.send(SMSG_PETITION_QUERY_RESPONSE, petition_record(self.player, self.charter_name))
            return True
        if opcode == CMSG_PETITION_SIGN and len(body) >= 13:
            self.say("petition sign: item %#x, value %d" % (guid, body[12]))
            return True
        if opcode == MSG_PETITION_DECLINE and guid is not None:
            self.say("petition decline: item %#x" % guid)
            return True
        if opcode == CMSG_BATTLEFIELD_LIST and guid is not None:
            self.say("battlefield list %#x" % guid)
            self.send_battlefields(guid)
            return True
        if opcode == CMSG_BATTLEFIELD_JOIN and len(body) >= 16:
            instance = struct.unpack("<I", body[12:16])[0]
            self.say("battlefield join: battlemaster %#x, instance %d" % (guid, instance))
            self.send(SMSG_BATTLEFIELD_WIN, b"")
            # The sample has no battleground: the mirror player challenges instead.
            self.later(DUEL_AFTER, self.challenge)
            return True
        if opcode in (CMSG_DUEL_ACCEPTED, CMSG_DUEL_CANCELLED) and guid is not None:
            accepted = opcode == CMSG_DUEL_ACCEPTED
            self.say("duel %s: arbiter %#x" % ("accepted" if accepted else "cancelled", guid))
            if accepted and guid == ARBITER_GUID:
                self.later(WINNER_AFTER, self.duel_won)
            return True
        return False

    def buy(self, guid, body):
        # The registrar, then the charter's record: its id, owner, the guild name as
        # its title, the body, 8 words, a short, 2 words, the names and the offer index.
        try:
            _, _ = struct.unpack_from("<IQ", body, 12)
            name, at = text_at(body, 24)
            _, at = text_at(body, at)
            at += 32 + 2 + 8
            count = struct.unpack_from("<I", body, at)[0]
            at += 4
            for _ in range(count):
                _, at = text_at(body, at)
            index = struct.unpack_from("<I", body, at)[0]
        except (ValueError, struct.error):
            self.say("petition buy of %#x: malformed" % guid)
            return True
        self.say("petition buy: registrar %#x, guild name %r, offer index %d" % (guid, name, index))
        money = self.pay(self.player, self.purse, -CHARTER_COST)
        if money is None:
            self.say("petition buy refused: the charter costs %d" % CHARTER_COST)
            return True
        self.charter_name = name
        self.say("charter bought for %d (money %d)" % (CHARTER_COST, money))
        self.send(SMSG_PETITION_SHOW_SIGNATURES, struct.pack("<QQIB", CHARTER_GUID, self.player, PETITION_ID, 1)
                  + struct.pack("<QI", sample_world.MIRROR_GUID, 0))
        self.say("charter %#x signed by %s" % (CHARTER_GUID, sample_world.MIRROR_NAME))
        return True
