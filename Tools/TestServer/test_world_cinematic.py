"""The world server's cinematic: a character's first login after its creation plays
the sample's cinematic (SMSG_TRIGGER_CINEMATIC with SampleCinematic.h's sequence,
after the login's other messages); the client's word of a camera change
(CMSG_NEXT_CINEMATIC_CAMERA) and of the end (CMSG_COMPLETE_CINEMATIC) is logged.
The ready-made characters never see it, so the other screen tests enter the world
as before.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_cinematic  # noqa: E402

SMSG_TRIGGER_CINEMATIC, CMSG_NEXT_CINEMATIC_CAMERA, CMSG_COMPLETE_CINEMATIC = 248, 249, 250
LOG_LINES = {CMSG_NEXT_CINEMATIC_CAMERA: "cinematic: next camera", CMSG_COMPLETE_CINEMATIC: "cinematic: complete"}


class Cinematic:
    def __init__(self, send, log, peer):
        self.send, self.log, self.peer = send, log, peer

    def after_login(self, first):
        if not first:
            return
        self.send(SMSG_TRIGGER_CINEMATIC, struct.pack("<I", sample_cinematic.CINEMATIC_SEQUENCE))
        self.log(self.peer, "cinematic: trigger %d" % sample_cinematic.CINEMATIC_SEQUENCE)

    def handle(self, opcode, body):
        if opcode not in LOG_LINES or len(body) != 4:
            return False
        self.log(self.peer, LOG_LINES[opcode])
        return True
