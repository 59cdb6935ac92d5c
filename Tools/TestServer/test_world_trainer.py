"""The steward's trainer: the steward's gossip option 4 ("Teach me.") answers with the
class trainer's list.

- CMSG_GOSSIP_SELECT_OPTION of option 4 (and CMSG_TRAINER_LIST of the steward):
  SMSG_TRAINER_LIST of a class trainer (type 0) with the services of the character's
  class (SampleSpells.h): a mage's six (spells 6510-6515, each learning 6520-6525)
  under fire, frost and arcane, a warrior's or a hunter's four under two lines of its
  own, all available. A class without services gets an empty list.
- CMSG_TRAINER_BUY_SPELL of one of the class's services is logged with its fields and
  answered with SMSG_TRAINER_BUY_SUCCEEDED and SMSG_LEARNED_SPELL of the taught spell
  (the client re-judges the list: the service is learned); another class's service is
  logged as refused and not taught. The character keeps a taught spell for its later
  logins.

Mode bad_trainer_guild: 2 s after the login, the trainer's messages the client must
survive, each logged: a service count of 100,000 in a list of two, a state byte 9,
and every cut of the list.

Every request gets one decoded log line ("trainer: ...").
"""
import struct

import os
import sys

from test_world_module import WorldModule
from test_world_quests import OPTION_TRAINER, STEWARD_GUID

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_spells as S  # noqa: E402

CMSG_GOSSIP_SELECT_OPTION = 378
CMSG_TRAINER_LIST, SMSG_TRAINER_LIST, CMSG_TRAINER_BUY_SPELL, SMSG_TRAINER_BUY_SUCCEEDED = 430, 431, 432, 433
SMSG_LEARNED_SPELL = 297
TRAINER_TYPE_CLASS = 0
# Class id -> (first service, the spell it teaches, count).
CLASS_SERVICES = {
    1: (S.TRAINER_WARRIOR_FIRST_SERVICE, S.TRAINER_WARRIOR_FIRST_TAUGHT, S.TRAINER_WARRIOR_SERVICES),
    2: (S.TRAINER_MAGE_FIRST_SERVICE, S.TRAINER_MAGE_FIRST_TAUGHT, S.TRAINER_MAGE_SERVICES),
    3: (S.TRAINER_HUNTER_FIRST_SERVICE, S.TRAINER_HUNTER_FIRST_TAUGHT, S.TRAINER_HUNTER_SERVICES),
}
FIRST_SERVICE = S.TRAINER_MAGE_FIRST_SERVICE
SERVICE_COST = 100
GREETING = "Knowledge has its price, $N."
BAD_TRAINER_AT = 2.0


def service(spell, state=0, cost=SERVICE_COST, level=1):
    """One service: spell, state, cost, two point costs, level, skill line and value,
    three ability requirements."""
    return struct.pack("<iBIiiBIIiii", spell, state, cost, 0, 0, level, 0, 0, 0, 0, 0)


def trainer_list(guid, services, count=None, trainer_type=TRAINER_TYPE_CLASS):
    body = struct.pack("<QII", guid, trainer_type, len(services) if count is None else count)
    return body + b"".join(services) + GREETING.encode() + b"\0"


class Trainer(WorldModule):
    label = "trainer"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.progress = character.progress
        self.first_service, self.first_taught, self.service_count = CLASS_SERVICES.get(character.class_id, (0, 0, 0))

    def create_blocks(self):
        return []

    def after_login(self):
        if self.mode == "bad_trainer_guild":
            self.later(BAD_TRAINER_AT, self.send_bad_lists)

    def stop(self):
        self.stopped.set()

    def send_list(self, why):
        self.say("the steward's trainer list (%s): %d services of the class" % (why, self.service_count))
        services = [service(self.first_service + i) for i in range(self.service_count)]
        self.send(SMSG_TRAINER_LIST, trainer_list(STEWARD_GUID, services))

    def send_bad_lists(self):
        two = [service(FIRST_SERVICE), service(FIRST_SERVICE + 1)]
        self.send(SMSG_TRAINER_LIST, trainer_list(STEWARD_GUID, two, count=100000))
        self.say("bad trainer list: a count of 100000 with two services")
        self.send(SMSG_TRAINER_LIST, trainer_list(STEWARD_GUID, [service(FIRST_SERVICE, state=9)]))
        self.say("bad trainer list: a state byte 9")
        whole = trainer_list(STEWARD_GUID, two)
        for length in range(len(whole)):
            self.send(SMSG_TRAINER_LIST, whole[:length])
        self.say("bad trainer list: %d cut lists" % len(whole))

    def handle(self, opcode, body):
        guid = struct.unpack("<Q", body[4:12])[0] if len(body) >= 12 else None
        if opcode == CMSG_GOSSIP_SELECT_OPTION and guid == STEWARD_GUID and len(body) >= 16:
            option = struct.unpack("<I", body[12:16])[0]
            if option != OPTION_TRAINER:
                return False
            self.say("gossip option %d of %#x" % (option, guid))
            self.send_list("gossip")
            return True
        if opcode == CMSG_TRAINER_LIST and guid == STEWARD_GUID:
            self.say("trainer list query %#x" % guid)
            self.send_list("query")
            return True
        if opcode == CMSG_TRAINER_BUY_SPELL and len(body) >= 16:
            spell = struct.unpack("<I", body[12:16])[0]
            self.say("buy spell: trainer %#x, spell %d" % (guid, spell))
            if guid == STEWARD_GUID and self.first_service <= spell < self.first_service + self.service_count:
                taught = self.first_taught + spell - self.first_service
                self.send(SMSG_TRAINER_BUY_SUCCEEDED, struct.pack("<QI", guid, spell))
                self.progress.learn(taught)
                self.send(SMSG_LEARNED_SPELL, struct.pack("<Hh", taught, 0))
                self.say("learned spell %d" % taught)
            else:
                self.say("buy spell %d refused: not a service of the class" % spell)
            return True
        return False
