#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and watches its units.

  world_units_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. The test server (Tools/TestServer/test_world_units.py)
puts the villagers, the dying hound, the rider on its horse and the corpse on the
right half of the view, the guard, its area effect and a hound that keeps arriving
on the left half. Window dumps (xwd), each model in its flat colour
(Tools/SampleInstall/SampleUnits.h); the hound's colour is its display's skin, which
the client puts on a model whose own picture is grey, so every hound count below
also shows the display's textures worn:
- the arriving hound fades in: its colour covers more of the left half once it has
  come in than 0.5 s after its arrival;
- the dying hound's colour area on the right half is tall while it stands and at
  most 60 % of that height once it lies dead (dumps over one whole life of 8 s);
- the horse's colour shows under the rider's (the villager's colour above it, in
  its columns) in one dump and is gone in another (the mount is set and cleared
  every 8 s);
- the claimed corpse's skeleton and the area effect's colours are in sight.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_units  # noqa: E402
import world_display_test as world  # noqa: E402

VILLAGER = sample_units.rgb(sample_units.UNIT_COLOUR_VILLAGER)
HOUND = sample_units.rgb(sample_units.UNIT_COLOUR_HOUND)
HORSE = sample_units.rgb(sample_units.UNIT_COLOUR_HORSE)
SKELETON = sample_units.rgb(sample_units.CORPSE_COLOUR_SKELETON)
AREA = sample_units.rgb(sample_units.SPELL_COLOUR_AREA)
# Dumps over a whole life of the dying hound and a whole period of the mount.
DUMPS = 18
DUMP_INTERVAL = 0.5
# Seconds after the hound's arrival of the two fade dumps.
FADE_EARLY = 0.5
# Enough pixels to be a model in sight, not a stray blend at an edge.
SEEN = 20


def near(colour, slack=24):
    """The model's flat colour, fogged a little towards white."""
    def test(p):
        return all(abs(c - w) <= slack for c, w in zip(p, colour))
    return test


def pixels(image, colour, x0=0, x1=None):
    """(x, y) of the pixels of a colour between columns x0 and x1."""
    x1 = image.width if x1 is None else x1
    test = near(colour)
    return [(x, y) for y, row in enumerate(image.rows) for x, p in enumerate(row[x0:x1], x0) if test(p)]


def left(image, colour):
    return pixels(image, colour, 0, image.width // 2)


def right(image, colour):
    return pixels(image, colour, image.width // 2)


def height(points):
    return max(y for _, y in points) - min(y for _, y in points) + 1 if points else 0


def arrivals(s):
    """The arrivals of the visiting hound the server has logged."""
    if not os.path.exists(s.server_log):
        return 0
    return sum(1 for line in open(s.server_log) if "units: the visitor" in line and line.rstrip().endswith("arrives"))


def hound_fades_in(s):
    """A dump 0.5 s after the next arrival of the visiting hound, then pictures until
    it has come in (a loaded client draws the fade later, never sooner)."""
    seen = arrivals(s)
    glue.check(glue.wait_for(lambda: arrivals(s) > seen, 15.0), "no hound arrived")
    time.sleep(FADE_EARLY)
    early = len(left(s.window_picture("arrival-early"), HOUND))

    def come_in(image):
        return len(left(image, HOUND)) >= max(SEEN, 2 * early + SEEN)
    late = len(left(s.picture_until("arrival-late", come_in), HOUND))
    glue.check(late >= SEEN and late >= 2 * early + SEEN,
               "the arriving hound's colour covers %d pixels 0.5 s after its arrival and %d later" % (early, late))


def hound_dies(dumps):
    heights = [height(right(d, HOUND)) for d in dumps]
    shown = [h for h in heights if h > 2]
    glue.check(shown and max(shown) >= 8, "the dying hound's colour is hardly in sight: heights %s" % heights)
    if shown:
        glue.check(min(shown) <= 0.6 * max(shown), "the dying hound never lies flat: heights %s" % heights)


def rider_mounts(dumps):
    mounted = dismounted = False
    for d in dumps:
        horse = right(d, HORSE)
        if len(horse) < 3:
            dismounted = True
            continue
        if len(horse) < SEEN:
            continue
        columns = range(min(x for x, _ in horse), max(x for x, _ in horse) + 1)
        top = min(y for _, y in horse)
        rider = [(x, y) for x, y in right(d, VILLAGER) if x in columns and y < top + 2]
        mounted = mounted or len(rider) >= 5
    glue.check(mounted, "no dump shows the rider on its horse")
    glue.check(dismounted, "no dump shows the horse gone")


def lying_near(dumps):
    for name, colour in (("corpse's skeleton", SKELETON), ("area effect", AREA)):
        # Below the horizon, where the clouds are not.
        count = max(len([1 for _, y in pixels(d, colour) if y > d.height * 2 // 5]) for d in dumps)
        glue.check(count >= SEEN, "the %s's colour shows in only %d pixels" % (name, count))


def units_seen(s):
    world.entered(s)
    hound_fades_in(s)
    # The dumps are taken first and read afterwards, so they keep their spacing.
    start = time.monotonic()
    names = []
    for i in range(DUMPS):
        time.sleep(max(0.0, start + i * DUMP_INTERVAL - time.monotonic()))
        names.append(s.window_dump("units-%d" % (i + 1)))
    dumps = [s.window_picture(name, dumped=True) for name in names]
    hound_dies(dumps)
    rider_mounts(dumps)
    lying_near(dumps)
    s.quit()


def main():
    return world.run_one(__doc__, "world_units_test", units_seen, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
