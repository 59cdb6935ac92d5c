#!/usr/bin/env python3
"""Checks of the local test server that the client's login tests do not make.

  test_server_test.py test_server.py

1. It refuses every address but 127.0.0.1, a mode patch without its file or with a
   piece of 0 bytes and held proofs without the input that answers them (status 2,
   the reason on standard error,
   nothing printed, nothing listened on), and a port outside 0-65535.
2. On 127.0.0.1 it prints its three ports and the account and made-up password, and
   ends when its standard input closes (--stop-on-eof).
3. Its login side keeps no password, only the verifier.
4. The world's characters: create (a new name, a name in use in any case, a bad
   length, a full account, a malformed message) and delete (a listed and an unknown one).
5. The characters stand at the sample map's spawn, the centre of area (32, 32) of map
   0: the character list says so, and the world entry sends SMSG_LOGIN_VERIFY_WORLD
   with it, then the character's name, before the player's create block there.
6. The units' item records have the layout the client reads, and their timeline runs
   the sitter, the rider, the dying creature, the visitor and the corpse on time.
7. The fight: the player's create words, the swings in and beyond reach with the
   boar's health, a cast's start, release and cooldown refusal, a cancelled cast and
   the target block reader.
   What a login learns, places on the action bar and counts in the quest log, the
   character's next login gets back (and only that character).
8. The client's movement: each message's log line (name, time, flags, place,
   facing), and the mirror player's copy 3 yards to the player's left on the
   mirror's clock, off its transport; cut messages are logged, not copied.
9. The services: the boar's death (lootable, the experience, the loot unasked), the
   loot requests (a refused loot, the tusk, the money, the release), the merchant's
   list on its selection, a purchase and a sold-out ware, and the bad messages.
"""
import math
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def wait_for(predicate, timeout):
    """Whether predicate holds within timeout seconds (a guard against a hang)."""
    end = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True


def test_refused_addresses(server):
    cases = [["--host", "0.0.0.0"], ["--host", "192.168.1.10"], ["--host", "localhost"], ["--host", "::1"],
             ["--host", ""], ["--host", "127.0.0.2"], ["--port", "70000"], ["--world-port", "-1"],
             ["--mode", "patch"], ["--mode", "patch", "--patch-file", server, "--patch-piece", "0"],
             ["--hold-proof"]]
    for args in cases:
        result = subprocess.run([sys.executable, server] + args, capture_output=True, text=True, timeout=TIMEOUT,
                                stdin=subprocess.DEVNULL)
        check(result.returncode == 2, "%s: status %d" % (args, result.returncode))
        check(result.stdout == "", "%s: printed %r" % (args, result.stdout))
        check(any(w in result.stderr for w in ("refusing", "outside", "needs")), "%s: stderr %r" % (args, result.stderr))


def test_loopback(server, root):
    log = os.path.join(root, "server.log")
    proc = subprocess.Popen([sys.executable, server, "--stop-on-eof", "--log", log], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)
    try:
        ports = proc.stdout.readline().split()
        account = proc.stdout.readline().split()
        check(len(ports) == 3 and all(p.isdigit() for p in ports), "ports line %r" % ports)
        check(len(account) == 4 and account[0] == "account" and account[2] == "password" and len(account[3]) >= 8,
              "account line %r" % account)
        # A connection to the login port that sends an unknown command is logged and dropped.
        with socket.create_connection(("127.0.0.1", int(ports[0])), timeout=TIMEOUT) as s:
            s.sendall(b"\x07")
            s.settimeout(TIMEOUT)
            check(s.recv(16) == b"", "an unknown command got an answer")
        proc.stdin.close()
        proc.wait(timeout=TIMEOUT)
        check(proc.returncode == 0, "status %s after standard input closed" % proc.returncode)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    text = open(log).read()
    check("dropped a connection starting with command 7" in text, "log %r" % text)
    check(len(account) == 4 and account[3] not in text, "the log holds the password")


def test_world(server_dir):
    sys.path.insert(0, server_dir)
    import test_server
    import test_world

    lines = []
    login = test_server.LoginServer("ok", "kel", "Secret-Word", lambda peer, text: lines.append(text))
    kept = repr(vars(login)).upper()
    check("SECRET-WORD" not in kept, "the login server keeps the password")

    world = test_world.World({}, lambda peer, text: lines.append(text))
    names = [c.name for c in world.roster(b"KEL")]
    check(names == [b"Alpha", b"Beta"], "first roster %r" % names)

    def create(name, record=bytes([2, 1, 1, 0, 0, 0, 0, 0, 0])):
        return world.create(b"KEL", struct.pack("<I", 54) + name + b"\0" + record)[0]

    check(create(b"Gamma") == test_world.CHAR_CREATE_SUCCESS, "create Gamma")
    check(create(b"gAMMA") == test_world.CHAR_CREATE_NAME_IN_USE, "a name in use in another case")
    check(create(b"") == test_world.CHAR_CREATE_ERROR, "an empty name")
    check(create(b"X" * 13) == test_world.CHAR_CREATE_ERROR, "a name of 13 letters")
    check(create(b"Delta", b"\1\2") == test_world.CHAR_CREATE_ERROR, "a short record")
    check(world.create(b"KEL", struct.pack("<I", 54) + b"NoEnd")[0] == test_world.CHAR_CREATE_ERROR,
          "a name without its end")
    gamma = world.roster(b"KEL")[-1]
    check((gamma.race, gamma.class_id, gamma.looks[0]) == (2, 1, 1), "Gamma's race, class and sex")
    for i in range(7):
        create(b"Filler%d" % i)
    check(len(world.roster(b"KEL")) == test_world.MAX_CHARACTERS, "the account is full")
    check(create(b"Eleventh") == test_world.CHAR_CREATE_FAILED, "an eleventh character")
    check(world.delete(b"KEL", gamma.guid) == 0, "delete Gamma")
    check(world.delete(b"KEL", gamma.guid) == 1, "delete Gamma twice")
    check(all(c.name != b"Gamma" for c in world.roster(b"KEL")), "Gamma still listed")
    # Another account has its own roster.
    check(len(world.roster(b"OTHER")) == 2, "another account's roster")


def read_frame(conn):
    size = struct.unpack(">H", conn.recv(2, socket.MSG_WAITALL))[0]
    body = conn.recv(size, socket.MSG_WAITALL)
    return struct.unpack("<H", body[:2])[0], body[2:]


