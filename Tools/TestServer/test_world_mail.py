"""The test world's mailbox: a mailbox object at the spawn's left (the client's use
of it opens the mail window on the client alone), the inbox it lists and the
answers to the mail requests.

- CMSG_GET_MAIL_LIST: SMSG_MAIL_LIST_RESULT of three mails: a letter of the mirror
  player with money, an auction house's "sold" mail (subject "2589:0:2", the item's
  record sent first so its name is known) and the mirror's sword sent cash on
  delivery.
- CMSG_MAIL_TAKE_MONEY, _TAKE_ITEM, _RETURN_TO_SENDER, _DELETE, _CREATE_TEXT_ITEM:
  SMSG_SEND_MAIL_RESULT of the action done; CMSG_MAIL_MARK_AS_READ is only logged.
  Taken money goes to the player's money and leaves the mail (later lists show none).
- CMSG_SEND_MAIL: the postage (MAIL_POSTAGE) and the money sent are taken from the
  player's money and SMSG_SEND_MAIL_RESULT tells of the sent mail; a player whose money
  falls short is answered MAIL_ERR_NOT_ENOUGH_MONEY and keeps it.
- The stationery item's record (item queries) and the mailbox's record.

Mode mail_late: the mailbox arrives at the cue "arrive" (a screen test's before and
after). Mode locks has no mailbox (test_world_locks puts its strongbox there).
Mode bad_commerce: after the login, mail messages the client must survive: a list
cut inside a subject, a count beyond the message, a cut result.

Every request gets one decoded log line ("mail: ...").
"""
import math
import os
import struct
import sys

import test_world_objects
import test_world_units
from test_world_module import WorldModule
from test_world_units import Item

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "SampleInstall"))
import sample_services  # noqa: E402
import sample_units  # noqa: E402
import sample_world  # noqa: E402

CMSG_ITEM_QUERY_SINGLE, SMSG_ITEM_QUERY_SINGLE_RESPONSE = 86, 88
SMSG_UPDATE_OBJECT = 169
CMSG_SEND_MAIL, SMSG_SEND_MAIL_RESULT, CMSG_GET_MAIL_LIST, SMSG_MAIL_LIST_RESULT = 566, 567, 568, 569
CMSG_MAIL_TAKE_MONEY, CMSG_MAIL_TAKE_ITEM, CMSG_MAIL_MARK_AS_READ = 579, 580, 581
CMSG_MAIL_RETURN_TO_SENDER, CMSG_MAIL_DELETE, CMSG_MAIL_CREATE_TEXT_ITEM = 582, 583, 584

TYPE_GAMEOBJECT, GAMEOBJECT_TYPE_MAILBOX = 5, 19
OBJECT_FIELD_ENTRY = 3
GAMEOBJECT_DISPLAYID, GAMEOBJECT_ROTATION, GAMEOBJECT_STATE, GAMEOBJECT_TYPE_ID = 6 + 0, 6 + 2, 6 + 6, 6 + 14

MAILBOX_ENTRY = 6301
MAILBOX_GUID = 0xF110000000000000 | MAILBOX_ENTRY << 24 | 0x000101
MAILBOX_DISPLAY = 3  # the sample sign's model
# Ahead and to the left of the spawn, within the 5 yards a mailbox is used from, clear of
# the mirror and the chest; turned to show the sign's broad side to the camera.
MAILBOX_AHEAD, MAILBOX_LEFT = 3.0, 2.0

# The sample's stationery (Tools/SampleInstall/SamplePanelMailRows.cpp).
STATIONERY_ID, STATIONERY_ITEM = 6310, 6311
AUCTION_HOUSE_ID = 6320
AUCTION_ITEM = 2589
ITEMS = {
    STATIONERY_ITEM: Item(STATIONERY_ITEM, 15, 0, b"Plain Stationery", sample_services.ITEM_DISPLAY_STATIONERY, 0),
    AUCTION_ITEM: Item(AUCTION_ITEM, 7, 0, b"Linen Cloth", sample_services.ITEM_DISPLAY_LINEN, 0, stack=20),
}
# The objects and units modules answer the queries of these records before the panels do.
test_world_objects.RECORDS[MAILBOX_ENTRY] = test_world_objects.Record(MAILBOX_ENTRY, GAMEOBJECT_TYPE_MAILBOX,
                                                                      MAILBOX_DISPLAY, b"Sample Mailbox")
