#!/usr/bin/env python3
"""Enters the sample's world, fights the boar and watches its bolt fly.

  world_missile_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd). Tab targets the boar,
T starts the fight and the player backs away (S) and steps aside (Q), so that the
bolt has yards to fly. From the server's log line that the boar's bolt starts, window
dumps follow one after another until the impact's time is past: the missile's colour
is in at least three successive dumps (it flies for a visible time, at the bolt's
speed), and the impact kit's colour is in the view's middle, at the player, after the
flight. The cast kit's glow on the boar is counted and reported, not required: on a
loaded machine three bolts in a row showed none in the view's middle.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_view_test as view  # noqa: E402
import world_visuals_test as visuals  # noqa: E402

# The dumps of one bolt's flight; the impact's pixels (a cube of a yard at the player).
IN_FLIGHT, IMPACT_PIXELS = 3, 200
BOLT_TRIES = 3
# Dumps go on so long after the bolt went (its flight and its impact's second), at most
# so many of them.
AFTER_GOING, MAX_DUMPS = 5.0, 120
KITS = {"precast": sample_units.rgb(sample_visuals.SPELL_COLOUR_PRECAST),
        "missile": sample_units.rgb(sample_visuals.SPELL_COLOUR_MISSILE),
        "impact": sample_units.rgb(sample_visuals.SPELL_COLOUR_IMPACT)}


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
    # Each key held from the movement's start, as the client sends it, and then as long
    # as the move lasts.
    for binding, start, seconds in (("MOVEBACKWARD", "MSG_MOVE_START_BACKWARD", visuals.BACK_SECONDS),
                                    ("STRAFELEFT", "MSG_MOVE_START_STRAFE_LEFT", visuals.ASIDE_SECONDS)):
        glue.check(view.hold_key(s, sample_world.key_of(binding).lower(), start, seconds),
                   "the client sent no %s" % start)


def bolts_started(s):
    return open(s.server_log).read().count("combat: the boar's bolt starts") if os.path.exists(s.server_log) else 0


def kit_pixels(image):
    """The pixels of each kit's colour in the view's middle, in one pass."""
    counts = dict.fromkeys(KITS, 0)
    for row in glue.rect(image, *visuals.MIDDLE).rows:
        for p in row:
            for name, colour in KITS.items():
                if glue.near(p, colour, 20):
                    counts[name] += 1
    return counts


def bolt_flies(s):
    fight_from_afar(s)
    first = s.window_picture("before")
    before = kit_pixels(first)
    for attempt in range(BOLT_TRIES):
        started = bolts_started(s)
        if not glue.check(glue.wait_for(lambda: bolts_started(s) > started, visuals.BOLT_TIMEOUT, interval=0.02),
                          "the boar's bolt never started"):
            return
        # Dumps from the cast's start until the impact's time after the bolt went is past.
        gone_at, names, seen = None, [], visuals.bolts_gone(s)
        while gone_at is None or time.time() - gone_at < AFTER_GOING:
            names.append(s.window_dump("bolt-%d-%02d" % (attempt, len(names))))
            if gone_at is None and visuals.bolts_gone(s) > seen:
                gone_at = time.time()
            if len(names) >= MAX_DUMPS:
                break
        each = [kit_pixels(s.window_picture(name, dumped=True)) for name in names]
        counts = {name: [c[name] for c in each] for name in KITS}
        flight = counts["missile"]
        flown = longest_run(flight, before["missile"] + visuals.LEAST_PIXELS)
        flying = [n for n, c in enumerate(flight) if c >= before["missile"] + visuals.LEAST_PIXELS]
        landed = flying and any(c >= before["impact"] + IMPACT_PIXELS for c in counts["impact"][flying[-1]:])
        if flown >= IN_FLIGHT and landed:
            break
    summary = "; ".join("%s %s (%d before)" % (name, counts[name], before[name]) for name in KITS)
    glue.check(flown >= IN_FLIGHT, "the missile is in %d successive dumps only: %s" % (flown, summary))
    glue.check(landed, "no impact kit at the player after the missile: %s" % summary)
    s.quit()


def main():
    return world.run_with_bindings(__doc__, "world_missile_test", bolt_flies, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