def test_spawn(server_dir):
    import test_world
    spawn = test_world.SPAWN
    centre = 17066.666 - 32.5 * 533.3333
    check(spawn["map"] == 0 and abs(spawn["x"] - centre) < 0.01 and abs(spawn["y"] - centre) < 0.01,
          "the spawn %r is not the centre of area (32, 32)" % spawn)
    entry = test_world.Character(7, b"Kel").entry()
    place = struct.unpack_from("<II3f", entry, 8 + 4 + 2 + 7)
    check(place[1:] == struct.unpack("<I3f", struct.pack("<I3f", 0, spawn["x"], spawn["y"], spawn["z"])),
          "the character list's place %r" % (place,))
    ours, theirs = socket.socketpair()
    with ours, theirs:
        theirs.settimeout(TIMEOUT)
        test_world.enter_world(ours, test_world.Character(0x100000001, b"Kel"))
        opcode, payload = read_frame(theirs)
        check(opcode == test_world.SMSG_LOGIN_VERIFY_WORLD and len(payload) == 20, "first frame %d" % opcode)
        expect = struct.pack("<I4f", 0, spawn["x"], spawn["y"], spawn["z"], spawn["facing"])
        check(payload == expect, "SMSG_LOGIN_VERIFY_WORLD %r" % payload)
        # The character's name ahead of its object: GUID, name, race, sex and class.
        opcode, payload = read_frame(theirs)
        check(opcode == test_world.SMSG_NAME_QUERY_RESPONSE, "second frame %d" % opcode)
        named = test_world.Character(0x100000001, b"Kel")
        check(payload == struct.pack("<Q", 0x100000001) + b"Kel\0" + struct.pack("<III", named.race, named.looks[0],
                                                                                 named.class_id),
              "the character's name %r" % payload)
        opcode, payload = read_frame(theirs)
        check(opcode == test_world.SMSG_UPDATE_OBJECT, "third frame %d" % opcode)
        # Count, then the player's create block: kind, GUID, type, then the movement.
        kind, guid, type_id = struct.unpack_from("<BQB", payload, 5)
        check((kind, guid, type_id) == (2, 0x100000001, 4), "the first block %r" % ((kind, guid, type_id),))
        position = struct.unpack_from("<4f", payload, 5 + 10 + 8)
        check(position == struct.unpack("<4f", expect[4:]), "the player's place %r" % (position,))


def test_moves(server_dir):
    # The monster path's packed offsets and body, and the walker's square.
    sys.path.insert(0, server_dir)
    import test_world_moves as moves
    for entry, name in ((moves.CREATURE_ENTRY, b"Walker"), (moves.PATHER_ENTRY, b"Pather")):
        check(moves.creature_answer(entry)[:5 + len(name)] == struct.pack("<I", entry) + name + b"\0",
              "creature %d's name %r" % (entry, moves.creature_answer(entry)))
    check(moves.pack_offset(-0.25, -0.25, -0.25) == 0xFFFFFFFF, "an offset of a quarter back")
    check(moves.pack_offset(1.0, -2.0, 0.5) == 4 | (0x7F8 << 11) | (2 << 22), "a mixed offset")
    body = moves.monster_move(7, (0, 0, 0), [(1, 0, 0), (2, 0, 0), (3, 0, 0)], 1000)
    check(len(body) == 8 + 12 + 4 + 1 + 12 + 12 + 2 * 4, "a path of three points: %d bytes" % len(body))
    check(struct.unpack_from("<III", body, 25) == (0, 1000, 3), "the path's flags, duration and count")
    walker = moves.Walker(10.0, 20.0, 0.0)
    corner = walker.corner_after()
    check(abs(corner[0] - 15.0) < 1e-6 and abs(corner[1] - 20.0) < 1e-6, "the walker's first corner %r" % (corner,))


def test_units(server_dir):
    import test_world
    import test_world_units as units
    # The item record: 102 numbers around four names and a description; display id,
    # inventory type and stack count at words 6, 11 and 19 after the entry.
    for entry, item in units.ITEMS.items():
        answer = item.answer()
        names = 4 + len(item.name)
        check(len(answer) == 4 + 102 * 4 + names + 1, "item %d: %d bytes" % (entry, len(answer)))
        words = struct.unpack_from("<3I", answer, 0) + struct.unpack_from("<15I", answer, 12 + names)
        check(words[:3] == (entry, item.item_class, item.subclass), "item %d: %r" % (entry, words[:3]))
        check((words[3], words[8], words[16]) == (item.display, item.inventory_type, item.stack),
              "item %d: display, inventory type and stack %r" % (entry, (words[3], words[8], words[16])))
    sent = []
    said = []
    player = test_world.Character(0x100000001, b"Alpha")
    world = units.Units(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: said.append(text),
                        ("127.0.0.1", 1), test_world.SPAWN, player, "world",
                        (test_world.move_block, test_world.create_block, test_world.values))
    check(world.handle(units.CMSG_ITEM_QUERY_SINGLE, struct.pack("<IIQ", 86, 77, 0)) and sent[-1][1] ==
          struct.pack("<I", 77 | units.NOT_FOUND), "an unknown item's answer")
    check(world.handle(units.CMSG_NAME_QUERY, struct.pack("<IQ", 80, player.guid)) and
          sent[-1][1].startswith(struct.pack("<Q", player.guid) + b"Alpha\0"), "the player's name")
    check(not world.handle(units.CMSG_NAME_QUERY, struct.pack("<IQ", 80, 0x100000010)), "another player's name")
    check(not world.handle(units.CMSG_CREATURE_QUERY, struct.pack("<IIQ", 96, 1, 0)), "another creature's query")
    for t in range(1, 25):
        world.tick(t)
    events = [text[len("units: "):] for text in said]
    health = [int(e.split()[-1]) for e in events if "health" in e]
    check(health[:5] == [75, 50, 25, 0, 75], "the dying creature's health %r" % health)
    check(events.index("the dying creature revives") > events.index("the dying creature's health 0"),
          "the dying creature's revival")
    visitors = [e for e in events if "visitor" in e]
    check(len(visitors) == 4 and visitors[0].endswith("arrives") and visitors[1].endswith("leaves")
          and visitors[0].split()[2] != visitors[2].split()[2], "the visitors %r" % visitors)
    for what, count in (("the sitter sits", 3), ("the sitter stands", 3), ("the rider dismounts", 2),
                        ("the rider mounts", 1), ("the corpse is claimed", 1), ("the guard turns hostile", 1),
                        ("the player's sitting refused", 1)):
        check(events.count(what) == count, "%s: %d times" % (what, events.count(what)))
    opcodes = [opcode for opcode, _ in sent]
    check(opcodes.count(units.SMSG_AI_REACTION) == 1 and opcodes.count(units.SMSG_STANDSTATE_CHANGE_FAILURE) == 1,
          "one AI reaction and one refused stand state")


