"""The mirror player of the test world: a second player (the character's race, class
and look, the sample's mirror GUID and name) created beside the player, 3 yards to
its left, which repeats each of the client's movement messages: the same message
about the mirror, at the point 3 yards to the left of the player's reported place
with the player's facing and flags (off any transport), its time moved onto the
mirror's own clock (milliseconds since its creation block, which says 0). Its name
goes ahead of its creation (name_answer), and it answers the name query of the mirror.
"""
import os
import struct
import sys
import time

from test_world_moves import MOVE_NAMES, read_move_info

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_world  # noqa: E402

CMSG_NAME_QUERY, SMSG_NAME_QUERY_RESPONSE = 80, 81
TYPE_PLAYER = 4
MOVEFLAG_ON_TRANSPORT = 0x1000000
# The movement messages another client would see of the player, which the client
# applies to other movers.
ECHOED = {opcode for opcode, name in MOVE_NAMES.items() if name in (
    "MSG_MOVE_START_FORWARD", "MSG_MOVE_START_BACKWARD", "MSG_MOVE_STOP", "MSG_MOVE_START_STRAFE_LEFT",
    "MSG_MOVE_START_STRAFE_RIGHT", "MSG_MOVE_STOP_STRAFE", "MSG_MOVE_JUMP", "MSG_MOVE_START_TURN_LEFT",
    "MSG_MOVE_START_TURN_RIGHT", "MSG_MOVE_STOP_TURN", "MSG_MOVE_START_PITCH_UP", "MSG_MOVE_START_PITCH_DOWN",
    "MSG_MOVE_STOP_PITCH", "MSG_MOVE_SET_RUN_MODE", "MSG_MOVE_SET_WALK_MODE", "MSG_MOVE_START_SWIM",
    "MSG_MOVE_STOP_SWIM", "MSG_MOVE_SET_FACING", "MSG_MOVE_SET_PITCH", "MSG_MOVE_HEARTBEAT")}


class Mirror:
    def __init__(self, send, log, peer, spawn, character, builders):
        self.send, self.log, self.peer = send, log, peer
        self.character = character
        self.move_block, self.create_block, self.player_fields = builders
        self.place = sample_world.left_of((spawn["x"], spawn["y"], spawn["z"]), spawn["facing"],
                                          sample_world.MIRROR_OFFSET)
        self.facing = spawn["facing"]
        self.t0 = time.monotonic()
        self.clock_offset = None  # client time - mirror time, from the first message

    def create_blocks(self):
        self.t0 = time.monotonic()
        fields = self.player_fields(self.character)
        return [self.create_block(sample_world.MIRROR_GUID, TYPE_PLAYER,
                                  self.move_block(*self.place, facing=self.facing), fields)]

    def mirror_time(self, client_time):
        if self.clock_offset is None:
            self.clock_offset = client_time - int((time.monotonic() - self.t0) * 1000)
        return (client_time - self.clock_offset) & 0xFFFFFFFF

    def echo(self, opcode, body):
        """The mirror's copy of a client movement message (its body after the opcode),
        or None when the message is cut short."""
        info = read_move_info(body)
        if info is None:
            return None
        flags, client_time, x, y, z, facing, rest = info
        if flags & MOVEFLAG_ON_TRANSPORT:
            flags &= ~MOVEFLAG_ON_TRANSPORT
            rest = rest[24:]
        self.place = sample_world.left_of((x, y, z), facing, sample_world.MIRROR_OFFSET)
        self.facing = facing
        return struct.pack("<QII4f", sample_world.MIRROR_GUID, flags, self.mirror_time(client_time), *self.place,
                           facing) + rest

    def name_answer(self):
        c = self.character
        return (struct.pack("<Q", sample_world.MIRROR_GUID) + sample_world.MIRROR_NAME.encode() + b"\0"
                + struct.pack("<III", c.race, c.looks[0], c.class_id))

    def handle(self, opcode, body):
        if opcode == CMSG_NAME_QUERY and len(body) == 12:
            if struct.unpack("<Q", body[4:12])[0] != sample_world.MIRROR_GUID:
                return False
            self.log(self.peer, "name query %#x: %s" % (sample_world.MIRROR_GUID, sample_world.MIRROR_NAME))
            self.send(SMSG_NAME_QUERY_RESPONSE, self.name_answer())
            return True
        if opcode in ECHOED:
            copy = self.echo(opcode, body[4:])
            if copy is not None:
                self.send(opcode, copy)
        # test_world_moves logs the movement.
        return False
