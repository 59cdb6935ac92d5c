#!/usr/bin/env python3
"""The panels as a player meets them on the sample: each with its title and close
button, and two opened together side by side.

  world_panels_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings; keys and clicks go
through xdotool, pictures are X window dumps (xwd):
- headers: P opens the spell book with its header strip over its top edge (its
  title's letters and the close button's red face), its first two spells each with
  an icon of its own colour (the bolt's fire red, the profession's); a click on the close button
  closes the spell book. C opens the character window with its header too.
- side_by_side: C opens the character window at the left, then L the quest log,
  whose own place (at the left as well) would cover the character's model: it opens
  in the centre place instead, and the model stays in sight.
- crowded: C, L and O fill the left, centre and right places (the guild roster, whose
  own place is at the left too, goes right); P then finds no free place: the oldest,
  the character window, closes, and the spell book takes the left place. Each panel
  is found by its header strip.
- places: with the pet's bar and frame shown (the server's pet), the pet frame leaves
  the player frame's health bar and portrait in sight; V opens the merchant and M the
  world map (beside it, over the error line's place); a click on the sold-out candle
  brings the error line's red letters, readable over the map, below the pet bar and
  clear of it.
- unit_bars: the player frame's power bar shows the player's full mana in its blue
  across its width, and the pet frame's health bar the wounded pet's share of its
  health (Tools/TestServer/test_world_skills_pets.py) in green, the rest of the bar
  left to the frame's background.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_media  # noqa: E402
import sample_spells  # noqa: E402
import sample_world  # noqa: E402
import test_world_skills_pets as skills_pets  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards), as the layout files place them.
HEADER_HEIGHT = 20
SPELL_BOOK = (354, 204, 316, 240)  # SpellBookFrame
SPELL_BOOK_HEADER = (354, 204 - HEADER_HEIGHT, 316, HEADER_HEIGHT)
BOOK_ICON_1 = (362 + 6, 212 + 6, 32 - 12, 32 - 12)  # SpellBookSlot1's icon, inside the frame and band
BOOK_ICON_2 = (516 + 6, 212 + 6, 32 - 12, 32 - 12)  # SpellBookSlot2's
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
CHARACTER = (16, LEFT_TOP, 240, 332)  # CharacterFrame
CHARACTER_HEADER = (16, LEFT_TOP - HEADER_HEIGHT, 240, HEADER_HEIGHT)
CHARACTER_MODEL = (16 + 44 + 20, LEFT_TOP + 6 + 20, 152 - 40, 280 - 40)
CHARACTER_BACKGROUND = (20, 15, 10)
QUEST_LOG_HOME_BESIDE = (256 + 8, LEFT_TOP + 8, 24 + 288 - 256 - 16, 360 - 16)  # its own place, right of the character window
QUEST_LOG_CENTRE = ((1024 - 288) // 2 + 8, 204 + 8, 288 - 16, 360 - 16)  # the centre place, inside its edge
QUEST_LOG_BACKGROUND = (26, 18, 5)
QUEST_LOG_CENTRE_HEADER = ((1024 - 288) // 2, 204 - HEADER_HEIGHT, 288, HEADER_HEIGHT)
# A right panel's top: below the minimap and its zoom buttons (UIParent.lua).
RIGHT_TOP = 204
GUILD_RIGHT_HEADER = (1024 - 16 - 320, RIGHT_TOP - HEADER_HEIGHT, 320, HEADER_HEIGHT)
SPELL_BOOK_LEFT_HEADER = (16, LEFT_TOP - HEADER_HEIGHT, 316, HEADER_HEIGHT)
HEADER_FACE = (41, 31, 10)  # the header strip's colour (0.16, 0.12, 0.04)
CLOSE_FACE = (140, 20, 13)  # the close button's face (0.55, 0.08, 0.05)
SHARE = 0.5
# The spell icons' faces (sample_media.py): the bolt's and the profession's.
BOLT_FACE = sample_media.BOLT_FACE
PROFESSION_FACE = sample_media.spell_icon_colour(sample_spells.SPELL_ICON_PROFESSION)
PLAYER_HEALTH = (16 + 4, 16 + 32 + 3, 200 - 8, 16 - 6)  # PlayerFrameHealthBar, inside its edge
HEALTH_GREEN = (0, 191, 0)
PLAYER_PORTRAIT = (16, 16 + 48 + 4, 64, 64)  # PlayerFramePortrait
PET_FRAME = (88, 70, 200, 40)  # PetFrame, right of the portrait
PET_FRAME_FACE = (17, 40, 42)  # its background (0.05, 0.12, 0.05 at 0.85) over the sky
PLAYER_POWER = (16 + 4, 16 + 20 + 2, 200 - 8, 10 - 4)  # PlayerFrameManaBar, inside its edge
MANA_BLUE = (0, 0, 255)
# PetFrameHealthBar, inside its edge: the share its pet's health fills, and the rest.
PET_HEALTH_BAR = (88 + 6, 70 + 18, 188, 8)
PET_HEALTH_SHARE = skills_pets.SKILLS_PETS_PET_HEALTH / skills_pets.SKILLS_PETS_PET_MAX_HEALTH
PET_BAR = (512 - 162, 70, 324, 32)  # PetActionBarFrame
PET_BAR_FACE = (20, 20, 46)  # its empty buttons' dark blue
ERROR_LINE = (512 - 256, 112, 512, 24)  # UIErrorsFrame's first line
# The world map's left place: its own, at the top middle, would cover the merchant.
WORLD_MAP_LEFT_HEADER = (16, LEFT_TOP - HEADER_HEIGHT, 672, HEADER_HEIGHT)
MERCHANT_CANDLE = (1024 - 32 - 248 + 6, services.MERCHANT_TOP + 46, 236, 20)  # MerchantItem3: the sold-out candle
# The red letters (1, 0.1, 0.1) of a readable error line.
ERROR_LETTERS = 40
ERROR_FADE_WAIT = 30  # the line holds 5 s and fades over 1 s


def red_letters(image, area):
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] < 90 and p[2] < 90)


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
    icons = s.picture_until("spell-icons", lambda image: covered(image, BOOK_ICON_1, BOLT_FACE, 40) >= SHARE
                            and covered(image, BOOK_ICON_2, PROFESSION_FACE, 40) >= SHARE)
    glue.check(covered(icons, BOOK_ICON_1, BOLT_FACE, 40) >= SHARE, "the bolt's icon is not its fire red: %s"
               % (glue.mean(icons, BOOK_ICON_1),))
    glue.check(covered(icons, BOOK_ICON_2, PROFESSION_FACE, 40) >= SHARE, "the second spell's icon is not its own "
               "colour %s: %s" % (PROFESSION_FACE, glue.mean(icons, BOOK_ICON_2)))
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
    glue.check(covered(both, QUEST_LOG_HOME_BESIDE, QUEST_LOG_BACKGROUND) < 0.1,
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


def places(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("skills pets: pet spells"), "the server sent no pet bar")
    pet = s.picture_until("pet", lambda image: covered(image, PET_BAR, PET_BAR_FACE) >= 0.2
                          and covered(image, PET_FRAME, PET_FRAME_FACE) >= SHARE)
    glue.check(covered(pet, PET_BAR, PET_BAR_FACE) >= 0.2, "the pet bar is not shown")
    glue.check(covered(pet, PET_FRAME, PET_FRAME_FACE) >= SHARE, "the pet frame is not shown")
    glue.check(covered(pet, PLAYER_HEALTH, HEALTH_GREEN, 40) >= 0.8, "the pet frame covers the player's health bar")
    glue.check(covered(pet, PLAYER_PORTRAIT, PET_FRAME_FACE) < 0.1, "the pet frame covers the player's portrait")
    before = s.window_picture("before-merchant")
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list")
    glue.check(not glue.face_shown(before, services.MERCHANT_FRAME, services.MERCHANT_FACE),
               "a merchant frame was there before V")
    # The rows' text comes with the items' records, a frame or more after the frame.
    merchant = s.picture_until("merchant", lambda image: glue.face_shown(image, services.MERCHANT_FRAME,
                                                                         services.MERCHANT_FACE)
                               and glue.text_pixels(image, MERCHANT_CANDLE) > 20)
    share = glue.face_share(merchant, services.MERCHANT_FRAME, services.MERCHANT_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the merchant frame did not appear (%.2f of its place shows its face)" % share)
    glue.check(red_letters(merchant, ERROR_LINE) < ERROR_LETTERS, "red letters were on the error line before the error")
    glue.click(s, MERCHANT_CANDLE)
    error = s.picture_until("sold-out", lambda image: red_letters(image, ERROR_LINE) >= ERROR_LETTERS)
    glue.check(red_letters(error, ERROR_LINE) >= ERROR_LETTERS, "the sold-out error shows no readable red line "
               "(%d red letter pixels)" % red_letters(error, ERROR_LINE))
    glue.check(covered(error, PET_BAR, PET_BAR_FACE) >= 0.2, "the pet bar went away with the error")
    glue.check(red_letters(error, PET_BAR) < 5, "the error line runs into the pet bar")
    # Once it has faded, again with the world map open over the error line's place.
    faded = s.picture_until("faded", lambda image: red_letters(image, ERROR_LINE) < ERROR_LETTERS, ERROR_FADE_WAIT)
    glue.check(red_letters(faded, ERROR_LINE) < ERROR_LETTERS, "the error line did not fade")
    s.keys("m")  # the key DefaultBindings.ktf binds to TOGGLEWORLDMAP
    mapped = s.picture_until("map", lambda image: header_shown(image, WORLD_MAP_LEFT_HEADER))
    glue.check(header_shown(mapped, WORLD_MAP_LEFT_HEADER), "the world map did not open beside the merchant")
    glue.click(s, MERCHANT_CANDLE)
    over = s.picture_until("sold-out-over-map", lambda image: red_letters(image, ERROR_LINE) >= ERROR_LETTERS)
    glue.check(red_letters(over, ERROR_LINE) >= ERROR_LETTERS, "the world map covers the error line (%d red letter "
               "pixels)" % red_letters(over, ERROR_LINE))
    s.quit()


def pet_health_parts():
    """The pet's health bar inside its edge: the filled part short of its end, and the
    empty part beyond it."""
    x, y, w, h = PET_HEALTH_BAR
    end = x + int(w * PET_HEALTH_SHARE)
    return (x + 4, y + 2, end - x - 12, h - 4), (end + 8, y + 2, x + w - 4 - end - 8, h - 4)


def unit_bars(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("skills pets: pet spells"), "the server sent no pet")
    filled, empty = pet_health_parts()

    def fed(image):
        return (covered(image, PLAYER_POWER, MANA_BLUE, 40) >= 0.8 and covered(image, filled, HEALTH_GREEN, 40) >= 0.8
                and covered(image, PET_FRAME, PET_FRAME_FACE) >= SHARE)
    bars = s.picture_until("unit-bars", fed)
    glue.check(covered(bars, PLAYER_POWER, MANA_BLUE, 40) >= 0.8, "the player frame shows no full mana bar: %s"
               % (glue.mean(bars, PLAYER_POWER),))
    glue.check(covered(bars, filled, HEALTH_GREEN, 40) >= 0.8, "the pet frame's health bar does not fill the pet's "
               "share of its health: %s" % (glue.mean(bars, filled),))
    glue.check(covered(bars, empty, HEALTH_GREEN, 40) < 0.1, "the pet frame's health bar fills beyond the pet's "
               "health: %s" % (glue.mean(bars, empty),))
    s.quit()


CASES = {"headers": (headers, "world"), "side_by_side": (side_by_side, "world"), "crowded": (crowded, "world"),
         "places": (places, "world"), "unit_bars": (unit_bars, "world")}


def main():
    return world.run_cases(__doc__, "world_panels_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
