#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and meets the fight as a player
does: the loot of a boar that stands up again, and a right click that attacks.

  world_fight_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. Keys and clicks go through the X test extension
(xdotool, with the sample's DefaultBindings.ktf), pictures are X window dumps (xwd):
- revival (mode services, one bolt kills the boar; Tools/TestServer/
  test_world_services.py): Tab and 1 cast the bolt, whose cast kit's sound the sound
  library starts (its trace names the file), and kill the boar; its loot window
  opens; it stays while the corpse lies, and closes when the boar stands up again
  (at the cue revive, as it does in the sample's world once its loot is over or two
  minutes have passed; the server ends the loot); a click where the tusk's slot was takes nothing from the
  standing boar;
- right_click (mode no_steward): A turns the player until the boar, 3 yards ahead of
  the spawn, is in sight; a right click on it starts the attack (the server logs the
  attack swing), not only the selection;
- wheel (mode no_steward): a left drag upwards turns the camera low, against the
  ground behind the player; the wheel then still zooms in (the player's model at the
  screen's centre gives way to the world), with no End pressed;
- below_map (mode no_steward): the server puts the player under the ground (cue
  under_map; Tools/TestServer/test_world_moves.py), where it falls and sees no ground;
  at its next movement (W) the server finds it below the map and returns it to the
  spawn, which the client acknowledges; it lands there (the ground fills the lower
  half again) and walks on from the spawn, no longer falling.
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
import world_services_test as services  # noqa: E402
import world_view_test as view  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
LOOT_FRAME = services.LOOT_FRAME
LOOT_SLOT_2 = services.LOOT_SLOT_2  # the tusk, after the money
LOOT_SLOT_3 = (32 + 6, 384 - 84 + 86, 180, 36)  # the ring, after the tusk
# Where the player's model stands with the camera close behind it.
PLAYER_MIDDLE = (512 - 112, 384 - 184, 224, 300)
# The drag upwards: pixels a step and steps; the wheel's steps towards the player.
DRAG_UP, DRAG_STEPS = 15, 8
WHEEL_IN, WHEEL_STEPS = "4", 6
ZOOMED_SHARE = 0.3
SPAWN = sample_world.SPAWN
# The bolt's cast kit's sound (SampleVisualTables.cpp), as the sound library opens it.
BOLT_CAST_SOUND = "Sound\\Spells\\Sample\\BoltCast.wav"
# The movement flags of a fall.
MOVEFLAG_FALLING = 0x3000


# The loot frame's backdrop: most of its place dark while it is shown, next to none of the
# sunlit world's.
LOOT_BACKDROP_SHARE = 0.5


def loot_backdrop_share(image):
    pixels = [p for row in glue.rect(image, *LOOT_FRAME).rows for p in row]
    return sum(1 for p in pixels if max(p) < 70) / max(1, len(pixels))


def revival(s):
    world.entered(s)
    services.interface_loaded(s)
    world.hide_name_plates(s)
    s.keys("Tab")
    glue.check(s.server_said("combat: selection 0xf130000000000b01"), "Tab did not select the boar")
    before = s.window_picture("before-kill")
    s.keys("1")
    glue.check(s.sound_started(BOLT_CAST_SOUND), "the bolt's cast started no %s" % BOLT_CAST_SOUND)
    if not glue.check(s.server_said("services: loot of the boar (unasked)"), "the boar died without its loot"):
        return
    # The window opens once the tusk's and the ring's records are in. Its dark backdrop
    # tells it from the light figures that may walk through its place.
    def shown(image):
        return loot_backdrop_share(image) >= LOOT_BACKDROP_SHARE and glue.text_pixels(image, LOOT_SLOT_3) > 20
    opened = s.picture_until("loot-open", shown)
    if not glue.check(shown(opened), "the loot window did not open"):
        return
    # The window stays while the corpse lies; the frame covers what moves behind it.
    lying = s.window_picture("loot-corpse")
    share = services.changed_share(opened, lying, LOOT_FRAME)
    glue.check(share < services.SHOWN_SHARE, "the loot window changed while the corpse lay (%.2f)" % share)
    s.cue("revive")
    if not glue.check(s.server_said("combat: the boar stands up again"), "the boar never stood up again"):
        return
    glue.check(s.server_said("services: the loot of the boar ends"), "the server did not end the standing boar's loot")
    closed = s.picture_until("loot-closed", lambda image: loot_backdrop_share(image) < LOOT_BACKDROP_SHARE)
    share = loot_backdrop_share(closed)
    glue.check(share < LOOT_BACKDROP_SHARE, "the loot window stayed open on the standing boar (%.2f of its "
               "place dark)" % share)
    glue.click(s, LOOT_SLOT_2)
    glue.check(not s.server_said("the tusk taken", timeout=3.0), "the standing boar's tusk was looted")
    s.quit()


def right_click(s):
    world.entered(s)
    # The server roots the player 2 s after the login and lifts it 1 s after the
    # acknowledgement: a turn across the root is not the turn's rate.
    glue.check(s.server_said("unroot acknowledged"), "the server's root was never lifted")
    world.hide_name_plates(s)
    view.turns(s, "TURNLEFT", "MSG_MOVE_START_TURN_LEFT", 1)
    at = view.boar_in_still_view(s, glue.STEP_TIMEOUT / 2)
    if not at:
        # A slow client turns further in the held time; the boar may stand behind a
        # shape or the player then: a little further it is clear of them.
        view.turns(s, "TURNLEFT", "MSG_MOVE_START_TURN_LEFT", 1)
        at = view.boar_in_still_view(s, glue.STEP_TIMEOUT / 2)
    if not glue.check(at, "the boar is not in sight"):
        return
    view.point_at(s, *at)
    view.click(view.RIGHT)
    attacked = s.server_said("combat: attack swing at the boar")
    glue.check(view.boar_chosen(s, 0.1), "the right click on the boar at %s did not select it" % (at,))
    glue.check(attacked, "the right click on the boar at %s started no attack" % (at,))
    s.quit()


def drag_up():
    glue.xdotool("mousedown", view.LEFT)
    time.sleep(0.3)
    for _ in range(DRAG_STEPS):
        glue.xdotool("mousemove_relative", "--", "0", str(-DRAG_UP))
        time.sleep(0.1)
    time.sleep(0.3)
    glue.xdotool("mouseup", view.LEFT)


def settled(s, name):
    """The first picture whose player's middle is as the one before it."""
    last = [s.window_picture(name)]

    def still(image):
        same = services.changed_share(last[0], image, PLAYER_MIDDLE) < 0.02
        last[0] = image
        return same
    return s.picture_until(name, still)


def wheel(s):
    world.entered(s)
    world.hide_name_plates(s)
    view.point_at(s, *view.centre(s))
    drag_up()
    # The camera settles against the ground before the wheel turns.
    low = settled(s, "camera-low")
    zoomed = None
    for n in range(3):
        for _ in range(WHEEL_STEPS):
            glue.xdotool("click", WHEEL_IN)
            time.sleep(0.15)
        zoomed = s.picture_until("wheel-in-%d" % n, lambda image: services.changed_share(low, image, PLAYER_MIDDLE)
                                 >= ZOOMED_SHARE, timeout=10)
        if services.changed_share(low, zoomed, PLAYER_MIDDLE) >= ZOOMED_SHARE:
            break
    share = services.changed_share(low, zoomed, PLAYER_MIDDLE)
    glue.check(share >= ZOOMED_SHARE, "the wheel did not zoom in after the drag (%.2f of the player's middle "
               "changed)" % share)
    s.quit()


def landed(s):
    """The client told of its landing after the return to the spawn."""
    text = open(s.server_log).read() if os.path.exists(s.server_log) else ""
    _, returned, after = text.partition("return to the spawn acknowledged")
    return bool(returned) and "client move MSG_MOVE_FALL_LAND" in after


def below_map(s):
    world.entered(s)
    s.cue("under_map")
    if not glue.check(s.server_said("the player is put under the map"), "the server did not take the cue"):
        return
    under = s.picture_until("under-map", lambda image: world.lower_terrain(image) < 0.05)
    glue.check(world.lower_terrain(under) < 0.05, "the ground still shows under the map (%.2f of the lower half)"
               % world.lower_terrain(under))
    forward = sample_world.key_of("MOVEFORWARD").lower()
    view.hold_key(s, forward, "MSG_MOVE_START_FORWARD", 0.2)
    if not glue.check(s.server_said("the player fell below the map"), "the server never saw the player below the map"):
        return
    glue.check(s.server_said("return to the spawn acknowledged"), "the client did not take the return to the spawn")
    glue.check(glue.wait_for(lambda: landed(s), glue.STEP_TIMEOUT), "the player did not land after the return")
    back = s.picture_until("back-at-spawn", world.world_shown)
    glue.check(world.world_shown(back), "the ground did not come back after the return (%.2f of the lower half)"
               % world.lower_terrain(back))
    # Landed: the next walk starts at the spawn's height, not falling.
    seen = len(view.moves(s))
    view.hold_key(s, forward, "MSG_MOVE_START_FORWARD", 0.2)
    start = view.first(view.moves_after(s, seen, ["MSG_MOVE_START_FORWARD"]), "MSG_MOVE_START_FORWARD")
    if glue.check(start, "W after the return sent no MSG_MOVE_START_FORWARD"):
        _, _, flags, _, _, z, _ = start
        glue.check(abs(z - SPAWN["z"]) < 1.0 and not flags & MOVEFLAG_FALLING,
                   "after the return the walk starts at z %.2f with flags %#x" % (z, flags))
    s.quit()


CASES = {"revival": (revival, "services"), "right_click": (right_click, "no_steward"), "wheel": (wheel, "no_steward"),
         "below_map": (below_map, "no_steward")}


def main():
    return world.run_cases(__doc__, "world_fight_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
