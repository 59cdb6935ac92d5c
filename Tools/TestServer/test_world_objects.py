"""The test world's game objects near the spawn: a door that opens and closes every
6 s and when used, a chest and a sign. Answers CMSG_GAMEOBJECT_QUERY with the
objects' records and logs every CMSG_GAMEOBJ_USE.

The display ids name the sample's game-object models (GameObjectDisplayInfo rows
1-5 of Tools/SampleInstall/SampleTables.cpp); the lock of the chest is Lock row 1.
"""
import math
import struct
import threading

CMSG_GAMEOBJECT_QUERY, SMSG_GAMEOBJECT_QUERY_RESPONSE = 94, 95
CMSG_GAMEOBJ_USE = 177
SMSG_UPDATE_OBJECT = 169

# Game-object words follow the 6 object words.
OBJECT_FIELD_ENTRY = 3
GAMEOBJECT_DISPLAYID, GAMEOBJECT_FLAGS, GAMEOBJECT_ROTATION = 6 + 0, 6 + 1, 6 + 2
GAMEOBJECT_STATE, GAMEOBJECT_TYPE_ID = 6 + 6, 6 + 14

DOOR_GUID, CHEST_GUID, SIGN_GUID = 0xF110000000000A01, 0xF110000000000A02, 0xF110000000000A03
DOOR_PERIOD = 6.0
# How long a door stays open, on its timer and after a use.
DOOR_OPEN_TIME = 3.0
USE_OPEN_TIME = 0.5


class Record:
    def __init__(self, entry, type_id, display, name, data=()):
        self.entry, self.type_id, self.display, self.name = entry, type_id, display, name
        self.data = list(data) + [0] * (10 - len(data))

    def answer(self):
        # entry, type, display, four names (the later ones empty), ten data words.
        return (struct.pack("<III", self.entry, self.type_id, self.display) + self.name + b"\0\0\0\0"
                + struct.pack("<10I", *self.data))


# door: startOpen 0, open (lock) 0, autoClose 0; chest: open = lock 1; sign: pageID 1.
RECORDS = {
    1001: Record(1001, 0, 1, b"Sample Door"),
    1002: Record(1002, 3, 2, b"Sample Chest", [1]),
    1003: Record(1003, 9, 3, b"Sample Sign", [1]),
}


def quaternion_words(facing):
    # Rotation about z by the facing, as the four float words x, y, z, w.
    raw = struct.pack("<4f", 0.0, 0.0, math.sin(facing / 2), math.cos(facing / 2))
    return struct.unpack("<4I", raw)


