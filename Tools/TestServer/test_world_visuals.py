"""The test world's looks, spell visuals and guild (Tools/SampleInstall/SampleVisuals.h):

- At the login: the player's shirt (an item in the shirt slot, the start outfit's
  display) and its guild (PLAYER_GUILDID); CMSG_GUILD_QUERY of the guild answers its
  record (name, ten ranks, no tabard design), any other guild an empty record.
- GUILD_EVENT_AT s after the login: SMSG_GUILD_EVENT of the message of the day and of
  a member coming online; SPELL_VISUAL_AT s after it SMSG_PLAY_SPELL_VISUAL plays the
  sample kit on the boar.
- Mode bad_visuals: after the login, malformed guild and spell-visual messages the
  client must drop or answer soundly (bad_messages lists them; guild events of 0 and
  5 strings, 300-byte names).

Every request and message gets one decoded log line ("visuals: ...").
"""
import os
import struct
import sys

from test_world_module import WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_spells  # noqa: E402
import sample_visuals  # noqa: E402

S, V = sample_spells, sample_visuals

CMSG_GUILD_QUERY, SMSG_GUILD_QUERY_RESPONSE = 84, 85
SMSG_GUILD_INVITE, SMSG_GUILD_DECLINE, SMSG_GUILD_INFO = 131, 134, 136
SMSG_GUILD_EVENT, SMSG_GUILD_COMMAND_RESULT = 146, 147
SMSG_PLAY_SPELL_VISUAL = 497
SMSG_UPDATE_OBJECT = 169
TYPE_ITEM, UPDATETYPE_VALUES = 1, 0
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
ITEM_FIELD_OWNER, ITEM_FIELD_CONTAINED, ITEM_FIELD_STACK_COUNT = 6, 8, 14
PLAYER_GUILDID = 164 + 4
PLAYER_FIELD_INV_SLOT_HEAD = 176
SLOT_SHIRT = 3
# Guild events: the message of the day, a member online.
GUILD_EVENT_MOTD, GUILD_EVENT_SIGNED_ON = 2, 12
SHIRT = 0x4000000000000E01
GUILD_EVENT_AT, SPELL_VISUAL_AT, BAD_VISUALS_AT = 2.0, 3.0, 2.0
RANKS = [b"Leader", b"Officer", b"Veteran", b"Member", b"Initiate"] + [b""] * 5
LONG_NAME = b"N" * 300


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


def guild_event(kind, strings):
    return struct.pack("<BB", kind, len(strings)) + b"".join(text + b"\0" for text in strings)


def guild_record(guild):
    """The guild record SMSG_GUILD_QUERY_RESPONSE carries: the sample guild's, or an
    empty one for another id. -1: no emblem chosen."""
    if guild != V.GUILD_ID:
        return struct.pack("<I", guild) + b"\0" * 11 + struct.pack("<5i", 0, 0, 0, 0, 0)
    return (struct.pack("<I", guild) + V.GUILD_NAME.encode() + b"\0" + b"".join(r + b"\0" for r in RANKS)
            + struct.pack("<5i", -1, -1, -1, -1, -1))


