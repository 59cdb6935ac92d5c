#!/usr/bin/env python3
"""The test world's character window module on its own: the faction list and the
standing change as the client reads them, the logged requests and mode bad_commerce.

  test_world_character_test.py
"""
import os
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_character as character  # noqa: E402
import test_world_module  # noqa: E402
import module_fixture  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def slot_fields(sent):
    """The player's slot -> item of the values blocks sent."""
    slots = {}
    for opcode, payload in sent:
        if opcode != test_world_module.SMSG_UPDATE_OBJECT:
            continue
        values = module_fixture.values_words(payload)
        for word in sorted(values):
            offset = word - character.PLAYER_FIELD_INV_SLOT_HEAD
            if offset >= 0 and offset % 2 == 0:
                slots[offset // 2] = values[word] | values.get(word + 1, 0) << 32
    return slots


class FakeServices:
    def __init__(self):
        self.lock = threading.Lock()
        self.free_slots = [25, 30, 31]
        self.given = {0x4000000000F00001: (31, 7)}


def swaps(make, sent):
    """Each swap in turn on one module: what the slots hold after it, or the refusal."""
    u = character.U
    sword, shield, shirt = u.SWORD, u.SHIELD, character.test_world_visuals.SHIRT
    module = make("world")
    services = FakeServices()
    module.character_services = services
    cases = [
        # (source, destination, the slot fields sent, or the refusal's result and items)
        (15, 16, (character.CHARACTER_WRONG_SLOT, sword, shield)),  # the shield does not go in the main hand
        (16, 30, {30: shield, 16: 0}),  # the shield into a free backpack slot
        (30, 15, (character.CHARACTER_WRONG_SLOT, shield, sword)),
        (15, 23, (character.CHARACTER_CANT_SWAP, sword, u.BREAD_5)),  # another module's bread
        (15, 31, (character.CHARACTER_CANT_SWAP, sword, 0x4000000000F00001)),  # an item the services gave
        (3, 4, (character.CHARACTER_WRONG_SLOT, shirt, 0)),  # a shirt is no chest
        (15, 40, (character.CHARACTER_CANT_SWAP, sword, 0)),  # the bank is not this module's
        (30, 16, {16: shield, 30: 0}),  # back again
        (15, 38, (character.CHARACTER_CANT_SWAP, sword, character.test_world_locks.KEY_GUID)),
        (15, 29, {29: sword, 15: 0}),
        (29, 15, {15: sword, 29: 0}),
    ]
    for source, destination, expected in cases:
        sent.clear()
        module.handle(character.CMSG_SWAP_INV_ITEM, struct.pack("<IBB", character.CMSG_SWAP_INV_ITEM, source,
                                                                destination))
        what = "swap %d to %d" % (source, destination)
        if isinstance(expected, dict):
            check(slot_fields(sent) == expected, "%s: the slots %r" % (what, slot_fields(sent)))
            check(all(o == test_world_module.SMSG_UPDATE_OBJECT for o, _ in sent), "%s: no refusal" % what)
        else:
            check(sent == [(character.SMSG_INVENTORY_CHANGE_FAILURE, struct.pack("<BQQB", *expected, 0))],
                  "%s: the refusal %r" % (what, sent))
        if destination == 30 and isinstance(expected, dict):
            check(30 not in services.free_slots, "the shield's slot is kept from the services")
    check(sorted(services.free_slots) == [25, 29, 30, 31], "the emptied slots are free again: %r"
          % services.free_slots)
    module.stop()


def main():
    fixture = module_fixture.ModuleFixture(character.CharacterWindow, test_world.Character(0x100000001, b"Alpha"))
    sent, said = fixture.sent, fixture.said

    def make(mode):
        sent.clear()
        said.clear()
        return fixture.make(mode)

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
    check(said == ["character: swap inventory slot 23 to slot 15",
                   "character: swap refused (20): items %#x and %#x" % (character.U.BREAD_5, character.U.SWORD),
                   "character: ammunition set to 6103",
                   "character: faction 4 at war 0", "character: inventory swap of 1 bytes dropped"],
          "the log lines: %r" % said)

    swaps(make, sent)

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
