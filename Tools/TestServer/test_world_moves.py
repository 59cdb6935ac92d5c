"""The moving parts of the test world: a walker that walks a square near the spawn
(start forward, stop after 2 s, stand 2 s, turn a quarter and start again), a pacer
far from it that walks the same legs to and fro (turning half round), a
creature on monster paths between two points (packed offsets, 3 s each way, every
4 s; the "Pather", the others are "Walker"s), and the forced states of the player's mover: a run speed change 1 s after
login and a root 2 s after login, lifted 1 s after the client acknowledges it.
A player whose movement says it fell below the map (BELOW_MAP yards under the spawn)
is returned to the spawn with MSG_MOVE_TELEPORT_ACK, once until the client
acknowledges it; the cue "under_map" puts the player UNDER_MAP yards under the spawn,
below the ground, where it falls. The cue "wade" puts the player in the pond's
shallows just inside the water's edge, facing along the bank, and slows its run to a
walk: a walk forward wades through the shallows and out onto the grass beyond the bank. The cue "dive" puts the player on
the pond's floor in its middle, the camera behind it under the surface. The cue "hut" puts the player
beside the hut's +Y wall, facing away from it: the camera behind the player meets
the wall. The cue "spawn" puts the player back at the spawn, facing +x, with open grass
behind it.
Creature queries are answered; acknowledgements are logged, and each of the client's
own movement messages as one line: its name, time, flags, x y z and facing.

Mode bad_moves sends, after the login, movement messages the client must refuse
without harm (the cases of BAD_MOVES, to which other modules add functions taking
(send, player) that send their own).
"""
import math
import struct
import threading
import time

MSG_MOVE_START_FORWARD, MSG_MOVE_STOP, MSG_MOVE_SET_FACING = 181, 183, 218
MSG_MOVE_SET_RUN_SPEED = 205
MSG_MOVE_TELEPORT_ACK = 199
SMSG_MONSTER_MOVE, SMSG_FORCE_SPEED_CHANGE = 221, 226
CMSG_FORCE_SPEED_CHANGE_ACK, SMSG_FORCE_MOVE_ROOT, CMSG_FORCE_MOVE_ROOT_ACK = 227, 230, 231
SMSG_FORCE_MOVE_UNROOT, CMSG_FORCE_MOVE_UNROOT_ACK = 232, 233
CMSG_CREATURE_QUERY, SMSG_CREATURE_QUERY_RESPONSE = 96, 97
CMSG_SET_ACTIVE_MOVER = 616
# The client's movement messages and acknowledgements that are logged.
CLIENT_MOVES = set(range(181, 246)) | {CMSG_SET_ACTIVE_MOVER}
# The movement messages by opcode.
MOVE_NAMES = dict(enumerate((
    "MSG_MOVE_START_FORWARD", "MSG_MOVE_START_BACKWARD", "MSG_MOVE_STOP", "MSG_MOVE_START_STRAFE_LEFT",
    "MSG_MOVE_START_STRAFE_RIGHT", "MSG_MOVE_STOP_STRAFE", "MSG_MOVE_JUMP", "MSG_MOVE_START_TURN_LEFT",
    "MSG_MOVE_START_TURN_RIGHT", "MSG_MOVE_STOP_TURN", "MSG_MOVE_START_PITCH_UP", "MSG_MOVE_START_PITCH_DOWN",
    "MSG_MOVE_STOP_PITCH", "MSG_MOVE_SET_RUN_MODE", "MSG_MOVE_SET_WALK_MODE", "MSG_MOVE_TOGGLE_LOGGING",
    "MSG_MOVE_TELEPORT", "MSG_MOVE_TELEPORT_CHEAT", "MSG_MOVE_TELEPORT_ACK", "MSG_MOVE_TOGGLE_FALL_LOGGING",
    "MSG_MOVE_FALL_LAND", "MSG_MOVE_START_SWIM", "MSG_MOVE_STOP_SWIM", "MSG_MOVE_SET_RUN_SPEED_CHEAT",
    "MSG_MOVE_SET_RUN_SPEED", "MSG_MOVE_SET_RUN_BACK_SPEED_CHEAT", "MSG_MOVE_SET_RUN_BACK_SPEED",
    "MSG_MOVE_SET_WALK_SPEED_CHEAT", "MSG_MOVE_SET_WALK_SPEED", "MSG_MOVE_SET_SWIM_SPEED_CHEAT",
    "MSG_MOVE_SET_SWIM_SPEED", "MSG_MOVE_SET_SWIM_BACK_SPEED_CHEAT", "MSG_MOVE_SET_SWIM_BACK_SPEED",
    "MSG_MOVE_SET_ALL_SPEED_CHEAT", "MSG_MOVE_SET_TURN_RATE_CHEAT", "MSG_MOVE_SET_TURN_RATE",
    "MSG_MOVE_TOGGLE_COLLISION_CHEAT", "MSG_MOVE_SET_FACING", "MSG_MOVE_SET_PITCH"), MSG_MOVE_START_FORWARD))
