#!/usr/bin/env python3
"""Enters the sample's world, opens the profession's recipes from the spell book and
makes one.

  world_tradeskill_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server of Tools/TestServer (its profession
module, test_world_craft.py, gives the player the profession, its recipes, the skill
and the reagents). Clicks go through the X test extension (xdotool), pictures are X
window dumps (xwd) of the interface frames of Interface/FrameXML:
- P opens the spell book; a click on its second slot (the profession, after the
  bolt) casts it: the trade-skill frame appears on the left with two groups (the
  potion's and the rings', header rows on their gold band) and each recipe's
  craftable count;
- Create makes the first recipe (the potion): the client sends CMSG_CAST_SPELL of
  it, the server makes it (its profession module logs it) and takes two of the four
  cloth, and the potion's craftable count is drawn anew (2 becomes 1).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_craft  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402
import world_spellbook_actionbar_test as book  # noqa: E402

# In the interface's 1024 x 768 units (y downwards).
BOOK_SLOT_2 = (514, 210, 150, 36)  # SpellBookSlot2
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
# TradeSkillFrame (320 x 230, on the left) counts as shown once its backdrop (colour,
# alpha; its XML's) covers the part of its place the five rows leave free: the list's
# last three rows.
TRADE_SKILL_FREE = (16, LEFT_TOP + 28 + 20 * 5, 320, 20 * 3)
TRADE_SKILL_FACE = ((0.08, 0.12, 0.06), 0.9)
CREATE = (16 + 10, LEFT_TOP + 230 - 8 - 22, 145, 22)  # TradeSkillCreateButton
BOOK_KEY = "p"
# The gold band of a header row (0.55, 0.4, 0.05).
BAND = (140, 102, 13)


def row(n):
    """TradeSkillRow<n>."""
    return (16 + 10, LEFT_TOP + 28 + 20 * (n - 1), 300, 18)


def band_share(picture, n):
    # The row's right end: a header has no count there, only its band.
    x, y, w, h = row(n)
    pixels = [p for line in glue.rect(picture, x + 250, y + 2, 46, h - 4).rows for p in line]
    return sum(1 for p in pixels if glue.near(p, BAND, 40)) / max(1, len(pixels))


def count_text(picture, n):
    x, y, w, h = row(n)
    return glue.text_pixels(picture, (x + 240, y, 60, h))


def recipes(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("craft: profession %d" % sample_craft.SKILL_LINE), "the server gave no profession")
    before = s.window_picture("before-book")
    glue.check(not glue.face_shown(before, book.SPELL_BOOK, book.SPELL_BOOK_FACE), "a spell book was there before P")
    glue.check(not glue.face_shown(before, TRADE_SKILL_FREE, TRADE_SKILL_FACE), "a trade-skill frame was there before "
               "the profession's cast")
    s.keys(BOOK_KEY)
    # The book's slot takes the click once the book is drawn.
    opened = s.picture_until("book", lambda image: glue.face_shown(image, book.SPELL_BOOK, book.SPELL_BOOK_FACE))
    share = glue.face_share(opened, book.SPELL_BOOK, book.SPELL_BOOK_FACE)
    if not glue.check(share >= glue.FACE_SHOWN, "P showed no spell book (%.2f of its place shows its face)" % share):
        return
    glue.click(s, BOOK_SLOT_2)
    # Its rows come with the recipes' records.
    shown = s.picture_until("trade-skill", lambda image: glue.face_shown(image, TRADE_SKILL_FREE, TRADE_SKILL_FACE)
                            and band_share(image, 1) >= 0.5 and count_text(image, 5) > 5)
    share = glue.face_share(shown, TRADE_SKILL_FREE, TRADE_SKILL_FACE)
    if not glue.check(share >= glue.FACE_SHOWN, "the profession's cast showed no trade-skill frame (%.2f of its free "
                      "rows show its face)" % share):
        return
    # Rows: [Consumable], Minor Potion, [Jewelry], Brass Ring, Copper Ring.
    for n in (1, 3):
        glue.check(band_share(shown, n) >= 0.5, "row %d shows no header band (%.2f)" % (n, band_share(shown, n)))
    for n in (2, 4, 5):
        glue.check(band_share(shown, n) < 0.2, "recipe row %d is drawn as a header" % n)
        glue.check(count_text(shown, n) > 5, "recipe row %d shows no craftable count" % n)
    glue.check(glue.text_pixels(shown, row(6)) == 0, "a sixth row is drawn")
    glue.click(s, CREATE)
    made_line = "craft: made %d (recipe %d)" % (sample_craft.ITEM_POTION, sample_craft.SPELL_POTION)
    if not glue.check(s.server_said(made_line), "Create's cast of the potion made nothing"):
        return
    x, y, w, h = row(2)
    count = (x + 240, y, 60, h)
    made = s.picture_until("made", lambda image: services.changed_share(shown, image, count) > 0)
    glue.check(services.changed_share(shown, made, count) > 0, "the potion's craftable count did not change")
    s.quit()


CASES = {"recipes": (recipes, "world")}


def main():
    return world.run_cases(__doc__, "world_tradeskill_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
