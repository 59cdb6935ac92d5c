#!/usr/bin/env python3
"""The test world's skills, talents, pet and stable module on its own: the pet's block
and bar, the skill fields, the answers to the requests as the client reads them, the
steward's other options left alone and mode bad_trainer_guild.

  test_world_skills_pets_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_skills_pets as sp  # noqa: E402
import module_fixture  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def parse_list(body):
    """(master, slots, [(number, entry, level, name, loyalty, flags)], whole) of a stable list."""
    master, count, slots = struct.unpack_from("<QBB", body)
    at, pets = 10, []
    for _ in range(count):
        number, entry, level = struct.unpack_from("<III", body, at)
        end = body.index(b"\0", at + 12)
        name = body[at + 12:end].decode()
        loyalty, flags = struct.unpack_from("<IB", body, end + 1)
        pets.append((number, entry, level, name, loyalty, flags))
        at = end + 6
    return master, slots, pets, at == len(body)


def talents():
    """Each request in turn on one new character: the rank learned and the free points
    left, or the refusal; then the next login's free points."""
    fixture = module_fixture.ModuleFixture(sp.SkillsPets, test_world.Character(0x100000009, b"Gamma"))
    sent, said, player = fixture.sent, fixture.said, fixture.player

    def make():
        return fixture.make("world")

    def free_points():
        del sent[:]
        make().after_login()
        return module_fixture.values_words(sent[0][1]).get(sp.PLAYER_CHARACTER_POINTS1)

    check(free_points() == sp.SKILLS_PETS_TALENT_POINTS, "a new character's free talent points")
    module = make()
    for talent, rank, outcome in (
            (6723, 0, "talent refused: talent 6721 rank 0 not known"),
            (6721, 1, "talent refused: not its next rank"),
            (6721, 0, (6731, 6)),
            (6721, 1, (6732, 5)),
            (6723, 0, "talent refused: 2 points in the tab, 5 needed"),
            (6721, 2, (6733, 4)),
            (6721, 3, "talent refused: not its next rank"),
            (6722, 0, (6734, 3)),
            (6722, 1, (6737, 2)),
            (6723, 0, (6735, 1)),
            (6723, 1, (6736, 0)),
            (6799, 0, "talent refused: no such talent")):
        del sent[:], said[:]
        module.handle(sp.CMSG_LEARN_TALENT, struct.pack("<III", sp.CMSG_LEARN_TALENT, talent, rank))
        what = "talent %d rank %d" % (talent, rank)
        if isinstance(outcome, str):
            check(sent == [] and said[-1] == "skills pets: " + outcome, "%s: %r %r" % (what, said, sent))
            continue
        spell, left = outcome
        check([o for o, _ in sent] == [sp.SMSG_LEARNED_SPELL, test_world.SMSG_UPDATE_OBJECT]
              and struct.unpack_from("<H", sent[0][1])[0] == spell
              and module_fixture.values_words(sent[1][1]) == {sp.PLAYER_CHARACTER_POINTS1: left}, "%s: %r" % (what, sent))
    check(free_points() == 0, "the points spent are kept for the next login")
    # With every point spent, a next rank waits for a free one.
    player.progress.spells.pop(6736)
    check(free_points() == 1, "a rank gone frees its point")
    sp.SKILLS_PETS_TALENT_POINTS -= 1
    try:
        del sent[:], said[:]
        make().handle(sp.CMSG_LEARN_TALENT, struct.pack("<III", sp.CMSG_LEARN_TALENT, 6723, 1))
        check(sent == [] and said[-1] == "skills pets: talent refused: no free point", "no free point: %r" % said)
    finally:
        sp.SKILLS_PETS_TALENT_POINTS += 1