MOVE_NAMES.update({234: "MSG_MOVE_ROOT", 235: "MSG_MOVE_UNROOT", 236: "MSG_MOVE_HEARTBEAT",
                   239: "MSG_MOVE_KNOCK_BACK", 245: "MSG_MOVE_HOVER"})
# Movement flags that add to the movement block: on a transport (its GUID, place and
# facing), swimming (the pitch), falling (time, jump velocity, direction and speed),
# stepping up (the elevation).
MOVEFLAG_ON_TRANSPORT, MOVEFLAG_SWIMMING, MOVEFLAG_FALLING = 0x1000000, 0x100000, 0x1000
MOVEFLAG_STEPPING_UP = 0x2000000

WALKER, PATHER, PACER = 0xF130000000000103, 0xF130000000000104, 0xF130000000000102
# Away from the spawn, where the test world has always had a walking unit.
PACER_START = (30.0, 40.0, 0.0)
CREATURE_ENTRY = 1
# The creature on monster paths has a name of its own, to be told from the walkers.
PATHER_ENTRY = 2
CREATURE_NAMES = {CREATURE_ENTRY: b"Walker", PATHER_ENTRY: b"Pather"}
# The walking creatures' look: the sample's CreatureDisplayInfo row 1 (SampleModels.h).
UNIT_FIELD_DISPLAYID, WALKER_DISPLAY = 6 + 128, 1
MONSTER_FACTION = 14  # the sample tables' template hostile to players
UNIT_FIELD_LEVEL, CREATURE_LEVEL = 32, 4
WALK_FLAG = 0x100
WALK_SPEED = 2.5
LEG_SECONDS = 2.0
PATH_MS = 3000
PATH_PERIOD = 4.0
# Below the lowest ground of the map (its pond's bowl is a few yards deep).
BELOW_MAP = 100.0
UNDER_MAP = 150.0
# The pond (Tools/SampleInstall/MapWriter/SampleMap.cpp): the middle of the chunk 1.5
# chunks ahead of the spawn and half a chunk to its left, a bowl 15 yards round and 4
# deep under a rim at the spawn's height, its water 0.4 below the rim. The player walks
# along the bank on the chord WADE_RADIUS from the middle, on the spawn's side, where
# the water is at most about 0.7 yards deep; it starts WADE_MARGIN inside the water's
# edge, so that a walk forward crosses the chord's whole length in the water.
CHUNK = 100.0 / 3.0
POND_OFFSET = (1.5 * CHUNK, 0.5 * CHUNK)
POND_RADIUS, POND_DEPTH, WATER_BELOW_RIM = 15.0, 4.0, 0.4
WADE_RADIUS, WADE_MARGIN = 12.8, 1.0
# The hut (MapWriter/SampleHut.h): its middle 40 yards ahead of the spawn and 10 to its
# right, its walls 5 yards from the middle; the player stands 2.5 yards outside, where
# the wall stops the camera before it comes near enough to fade the player.
HUT_MIDDLE, HUT_HALF_WIDTH, BY_THE_WALL = (40.0, -10.0), 5.0, 2.5


def read_move_info(body):
    """(flags, time, x, y, z, facing, the rest of the block and what follows) of a
    movement block, or None when it is cut short."""
    if len(body) < 24:
        return None
    flags = struct.unpack_from("<I", body)[0]
    size = 24 + sum(extra for flag, extra in ((MOVEFLAG_ON_TRANSPORT, 24), (MOVEFLAG_SWIMMING, 4),
                                              (MOVEFLAG_FALLING, 20), (MOVEFLAG_STEPPING_UP, 4)) if flags & flag)
    if len(body) < size:
        return None
    return struct.unpack_from("<II4f", body) + (body[24:],)


