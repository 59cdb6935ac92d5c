"""The player's death, its release and the corpse it leaves.

- At the cue "die": the player is put on the plateau behind the spawn (DEATH_OFFSET)
  and its health falls to 0; at the cue "die_here" its health falls to 0 where it
  stands (the release lays the corpse where "die" would have put it).
- CMSG_REPOP_REQUEST of the dead player: its corpse (dressed in the player's look and
  the start shirt, not claimed) lies where it died, the player becomes a ghost (the
  ghost flag of PLAYER_BYTES_2, health 1) at the graveyard (GRAVEYARD_OFFSET, facing
  +x with the corpse ahead on its left), and MSG_CORPSE_QUERY tells where the corpse
  lies.
- At the cue "resurrect" the ghost lives again where it stands: the ghost flag goes,
  its health is full.
Each step gets one log line ("death: ...").
"""
import os
import struct
import sys

from test_world_module import SMSG_UPDATE_OBJECT, WorldModule
from test_world_moves import MSG_MOVE_TELEPORT_ACK, info

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services  # noqa: E402
import sample_spells  # noqa: E402
import sample_visuals as V  # noqa: E402

CMSG_REPOP_REQUEST = 344
MSG_CORPSE_QUERY = 532
TYPE_CORPSE = 7
OBJECT_FIELD_SCALE_X = 4
UNIT_FIELD_HEALTH = 20
PLAYER_BYTES_2 = 164 + 7
PLAYER_GHOST = 0x10
CORPSE_FIELD_OWNER, CORPSE_FIELD_FACING, CORPSE_FIELD_POS_X, CORPSE_FIELD_DISPLAY_ID = 6, 8, 9, 12
CORPSE_FIELD_ITEM, CORPSE_FIELD_BYTES_1, CORPSE_FIELD_BYTES_2, CORPSE_FIELD_FLAGS = 13, 32, 33, 35
SLOT_SHIRT = 3
CORPSE = 0xF101000000000F01
# From the spawn, on the flat plateau behind it: where the player dies, and the
# graveyard its ghost stands at, 8 yards short of the corpse and 4 to its right.
DEATH_OFFSET = (-20.0, 0.0)
GRAVEYARD_OFFSET = (-28.0, -4.0)


def f32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def guid_words(word, guid):
    return {word: guid & 0xFFFFFFFF, word + 1: guid >> 32}


class Death(WorldModule):
    label = "death"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.player = character.guid
        self.character = character
        self.move_block, self.create_block, self.values = builders
        x, y, z = spawn["x"], spawn["y"], spawn["z"]
        self.death_place = (x + DEATH_OFFSET[0], y + DEATH_OFFSET[1], z)
        self.graveyard = (x + GRAVEYARD_OFFSET[0], y + GRAVEYARD_OFFSET[1], z)
        self.dead = False

    def create_blocks(self):
        return []

    def after_login(self):
        pass

    def stop(self):
        self.stopped.set()

    def teleport(self, place, facing):
        self.send(MSG_MOVE_TELEPORT_ACK, struct.pack("<Q", self.player) + info(0, 0, *place, facing))

    def cue(self, word):
        if word == "resurrect":
            self.set_fields(self.player, {UNIT_FIELD_HEALTH: sample_spells.PLAYER_HEALTH,
                                          PLAYER_BYTES_2: self.character.bytes_2(0, sample_services.PLAYER_REST_STATE)})
            self.say("the ghost is resurrected")
            return
        if word not in ("die", "die_here"):
            return
        self.dead = True
        if word == "die_here":
            self.set_fields(self.player, {UNIT_FIELD_HEALTH: 0})
            self.say("the player dies where it stands")
            return
        self.teleport(self.death_place, 0.0)
        self.set_fields(self.player, {UNIT_FIELD_HEALTH: 0})
        self.say("the player dies at %.2f %.2f %.2f" % self.death_place)

    def corpse_block(self):
        c = self.character
        race, sex = c.race, c.looks[0]
        skin, face, style, colour, beard = c.looks[1:6]
        x, y, z = self.death_place
        fields = {OBJECT_FIELD_SCALE_X: f32(1.0), CORPSE_FIELD_FACING: f32(0.0), CORPSE_FIELD_POS_X: f32(x),
                  CORPSE_FIELD_POS_X + 1: f32(y), CORPSE_FIELD_POS_X + 2: f32(z),
                  CORPSE_FIELD_DISPLAY_ID: V.CHARACTER_DISPLAY_BASE + 2 * (race - 1) + sex,
                  CORPSE_FIELD_ITEM + SLOT_SHIRT: V.ITEM_DISPLAY_SHIRT,
                  CORPSE_FIELD_BYTES_1: race << 8 | sex << 16 | skin << 24,
                  CORPSE_FIELD_BYTES_2: face | style << 8 | colour << 16 | beard << 24, CORPSE_FIELD_FLAGS: 0}
        fields.update(guid_words(CORPSE_FIELD_OWNER, self.player))
        return self.create_block(CORPSE, TYPE_CORPSE, self.move_block(x, y, z), fields)

    def release(self):
        self.dead = False
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + self.corpse_block())
        self.set_fields(self.player, {UNIT_FIELD_HEALTH: 1,
                                      PLAYER_BYTES_2: self.character.bytes_2(PLAYER_GHOST,
                                                                             sample_services.PLAYER_REST_STATE)})
        self.teleport(self.graveyard, 0.0)
        x, y, z = self.death_place
        self.send(MSG_CORPSE_QUERY, struct.pack("<BI3f", 1, 0, x, y, z))
        self.say("the spirit is released: the corpse %#x lies at %.2f %.2f %.2f" % (CORPSE, x, y, z))

    def handle(self, opcode, body):
        if opcode != CMSG_REPOP_REQUEST:
            return False
        if self.dead:
            self.release()
        else:
            self.say("a release asked while alive")
        return True
