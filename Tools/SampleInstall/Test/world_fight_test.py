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
  half again) and walks on from the spawn, no longer falling;
- fight_texts (mode no_steward): Tab selects the boar, a right-button drag turns the
  player until the boar stands beside it, T attacks; while they fight, the number of a
  hit (white after its red flash) shows over the boar, above its top, and the mirror's
  name (a player's, yellow) over the mirror's head, just above its hair.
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


def loot_shown(image):
    return glue.face_shown(image, LOOT_FRAME, services.LOOT_FACE)


def revival(s):
    world.entered(s)
    services.interface_loaded(s)
    world.hide_name_plates(s)
    s.keys("Tab")
    glue.check(s.server_said("combat: selection 0xf130000000000b01"), "Tab did not select the boar")
    before = s.window_picture("before-kill")
    glue.check(not loot_shown(before), "a loot window was there before the kill")
    s.keys("1")
    glue.check(s.sound_started(BOLT_CAST_SOUND), "the bolt's cast started no %s" % BOLT_CAST_SOUND)
    if not glue.check(s.server_said("services: loot of the boar (unasked)"), "the boar died without its loot"):
        return
    # The window opens once the tusk's and the ring's records are in. Its backdrop tells it
    # from the figures that may walk through its place.
    def shown(image):
        return loot_shown(image) and glue.text_pixels(image, LOOT_SLOT_3) > 20
    opened = s.picture_until("loot-open", shown)
    if not glue.check(shown(opened), "the loot window did not open"):
        return
    # The window stays while the corpse lies.
    lying = s.window_picture("loot-corpse")
    share = glue.face_share(lying, LOOT_FRAME, services.LOOT_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the loot window went while the corpse lay (%.2f of its place shows its face)"
               % share)
    s.cue("revive")
    if not glue.check(s.server_said("combat: the boar stands up again"), "the boar never stood up again"):
        return
    glue.check(s.server_said("services: the loot of the boar ends"), "the server did not end the standing boar's loot")
    closed = s.picture_until("loot-closed", lambda image: not loot_shown(image))
    share = glue.face_share(closed, LOOT_FRAME, services.LOOT_FACE)
    glue.check(share < glue.FACE_SHOWN, "the loot window stayed open on the standing boar (%.2f of its place shows "
               "its face)" % share)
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


# The world's middle rows in window shares, where the boar stands once the player has
# turned (below the bars at the top, above the chat and the action bar).
WORLD_ROWS = (0.25, 0.75)
# A right-button drag to the left turns the player (and the camera) by its pixels: the
# boar ahead of the spawn then stands right of the player, no longer behind it.
TURN_PIXELS, TURN_STEPS = -400, 10
# The hair of the character's looks (the mirror wears the player's).
HAIR = [sample_units.rgb(sample_visuals.HAIR_COLOUR_0), sample_units.rgb(sample_visuals.HAIR_COLOUR_1)]
# How far below its name a head may begin (window pixels): the name sits just over it.
NAME_OVER_HEAD = 40
# A hit's number in window pixels: enough of them, in a box no larger than a few
# digits (a walker passing behind the boar is taller).
DAMAGE_PIXELS, DAMAGE_SIDE = 8, 40
# The sample's DefaultBindings.ktf binds T to ATTACKTARGET.
ATTACK_KEY = "t"


def boar_box(image, near=None):
    """The box (x0, y0, x1, y1) around the boar's pixels in the world's middle rows,
    or within NEAR (a box) when given; None without enough of them."""
    x0, y0, x1, y1 = near or (0, int(WORLD_ROWS[0] * image.height), image.width - 1,
                              int(WORLD_ROWS[1] * image.height))
    found = [(x, y) for y in range(max(0, y0), min(image.height, y1 + 1))
             for x in range(max(0, x0), min(image.width, x1 + 1)) if glue.near(image.rows[y][x], view.BOAR, 16)]
    if len(found) < 50:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs), max(ys)


def grown(box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    return x0 - w, y0 - h, x1 + w, y1 + h


def damage_colour(p):
    """A melee damage number's: white, or on its way there from the red it flashes in
    (the red and green of the world's shapes and the pink walker are not)."""
    return p[0] >= 240 and p[1] >= 100 and abs(p[1] - p[2]) <= 20


def damage_over(image, box):
    """The box of the damage number's pixels over the boar (above its top, between its
    sides, within twice its height), or None without a number's worth of them."""
    x0, y0, x1, y1 = box
    found = [(x, y) for y in range(max(0, y0 - 2 * (y1 - y0)), y0) for x in range(x0, x1 + 1)
             if damage_colour(image.rows[y][x])]
    if len(found) < DAMAGE_PIXELS:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    if max(xs) - min(xs) > DAMAGE_SIDE or max(ys) - min(ys) > DAMAGE_SIDE:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def name_yellow(p):
    return p[0] >= 230 and p[1] >= 230 and p[2] <= 60


def name_over_head(image):
    """(name bottom, head top) of a player's floating name (the mirror's: players' names
    show; its colour says it may be attacked) over a head of the character's hair just
    below it, or None: the name's pixels with hair under them, the highest hair under
    the name's lowest pixel."""
    rows = image.rows
    top, bottom = int(0.15 * image.height), int(WORLD_ROWS[1] * image.height)
    hair = lambda x, y: any(glue.near(rows[y][x], colour, 24) for colour in HAIR)
    name = [(x, y) for y in range(top, bottom) for x in range(image.width) if name_yellow(rows[y][x])
            and any(hair(x, y + d) for d in range(1, NAME_OVER_HEAD) if y + d < image.height)]
    if len(name) < 20:
        return None
    lowest = max(y for _, y in name)
    xs = {x for x, _ in name}
    heads = [y for y in range(lowest + 1, min(image.height, lowest + NAME_OVER_HEAD)) if any(hair(x, y) for x in xs)]
    return (lowest, heads[0]) if heads else None


def fight_texts(s):
    """While the player fights the boar: its damage numbers over the boar, and the
    mirror's name over the mirror's head."""
    world.entered(s)
    glue.check(s.server_said("unroot acknowledged"), "the server's root was never lifted")
    world.hide_name_plates(s)
    if not world.select_boar(s):
        return
    view.point_at(s, *view.centre(s))
    view.drag(view.RIGHT, TURN_PIXELS, TURN_STEPS)
    # Walkers may pass between the camera and the boar.
    before = s.picture_until("turned", boar_box)
    at = boar_box(before)
    if not glue.check(at, "the boar is not in sight after the turn"):
        return
    glue.check(not damage_over(before, at), "a damage number over the boar at %s before the fight" % (at,))
    s.keys(ATTACK_KEY)
    if not glue.check(s.server_said("combat: the player hits the boar"), "the attack never hit the boar"):
        return

    # Each hit's number lives 0.8 s; the boar may shift as it fights back.
    def number(image):
        box = boar_box(image, grown(at))
        return box and damage_over(image, box)
    hit = s.picture_until("damage", number)
    glue.check(number(hit), "no damage number rose over the boar at %s while the player hit it" % (at,))
    named = s.picture_until("names", name_over_head)
    glue.check(name_over_head(named), "no player's name over a head while the player fought")
    s.quit()

CASES = {"revival": (revival, "services"), "right_click": (right_click, "no_steward"), "wheel": (wheel, "no_steward"),
         "below_map": (below_map, "no_steward"), "fight_texts": (fight_texts, "no_steward")}


def main():
    return world.run_cases(__doc__, "world_fight_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
