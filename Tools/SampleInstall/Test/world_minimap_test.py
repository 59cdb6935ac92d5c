#!/usr/bin/env python3
"""Enters the sample's world and checks the minimap at the top right.

  world_minimap_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. The mouse goes through the X test extension (xdotool),
pictures are X window dumps (xwd) of the interface frames of Interface/FrameXML:
- minimap: the map's tiles (their green checker) fill the circle inside the map's
  square and stay out of its corners, which keep the world behind them; a click on
  the zoom-in button changes the circle's pixels (a closer checker); a click inside
  the map pings it: the ping's mark appears, and when the player is in a party the
  server logs the ping it echoes.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# In the interface's 1024 x 768 units (y downwards): Minimap.xml's square, the zoom
# button below its right edge.
MAP = (1024 - 20 - 138, 20, 138, 138)
ZOOM_IN = (1024 - 20 - 20, 20 + 138 + 2, 20, 20)
CORNER = 18  # the side of each corner square checked outside the circle
PLAYER_ARROW = (248, 248, 248)  # the sample's MinimapArrow.mdx


def inner(area):
    """The square inside the circle (half its side either way of the centre, over sqrt 2)."""
    x, y, w, h = area
    side = w * 0.6
    return (x + (w - side) / 2, y + (h - side) / 2, side, side)


def corners(area):
    x, y, w, h = area
    return [(x, y, CORNER, CORNER), (x + w - CORNER, y, CORNER, CORNER),
            (x, y + h - CORNER, CORNER, CORNER), (x + w - CORNER, y + h - CORNER, CORNER, CORNER)]


def greenish(p):
    return p[1] > p[0] + 25 and p[1] > p[2] + 25


def green_share(image, area):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if greenish(p)) / max(1, len(pixels))


def changed_pixels(a, b, area):
    """Pixels that differ by more than the checker's faint steps in the world's light."""
    return sum(1 for ra, rb in zip(glue.rect(a, *area).rows, glue.rect(b, *area).rows) for p, q in zip(ra, rb)
               if not glue.near(p, q, 16))


def minimap(s):
    world.entered(s)
    services.interface_loaded(s)
    first = s.picture_until("minimap", lambda image: green_share(image, inner(MAP)) > 0.9)
    share = green_share(first, inner(MAP))
    glue.check(share > 0.9, "the minimap's circle shows no tiles (%.2f green)" % share)
    for corner in corners(MAP):
        share = green_share(first, corner)
        glue.check(share < 0.2, "the minimap's tiles reach its corner %s (%.2f green)" % (corner, share))
    # The player's arrow (the sample's white wedge) at the centre, once its model is in.
    x, y, w, h = MAP
    centre = (x + w / 2 - 10, y + h / 2 - 10, 20, 20)
    arrow = glue.count_near(s.picture_until("minimap-arrow", lambda image: glue.count_near(
        image, centre, PLAYER_ARROW) >= 20), centre, PLAYER_ARROW)
    glue.check(arrow >= 20, "no player arrow at the minimap's centre (%d pixels)" % arrow)
    again = s.window_picture("minimap-again")
    corner_change = sum(changed_pixels(first, again, c) for c in corners(MAP))

    glue.click(s, ZOOM_IN)
    zoomed = s.picture_until("minimap-zoomed", lambda image: changed_pixels(again, image, inner(MAP)) > 100)
    changed = changed_pixels(again, zoomed, inner(MAP))
    glue.check(changed > 100, "the zoom changed no pixels of the circle (%d)" % changed)
    glue.check(green_share(zoomed, inner(MAP)) > 0.9, "the zoomed circle lost its tiles")
    corner_after = sum(changed_pixels(again, zoomed, c) for c in corners(MAP))
    glue.check(corner_after <= corner_change + 40,
               "the zoom changed the corners (%d pixels, %d still)" % (corner_after, corner_change))

    # A ping a quarter of the way right and up from the centre: the mark is yellow.
    spot = (x + w * 0.75 - 2, y + h * 0.25 - 2, 4, 4)
    glue.click(s, spot)

    def mark(image):
        return glue.count_near(image, (x + w * 0.65, y + h * 0.15, w * 0.2, h * 0.2), (255, 230, 25))
    pinged = s.picture_until("minimap-pinged", lambda image: mark(image) >= 4)
    marked = mark(pinged)
    glue.check(marked >= 4, "the ping left no mark (%d pixels)" % marked)
    if s.server_said("minimap: ping", timeout=2.0):
        glue.check(s.server_said("minimap: ping x "), "the server's ping line has no position")
    s.quit()


CASES = {"minimap": (minimap, "world")}


def main():
    return world.run_cases(__doc__, "world_minimap_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
