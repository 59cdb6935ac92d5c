"""What the world's timed modules share: a send that stops once the client has gone,
value updates, a log line under the module's label and one-shot timers."""

import struct
import threading

SMSG_UPDATE_OBJECT = 169
UPDATETYPE_VALUES = 0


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

    def say(self, text):
        self.log(self.peer, self.label + ": " + text)

    def later(self, seconds, action, *args):
        timer = threading.Timer(seconds, action, args)
        timer.daemon = True
        timer.start()
        return timer
