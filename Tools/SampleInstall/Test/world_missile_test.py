#!/usr/bin/env python3
"""Enters the sample's world, fights the boar and watches its bolt fly.

  world_missile_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; pictures are X window dumps (xwd). Tab targets the boar,
T starts the fight and the player backs away (S) and steps aside (Q), so that the
bolt has yards to fly. From the server's log line that the boar's bolt starts, dumps of
the client's window follow one after another, each picture that differs from the one
before kept as a frame the client drew, until the client has played the impact's sound
after the missile's and a dump shows the impact at the player's feet: the precast
kit's glow on the boar is in a frame (the client draws every effect for at least one
frame, however slowly it runs), the missile's colour is in at least three successive
frames (it flies for a visible time, at the bolt's speed), and the impact kit's colour
is in the view's middle, at the player, after the flight. Each kit's colour is counted
against the fewest pixels of it in the bolt's frames: the glow is gone once the bolt
flies, the missile is not there while it is cast, nor the impact before it lands.
One bolt is watched, whenever it starts after the player's moves.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_units  # noqa: E402
import screen_image  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_view_test as view  # noqa: E402
import world_visuals_test as visuals  # noqa: E402

# The frames of one bolt's flight; the impact's pixels (a cube of a yard at the player).
IN_FLIGHT, IMPACT_PIXELS = 3, 200
# In the interface's 1024 x 768 units: the impact's cube at the player, in front of its
# feet below the window's middle, covers most of this place.
AT_FEET = (432, 448, 160, 64)
# The frames' bound, a guard against a hang.
MAX_FRAMES = 300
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


def bolt_events(s):
    """The server's lines of the boar's bolts, in order: "starts" or "goes"."""
    text = open(s.server_log).read() if os.path.exists(s.server_log) else ""
    return re.findall(r"combat: the boar's bolt (starts|goes)", text)


def bolts_started(s):
    return bolt_events(s).count("starts")


def gone_before(s, start):
    """How many bolts went before the bolt start numbered start (from 0): the client
    plays the missile's sound once for each."""
    events = bolt_events(s)
    starts = [n for n, event in enumerate(events) if event == "starts"]
    return events[:starts[start]].count("goes")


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


def window_size(s):
    geometry = dict(line.split("=", 1) for line in glue.xdotool("getwindowgeometry", "--shell", s.window).split())
    return int(geometry["WIDTH"]), int(geometry["HEIGHT"])


def window_dump(s, name):
    """A dump of the client's window alone, kept as NAME.xwd: a quarter of the screen's
    pixels, quick enough to follow the bolt on a loaded machine."""
    path = os.path.join(s.root, name + ".xwd")
    with open(path, "wb") as f:
        subprocess.run(["xwd", "-id", s.window, "-silent"], stdout=f, timeout=20)
    return path


def dumped(path, size, area):
    """A layout rectangle's pixels in a window dump of that size."""
    return screen_image.read_xwd(path, glue.box(*size, *area))


def kit_pixels(image):
    """The pixels of each kit's colour in image, in one pass (glue.near's test written
    out: it runs over every frame's middle)."""
    counts = dict.fromkeys(KITS, 0)
    kits = list(KITS.items())
    for row in image.rows:
        for r, g, b in row:
            for name, (kr, kg, kb) in kits:
                if abs(r - kr) <= 20 and abs(g - kg) <= 20 and abs(b - kb) <= 20:
                    counts[name] += 1
    return counts


def at_feet(path, size):
    """Whether the dump shows the impact's colour over most of the player's feet."""
    pixels = [p for row in dumped(path, size, AT_FEET).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, KITS["impact"], 20)) * 2 >= len(pixels)


def bolt_flies(s):
    fight_from_afar(s)
    # A slow client may still be backing away when a bolt starts: the one watched is
    # the first to start after the moves.
    started = bolts_started(s)
    if not glue.check(glue.wait_for(lambda: bolts_started(s) > started, visuals.BOLT_TIMEOUT, interval=0.02),
                      "the boar's bolt never started"):
        return
    launched, size = gone_before(s, started), window_size(s)
    # Dumps from the cast's start, as fast as they come, until the client has played the
    # impact's sound after the missile's (the boar's own kit sounds it now and then too)
    # and drawn the impact, which lasts a second of its clock; a bolt that never lands
    # is over when the next one starts. A dump of the frame before is dropped (the
    # next one takes its name).
    frames, last = [], None
    while len(frames) < MAX_FRAMES:
        path = window_dump(s, "bolt-%02d" % len(frames))
        picture = open(path, "rb").read()
        if picture != last:
            frames.append(path)
            last = picture
        if (impact_after_missile(s, launched) and at_feet(path, size)) or bolts_started(s) > started + 1:
            break
    # The view's middle alone is read, once the frames are taken.
    each = [kit_pixels(dumped(path, size, visuals.MIDDLE)) for path in frames]
    counts = {name: [c[name] for c in each] for name in KITS}
    fewest = {name: min(counts[name]) for name in KITS}
    summary = "; ".join("%s %s (fewest %d)" % (name, counts[name], fewest[name]) for name in KITS)
    glue.check(max(counts["precast"]) >= fewest["precast"] + visuals.LEAST_PIXELS,
               "the precast kit's glow is in no frame: %s" % summary)
    flight = counts["missile"]
    flown = longest_run(flight, fewest["missile"] + visuals.LEAST_PIXELS)
    flying = [n for n, c in enumerate(flight) if c >= fewest["missile"] + visuals.LEAST_PIXELS]
    landed = flying and any(c >= fewest["impact"] + IMPACT_PIXELS for c in counts["impact"][flying[-1]:])
    glue.check(flown >= IN_FLIGHT, "the missile is in %d successive frames only: %s" % (flown, summary))
    glue.check(landed, "no impact kit at the player after the missile: %s" % summary)
    print("missile: %d frames; %s" % (len(each), summary), flush=True)
    s.quit()


def main():
    return world.run_with_bindings(__doc__, "world_missile_test", bolt_flies, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
