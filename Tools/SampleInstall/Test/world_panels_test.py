#!/usr/bin/env python3
"""The panels as a player meets them on the sample: each with its title and close
button, and two opened together side by side.

  world_panels_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings; keys and clicks go
through xdotool, pictures are X window dumps (xwd):
- headers: P opens the spell book with its header strip over its top edge (its
  title's letters and the close button's red face); a click on the close button
  closes the spell book. C opens the character window with its header too.
- side_by_side: C opens the character window at the left, then L the quest log,
  whose own place (at the left as well) would cover the character's model: it opens
  in the centre place instead, and the model stays in sight.
- crowded: C, L and O fill the left, centre and right places (the guild roster, whose
  own place is at the left too, goes right); P then finds no free place: the oldest,
  the character window, closes, and the spell book takes the left place. Each panel
  is found by its header strip.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards), as the layout files place them.
HEADER_HEIGHT = 20
SPELL_BOOK = (354, 204, 316, 240)  # SpellBookFrame
SPELL_BOOK_HEADER = (354, 204 - HEADER_HEIGHT, 316, HEADER_HEIGHT)
CHARACTER = (16, 80, 240, 332)  # CharacterFrame
CHARACTER_HEADER = (16, 80 - HEADER_HEIGHT, 240, HEADER_HEIGHT)
CHARACTER_MODEL = (16 + 44 + 20, 80 + 6 + 20, 152 - 40, 280 - 40)
CHARACTER_BACKGROUND = (20, 15, 10)
QUEST_LOG_HOME_BELOW = (24 + 8, 500, 288 - 16, 564 - 8 - 500)  # its own place, below the character window
QUEST_LOG_CENTRE = ((1024 - 288) // 2 + 8, 204 + 8, 288 - 16, 360 - 16)  # the centre place, inside its edge
QUEST_LOG_BACKGROUND = (26, 18, 5)
QUEST_LOG_CENTRE_HEADER = ((1024 - 288) // 2, 204 - HEADER_HEIGHT, 288, HEADER_HEIGHT)
GUILD_RIGHT_HEADER = (1024 - 16 - 320, 80 - HEADER_HEIGHT, 320, HEADER_HEIGHT)
SPELL_BOOK_LEFT_HEADER = (16, 204 - HEADER_HEIGHT, 316, HEADER_HEIGHT)
HEADER_FACE = (41, 31, 10)  # the header strip's colour (0.16, 0.12, 0.04)
CLOSE_FACE = (140, 20, 13)  # the close button's face (0.55, 0.08, 0.05)
SHARE = 0.5


def covered(image, area, colour, tolerance=20):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, colour, tolerance)) / max(1, len(pixels))


def close_button(header):
    """The close button's place at the right end of a header strip."""
    x, y, w, h = header
    return (x + w - 1 - 18, y + 1, 18, 18)


def header_shown(image, header):
    """The strip, its title's letters at the left and the red close button at the right."""
    x, y, w, h = header
    strip = covered(image, (x + 2, y + 2, w - 26, h - 4), HEADER_FACE)
    letters = sum(1 for row in glue.rect(image, x + 4, y + 2, 120, h - 4).rows for p in row
                  if p[0] > 150 and p[1] > 110 and p[2] < 90)
    close = covered(image, close_button(header), CLOSE_FACE, 40)
    return strip >= 0.3 and letters >= 6 and close >= 0.3


def book_shown(image):
    """The spell book's dark purple covers its place (the world behind it moves)."""
    pixels = [p for row in glue.rect(image, *SPELL_BOOK).rows for p in row]
    return sum(1 for p in pixels if max(p) < 90 and p[2] >= p[1] + 8) / max(1, len(pixels)) >= SHARE


def model_drawn(image):
    model = [p for row in glue.rect(image, *CHARACTER_MODEL).rows for p in row]
    return sum(1 for p in model if not glue.near(p, CHARACTER_BACKGROUND, 30)) / max(1, len(model)) >= 0.03


def headers(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys("p")  # the key DefaultBindings.ktf binds to TOGGLESPELLBOOK
    book = s.picture_until("spell-book", lambda image: book_shown(image) and header_shown(image, SPELL_BOOK_HEADER))
    glue.check(book_shown(book), "P showed no spell book")
    glue.check(header_shown(book, SPELL_BOOK_HEADER), "the spell book has no header with a title and a close button")
    glue.click(s, close_button(SPELL_BOOK_HEADER))
    closed = s.picture_until("closed", lambda image: not book_shown(image))
    glue.check(not book_shown(closed), "the close button left the spell book open")
    glue.check(not header_shown(closed, SPELL_BOOK_HEADER), "the spell book's header stayed after it closed")
    s.keys(sample_world.key_of("TOGGLECHARACTER0").lower())
    character = s.picture_until("character", lambda image: header_shown(image, CHARACTER_HEADER))
    glue.check(header_shown(character, CHARACTER_HEADER), "the character window has no header")
    s.quit()


def side_by_side(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys(sample_world.key_of("TOGGLECHARACTER0").lower())
    alone = s.picture_until("character", model_drawn)
    glue.check(model_drawn(alone), "C showed no character model")
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    both = s.picture_until("both", lambda image: covered(image, QUEST_LOG_CENTRE, QUEST_LOG_BACKGROUND) >= SHARE)
    glue.check(covered(both, QUEST_LOG_CENTRE, QUEST_LOG_BACKGROUND) >= SHARE,
               "the quest log did not open in the centre place beside the character window")
    glue.check(covered(both, QUEST_LOG_HOME_BELOW, QUEST_LOG_BACKGROUND) < 0.1,
               "the quest log opened at its own place, over the character window")
    glue.check(model_drawn(both), "the quest log covers the character's model")
    s.quit()


def crowded(s):
    world.entered(s)
    services.interface_loaded(s)
    places = (("C", "TOGGLECHARACTER0", CHARACTER_HEADER), ("L", "TOGGLEQUESTLOG", QUEST_LOG_CENTRE_HEADER),
              ("O", "TOGGLEGUILD", GUILD_RIGHT_HEADER))
    for key, binding, header in places:
        s.keys(sample_world.key_of(binding).lower())
        shown = s.picture_until(key, lambda image: header_shown(image, header))
        glue.check(header_shown(shown, header), "%s: its panel did not open at %s" % (key, header))
    s.keys("p")  # the key DefaultBindings.ktf binds to TOGGLESPELLBOOK
    full = s.picture_until("full", lambda image: header_shown(image, SPELL_BOOK_LEFT_HEADER)
                           and not header_shown(image, CHARACTER_HEADER))
    glue.check(header_shown(full, SPELL_BOOK_LEFT_HEADER), "the spell book did not take the left place")
    glue.check(not header_shown(full, CHARACTER_HEADER), "the oldest panel, the character window, stayed open")
    glue.check(header_shown(full, QUEST_LOG_CENTRE_HEADER), "the quest log left the centre place")
    glue.check(header_shown(full, GUILD_RIGHT_HEADER), "the guild roster left the right place")
    s.quit()


CASES = {"headers": (headers, "world"), "side_by_side": (side_by_side, "world"), "crowded": (crowded, "world")}


def main():
    return world.run_cases(__doc__, "world_panels_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
