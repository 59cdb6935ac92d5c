"""What the tests of the test world's modules on their own share: a module made for one
player with what it sends and says recorded, and the words of a values block it sent."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402


class ModuleFixture:
    """Makes modules of one class for one player; every one made appends to the same
    records: sent (opcode, payload) and said (log lines)."""

    def __init__(self, module_class, player):
        self.module_class = module_class
        self.player = player
        self.sent, self.said = [], []

    def make(self, mode):
        return self.module_class(lambda opcode, payload: self.sent.append((opcode, payload)),
                                 lambda peer, text: self.said.append(text), ("127.0.0.1", 1), test_world.SPAWN,
                                 self.player, mode, (test_world.move_block, test_world.create_block, test_world.values))


def values_words(payload):
    """word -> value of the one values block of an SMSG_UPDATE_OBJECT payload."""
    at = 4 + 1 + 1 + 8
    count = payload[at]
    mask = struct.unpack_from("<%dI" % count, payload, at + 1)
    at += 1 + 4 * count
    words = {}
    for word in range(32 * count):
        if mask[word // 32] >> (word % 32) & 1:
            words[word] = struct.unpack_from("<I", payload, at)[0]
            at += 4
    return words