def describe_move(opcode, body):
    """The log line of a movement message from the client (body: after the opcode)."""
    name = MOVE_NAMES.get(opcode, "movement message %d" % opcode)
    info = read_move_info(body)
    if info is None:
        return "client move %s (%d bytes)" % (name, len(body))
    flags, t, x, y, z, facing, _ = info
    return "client move %s time %d flags %#x at %.2f %.2f %.2f facing %.4f" % (name, t, flags, x, y, z, facing)


def info(flags, time_ms, x, y, z, facing):
    return struct.pack("<II4f", flags, time_ms & 0xFFFFFFFF, x, y, z, facing)


def pack_offset(dx, dy, dz):
    # 11, 11 and 10 signed bits of quarter yards.
    qx, qy, qz = (int(round(v * 4)) for v in (dx, dy, dz))
    return (qx & 0x7FF) | (qy & 0x7FF) << 11 | (qz & 0x3FF) << 22


def monster_move(guid, start, points, duration, kind=0, flags=0):
    # Packed form: the destination, then each earlier point as destination minus offset.
    dest = points[-1]
    body = struct.pack("<Q3fIB", guid, *start, 0, kind)
    body += struct.pack("<III", flags, duration, len(points)) + struct.pack("<3f", *dest)
    for p in points[:-1]:
        body += struct.pack("<I", pack_offset(dest[0] - p[0], dest[1] - p[1], dest[2] - p[2]))
    return body


def creature_answer(entry):
    return struct.pack("<I", entry) + CREATURE_NAMES[entry] + b"\0\0\0\0\0" + struct.pack("<6I", 0, 7, 0, 0, 0, 0)


def named_creature(health):
    """The fields of a creature the client can name and draw: its entry (answered by
    the creature query below), its level and its model, at HEALTH of HEALTH."""
    return {3: CREATURE_ENTRY, 20: health, 26: health, UNIT_FIELD_LEVEL: CREATURE_LEVEL,
            UNIT_FIELD_DISPLAYID: WALKER_DISPLAY}


class Walker:
    """The walk by legs: the stop positions follow from the walk speed and the leg
    time; after each stop the walker turns by its turn."""

    def __init__(self, x, y, z, turn=math.pi / 2):
        self.x, self.y, self.z, self.facing, self.turn = x, y, z, 0.0, turn

    def corner_after(self):
        step = WALK_SPEED * LEG_SECONDS
        return self.x + math.cos(self.facing) * step, self.y + math.sin(self.facing) * step


BAD_MOVES = []


def later(seconds, function, *args):
    timer = threading.Timer(seconds, function, args)
    timer.daemon = True
    timer.start()


def bad_moves(send, player, spawn):
    x, y, z = spawn
    base = info(0, 0, x, y, z, 0.0)
    cases = [
        (SMSG_MONSTER_MOVE, monster_move(PATHER, (x, y, z), [(x + 1, y, z)], 1000)[:-16] + struct.pack("<I", 0)),
        (SMSG_MONSTER_MOVE, struct.pack("<Q3fIB", PATHER, x, y, z, 0, 0) + struct.pack("<III", 0, 1000, 0xFFFFFFFF)),
        (SMSG_MONSTER_MOVE, struct.pack("<Q3fIB", PATHER, x, y, z, 0, 9)),
        (SMSG_MONSTER_MOVE, struct.pack("<Q2f", PATHER, x, y)),
        (SMSG_MONSTER_MOVE, struct.pack("<Q3fIB", PATHER, x, y, z, 0, 0) + struct.pack("<III", 0x200, 1000, 2)),
        (MSG_MOVE_START_FORWARD, struct.pack("<Q", WALKER) + base[:10]),
        (MSG_MOVE_SET_RUN_SPEED, struct.pack("<Q", WALKER) + base + struct.pack("<f", 0.0)),
        (SMSG_FORCE_SPEED_CHANGE, struct.pack("<Qf", player, 0.0)),
        (SMSG_FORCE_SPEED_CHANGE, struct.pack("<Q", player)),
    ]
    for opcode, body in cases:
        send(opcode, body)
    for case in BAD_MOVES:
        case(send, player)


