#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and opens the game tooltip.

  world_tooltip_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode services. Keys and the
mouse go through the X test extension (xdotool, with the sample's
DefaultBindings.ktf), pictures are X window dumps (xwd) of the interface frames of
Interface/FrameXML:
- target: Tab targets the boar; the mouse over the target frame opens the unit's
  tooltip below and right of it (its pixels appear where there were none, with
  text), whose lines name the boar's creature type (kept by a probe the console
  installs and saved with the account's saved variables at the exit), and leaving
  the frame fades it out;
- bag_item: B opens the bags; the mouse over the backpack's sword opens its tooltip
  above and left of the slot, and leaving the slot hides it;
- world_unit: the pointer over the player in the world opens the unit's tooltip at
  its default place (above the bottom right corner); with the world map opened over
  the player the pointer at the same place opens none, and once the map closes the
  tooltip comes back;
- world_object: the banner of the test server's mode locks (a game object whose type
  floats its tooltip) arrives where world_locks_test.py finds its strongbox; the
  pointer over it opens the tooltip just above the pointer, not at the default place,
  and leaving it hides the tooltip;
- item_link: L opens the sample sword's item link (SetItemRef, as a clicked link
  does): the tooltip's lines appear below and right of ItemRefAnchor once the
  sword's record is in (the server logs the item query).
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import test_world_locks as locks  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_bags_trade_test as bags  # noqa: E402
import world_menu_chat_test as menu  # noqa: E402
import world_mail_test as mail  # noqa: E402
import world_maps_test as maps  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards).
TARGET_FRAME = (250, 16, 200, 48)  # TargetFrame
UNIT_TOOLTIP = (450 + 6, 64 + 6, 110, 40)  # GameTooltip's first lines, below and right of it
LINK_TOOLTIP = (561 + 6, 201 + 6, 140, 90)  # GameTooltip below and right of ItemRefAnchor
SWORD_SLOT = bags.SWORD_SLOT
# GameTooltip anchored at the slot's left (ANCHOR_LEFT): its bottom right corner at the
# slot's top left, its lines above (the sword's first ones).
BAG_TOOLTIP = (SWORD_SLOT[0] - 140, SWORD_SLOT[1] - 100, 130, 80)
# The pointer on the player's body in the middle of the window, and the bottom of the
# tooltip at its default place (TOOLTIP_ANCHOR_DEFAULT: its bottom right corner 16 from
# the right, 96 from the bottom).
PLAYER_BODY = (512, 380, 1, 1)
DEFAULT_TOOLTIP = (1024 - 16 - 90, 768 - 96 - 26, 80, 20)
# A tooltip at the cursor has its bottom's middle at the pointer: the band just above
# the pointer (layout units from it) lies inside it.
ABOVE_POINTER = (-20, -20, 40, 12)
# The window's pixels to the interface's layout units.
LAYOUT_PER_PIXEL = 768 / 480.0
# How long the pointer waits over the map for a tooltip that must not come.
NO_TIP_WAIT = 4
# The unit tooltip's second line (the level line) each time the target frame fills it,
# saved at the exit; two console lines, as each is typed in at most a few seconds.
PROBE = ('script function TIPF() TIP = GameTooltipTextLeft2:GetText() end RegisterForSave("TIP")',
         'script local s = GameTooltip.SetUnit GameTooltip.SetUnit = function(t, u) s(t, u) TIPF() end')
# The tooltip's background (GameTooltip.xml): a dark blue at 0.9 over the world.
BACKGROUND = (13, 13, 36)
# The share of an area the background must cover for the tooltip to count as shown.
COVERED_SHARE = 0.5


def covered(image, area):
    """The share of area's pixels in the tooltip's background colour (the world moves
    behind it, so the colour tells, not a change)."""
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, BACKGROUND, 24)) / max(1, len(pixels))


def hover(s, area):
    """The pointer over the centre of a layout rectangle of the 640 x 480 window."""
    x, y, w, h = area
    scale = 480 / 768.0
    glue.xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)))