class Objects:
    """The objects of one world connection: create blocks, the door's timer, the
    answers to queries and uses."""

    def __init__(self, send, log, peer, spawn, move_block, create_block, values):
        self.send, self.log, self.peer = send, log, peer
        self.move_block, self.create_block, self.values = move_block, create_block, values
        x, y, z = spawn["x"], spawn["y"], spawn["z"]
        # Beside each other a few steps in front of the spawn, the door within reach.
        self.places = {DOOR_GUID: (x + 4.0, y, z), CHEST_GUID: (x + 4.0, y + 3.0, z), SIGN_GUID: (x + 4.0, y - 3.0, z)}
        self.entries = {DOOR_GUID: 1001, CHEST_GUID: 1002, SIGN_GUID: 1003}
        self.stop = threading.Event()
        self.state_lock = threading.Lock()
        self.door_state = 1

    def create_blocks(self):
        blocks = []
        for guid, (x, y, z) in self.places.items():
            record = RECORDS[self.entries[guid]]
            fields = {OBJECT_FIELD_ENTRY: record.entry, GAMEOBJECT_DISPLAYID: record.display,
                      GAMEOBJECT_STATE: 1, GAMEOBJECT_TYPE_ID: record.type_id}
            for i, word in enumerate(quaternion_words(3.1415927)):
                fields[GAMEOBJECT_ROTATION + i] = word
            blocks.append(self.create_block(guid, 5, self.move_block(x, y, z, facing=3.1415927), fields))
        return blocks

    def set_door(self, state):
        with self.state_lock:
            self.door_state = state
            try:
                self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + struct.pack("<BQ", 0, DOOR_GUID)
                          + self.values({GAMEOBJECT_STATE: state}))
            except OSError:
                # The client has gone: the timers end.
                self.stop.set()

    def door_cycle(self, open_time):
        self.set_door(0)
        if not self.stop.wait(open_time):
            self.set_door(1)

    def start(self):
        # The first opening comes a whole period after the login, so a use made at
        # once is answered alone.
        def run():
            if self.stop.wait(DOOR_PERIOD):
                return
            while True:
                self.door_cycle(DOOR_OPEN_TIME)
                if self.stop.wait(DOOR_PERIOD - DOOR_OPEN_TIME):
                    return
        threading.Thread(target=run, daemon=True).start()

    def close(self):
        self.stop.set()

    def handle(self, opcode, body):
        if opcode == CMSG_GAMEOBJECT_QUERY and len(body) == 16:
            entry, guid = struct.unpack("<IQ", body[4:16])
            record = RECORDS.get(entry) or BAD_RECORDS.get(entry)
            self.log(self.peer, "game object query %d for %#x: %s" % (entry, guid, "found" if record else "unknown"))
            self.send(SMSG_GAMEOBJECT_QUERY_RESPONSE, record.answer() if record else struct.pack("<I", entry | 0x80000000))
            return True
        if opcode == CMSG_GAMEOBJ_USE and len(body) == 12:
            guid = struct.unpack("<Q", body[4:12])[0]
            self.log(self.peer, "game object use %#x" % guid)
            if guid == DOOR_GUID:
                threading.Thread(target=self.door_cycle, args=(USE_OPEN_TIME,), daemon=True).start()
            return True
        return False


# Bad game-object data for the bad_moves mode: a record of type 99, a chair record
# with 9 seats, a custom animation beyond 3, cut animation bodies and an object of
# type 0xFFFFFFFF. The client logs or ignores each and goes on.
BAD_TYPE_GUID, BAD_CHAIR_GUID, BAD_TYPE_FIELD_GUID = 0xF110000000000B01, 0xF110000000000B02, 0xF110000000000B03
BAD_RECORDS = {
    2001: Record(2001, 99, 1, b"Bad Type"),
    2002: Record(2002, 7, 3, b"Bad Chair", [9, 1]),
}
SMSG_GAMEOBJECT_CUSTOM_ANIM, SMSG_GAMEOBJECT_PAGETEXT, SMSG_GAMEOBJECT_SPAWN_ANIM = 179, 477, 530


def send_bad_objects(objects):
    """Creates the bad objects beside the good ones and sends the bad messages."""
    x, y, z = objects.places[DOOR_GUID]
    blocks = []
    for i, (guid, entry, type_id) in enumerate(((BAD_TYPE_GUID, 2001, 99), (BAD_CHAIR_GUID, 2002, 7),
                                                (BAD_TYPE_FIELD_GUID, 2001, 0xFFFFFFFF))):
        fields = {OBJECT_FIELD_ENTRY: entry, GAMEOBJECT_DISPLAYID: 1, GAMEOBJECT_STATE: 1, GAMEOBJECT_TYPE_ID: type_id}
        blocks.append(objects.create_block(guid, 5, objects.move_block(x - 6.0, y + 2.0 * i, z), fields))
    objects.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", len(blocks), 0) + b"".join(blocks))
    objects.send(SMSG_GAMEOBJECT_CUSTOM_ANIM, struct.pack("<QI", DOOR_GUID, 7))
    objects.send(SMSG_GAMEOBJECT_CUSTOM_ANIM, struct.pack("<Q", DOOR_GUID)[:5])
    objects.send(SMSG_GAMEOBJECT_PAGETEXT, b"\x01\x02")
    objects.send(SMSG_GAMEOBJECT_SPAWN_ANIM, struct.pack("<Q", 0xF110000000000FFF))
    objects.log(objects.peer, "bad game objects sent")
