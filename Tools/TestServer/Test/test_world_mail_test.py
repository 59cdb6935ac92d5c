#!/usr/bin/env python3
"""The test world's mailbox module on its own: its block, the inbox as the client
reads it, the answers to the mail requests and mode bad_commerce.

  test_world_mail_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_mail as mail  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def parse_list(body):
    (count,), at, mails = struct.unpack_from("<B", body), 1, []
    for _ in range(count):
        mail_id, kind = struct.unpack_from("<IB", body, at)
        at += 5
        sender = None
        if kind == 0:
            (sender,), at = struct.unpack_from("<Q", body, at), at + 8
        elif kind in (1, 2):
            (sender,), at = struct.unpack_from("<I", body, at), at + 4
        subject, at = mail.cstr(body, at)
        fields = struct.unpack_from("<7IB4If", body, at)
        at += struct.calcsize("<7IB4If")
        mails.append((mail_id, kind, sender, subject) + fields)
    return mails, at == len(body)


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")

    def make(mode):
        return mail.Mail(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: said.append(text),
                         ("127.0.0.1", 1), test_world.SPAWN, player, mode,
                         (test_world.move_block, test_world.create_block, test_world.values))

    world = make("world")
    (block,) = world.create_blocks()
    check(struct.unpack_from("<BQB", block) == (2, mail.MAILBOX_GUID, mail.TYPE_GAMEOBJECT), "the mailbox's block")
    check(mail.MAILBOX_ENTRY in mail.test_world_objects.RECORDS, "the mailbox's record is answered")
    x, y = world.place[:2]
    dx, dy = x - test_world.SPAWN["x"], y - test_world.SPAWN["y"]
    check(dx * dx + dy * dy < 4.8 ** 2 and dy > 0, "the mailbox stands within reach at the left")

    check(world.handle(mail.CMSG_GET_MAIL_LIST, struct.pack("<IQ", 568, mail.MAILBOX_GUID)), "the list is answered")
    check(sent[0][0] == mail.SMSG_ITEM_QUERY_SINGLE_RESPONSE, "the sold item's record comes first")
    mails, whole = parse_list(sent[1][1])
    check(whole and len(mails) == 3, "three mails, nothing left over")
    check(mails[1][1] == 2 and mails[1][3] == "2589:0:2", "the auction mail's subject")
    check(mails[2][7] == mail.sample_units.ITEM_ENTRY_SWORD and mails[2][14] == mail.COD_AMOUNT,
          "the sword sent cash on delivery")
    sent.clear()

    money = player.purse.copper
    world.handle(mail.CMSG_MAIL_TAKE_MONEY, struct.pack("<IQI", 579, mail.MAILBOX_GUID, mail.MAIL_LETTER))
    check(sent[0] == (mail.SMSG_SEND_MAIL_RESULT, struct.pack("<III", mail.MAIL_LETTER, 1, 0)), "money taken")
    check("take money: mailbox %#x mail %d" % (mail.MAILBOX_GUID, mail.MAIL_LETTER) in said[-2], "logged with fields")
    # The letter's money reaches the player's money field, and leaves the letter.
    check(player.purse.copper == money + mail.LETTER_MONEY, "the letter's money is the player's")
    check(len(sent) == 2 and sent[1][0] == mail.SMSG_UPDATE_OBJECT
          and sent[1][1].endswith(struct.pack("<I", money + mail.LETTER_MONEY)), "the money field follows")
    world.handle(mail.CMSG_MAIL_TAKE_MONEY, struct.pack("<IQI", 579, mail.MAILBOX_GUID, mail.MAIL_LETTER))
    check(player.purse.copper == money + mail.LETTER_MONEY, "the money is taken once")
    sent.clear()
    world.handle(mail.CMSG_GET_MAIL_LIST, struct.pack("<IQ", 568, mail.MAILBOX_GUID))
    mails, _ = parse_list(sent[-1][1])
    check(mails[0][13] == 0 and mails[1][13] == mail.SOLD_MONEY, "the list shows the letter's money gone")
    sent.clear()
    world.handle(mail.CMSG_MAIL_MARK_AS_READ, struct.pack("<IQI", 581, mail.MAILBOX_GUID, mail.MAIL_LETTER))
    check(sent == [], "marking read has no answer")

    request = (struct.pack("<IQ", 566, mail.MAILBOX_GUID) + b"Mirror\0Hello\0Body\0"
               + struct.pack("<IIQII", mail.STATIONERY_ID, 0, 0, 5, 0))
    money = player.purse.copper
    check(world.handle(mail.CMSG_SEND_MAIL, request), "a mail is sent")
    check(sent[-1] == (mail.SMSG_SEND_MAIL_RESULT, struct.pack("<III", 0, 0, 0)), "its result")
    check("to 'Mirror' subject 'Hello'" in said[-2] and "money 5" in said[-2], "the send logged with its fields")
    # The money sent and the postage leave the sender's money, and its field follows.
    check(player.purse.copper == money - 5 - mail.MAIL_POSTAGE, "the send takes its money and the postage")
    check(sent[-2][0] == mail.SMSG_UPDATE_OBJECT and sent[-2][1].endswith(struct.pack("<I", player.purse.copper)),
          "the money field follows the send")
    # The whole purse may be sent; a copper more is refused and nothing is taken.
    for extra, result, left in ((1, mail.MAIL_ERR_NOT_ENOUGH_MONEY, player.purse.copper), (0, 0, 0)):
        sent.clear()
        everything = player.purse.copper - mail.MAIL_POSTAGE + extra
        world.handle(mail.CMSG_SEND_MAIL, request[:-8] + struct.pack("<II", everything, 0))
        check(sent[-1] == (mail.SMSG_SEND_MAIL_RESULT, struct.pack("<III", 0, 0, result)),
              "sending %d copper answered %d" % (everything, result))
        check(player.purse.copper == left, "after sending %d copper the player has %d" % (everything, left))
    player.purse.change(money)
    world.handle(mail.CMSG_SEND_MAIL, request[:-3])
    check("cut request" in said[-1], "a cut send is logged, not answered")

    sent.clear()
    bad = make("bad_commerce")
    bad.send_bad_messages()
    check(len(sent) == 4 and not parse_list_safe(sent[0][1]), "the bad messages are cut")
    check(sent[1][1][0] == 255, "a count beyond the message")

    print("%d failures" % len(failures))
    return 1 if failures else 0


def parse_list_safe(body):
    try:
        return parse_list(body)[1]
    except (ValueError, struct.error):
        return False


if __name__ == "__main__":
    sys.exit(main())
