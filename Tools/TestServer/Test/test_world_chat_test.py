#!/usr/bin/env python3
"""The test world's chat module on its own: a text emote's answer names the sender,
the emote and the target the client chose.

  test_world_chat_test.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_world  # noqa: E402
import test_world_chat as chat  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def main():
    sent, said = [], []
    player = test_world.Character(0x100000001, b"Alpha")
    world = chat.Chat(lambda opcode, payload: sent.append((opcode, payload)), lambda peer, text: said.append(text),
                      ("127.0.0.1", 1), player, "world", test_world.values, 0)

    # Target GUID, the name answered: none (0), an online player, the player itself,
    # an offline player and a GUID the world does not name.
    cases = [(0, b""), (chat.CAROL, b"Carol"), (player.guid, b"Alpha"), (0x100000011, b""), (0xF130000000000001, b"")]
    for target, name in cases:
        sent.clear()
        taken = world.handle(chat.CMSG_TEXT_EMOTE, struct.pack("<IIQ", chat.CMSG_TEXT_EMOTE, 1, target))
        check(taken, "the text emote at %#x is taken" % target)
        check(sent == [(chat.SMSG_TEXT_EMOTE, struct.pack("<QI", player.guid, 1) + name + b"\0")],
              "the text emote at %#x answers %r: %r" % (target, name, sent))
    check(said[:2] == ["chat: text emote 1 at no one", "chat: text emote 1 at Carol"], "the log lines: %r" % said)

    sent.clear()
    world.handle(chat.CMSG_TEXT_EMOTE, struct.pack("<II", chat.CMSG_TEXT_EMOTE, 1))
    check(sent == [], "a cut text emote is answered: %r" % sent)
    check(said[-1].startswith("chat: malformed message 258 (8 bytes)"), "a cut text emote is logged: %r" % said[-1])
    world.stop()

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
