#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and watches the boar's bolt.

  world_visuals_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd). Cases:
- missile (mode world): Tab targets the boar, T starts the fight, and the player
  backs away (S) and steps aside (Q), so that the bolt has yards to fly beside the
  player's back. When the server's log says the boar's bolt goes (it casts every
  10 s of a fight, SampleVisuals.h), window dumps follow at once until one shows
  more of the missile's colour in the window's middle than the dump before the cast
  (the client draws the missile while it flies, however slowly it runs), and later
  ones until one after the flight shows no more than it;
- bad_visuals (mode bad_visuals): the server's malformed guild and spell-visual
  messages (guild events of 0 and 5 strings, 300-byte names) leave the client running
  and quitting cleanly.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_view_test as view  # noqa: E402

MISSILE = sample_units.rgb(sample_visuals.SPELL_COLOUR_MISSILE)
# The window's middle, where the bolt flies from the boar ahead to the player: the
# interface's frames (1024 x 768 units) stay out of it.
MIDDLE = (160, 140, 704, 420)
BACK_SECONDS, ASIDE_SECONDS = 2.0, 0.6
# The first bolt goes one cast period after the fight starts.
BOLT_TIMEOUT = sample_visuals.BOAR_CAST_MS / 1000.0 + 15.0
LEAST_PIXELS = 4


def missile_pixels(image):
    area = glue.rect(image, *MIDDLE)
    # Unshaded and near: close to its own colour, apart from the game objects' greens.
    return sum(1 for row in area.rows for p in row if glue.near(p, MISSILE, 20))


def bolts_gone(s):
    """How many bolts the server has sent so far."""
    return open(s.server_log).read().count("combat: the boar's bolt goes") if os.path.exists(s.server_log) else 0


def missile(s):
    world.entered(s)
    world.select_boar(s)
    s.keys("t")
    glue.check(s.server_said("combat: attack swing at the boar"), "T sent no attack swing")
    # Each key held from the movement's start, as the client sends it, and then as long
    # as the move lasts.
    for binding, start, seconds in (("MOVEBACKWARD", "MSG_MOVE_START_BACKWARD", BACK_SECONDS),
                                    ("STRAFELEFT", "MSG_MOVE_START_STRAFE_LEFT", ASIDE_SECONDS)):
        view.hold_key(s, sample_world.key_of(binding).lower(), start, seconds)
    before = missile_pixels(s.window_picture("before"))
    seen = bolts_gone(s)
    gone = glue.wait_for(lambda: bolts_gone(s) > seen, BOLT_TIMEOUT, interval=0.02)
    if not glue.check(gone, "the boar's bolt never went"):
        return
    flight = []

    def flying():
        flight.append(missile_pixels(s.window_picture("flight-%d" % len(flight))))
        return flight[-1] >= before + LEAST_PIXELS
    glue.wait_for(flying, glue.STEP_TIMEOUT, interval=0)
    after = missile_pixels(s.picture_until("after", lambda image: missile_pixels(image) < before + LEAST_PIXELS))
    glue.check(max(flight) >= before + LEAST_PIXELS, "no missile in flight: %s pixels of its colour, %d before"
               % (flight, before))
    glue.check(after < before + LEAST_PIXELS, "the missile's colour stays after the flight (%d pixels, %d before)"
               % (after, before))
    s.quit()


def bad_visuals(s):
    world.enter_world(s)
    glue.check(s.server_said("visuals: bad visual messages sent"), "the server sent no bad visual messages")
    # A screenshot asked for after the messages came is taken in a frame after them.
    glue.check(s.printed(), "the client answered no key after the bad visual messages")
    glue.check(s.client.poll() is None, "the client ended after the bad visual messages")
    s.quit()


CASES = {"missile": (missile, "world"), "bad_visuals": (bad_visuals, "bad_visuals")}


def main():
    return world.run_cases(__doc__, "world_visuals_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