test_world_units.ITEMS.update(ITEMS)

MAIL_LETTER, MAIL_SOLD, MAIL_COD = 6331, 6332, 6333
LETTER_MONEY, SOLD_MONEY, COD_AMOUNT = 120, 500, 250
MONEY = {MAIL_LETTER: LETTER_MONEY, MAIL_SOLD: SOLD_MONEY}

# What the server takes for a mail sent, beside the money it carries.
MAIL_POSTAGE = 30
MAIL_ERR_NOT_ENOUGH_MONEY = 31

ACTION_SEND, ACTION_MONEY, ACTION_ITEM, ACTION_RETURNED, ACTION_DELETED, ACTION_TEXT = range(6)
ACTIONS = {CMSG_MAIL_TAKE_MONEY: ("take money", ACTION_MONEY), CMSG_MAIL_TAKE_ITEM: ("take item", ACTION_ITEM),
           CMSG_MAIL_RETURN_TO_SENDER: ("return", ACTION_RETURNED), CMSG_MAIL_DELETE: ("delete", ACTION_DELETED),
           CMSG_MAIL_CREATE_TEXT_ITEM: ("create text item", ACTION_TEXT), CMSG_MAIL_MARK_AS_READ: ("mark as read", None)}


def mail_entry(mail_id, kind, sender, subject, item=0, count=0, money=0, cod=0, flags=0, days=29.5, stationery=0):
    """One entry of SMSG_MAIL_LIST_RESULT."""
    body = struct.pack("<IB", mail_id, kind)
    if kind == 0:
        body += struct.pack("<Q", sender)
    elif kind in (1, 2):
        body += struct.pack("<I", sender)
    body += subject + b"\0"
    # text id, package, stationery, item, enchantment, suffix, property seed, count,
    # charges, money, cash on delivery, flags, days left.
    body += struct.pack("<7IB4If", 0, 0, stationery, item, 0, 0, 0, count, 0, money, cod, flags, days)
    return body


def inbox(money=None):
    """The list, with the money still in each mail (mail id -> copper; all at first)."""
    money = MONEY if money is None else money
    mails = [mail_entry(MAIL_LETTER, 0, sample_world.MIRROR_GUID, b"Greetings", money=money[MAIL_LETTER],
                        stationery=STATIONERY_ID),
             mail_entry(MAIL_SOLD, 2, AUCTION_HOUSE_ID, b"%d:0:2" % AUCTION_ITEM, money=money[MAIL_SOLD]),
             mail_entry(MAIL_COD, 0, sample_world.MIRROR_GUID, b"Your sword", item=sample_units.ITEM_ENTRY_SWORD,
                        count=1, cod=COD_AMOUNT, stationery=STATIONERY_ID)]
    return struct.pack("<B", len(mails)) + b"".join(mails)


def cstr(body, at):
    end = body.index(b"\0", at)
    return body[at:end].decode("latin-1"), end + 1


def parse_send(body):
    """The fields of CMSG_SEND_MAIL (after its opcode), or None for a cut one."""
    try:
        (mailbox,) = struct.unpack_from("<Q", body, 4)
        target, at = cstr(body, 12)
        subject, at = cstr(body, at)
        text, at = cstr(body, at)
        stationery, package, item, money, cod = struct.unpack_from("<IIQII", body, at)
    except (ValueError, struct.error):
        return None
    if at + 24 != len(body):
        return None
    return mailbox, target, subject, text, stationery, package, item, money, cod


def mailbox_place(spawn):
    """The mailbox's place and facing beside the spawn."""
    place, facing = (spawn["x"], spawn["y"], spawn["z"]), spawn["facing"]
    beside = sample_world.left_of(sample_world.ahead(place, facing, MAILBOX_AHEAD), facing, MAILBOX_LEFT)
    return beside, facing + math.pi / 2


