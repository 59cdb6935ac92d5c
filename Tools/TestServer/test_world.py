"""The world server of the local test server: the session proof, the character list
(kept in memory per account, with create and delete), the pong, and a small world
after the character login. The characters stand at the sample map's spawn (map 0, on
the plateau of area (32, 32)), which the sample's map writer reads from the same file.

Frames to the client: a 16-bit big-endian size, then the 16-bit opcode and the
payload. Frames from the client: the same size (a 24-bit one when the top bit is
set), then a 32-bit opcode. After the character login, test_world_social answers.
"""
import hashlib
import os
import struct
import sys
import threading
import time

import test_world_transport
from test_world_module import Progress, Purse
from test_world_combat import Combat, first_buttons, first_spells, player_fields
from test_world_mirror import Mirror
from test_world_moves import Moves, named_creature
from test_world_objects import Objects
from test_world_screens import Screens, character_extras
from test_world_services import Services
from test_world_social import Social
from test_world_time import WorldTime
from test_world_units import Units
from test_world_visuals import Visuals
# ---- Outgoing chat and channels
from test_world_chat import Chat
from test_world_logout import Logout  # noqa: E402
# ---- The cinematic
from test_world_cinematic import Cinematic  # noqa: E402

# The panels' modules, made at each character login like Services: (send, log, peer,
# spawn, character, mode, builders); each gives create_blocks(), after_login(),
# handle(opcode, body) -> bool and stop().
PANEL_MODULES = []
# ---- Quest text, the gossip and the quest dialogue
from test_world_quests import Quests  # noqa: E402
PANEL_MODULES.append(Quests)
# ---- The quest log and the party frame
from test_world_questlog import QuestLog  # noqa: E402
PANEL_MODULES.append(QuestLog)
# ---- The loot window and the buffs
from test_world_loot_buffs import LootBuffs  # noqa: E402
PANEL_MODULES.append(LootBuffs)
# ---- The spell book and the action bar
from test_world_spells import SpellPanels  # noqa: E402
PANEL_MODULES.append(SpellPanels)
# ---- The minimap frame and its points
from test_world_minimap import Minimap  # noqa: E402
PANEL_MODULES.append(Minimap)
# ---- The world map and the taxi map
from test_world_maps import Maps  # noqa: E402

Maps.others = PANEL_MODULES
PANEL_MODULES.append(Maps)
# ---- The character window and reputation
from test_world_character import CharacterWindow  # noqa: E402
PANEL_MODULES.append(CharacterWindow)
# ---- The bags, bank, merchant and trade
from test_world_bags_trade import BagsTrade  # noqa: E402
PANEL_MODULES.append(BagsTrade)
# ---- The mail
from test_world_mail import Mail  # noqa: E402
PANEL_MODULES.append(Mail)
# ---- The auction house and the item text
from test_world_auction import AuctionText  # noqa: E402
PANEL_MODULES.append(AuctionText)
# ---- The class trainer
from test_world_trainer import Trainer  # noqa: E402
PANEL_MODULES.append(Trainer)
# ---- Trade skills and crafts
from test_world_craft import Craft  # noqa: E402
PANEL_MODULES.append(Craft)
# ---- Skills, talents, the pet and the stable
from test_world_skills_pets import Kept as SkillsPetsKept, SkillsPets  # noqa: E402
PANEL_MODULES.append(SkillsPets)
# ---- The guild, petitions, duels and battlefields
from test_world_guild import Guild  # noqa: E402
PANEL_MODULES.append(Guild)
# ---- Locks and item use
from test_world_locks import Locks  # noqa: E402
PANEL_MODULES.append(Locks)
# ---- The player's death and its corpse
from test_world_death import Death  # noqa: E402
PANEL_MODULES.append(Death)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_spells  # noqa: E402
import sample_visuals  # noqa: E402
# ---- Outgoing chat and channels
import sample_services  # noqa: E402
import sample_world  # noqa: E402

SMSG_AUTH_CHALLENGE, CMSG_AUTH_SESSION, SMSG_AUTH_RESPONSE = 490, 491, 492
CMSG_CHAR_CREATE, CMSG_CHAR_ENUM, CMSG_CHAR_DELETE = 54, 55, 56
SMSG_CHAR_CREATE, SMSG_CHAR_ENUM, SMSG_CHAR_DELETE = 58, 59, 60
CMSG_PLAYER_LOGIN, SMSG_UPDATE_OBJECT = 61, 169
CMSG_PING, SMSG_PONG = 474, 475
SMSG_LOGIN_VERIFY_WORLD = 564
SMSG_NAME_QUERY_RESPONSE = 81
CMSG_SET_TARGET = 316
CMSG_ZONEUPDATE = 498
UNIT_FIELD_TARGET = 6 + 10
AUTH_OK, AUTH_FAILED, AUTH_WAIT_QUEUE = 12, 13, 27
# The client's status codes the answers carry.
CHAR_CREATE_SUCCESS, CHAR_CREATE_ERROR, CHAR_CREATE_FAILED, CHAR_CREATE_NAME_IN_USE = 40, 41, 42, 43
MAX_CHARACTERS = 10
MAX_NAME = 12
CLIENT_BUILD = 3810


