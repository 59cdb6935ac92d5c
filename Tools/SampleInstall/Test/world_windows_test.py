#!/usr/bin/env python3
"""Windows that never hide what matters: tooltips on the screen, panels clear of the
player frame and of the bags, a link's tooltip that Escape closes.

  world_windows_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings; keys and the pointer go
through xdotool, pictures are X window dumps (xwd) of Interface/FrameXML's frames:
- sword_edge: C opens the character window at the left; the pointer on its main hand
  opens the sword's tooltip right of the slot. With L and O taking the left and
  centre places, C opens at the right edge: the sword's tooltip there is moved left
  of the slot onto the screen instead of running off its edge.
- left_panels: C opens the character window below the player frame and the party
  frame: the player's health bar and portrait and the party member's frame with its
  name stay in sight.
- minimap_clear: with C's character window at the left and P's spell book in the
  centre, the profession's recipes open at the right below the minimap, whose
  tiles stay in sight.
- bags_corner: with the bags open (B), V opens the merchant above them: the
  backpack's title stays readable. K then B in a new session: the skill window in
  the bags' corner keeps its place and the bags open left of it.
- link_escape: J opens the sword's link tooltip; Escape closes it (no game menu
  yet); the next Escape opens the game menu, with no tooltip over it.
- names_first: the player frame and the party frame show their names, which came
  with the world entry: the client never had to ask the server for them (no name
  query of the player or the mirror in the server's log).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_character_test as character  # noqa: E402
import world_display_test as world  # noqa: E402
import world_menu_chat_test as menu  # noqa: E402
import world_panels_test as panels  # noqa: E402
import world_services_test as services  # noqa: E402
import world_minimap_test as minimap  # noqa: E402
import world_tooltip_test as tips  # noqa: E402
import world_questlog_party_test as party  # noqa: E402
import world_tradeskill_test as tradeskill  # noqa: E402

# In the interface's 1024 x 768 units (y downwards), as the layout files place them.
SCREEN_WIDTH = 1024
CHARACTER_RIGHT_LEFT = 1024 - 16 - 240  # the character window in the right place
# The right place puts the window's top below the minimap.
CHARACTER_RIGHT_TOP = panels.RIGHT_TOP
MAIN_HAND_RIGHT = (CHARACTER_RIGHT_LEFT + 62, CHARACTER_RIGHT_TOP + 294, 32, 32)
CHARACTER_RIGHT_HEADER = (CHARACTER_RIGHT_LEFT, CHARACTER_RIGHT_TOP - panels.HEADER_HEIGHT, 240, panels.HEADER_HEIGHT)
GUILD_CENTRE_HEADER = ((1024 - 320) // 2, 80 - panels.HEADER_HEIGHT, 320, panels.HEADER_HEIGHT)
# The rows of the sword's tooltip just above the slot (ANCHOR_RIGHT: its bottom at
# the slot's top), where its dark blue shows between the lines.
TOOLTIP_BAND = 40
# The widest gap the tooltip's letters leave in a run of its columns.
RUN_GAP = 6
# Left of the right-hand main hand, above it, over the character window: the sword's
# tooltip lies there only when it was moved left to keep on the screen (anchored at
# the slot's right it would run 150 past the screen's edge).
LEFT_OF_SLOT = (MAIN_HAND_RIGHT[0] - 40, MAIN_HAND_RIGHT[1] - TOOLTIP_BAND, 60, TOOLTIP_BAND - 4)

def header(frame):
    x, y, w, _ = frame
    return (x, y - panels.HEADER_HEIGHT, w, panels.HEADER_HEIGHT)


BACKPACK_HEADER = header(bags.BACKPACK)
SKILL_HEADER = header((1024 - 16 - 300, 420, 300, 200))  # SkillFrame, at the bottom right
# The backpack moved left of the skill window.
BACKPACK_LEFT_OF_SKILLS_HEADER = header((1024 - 16 - 300 - 4 - 168, bags.BACKPACK[1], 168, 188))


def tooltip_blue(pixel):
    """The tooltip's dark blue over the world, told from the panels' dark browns."""
    return max(pixel) < 90 and pixel[2] >= pixel[0] + 4 and pixel[2] >= pixel[1] + 4


def band_extent(image, slot):
    """The window columns the tooltip's background spans in the rows just above a
    slot: the run of such columns through the slot's right edge, bridging the gaps
    its letters leave (None when it is not there)."""
    x, y, w, h = slot
    area = (0, y - TOOLTIP_BAND, SCREEN_WIDTH, TOOLTIP_BAND - 4)
    part = glue.rect(image, *area)
    dark = [sum(1 for row in part.rows if tooltip_blue(row[i])) >= len(part.rows) / 3 for i in range(len(part.rows[0]))]
    edge = glue.box(image.width, image.height, *slot)
    start = edge[0] + edge[2] - glue.box(image.width, image.height, *area)[0]
    at = next((i for i in range(max(0, start - RUN_GAP), min(len(dark), start + RUN_GAP)) if dark[i]), None)
    if at is None:
        return None
    left = right = at
    while True:
        step = next((i for i in range(left - 1, max(-1, left - 1 - RUN_GAP), -1) if dark[i]), None)
        if step is None:
            break
        left = step
    while True:
        step = next((i for i in range(right + 1, min(len(dark), right + 1 + RUN_GAP)) if dark[i]), None)
        if step is None:
            break
        right = step
    return left, right


def tooltip_width(image, slot):
    extent = band_extent(image, slot)
    return extent[1] - extent[0] + 1 if extent else 0


def open_character(s, header):
    s.keys(sample_world.key_of("TOGGLECHARACTER0").lower())
    shown = s.picture_until("character", lambda image: panels.header_shown(image, header))
    return glue.check(panels.header_shown(shown, header), "C opened no character window at %s" % (header,))


def sword_tooltip(s, name, slot):
    tips.hover(s, slot)
    shown = s.picture_until(name, lambda image: tooltip_width(image, slot) > 60)
    tips.hover(s, (512, 700, 1, 1))
    return shown


def sword_edge(s):
    world.entered(s)
    services.interface_loaded(s)
    if not open_character(s, panels.CHARACTER_HEADER):
        return
    home = sword_tooltip(s, "sword-home", character.MAIN_HAND)
    if not glue.check(tooltip_width(home, character.MAIN_HAND) > 60, "the main hand's sword opened no tooltip"):
        return
    s.picture_until("sword-home-gone", lambda image: tooltip_width(image, character.MAIN_HAND) == 0)
    s.keys(sample_world.key_of("TOGGLECHARACTER0").lower())
    s.picture_until("closed", lambda image: not panels.header_shown(image, panels.CHARACTER_HEADER))
    for key, binding, header in (("L", "TOGGLEQUESTLOG", None), ("O", "TOGGLEGUILD", GUILD_CENTRE_HEADER)):
        s.keys(sample_world.key_of(binding).lower())
        if header:
            s.picture_until(key, lambda image: panels.header_shown(image, header))
    if not open_character(s, CHARACTER_RIGHT_HEADER):
        return
    before = s.window_picture("before-edge")
    glue.check(blue_share(before, LEFT_OF_SLOT) < 0.1, "a tooltip was left of the slot before the pointer came")
    tips.hover(s, MAIN_HAND_RIGHT)
    moved = s.picture_until("sword-edge", lambda image: blue_share(image, LEFT_OF_SLOT) >= 0.4)
    share = blue_share(moved, LEFT_OF_SLOT)
    glue.check(share >= 0.4, "the sword's tooltip at the screen's edge was not moved left of the slot onto the "
               "screen (%.2f of the place left of the slot is its blue)" % share)
    s.quit()


def blue_share(image, area):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if tooltip_blue(p)) / max(1, len(pixels))


def party_shown(image):
    return (party.covered(image, party.PARTY_MEMBER, party.PARTY_BACKGROUND) >= party.COVERED_SHARE
            and glue.text_pixels(image, party.PARTY_MEMBER) > 8)


def left_panels(s):
    world.entered(s)
    services.interface_loaded(s)
    grouped = s.picture_until("party", party_shown)
    if not glue.check(party_shown(grouped), "the party frame is not shown"):
        return
    if not open_character(s, panels.CHARACTER_HEADER):
        return
    shown = s.window_picture("character-open")
    glue.check(party_shown(shown), "the character window covers the party frame")
    health = panels.covered(shown, panels.PLAYER_HEALTH, panels.HEALTH_GREEN, 40)
    glue.check(health >= 0.8, "the character window covers the player's health bar (%.2f in sight)" % health)
    portrait = panels.covered(shown, panels.PLAYER_PORTRAIT, character.BACKGROUND, 12)
    glue.check(portrait < 0.1, "the character window covers the player's portrait (%.2f its colour)" % portrait)
    s.quit()


# The trade-skill window in the right place, below the minimap.
TRADE_SKILL_RIGHT_HEADER = (1024 - 16 - 320, panels.RIGHT_TOP - panels.HEADER_HEIGHT, 320, panels.HEADER_HEIGHT)
TILES_SHARE = 0.9


def right_end_shown(image, header):
    """A header strip's right end with its close button: the spell's tooltip, which
    the click on the book leaves up, may lie over its title."""
    x, y, w, h = header
    strip = panels.covered(image, (x + w // 2, y + 2, w // 2 - 26, h - 4), panels.HEADER_FACE)
    close = panels.covered(image, panels.close_button(header), panels.CLOSE_FACE, 40)
    return strip >= 0.3 and close >= 0.3


def minimap_clear(s):
    world.entered(s)
    services.interface_loaded(s)
    tiles = s.picture_until("minimap", lambda image: minimap.green_share(image, minimap.inner(minimap.MAP)) > TILES_SHARE)
    if not glue.check(minimap.green_share(tiles, minimap.inner(minimap.MAP)) > TILES_SHARE, "the minimap shows no tiles"):
        return
    if not open_character(s, panels.CHARACTER_HEADER):
        return
    s.keys(tradeskill.BOOK_KEY)
    book = s.picture_until("book", panels.book_shown)
    if not glue.check(panels.book_shown(book), "P showed no spell book"):
        return
    glue.click(s, tradeskill.BOOK_SLOT_2)
    shown = s.picture_until("trade-skill", lambda image: right_end_shown(image, TRADE_SKILL_RIGHT_HEADER))
    if not glue.check(right_end_shown(shown, TRADE_SKILL_RIGHT_HEADER), "the profession's recipes did not open "
                      "at the right below the minimap"):
        return
    share = minimap.green_share(shown, minimap.inner(minimap.MAP))
    glue.check(share > TILES_SHARE, "the recipes cover the minimap (%.2f of its tiles in sight)" % share)
    s.quit()


def bags_corner(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys("b")
    opened = s.picture_until("bags", lambda image: panels.header_shown(image, BACKPACK_HEADER))
    if not glue.check(panels.header_shown(opened, BACKPACK_HEADER), "B opened no backpack with its header"):
        return
    s.keys(sample_world.key_of("TARGETMERCHANT").lower())
    glue.check(s.server_said("services: the merchant's list"), "V brought no merchant's list")
    merchant = s.picture_until("merchant", lambda image: glue.text_pixels(image, bags.MERCHANT_ROW_1) > 20)
    glue.check(glue.text_pixels(merchant, bags.MERCHANT_ROW_1) > 20, "the merchant's first row is not shown")
    glue.check(panels.header_shown(merchant, BACKPACK_HEADER), "the merchant covers the backpack's header")
    s.quit()


def bags_after_panel(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys(sample_world.key_of("TOGGLECHARACTER1").lower())
    skills = s.picture_until("skills", lambda image: panels.header_shown(image, SKILL_HEADER))
    if not glue.check(panels.header_shown(skills, SKILL_HEADER), "K opened no skill window in the bags' corner"):
        return
    s.keys("b")
    moved = s.picture_until("bags", lambda image: panels.header_shown(image, BACKPACK_LEFT_OF_SKILLS_HEADER))
    glue.check(panels.header_shown(moved, BACKPACK_LEFT_OF_SKILLS_HEADER), "the backpack did not open left of the "
               "skill window")
    glue.check(panels.header_shown(moved, SKILL_HEADER), "the bags cover the skill window's header")
    s.quit()


def link_escape(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys(sample_world.key_of("SAMPLEITEMLINK").lower())
    shown = s.picture_until("link", lambda image: tips.covered(image, tips.LINK_TOOLTIP) >= tips.COVERED_SHARE)
    if not glue.check(tips.covered(shown, tips.LINK_TOOLTIP) >= tips.COVERED_SHARE, "J opened no link tooltip"):
        return
    closed = menu.escape_until(s, "escape-1", lambda image: tips.covered(image, tips.LINK_TOOLTIP) < tips.COVERED_SHARE)
    glue.check(tips.covered(closed, tips.LINK_TOOLTIP) < tips.COVERED_SHARE, "Escape left the link's tooltip open")
    glue.check(not menu.menu_shown(closed), "the Escape that closed the link's tooltip opened the game menu")
    opened = menu.escape_until(s, "escape-2", menu.menu_shown)
    glue.check(menu.menu_shown(opened), "the second Escape opened no game menu")
    glue.check(tips.covered(opened, tips.LINK_TOOLTIP) < tips.COVERED_SHARE, "a tooltip is over the game menu")
    s.quit()


PLAYER_NAME = (16, 16, 150, 18)  # PlayerFrameName
ALPHA_GUID = 0x100000001  # the character the world entry plays, first of every account's


def gold_letters(image, area):
    """The player frame's gold letters (1, 0.82, 0), over the sky behind them."""
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] > 110 and p[2] < 90)


def names_first(s):
    world.entered(s)
    services.interface_loaded(s)
    tips.hover(s, (512, 700, 1, 1))  # the pointer off the names
    shown = s.picture_until("names", lambda image: gold_letters(image, PLAYER_NAME) > 20
                            and glue.text_pixels(image, party.PARTY_MEMBER) > 8)
    glue.check(gold_letters(shown, PLAYER_NAME) > 20, "the player frame shows no name")
    glue.check(glue.text_pixels(shown, party.PARTY_MEMBER) > 8, "the party frame shows no name")
    log = open(s.server_log).read()
    for guid in (ALPHA_GUID, sample_world.MIRROR_GUID):
        glue.check("name query %#x" % guid not in log, "the client asked for the name of %#x" % guid)
    s.quit()


CASES = {"sword_edge": (sword_edge, "world"), "left_panels": (left_panels, "world"),
         "minimap_clear": (minimap_clear, "world"),
         "bags_corner": (bags_corner, "world"), "bags_after_panel": (bags_after_panel, "world"),
         "link_escape": (link_escape, "services"),
         "names_first": (names_first, "world")}


def main():
    return world.run_cases(__doc__, "world_windows_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