def target(s):
    world.entered(s)
    services.interface_loaded(s)
    for line in PROBE:
        world.console(s, line)
    world.select_boar(s)
    # The target frame takes the mouse once it shows the boar's health.
    before = s.picture_until("before-tooltip", lambda image: glue.count_near(image, glue.TARGET_HEALTH, glue.TARGET_RED)
                             > 100)
    glue.check(covered(before, UNIT_TOOLTIP) < COVERED_SHARE, "a tooltip was there before the mouse came")
    hover(s, TARGET_FRAME)
    shown = s.picture_until("unit-tooltip", lambda image: covered(image, UNIT_TOOLTIP) >= COVERED_SHARE
                            and glue.text_pixels(image, UNIT_TOOLTIP) > 20)
    share = covered(shown, UNIT_TOOLTIP)
    glue.check(share >= COVERED_SHARE, "no tooltip over the target frame (%.2f of its place covered)" % share)
    glue.check(glue.text_pixels(shown, UNIT_TOOLTIP) > 20, "the unit tooltip shows no text")
    # Off the frame, inside the window (the window hears no motion outside it): the
    # tooltip stays a second, then fades over the next.
    hover(s, (512, 700, 1, 1))
    gone = s.picture_until("tooltip-faded", lambda image: covered(image, UNIT_TOOLTIP) < COVERED_SHARE)
    share = covered(gone, UNIT_TOOLTIP)
    glue.check(share < COVERED_SHARE, "the unit tooltip stayed after the mouse left (%.2f covered)" % share)
    s.quit()
    # The boar is a hostile beast: its level line names the type.
    probe = menu.saved_probe(s)
    glue.check(re.search(r"Level \d+ Beast", probe), "the boar's tooltip names no creature type: %r" % probe[-300:])


def world_unit(s):
    world.entered(s)
    services.interface_loaded(s)
    hover(s, PLAYER_BODY)
    shown = s.picture_until("unit-tooltip", lambda image: covered(image, DEFAULT_TOOLTIP) >= COVERED_SHARE)
    glue.check(covered(shown, DEFAULT_TOOLTIP) >= COVERED_SHARE, "the pointer over the player opened no tooltip")
    hover(s, (512, 700, 1, 1))
    gone = s.picture_until("unit-tooltip-gone", lambda image: covered(image, DEFAULT_TOOLTIP) < COVERED_SHARE)
    glue.check(covered(gone, DEFAULT_TOOLTIP) < COVERED_SHARE, "the unit tooltip stayed after the pointer left")
    before = s.window_picture("before-map")
    glue.check(not glue.face_shown(before, *maps.WORLD_MAP_WINDOW), "a world map was there before M")
    s.keys("m")  # the key DefaultBindings.ktf binds to TOGGLEWORLDMAP
    # The map's picture lies over the player's body.
    mapped = s.picture_until("map", lambda image: glue.face_shown(image, *maps.WORLD_MAP_WINDOW))
    share = glue.face_share(mapped, *maps.WORLD_MAP_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "M opened no world map (%.2f of its place shows its face)" % share)
    hover(s, PLAYER_BODY)
    tip = glue.wait_for(lambda: covered(s.window_picture("over-map"), DEFAULT_TOOLTIP) >= COVERED_SHARE, NO_TIP_WAIT,
                        interval=0.5)
    glue.check(not tip, "the player's tooltip opened with the pointer over the world map")
    s.keys("m")  # the key DefaultBindings.ktf binds to TOGGLEWORLDMAP
    hover(s, (PLAYER_BODY[0] + 2, PLAYER_BODY[1], 1, 1))
    back = s.picture_until("map-closed", lambda image: covered(image, DEFAULT_TOOLTIP) >= COVERED_SHARE)
    glue.check(covered(back, DEFAULT_TOOLTIP) >= COVERED_SHARE, "the player's tooltip did not come back once the map "
               "closed")
    s.quit()


