#!/usr/bin/env python3
"""Enters the sample's world, fights the boar and watches its bolt fly.

  world_missile_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd). Tab targets the boar,
T starts the fight and the player backs away (S) and steps aside (Q), so that the
bolt has yards to fly. From the server's log line that the boar's bolt starts, window
dumps follow one after another until the client has played the impact's sound after
the missile's, and then until one shows the impact: the precast kit's glow on the boar
is in a dump (the client draws every effect for at least one frame, however slowly it
runs), the missile's colour is in at least three successive dumps (it flies for a
visible time, at the bolt's speed), and the impact kit's colour is in the view's
middle, at the player, after the flight. One bolt is watched.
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
import world_visuals_test as visuals  # noqa: E402

# The dumps of one bolt's flight; the impact's pixels (a cube of a yard at the player).
IN_FLIGHT, IMPACT_PIXELS = 3, 200
# The dumps' bound, a guard against a hang.
MAX_DUMPS = 300
MISSILE_SOUND = "Sound\\Spells\\Sample\\BoltMissile.wav"
IMPACT_SOUND = "Sound\\Spells\\Sample\\BoltImpact.wav"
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


def plays(s):
    """The sound files the client has started, in order (its sound library's trace)."""
    if not os.path.exists(s.sound_trace):
        return []
    return [line.split(" channel ", 1)[0][5:] for line in open(s.sound_trace) if line.startswith("play ")]


def impact_after_missile(s, launched):
    """The client has played the impact's sound after the missile's sound past the
    first LAUNCHED of them."""
    names = plays(s)
    missiles = [n for n, name in enumerate(names) if name == MISSILE_SOUND]
    return len(missiles) > launched and IMPACT_SOUND in names[missiles[launched] + 1:]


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
    before = kit_pixels(s.window_picture("before"))
    started, launched = bolts_started(s), plays(s).count(MISSILE_SOUND)
    if not glue.check(glue.wait_for(lambda: bolts_started(s) > started, visuals.BOLT_TIMEOUT, interval=0.02),
                      "the boar's bolt never started"):
        return
    # Dumps from the cast's start, as fast as they come, until the client has played the
    # impact's sound after the missile's (the boar's own kit sounds it now and then too).
    names = []
    while len(names) < MAX_DUMPS:
        names.append(s.window_dump("bolt-%02d" % len(names)))
        if impact_after_missile(s, launched):
            break
    each = [kit_pixels(s.window_picture(name, dumped=True)) for name in names]
    # Then the impact drawn at the player.
    landing = s.picture_until("landed", lambda image: kit_pixels(image)["impact"] >= before["impact"] + IMPACT_PIXELS)
    each.append(kit_pixels(landing))
    counts = {name: [c[name] for c in each] for name in KITS}
    summary = "; ".join("%s %s (%d before)" % (name, counts[name], before[name]) for name in KITS)
    glue.check(max(counts["precast"]) >= before["precast"] + visuals.LEAST_PIXELS,
               "the precast kit's glow is in no dump: %s" % summary)
    flight = counts["missile"]
    flown = longest_run(flight, before["missile"] + visuals.LEAST_PIXELS)
    flying = [n for n, c in enumerate(flight) if c >= before["missile"] + visuals.LEAST_PIXELS]
    landed = flying and any(c >= before["impact"] + IMPACT_PIXELS for c in counts["impact"][flying[-1]:])
    glue.check(flown >= IN_FLIGHT, "the missile is in %d successive dumps only: %s" % (flown, summary))
    glue.check(landed, "no impact kit at the player after the missile: %s" % summary)
    print("missile: %d dumps; %s" % (len(each), summary), flush=True)
    s.quit()


def main():
    return world.run_with_bindings(__doc__, "world_missile_test", bolt_flies, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
