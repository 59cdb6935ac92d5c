#!/usr/bin/env python3
"""Enters the sample's world and checks the character and reputation windows.

  world_character_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps of Interface/FrameXML's
frames:
- character: C opens the character window at the left, titled with the player's
  name over the level line and the stats: the player's model is drawn in its model
  frame whole (from head to feet inside it, wide, not a sliver at an edge), its left
  turn button beside it and not under it, and a click on a turn button turns it (the
  model's pixels change); the main hand's slot shows the sword's icon, not the empty slot's
  picture; a click on the main hand picks the sword up (its icon dims) and a click on
  the off hand places it there: the server logs the swap request with both slots and
  refuses it (the shield does not go in the main hand), the client says so and the
  sword's icon is bright again. With the backpack open (B), the shield picked up from
  the off hand and dropped on an empty backpack slot moves: the server swaps the
  slots, the off hand shows its empty picture and the backpack slot an icon.
- reputation: U opens the reputation window: the three factions met each show a
  name and a filled bar; the server sent the factions.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards), as CharacterFrame.xml places them.
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
FRAME = (16, LEFT_TOP, 240, 332)  # the slots and the model; the stats below them
STATS = (16 + 6, LEFT_TOP + 336, 228, 64)  # the level line and the stats
TITLE = (16 + 6, LEFT_TOP - 20 + 2, 120, 16)  # the header's title: the player's name
MODEL = (16 + 44, LEFT_TOP + 6, 152, 280)
TURN_LEFT = (16 + 48, LEFT_TOP + 8, 20, 20)
TURN_RIGHT = (16 + 172, LEFT_TOP + 8, 20, 20)
TURN_FACE = (153, 128, 51)  # the turn buttons' colour (0.6, 0.5, 0.2)

HEAD_SLOT = (16 + 6, LEFT_TOP + 6, 32, 32)
MAIN_HAND = (16 + 62, LEFT_TOP + 294, 32, 32)
OFF_HAND = (16 + 104, LEFT_TOP + 294, 32, 32)
BACKGROUND = (20, 15, 10)  # the window's colour (0.08, 0.06, 0.04)
FACE = ((0.08, 0.06, 0.04), 0.9)  # its backdrop (colour, alpha), as its XML gives it
ERROR_LINE = (256, 112, 512, 60)  # UIErrorsFrame
ERROR_PIXELS = 20
MOVED_SHARE = 0.3
FREE_SLOT = 30  # a backpack slot nothing fills at the login
FREE_BACKPACK_SLOT = bags.backpack_slot(FREE_SLOT)
REPUTATION = (16, 440, 256, 88)
BARS = [(16 + 6 + 118, 440 + 6 + 5 + 26 * i, 126, 14) for i in range(3)]
NAMES = [(16 + 6 + 4, 440 + 6 + 26 * i, 110, 24) for i in range(3)]
# The share of the window's place its face covers once shown (the bars and names take the rest).
FACE_SHARE = 0.4


def inside(area, margin):
    x, y, w, h = area
    return (x + margin, y + margin, w - 2 * margin, h - 2 * margin)


def drawn_extent(image, area):
    """The left, right, top and bottom of area's pixels that are neither the window's
    background nor a turn button, in area's own window pixels, and its size (None
    when none are drawn)."""
    part = glue.rect(image, *area)
    ax, ay, _, _ = glue.box(image.width, image.height, *area)
    buttons = [glue.box(image.width, image.height, *button) for button in (TURN_LEFT, TURN_RIGHT)]

    def button(x, y):
        return any(bx - 1 <= ax + x <= bx + bw and by - 1 <= ay + y <= by + bh for bx, by, bw, bh in buttons)
    spots = [(x, y) for y, row in enumerate(part.rows) for x, p in enumerate(row)
             if not glue.near(p, BACKGROUND, 30) and not button(x, y)]
    if not spots:
        return None
    xs, ys = [x for x, _ in spots], [y for _, y in spots]
    return min(xs), max(xs), min(ys), max(ys), len(part.rows[0]), len(part.rows)


def model_whole(image):
    """The model's drawn pixels keep clear of the frame's left, top and bottom edges
    (the head and feet inside), span more than a third of its width and are centred
    in its middle third."""
    extent = drawn_extent(image, MODEL)
    if not extent:
        return False
    left, right, top, bottom, width, height = extent
    return (left > 2 and top > 2 and bottom < height - 3 and right - left > width / 3
            and width / 3 < (left + right) / 2 < 2 * width / 3)


def character(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before")
    glue.check(not glue.face_shown(before, inside(FRAME, 4), FACE), "the character window was there before C")
    s.keys("c")
    shown = s.picture_until("character", lambda image: glue.face_shown(image, inside(FRAME, 4), FACE))
    share = glue.face_share(shown, inside(FRAME, 4), FACE)
    glue.check(share >= glue.FACE_SHOWN, "the character window did not appear (%.2f of its place shows its face)"
               % share)
    # The model: many pixels of its frame are not the window's background.
    model = [p for row in glue.rect(shown, *inside(MODEL, 20)).rows for p in row]
    drawn = sum(1 for p in model if not glue.near(p, BACKGROUND, 30)) / max(1, len(model))
    glue.check(drawn >= 0.03, "the model frame shows no model (%.3f of its pixels drawn)" % drawn)
    glue.check(model_whole(shown), "the model is not whole inside its frame (drawn at %s of the frame's columns, "
               "rows and size)" % (drawn_extent(shown, MODEL),))
    turn = [p for row in glue.rect(shown, *inside(TURN_LEFT, 3)).rows for p in row]
    glue.check(sum(1 for p in turn if glue.near(p, TURN_FACE, 30)) / max(1, len(turn)) >= 0.8,
               "the left turn button is covered")
    # Light letters on the dark window: the name in the header, six lines of stats.
    title = sum(1 for row in glue.rect(shown, *TITLE).rows for p in row if p[0] > 150 and p[1] > 110)
    glue.check(title >= 15, "the character window's title shows no name (%d letter pixels)" % title)
    glue.check(glue.text_pixels(shown, STATS) >= 150, "the character window shows no stats (%d letter pixels)"
               % glue.text_pixels(shown, STATS))
    glue.click(s, TURN_RIGHT)
    turned = s.picture_until("turned", lambda image: services.changed_share(shown, image, inside(MODEL, 20)) >= 0.005)
    change = services.changed_share(shown, turned, inside(MODEL, 20))
    glue.check(change >= 0.005, "the model did not turn (%.3f of its pixels changed)" % change)
    # The sword's icon against the empty head slot's picture.
    head, hand = glue.mean(turned, inside(HEAD_SLOT, 4)), glue.mean(turned, inside(MAIN_HAND, 4))
    glue.check(not glue.near(head, hand, 12), "the main hand shows the empty slot (%s vs %s)" % (hand, head))
    glue.click(s, MAIN_HAND)
    held = s.picture_until("sword-held", lambda image: dimmed(turned, image, MAIN_HAND))
    glue.check(dimmed(turned, held, MAIN_HAND), "the picked-up sword's icon is not dimmed")
    glue.click(s, OFF_HAND)
    glue.check(s.server_said("character: swap inventory slot 15 to slot 16"),
               "the sword's move sent no swap request")
    glue.check(s.server_said("character: swap refused (3)"), "the server did not refuse the shield's move")
    refused = s.picture_until("swap-refused", lambda image: not dimmed(turned, image, MAIN_HAND)
                              and error_pixels(image) >= ERROR_PIXELS)
    glue.check(not dimmed(turned, refused, MAIN_HAND), "the refused sword stays dimmed")
    glue.check(error_pixels(refused) >= ERROR_PIXELS, "the refusal shows no error (%d red pixels)"
               % error_pixels(refused))
    shield_to_backpack(s, refused)
    s.quit()


def dimmed(bright, image, area):
    """The slot's icon is darker than in bright (the item is locked): its upper half,
    clear of the pointer, which a click leaves at the slot's centre."""
    x, y, w, h = inside(area, 4)
    upper = (x, y, w, h // 2 - 2)
    return sum(glue.mean(image, upper)) < 0.8 * sum(glue.mean(bright, upper))


def error_pixels(image):
    return sum(1 for row in glue.rect(image, *ERROR_LINE).rows for p in row if p[0] > 150 and max(p[1], p[2]) < 90)


def shield_to_backpack(s, before):
    s.keys("b")
    opened = s.picture_until("bags-open", lambda image: bags.appeared(image, bags.BACKPACK_WINDOW))
    bags.shown(before, opened, bags.BACKPACK_WINDOW, "the backpack")
    glue.click(s, OFF_HAND)
    held = s.picture_until("shield-held", lambda image: dimmed(opened, image, OFF_HAND))
    glue.check(dimmed(opened, held, OFF_HAND), "the picked-up shield's icon is not dimmed")
    glue.click(s, FREE_BACKPACK_SLOT)
    glue.check(s.server_said("character: swap inventory slot 16 to slot %d" % FREE_SLOT),
               "the shield's move sent no swap request")
    glue.check(s.server_said("character: swapped: slot %d holds" % FREE_SLOT), "the server did not move the shield")

    places = (("the backpack slot", inside(FREE_BACKPACK_SLOT, 6)), ("the off hand", inside(OFF_HAND, 4)))
    after = s.picture_until("shield-moved", lambda image: all(
        services.changed_share(opened, image, area) >= MOVED_SHARE for _, area in places))
    for what, area in places:
        change = services.changed_share(opened, after, area)
        glue.check(change >= MOVED_SHARE, "%s did not show the shield's move (%.2f changed)" % (what, change))


def reputation_face(image):
    """The share of the reputation window's place its dark blue face covers (0.04, 0.06, 0.1
    over the world): a picture that only differs from the one before would not do, as the
    units behind it move."""
    pixels = [p for row in glue.rect(image, *inside(REPUTATION, 4)).rows for p in row]
    return sum(1 for p in pixels if max(p) < 90 and p[2] >= p[0] + 8) / max(1, len(pixels))


def reputation(s):
    world.entered(s)
    services.interface_loaded(s)
    glue.check(s.server_said("character: factions sent"), "the server sent no factions")
    glue.check(reputation_face(s.window_picture("before")) < FACE_SHARE, "the reputation window was there before U")
    s.keys("u")
    shown = s.picture_until("reputation", lambda image: reputation_face(image) >= FACE_SHARE)
    face = reputation_face(shown)
    glue.check(face >= FACE_SHARE, "the reputation window did not appear (%.2f of its face)" % face)
    for index, (bar, name) in enumerate(zip(BARS, NAMES)):
        green = glue.count_near(shown, inside(bar, 2), (0, 153, 25)) + glue.count_near(shown, inside(bar, 2),
                                                                                        (204, 25, 25))
        glue.check(green >= 20, "faction %d shows no bar (%d pixels)" % (index + 1, green))
        # The name's letters: light pixels on the window's dark face.
        letters = sum(1 for row in glue.rect(shown, *name).rows for p in row if min(p) > 110)
        glue.check(letters >= 4, "faction %d shows no name (%d light pixels)" % (index + 1, letters))
    s.quit()


CASES = {"character": (character, "world"), "reputation": (reputation, "world")}


def main():
    return world.run_cases(__doc__, "world_character_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
