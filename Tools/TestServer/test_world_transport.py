"""The test world's lift and the creature that rides it.

The lift (game-object entry 2004, type 11, the sample's lift model) stands beside
the spawn and runs the sample's TransportAnimation keys: up 8 units and down again
over 10 s. Its create block carries flag 0x2 and the server's clock in ms, from
which the client computes where the lift is without position messages. The
creature stands on it, its place given in the lift's frame.
"""
import struct
import time

import test_world_moves

LIFT_GUID = 0xF110000000000201
LIFT_ENTRY = 2004
LIFT_DISPLAY = 4
GAMEOBJECT_TYPE_TRANSPORT = 11
RIDER_GUID = 0xF130000000000201
MOVEFLAG_ONTRANSPORT = 0x1000000
GO_FLAG_TRANSPORT = 0x8
# Game-object words follow the 6 object words.
GO_DISPLAYID, GO_FLAGS, GO_ROTATION_W, GO_STATE, GO_POS_X, GO_FACING, GO_TYPE_ID = 6, 7, 11, 12, 14, 17, 20
OBJECT_FIELD_ENTRY = 3

GAMEOBJECT_TYPE_MO_TRANSPORT, SHIP_DISPLAY = 15, 5
BARE_LIFT_ENTRY, LATE_KEYS_LIFT_ENTRY, PATHLESS_SHIP_ENTRY = 2005, 2006, 2007
SMSG_UPDATE_OBJECT = 169

# The records the game-object query answers: entry -> type, display, name, data words
# (a ship's: taxi path, speed, acceleration).
RECORDS = {
    LIFT_ENTRY: (GAMEOBJECT_TYPE_TRANSPORT, LIFT_DISPLAY, b"Sample Lift", []),
    BARE_LIFT_ENTRY: (GAMEOBJECT_TYPE_TRANSPORT, LIFT_DISPLAY, b"Lift Without Keys", []),
    LATE_KEYS_LIFT_ENTRY: (GAMEOBJECT_TYPE_TRANSPORT, LIFT_DISPLAY, b"Lift With Late Keys", []),
    PATHLESS_SHIP_ENTRY: (GAMEOBJECT_TYPE_MO_TRANSPORT, SHIP_DISPLAY, b"Ship Without Path", [99, 10, 2]),
}


def server_clock():
    """The synced clock the lift runs on: the server's monotonic milliseconds."""
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def lift_place(spawn):
    return spawn["x"] + 10.0, spawn["y"], spawn["z"]


def transport_block(guid, entry, place, values, move_block):
    """A lift's or ship's create block: flag 0x2 with the server's clock."""
    x, y, z = place
    type_id, display = RECORDS[entry][:2]
    fields = {0: guid & 0xFFFFFFFF, 1: guid >> 32, 2: 0x21, OBJECT_FIELD_ENTRY: entry, GO_DISPLAYID: display,
              GO_FLAGS: GO_FLAG_TRANSPORT, GO_ROTATION_W: f32(1.0), GO_STATE: 1, GO_POS_X: f32(x),
              GO_POS_X + 1: f32(y), GO_POS_X + 2: f32(z), GO_FACING: f32(0.0), GO_TYPE_ID: type_id}
    return (struct.pack("<BQB", 2, guid, 5) + move_block(x, y, z)
            + struct.pack("<IIIQI", 0x2, 0, 0, 0, server_clock()) + values(fields))


def lift_blocks(spawn, values, move_block):
    """The lift's and its rider's create blocks (update-object blocks of type 2), to
    be sent in this order in two messages: the rider boards a lift the client knows."""
    x, y, z = lift_place(spawn)
    lift = transport_block(LIFT_GUID, LIFT_ENTRY, (x, y, z), values, move_block)
    # The rider: world place, then the lift and its place in the lift's frame.
    info = struct.pack("<II4fQ4f", MOVEFLAG_ONTRANSPORT, 0, x, y, z + 0.5, 0.0, LIFT_GUID, 0.0, 0.0, 0.5, 0.0)
    speeds = struct.pack("<6f", 2.5, 7.0, 4.5, 4.72, 2.5, 3.1415927)
    rider_fields = {**test_world_moves.named_creature(60), 0: RIDER_GUID & 0xFFFFFFFF, 1: RIDER_GUID >> 32, 2: 0x9}
    rider = (struct.pack("<BQB", 2, RIDER_GUID, 3) + info + speeds + struct.pack("<IIIQ", 0, 0, 0, 0)
             + values(rider_fields))
    return lift, rider


def bad_transports(send, player, spawn, values, move_block):
    x, y, z = spawn["x"], spawn["y"], spawn["z"]
    blocks = [transport_block(LIFT_GUID + 1 + i, entry, (x - 10.0, y + 4.0 * i, z), values, move_block)
              for i, entry in enumerate((BARE_LIFT_ENTRY, LATE_KEYS_LIFT_ENTRY, PATHLESS_SHIP_ENTRY))]
    send(SMSG_UPDATE_OBJECT, struct.pack("<IB", len(blocks), 0) + b"".join(blocks))


def register_bad_cases(spawn, values, move_block):
    """Adds the bad transports to the bad_moves mode's cases."""
    test_world_moves.BAD_MOVES.append(lambda send, player: bad_transports(send, player, spawn, values, move_block))
