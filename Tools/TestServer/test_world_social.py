"""What the world server of the local test server answers once a character is in the
world: the account data (server copies kept in a folder), the friend and ignore lists
with a scripted status change, the name queries (one answered late, one never
found), the who list, whois and rwhois. Every request is logged decoded.

The world's other players:
  Carol 0x100000010 online, Dave 0x100000011 offline, Frank 0x100000012 online (his
  name is answered 1 s late), 0x100000013 offline (no name: not found);
  ignored: Eve 0x100000020 and 0x100000021 (no name).
After the lists the script sends: Dave comes online, Carol goes offline.
Removing a GUID that names no character (the client's clean-up of a nameless ignored
one) takes it off the list unanswered: a status naming no one would reach the player
as an unknown response.
A who request answers as many results as its name filter's number (3 without one).
A whois of "rwhois:-1", "rwhois:0" or "rwhois:2" answers SMSG_RWHOIS (failed, none,
two accounts); any other name a whois text.
"""
import hashlib
import os
import struct
import threading
import zlib

CMSG_NAME_QUERY, SMSG_NAME_QUERY_RESPONSE = 80, 81
CMSG_WHO, SMSG_WHO, CMSG_WHOIS, SMSG_WHOIS = 98, 99, 100, 101
CMSG_FRIEND_LIST, SMSG_FRIEND_LIST, SMSG_FRIEND_STATUS = 102, 103, 104
CMSG_ADD_FRIEND, CMSG_DEL_FRIEND, SMSG_IGNORE_LIST, CMSG_ADD_IGNORE, CMSG_DEL_IGNORE = 105, 106, 107, 108, 109
SMSG_RWHOIS = 508
SMSG_ACCOUNT_DATA_MD5, CMSG_REQUEST_ACCOUNT_DATA, CMSG_UPDATE_ACCOUNT_DATA, SMSG_UPDATE_ACCOUNT_DATA = 519, 520, 521, 522
ACCOUNT_DATA_TYPES = 5
ACCOUNT_DATA_MAX = 8 << 20
# Friend status results.
FRIEND_NOT_FOUND, FRIEND_ONLINE, FRIEND_OFFLINE, FRIEND_REMOVED = 4, 2, 3, 5
FRIEND_ADDED_ONLINE, FRIEND_ADDED_OFFLINE, FRIEND_SELF = 6, 7, 9
IGNORE_NOT_FOUND, IGNORE_ADDED, IGNORE_REMOVED = 13, 15, 16
LATE_NAME_SECONDS = 1.0


class Player:
    def __init__(self, guid, name, online, area=0, level=0, class_id=0, late=False):
        self.guid, self.name, self.online = guid, name, online
        self.area, self.level, self.class_id, self.late = area, level, class_id, late


PLAYERS = [
    Player(0x100000010, b"Carol", True, 12, 20, 1),
    Player(0x100000011, b"Dave", False, 40, 7, 4),
    Player(0x100000012, b"Frank", True, 1519, 60, 8, late=True),
    Player(0x100000013, None, False),
    Player(0x100000020, b"Eve", False),
    Player(0x100000021, None, False),
]
FRIENDS = PLAYERS[:4]
IGNORED = PLAYERS[4:]


def text_at(body, at):
    end = body.index(b"\0", at)
    return body[at:end], end + 1


def status(result, player):
    payload = struct.pack("<BQ", result, player.guid)
    if result in (FRIEND_ONLINE, FRIEND_ADDED_ONLINE):
        payload += struct.pack("<III", player.area, player.level, player.class_id)
    return payload