def test_looks(server_dir):
    """A created character's facial hair: in its list entry and in PLAYER_BYTES_2 byte 1 at
    the login, kept beside the flags the modules write later."""
    import test_world
    import test_world_chat as chat
    import test_world_combat as combat
    import test_world_death as death
    import test_world_services as services
    world = test_world.World({}, lambda peer, text: None)
    for beard in (1, 0, 255):
        name = b"Beard%d" % beard
        # Name, race 2, class 1, then sex, skin, face, hair style, hair colour, facial hair, outfit.
        code, _ = world.create(b"KEL", struct.pack("<I", 54) + name + b"\0" + bytes([2, 1, 0, 1, 1, 1, 1, beard, 0]))
        made = world.roster(b"KEL")[-1]
        check(code == test_world.CHAR_CREATE_SUCCESS and made.name == name, "%s is made" % name)
        entry = made.entry()
        at = 8 + len(name) + 1
        check(entry[at:at + 8] == bytes([2, 1, 0, 1, 1, 1, 1, beard]), "%s's list entry %r" % (name, entry[at:at + 8]))
        bytes_2 = combat.player_fields(made)[combat.PLAYER_BYTES_2]
        check(bytes_2 == beard << 8, "%s's PLAYER_BYTES_2 at the login %#x" % (name, bytes_2))
    sent = []

    def bytes_2_of(values):
        """PLAYER_BYTES_2 of a values part (mask count, masks, the words in order)."""
        masks = struct.unpack_from("<%dI" % values[0], values, 1)
        words = [w for w in range(32 * values[0]) if masks[w // 32] >> (w % 32) & 1]
        return struct.unpack_from("<I", values, 1 + 4 * values[0] + 4 * words.index(combat.PLAYER_BYTES_2))[0]
    builders = (test_world.move_block, test_world.create_block, test_world.values)
    send = lambda opcode, payload: sent.append((opcode, payload))
    talk = chat.Chat(send, lambda *a: None, ("127.0.0.1", 1), made, "world", test_world.values, 2)
    talk.handle(chat.CMSG_MESSAGECHAT, struct.pack("<III", chat.CMSG_MESSAGECHAT, chat.CHAT_AFK, 0) + b"x\0")
    # A values update: count, a byte, the block's kind and GUID, then its values.
    check(bytes_2_of(sent[-1][1][14:]) == chat.FLAG_AFK | 255 << 8 | 2 << 24, "AFK keeps the facial hair")
    dying = death.Death(send, lambda *a: None, ("127.0.0.1", 1), test_world.SPAWN, made, "world", builders)
    del sent[:]
    dying.release()
    check(bytes_2_of(sent[1][1][14:]) & 0xFFFF == death.PLAYER_GHOST | 255 << 8, "the ghost keeps the facial hair")
    serving = services.Services(send, lambda *a: None, ("127.0.0.1", 1), test_world.SPAWN, made, "world", builders)
    check(bytes_2_of(serving.create_blocks()[-1][9:]) >> 8 & 0xFF == 255, "the services' login words keep it")


def test_combat(server_dir):
    import test_world
    import test_world_combat as combat
    S = combat.S
    player = test_world.Character(0x100000001, b"Alpha", race=3, class_id=1, looks=bytes([1, 0, 0, 0, 0, 0]))
    fields = combat.player_fields(player)
    check(fields[combat.UNIT_FIELD_BYTES_0] == 3 | 1 << 8 | 1 << 16 and fields[combat.PLAYER_BYTES_3] == 1
          and fields[combat.UNIT_FIELD_DISPLAYID] == combat.V.CHARACTER_DISPLAY_BASE + 5,
          "an orc woman's create words %r" % fields)
    sent = []
    spell = S.SPELL_WARRIOR_START
    fight = combat.Combat(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                          ("127.0.0.1", 1), test_world.SPAWN, player, "world",
                          (test_world.move_block, test_world.create_block, test_world.values))
    messages = dict(fight.login_messages())
    # The class's spell first (a warrior's strike); the panel modules' spells follow it.
    spells = messages[combat.SMSG_INITIAL_SPELLS]
    check(spells[:7] == struct.pack("<BHHh", 0, struct.unpack_from("<H", spells, 1)[0], spell, 0)
          and len(spells) == 3 + 4 * struct.unpack_from("<H", spells, 1)[0] + 2 and spells[-2:] == b"\0\0",
          "the initial spells %r" % spells)
    check(struct.unpack_from("<I", messages[combat.SMSG_ACTION_BUTTONS], 4 * S.ACTION_SLOT_BOLT)[0] == spell
          and len(messages[combat.SMSG_ACTION_BUTTONS]) == 480, "the action buttons")
    check(abs(fight.boar_distance() - S.BOAR_DISTANCE) < 1e-3, "the boar's distance %.2f" % fight.boar_distance())
    fight.swing_once(True)
    fight.swing_once(False)
    swings = [struct.unpack_from("<IQQi", p) for o, p in sent if o == combat.SMSG_ATTACKERSTATEUPDATE]
    check(swings == [(2, player.guid, S.BOAR_GUID, S.PLAYER_HIT), (2, S.BOAR_GUID, player.guid, S.BOAR_HIT)],
          "the swings both ways %r" % swings)
    check(fight.boar_health == S.BOAR_HEALTH - S.PLAYER_HIT, "the boar's health %d" % fight.boar_health)
    x, y, z = fight.position
    fight.handle(181, struct.pack("<III4f", 181, 0, 0, x - 3.0, y, z, 0.0))
    del sent[:]
    fight.swing_once(True)
    check([o for o, _ in sent] == [combat.SMSG_ATTACKSWING_NOTINRANGE], "a swing beyond reach %r" % sent)
    fight.position = (x, y, z)
    del sent[:]
    request = struct.pack("<II", combat.CMSG_CAST_SPELL, spell) + combat.target_block(S.BOAR_GUID)
    fight.handle(combat.CMSG_CAST_SPELL, request)
    fight.cast[2].cancel()
    check([o for o, _ in sent] == [combat.SMSG_SPELL_START] and struct.unpack_from("<I", sent[0][1], 22)[0] ==
          S.SPELL_BOLT_CAST_MS, "the cast's start %r" % sent)
    del sent[:]
    fight.finish_cast(spell)
    opcodes = [o for o, _ in sent]
    check(opcodes[:3] == [combat.SMSG_SPELL_GO, combat.SMSG_CAST_RESULT, combat.SMSG_SPELL_COOLDOWN]
          and sent[1][1] == struct.pack("<IB", spell, 0), "the cast's release %r" % opcodes)
    check(fight.boar_health == S.BOAR_HEALTH - S.PLAYER_HIT - S.SPELL_BOLT_DAMAGE, "the strike's damage (the bolt's)")
    del sent[:]
    fight.handle(combat.CMSG_CAST_SPELL, request)
    check(sent == [(combat.SMSG_CAST_RESULT, struct.pack("<IBB", spell, 2, S.CAST_FAILED_NOT_READY))],
          "a cast in the cooldown %r" % sent)
    fight.cooldown_end = 0
    fight.handle(combat.CMSG_CAST_SPELL, request)
    fight.handle(combat.CMSG_CANCEL_CAST, struct.pack("<II", combat.CMSG_CANCEL_CAST, spell))
    check(sent[-1] == (combat.SMSG_SPELL_FAILURE, struct.pack("<QIB", player.guid, spell,
                                                             S.CAST_FAILED_INTERRUPTED)) and not fight.cast,
          "a cancelled cast %r" % sent[-1:])
    for block, expect in ((combat.target_block(5), (5, 10)), (struct.pack("<H", 0x2040) + bytes(140), (0, 142)),
                          (struct.pack("<H", 0x2) + bytes(7), None), (b"\2", None)):
        check(combat.read_target_block(block) == expect, "target block %r" % block)
    del sent[:]
    fight.boar_bolt(False)
    fight.boar_bolt(True)
    check([o for o, _ in sent] == [combat.SMSG_SPELL_START, combat.SMSG_SPELL_GO]
          and struct.unpack_from("<QQI", sent[0][1]) == (S.BOAR_GUID, S.BOAR_GUID, S.SPELL_BOLT)
          and sent[0][1][26:] == combat.target_block(player.guid)
          and struct.unpack_from("<BQB", sent[1][1], 22) == (1, player.guid, 0), "the boar's bolt %r" % sent)
    fight.stop()
    test_combat_corpse(fight)


def test_boar_fights_back(server_dir):
    """The boar casts its bolt at the player from the player's first blow, a swing or a
    spell that hits it, and stops at the player's attack stop; a spell that kills it
    starts nothing."""
    import test_world
    import test_world_combat as combat
    S = combat.S
    player = test_world.Character(0x100000001, b"Alpha")
    period = combat.V.BOAR_CAST_MS
    # The first bolt starts half a second after the blow and goes a cast time later.
    combat.V.BOAR_CAST_MS = S.SPELL_BOLT_CAST_MS + 500
    swing = struct.pack("<IQ", combat.CMSG_ATTACKSWING, S.BOAR_GUID)
    cast = struct.pack("<II", combat.CMSG_CAST_SPELL, S.SPELL_BOLT) + combat.target_block(S.BOAR_GUID)

    def by_spell(fight):
        fight.handle(combat.CMSG_CAST_SPELL, cast)
        fight.cast[2].cancel()
        fight.finish_cast(S.SPELL_BOLT)
    try:
        for how, blow, health in (("a swing", lambda fight: fight.handle(combat.CMSG_ATTACKSWING, swing), S.BOAR_HEALTH),
                                  ("a spell", by_spell, S.BOAR_HEALTH), ("a killing spell", by_spell,
                                                                         S.SPELL_BOLT_DAMAGE)):
            sent = []
            fight = combat.Combat(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                                  ("127.0.0.1", 1), test_world.SPAWN, player, "world",
                                  (test_world.move_block, test_world.create_block, test_world.values))
            fight.boar_health = health
            blow(fight)
            bolts = lambda: [o for o, p in list(sent) if o in (combat.SMSG_SPELL_START, combat.SMSG_SPELL_GO)
                             and struct.unpack_from("<Q", p)[0] == S.BOAR_GUID]
            if health > S.SPELL_BOLT_DAMAGE:
                check(wait_for(lambda: bolts()[:2] == [combat.SMSG_SPELL_START, combat.SMSG_SPELL_GO], 30),
                      "after %s the boar's bolt %r" % (how, bolts()))
                fight.handle(combat.CMSG_ATTACKSTOP, struct.pack("<I", combat.CMSG_ATTACKSTOP))
                check(not fight.engaged, "after %s the attack stop leaves the boar fighting" % how)
            else:
                check(fight.boar_health == 0 and not fight.engaged, "a dead boar fights back")
            fight.stop()
    finally:
        combat.V.BOAR_CAST_MS = period


def test_class_spells(server_dir):
    """Each class starts with its own spell in the bolt's book and button places, casts it
    alone, and knows none of the trainer's spells of any class until it buys them."""
    import test_world
    import test_world_combat as combat
    import test_world_craft as craft
    import test_world_trainer as trainer
    S = combat.S
    taught = {first + i for first, _, count in trainer.CLASS_SERVICES.values() for i in range(count)}
    taught |= {first + i for _, first, count in trainer.CLASS_SERVICES.values() for i in range(count)}
    for class_id, own in ((1, S.SPELL_WARRIOR_START), (2, S.SPELL_BOLT), (3, S.SPELL_HUNTER_START), (9, None)):
        made = test_world.Character(0x100000003, b"Thorin", race=2, class_id=class_id)
        with made.progress.lock:
            spells, buttons = list(made.progress.spells), list(made.progress.buttons)
        check(spells == ([own] if own else []) + craft.LOGIN_SPELLS and not taught & set(spells),
              "class %d starts with %s" % (class_id, spells))
        check(buttons[S.ACTION_SLOT_BOLT] == (own or 0) and not any(buttons[S.ACTION_SLOT_BOLT + 1:]),
              "class %d's first button %d" % (class_id, buttons[S.ACTION_SLOT_BOLT]))
        sent = []
        fight = combat.Combat(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                              ("127.0.0.1", 1), test_world.SPAWN, made, "world",
                              (test_world.move_block, test_world.create_block, test_world.values))
        for spell in (S.SPELL_BOLT, S.SPELL_WARRIOR_START, S.SPELL_HUNTER_START):
            del sent[:]
            fight.handle(combat.CMSG_CAST_SPELL, struct.pack("<II", combat.CMSG_CAST_SPELL, spell)
                         + combat.target_block(S.BOAR_GUID))
            if spell == own:
                check([o for o, _ in sent] == [combat.SMSG_SPELL_START], "class %d casts its %d" % (class_id, spell))
                fight.cancel_cast(spell)
            else:
                check(sent == [(combat.SMSG_CAST_RESULT, struct.pack("<IBB", spell, 2, combat.FAILED_NOT_KNOWN))],
                      "class %d does not know %d: %r" % (class_id, spell, sent))
        fight.stop()


def test_combat_corpse(fight):
    """The dead boar lies while its loot window is open, then stands up again."""
    import test_world_combat as combat

    class Services:
        looting = True

        def boar_died(self):
            pass

        def boar_revived(self):
            self.looting = False

    timers = []
    fight.later = lambda seconds, action, *args: timers.append((seconds, action, args))
    fight.services = Services()
    fight.stopped.clear()
    fight.boar_health = 0
    fight.boar_health_changed()
    check(timers == [(combat.REVIVE_SECONDS, fight.revive_unless_looted, (fight.deaths, combat.REVIVE_SECONDS))],
          "the corpse's first look %r" % timers)
    # Open loot: the corpse lies on, up to its longest time.
    lain = combat.REVIVE_SECONDS
    while lain < combat.CORPSE_SECONDS:
        seconds, action, args = timers.pop()
        action(*args)
        check(fight.boar_health == 0 and timers and timers[-1][2][1] == lain + seconds,
              "the corpse stood up at %.0f s with its loot open" % lain)
        lain += seconds
    timers[-1][1](*timers[-1][2])
    check(fight.boar_health == fight.full_health, "the corpse still lies at %.0f s" % lain)
    # Loot taken or released: it stands up at the next look.
    timers.clear()
    fight.boar_health = 0
    fight.boar_health_changed()
    fight.services.looting = False
    timers[-1][1](*timers[-1][2])
    check(fight.boar_health == fight.full_health and len(timers) == 1, "the looted corpse did not stand up")
    fight.stop()


def test_progress(server_dir):
    """What one login learns, places and slays, the next login's messages carry."""
    import test_world
    import test_world_combat as combat
    import test_world_questlog as questlog
    import test_world_quests as quests
    import test_world_spells as spells
    import test_world_trainer as trainer
    S = combat.S
    player = test_world.Character(0x100000001, b"Alpha")
    other = test_world.Character(0x100000002, b"Beta")
    builders = (test_world.move_block, test_world.create_block, test_world.values)

    def make(cls, character=player):
        return cls(lambda opcode, payload: None, lambda peer, text: None, ("127.0.0.1", 1), test_world.SPAWN,
                   character, "world", builders)

    def login(character=player):
        messages = dict(make(combat.Combat, character).login_messages())
        body = messages[combat.SMSG_INITIAL_SPELLS]
        count = struct.unpack_from("<H", body, 1)[0]
        known = dict(struct.unpack_from("<Hh", body, 3 + 4 * i) for i in range(count))
        buttons = struct.unpack("<120I", messages[combat.SMSG_ACTION_BUTTONS])
        return known, buttons, make(questlog.QuestLog, character).create_blocks()

    first_known, first_buttons, first_log = login()
    make(trainer.Trainer).handle(trainer.CMSG_TRAINER_BUY_SPELL,
                                 struct.pack("<IQI", trainer.CMSG_TRAINER_BUY_SPELL, quests.STEWARD_GUID, 6512))
    book = make(spells.SpellPanels)
    # Buttons at both ends and a macro; slot 120 is past the bar and is not kept.
    for slot, code in ((0, 6522), (119, 0x40000003), (S.ACTION_SLOT_BOLT, 0), (120, 77)):
        book.handle(spells.CMSG_SET_ACTION_BUTTON, struct.pack("<IBI", spells.CMSG_SET_ACTION_BUTTON, slot, code))
    book.handle(spells.CMSG_NEW_SPELL_SLOT, struct.pack("<IIi", spells.CMSG_NEW_SPELL_SLOT, 6522, 7))
    book.handle(spells.CMSG_NEW_SPELL_SLOT, struct.pack("<IIi", spells.CMSG_NEW_SPELL_SLOT, 9999, 8))
    log = make(questlog.QuestLog)
    for _ in range(questlog.QUEST_BOARS + 1):
        log.creature_killed(questlog.BOAR_ENTRY, S.BOAR_GUID)
    make(quests.Quests).handle(quests.CMSG_QUESTGIVER_ACCEPT_QUEST, struct.pack(
        "<IQI", quests.CMSG_QUESTGIVER_ACCEPT_QUEST, quests.STEWARD_GUID, quests.QUEST_TUSKS))
    known, buttons, blocks = login()
    check(known == {**first_known, 6522: 7} and list(known)[:len(first_known)] == list(first_known),
          "the learned spell and its book slot are kept, the unknown spell's slot is not %r" % known)
    expect = list(first_buttons)
    expect[0], expect[119], expect[S.ACTION_SLOT_BOLT] = 6522, 0x40000003, 0
    check(list(buttons) == expect, "the placed, emptied and macro buttons are kept")
    words = test_world.values({questlog.PLAYER_QUEST_LOG + i: w for i, w in enumerate(
        (questlog.QUEST_ID, questlog.QUEST_BOARS, 0, quests.QUEST_TUSKS, 0, 0))})
    check(len(blocks) == 1 and blocks[0].endswith(words), "the quest at 3/3 and the accepted quest are kept")
    # A values block: its type, the GUID, then the words.
    theirs = login(other)
    check(theirs[:2] == (first_known, first_buttons) and [b[9:] for b in theirs[2]] == [b[9:] for b in first_log],
          "another character keeps its own")
    for slot in (0, 1):
        log.handle(questlog.CMSG_QUESTLOG_REMOVE_QUEST, struct.pack("<IB", questlog.CMSG_QUESTLOG_REMOVE_QUEST, slot))
    check(login()[2] == [], "an emptied quest log stays empty")


def test_visuals(server_dir):
    import test_world
    import test_world_visuals as visuals
    V = visuals.V
    sent = []
    player = test_world.Character(0x100000001, b"Alpha")
    v = visuals.Visuals(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                        ("127.0.0.1", 1), test_world.SPAWN, player, "bad_visuals",
                        (test_world.move_block, test_world.create_block, test_world.values))
    shirt, fields = v.create_blocks()
    check(struct.unpack_from("<BQB", shirt) == (2, visuals.SHIRT, visuals.TYPE_ITEM), "the shirt's block")
    check(struct.unpack_from("<BQ", fields) == (0, player.guid), "the player's shirt and guild words")
    check(v.handle(visuals.CMSG_GUILD_QUERY, struct.pack("<II", visuals.CMSG_GUILD_QUERY, V.GUILD_ID)), "a guild query")
    record = sent[-1][1]
    check(sent[-1][0] == visuals.SMSG_GUILD_QUERY_RESPONSE and record.startswith(struct.pack("<I", V.GUILD_ID)
          + V.GUILD_NAME.encode() + b"\0") and record.endswith(struct.pack("<5i", -1, -1, -1, -1, -1))
          and record.count(b"\0") >= 11, "the guild record %r" % record)
    v.guild_events()
    check(sent[-2:] == [(visuals.SMSG_GUILD_EVENT, b"\2\1" + V.GUILD_MOTD.encode() + b"\0"),
                        (visuals.SMSG_GUILD_EVENT, b"\x0c\1" + V.GUILD_MEMBER.encode() + b"\0")], "the guild events")
    counts = [p[1] for _, o, p in v.bad_messages() if o == visuals.SMSG_GUILD_EVENT and len(p) > 1]
    check(0 in counts and 5 in counts, "bad guild events of 0 and 5 strings %r" % counts)
    check(any(visuals.LONG_NAME + b"\0" in p and len(visuals.LONG_NAME) == 300 for _, _, p in v.bad_messages()),
          "a 300-byte name among the bad messages")


def test_mirror(server_dir):
    import test_world
    import test_world_mirror as mirror
    import test_world_moves as moves
    from test_world_combat import player_fields
    sent = []
    player = test_world.Character(0x100000001, b"Alpha", race=3, class_id=1, looks=bytes([1, 0, 0, 0, 0, 0]))
    spawn = {"x": 10.0, "y": 20.0, "z": 3.0, "facing": 0.0}
    m = mirror.Mirror(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                      ("127.0.0.1", 1), spawn, player, (test_world.move_block, test_world.create_block, player_fields))
    block = m.create_blocks()[0]
    kind, guid, type_id = struct.unpack_from("<BQB", block)
    check((kind, guid, type_id) == (2, mirror.sample_world.MIRROR_GUID, 4), "the mirror's block %r" % block[:10])
    check(struct.unpack_from("<3f", block, 18) == (10.0, 23.0, 3.0), "the mirror's place %r"
          % (struct.unpack_from("<3f", block, 18),))
    # Facing north (+y), the player's left is -x. The first message sets the clock.
    facing = 1.5707964
    forward = struct.pack("<II4f", 0x1, 50000, 10.0, 20.0, 3.0, facing)
    check(moves.describe_move(181, forward) ==
          "client move MSG_MOVE_START_FORWARD time 50000 flags 0x1 at 10.00 20.00 3.00 facing 1.5708",
          "the log line %r" % moves.describe_move(181, forward))
    m.handle(181, struct.pack("<I", 181) + forward)
    m.handle(183, struct.pack("<I", 183) + struct.pack("<II4f", 0x1000000, 51000, 10.0, 27.0, 3.0, facing)
             + struct.pack("<Q4f", 0xF120000000000001, 1.0, 2.0, 3.0, 0.0))
    m.handle(218, struct.pack("<I", 218) + forward[:20])
    check([o for o, _ in sent] == [181, 183], "the copies %r" % [o for o, _ in sent])
    copies = [struct.unpack("<QII4f", p[:32]) + (len(p),) for _, p in sent]
    for (g, flags, t, x, y, z, f, size), want in zip(copies, ((0x1, 0.0), (0, 7.0))):
        check(g == mirror.sample_world.MIRROR_GUID and flags == want[0] and size == 32
              and abs(x - 7.0) < 1e-4 and abs(y - 20.0 - want[1]) < 1e-4 and abs(f - facing) < 1e-6,
              "a copy %r" % ((g, flags, t, x, y, z, f, size),))
    check(len(copies) == 2 and copies[1][2] - copies[0][2] == 1000 and copies[0][2] < 5000,
          "the mirror's clock %r" % [c[2] for c in copies])
    check(m.handle(80, struct.pack("<IQ", 80, mirror.sample_world.MIRROR_GUID))
          and sent[-1][1].startswith(struct.pack("<Q", mirror.sample_world.MIRROR_GUID) + b"Mirror\0"),
          "the mirror's name")


def test_screens(server_dir):
    import test_world
    import test_world_screens as screens
    S, U, V = screens.S, screens.U, screens.V
    # The list's entries after the name: race, class, six looks, level, zone, map, place,
    # guild, flags, rest state, pet display, level and family, then 20 (display, type) pairs.
    tail = "<BB6BBII3fIIBIII" + "IB" * 20
    cases = [(0, S.EXHAUSTION_RESTED, (S.PET_DISPLAY, S.PET_LEVEL, S.PET_FAMILY),
              {3: (V.ITEM_DISPLAY_SHIRT, 4), 15: (U.ITEM_DISPLAY_SWORD, 13), 16: (U.ITEM_DISPLAY_SHIELD, 14)}),
             (1, S.EXHAUSTION_EXHAUSTED, (0, 0, 0), {3: (V.ITEM_DISPLAY_SHIRT, 4)})]
    # A character keeps its looks wherever it stands later: Beta, once Alpha is deleted,
    # is first in the list and still the exhausted one without a pet.
    world = test_world.World({}, lambda peer, text: None)
    alpha, beta = world.roster(b"KEL")
    check(world.delete(b"KEL", alpha.guid) == 0 and world.roster(b"KEL") == [beta], "Alpha deleted")
    made = [(test_world.Character(7, b"Kel"), cases[0]), (test_world.Character(7, b"Kel", place=1), cases[1]),
            (beta, cases[1])]
    for character, (index, rest, pet, items) in made:
        entry = character.entry()
        values = struct.unpack(tail, entry[8 + len(character.name) + 1:])
        slots = {slot: (values[20 + 2 * slot], values[21 + 2 * slot]) for slot in range(20)}
        name = character.name.decode()
        check(values[16] == rest and values[17:20] == pet, "%s's rest state and pet %r" % (name, values[15:20]))
        check({k: v for k, v in slots.items() if v != (0, 0)} == items, "%s's items %r" % (name, slots))
    sent = []
    place = (1.0, 2.0, 3.0)
    hub = screens.Screens(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                          ("127.0.0.1", 1), place, "bad_hub")
    check(hub.handle(screens.MSG_CORPSE_QUERY, struct.pack("<I", screens.MSG_CORPSE_QUERY)), "the corpse query")
    check(sent == [(screens.MSG_CORPSE_QUERY, struct.pack("<BI3f", 1, 0, *place))], "the corpse answer %r" % sent)
    check(not hub.handle(screens.MSG_CORPSE_QUERY, struct.pack("<IB", screens.MSG_CORPSE_QUERY, 1)),
          "a corpse query with a body answered")
    # Each bad corpse answer is cut, overlong or out of range against the 17-byte found form.
    corpse = [p for _, o, p in hub.bad_messages() if o == screens.MSG_CORPSE_QUERY]
    cut = any(len(p) < 17 and p[:1] == b"\1" for p in corpse)
    check(len(corpse) >= 4 and cut and any(len(p) > 17 for p in corpse), "the bad corpse answers %r" % corpse)


def test_services(server_dir):
    import test_world
    import test_world_services as services
    # ---- The loot window and the buffs
    import test_world_loot_buffs as loot_buffs
    P, S = services.P, services.S
    sent = []
    player = test_world.Character(0x100000001, b"Alpha")
    world = services.Services(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                              ("127.0.0.1", 1), test_world.SPAWN, player, "services",
                              (test_world.move_block, test_world.create_block, test_world.values))
    check(services.boar_health("services") == P.BOAR_HEALTH_SERVICES < S.SPELL_BOLT_DAMAGE
          and services.boar_health("world") == S.BOAR_HEALTH, "the boar's health by mode")
    spawn = test_world.SPAWN
    check(math.dist((P.AREA_TRIGGER_X, P.AREA_TRIGGER_Y, P.AREA_TRIGGER_Z), (spawn["x"], spawn["y"], spawn["z"])) < 1e-3
          and P.AREA_TRIGGER_MAP == spawn["map"], "the area trigger round the spawn")
    merchant, money = world.create_blocks()
    check(struct.unpack_from("<BQB", merchant) == (2, P.MERCHANT_GUID, services.TYPE_UNIT), "the merchant's block")
    x, y = struct.unpack_from("<2f", merchant, 18)
    check(abs(math.dist((x, y), (test_world.SPAWN["x"], test_world.SPAWN["y"])) - P.MERCHANT_DISTANCE) < 1e-3,
          "the merchant's place")

    def request(opcode, body=b""):
        del sent[:]
        check(world.handle(opcode, struct.pack("<I", opcode) + body), "request %d handled" % opcode)
        return [o for o, _ in sent]

    check(request(services.CMSG_LOOT, struct.pack("<Q", S.BOAR_GUID)) == [services.SMSG_LOOT_RESPONSE]
          and sent[0][1] == struct.pack("<QBB", S.BOAR_GUID, 0, services.LOOT_DIDNT_KILL), "a living boar's loot")
    del sent[:]
    world.boar_died()
    opcodes = [o for o, _ in sent]
    check(opcodes == [services.SMSG_UPDATE_OBJECT, services.SMSG_LOG_XPGAIN, services.SMSG_LOOT_RESPONSE]
          and sent[1][1] == struct.pack("<QIBI", S.BOAR_GUID, P.KILL_XP, 0, P.KILL_XP_BASE), "the boar's death %r"
          % opcodes)
    # ---- The loot window and the buffs: the bind-on-pickup ring after the tusk
    loot = struct.pack("<QBIB", S.BOAR_GUID, 2, P.LOOT_MONEY, 2) + struct.pack(
        "<BIIIiI", P.LOOT_SLOT_TUSK, P.ITEM_ENTRY_TUSK, 1, P.ITEM_DISPLAY_TUSK, 0, 0) + struct.pack(
        "<BIIIiI", loot_buffs.RING_LOOT_SLOT, loot_buffs.RING_ENTRY, 1, P.ITEM_DISPLAY_TUSK, 0, 0)
    check(sent[2][1] == loot, "the boar's loot %r" % sent[2][1])
    check(request(services.CMSG_LOOT, struct.pack("<Q", S.BOAR_GUID)) == [services.SMSG_LOOT_RESPONSE]
          and sent[0][1] == loot, "the loot asked for")
    check(request(services.CMSG_AUTOSTORE_LOOT_ITEM, bytes([5])) == [], "an empty loot slot")
    check(request(services.CMSG_AUTOSTORE_LOOT_ITEM, bytes([P.LOOT_SLOT_TUSK])) ==
          [services.SMSG_LOOT_REMOVED, services.SMSG_UPDATE_OBJECT, services.SMSG_ITEM_PUSH_RESULT]
          and sent[2][1] == struct.pack("<QIIBIII", player.guid, 0, 1, 255, P.ITEM_ENTRY_TUSK, 0, 0)
          and struct.pack("<BQB", 2, P.ITEM_GUID_TUSK, services.TYPE_ITEM) in sent[1][1], "the tusk taken")
    check(request(services.CMSG_LOOT_MONEY) == [services.SMSG_LOOT_CLEAR_MONEY, services.SMSG_UPDATE_OBJECT]
          and world.purse.copper == P.PLAYER_MONEY + P.LOOT_MONEY, "the money taken")
    # ---- The loot window and the buffs: the ring taken, its record bound on pickup
    check(request(services.CMSG_AUTOSTORE_LOOT_ITEM, bytes([loot_buffs.RING_LOOT_SLOT])) ==
          [services.SMSG_LOOT_REMOVED, services.SMSG_UPDATE_OBJECT, services.SMSG_ITEM_PUSH_RESULT]
          and sent[0][1] == bytes([loot_buffs.RING_LOOT_SLOT]), "the ring taken")
    check(request(services.CMSG_AUTOSTORE_LOOT_ITEM, bytes([loot_buffs.RING_LOOT_SLOT])) == [], "the ring taken twice")
    check(request(services.CMSG_ITEM_QUERY_SINGLE, struct.pack("<IQ", loot_buffs.RING_ENTRY, 0)) ==
          [services.SMSG_ITEM_QUERY_SINGLE_RESPONSE] and struct.unpack_from("<I", sent[0][1], len(sent[0][1]) - 41)
          == (1,), "the ring's bonding")
    check(request(services.CMSG_LOOT_RELEASE, struct.pack("<Q", S.BOAR_GUID)) ==
          [services.SMSG_LOOT_RELEASE_RESPONSE, services.SMSG_UPDATE_OBJECT]
          and sent[0][1] == struct.pack("<QB", S.BOAR_GUID, 1), "the emptied loot released")
    check(request(services.CMSG_SET_SELECTION, struct.pack("<Q", P.MERCHANT_GUID)) == [services.SMSG_LIST_INVENTORY]
          and len(sent[0][1]) == 9 + 28 * P.MERCHANT_ROWS
          and struct.unpack_from("<7I", sent[0][1], 9 + 28 * 2)[:4] ==
          (P.WARE_SLOT_CANDLE, P.ITEM_ENTRY_CANDLE, P.ITEM_DISPLAY_CANDLE, 0), "the merchant's list")
    check(not world.handle(services.CMSG_SET_SELECTION, struct.pack("<IQ", 315, S.BOAR_GUID)), "another selection")
    check(request(services.CMSG_BUY_ITEM, struct.pack("<QIBB", P.MERCHANT_GUID, P.ITEM_ENTRY_APPLE, 1, 1)) ==
          [services.SMSG_BUY_ITEM, services.SMSG_UPDATE_OBJECT, services.SMSG_UPDATE_OBJECT,
           services.SMSG_ITEM_PUSH_RESULT]
          and sent[0][1] == struct.pack("<QII", P.MERCHANT_GUID, P.WARE_SLOT_APPLE, P.WARE_AVAILABLE_APPLE - 1)
          and world.purse.copper == P.PLAYER_MONEY + P.LOOT_MONEY - P.WARE_PRICE_APPLE, "an apple bought")
    # Sold back: out of its slot, gone, and a quarter of its price paid into the money field.
    apple = next(guid for guid, (_, entry) in world.given.items() if entry == P.ITEM_ENTRY_APPLE)
    money = P.PLAYER_MONEY + P.LOOT_MONEY - P.WARE_PRICE_APPLE + P.WARE_PRICE_APPLE // 4
    check(request(services.CMSG_SELL_ITEM, struct.pack("<QQB", P.MERCHANT_GUID, apple, 1)) ==
          [services.SMSG_SELL_ITEM, services.SMSG_UPDATE_OBJECT, services.SMSG_DESTROY_OBJECT,
           services.SMSG_UPDATE_OBJECT] and sent[3][1].endswith(struct.pack("<I", money))
          and world.purse.copper == money and apple not in world.given, "the apple sold back")
    check(not world.handle(services.CMSG_SELL_ITEM, struct.pack("<IQQB", 414, P.MERCHANT_GUID, apple, 1)),
          "an item the module did not give is left to the bags")
    # What is paid is what the record's sell price (word 10) tells the tooltip.
    check(request(services.CMSG_ITEM_QUERY_SINGLE, struct.pack("<IQ", P.ITEM_ENTRY_APPLE, 0)) ==
          [services.SMSG_ITEM_QUERY_SINGLE_RESPONSE]
          and struct.unpack_from("<I", sent[0][1], 12 + len(P.ITEM_NAME_APPLE) + 4 + 16) == (P.WARE_PRICE_APPLE // 4,),
          "the apple's record names the price paid for it")
    # The ring's record has no sell price: the merchant refuses it, and it stays.
    ring = next(guid for guid, (_, entry) in world.given.items() if entry == loot_buffs.RING_ENTRY)
    check(request(services.CMSG_SELL_ITEM, struct.pack("<QQB", P.MERCHANT_GUID, ring, 1)) == [services.SMSG_SELL_ITEM]
          and sent[0][1] == struct.pack("<QQB", P.MERCHANT_GUID, ring, services.SELL_NOT_INTERESTED)
          and world.purse.copper == money and ring in world.given, "the ring without a price refused")
    check(request(services.CMSG_BUY_ITEM, struct.pack("<QIBB", P.MERCHANT_GUID, P.ITEM_ENTRY_CANDLE, 1, 1)) ==
          [services.SMSG_BUY_FAILED] and sent[0][1] == struct.pack("<QIB", P.MERCHANT_GUID, P.WARE_SLOT_CANDLE,
                                                                  P.BUY_FAILED_SOLD_OUT), "the sold-out candle")
    bad = {what: (opcode, payload) for what, opcode, payload in world.bad_messages()}
    check(len(bad) == 10 and bad["a vendor list of 200 rows"][1][8] == 200
          and len(bad["a vendor list of 200 rows"][1]) == 9 + 28 * 200
          and struct.unpack_from("<I", bad["a group list of 2^32 - 1 members"][1])[0] == 0xFFFFFFFF
          and bad["20 charters"][1][8] == 20 and bad["trade slot 9"][1][13] == 9
          and sum(struct.unpack_from("<I", bad[w][1], 1)[0] for w in bad if w.startswith("a zone run")) == 131072,
          "the bad service messages")
    world.stop()


# ---- The loot window and the buffs
def test_loot_buffs(server_dir):
    import test_world
    import test_world_loot_buffs as loot_buffs
    sent = []
    player = test_world.Character(0x100000001, b"Alpha")
    builders = (test_world.move_block, test_world.create_block, test_world.values)
    world = loot_buffs.LootBuffs(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: None,
                                 ("127.0.0.1", 1), test_world.SPAWN, player, "bad_panels", builders)
    check(world.create_blocks() == [], "no objects of their own")
    world.after_login()
    check([o for o, _ in sent] == [loot_buffs.SMSG_UPDATE_OBJECT, loot_buffs.SMSG_UPDATE_AURA_DURATION]
          and sent[1][1] == struct.pack("<BI", loot_buffs.AURA_SLOT, loot_buffs.AURA_SECONDS * 1000),
          "the aura and its duration %r" % sent)
    del sent[:]
    cancel = struct.pack("<II", loot_buffs.CMSG_CANCEL_AURA, loot_buffs.AURA_SPELL)
    check(world.handle(loot_buffs.CMSG_CANCEL_AURA, cancel) and [o for o, _ in sent] == [loot_buffs.SMSG_UPDATE_OBJECT],
          "the aura cancelled")
    check(not world.handle(loot_buffs.CMSG_CANCEL_AURA, cancel[:6]), "a cut cancel answered")
    bad = world.bad_messages()
    durations = [b for o, b, _ in bad if o == loot_buffs.SMSG_UPDATE_AURA_DURATION]
    check(any(len(b) < 5 for b in durations) and any(len(b) == 5 and b[0] >= 56 for b in durations),
          "the bad durations %r" % durations)
    world.stop()


def test_item_entries(server_dir):
    """Every module that answers item queries answers an entry with one record: the
    first module to hear a query answers it, so a shared entry would dress the player
    in another item (the shirt's entry was once the tusk's)."""
    import test_world_bags_trade as bags
    import test_world_craft  # noqa: F401 (adds its records to the units' answers)
    import test_world_mail as mail
    import test_world_quests as quests
    import test_world_services as services
    import test_world_units as units
    import test_world_visuals as visuals
    records = {}
    for name, items in (("services", services.ITEMS), ("quests", quests.ITEMS), ("units", units.ITEMS),
                        ("mail", mail.ITEMS), ("bags", {bags.HUGE_BAG_ENTRY: bags.HUGE_BAG})):
        for entry, item in items.items():
            first = records.setdefault(entry, (name, item.answer()))
            check(first[1] == item.answer(), "item %d: %s and %s answer different records" % (entry, first[0], name))
    shirt = units.ITEMS[visuals.V.ITEM_ENTRY_SHIRT]
    check((shirt.display, shirt.inventory_type) == (visuals.V.ITEM_DISPLAY_SHIRT, 4),
          "the shirt's entry answers display %d, inventory type %d" % (shirt.display, shirt.inventory_type))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    server = os.path.abspath(sys.argv[1])
    test_refused_addresses(server)
    with tempfile.TemporaryDirectory(prefix="TestServerTest_") as root:
        test_loopback(server, root)
    test_world(os.path.dirname(server))
    test_spawn(os.path.dirname(server))
    test_moves(os.path.dirname(server))
    test_units(os.path.dirname(server))
    test_combat(os.path.dirname(server))
    test_boar_fights_back(os.path.dirname(server))
    test_class_spells(os.path.dirname(server))
    test_progress(os.path.dirname(server))
    test_looks(os.path.dirname(server))
    test_visuals(os.path.dirname(server))
    test_item_entries(os.path.dirname(server))
    test_mirror(os.path.dirname(server))
    test_screens(os.path.dirname(server))
    test_services(os.path.dirname(server))
    # ---- The loot window and the buffs
    test_loot_buffs(os.path.dirname(server))
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
