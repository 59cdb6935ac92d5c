"""The test world's character window and reputation: after the login the player's
64 reputation slots (SMSG_INITIALIZE_FACTIONS), three of them met (the sample's
reputation indices 3, 4 and 5: friendly at 600, hostile and at war at -400, honored
at 1500), and two seconds later one standing change (index 3 to 850). The client's
equipment moves and reputation requests are logged decoded: CMSG_SWAP_INV_ITEM
(source and destination slots), CMSG_SET_AMMO (the entry) and CMSG_SET_FACTION_ATWAR
(the index and the state).

Mode bad_commerce: after the login, faction messages the client must survive: 65
factions, a list cut short, a standing for index 64 and one of 2^32 - 1 with a count
beyond the message, a visible index of 9999, and each message cut at every length.
"""
import struct

from test_world_module import WorldModule

SMSG_INITIALIZE_FACTIONS = 288
SMSG_SET_FACTION_VISIBLE = 289
SMSG_SET_FACTION_STANDING = 290
CMSG_SET_FACTION_ATWAR = 291
CMSG_SWAP_INV_ITEM = 267
CMSG_SET_AMMO = 614

NUM_FACTIONS = 64
FLAG_VISIBLE, FLAG_AT_WAR = 0x1, 0x2
# Reputation index: (flags, standing) of the factions the player has met.
MET = {3: (FLAG_VISIBLE, 600), 4: (FLAG_VISIBLE | FLAG_AT_WAR, -400), 5: (FLAG_VISIBLE, 1500)}
CHANGE_AT = 2.0
CHANGE = (3, 850)
BAD_AT = 4.0


def faction_list(count=NUM_FACTIONS):
    body = struct.pack("<I", count)
    for index in range(count):
        flags, standing = MET.get(index, (0, 0))
        body += struct.pack("<Bi", flags, standing)
    return body


def standings(entries, count=None):
    body = struct.pack("<I", len(entries) if count is None else count)
    for index, value in entries:
        body += struct.pack("<Ii", index, value)
    return body


class CharacterWindow(WorldModule):
    label = "character"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)

    def create_blocks(self):
        return []

    def after_login(self):
        self.send(SMSG_INITIALIZE_FACTIONS, faction_list())
        self.say("factions sent: %s" % ", ".join("%d at %d" % (i, s) for i, (_, s) in sorted(MET.items())))
        self.later(CHANGE_AT, self.send_change)
        if self.mode == "bad_commerce":
            self.later(BAD_AT, self.send_bad_factions)

    def stop(self):
        self.stopped.set()

    def send_change(self):
        self.send(SMSG_SET_FACTION_STANDING, standings([CHANGE]))
        self.say("standing of %d set to %d" % CHANGE)

    def send_bad_factions(self):
        self.send(SMSG_INITIALIZE_FACTIONS, faction_list(65))
        whole = faction_list()
        for length in range(0, len(whole), 37):
            self.send(SMSG_INITIALIZE_FACTIONS, whole[:length])
        self.send(SMSG_SET_FACTION_STANDING, standings([(64, 100), (0xFFFFFFFF, 5)]))
        self.send(SMSG_SET_FACTION_STANDING, standings([(3, 700)], count=0xFFFFFFFF))
        one = standings([(5, 1600)])
        for length in range(len(one)):
            self.send(SMSG_SET_FACTION_STANDING, one[:length])
        self.send(SMSG_SET_FACTION_VISIBLE, struct.pack("<I", 9999))
        self.send(SMSG_SET_FACTION_VISIBLE, b"\x01\x00")
        self.say("bad factions sent")

    def handle(self, opcode, body):
        payload = body[4:]
        if opcode == CMSG_SWAP_INV_ITEM:
            if len(payload) != 2:
                self.say("inventory swap of %d bytes dropped" % len(payload))
            else:
                self.say("swap inventory slot %d to slot %d" % (payload[0], payload[1]))
            return True
        if opcode == CMSG_SET_AMMO:
            if len(payload) != 4:
                self.say("ammunition of %d bytes dropped" % len(payload))
            else:
                self.say("ammunition set to %d" % struct.unpack("<I", payload)[0])
            return True
        if opcode == CMSG_SET_FACTION_ATWAR:
            if len(payload) != 5:
                self.say("at war of %d bytes dropped" % len(payload))
            else:
                index, war = struct.unpack("<IB", payload)
                self.say("faction %d at war %d" % (index, war))
            return True
        return False
