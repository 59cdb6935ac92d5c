#!/usr/bin/env python3
"""The test world's character window module on its own: the faction list and the
standing change as the client reads them, the logged requests and mode bad_commerce.

  test_world_character_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_character as character  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        sent.clear()
        said.clear()
        return character.CharacterWindow(lambda opcode, payload: sent.append((opcode, payload)),
                                         lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN,
                                         player, mode, (test_world.move_block, test_world.create_block,
                                                        test_world.values))

    world = make("world")
    check(world.create_blocks() == [], "no blocks of its own")
    world.after_login()
    opcode, body = sent[0]
    check(opcode == character.SMSG_INITIALIZE_FACTIONS and len(body) == 4 + 64 * 5, "64 factions")
    visible = {}
    for index in range(64):
        flags, standing = struct.unpack_from("<Bi", body, 4 + 5 * index)
        if flags:
            visible[index] = (flags, standing)
    check(visible == {3: (1, 600), 4: (3, -400), 5: (1, 1500)}, "three factions met: %r" % visible)
    time.sleep(character.CHANGE_AT + 0.5)
    check(sent[-1] == (character.SMSG_SET_FACTION_STANDING, struct.pack("<IIi", 1, 3, 850)), "the standing change")
    world.stop()

    world = make("world")
    check(world.handle(character.CMSG_SWAP_INV_ITEM, struct.pack("<IBB", character.CMSG_SWAP_INV_ITEM, 23, 15)),
          "the swap is taken")
    check(world.handle(character.CMSG_SET_AMMO, struct.pack("<II", character.CMSG_SET_AMMO, 6103)), "ammo taken")
    check(world.handle(character.CMSG_SET_FACTION_ATWAR, struct.pack("<IIB", character.CMSG_SET_FACTION_ATWAR, 4, 0)),
          "at war taken")
    check(world.handle(character.CMSG_SWAP_INV_ITEM, struct.pack("<IB", character.CMSG_SWAP_INV_ITEM, 23)),
          "a cut swap is taken")
    check(not world.handle(999, b"\0\0\0\0"), "other requests are left to others")
    check(said == ["character: swap inventory slot 23 to slot 15", "character: ammunition set to 6103",
                   "character: faction 4 at war 0", "character: inventory swap of 1 bytes dropped"],
          "the log lines: %r" % said)

    bad = make("bad_commerce")
    bad.send_bad_factions()
    inits = [b for o, b in sent if o == character.SMSG_INITIALIZE_FACTIONS]
    check(any(struct.unpack_from("<I", b)[0] == 65 for b in inits if len(b) >= 4), "65 factions")
    check(any(len(b) < 4 + 64 * 5 for b in inits), "a cut list")
    check(any(o == character.SMSG_SET_FACTION_VISIBLE and b == struct.pack("<I", 9999) for o, b in sent),
          "a visible index beyond the list")
    check(said[-1] == "character: bad factions sent", "the bad messages logged")

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
