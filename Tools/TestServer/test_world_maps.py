"""The test world's flight master for the taxi map: the steward's flight nodes.

- At the login: when no other panel module stands the steward up (the gossip module
  names it by STEWARD_GUID, 3 yards to the right of the spawn), this one
  stands in for it 3 yards to the right of the spawn, within reach and out of the
  way of the units the screen tests watch ahead: a flight master only in the pet's
  look, which no unit near the spawn has (the screen test finds it by its colour).
- CMSG_TAXINODE_STATUS_QUERY of the steward: SMSG_TAXINODE_STATUS, a known node.
- CMSG_TAXIQUERYAVAILABLENODES, CMSG_GOSSIP_SELECT_OPTION option 0 (the gossip's taxi
  option) and the selection of the steward (the sample's F key): SMSG_SHOWTAXINODES
  with the steward at node 1 of nodes 1-3 (the vale, the hut's hollow, the ridge).
- CMSG_ACTIVATETAXI: logged with its fields, answered by SMSG_ACTIVATETAXIREPLY: 0
  (the flight starts) for the path 1-2, 2 (no such path) for any other.
- Mode bad_panels, 2 s after the login: SMSG_SHOWTAXINODES cut at every length, one
  without a flight master and one with every node bit set.
"""

import math
import os
import struct
import sys

from test_world_module import WorldModule

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services as P  # noqa: E402
import sample_units  # noqa: E402

STEWARD_GUID = 0xF130000D05000101
STEWARD_ENTRY = 3333
STEWARD_NAME = "Sample Steward"
STAND_IN_AHEAD, STAND_IN_RIGHT = 0.0, 3.0

CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
CMSG_SET_SELECTION = 315
CMSG_GOSSIP_SELECT_OPTION = 378
SMSG_SHOWTAXINODES, CMSG_TAXINODE_STATUS_QUERY, SMSG_TAXINODE_STATUS = 423, 424, 425
CMSG_TAXIQUERYAVAILABLENODES, CMSG_ACTIVATETAXI, SMSG_ACTIVATETAXIREPLY = 426, 427, 428

TYPE_UNIT = 3
OBJECT_FIELD_ENTRY, OBJECT_FIELD_SCALE_X = 3, 4
UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL, UNIT_FIELD_FACTIONTEMPLATE = 20, 26, 32, 33
UNIT_FIELD_DISPLAYID, UNIT_NPC_FLAGS = 134, 147
NPCFLAG_FLIGHTMASTER = 0x8

CURRENT_NODE = 1
KNOWN_NODES = 0x7  # the vale, the hut's hollow, the ridge
PATHS = {(1, 2), (2, 1)}
TAXI_OK, TAXI_NO_SUCH_PATH = 0, 2
BAD_PANELS_AT = 2.0


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def show_nodes(guid):
    return struct.pack("<IQIQQ", 1, guid, CURRENT_NODE, KNOWN_NODES, KNOWN_NODES)