def world_object(s):
    world.entered(s)
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-banner")
    s.cue("banner")
    if not glue.check(s.server_said("locks: the banner"), "the banner never arrived"):
        return
    arrived, point = mail.object_arrival(s, "banner", befores)
    if not glue.check(point, "the banner's arrival changed no pixels at the view's left"):
        return
    x, y = point[0] * LAYOUT_PER_PIXEL, point[1] * LAYOUT_PER_PIXEL
    above = (x + ABOVE_POINTER[0], y + ABOVE_POINTER[1], ABOVE_POINTER[2], ABOVE_POINTER[3])
    glue.check(covered(arrived, above) < COVERED_SHARE, "a tooltip was over the banner before the pointer came")
    glue.xdotool("mousemove", "--window", s.window, str(point[0]), str(point[1]))
    shown = s.picture_until("banner-tooltip", lambda image: covered(image, above) >= COVERED_SHARE)
    glue.check(covered(shown, above) >= COVERED_SHARE, "the pointer over the banner (%d, %d) opened no tooltip above "
               "it" % point)
    glue.check(covered(shown, DEFAULT_TOOLTIP) < COVERED_SHARE, "the banner's tooltip is at the default place")
    hover(s, (512, 700, 1, 1))
    gone = s.picture_until("banner-tooltip-gone", lambda image: covered(image, above) < COVERED_SHARE)
    glue.check(covered(gone, above) < COVERED_SHARE, "the banner's tooltip stayed after the pointer left")
    s.quit()


def bag_item(s):
    world.entered(s)
    services.interface_loaded(s)
    s.keys("b")
    opened = s.picture_until("bags", lambda image: glue.text_pixels(image, bags.BACKPACK) > 20)
    glue.check(covered(opened, BAG_TOOLTIP) < COVERED_SHARE, "a tooltip was there before the mouse came")
    hover(s, SWORD_SLOT)
    shown = s.picture_until("sword-tooltip", lambda image: covered(image, BAG_TOOLTIP) >= COVERED_SHARE
                            and glue.text_pixels(image, BAG_TOOLTIP) > 20)
    share = covered(shown, BAG_TOOLTIP)
    glue.check(share >= COVERED_SHARE, "no tooltip over the bag's sword (%.2f of its place covered)" % share)
    glue.check(glue.text_pixels(shown, BAG_TOOLTIP) > 20, "the sword's tooltip shows no text")
    hover(s, (512, 700, 1, 1))
    gone = s.picture_until("bag-tooltip-gone", lambda image: covered(image, BAG_TOOLTIP) < COVERED_SHARE)
    glue.check(covered(gone, BAG_TOOLTIP) < COVERED_SHARE, "the sword's tooltip stayed after the mouse left")
    s.quit()


def item_link(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before-link")
    glue.check(covered(before, LINK_TOOLTIP) < COVERED_SHARE, "a tooltip was there before the link")
    s.keys(sample_world.key_of("SAMPLEITEMLINK").lower())
    shown = s.picture_until("sword-tooltip", lambda image: covered(image, LINK_TOOLTIP) >= COVERED_SHARE
                            and glue.text_pixels(image, LINK_TOOLTIP) > 200)
    share = covered(shown, LINK_TOOLTIP)
    glue.check(share >= COVERED_SHARE, "the sword's link opened no tooltip (%.2f of its place covered)" % share)
    # Name, slot, damage and speed, rate, stat, level, spell: many lines of text.
    text = glue.text_pixels(shown, LINK_TOOLTIP)
    glue.check(text > 200, "the sword's tooltip shows too little text (%d pixels)" % text)
    s.quit()


CASES = {"target": (target, "services"), "item_link": (item_link, "services"), "bag_item": (bag_item, "world"),
         "world_unit": (world_unit, "world"), "world_object": (world_object, "locks")}


def main():
    return world.run_cases(__doc__, "world_tooltip_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