class Mail(WorldModule):
    label = "mail"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.move_block, self.create_block, self.values = builders
        self.place, self.facing = mailbox_place(spawn)
        self.player, self.purse = character.guid, character.purse
        self.money = dict(MONEY)

    def mailbox_block(self):
        x, y, z = self.place
        fields = {OBJECT_FIELD_ENTRY: MAILBOX_ENTRY, GAMEOBJECT_DISPLAYID: MAILBOX_DISPLAY, GAMEOBJECT_STATE: 1,
                  GAMEOBJECT_TYPE_ID: GAMEOBJECT_TYPE_MAILBOX}
        for i, word in enumerate(test_world_objects.quaternion_words(self.facing)):
            fields[GAMEOBJECT_ROTATION + i] = word
        return self.create_block(MAILBOX_GUID, TYPE_GAMEOBJECT, self.move_block(x, y, z, facing=self.facing), fields)

    def create_blocks(self):
        # Mode locks puts its strongbox in the mailbox's place.
        if self.mode in ("mail_late", "locks"):
            return []
        self.say("the mailbox at (%.1f, %.1f)" % self.place[:2])
        return [self.mailbox_block()]

    def after_login(self):
        if self.mode == "bad_commerce":
            self.later(2.0, self.send_bad_messages)

    def cue(self, word):
        if word == "arrive" and self.mode == "mail_late":
            self.arrive()

    def arrive(self):
        self.send(SMSG_UPDATE_OBJECT, struct.pack("<IB", 1, 0) + self.mailbox_block())
        self.say("the mailbox arrives at (%.1f, %.1f)" % self.place[:2])

    def stop(self):
        self.stopped.set()

    def send_bad_messages(self):
        whole = inbox()
        self.send(SMSG_MAIL_LIST_RESULT, whole[:20])
        self.send(SMSG_MAIL_LIST_RESULT, b"\xff" + whole[1:])
        self.send(SMSG_SEND_MAIL_RESULT, struct.pack("<II", MAIL_LETTER, ACTION_MONEY))
        self.send(SMSG_SEND_MAIL_RESULT, struct.pack("<III", MAIL_LETTER, ACTION_MONEY, 1))
        self.say("bad mail messages sent: a cut list, a count of 255, two cut results")

    def result(self, mail_id, action, result=0):
        self.send(SMSG_SEND_MAIL_RESULT, struct.pack("<III", mail_id, action, result))

    def handle(self, opcode, body):
        if opcode == CMSG_GET_MAIL_LIST and len(body) == 12:
            self.say("mail list at %#x" % struct.unpack_from("<Q", body, 4))
            # The sold item's record first: the client names it when the list arrives.
            self.send(SMSG_ITEM_QUERY_SINGLE_RESPONSE, ITEMS[AUCTION_ITEM].answer())
            self.send(SMSG_MAIL_LIST_RESULT, inbox(self.money))
            return True
        if opcode in ACTIONS and len(body) == 16:
            mailbox, mail_id = struct.unpack_from("<QI", body, 4)
            name, action = ACTIONS[opcode]
            self.say("%s: mailbox %#x mail %d" % (name, mailbox, mail_id))
            if action is not None:
                self.result(mail_id, action)
            if action == ACTION_MONEY:
                taken, self.money[mail_id] = self.money.get(mail_id, 0), 0
                self.say("took %d copper (money %d)" % (taken, self.pay(self.player, self.purse, taken)))
            return True
        if opcode == CMSG_SEND_MAIL:
            fields = parse_send(body)
            if fields is None:
                self.say("send mail: cut request of %d bytes" % len(body))
                return True
            self.say("send mail: mailbox %#x to %r subject %r body %r stationery %d package %d item %#x money %d"
                     " cod %d" % fields)
            cost = MAIL_POSTAGE + fields[7]
            copper = self.pay(self.player, self.purse, -cost)
            if copper is None:
                self.say("send refused: %d copper needed" % cost)
                self.result(0, ACTION_SEND, MAIL_ERR_NOT_ENOUGH_MONEY)
                return True
            self.say("charged %d copper (money %d)" % (cost, copper))
            self.result(0, ACTION_SEND)
            return True
        return False