class Maps(WorldModule):
    """The steward's flight nodes and the flight request of one world connection."""

    label = "maps"
    # The panel modules of the world (test_world.py sets it): the steward is the first
    # of them that names it.
    others = []

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.move_block, self.create_block, self.values = builders
        x, y, z, facing = spawn["x"], spawn["y"], spawn["z"], spawn["facing"]
        right = facing - math.pi / 2
        self.steward_place = (x + STAND_IN_AHEAD * math.cos(facing) + STAND_IN_RIGHT * math.cos(right),
                              y + STAND_IN_AHEAD * math.sin(facing) + STAND_IN_RIGHT * math.sin(right), z)
        self.spawn = (x, y, z)
        self.stands_in = not any(getattr(sys.modules.get(cls.__module__), "STEWARD_GUID", None) == STEWARD_GUID
                                 for cls in self.others if cls is not Maps)

    def create_blocks(self):
        if not self.stands_in:
            return []
        x, y, z = self.steward_place
        fields = {OBJECT_FIELD_ENTRY: STEWARD_ENTRY, OBJECT_FIELD_SCALE_X: f32(1.0), UNIT_FIELD_HEALTH: 100,
                  UNIT_FIELD_MAXHEALTH: 100, UNIT_FIELD_LEVEL: P.MERCHANT_LEVEL,
                  UNIT_FIELD_FACTIONTEMPLATE: P.MERCHANT_FACTION, UNIT_FIELD_DISPLAYID: sample_units.UNIT_DISPLAY_STEWARD,
                  UNIT_NPC_FLAGS: NPCFLAG_FLIGHTMASTER}
        facing = math.atan2(self.spawn[1] - y, self.spawn[0] - x)
        return [self.create_block(STEWARD_GUID, TYPE_UNIT, self.move_block(x, y, z, facing=facing), fields)]

    def after_login(self):
        if self.mode == "bad_panels":
            self.later(BAD_PANELS_AT, self.send_bad_nodes)

    def stop(self):
        self.stopped.set()

    def send_nodes(self, why):
        self.say("the steward's flight nodes (%s): node %d of mask %#x" % (why, CURRENT_NODE, KNOWN_NODES))
        self.send(SMSG_SHOWTAXINODES, show_nodes(STEWARD_GUID))

    def send_bad_nodes(self):
        whole = show_nodes(STEWARD_GUID)
        for length in range(len(whole)):
            self.send(SMSG_SHOWTAXINODES, whole[:length])
        self.send(SMSG_SHOWTAXINODES, struct.pack("<IQQ", 0, KNOWN_NODES, 0))
        self.send(SMSG_SHOWTAXINODES, struct.pack("<IQIQQ", 1, STEWARD_GUID, 64, (1 << 64) - 1, (1 << 64) - 1))
        self.say("bad flight nodes: %d cut, one without a flight master, one of every node" % len(whole))

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) >= 12 else None
        if opcode == CMSG_TAXINODE_STATUS_QUERY and guid == STEWARD_GUID:
            self.say("taxi node status query %#x" % guid)
            self.send(SMSG_TAXINODE_STATUS, struct.pack("<QB", guid, 1))
            return True
        if opcode == CMSG_TAXIQUERYAVAILABLENODES and guid == STEWARD_GUID:
            self.say("taxi query available nodes %#x" % guid)
            self.send_nodes("query")
            return True
        if opcode == CMSG_GOSSIP_SELECT_OPTION and guid == STEWARD_GUID and len(body) >= 16:
            option = struct.unpack("<I", body[12:16])[0]
            if option != 0:
                return False
            self.say("gossip option 0 of the steward")
            self.send_nodes("gossip")
            return True
        if opcode == CMSG_SET_SELECTION and guid == STEWARD_GUID:
            self.say("selection of the steward %#x" % guid)
            self.send_nodes("selection")
            return True
        if opcode == CMSG_CREATURE_QUERY and self.stands_in and len(body) >= 8:
            entry = struct.unpack("<I", body[4:8])[0]
            if entry != STEWARD_ENTRY:
                return False
            self.say("creature query of the steward")
            self.send(SMSG_CREATURE_QUERY_RESPONSE, struct.pack("<I", STEWARD_ENTRY) + STEWARD_NAME.encode()
                      + b"\0\0\0\0\0" + struct.pack("<6I", 0, 7, 0, 0, 0, 0))
            return True
        if opcode == CMSG_ACTIVATETAXI:
            if len(body) != 20:
                self.say("activate taxi of %d bytes: dropped" % len(body))
                return True
            master, source, destination = struct.unpack("<QII", body[4:20])
            result = TAXI_OK if (source, destination) in PATHS else TAXI_NO_SUCH_PATH
            self.say("activate taxi: flight master %#x, from node %d to node %d: result %d"
                     % (master, source, destination, result))
            self.send(SMSG_ACTIVATETAXIREPLY, struct.pack("<I", result))
            return True
        return False