class Social:
    """The answers of one world connection after its character login."""

    def __init__(self, send, log, peer, account_data, own_name):
        self.send, self.log, self.peer = send, log, peer
        self.account_data, self.own_name = account_data, own_name

    def send_late(self, opcode, payload):
        try:
            self.send(opcode, payload)
        except OSError:
            self.say("late answer %d: the connection is gone" % opcode)

    def say(self, text):
        self.log(self.peer, text)

    def after_login(self):
        if self.account_data:
            md5s = b"".join(self.copy_md5(t) for t in range(ACCOUNT_DATA_TYPES))
            self.send(SMSG_ACCOUNT_DATA_MD5, md5s)
            self.say("account data digests sent")
        entries = b""
        for p in FRIENDS:
            entries += struct.pack("<QB", p.guid, 1 if p.online else 0)
            if p.online:
                entries += struct.pack("<III", p.area, p.level, p.class_id)
        self.send(SMSG_FRIEND_LIST, bytes([len(FRIENDS)]) + entries)
        self.send(SMSG_IGNORE_LIST, bytes([len(IGNORED)]) + b"".join(struct.pack("<Q", p.guid) for p in IGNORED))
        self.send(SMSG_FRIEND_STATUS, status(FRIEND_ONLINE, PLAYERS[1]))
        self.send(SMSG_FRIEND_STATUS, status(FRIEND_OFFLINE, PLAYERS[0]))
        self.say("friend list (%d), ignore list (%d) and two status changes sent" % (len(FRIENDS), len(IGNORED)))

    def copy_path(self, kind):
        return os.path.join(self.account_data, "account-data-%d" % kind)

    def copy_md5(self, kind):
        try:
            with open(self.copy_path(kind), "rb") as f:
                return hashlib.md5(f.read()).digest()
        except OSError:
            return bytes(16)

    def handle(self, opcode, body):
        """True when the opcode is one of these answers'."""
        handlers = {
            CMSG_NAME_QUERY: self.name_query, CMSG_WHO: self.who, CMSG_WHOIS: self.whois,
            CMSG_FRIEND_LIST: self.friend_list, CMSG_ADD_FRIEND: self.add, CMSG_DEL_FRIEND: self.remove,
            CMSG_ADD_IGNORE: self.add, CMSG_DEL_IGNORE: self.remove,
            CMSG_REQUEST_ACCOUNT_DATA: self.request_data, CMSG_UPDATE_ACCOUNT_DATA: self.update_data,
        }
        handler = handlers.get(opcode)
        if not handler:
            return False
        try:
            handler(opcode, body)
        except (ValueError, struct.error, zlib.error) as e:
            self.say("malformed message %d (%d bytes): %s" % (opcode, len(body), e))
        return True

    def name_query(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0]
        player = next((p for p in PLAYERS if p.guid == guid), None)
        name = player.name if player and player.name else b""
        answer = struct.pack("<Q", guid) + name + b"\0" + struct.pack("<III", 1, 0, 1)
        if player and player.late:
            self.say("name query %#x: %s, answered late" % (guid, name.decode("latin-1")))
            threading.Timer(LATE_NAME_SECONDS, self.send_late, (SMSG_NAME_QUERY_RESPONSE, answer)).start()
            return
        self.say("name query %#x: %s" % (guid, name.decode("latin-1") if name else "not found"))
        self.send(SMSG_NAME_QUERY_RESPONSE, answer)

    def who(self, opcode, body):
        low, high = struct.unpack("<II", body[4:12])
        name, at = text_at(body, 12)
        guild, at = text_at(body, at)
        races, classes, zone_count = struct.unpack("<III", body[at:at + 12])
        at += 12
        zones = list(struct.unpack("<%dI" % zone_count, body[at:at + 4 * zone_count]))
        at += 4 * zone_count
        word_count = struct.unpack("<I", body[at:at + 4])[0]
        at += 4
        words = []
        for _ in range(word_count):
            word, at = text_at(body, at)
            words.append(word.decode("latin-1"))
        self.say("who: levels %d-%d name %r guild %r races %#x classes %#x zones %s words %s" % (
            low, high, name.decode("latin-1"), guild.decode("latin-1"), races, classes, zones, words))
        count = int(name) if name.isdigit() else 3
        entries = b""
        for i in range(count):
            entries += b"Who%d\0" % i + (b"Guild\0" if i % 2 else b"\0")
            entries += struct.pack("<IIIII", 1 + i % 60, 1 + i % 9, 1 + i % 8, 12, 0)
        self.send(SMSG_WHO, struct.pack("<II", count, count) + entries)

    def whois(self, opcode, body):
        name = text_at(body, 4)[0].decode("latin-1")
        self.say("whois %r" % name)
        if name == "rwhois:-1":
            self.send(SMSG_RWHOIS, struct.pack("<i", -1))
        elif name == "rwhois:0":
            self.send(SMSG_RWHOIS, struct.pack("<i", 0))
        elif name == "rwhois:2":
            self.send(SMSG_RWHOIS, struct.pack("<i", 2) + b"ALICE\0" + struct.pack("<II", 2, 1) + b"Alpha\0Beta\0"
                      + b"BOB\0" + struct.pack("<II", 1, 0) + b"Bob\0")
        else:
            self.send(SMSG_WHOIS, b"%s: account ALICE %%s%%n\0" % name.encode("latin-1"))

    def friend_list(self, opcode, body):
        self.say("friend list asked")

    def add(self, opcode, body):
        name = text_at(body, 4)[0]
        friend = opcode == CMSG_ADD_FRIEND
        self.say("%s %s" % ("add friend" if friend else "add ignore", name.decode("latin-1")))
        player = next((p for p in PLAYERS if p.name and p.name.upper() == name.upper()), None)
        if friend and name.upper() == self.own_name.upper():
            self.send(SMSG_FRIEND_STATUS, struct.pack("<BQ", FRIEND_SELF, 0))
        elif not player:
            self.send(SMSG_FRIEND_STATUS, struct.pack("<BQ", FRIEND_NOT_FOUND if friend else IGNORE_NOT_FOUND, 0))
        elif friend:
            self.send(SMSG_FRIEND_STATUS, status(FRIEND_ADDED_ONLINE if player.online else FRIEND_ADDED_OFFLINE, player))
        else:
            self.send(SMSG_FRIEND_STATUS, status(IGNORE_ADDED, player))

    def remove(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0]
        friend = opcode == CMSG_DEL_FRIEND
        player = next((p for p in PLAYERS if p.guid == guid and p.name), None)
        if not player:
            self.say("%s %#x: no such character, removed unanswered" % ("remove friend" if friend else "remove ignore",
                                                                         guid))
            return
        self.say("%s %#x" % ("remove friend" if friend else "remove ignore", guid))
        self.send(SMSG_FRIEND_STATUS, struct.pack("<BQ", FRIEND_REMOVED if friend else IGNORE_REMOVED, guid))

    def request_data(self, opcode, body):
        kind = struct.unpack("<I", body[4:8])[0]
        if not self.account_data or kind >= ACCOUNT_DATA_TYPES:
            self.say("account data %d asked: no such type" % kind)
            return
        try:
            with open(self.copy_path(kind), "rb") as f:
                content = f.read()
        except OSError:
            content = b""
        self.say("account data %d asked: %d bytes sent" % (kind, len(content)))
        self.send(SMSG_UPDATE_ACCOUNT_DATA, struct.pack("<II", kind, len(content)) + zlib.compress(content))

    def update_data(self, opcode, body):
        kind, size = struct.unpack("<II", body[4:12])
        content = zlib.decompress(body[12:]) if size else b""
        if kind >= ACCOUNT_DATA_TYPES or len(content) != size or size > ACCOUNT_DATA_MAX:
            self.say("account data %d upload refused: %d bytes of %d declared" % (kind, len(content), size))
            return
        if self.account_data:
            with open(self.copy_path(kind), "wb") as f:
                f.write(content)
        self.say("account data %d uploaded: %d bytes" % (kind, size))
