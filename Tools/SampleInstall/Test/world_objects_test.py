#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and watches its game objects.

  world_objects_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. The test server puts a door, a chest and a sign a few
steps ahead of the spawn, a lift 10 steps ahead that rises 8 units and comes down
again every 10 s, and two creatures that walk and follow paths beside it. The door
opens for 3 s of every 6 s. Each object's flat colour is in sight in a first
picture; later pictures are taken until the lift's and the creatures' pixels have
moved from where the first shows them and the door's area has been seen both closed
and open (open shows at least twice the closed area); the step's guard is for a hang
only.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402


def near(colour, slack=24):
    """The model's flat colour, fogged a little towards white."""
    def test(p):
        return all(abs(c - w) <= slack for c, w in zip(p, colour))
    return test


# The sample models' colours (Tools/SampleInstall/sample_models.py), apart from the
# terrain's greens, the hut's brick, the flowers' yellow, the sky and the water.
LIFT = (0xE0, 0x20, 0xE0)
DOOR = (0xC0, 0x20, 0x20)
CHEST = (0xE0, 0x80, 0x20)
SIGN = (0x20, 0xC0, 0xE0)
WALKER = (0xFF, 0x80, 0xC0)


def pixels(image, test):
    return [(x, y) for y, row in enumerate(image.rows) for x, p in enumerate(row) if test(p)]


def centroid(points):
    n = max(1, len(points))
    return sum(x for x, _ in points) / n, sum(y for _, y in points) / n


def moved(a, b):
    (ax, ay), (bx, by) = centroid(a), centroid(b)
    return max(abs(ax - bx), abs(ay - by))


def objects_seen(s):
    world.entered(s)
    colours = (("lift", LIFT), ("door", DOOR), ("chest", CHEST), ("sign", SIGN), ("walker", WALKER))
    # The walkers pass behind the objects now and then: the first picture is one that
    # shows every object.
    first = s.picture_until("objects-1", lambda image: all(len(pixels(image, near(c))) >= 20 for _, c in colours))
    for name, colour in colours:
        count = len(pixels(first, near(colour)))
        glue.check(count >= 20, "the %s's colour shows in only %d pixels" % (name, count))
    # Compared with the first picture, so that a lift at its turning point or walkers
    # standing between legs in one picture do not decide; a picture in which a walker
    # hides the lift (or the walkers are out of sight) says nothing of their motion.
    lift = centroid(pixels(first, near(LIFT)))
    walkers = pixels(first, near(WALKER))
    seen = {"rise": 0.0, "walk": 0.0, "door": [len(pixels(first, near(DOOR)))]}

    def all_moved(image):
        now = pixels(image, near(LIFT))
        if len(now) >= 20:
            seen["rise"] = max(seen["rise"], abs(lift[1] - centroid(now)[1]))
        now = pixels(image, near(WALKER))
        if len(now) >= 20:
            seen["walk"] = max(seen["walk"], moved(walkers, now))
        seen["door"].append(len(pixels(image, near(DOOR))))
        door = seen["door"]
        return seen["rise"] >= 2.0 and seen["walk"] >= 2.0 and max(door) >= 2 * min(door) + 200

    s.picture_until("objects-later", all_moved)
    glue.check(seen["rise"] >= 2.0, "the lift's pixels moved only %.1f rows" % seen["rise"])
    glue.check(seen["walk"] >= 2.0, "the walkers' pixels moved only %.1f" % seen["walk"])
    door = seen["door"]
    glue.check(max(door) >= 2 * min(door) + 200, "the door's area stayed within %d..%d pixels" % (min(door), max(door)))
    s.quit()


def main():
    return world.run_one(__doc__, "world_objects_test", objects_seen, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
