"""The test world's lift and the creature that rides it.

The lift (game-object entry 2004, type 11, the sample's lift model) stands beside
the spawn and runs the sample's TransportAnimation keys: up 8 units and down again
over 10 s. Its create block carries flag 0x2 and the server's clock in ms, from
which the client computes where the lift is without position messages. The
creature stands on it, its place given in the lift's frame.
"""
import struct
import time

LIFT_GUID = 0xF110000000000201
LIFT_ENTRY = 2004
LIFT_DISPLAY = 4
GAMEOBJECT_TYPE_TRANSPORT = 11
RIDER_GUID = 0xF130000000000201
MOVEFLAG_ONTRANSPORT = 0x1000000
GO_FLAG_TRANSPORT = 0x8
# Game-object words follow the 6 object words.
GO_DISPLAYID, GO_FLAGS, GO_ROTATION_W, GO_STATE, GO_POS_X, GO_FACING, GO_TYPE_ID = 6, 7, 11, 12, 14, 17, 20
OBJECT_FIELD_ENTRY, UNIT_FIELD_HEALTH = 3, 6 + 14

# The lift's record for the game-object query: type, display, name, ten data words.
LIFT_RECORD = (GAMEOBJECT_TYPE_TRANSPORT, LIFT_DISPLAY, b"Lift", [0] * 10)


def server_clock():
    """The synced clock the lift runs on: the server's monotonic milliseconds."""
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def lift_place(spawn):
    return spawn["x"] + 10.0, spawn["y"], spawn["z"]


def lift_blocks(spawn, values, move_block):
    """The lift's and its rider's create blocks (update-object blocks of type 2), to
    be sent in this order in two messages: the rider boards a lift the client knows."""
    x, y, z = lift_place(spawn)
    fields = {0: LIFT_GUID & 0xFFFFFFFF, 1: LIFT_GUID >> 32, 2: 0x21, OBJECT_FIELD_ENTRY: LIFT_ENTRY,
              GO_DISPLAYID: LIFT_DISPLAY, GO_FLAGS: GO_FLAG_TRANSPORT, GO_ROTATION_W: f32(1.0), GO_STATE: 1,
              GO_POS_X: f32(x), GO_POS_X + 1: f32(y), GO_POS_X + 2: f32(z), GO_FACING: f32(0.0),
              GO_TYPE_ID: GAMEOBJECT_TYPE_TRANSPORT}
    lift = (struct.pack("<BQB", 2, LIFT_GUID, 5) + move_block(x, y, z)
            + struct.pack("<IIIQI", 0x2, 0, 0, 0, server_clock()) + values(fields))
    # The rider: world place, then the lift and its place in the lift's frame.
    info = struct.pack("<II4fQ4f", MOVEFLAG_ONTRANSPORT, 0, x, y, z + 0.5, 0.0, LIFT_GUID, 0.0, 0.0, 0.5, 0.0)
    speeds = struct.pack("<6f", 2.5, 7.0, 4.5, 4.72, 2.5, 3.1415927)
    rider_fields = {0: RIDER_GUID & 0xFFFFFFFF, 1: RIDER_GUID >> 32, 2: 0x9, UNIT_FIELD_HEALTH: 60}
    rider = (struct.pack("<BQB", 2, RIDER_GUID, 3) + info + speeds + struct.pack("<IIIQ", 0, 0, 0, 0)
             + values(rider_fields))
    return lift, rider