SPAWN = sample_world.SPAWN
# The zone of the character list's entries (the sample has no zone table).
SPAWN_ZONE = 12


def sha1(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p)
    return h.digest()


def recv_exact(conn, count):
    data = b""
    while len(data) < count:
        piece = conn.recv(count - len(data))
        if not piece:
            raise EOFError
        data += piece
    return data


def world_frame(opcode, payload=b""):
    body = struct.pack("<H", opcode) + payload
    return struct.pack(">H", len(body)) + body


def read_world_frame(conn):
    head = recv_exact(conn, 2)
    if head[0] & 0x80:
        size = ((head[0] & 0x7F) << 16) | (head[1] << 8) | recv_exact(conn, 1)[0]
    else:
        size = (head[0] << 8) | head[1]
    return recv_exact(conn, size)


# The roster's look: sex, skin, face, hair style, hair colour, facial hair (the
# sample's CharSections offer each).
LOOKS = bytes([0, sample_visuals.PLAYER_SKIN, sample_visuals.PLAYER_FACE, sample_visuals.PLAYER_HAIR_STYLE,
               sample_visuals.PLAYER_HAIR_COLOUR, sample_visuals.PLAYER_FACIAL_HAIR])


class Character:
    def __init__(self, guid, name, race=1, class_id=2, looks=LOOKS, place=0):
        self.guid, self.name, self.race, self.class_id, self.looks = guid, name, race, class_id, looks
        # Flags, rest state, pet and items by the character's place in the list when it was
        # made: kept with it, so that a deletion before it leaves its pose and pet.
        self.extras = character_extras(place)
        # Its money from login to login, whichever module charges or pays it.
        self.purse = Purse(sample_services.PLAYER_MONEY)
        # Its spells, action buttons and quest log, kept the same way.
        self.progress = Progress(first_spells(class_id), first_buttons(class_id), QuestLog.first_slots())
        # Its skills and its pets (the one out and the stabled ones).
        self.skills_pets = SkillsPetsKept()

    def bytes_2(self, flags=0, rest_state=0, bank_slots=0):
        """PLAYER_BYTES_2: the player's flags, its facial hair, its bought bank bags, the rest state."""
        return flags | self.looks[5] << 8 | bank_slots << 16 | rest_state << 24

    def entry(self):
        flags, rest, pet_display, pet_level, pet_family, items = self.extras
        entry = struct.pack("<Q", self.guid) + self.name + b"\0" + bytes([self.race, self.class_id])
        # The level the world's create block gives the player (test_world_combat).
        entry += self.looks + bytes([sample_spells.PLAYER_LEVEL])
        entry += struct.pack("<II3fIIBIII", SPAWN_ZONE, SPAWN["map"], SPAWN["x"], SPAWN["y"], SPAWN["z"],
                             0, flags, rest, pet_display, pet_level, pet_family)
        for display, inventory_type in items:
            entry += struct.pack("<IB", display, inventory_type)
        return entry


def move_block(x, y, z, flags=0, facing=0.0):
    # Movement information, then walk, run, run back, swim, swim back speeds and turn rate.
    info = struct.pack("<II4f", flags, 0, x, y, z, facing)
    return info + struct.pack("<6f", 2.5, 7.0, 4.5, 4.72, 2.5, 3.1415927)