def main():
    fixture = module_fixture.ModuleFixture(sp.SkillsPets, test_world.Character(0x100000001, b"Alpha"))
    sent, said, make = fixture.sent, fixture.said, fixture.make

    world = make("world")
    (block,) = world.create_blocks()
    check(struct.unpack_from("<BQB", block) == (2, sp.PET_GUID, sp.TYPE_UNIT), "the pet's block")
    check([o for o, _ in sent] == [sp.SMSG_CREATURE_QUERY_RESPONSE] * 3, "the three creature records go first")
    del sent[:]
    world.after_login()
    ops = [o for o, _ in sent]
    check(ops == [test_world.SMSG_UPDATE_OBJECT, sp.SMSG_PET_SPELLS], "the player's fields, then the pet's bar")
    pet, duration, mode = struct.unpack_from("<QII", sent[1][1])
    actions = struct.unpack_from("<10I", sent[1][1], 16)
    check(pet == sp.PET_GUID and mode == sp.PET_MODE and list(actions) == sp.PET_ACTIONS, "the bar's fields")

    def request(opcode, body=b""):
        del sent[:], said[:]
        handled = world.handle(opcode, struct.pack("<I", opcode) + body)
        return handled, [o for o, _ in sent]

    steward = struct.pack("<Q", sp.STEWARD_GUID)
    handled, _ = request(sp.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", 4))
    check(not handled, "the trainer's option is left to its module")
    handled, ops = request(sp.CMSG_GOSSIP_SELECT_OPTION, steward + struct.pack("<I", sp.OPTION_STABLE))
    check(handled and ops == [sp.MSG_LIST_STABLED_PETS], "the stable master's option")
    master, slots, pets, whole = parse_list(sent[0][1])
    check(master == sp.STEWARD_GUID and slots == 2 and whole, "the list's fields")
    check([p[5] & 0x2 for p in pets] == [0, 2, 2], "the pet with the player and two stabled pets")
    handled, ops = request(sp.CMSG_STABLE_SWAP_PET, steward + struct.pack("<I", 2))
    check(handled and ops[-1] == sp.SMSG_STABLE_RESULT and sent[-1][1] == b"\x09", "a swap answers result 9")
    # The world's pet follows: the old one destroyed, the one taken out created, the player's summon and pet bar on it.
    tusk = sp.pet_guid(sp.STABLED_ENTRIES[0])
    check(ops[:4] == [sp.SMSG_DESTROY_OBJECT, test_world.SMSG_UPDATE_OBJECT, test_world.SMSG_UPDATE_OBJECT,
                      sp.SMSG_PET_SPELLS] and sent[0][1] == struct.pack("<Q", sp.PET_GUID), "the pets change: %s" % ops)
    check(struct.unpack_from("<BQB", sent[1][1], 5) == (2, tusk, 3)
          and struct.pack("<I", sp.STABLED_ENTRIES[0]) in sent[1][1], "the taken-out pet's create block")
    check(struct.pack("<II", tusk & 0xFFFFFFFF, tusk >> 32) in sent[2][1], "the player's summon names it")
    check(struct.unpack_from("<Q", sent[3][1])[0] == tusk, "the pet bar is the new pet's")
    # Swapping the pet already out changes nothing in the world.
    handled, ops = request(sp.CMSG_STABLE_SWAP_PET, steward + struct.pack("<I", 2))
    check(ops == [sp.SMSG_STABLE_RESULT], "a swap of the pet already out: %s" % ops)
    check(any("stable swap pet 2" in s for s in said), "the swap logged with its pet")
    request(sp.MSG_LIST_STABLED_PETS, steward)
    _, _, pets, _ = parse_list(sent[0][1])
    check([(p[0], p[5]) for p in pets] == [(1, 2), (2, 1), (3, 2)], "the swapped list")
    request(sp.CMSG_STABLE_SWAP_PET, steward + struct.pack("<I", 9))
    request(sp.MSG_LIST_STABLED_PETS, steward)
    check([(p[0], p[5]) for p in parse_list(sent[0][1])[2]] == [(1, 2), (2, 1), (3, 2)],
          "a swap of no such pet changes no pet")
    # The next login brings the pet last taken out, and the stable as it was left.
    del sent[:]
    again = make("world")
    (block,) = again.create_blocks()
    check(struct.unpack_from("<BQB", block) == (2, tusk, sp.TYPE_UNIT)
          and struct.pack("<I", sp.STABLED_ENTRIES[0]) in block, "the next login's pet is the one taken out")
    del sent[:]
    again.after_login()
    check(struct.pack("<II", tusk & 0xFFFFFFFF, tusk >> 32) in sent[0][1]
          and struct.unpack_from("<Q", sent[1][1])[0] == tusk, "the next login's summon and pet bar name it")
    del sent[:]
    again.handle(sp.MSG_LIST_STABLED_PETS, struct.pack("<I", sp.MSG_LIST_STABLED_PETS) + steward)
    check([(p[0], p[5]) for p in parse_list(sent[0][1])[2]] == [(1, 2), (2, 1), (3, 2)],
          "the next login's stable list")
    handled, ops = request(sp.CMSG_BUY_STABLE_SLOT, steward)
    check(sent[0][1] == b"\x01", "no third slot")

    handled, ops = request(sp.CMSG_LEARN_TALENT, struct.pack("<II", 6721, 0))
    handled, ops = request(sp.CMSG_LEARN_TALENT, struct.pack("<II", 6721, 1))
    check(handled and ops == [sp.SMSG_LEARNED_SPELL, test_world.SMSG_UPDATE_OBJECT]
          and struct.unpack("<H", sent[0][1][:2])[0] == 6732, "a talent's rank 2 learned")
    check(any("learn talent 6721 rank 1" in s for s in said), "the talent request logged with its fields")
    handled, ops = request(sp.CMSG_PET_SET_ACTION, struct.pack("<QIIII", sp.PET_GUID, 3, 0, 5, 0x81001A54))
    check(handled and any("slot 3 word 0" in s and "slot 5 word 0x81001a54" in s for s in said),
          "a swap of two slots logged in one line")
    handled, ops = request(sp.CMSG_SKILL_BUY_RANK, struct.pack("<IIIII", 2, sp.SWORDS, 2, sp.FIRST_AID, 1))
    check(handled and ops == [test_world.SMSG_UPDATE_OBJECT] and world.kept.points == sp.FREE_POINTS - 3,
          "skill-ups raise the skills and spend the points")
    check(any("2 pairs" in s for s in said), "the skill-ups logged with their pairs")

    talents()

    bad = make("bad_trainer_guild")
    bad.create_blocks()
    del sent[:], said[:]
    bad.send_bad_messages()
    check(sum("bad trainer guild" in s for s in said) == 6, "six bad messages, each logged")
    lists = [body for opcode, body in sent if opcode == sp.MSG_LIST_STABLED_PETS]
    check(len(lists) == 3 and lists[1][8] == 300 & 0xFF, "the stable lists of 255, 300 under 44, a cut one")

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("test_world_skills_pets: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
