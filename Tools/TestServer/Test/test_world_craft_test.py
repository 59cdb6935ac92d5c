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


def stack_counts(sent):
    """GUID -> word -> value of the values blocks sent."""
    fields = {}
    for opcode, payload in sent:
        if opcode == 169:
            _, guid, words, _ = values_words(payload[5:])
            fields.setdefault(guid, {}).update(words)
    return fields


def check_recipes(module, sent, said, player):
    """Casts while the reagents last (5 bars, 4 cloth), then without them and without the skill."""
    check(module.cast_spell(combat.S.SPELL_BOLT, 0) is False, "the bolt is left to the combat module")
    cases = ((craft.C.SPELL_POTION, None, {craft.CLOTHS_GUID: 2}),
             (craft.C.SPELL_BRASS_RING, None, {craft.BARS_GUID: 4, craft.CLOTHS_GUID: 1}),
             (craft.C.SPELL_RING, None, {craft.BARS_GUID: 2}),
             (craft.C.SPELL_POTION, craft.FAILED_REAGENTS, {}),
             (craft.C.SPELL_RING, None, {craft.BARS_GUID: 0}))
    for spell, code, stacks in cases:
        sent.clear()
        check(module.cast_spell(spell, 0), "recipe %d is the module's" % spell)
        result = [p for o, p in sent if o == craft.SMSG_CAST_RESULT]
        want = struct.pack("<IB", spell, 0) if code is None else struct.pack("<IBB", spell, 2, code)
        check(result == [want], "recipe %d's result: %s" % (spell, result))
        if code is None:
            check([o for o, _ in sent][:3] == [craft.SMSG_SPELL_START, craft.SMSG_SPELL_GO, craft.SMSG_CAST_RESULT],
                  "recipe %d is cast" % spell)
        fields = stack_counts(sent)
        for guid, count in stacks.items():
            if count:
                check(fields.get(guid, {}).get(craft.ITEM_FIELD_STACK_COUNT) == count, "%#x holds %d" % (guid, count))
            else:
                slot = craft.PLAYER_FIELD_INV_SLOT_HEAD + 2 * craft.C.SLOT_BARS
                check(fields.get(player.guid, {}).get(slot) == 0, "the used-up bars leave their slot")
    check("craft: made %d (recipe %d)" % (craft.C.ITEM_POTION, craft.C.SPELL_POTION) in said, "the making is logged")
    sent.clear()
    module.skills.clear()
    module.cast_spell(craft.C.SPELL_POTION, 0)
    check(sent == [(craft.SMSG_CAST_RESULT, struct.pack("<IBB", craft.C.SPELL_POTION, 2, craft.FAILED_NOT_KNOWN))],
          "a recipe without the profession is not known")


def main():
    said, sent = [], []
    player = test_world.Character(0x100000001, b"Alpha")
    module = craft.Craft(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: said.append(text),
                         ("127.0.0.1", 1),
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
          is False, "a recipe's cast comes through the combat module")
    # The combat module hands a recipe's request to the profession before its own rules.
    fight = combat.Combat(lambda *a: None, lambda peer, text: said.append(text), ("127.0.0.1", 1), test_world.SPAWN,
                          player, "world", (test_world.move_block, test_world.create_block, test_world.values))
    fight.spell_handlers = [module.cast_spell]
    sent.clear()
    fight.handle(combat.CMSG_CAST_SPELL, struct.pack("<IIH", combat.CMSG_CAST_SPELL, craft.C.SPELL_POTION, 0))
    check((craft.SMSG_CAST_RESULT, struct.pack("<IB", craft.C.SPELL_POTION, 0)) in sent
          and not any("refused" in line for line in said), "the combat module's cast request makes the potion")
    module.reagents = {craft.C.ITEM_BAR: craft.C.BARS, craft.C.ITEM_CLOTH: craft.C.CLOTHS}
    check_recipes(module, sent, said, player)
    module.after_login()
    check(any("profession %d" % craft.C.SKILL_LINE in line for line in said), "the login's line")
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
