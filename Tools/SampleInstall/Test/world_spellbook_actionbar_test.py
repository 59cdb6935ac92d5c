#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, opens the spell book and puts
its spell on the action bar.

  world_spellbook_actionbar_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode world. Keys and the mouse
go through the X test extension (xdotool, with the sample's DefaultBindings.ktf),
pictures are X window dumps (xwd) of the interface frames of Interface/FrameXML:
- book_to_bar: P shows the spell book (its backdrop over its place, the bolt's slot
  shows its icon and name, its tooltip's lines are texts, no raw key); the bolt dragged from its slot onto the bar's second
  button sends CMSG_SET_ACTION_BUTTON for slot 1 with the bolt (the server logs it)
  and the button shows the icon; with the boar targeted, key 2 casts the bolt from
  that button and, after the bolt's cooldown, key 1 casts it from the button the
  server gave (the server logs each cast request).
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_spells  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards).
SPELL_BOOK = (354, 204, 316, 240)  # SpellBookFrame
SPELL_BOOK_FACE = ((0.12, 0.06, 0.16), 0.9)  # its backdrop (colour, alpha), as its XML gives it
BOOK_SLOT_1 = (360, 210, 150, 36)  # SpellBookSlot1
BOOK_SLOT_1_ICON = (362, 212, 32, 32)
ACTION_BUTTON_1 = (274, 726, 36, 36)  # ActionButton1 of MainActionBar
ACTION_BUTTON_2 = (314, 726, 36, 36)
SCALE = 480 / 768.0
# The key DefaultBindings.ktf binds to TOGGLESPELLBOOK.
BOOK_KEY = "p"
# The bolt's request: CMSG_CAST_SPELL (300) and the spell id, as the server logs them.
CAST_REQUEST = "combat: cast request %s" % (
    (300).to_bytes(4, "little") + sample_spells.SPELL_BOLT.to_bytes(4, "little")).hex()
COOLDOWN_S = sample_spells.SPELL_BOLT_COOLDOWN_MS / 1000.0 + sample_spells.SPELL_BOLT_CAST_MS / 1000.0 + 1.0


def point(area):
    x, y, w, h = area
    return str(int((x + w / 2) * SCALE)), str(int((y + h / 2) * SCALE))


def drag(s, start, end):
    """The left button held on start's centre while the pointer moves to end's."""
    glue.xdotool("mousemove", "--window", s.window, *point(start))
    time.sleep(0.5)
    glue.xdotool("mousedown", "1")
    time.sleep(0.3)
    (x0, y0), (x1, y1) = ((int(v) for v in point(a)) for a in (start, end))
    steps = 10
    for i in range(1, steps + 1):
        glue.xdotool("mousemove", "--window", s.window, str(x0 + (x1 - x0) * i // steps),
                     str(y0 + (y1 - y0) * i // steps))
        time.sleep(0.1)
    time.sleep(0.3)
    glue.xdotool("mouseup", "1")
    time.sleep(0.5)
    glue.xdotool("mousemove", "1270", "1010")
    time.sleep(0.5)


def casts(s):
    if not os.path.exists(s.server_log):
        return 0
    return sum(1 for line in open(s.server_log) if CAST_REQUEST in line)


def book_to_bar(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before-book")
    glue.check(not glue.face_shown(before, SPELL_BOOK, SPELL_BOOK_FACE), "a spell book was there before P")
    s.keys(BOOK_KEY)
    # The slots' icons and names can come a frame after the book on a slow machine.
    shown = s.picture_until("spell-book", lambda image: glue.face_shown(image, SPELL_BOOK, SPELL_BOOK_FACE)
                            and services.changed_share(before, image, BOOK_SLOT_1_ICON) >= 0.5
                            and glue.text_pixels(image, BOOK_SLOT_1) > 20)
    share = glue.face_share(shown, SPELL_BOOK, SPELL_BOOK_FACE)
    glue.check(share >= glue.FACE_SHOWN, "P showed no spell book (%.2f of its place shows its face)" % share)
    glue.check(services.changed_share(before, shown, BOOK_SLOT_1_ICON) >= 0.5, "the bolt's slot shows no icon")
    glue.check(glue.text_pixels(shown, BOOK_SLOT_1) > 20, "the bolt's slot shows no name")
    # Its tooltip's lines are the interface's texts, no key shown raw.
    lines = world.tooltip_lines(s, 'SetSpell(1, "spell")')
    glue.check(lines.startswith("Sample Bolt/") and not re.search(r"\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b", lines),
               "the bolt's tooltip: %r" % lines)
    drag(s, BOOK_SLOT_1, ACTION_BUTTON_2)
    glue.check(s.server_said("spells: set action button slot 1 action 0x%x (spell %d)"
                             % (sample_spells.SPELL_BOLT, sample_spells.SPELL_BOLT)),
               "the drop on the second button sent no CMSG_SET_ACTION_BUTTON of the bolt")
    placed = s.picture_until("bolt-on-button-2", lambda image: services.changed_share(shown, image, ACTION_BUTTON_2)
                             >= 0.3)
    glue.check(services.changed_share(shown, placed, ACTION_BUTTON_2) >= 0.3, "the second button shows no icon")
    s.keys(BOOK_KEY)
    world.select_boar(s)
    s.keys("2")
    glue.check(glue.wait_for(lambda: casts(s) >= 1, 10.0), "key 2 cast nothing from the dragged button")
    # The first cast's cooldown runs on the client's clock, which a loaded machine slows:
    # 1 is pressed again until it casts.
    glue.check(glue.wait_for(lambda: casts(s) >= 2 or s.keys("1"), COOLDOWN_S + glue.STEP_TIMEOUT, interval=1.0),
               "key 1 cast nothing from the server's button")
    s.quit()


CASES = {"book_to_bar": (book_to_bar, "world")}


def main():
    return world.run_cases(__doc__, "world_spellbook_actionbar_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
