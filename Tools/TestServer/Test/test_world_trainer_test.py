#!/usr/bin/env python3
"""The test world's trainer module on its own: the steward's trainer option and list
query, the purchase's answers, the options it leaves to others and mode
bad_trainer_guild.

  test_world_trainer_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_quests as quests  # noqa: E402
import test_world_trainer as trainer  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def parse_list(body):
    guid, kind, count = struct.unpack_from("<QII", body)
    at, services = 16, []
    for _ in range(count):
        services.append(struct.unpack_from("<iBIiiBIIiii", body, at))
        at += 38
    end = body.index(b"\0", at)
    return guid, kind, services, end + 1 == len(body)


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        return trainer.Trainer(lambda opcode, payload: sent.append((opcode, payload)),
                               lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN, player,
                               mode, (test_world.move_block, test_world.create_block, test_world.values))

    world = make("world")
    check(world.create_blocks() == [], "the trainer has no block of its own")
    select = lambda option: struct.pack("<IQI", trainer.CMSG_GOSSIP_SELECT_OPTION, quests.STEWARD_GUID, option)
    check(not world.handle(trainer.CMSG_GOSSIP_SELECT_OPTION, select(quests.OPTION_BANKER)),
          "the banker's option is left to its module")
    check(world.handle(trainer.CMSG_GOSSIP_SELECT_OPTION, select(quests.OPTION_TRAINER)), "the trainer's option")
    (opcode, body), = sent
    guid, kind, services, whole = parse_list(body)
    check(opcode == trainer.SMSG_TRAINER_LIST and guid == quests.STEWARD_GUID and kind == 0 and whole,
          "a class trainer's list of the steward")
    check([s[0] for s in services] == list(range(6510, 6516)) and all(s[1] == 0 for s in services),
          "six available services")
    sent.clear()
    buy = struct.pack("<IQI", trainer.CMSG_TRAINER_BUY_SPELL, quests.STEWARD_GUID, 6512)
    check(world.handle(trainer.CMSG_TRAINER_BUY_SPELL, buy), "the purchase is answered")
    check([o for o, _ in sent] == [trainer.SMSG_TRAINER_BUY_SUCCEEDED, trainer.SMSG_LEARNED_SPELL],
          "buy succeeded, then the learned spell")
    check(struct.unpack("<Hh", sent[1][1]) == (6522, 0), "the taught spell is learned")
    check("trainer: buy spell: trainer %#x, spell 6512" % quests.STEWARD_GUID in said, "the purchase is logged")

    # Each class hears its own services, buys only them, and a class without any gets an empty list.
    for class_id, first, taught, count in ((1, 6540, 6550, 4), (3, 6544, 6554, 4), (9, None, None, 0)):
        sent.clear()
        said.clear()
        player.class_id = class_id
        module = make("world")
        module.handle(trainer.CMSG_TRAINER_LIST, struct.pack("<IQ", trainer.CMSG_TRAINER_LIST, quests.STEWARD_GUID))
        _, _, services, whole = parse_list(sent[0][1])
        check(whole and [s[0] for s in services] == ([] if first is None else list(range(first, first + count))),
              "class %d's services: %s" % (class_id, [s[0] for s in services]))
        sent.clear()
        module.handle(trainer.CMSG_TRAINER_BUY_SPELL, buy)
        check(sent == [] and "trainer: buy spell 6512 refused: not a service of the class" in said,
              "class %d cannot buy the mage's service" % class_id)
        if first is not None:
            module.handle(trainer.CMSG_TRAINER_BUY_SPELL,
                          struct.pack("<IQI", trainer.CMSG_TRAINER_BUY_SPELL, quests.STEWARD_GUID, first + count - 1))
            check(len(sent) == 2 and struct.unpack("<Hh", sent[1][1]) == (taught + count - 1, 0),
                  "class %d learns its last service's spell" % class_id)
    player.class_id = 2

    sent.clear()
    bad = make("bad_trainer_guild")
    bad.send_bad_lists()
    counts = [struct.unpack_from("<I", body, 12)[0] for _, body in sent[:2]]
    check(counts == [100000, 1], "the count of 100000 and the single service")
    check(sent[1][1][20] == 9, "the state byte 9")
    check(len(sent) > 100 and all(o == trainer.SMSG_TRAINER_LIST for o, _ in sent), "the cut lists")
    print("ok" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