def values(fields):
    words = max(fields) // 32 + 1
    mask = [0] * words
    for word in fields:
        mask[word // 32] |= 1 << (word % 32)
    return bytes([words]) + struct.pack("<%dI" % words, *mask) + b"".join(
        struct.pack("<I", fields[w]) for w in sorted(fields))


def create_block(guid, type_id, move, fields, create_flags=0):
    fields = dict(fields)
    fields[0], fields[1] = guid & 0xFFFFFFFF, guid >> 32
    return (struct.pack("<BQB", 2, guid, type_id) + move + struct.pack("<IIIQ", create_flags, 0, 0, 0)
            + values(fields))


def update_message(blocks):
    return world_frame(SMSG_UPDATE_OBJECT, struct.pack("<IB", len(blocks), 0) + b"".join(blocks))


def verify_world():
    return world_frame(SMSG_LOGIN_VERIFY_WORLD, struct.pack("<I4f", SPAWN["map"], SPAWN["x"], SPAWN["y"], SPAWN["z"],
                                                            SPAWN["facing"]))


# The world after CMSG_PLAYER_LOGIN: the map and place of the player, its spells and
# action buttons (test_world_combat), then the player at the spawn (its race, class,
# sex, display and health 100), a unit (health 40), the movers of test_world_moves,
# then a movement block for the unit.
def enter_world(conn, character, moves=None, combat=None):
    guid = character.guid
    conn.sendall(verify_world())
    # The character's name ahead of its object, as the server knows it: the interface's
    # first frame names the player.
    if character.name:
        conn.sendall(world_frame(SMSG_NAME_QUERY_RESPONSE, struct.pack("<Q", guid) + character.name + b"\0"
                                 + struct.pack("<III", character.race, character.looks[0], character.class_id)))
    for opcode, payload in combat.login_messages() if combat else []:
        conn.sendall(world_frame(opcode, payload))
    spawn = move_block(SPAWN["x"], SPAWN["y"], SPAWN["z"], facing=SPAWN["facing"])
    conn.sendall(update_message([
        create_block(guid, 4, spawn, player_fields(character), 1),
        create_block(0xF130000000000101, 3, move_block(10.0, 20.0, 0.0), named_creature(40)),
    ] + (moves.creates(create_block, move_block) if moves else [])))
    conn.sendall(update_message([struct.pack("<BQ", 1, 0xF130000000000101) + move_block(11.0, 21.0, 0.5)]))
    for block in test_world_transport.lift_blocks(SPAWN, values, move_block):
        conn.sendall(update_message([block]))


test_world_transport.register_bad_cases(SPAWN, values, move_block)


class World:
    """The characters of every account (in memory only) and the world connections."""

    def __init__(self, keys, log, mode="world", account_data=None):
        self.keys = keys  # account (upper case) -> session key of its login
        self.log = log
        self.mode = mode
        self.account_data = account_data  # the folder of the server's account data copies
        self.lock = threading.Lock()
        self.characters = {}
        self.next_guid = 0x100000003
        self.unplayed = set()  # the created characters that have not logged in yet
        self.cued = []  # the modules of the latest character login, which hear cues

    def cue(self, word):
        """A cue from the server's standard input, for the latest login's modules."""
        with self.lock:
            modules = list(self.cued)
        for module in modules:
            if hasattr(module, "cue"):
                module.cue(word)

    def roster(self, account):
        # Every account starts with the same two characters.
        with self.lock:
            if account not in self.characters:
                self.characters[account] = [Character(0x100000001, b"Alpha"),
                                             Character(0x100000002, b"Beta", place=1)]
            return self.characters[account]

    def create(self, account, body):
        end = body.find(b"\0", 4)
        if end < 0 or len(body) != end + 1 + 9:
            return CHAR_CREATE_ERROR, "malformed"
        name, record = body[4:end], body[end + 1:]
        roster = self.roster(account)
        with self.lock:
            if not name or len(name) > MAX_NAME:
                return CHAR_CREATE_ERROR, "bad name length"
            if any(c.name.upper() == name.upper() for c in roster):
                return CHAR_CREATE_NAME_IN_USE, "name in use"
            if len(roster) >= MAX_CHARACTERS:
                return CHAR_CREATE_FAILED, "the account is full"
            # Record: race, class, then the six looks (sex first); the outfit byte is not kept.
            roster.append(Character(self.next_guid, name, record[0], record[1], record[2:8], len(roster)))
            self.unplayed.add(self.next_guid)
            self.next_guid += 1
            return CHAR_CREATE_SUCCESS, "created %s" % name.decode("latin-1")

    def delete(self, account, guid):
        roster = self.roster(account)
        with self.lock:
            for c in roster:
                if c.guid == guid:
                    roster.remove(c)
                    return 0
        return 1

    def serve(self, conn, peer):
        # Late answers are sent from timer threads: one frame at a time.
        send_lock = threading.Lock()

        def send(opcode, payload):
            with send_lock:
                conn.sendall(world_frame(opcode, payload))

        social = None
        logout = None
        moves = None
        objects = None
        units = None
        visuals = None
        combat = None
        mirror = None
        screens = None
        services = None
        # ---- Outgoing chat and channels
        chat = None
        cinematic = Cinematic(send, self.log, peer)
        panels = []
        seed = struct.unpack("<I", os.urandom(4))[0]
        if self.mode == "disorder":
            # Character answers and an auth answer before anything was asked.
            conn.sendall(world_frame(SMSG_CHAR_ENUM, bytes([0])) + world_frame(SMSG_CHAR_CREATE, bytes([40]))
                         + world_frame(SMSG_CHAR_DELETE, bytes([0])) + world_frame(SMSG_AUTH_RESPONSE, bytes([13])))
        conn.sendall(world_frame(SMSG_AUTH_CHALLENGE, struct.pack("<I", seed)))
        body = read_world_frame(conn)
        opcode, build, login_value = struct.unpack("<III", body[:12])
        end = body.index(b"\0", 12)
        name = body[12:end]
        client_seed = struct.unpack("<I", body[end + 1:end + 5])[0]
        digest = body[end + 5:end + 25]
        account = name.upper()
        key = self.keys.get(account)
        expect = key and sha1(name, bytes(4), struct.pack("<II", client_seed, seed), key)
        good = (opcode == CMSG_AUTH_SESSION and build == CLIENT_BUILD and login_value == 0x1234
                and len(body) == end + 25 and expect == digest)
        self.log(peer, "world session proof for %s: %s" % (name.decode("latin-1"), "ok" if good else "refused"))
        if good and self.mode == "queue":
            for place in (3, 2):
                conn.sendall(world_frame(SMSG_AUTH_RESPONSE, bytes([AUTH_WAIT_QUEUE]) + struct.pack("<I", place)))
                time.sleep(0.2)
        conn.sendall(world_frame(SMSG_AUTH_RESPONSE, bytes([AUTH_OK if good else AUTH_FAILED])))
        if self.mode == "disorder":
            conn.sendall(world_frame(SMSG_AUTH_RESPONSE, bytes([AUTH_OK])))
        player = 0
        while good:
            body = read_world_frame(conn)
            if len(body) < 4:
                self.log(peer, "dropped a message of %d bytes" % len(body))
                continue
            opcode = struct.unpack("<I", body[:4])[0]
            if opcode == CMSG_CHAR_ENUM:
                roster = self.roster(account)
                with self.lock:
                    if self.mode == "eleven":
                        roster = [Character(0x100000001 + i, b"Hero%d" % i, place=i) for i in range(11)]
                    entries = b"".join(c.entry() for c in roster)
                    count = len(roster)
                self.log(peer, "character list: %d characters" % count)
                if self.mode == "disorder":
                    conn.sendall(world_frame(SMSG_CHAR_DELETE, bytes([0])) + world_frame(SMSG_CHAR_CREATE, bytes([40])))
                message = world_frame(SMSG_CHAR_ENUM, bytes([count]) + entries)
                if self.mode == "short_enum":
                    message = world_frame(SMSG_CHAR_ENUM, (bytes([count]) + entries)[:-1])
                conn.sendall(message)
            elif opcode == CMSG_CHAR_CREATE:
                code, what = self.create(account, body)
                self.log(peer, "character create: %s (%d)" % (what, code))
                conn.sendall(world_frame(SMSG_CHAR_CREATE, bytes([code])))
            elif opcode == CMSG_CHAR_DELETE and len(body) == 12:
                guid = struct.unpack("<Q", body[4:12])[0]
                result = self.delete(account, guid)
                self.log(peer, "character delete %#x: %s" % (guid, "ok" if result == 0 else "no such character"))
                conn.sendall(world_frame(SMSG_CHAR_DELETE, bytes([result])))
            elif opcode == CMSG_PLAYER_LOGIN and len(body) == 12:
                guid = struct.unpack("<Q", body[4:12])[0]
                player = guid
                character = next((c for c in self.roster(account) if c.guid == guid), Character(guid, b""))
                self.log(peer, "character login %#x: race %d, class %d" % (guid, character.race, character.class_id))
                if moves:
                    moves.stop()
                moves = Moves(send, self.log, peer, guid, (SPAWN["x"], SPAWN["y"], SPAWN["z"]), self.mode)
                if combat:
                    combat.stop()
                combat = Combat(send, self.log, peer, SPAWN, character, self.mode, (move_block, create_block, values))
                if services:
                    services.stop()
                services = Services(send, self.log, peer, SPAWN, character, self.mode,
                                    (move_block, create_block, values))
                combat.services = services
                with send_lock:
                    enter_world(conn, character, moves, combat)
                    conn.sendall(update_message(combat.create_blocks()))
                    conn.sendall(update_message(services.create_blocks()))
                moves.after_login()
                combat.after_login()
                services.after_login()
                objects = Objects(send, self.log, peer, SPAWN, move_block, create_block, values)
                with send_lock:
                    conn.sendall(update_message(objects.create_blocks()))
                objects.start()
                own = character.name
                if units:
                    units.stop()
                units = Units(send, self.log, peer, SPAWN, character, self.mode, (move_block, create_block, values))
                with send_lock:
                    conn.sendall(update_message(units.create_blocks()))
                units.after_login()
                if visuals:
                    visuals.stop()
                visuals = Visuals(send, self.log, peer, SPAWN, character, self.mode, (move_block, create_block, values))
                with send_lock:
                    conn.sendall(update_message(visuals.create_blocks()))
                visuals.after_login()
                mirror = Mirror(send, self.log, peer, SPAWN, character, (move_block, create_block, player_fields))
                with send_lock:
                    conn.sendall(world_frame(SMSG_NAME_QUERY_RESPONSE, mirror.name_answer()))
                    conn.sendall(update_message(mirror.create_blocks()))
                if screens:
                    screens.stop()
                screens = Screens(send, self.log, peer, units.corpse_place, self.mode)
                screens.after_login()
                social = Social(send, self.log, peer, self.account_data, own)
                social.after_login()
                WorldTime(send, self.log, peer, self.mode).after_login()
                # ---- Outgoing chat and channels
                if chat:
                    chat.stop()
                chat = Chat(send, self.log, peer, character, self.mode, values, sample_services.PLAYER_REST_STATE)
                chat.after_login()
                for panel in panels:
                    panel.stop()
                panels = [cls(send, self.log, peer, SPAWN, character, self.mode, (move_block, create_block, values))
                          for cls in PANEL_MODULES]
                for panel in panels:
                    blocks = panel.create_blocks()
                    if blocks:
                        with send_lock:
                            conn.sendall(update_message(blocks))
                    panel.after_login()
                combat.kill_watchers = [p.creature_killed for p in panels if hasattr(p, "creature_killed")]
                for panel in panels:
                    # The trade hands items over through the module that gives them.
                    if hasattr(panel, "trade_services"):
                        panel.trade_services = services
                    # The character window's swaps keep clear of the backpack slots it gives into.
                    if hasattr(panel, "character_services"):
                        panel.character_services = services
                    # The quest log gives its reward items through the same module.
                    if hasattr(panel, "quests_services"):
                        panel.quests_services = services
                combat.spell_handlers = [p.cast_spell for p in panels if hasattr(p, "cast_spell")]
                with self.lock:
                    self.cued = panels + [moves, combat]
                    first = guid in self.unplayed
                    self.unplayed.discard(guid)
                cinematic.after_login(first)
                if logout:
                    logout.stop()

                def left_world():
                    # The character is gone from the world: its modules send no more.
                    for module in [moves, combat, services, units, visuals, screens, chat] + panels:
                        if module:
                            module.stop()
                    objects.close()
                logout = Logout(send, self.log, peer, self.mode, left_world)
            elif opcode == CMSG_SET_TARGET and len(body) == 12 and player:
                # The server's answer to a target: the player's target field names it.
                target = struct.unpack("<Q", body[4:12])[0]
                self.log(peer, "target %#x" % target)
                fields = {UNIT_FIELD_TARGET: target & 0xFFFFFFFF, UNIT_FIELD_TARGET + 1: target >> 32}
                with send_lock:
                    conn.sendall(update_message([struct.pack("<BQ", 0, player) + values(fields)]))
            elif opcode == CMSG_ZONEUPDATE and len(body) == 8:
                self.log(peer, "zone update %d" % struct.unpack("<I", body[4:8])[0])
            elif opcode == CMSG_PING and len(body) >= 8:
                self.log(peer, "ping")
                send(SMSG_PONG, body[4:8])
            elif services and services.handle(opcode, body):
                pass
            elif combat and combat.handle(opcode, body):
                pass
            elif objects and objects.handle(opcode, body):
                pass
            elif units and units.handle(opcode, body):
                pass
            elif visuals and visuals.handle(opcode, body):
                pass
            elif mirror and mirror.handle(opcode, body):
                pass
            elif screens and screens.handle(opcode, body):
                pass
            elif logout and logout.handle(opcode, body):
                pass
            elif social and social.handle(opcode, body):
                pass
            elif moves and moves.handle(opcode, body):
                pass
            # ---- Outgoing chat and channels
            elif chat and chat.handle(opcode, body):
                pass
            elif cinematic.handle(opcode, body):
                pass
            elif any(panel.handle(opcode, body) for panel in panels):
                pass
            else:
                self.log(peer, "ignored opcode %d (%d bytes)" % (opcode, len(body)))
