"""The test world's chat: what the player types comes back, channels are joined, left
and listed, dice are rolled.

- CMSG_MESSAGECHAT comes back as the player's SMSG_MESSAGECHAT of the same type,
  language and text (a channel's line names its channel). A whisper to one of the
  world's players (the mirror, Carol, Frank) comes back as WHISPER_INFORM naming
  that player and is answered by them with a whisper of their own; a whisper to
  anyone else reaches no one.
  AFK and DND toggle the player's flag (PLAYER_BYTES_2) instead of being said.
- CMSG_JOIN_CHANNEL: SMSG_CHANNEL_NOTIFY YOU_JOINED (2); CMSG_LEAVE_CHANNEL:
  YOU_LEFT (3).
- CMSG_CHANNEL_LIST: SMSG_CHANNEL_LIST of three members: the player (owner), Carol
  (moderator) and Frank, whose name the server answers late.
- MSG_RANDOM_ROLL (min, max): the roll back to the player (min, max, result, GUID).
- CMSG_TEXT_EMOTE (emote id, target GUID): SMSG_TEXT_EMOTE to the player (its GUID,
  the emote id, the target's name). Only the player and the world's online players have
  names here: any other target (or none) is sent as no target.
- Two seconds after the login Carol says a line with the sample sword's item link.

Every request gets one decoded log line ("chat: ...").
"""
import os
import random
import struct
import sys

from test_world_module import WorldModule
from test_world_social import PLAYERS

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_world  # noqa: E402

CMSG_MESSAGECHAT, SMSG_MESSAGECHAT = 149, 150
CMSG_JOIN_CHANNEL, CMSG_LEAVE_CHANNEL, SMSG_CHANNEL_NOTIFY = 151, 152, 153
CMSG_CHANNEL_LIST, SMSG_CHANNEL_LIST = 154, 155
MSG_RANDOM_ROLL = 505
CMSG_TEXT_EMOTE, SMSG_TEXT_EMOTE = 258, 259
CHAT_SAY, CHAT_WHISPER, CHAT_WHISPER_INFORM, CHAT_CHANNEL, CHAT_AFK, CHAT_DND = 0, 5, 6, 13, 19, 20
NOTICE_YOU_JOINED, NOTICE_YOU_LEFT = 2, 3
PLAYER_BYTES_2 = 164 + 7
FLAG_AFK, FLAG_DND = 0x02, 0x04
# The world's other players (test_world_social answers their names).
CAROL, FRANK = 0x100000010, 0x100000012
MEMBER_OWNER, MEMBER_MODERATOR = 0x01, 0x02
# Who a whisper reaches, by upper-case name.
ONLINE = {p.name.upper(): p.guid for p in PLAYERS if p.name and p.online}
ONLINE[sample_world.MIRROR_NAME.upper().encode()] = sample_world.MIRROR_GUID
# A text emote's target by GUID.
NAME_OF = {p.guid: p.name for p in PLAYERS if p.name and p.online}
NAME_OF[sample_world.MIRROR_GUID] = sample_world.MIRROR_NAME.encode()
SWORD_LINE = b"Look: |cffffffff|Hitem:3001:0:0:0|h[Sample Sword]|h|r"
SWORD_LINE_AT = 2.0


def text_at(body, at):
    end = body.index(b"\0", at)
    return body[at:end], end + 1


class Chat(WorldModule):
    """The chat of one world connection."""

    label = "chat"

    def __init__(self, send, log, peer, character, mode, values, rest_state):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.character = character
        self.names = dict(NAME_OF)
        self.names[character.guid] = character.name
        self.values = values
        self.rest_state = rest_state
        self.flags = 0

    def after_login(self):
        self.later(SWORD_LINE_AT, self.sword_line)

    def sword_line(self):
        self.chat(CHAT_SAY, 0, CAROL, SWORD_LINE)
        self.say("Carol's sword line sent")

    def stop(self):
        self.stopped.set()

    def chat(self, kind, language, guid, text, channel=None):
        payload = struct.pack("<BI", kind, language)
        if kind == CHAT_CHANNEL:
            payload += channel + b"\0"
        self.send(SMSG_MESSAGECHAT, payload + struct.pack("<Q", guid) + text + b"\0" + bytes([0]))

    def notify(self, notice, channel, extra=b""):
        self.send(SMSG_CHANNEL_NOTIFY, bytes([notice]) + channel + b"\0" + extra)

    def message(self, body):
        kind, language = struct.unpack("<II", body[4:12])
        at, target = 12, b""
        if kind in (CHAT_WHISPER, CHAT_CHANNEL):
            target, at = text_at(body, at)
        text, at = text_at(body, at)
        self.say("message type %d language %d%s: %s" % (kind, language, " to " + target.decode("latin-1") if target
                                                        else "", text.decode("latin-1")))
        if kind in (CHAT_AFK, CHAT_DND):
            self.flags ^= FLAG_AFK if kind == CHAT_AFK else FLAG_DND
            self.set_fields(self.player, {PLAYER_BYTES_2: self.character.bytes_2(self.flags, self.rest_state)})
        elif kind == CHAT_WHISPER:
            other = ONLINE.get(target.upper())
            if other is None:
                self.say("whisper to %s: no such player online" % target.decode("latin-1"))
                return
            self.chat(CHAT_WHISPER_INFORM, language, other, text)
            self.chat(CHAT_WHISPER, 0, other, b"You said: " + text)
        else:
            self.chat(kind, language, self.player, text, target)

    def text_emote(self, body):
        emote, target = struct.unpack("<IQ", body[4:16])
        name = self.names.get(target, b"")
        self.say("text emote %d at %s" % (emote, name.decode("latin-1") if name else "no one"))
        self.send(SMSG_TEXT_EMOTE, struct.pack("<QI", self.player, emote) + name + b"\0")

    def handle(self, opcode, body):
        """True when the opcode is the chat's."""
        try:
            if opcode == CMSG_MESSAGECHAT and len(body) >= 14:
                self.message(body)
            elif opcode == CMSG_JOIN_CHANNEL:
                channel, at = text_at(body, 4)
                password, at = text_at(body, at)
                self.say("join channel %s%s" % (channel.decode("latin-1"), " (with a password)" if password else ""))
                self.notify(NOTICE_YOU_JOINED, channel, struct.pack("<I", 0))
            elif opcode == CMSG_LEAVE_CHANNEL:
                channel, _ = text_at(body, 4)
                self.say("leave channel %s" % channel.decode("latin-1"))
                self.notify(NOTICE_YOU_LEFT, channel)
            elif opcode == CMSG_CHANNEL_LIST:
                channel, _ = text_at(body, 4)
                self.say("list channel %s" % channel.decode("latin-1"))
                members = [(self.player, MEMBER_OWNER), (CAROL, MEMBER_MODERATOR), (FRANK, 0)]
                self.send(SMSG_CHANNEL_LIST, channel + b"\0" + struct.pack("<BI", 0, len(members))
                          + b"".join(struct.pack("<QB", g, f) for g, f in members))
            elif opcode == CMSG_TEXT_EMOTE:
                self.text_emote(body)
            elif opcode == MSG_RANDOM_ROLL and len(body) == 12:
                low, high = struct.unpack("<II", body[4:12])
                roll = random.randint(low, high) if low <= high else low
                self.say("random roll %d-%d: %d" % (low, high, roll))
                self.send(MSG_RANDOM_ROLL, struct.pack("<IIIQ", low, high, roll, self.player))
            else:
                return False
        except (ValueError, struct.error) as e:
            self.say("malformed message %d (%d bytes): %s" % (opcode, len(body), e))
        return True
