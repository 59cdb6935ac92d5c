#!/usr/bin/env python3
"""Enters the sample's world and looks at the name plates and the terrain shadows.

  world_looks_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd).
- Name plates: the plates over the units near the spawn hold text, their names
  (white strokes a few pixels wide, beside their dark shadow) just above their
  health bars (the plates' pure red, yellow or green).
- Terrain shadows: the ground that "mapShadows 0" changes (at far clip 777, plates
  hidden) is grass both ways: in shadow it stays green-dominant, its green darker
  than in the sun, as the ground darkened, not replaced.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402

PLATES_TIMEOUT = 30
# A row of names over the units near the spawn has well over this many strokes.
MIN_STROKES = 20
MIN_SHADOWED = 50
# A frame after a command: seconds even on a build ten times slower.
SHADOW_TIMEOUT = 30


def bar(p):
    r, g, b = p
    return (r >= 230 and g <= 30 and b <= 30) or (r >= 230 and g >= 230 and b <= 30) or (
        g >= 230 and r <= 30 and b <= 30)


def text_strokes(image):
    """Runs of one to three white pixels in a row beside a dark pixel, with a plate's
    bar 2 to 15 pixels below: letters, not the lit boxes seen through a plate."""
    strokes = 0
    for y in range(image.height - 16):
        row, x = image.rows[y], 0
        while x < image.width:
            if min(row[x]) < 190:
                x += 1
                continue
            start = x
            while x < image.width and min(row[x]) >= 190:
                x += 1
            if (x - start <= 3 and start > 0 and x < image.width and (max(row[start - 1]) <= 110 or max(row[x]) <= 110)
                    and any(bar(image.rows[y + k][start]) for k in range(2, 16))):
                strokes += 1
    return strokes


def plates_named(s):
    shots = [0]

    def named():
        shots[0] += 1
        return text_strokes(s.window_picture("plates-%d" % shots[0])) >= MIN_STROKES
    glue.check(glue.wait_for(named, PLATES_TIMEOUT, interval=1.0),
               "no name plate shows its unit's name (pictures plates-*)")


def shadowed_ground(shadows, flat, again):
    """(in shadow, in the sun) of the pixels between the horizon and the chat's lines
    that the shadows change on the grass. A pixel counts only where the two pictures
    with shadows agree: what moved or streamed in between them is left out."""
    pairs = []
    for y in range(shadows.height * 2 // 5, shadows.height * 4 // 5):
        for p, q, r in zip(shadows.rows[y], flat.rows[y], again.rows[y]):
            if (max(abs(a - b) for a, b in zip(p, q)) > 24 and max(abs(a - b) for a, b in zip(p, r)) <= 8
                    and world.grass(q) and not world.moving(p) and not world.moving(q) and not world.water(p)):
                pairs.append((p, q))
    return pairs


def shadow_pictures(s):
    """With shadows, without and with them again: the first once the view has settled
    under the commands before it, each later one the first that shows its command
    done, as a slow build draws its frames late."""
    shadows = world.pictures_before(s, "shadows")[-1]
    world.console(s, "mapShadows 0")
    flat = s.picture_until("no-shadows",
                           lambda image: len(shadowed_ground(shadows, image, shadows)) >= MIN_SHADOWED,
                           SHADOW_TIMEOUT)
    world.console(s, "mapShadows 1")
    again = s.picture_until("shadows-again",
                            lambda image: len(shadowed_ground(shadows, flat, image)) >= MIN_SHADOWED,
                            SHADOW_TIMEOUT)
    return shadowed_ground(shadows, flat, again)


def shadows_darken(s):
    world.console(s, "farclip 777")
    # The chat's backdrop fades in with each new line over the shadowed grass near the
    # camera: a line arriving between the pictures would change that grass.
    world.console(s, "script ChatFrame1:Hide()")
    pairs = shadow_pictures(s)
    glue.check(len(pairs) >= MIN_SHADOWED, "mapShadows 0 changes only %d grass pixels" % len(pairs))
    green = sum(1 for p, _ in pairs if p[1] > p[0] + 8 and p[1] > p[2] + 8)
    # The shadow colour is a grey of a third of the day's ambient light: laid over the
    # grass by half it takes green away, where a lit or an opaque one would add to it.
    darker = sum(1 for p, q in pairs if p[1] < q[1])
    first = pairs[0] if pairs else None
    glue.check(green >= 0.9 * len(pairs), "only %d of %d shadowed grass pixels stay green-dominant (first %s)"
               % (green, len(pairs), first))
    glue.check(darker >= 0.9 * len(pairs), "only %d of %d shadowed grass pixels are less green than in the sun "
               "(first %s)" % (darker, len(pairs), first))


def looks(s):
    world.enter_world(s)
    plates_named(s)
    world.hide_name_plates(s)
    shadows_darken(s)
    s.quit()


def main():
    # The name plates' toggle is among the key bindings.
    return world.run_with_bindings(__doc__, "world_looks_test", looks, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