class Visuals(WorldModule):
    """The looks, guild and spell visuals of one world connection."""

    label = "visuals"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.spawn = (spawn["x"], spawn["y"], spawn["z"])
        self.move_block, self.create_block, self.values = builders

    def create_blocks(self):
        """The shirt and the player's shirt slot and guild."""
        fields = {OBJECT_FIELD_ENTRY: V.ITEM_ENTRY_SHIRT, OBJECT_FIELD_SCALE_X: f32(1.0), ITEM_FIELD_STACK_COUNT: 1}
        fields.update(guid_words(ITEM_FIELD_OWNER, self.player))
        fields.update(guid_words(ITEM_FIELD_CONTAINED, self.player))
        player = {PLAYER_GUILDID: V.GUILD_ID}
        player.update(guid_words(PLAYER_FIELD_INV_SLOT_HEAD + 2 * SLOT_SHIRT, SHIRT))
        return [self.create_block(SHIRT, TYPE_ITEM, self.move_block(*self.spawn), fields),
                struct.pack("<BQ", UPDATETYPE_VALUES, self.player) + self.values(player)]

    def after_login(self):
        self.later(GUILD_EVENT_AT, self.guild_events)
        self.later(SPELL_VISUAL_AT, self.spell_visual)
        if self.mode == "bad_visuals":
            self.later(BAD_VISUALS_AT, self.send_bad_messages)

    def stop(self):
        self.stopped.set()

    def guild_events(self):
        self.send(SMSG_GUILD_EVENT, guild_event(GUILD_EVENT_MOTD, [V.GUILD_MOTD.encode()]))
        self.send(SMSG_GUILD_EVENT, guild_event(GUILD_EVENT_SIGNED_ON, [V.GUILD_MEMBER.encode()]))
        self.say("guild events sent: the message of the day, %s online" % V.GUILD_MEMBER)

    def spell_visual(self):
        self.send(SMSG_PLAY_SPELL_VISUAL, struct.pack("<QI", S.BOAR_GUID, V.SPELL_KIT_PLAYED))
        self.say("spell visual %d on the boar" % V.SPELL_KIT_PLAYED)

    def bad_messages(self):
        """(what, opcode, payload) of each malformed message of mode bad_visuals."""
        return [
            ("guild promotion of no strings", SMSG_GUILD_EVENT, guild_event(0, [])),
            ("guild removal of five strings", SMSG_GUILD_EVENT, guild_event(5, [b"A", b"B", b"C", b"D", b"E"])),
            ("guild join of a 300-byte name", SMSG_GUILD_EVENT, guild_event(3, [LONG_NAME])),
            ("guild rank change of rank 12 and a 300-byte name", SMSG_GUILD_EVENT, guild_event(10, [b"12", LONG_NAME])),
            ("guild event of three strings with one sent", SMSG_GUILD_EVENT, struct.pack("<BB", 0, 3) + b"A\0"),
            ("guild event of type 200", SMSG_GUILD_EVENT, guild_event(200, [b"A"])),
            ("guild event cut short", SMSG_GUILD_EVENT, b"\0"),
            ("guild invite of 300-byte names", SMSG_GUILD_INVITE, LONG_NAME + b"\0" + LONG_NAME + b"\0"),
            ("guild decline of a 300-byte name", SMSG_GUILD_DECLINE, LONG_NAME + b"\0"),
            ("guild info of a 300-byte name", SMSG_GUILD_INFO, LONG_NAME + b"\0" + struct.pack("<5i", 1, 2, 3, 4, 5)),
            ("guild info with %s in its name", SMSG_GUILD_INFO, b"%s%s%n\0" + struct.pack("<5i", 1, 2, 3, 4, 5)),
            ("guild command result of a 300-byte name", SMSG_GUILD_COMMAND_RESULT,
             struct.pack("<I", 0) + LONG_NAME + b"\0" + struct.pack("<I", 0)),
            ("guild command result cut short", SMSG_GUILD_COMMAND_RESULT, struct.pack("<I", 0)),
            ("spell visual of an unknown kit", SMSG_PLAY_SPELL_VISUAL, struct.pack("<QI", S.BOAR_GUID, 0xFFFFFF)),
            ("spell visual on an unknown unit", SMSG_PLAY_SPELL_VISUAL,
             struct.pack("<QI", 0xF1300000DEAD, V.SPELL_KIT_PLAYED)),
            ("spell visual cut short", SMSG_PLAY_SPELL_VISUAL, struct.pack("<Q", S.BOAR_GUID)),
        ]

    def send_bad_messages(self):
        for what, opcode, payload in self.bad_messages():
            self.send(opcode, payload)
            self.say("bad message sent: %s (opcode %d, %d bytes)" % (what, opcode, len(payload)))
        self.say("bad visual messages sent")

    def handle(self, opcode, body):
        if opcode == CMSG_GUILD_QUERY and len(body) == 8:
            guild = struct.unpack("<I", body[4:8])[0]
            self.say("guild query %d" % guild)
            self.send(SMSG_GUILD_QUERY_RESPONSE, guild_record(guild))
            return True
        return False