class Moves:
    def __init__(self, send, log, peer, player, spawn, mode):
        self.raw_send, self.log, self.peer, self.player, self.mode = send, log, peer, player, mode
        x, y, z = spawn
        self.spawn = spawn
        # A return to the spawn sent and not yet acknowledged.
        self.returning = False
        # In mode mail_late the walker walks its square right of the spawn: on the left
        # the square lies behind the mailbox, and a unit on the pick's ray takes the mail
        # screen test's click.
        self.walker = Walker(x + 4.0, y - 6.0 if mode == "mail_late" else y, z)
        # A server sends a walking creature's stops: one left walking on would be
        # extrapolated by the client for good, into whatever blocks it.
        self.pacer = Walker(*PACER_START, turn=math.pi)
        # Beyond the game objects, out of the camera's near field.
        self.path = [(x + 16.0, y + 2.0, z), (x + 16.0, y - 2.0, z)]
        self.stopped = threading.Event()
        self.t0 = time.monotonic()

    # The create blocks of the movers (the walking walker, the pacer already on its way,
    # a creature on paths), each a named creature with its model, as a server sends them.
    def creates(self, create_block, move_block):
        w, p = self.walker, self.pacer
        a = self.path[0]
        fields = {**named_creature(50), 33: MONSTER_FACTION}
        return [create_block(WALKER, 3, move_block(w.x, w.y, w.z, WALK_FLAG), fields),
                create_block(PATHER, 3, move_block(a[0], a[1], a[2]), {**fields, 3: PATHER_ENTRY}),
                create_block(PACER, 3, move_block(p.x, p.y, p.z, WALK_FLAG | 0x1), named_creature(50))]

    def after_login(self):
        self.t0 = time.monotonic()
        if self.mode == "bad_moves":
            bad_moves(self.send, self.player, (self.walker.x, self.walker.y, self.walker.z))
        threading.Thread(target=self.walk, args=(WALKER, self.walker, True), daemon=True).start()
        threading.Thread(target=self.walk, args=(PACER, self.pacer, False), daemon=True).start()
        threading.Thread(target=self.paths, daemon=True).start()
        later(1.0, self.force_speed)
        later(2.0, self.root)

    def stop(self):
        self.stopped.set()

    # The timer threads end with the connection.
    def send(self, opcode, payload):
        if self.stopped.is_set():
            return
        try:
            self.raw_send(opcode, payload)
        except OSError:
            self.stopped.set()

    def walker_move(self, opcode, guid, w):
        self.send(opcode, struct.pack("<Q", guid) + info(WALK_FLAG | (0x1 if opcode == MSG_MOVE_START_FORWARD else 0),
                                                          self.elapsed(), w.x, w.y, w.z, w.facing))

    # Movement times count from the movers' creation (their create blocks say 0).
    def elapsed(self):
        return int((time.monotonic() - self.t0) * 1000)

    def walk(self, guid, w, logged):
        while not self.stopped.is_set():
            self.walker_move(MSG_MOVE_START_FORWARD, guid, w)
            if self.stopped.wait(LEG_SECONDS):
                return
            w.x, w.y = w.corner_after()
            self.walker_move(MSG_MOVE_STOP, guid, w)
            if logged:
                self.log(self.peer, "walker stops at (%.2f, %.2f)" % (w.x, w.y))
            if self.stopped.wait(LEG_SECONDS):
                return
            w.facing = (w.facing + w.turn) % (2 * math.pi)
            self.walker_move(MSG_MOVE_SET_FACING, guid, w)

    def paths(self):
        there = 1
        while not self.stopped.is_set():
            start, dest = self.path[1 - there], self.path[there]
            mid = ((start[0] + dest[0]) / 2 + 1.0, (start[1] + dest[1]) / 2, start[2])
            self.send(SMSG_MONSTER_MOVE, monster_move(PATHER, start, [mid, dest], PATH_MS))
            there = 1 - there
            if self.stopped.wait(PATH_PERIOD):
                return

    def force_speed(self):
        self.send(SMSG_FORCE_SPEED_CHANGE, struct.pack("<Qf", self.player, 7.5))

    def root(self):
        self.send(SMSG_FORCE_MOVE_ROOT, struct.pack("<Q", self.player))

    def handle(self, opcode, body):
        if opcode == CMSG_CREATURE_QUERY and len(body) >= 8:
            entry = struct.unpack("<I", body[4:8])[0]
            self.log(self.peer, "creature query %d" % entry)
            self.send(SMSG_CREATURE_QUERY_RESPONSE,
                      creature_answer(entry) if entry in CREATURE_NAMES else struct.pack("<I", entry | 0x80000000))
            return True
        if opcode not in CLIENT_MOVES:
            return False
        if opcode == CMSG_FORCE_MOVE_ROOT_ACK:
            self.log(self.peer, "root acknowledged")
            later(1.0, self.send, SMSG_FORCE_MOVE_UNROOT, struct.pack("<Q", self.player))
        elif opcode == CMSG_FORCE_MOVE_UNROOT_ACK:
            self.log(self.peer, "unroot acknowledged")
        elif opcode == CMSG_FORCE_SPEED_CHANGE_ACK:
            self.log(self.peer, "speed change acknowledged")
        elif opcode == MSG_MOVE_TELEPORT_ACK:
            self.log(self.peer, describe_move(opcode, body[4:]))
            if self.returning:
                self.returning = False
                self.log(self.peer, "return to the spawn acknowledged")
        elif opcode == CMSG_SET_ACTIVE_MOVER and len(body) >= 12:
            self.log(self.peer, "active mover %#x" % struct.unpack("<Q", body[4:12])[0])
        else:
            self.log(self.peer, describe_move(opcode, body[4:]))
            self.catch_fall(body[4:])
        return True

    def teleport(self, x, y, z):
        self.send(MSG_MOVE_TELEPORT_ACK, struct.pack("<Q", self.player) + info(0, self.elapsed(), x, y, z, 0.0))

    def catch_fall(self, body):
        """A player fallen below the map goes back to the spawn, as a real server does."""
        moved = read_move_info(body)
        if moved is None or self.returning or moved[4] >= self.spawn[2] - BELOW_MAP:
            return
        self.returning = True
        self.log(self.peer, "the player fell below the map (z %.2f): back to the spawn" % moved[4])
        self.teleport(*self.spawn)

    def wade(self):
        x, y, z = self.spawn
        px, py = x + POND_OFFSET[0], y + POND_OFFSET[1]
        away = math.atan2(-POND_OFFSET[1], -POND_OFFSET[0])
        along = away + math.pi / 2
        # The water's edge, where the bowl's floor meets the water's level.
        edge = POND_RADIUS * math.sqrt(1.0 - WATER_BELOW_RIM / POND_DEPTH)
        back = math.sqrt(edge ** 2 - WADE_RADIUS ** 2) - WADE_MARGIN
        r = math.hypot(WADE_RADIUS, back)
        at = (px + WADE_RADIUS * math.cos(away) - back * math.cos(along),
              py + WADE_RADIUS * math.sin(away) - back * math.sin(along),
              z - POND_DEPTH * (1.0 - (r / POND_RADIUS) ** 2))
        self.log(self.peer, "the player wades into the pond at %.2f %.2f %.2f" % at)
        self.send(SMSG_FORCE_SPEED_CHANGE, struct.pack("<Qf", self.player, WALK_SPEED))
        self.send(MSG_MOVE_TELEPORT_ACK, struct.pack("<Q", self.player) + info(0, self.elapsed(), *at, along))

    def dive(self):
        x, y, z = self.spawn
        at = (x + POND_OFFSET[0], y + POND_OFFSET[1], z - POND_DEPTH)
        self.log(self.peer, "the player dives to the pond's floor at %.2f %.2f %.2f" % at)
        self.teleport(*at)

    def by_the_hut(self):
        x, y, z = self.spawn
        at = (x + HUT_MIDDLE[0], y + HUT_MIDDLE[1] + HUT_HALF_WIDTH + BY_THE_WALL, z)
        self.log(self.peer, "the player stands by the hut's wall at %.2f %.2f %.2f" % at)
        self.send(MSG_MOVE_TELEPORT_ACK, struct.pack("<Q", self.player) + info(0, self.elapsed(), *at, math.pi / 2))

    def cue(self, word):
        if word == "wade":
            self.wade()
        elif word == "hut":
            self.by_the_hut()
        elif word == "dive":
            self.dive()
        elif word == "spawn":
            self.log(self.peer, "the player is put back at the spawn")
            self.teleport(*self.spawn)
        elif word == "under_map":
            x, y, z = self.spawn
            self.log(self.peer, "the player is put under the map")
            self.teleport(x, y, z - UNDER_MAP)
