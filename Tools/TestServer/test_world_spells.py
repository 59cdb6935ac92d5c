"""The test world's spell book and action bar: the client's requests about them,
each logged decoded ("spells: ...").

- CMSG_SET_ACTION_BUTTON (a button changed by the player): the slot (0..119) and
  the action code (0 empty, a spell id, 0x40000000 | a macro, 0x80000000 | an item).
- CMSG_NEW_SPELL_SLOT (the client placed a spell in its book): the spell and the
  slot code (slot + 1 in the spells' book, -(slot + 1) in the abilities').

Both are kept by the character (test_world_module.Progress), so that the next login's
spell list and buttons (test_world_combat) carry them.
"""
import struct

from test_world_module import WorldModule

ACTION_BUTTONS = 120

CMSG_SET_ACTION_BUTTON = 294
CMSG_NEW_SPELL_SLOT = 299


def action_text(code):
    """The action code as the log shows it."""
    if code == 0:
        return "empty"
    if code & 0xF0000000 == 0x40000000:
        return "macro %d" % (code & 0x0FFFFFFF)
    if code & 0x80000000:
        return "item %d" % (code & 0x7FFFFFFF)
    return "spell %d" % code


class SpellPanels(WorldModule):
    """Logs the spell book's and the action bar's requests of one world connection."""

    label = "spells"

    def __init__(self, send, log, peer, spawn, character, mode, builders):
        WorldModule.__init__(self, send, log, peer, mode)
        self.progress = character.progress

    def create_blocks(self):
        return []

    def after_login(self):
        pass

    def handle(self, opcode, body):
        if opcode == CMSG_SET_ACTION_BUTTON and len(body) == 9:
            slot, code = struct.unpack_from("<BI", body, 4)
            if slot >= ACTION_BUTTONS:
                self.say("action button slot %d dropped: past the %d buttons" % (slot, ACTION_BUTTONS))
                return True
            with self.progress.lock:
                self.progress.buttons[slot] = code
            self.say("set action button slot %d action %#x (%s)" % (slot, code, action_text(code)))
            return True
        if opcode == CMSG_NEW_SPELL_SLOT and len(body) == 12:
            spell, slot_code = struct.unpack_from("<Ii", body, 4)
            with self.progress.lock:
                known = spell in self.progress.spells and -0x8000 <= slot_code <= 0x7FFF
                if known:
                    self.progress.spells[spell] = slot_code
            self.say("new spell slot spell %d slot code %d%s" % (spell, slot_code, "" if known else " (not kept)"))
            return True
        return False

    def stop(self):
        self.stopped.set()
