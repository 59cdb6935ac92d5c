"""What the world's timed modules share: a send that stops once the client has gone,
value updates, a log line under the module's label and one-shot timers."""

import struct
import threading

SMSG_UPDATE_OBJECT = 169
UPDATETYPE_VALUES = 0
PLAYER_FIELD_COINAGE = 164 + 642


class Purse:
    """A character's money, kept with the character: every module that charges or pays
    the player changes this one amount."""

    def __init__(self, copper):
        self.lock = threading.Lock()
        self.copper = copper

    def change(self, delta):
        """The new amount, or None (and no change) when it would fall below zero."""
        with self.lock:
            if self.copper + delta < 0:
                return None
            self.copper += delta
            return self.copper


class Progress:
    """What the server keeps of a character from login to login while it runs: its
    spells (id -> the book's slot code), its 120 action buttons and its quest-log
    slots (slot -> quest id, counts word). Every module reads and changes it under
    its lock."""

    def __init__(self, spells, buttons, quest_log):
        self.lock = threading.Lock()
        self.spells = dict((spell, 0) for spell in spells)
        self.buttons = list(buttons)
        self.quest_log = dict(quest_log)

    def learn(self, spell):
        """Keeps a learned spell; False when it was known already."""
        with self.lock:
            if spell in self.spells:
                return False
            self.spells[spell] = 0
            return True


class WorldModule:
    label = "world"

    def __init__(self, send, log, peer, mode):
        self.raw_send, self.log, self.peer, self.mode = send, log, peer, mode
        self.stopped = threading.Event()

    def send(self, opcode, payload):
        if self.stopped.is_set():
            return
        try:
            self.raw_send(opcode, payload)
        except OSError:
            # The client has gone: the module's timeline ends.
            self.stopped.set()

    def set_fields(self, guid, fields):
        """One values block; self.values builds the field mask and words."""
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IBBQ", 1, 0, UPDATETYPE_VALUES, guid) + self.values(fields))

    def pay(self, guid, purse, delta):
        """Adds delta (negative: charges) to the purse and tells the client the player's
        new money; the new amount, or None when the purse holds too little."""
        copper = purse.change(delta)
        if copper is not None:
            self.set_fields(guid, {PLAYER_FIELD_COINAGE: copper})
        return copper

    def say(self, text):
        self.log(self.peer, self.label + ": " + text)

    def later(self, seconds, action, *args):
        timer = threading.Timer(seconds, action, args)
        timer.daemon = True
        timer.start()
        return timer
