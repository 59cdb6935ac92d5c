#!/usr/bin/env python3
"""The test world's profession module on its own: the login's spells, the player's
skill and reagents as the client reads them, and the item answers of its items.

  test_world_craft_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_combat as combat  # noqa: E402
import test_world_craft as craft  # noqa: E402
import test_world_units as units  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def values_words(block):
    """word -> value of a values block (type, GUID, mask count, mask, values)."""
    kind, guid, count = struct.unpack_from("<BQB", block)
    masks = struct.unpack_from("<%dI" % count, block, 10)
    at, words = 10 + 4 * count, {}
    for word in range(32 * count):
        if masks[word // 32] >> (word % 32) & 1:
            words[word] = struct.unpack_from("<I", block, at)[0]
            at += 4
    return kind, guid, words, at == len(block)


def main():
    said = []
    player = test_world.Character(0x100000001, b"Alpha")
    module = craft.Craft(lambda opcode, payload: None, lambda peer, text: said.append(text), ("127.0.0.1", 1),
                         test_world.SPAWN, player, "world", (test_world.move_block, test_world.create_block,
                                                             test_world.values))
    bars, cloths, fields = module.create_blocks()
    for block, guid in ((bars, craft.BARS_GUID), (cloths, craft.CLOTHS_GUID)):
        check(struct.unpack_from("<BQB", block) == (2, guid, craft.TYPE_ITEM), "a reagent's create block")
    kind, guid, words, whole = values_words(fields)
    check(kind == 0 and guid == player.guid and whole, "the player's values block")
    slot = craft.PLAYER_FIELD_INV_SLOT_HEAD + 2 * craft.C.SLOT_BARS
    check(words.get(slot) == craft.BARS_GUID & 0xFFFFFFFF and words.get(slot + 1) == craft.BARS_GUID >> 32,
          "the bars in backpack slot 35")
    skill = craft.PLAYER_SKILL_INFO + 3 * craft.SKILL_SLOT
    check(words.get(skill) == craft.C.SKILL_LINE, "the profession's skill line in the player's last skill entry")
    check(words.get(skill + 1) == craft.C.SKILL_VALUE | craft.C.SKILL_MAX << 16, "the skill's rank and maximum")
    # The login's spells: the bolt, then the profession and its recipes.
    (opcode, spells), _ = combat.Combat(lambda *a: None, lambda *a: None, ("127.0.0.1", 1), test_world.SPAWN,
                                        player, "world", (test_world.move_block, test_world.create_block,
                                                          test_world.values)).login_messages()
    count = struct.unpack_from("<H", spells, 1)[0]
    ids = [struct.unpack_from("<H", spells, 3 + 4 * i)[0] for i in range(count)]
    check(opcode == combat.SMSG_INITIAL_SPELLS and ids[1:] == craft.LOGIN_SPELLS, "the profession in the login's "
          "spells: %s" % ids)
    check(len(spells) == 3 + 4 * count + 2, "the spell list's length")
    # The units answer the profession's item queries.
    for entry in (craft.C.ITEM_RING, craft.C.ITEM_POTION, craft.C.ITEM_BAR):
        answer = units.ITEMS[entry].answer()
        check(struct.unpack_from("<I", answer)[0] == entry, "the item answer of %d" % entry)
    check(module.handle(combat.CMSG_CAST_SPELL, struct.pack("<II", combat.CMSG_CAST_SPELL, craft.C.SPELL_RING))
          is False, "a recipe's cast is left to the combat module")
    module.after_login()
    check(any("profession %d" % craft.C.SKILL_LINE in line for line in said), "the login's line")
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
