#!/usr/bin/env python3
"""Enters the sample's world, fights the boar and watches its bolt fly.

  world_missile_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd). Tab targets the boar,
T starts the fight and the player backs away (S) and steps aside (Q), so that the
bolt has yards to fly. When the server's log says the boar's bolt goes, window dumps
follow one after another: the missile's colour is in at least three successive
dumps (it flies for a visible time, at the bolt's speed).
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_visuals_test as visuals  # noqa: E402

DUMPS = 10
# The dumps of one bolt's flight.
IN_FLIGHT = 3
BOLT_TRIES = 3


def longest_run(counts, floor):
    best = run = 0
    for n in counts:
        run = run + 1 if n >= floor else 0
        best = max(best, run)
    return best


def fight_from_afar(s):
    world.enter_world(s)
    glue.check(s.server_said("walker stops at"), "the world's movers did not start")
    world.select_boar(s)
    s.keys("t")
    glue.check(s.server_said("combat: attack swing at the boar"), "T sent no attack swing")
    for binding, seconds in (("MOVEBACKWARD", visuals.BACK_SECONDS), ("STRAFELEFT", visuals.ASIDE_SECONDS)):
        key = sample_world.key_of(binding).lower()
        glue.xdotool("keydown", key)
        time.sleep(seconds)
        glue.xdotool("keyup", key)


def bolt_flies(s):
    fight_from_afar(s)
    first = s.window_picture("before")
    before = visuals.missile_pixels(first)
    for attempt in range(BOLT_TRIES):
        seen = visuals.bolts_gone(s)
        gone = glue.wait_for(lambda: visuals.bolts_gone(s) > seen, visuals.BOLT_TIMEOUT, interval=0.02)
        if not glue.check(gone, "the boar's bolt never went"):
            return
        names = [s.window_dump("bolt-%d-%02d" % (attempt, n)) for n in range(DUMPS)]
        pictures = [s.window_picture(name, dumped=True) for name in names]
        flight = [visuals.missile_pixels(p) for p in pictures]
        flown = longest_run(flight, before + visuals.LEAST_PIXELS)
        if flown >= IN_FLIGHT:
            break
    glue.check(flown >= IN_FLIGHT, "the missile is in %d successive dumps only: %s pixels of its colour, %d before"
               % (flown, flight, before))
    s.quit()


def main():
    return world.run_with_bindings(__doc__, "world_missile_test", bolt_flies, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
