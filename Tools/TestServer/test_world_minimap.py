"""The test world's minimap: MSG_MINIMAP_PING, which a client sends for a ping in a
party, is echoed back to it from the player (the party's own echo in a real world).
A ping of the wrong size is logged and dropped.

Mode bad_panels: after the login, pings the client must survive: cut at every
length below the 16 bytes of its body, and with a GUID no one has.

Every request gets one decoded log line ("minimap: ...").
"""
import struct

from test_world_module import WorldModule

MSG_MINIMAP_PING = 467
BAD_PINGS_AT = 3.0


class Minimap(WorldModule):
    label = "minimap"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid

    def create_blocks(self):
        return []

    def after_login(self):
        if self.mode == "bad_panels":
            self.later(BAD_PINGS_AT, self.send_bad_pings)

    def stop(self):
        self.stopped.set()

    def handle(self, opcode, body):
        if opcode != MSG_MINIMAP_PING:
            return False
        if len(body) != 12:
            self.say("ping of %d bytes dropped" % len(body))
            return True
        x, y = struct.unpack("<ff", body[4:12])
        self.say("ping x %.2f y %.2f" % (x, y))
        self.send(MSG_MINIMAP_PING, struct.pack("<Qff", self.player, x, y))
        return True

    def send_bad_pings(self):
        whole = struct.pack("<Qff", self.player, 1.0, 2.0)
        for length in range(len(whole)):
            self.send(MSG_MINIMAP_PING, whole[:length])
        self.send(MSG_MINIMAP_PING, struct.pack("<Qff", 0xFFFFFFFFFFFFFFFF, 1e30, -1e30))
        self.say("bad pings sent")
