"""The test world's side of the character screens and the in-world hub
(Tools/SampleInstall/SampleScreens.h):

- The character list's looks, by a character's place in the list when it was made
  (character_extras; kept with the character): the first is rested (it fidgets) and
  brings the sample pet; the others are exhausted (they sit). All wear the shirt, the
  first also the sword and the shield.
- MSG_CORPSE_QUERY (no body) answers where the player's corpse lies: found, map 0 and
  the place of the sample's corpse.
- Mode bad_hub: after the login, malformed hub messages the client must read whole or
  drop (bad_messages lists them).

Every request and message gets one decoded log line ("screens: ...").
"""
import os
import struct
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_screens  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402

S, U, V = sample_screens, sample_units, sample_visuals

MSG_CORPSE_QUERY = 532
SMSG_CORPSE_RECLAIM_DELAY = 615
SMSG_PLAY_MUSIC, SMSG_PLAY_OBJECT_SOUND = 629, 630
BAD_HUB_AT = 3.0
# Equipment slots and inventory types of the list's items.
SLOT_SHIRT, SLOT_MAIN_HAND, SLOT_OFF_HAND = 3, 15, 16
INVTYPE_SHIRT, INVTYPE_WEAPON, INVTYPE_SHIELD = 4, 13, 14
SLOTS = 20


def character_extras(index):
    """(flags, exhaustion, pet display, pet level, pet family, [(display, inventory
    type)] per slot) of the character made at index of the list (0 the first)."""
    items = [(0, 0)] * SLOTS
    items[SLOT_SHIRT] = (V.ITEM_DISPLAY_SHIRT, INVTYPE_SHIRT)
    if index == 0:
        items[SLOT_MAIN_HAND] = (U.ITEM_DISPLAY_SWORD, INVTYPE_WEAPON)
        items[SLOT_OFF_HAND] = (U.ITEM_DISPLAY_SHIELD, INVTYPE_SHIELD)
        return 0, S.EXHAUSTION_RESTED, S.PET_DISPLAY, S.PET_LEVEL, S.PET_FAMILY, items
    return 0, S.EXHAUSTION_EXHAUSTED, 0, 0, 0, items


class Screens:
    """The hub's messages of one world connection."""

    def __init__(self, send, log, peer, corpse_place, mode):
        self.raw_send, self.log, self.peer, self.mode = send, log, peer, mode
        self.corpse_place = corpse_place
        self.stopped = threading.Event()

    def send(self, opcode, payload):
        if self.stopped.is_set():
            return
        try:
            self.raw_send(opcode, payload)
        except OSError:
            self.stopped.set()

    def say(self, text):
        self.log(self.peer, "screens: " + text)

    def after_login(self):
        if self.mode == "bad_hub":
            timer = threading.Timer(BAD_HUB_AT, self.send_bad_messages)
            timer.daemon = True
            timer.start()

    def stop(self):
        self.stopped.set()

    def bad_messages(self):
        """(what, opcode, payload) of each malformed message of mode bad_hub."""
        x, y, z = self.corpse_place
        return [
            ("corpse found, cut after the map", MSG_CORPSE_QUERY, struct.pack("<BI", 1, 0)),
            ("corpse found, no body", MSG_CORPSE_QUERY, b""),
            ("corpse not found, with a place after it", MSG_CORPSE_QUERY, struct.pack("<BI3f", 0, 0, x, y, z)),
            ("corpse found with a byte too many", MSG_CORPSE_QUERY, struct.pack("<BI3fB", 1, 0, x, y, z, 7)),
            ("corpse on map 4294967295", MSG_CORPSE_QUERY, struct.pack("<BI3f", 1, 0xFFFFFFFF, x, y, z)),
            ("reclaim delay cut short", SMSG_CORPSE_RECLAIM_DELAY, b"\1\0"),
            ("music of an unknown sound", SMSG_PLAY_MUSIC, struct.pack("<I", 0xFFFFFF)),
            ("object sound cut short", SMSG_PLAY_OBJECT_SOUND, struct.pack("<I", 1)),
            ("object sound of an unknown object", SMSG_PLAY_OBJECT_SOUND, struct.pack("<IQ", 1, 0xF1300000DEAD)),
        ]

    def send_bad_messages(self):
        for what, opcode, payload in self.bad_messages():
            self.send(opcode, payload)
            self.say("bad message sent: %s (opcode %d, %d bytes)" % (what, opcode, len(payload)))
        self.say("bad hub messages sent")

    def handle(self, opcode, body):
        if opcode == MSG_CORPSE_QUERY and len(body) == 4:
            x, y, z = self.corpse_place
            self.say("corpse query: map 0 at %.1f %.1f %.1f" % (x, y, z))
            self.send(MSG_CORPSE_QUERY, struct.pack("<BI3f", 1, 0, x, y, z))
            return True
        return False
