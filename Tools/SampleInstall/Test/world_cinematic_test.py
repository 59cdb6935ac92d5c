#!/usr/bin/env python3
"""A new character's first login plays the sample's cinematic: the camera flies
along its camera model's path, then the view comes back to the player.

  world_cinematic_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), making a character on the creation
screen and entering the world with it as world_new_character_test.py does. The test
server starts the cinematic at that login (SMSG_TRIGGER_CINEMATIC, logged) and logs
the client's CMSG_COMPLETE_CINEMATIC. Until then the pictures taken are the flight's
(the screen's fades, mostly black, left out): the interface is hidden (no player
frame), and the first and the last of them show different views, the camera having
moved. After the end the player frame is back, the world is drawn, and the view is
the game's own again: far from where the flight ended, looking level past the player
(the sky reaches down to the middle; the flight ends looking down on the player).
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_cinematic  # noqa: E402
import world_display_test as world  # noqa: E402
import world_new_character_test as new_character  # noqa: E402

COMPLETE = "cinematic: complete"
# A picture of a fade is mostly black.
FADED = 0.5
# Some view of the flight's middle half differs from its first in at least this share of
# the middle's pixels, and its last view and the game's view behind the player after it
# differ in the other (where only the player's name plate and target frame are the
# interface's).
FLOWN, LEFT = 0.3, 0.5
# The middle of the screen (the interface's layout units), which the flight's pictures
# compare.
MIDDLE = (256, 192, 512, 384)
# The game's camera behind the player looks level: the sky, over the far terrain,
# reaches down to the picture's middle (less where the spawn's objects stand in front
# of it); the flight ends looking down on the player, no sky in the middle of the view.
LEVEL = 0.3


def black_share(image):
    return world.share(image, lambda p: max(p) < 24)


def changed_share(a, b):
    return world.changed(a, b) / max(1, a.width * a.height)


def sky(p):
    return world.sky_blue(p) or glue.near(p, world.NOON_FOG, 30)


def lowest_sky(image):
    """How far down (a share of the height) the lowest row lies whose middle third is
    mostly sky or far fog; 0 without one."""
    left, right = image.width // 3, image.width - image.width // 3
    for y in range(image.height - 1, -1, -1):
        row = image.rows[y][left:right]
        if sum(1 for p in row if sky(p)) >= 0.5 * len(row):
            return y / image.height
    return 0.0


def health_in(image):
    """The player frame's green health in a picture of its bar alone."""
    return sum(1 for row in image.rows for p in row if glue.near(p, glue.PLAYER_GREEN, 60)) > 0.5 * image.width * (
        image.height)


def flight_pictures(s):
    """The middle of the screen in the pictures taken until the client reports the
    cinematic's end (or the deadline passes): the loading screen, the fades and any
    picture of the interface before the cinematic hid it left out. Only the middle and
    the health bar are read, so that a loaded machine still takes several pictures."""
    pictures = []
    started = False
    deadline = time.monotonic() + glue.STEP_TIMEOUT
    while COMPLETE not in open(s.server_log).read() and time.monotonic() < deadline:
        name = s.window_dump("flight-%d" % len(pictures))
        middle = s.window_picture(name, dumped=True, area=MIDDLE)
        health = health_in(s.window_picture(name, dumped=True, area=glue.PLAYER_HEALTH))
        if black_share(middle) >= FADED:
            started = True
        elif world.loading_share(middle) < 0.2 and (started or not health):
            started = True
            pictures.append((middle, health))
    # The end shows the interface just before the server hears of it.
    while pictures and pictures[-1][1]:
        pictures.pop()
    return pictures


def flown(flight):
    """The largest share of the screen's middle in which a view of the flight differs from
    the first, over the middle half of its pictures: its two ends may be caught fading in
    and out, which alike darken the view, and the flight circles the spawn, so its last
    view may come round near its first; how many pictures fall in each depends on the
    machine's speed."""
    views = [middle for middle, _ in flight]
    if len(views) >= 4:
        views = views[len(views) // 4:len(views) - len(views) // 4]
    return max(changed_share(views[0], later) for later in views[1:])


def cinematic(s):
    new_character.enter_as_new_character(s)
    glue.check(s.server_said("cinematic: trigger %d" % sample_cinematic.CINEMATIC_SEQUENCE),
               "the server started no cinematic at the new character's first login")
    glue.check(s.server_said("active mover"), "the client did not enter the world")
    # The flight lasts CINEMATIC_MS; the client reports its end once it has played.
    flight = flight_pictures(s)
    glue.check(len(flight) >= 2, "only %d pictures of the flight" % len(flight))
    if len(flight) >= 2:
        moved = flown(flight)
        glue.check(moved >= FLOWN, "no view of the flight's middle half differs from its first in more than "
                   "%.0f %% of the middle's pixels" % (100 * moved))
    glue.check(any(lowest_sky(middle) == 0.0 for middle, _ in flight),
               "no picture of the flight looks down on the player (sky in the middle of every one)")
    shown = [i for i, (_, health) in enumerate(flight) if health]
    glue.check(not shown, "the player frame shows during the flight (pictures %s)" % shown)
    glue.check(COMPLETE in open(s.server_log).read(), "the client did not report the cinematic's end")
    back = s.picture_until("back", lambda image: glue.health_shown(image) and world.world_shown(image))
    glue.check(glue.health_shown(back), "the player frame did not come back after the cinematic")
    glue.check(world.world_shown(back), "the world is not drawn after the cinematic")
    if flight:
        left = changed_share(flight[-1][0], s.window_picture("back", dumped=True, area=MIDDLE))
        glue.check(left >= LEFT, "the middle of the view after the cinematic differs from the flight's last one in "
                   "only %.0f %% of its pixels: the camera stayed where the flight ended" % (100 * left))
    level = lowest_sky(back)
    glue.check(level >= LEVEL, "after the cinematic the sky reaches down only to %.0f %% of the height: the view "
               "does not look level past the player" % (100 * level))
    s.quit()


if __name__ == "__main__":
    sys.exit(world.run_with_bindings(__doc__, "world_cinematic", cinematic, sys.argv[1:]))
