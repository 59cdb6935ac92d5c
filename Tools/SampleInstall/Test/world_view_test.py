#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and walks, turns, looks around
and clicks with the keys and the mouse.

  world_view_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. Keys and buttons go through the X test extension
(xdotool) to the world frame, which runs the sample's bindings (Bindings.xml,
DefaultBindings.ktf; sample_world.py). The test server logs each movement message
of the client as one line (Tools/TestServer/test_world_moves.py):
- entered, the player's back (the camera behind it) wears the shirt in its slot, not
  the skin and underwear of a bare torso;
- A held: MSG_MOVE_START_TURN_LEFT, then MSG_MOVE_STOP_TURN with a facing larger by
  the turn rate times the time between the two (the boar, 3 yards ahead of the spawn
  and so behind the player from the camera, comes into sight on the right);
- a 900 ms press of the left button on the boar (found by its colour) is no click:
  the boar is not chosen; a quick click there chooses it (the server logs the
  selection or the target the client sends);
- D held as long: MSG_MOVE_START_TURN_RIGHT, then MSG_MOVE_STOP_TURN with a facing
  smaller by as much (back towards the spawn's, +x);
- a left-button drag: the world on screen turns (the picture changes while the
  button is held) and no MSG_MOVE_SET_FACING is sent;
- W held 1 s after the client has sent MSG_MOVE_START_FORWARD: MSG_MOVE_STOP 7 +- 1
  yards a second of the time between the two further along the facing, near x (the
  run speed is 7, the server's 7.5);
- a right-button drag to the right: MSG_MOVE_SET_FACING on the way, and the facing
  the next movement message (a W tap) carries turned right by the drag times the
  mouse-look factor;
- with AutoInteract on, a right click on the ground between the camera and the
  player: the player turns and walks to the point by itself (MSG_MOVE_START_FORWARD,
  then MSG_MOVE_STOP at least a quarter yard on once the walk has ended);
- at the cue "dive" the server puts the player on the pond's floor: with the camera
  under the surface, the water's specks float in the picture once "waterParticulates"
  (a toggle) turns them on again, pale dots over the view without them;
- at the cue "die" the player dies on the plateau behind the spawn; RepopMe (through
  the console's script command) releases its spirit: its corpse lies there dressed in
  the player's shirt, ahead of the ghost on the left, and the minimap marks it.
Each key is held until the client has sent the movement it starts and then for the
movement's length; what the client did is read from the times its messages carry,
never from how long the test held the key (a loaded machine sees the key late).
"""
import math
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_media  # noqa: E402
import sample_spells  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402

BOAR = sample_units.rgb(sample_spells.BOAR_COLOUR)
# The server's log lines of the boar chosen: the selection (CMSG_SET_SELECTION, which
# the interface's selection sends) or the target (CMSG_SET_TARGET).
BOAR_CHOSEN = ("combat: selection %#x" % sample_spells.BOAR_GUID, "target %#x" % sample_spells.BOAR_GUID)
# X button numbers of the bindings' BUTTON1 (left) and BUTTON2 (right).
LEFT, RIGHT = "1", "3"
# A press this long is a drag however still the mouse stays (over 0.8 s); a click is well
# under it. The client times a press from when it handles each event, and a slow frame
# may handle the press late and the release at once: the long press is held well over.
HELD_PRESS = 2.5
# W's hold and the distance it covers at the server's run speed (7.5 yards a second).
WALK_SECONDS, WALK_YARDS, WALK_SLACK = 1.0, 7.0, 1.0
# The client's stamps are whole milliseconds of its own clock.
STAMP_SLACK = 0.02
# A quarter second at the turn rate of pi a second: an eighth of a turn. The facing a
# turn's stop carries may be off the rate times its messages' times by a frame's turn.
TURN_SECONDS, TURN_RATE, TURN_SLACK = 0.25, math.pi, 0.15
# The movement advances at most this long in one update: a client drawing a frame in
# more than that (a sanitized build on a loaded machine) turns less than the time the
# messages carry, but no less than one such step.
MOVE_STEP_SECONDS = 0.25
# The drags: pixels to the right, in steps, and the mouse-look factor: radians of
# facing a pixel of relative motion turns (the frame system hands the pixels on in
# diagonal units, which the camera turns back into pixels: pi/1600 each).
DRAG_PIXELS, DRAG_STEPS = 240, 12
MOUSE_LOOK_PER_PIXEL = math.pi / 1600
MOUSE_LOOK_SLACK = 0.15
# The client sends a facing only once it has turned this far from the one it sent.
FACING_SENT_STEP = 0.1
# A turned view changes several times the pixels the moving models change meanwhile.
LOOK_CHANGED, LOOK_OVER_STILL = 0.05, 3
# How long the world may take to log a message after its key.
MESSAGE_TIMEOUT = 5.0
# The least distance the walk to a clicked point covers (the point is about a yard off).
WALKED_TO_CLICK = 0.25
# Right clicks on the ground until one is not taken by a unit walking past the pointer.
# A walk that has sent no message for this long after a stop has ended: one still
# going sends a facing or a heartbeat at least every half second.
WALK_STILL, WALK_END_TIMEOUT = 1.5, 10.0
# The water's specks (sample_media.specks): small pale dots, each channel this much
# over the water's fog behind them, and enough of their pixels to be some of them.
PALER = 40
SPECKS_SEEN = 12
# In the interface's 1024 x 768 units: the world between the frames at the top and the
# chat and action bars at the bottom.
WORLD = (0, 140, 1024, 400)
# The corpse lies 8 yards ahead of the ghost and 4 to its left, on the ground left of
# the ghost's own body.
SHIRT = sample_units.rgb(sample_visuals.SHIRT_COLOUR)
SHIRT_SLACK = 40
CORPSE_AREA = (160, 300, 300, 200)
# The player's back in the middle of the view after the login: a bare torso shows a
# handful of the shirt's colour (blends at its edges), a dressed one many.
PLAYER_BACK, DRESSED = (448, 340, 128, 160), 60
# The minimap's square (Minimap.xml) and its corpse mark (icon 7 of the POI sheet), a
# small dot beside the blips at the minimap's middle.
MINIMAP = (1024 - 20 - 138, 20, 138, 138)
CORPSE_MARK = sample_media.POI_COLOURS[7]
MARK_SLACK = 12
MARK_SEEN = 6
# Enough pixels to be a model or a mark in sight, not a stray blend at an edge.
SEEN = 20

MOVE = re.compile(r"client move (MSG_MOVE_\w+) time (\d+) flags (0x[0-9a-f]+) at (\S+) (\S+) (\S+) facing (\S+)")


def moves(s):
    """(name, time, flags, x, y, z, facing) of each movement message logged so far."""
    if not os.path.exists(s.server_log):
        return []
    found = []
    for line in open(s.server_log):
        m = MOVE.search(line)
        if m:
            name, t, flags, x, y, z, facing = m.groups()
            found.append((name, int(t), int(flags, 16), float(x), float(y), float(z), float(facing)))
    return found


def moves_after(s, seen, names, timeout=MESSAGE_TIMEOUT):
    """The movement messages after the first seen once all of names are among them (in
    order), or the ones there are when the time runs out."""
    def arrived():
        later = moves(s)[seen:]
        at = 0
        for m in later:
            if at < len(names) and m[0] == names[at]:
                at += 1
        return later if at == len(names) else None
    return glue.wait_for(arrived, timeout) or moves(s)[seen:]


def first(found, name):
    return next((m for m in found if m[0] == name), None)


def centre(s):
    geometry = dict(line.split("=", 1) for line in glue.xdotool("getwindowgeometry", "--shell", s.window).split())
    return int(geometry["WIDTH"]) // 2, int(geometry["HEIGHT"]) // 2


def point_at(s, x, y):
    glue.xdotool("mousemove", "--window", s.window, str(x), str(y))
    time.sleep(0.3)


def press(button, seconds):
    glue.xdotool("mousedown", button)
    time.sleep(seconds)
    glue.xdotool("mouseup", button)


def click(button):
    """A press and its release sent by one process, a quick click however loaded the
    machine (the client judges it by the two events' own times)."""
    glue.xdotool("mousedown", button, "mouseup", button)


def drag(button, pixels, steps, picture=None):
    """Holds the button while the mouse moves right by pixels in steps; picture() is
    called before the release."""
    glue.xdotool("mousedown", button)
    time.sleep(0.3)
    for _ in range(steps):
        glue.xdotool("mousemove_relative", "--", str(pixels // steps), "0")
        time.sleep(0.1)
    time.sleep(0.3)
    taken = picture() if picture else None
    glue.xdotool("mouseup", button)
    return taken


# Half the side of the square around a point to click that must be the boar's.
BOAR_DEPTH = 4


def boar_on_screen(s):
    """A point deep inside the boar's pixels in the lower half of the window (it stands
    on the ground near the player, below the horizon), or None. Deep inside: a unit in
    front of the boar may split its pixels, and their middle may then be the unit's."""
    image = s.window_picture("boar")
    half = image.height // 2
    rows = [[1 if glue.near(p, BOAR, 16) else 0 for p in row] for row in image.rows[half:]]
    if sum(map(sum, rows)) < 20:
        return None
    # Sums over the rectangle above and left of each pixel, for the boar pixels of a square.
    width = image.width
    sums = [[0] * (width + 1)]
    for row in rows:
        line, run = [0], 0
        for x, v in enumerate(row):
            run += v
            line.append(sums[-1][x + 1] + run)
        sums.append(line)
    d = BOAR_DEPTH
    best, at = 0, None
    for y in range(d, len(rows) - d):
        for x in range(d, width - d):
            if rows[y][x]:
                n = sums[y + d + 1][x + d + 1] - sums[y - d][x + d + 1] - sums[y + d + 1][x - d] + sums[y - d][x - d]
                if n > best:
                    best, at = n, (x, y + half)
    return at if best == (2 * d + 1) ** 2 else None


def boar_in_still_view(s, timeout):
    """A point inside the boar that two pictures in a row show: the camera follows a turn
    over several frames, and a point read while it still swings may be ground by the
    time of the click."""
    last = [None]

    def still():
        at, before = boar_on_screen(s), last[0]
        last[0] = at
        return at if at and before and abs(at[0] - before[0]) <= 2 and abs(at[1] - before[1]) <= 2 else None
    return glue.wait_for(still, timeout)


def boar_chosen(s, timeout):
    def said():
        text = open(s.server_log).read() if os.path.exists(s.server_log) else ""
        return any(line in text for line in BOAR_CHOSEN)
    return glue.wait_for(said, timeout)


def clicks_target(s):
    """A long press on the boar chooses nothing, a click chooses it."""
    at = boar_in_still_view(s, glue.STEP_TIMEOUT)
    if not glue.check(at, "the boar is not in sight"):
        return
    point_at(s, *at)
    press(LEFT, HELD_PRESS)
    # Any choice the press made is sent by the frame that read its release.
    glue.check(s.printed(), "the client did not answer after the long press")
    glue.check(not boar_chosen(s, 0.5), "a %.1f s press on the boar chose it" % HELD_PRESS)
    # Read again: a slow client's camera may still have been settling after the turn.
    at = boar_in_still_view(s, glue.STEP_TIMEOUT) or at
    point_at(s, *at)
    click(LEFT)
    glue.check(boar_chosen(s, glue.STEP_TIMEOUT), "a click on the boar at %s did not choose it" % (at,))


def hold_key(s, key, start_name, seconds):
    """Holds key until the client has sent start_name, then for seconds more; whether it
    sent it."""
    seen = len(moves(s))
    return glue.held(lambda: glue.xdotool("keydown", key), lambda: glue.xdotool("keyup", key),
                     lambda: first(moves(s)[seen:], start_name), seconds, MESSAGE_TIMEOUT)


def walks_forward(s):
    seen = len(moves(s))
    hold_key(s, sample_world.key_of("MOVEFORWARD").lower(), "MSG_MOVE_START_FORWARD", WALK_SECONDS)
    found = moves_after(s, seen, ["MSG_MOVE_START_FORWARD", "MSG_MOVE_STOP"])
    start, stop = first(found, "MSG_MOVE_START_FORWARD"), first(found, "MSG_MOVE_STOP")
    if not glue.check(start and stop and stop[1] > start[1], "W sent %s" % [m[0] for m in found]):
        return
    facing = start[6]
    walked = (stop[3] - start[3]) * math.cos(facing) + (stop[4] - start[4]) * math.sin(facing)
    # The client stamps the key's down and up as it sees them, which a loaded machine
    # delays: the distance is checked against the time the messages carry. The key went
    # up a hold after the start was sent, so the client cannot have seen it sooner.
    held = (stop[1] - start[1]) / 1000.0
    glue.check(held >= WALK_SECONDS - STAMP_SLACK,
               "W held %.1f s after its start is %.2f s between its messages" % (WALK_SECONDS, held))
    expected = WALK_YARDS * held / WALK_SECONDS
    # A sanitized build draws frames longer than the movement's longest step: there the
    # walk may fall short by all that the steps cut off.
    least = expected if glue.TIME_SCALE == 1 else WALK_YARDS * min(held, MOVE_STEP_SECONDS) / WALK_SECONDS
    glue.check(least - WALK_SLACK <= walked <= expected + WALK_SLACK,
               "W held %.2f s walked %.2f yards along the facing %.2f (x by %.2f; %.2f expected, at least %.2f)"
               % (held, walked, facing, stop[3] - start[3], expected, least))


def turns(s, binding, start_name, sign):
    """The facing after the turn's stop, or None."""
    seen = len(moves(s))
    key = sample_world.key_of(binding).lower()
    hold_key(s, key, start_name, TURN_SECONDS)
    found = moves_after(s, seen, [start_name, "MSG_MOVE_STOP_TURN"])
    start, stop = first(found, start_name), first(found, "MSG_MOVE_STOP_TURN")
    if not glue.check(start and stop, "%s sent %s" % (key, [m[0] for m in found])):
        return None
    held = (stop[1] - start[1]) / 1000.0
    expected = TURN_RATE * held
    least = TURN_RATE * min(held, MOVE_STEP_SECONDS)
    # Compared modulo a whole turn: a key seen held long may turn past half of one.
    off = (sign * (stop[6] - start[6]) - expected + math.pi) % (2 * math.pi) - math.pi
    glue.check(held >= TURN_SECONDS - STAMP_SLACK and least - expected - TURN_SLACK <= off <= TURN_SLACK,
               "%s held %.2f s after its start turned the facing by %.2f in the %.2f s between its messages "
               "(%.2f expected, at least %.2f)" % (key, TURN_SECONDS, expected + off, held, expected, least))
    return stop[6]


def before_tap(found):
    """The messages before the first MSG_MOVE_START_FORWARD: a W tap's messages follow
    all those of the input before it, so they are in once the tap's are."""
    starts = [i for i, m in enumerate(found) if m[0] == "MSG_MOVE_START_FORWARD"]
    return found[:starts[0]] if starts else found


def facing_now(s):
    """The facing a short W tap sends, or None."""
    seen = len(moves(s))
    hold_key(s, sample_world.key_of("MOVEFORWARD").lower(), "MSG_MOVE_START_FORWARD", 0.0)
    start = first(moves_after(s, seen, ["MSG_MOVE_START_FORWARD", "MSG_MOVE_STOP"]), "MSG_MOVE_START_FORWARD")
    return start[6] if start else None


def turned_by(before, after):
    """Radians turned to the right (clockwise: the facing falls) from before to after."""
    return (before - after + math.pi) % (2 * math.pi) - math.pi


def steers(s):
    """The right button turns the character with the camera: facings on the way, the
    whole drag times the mouse-look factor when it ends."""
    before = facing_now(s)
    point_at(s, *centre(s))
    seen = len(moves(s))
    drag(RIGHT, DRAG_PIXELS, DRAG_STEPS)
    after = facing_now(s)
    facings = [m[6] for m in before_tap(moves(s)[seen:]) if m[0] == "MSG_MOVE_SET_FACING"]
    if not glue.check(facings and before is not None and after is not None,
                      "a right-button drag sent %d MSG_MOVE_SET_FACING (facing %s, then %s)"
                      % (len(facings), before, after)):
        return
    expected = DRAG_PIXELS * MOUSE_LOOK_PER_PIXEL
    turned = turned_by(before, after)
    glue.check(abs(turned - expected) <= MOUSE_LOOK_SLACK * expected,
               "a %d pixel right-button drag turned the facing by %.3f (%.3f expected)"
               % (DRAG_PIXELS, turned, expected))
    last = turned_by(before, facings[-1])
    glue.check(-0.01 < turned - last < FACING_SENT_STEP + 0.01,
               "the last MSG_MOVE_SET_FACING of the drag turned %.3f of %.3f" % (last, turned))


def looks_around(s):
    """The left button turns the camera alone: the picture while it is held differs
    from one before it far more than two pictures without input do."""
    point_at(s, *centre(s))
    time.sleep(1.0)
    first_still = s.window_picture("look-still")
    time.sleep(0.6)
    still = s.window_picture("look-before")
    seen = len(moves(s))
    area = still.width * still.height
    moving = world.changed(first_still, still) / area

    def looked(image):
        return world.changed(still, image) / area >= max(LOOK_CHANGED, LOOK_OVER_STILL * moving)
    # Read while the button is held, once the turned view is drawn.
    turned = drag(LEFT, DRAG_PIXELS, DRAG_STEPS, lambda: s.picture_until("look-held", looked))
    changed = world.changed(still, turned) / area
    glue.check(changed >= max(LOOK_CHANGED, LOOK_OVER_STILL * moving),
               "a left-button drag changed only %.1f %% of the picture (%.1f %% without input)"
               % (100 * changed, 100 * moving))
    facing_now(s)
    facings = [m for m in before_tap(moves(s)[seen:]) if m[0] == "MSG_MOVE_SET_FACING"]
    glue.check(not facings, "a left-button drag sent %d MSG_MOVE_SET_FACING" % len(facings))


def walk_ended(s, seen):
    """Whether the walk begun after the first seen messages has stopped and stayed
    still for a while: a walk to a point a yard off stops and starts again as it turns
    (the point swings round faster than the player turns), each stop soon followed by
    another facing."""
    last = []

    def still():
        found = moves(s)[seen:]
        if not found or found[-1][0] != "MSG_MOVE_STOP":
            last[:] = []
            return False
        if not last or last[0] != len(found):
            last[:] = [len(found), time.monotonic()]
        return time.monotonic() - last[1] >= WALK_STILL
    return glue.wait_for(still, WALK_END_TIMEOUT, interval=0.1)


def selections(s):
    """How many targets the server has heard chosen so far."""
    return open(s.server_log).read().count("combat: selection ") if os.path.exists(s.server_log) else 0


def walks_to_click(s):
    """With AutoInteract on, a right click on the ground walks the player there with no
    key held. The walk goes on until the player arrives, even across a teleport: a W
    tap ends whatever is left of it."""
    # From the spawn, facing the village: where the walks before it ended hangs on how
    # long a loaded machine let the keys be seen, and the camera could stand over the
    # dying creature, which then lies under every point of the ground below it.
    if not world.cued(s, "spawn", "the spawn"):
        return
    world.console(s, "AutoInteract 1")
    cx, cy = centre(s)
    seen = len(moves(s))
    # Seven eighths down: grass between the camera and the player, a few yards behind
    # it. Nearer (three quarters down) the point could fall within the half yard where
    # a walk to a point has arrived before it starts, when the camera sits close.
    # A unit may stand there (the dying creature lies where it fell, and lying near the
    # camera it covers a good part of the row): the first of four points the client
    # shows bare ground under, or the first once a passing unit has walked on. They lie
    # right of the middle: on the left the chat window takes the click, and the pointer
    # over it shows no unit either.
    points = [(cx + dx, cy * 7 // 4) for dx in (0, cx // 4, cx // 2, cx * 3 // 4)]
    bare = None
    for point in points:
        point_at(s, *point)
        if world.pointed_at(s) == "nothing":
            bare = point
            break
    if bare is None:
        point_at(s, *points[0])
        if not glue.check(world.wait_pointing_at(s, "nothing"), "units stood under every point of the ground tried"):
            return
    seen, chosen = len(moves(s)), selections(s)
    click(RIGHT)
    found = moves_after(s, seen, ["MSG_MOVE_START_FORWARD", "MSG_MOVE_STOP"], glue.STEP_TIMEOUT)
    if not glue.check(selections(s) == chosen, "the right click on the ground chose a unit"):
        return
    start = first(found, "MSG_MOVE_START_FORWARD")
    if not glue.check(start and first(found, "MSG_MOVE_STOP"),
                      "a right click on the ground sent %s" % [m[0] for m in found]):
        return
    walk_ended(s, seen)
    stops = [m for m in moves(s)[seen:] if m[0] == "MSG_MOVE_STOP"]
    facing_now(s)
    # The point lies between the camera and the player: the player turns to it, walks
    # and stops there.
    walked = math.hypot(stops[-1][3] - start[3], stops[-1][4] - start[4])
    glue.check(walked >= WALKED_TO_CLICK, "the walk to the clicked point covered only %.2f yards" % walked)


def count(image, colour, slack):
    return sum(1 for row in image.rows for p in row if glue.near(p, colour, slack))


def paler(image, other, still):
    """Pixels of a picture paler than the same pixels of another of the same view in
    every channel, where the view holds still: a pale speck over the water's dark fog,
    not the breath's green puff, the surface's moving blue or a unit's idle motion."""
    return sum(1 for ra, rb, rs in zip(image.rows, other.rows, still) for p, q, k in zip(ra, rb, rs)
               if k and all(x >= y + PALER for x, y in zip(p, q)))


def holding_still(image, other):
    """Per pixel, whether two pictures of one view agree within PALER in every channel."""
    return [[all(abs(x - y) < PALER for x, y in zip(p, q)) for p, q in zip(ra, rb)]
            for ra, rb in zip(image.rows, other.rows)]


def specks_under_water(s):
    """On the pond's floor the camera is under the surface: with the particulates off
    the view is bare; on again, specks float in it, pale dots where the bare view was
    dark (summed over pictures, as they drift), and the bare view has next to none of
    its own. Pixels that change between two bare pictures (a unit moving at the edge of
    the view) are left out of both counts."""
    if not world.cued(s, "dive", "the pond's floor"):
        return
    world.console(s, "waterParticulates")
    bare = glue.rect(s.window_picture("no-specks"), *WORLD)
    still = holding_still(bare, glue.rect(s.window_picture("no-specks-again"), *WORLD))
    world.console(s, "waterParticulates")
    found = [0, 0]

    def floating(image):
        view = glue.rect(image, *WORLD)
        found[0] += paler(view, bare, still)
        found[1] += paler(bare, view, still)
        return found[0] >= SPECKS_SEEN and found[1] * 3 <= found[0]
    s.picture_until("specks", floating)
    shown, own = found
    glue.check(shown >= SPECKS_SEEN and own * 3 <= shown,
               "under the pond's surface the specks showed %d pale pixels over the bare view, which had %d of its own"
               % (shown, own))


def release(s):
    """RepopMe, once the client has seen the player's health fall (the server's word that it
    sent it is not the client's); True when the server releases the spirit."""
    if not glue.check(glue.wait_for(lambda: world.answer(s, 'UnitIsDead("player") and "dead" or "alive"') == "dead",
                                    glue.STEP_TIMEOUT, interval=0), "the client never saw the player die"):
        return False
    world.console(s, "script RepopMe()")
    return glue.check(s.server_said("death: the spirit is released"), "RepopMe released no spirit")


def corpse_marked(s):
    """The player dies; RepopMe releases it: the corpse wears the shirt on the ground
    beside the ghost, and the minimap marks where it lies."""
    def mark(image):
        return count(glue.rect(image, *MINIMAP), CORPSE_MARK, MARK_SLACK)
    before = mark(s.window_picture("alive"))
    s.cue("die")
    if not glue.check(s.server_said("death: the player dies"), "the server did not kill the player"):
        return
    if not release(s):
        return

    def dressed(image):
        return shirt_pixels(image, CORPSE_AREA)
    shown = s.picture_until("corpse", lambda image: dressed(image) >= SEEN and mark(image) >= before + MARK_SEEN)
    glue.check(dressed(shown) >= SEEN, "the corpse beside the ghost shows only %d shirt pixels" % dressed(shown))
    glue.check(mark(shown) >= before + MARK_SEEN,
               "the minimap shows %d pixels of the corpse's mark, %d before the death" % (mark(shown), before))


def shirt_pixels(image, area):
    return count(glue.rect(image, *area), SHIRT, SHIRT_SLACK)


def wears_shirt(s):
    """The player's own model wears the shirt its slot holds once the item's record
    has come, as its corpse and the character screens do."""
    shown = s.picture_until("dressed", lambda image: shirt_pixels(image, PLAYER_BACK) >= DRESSED)
    glue.check(shirt_pixels(shown, PLAYER_BACK) >= DRESSED,
               "the player's back shows only %d pixels of its shirt" % shirt_pixels(shown, PLAYER_BACK))


def walk_and_look(s):
    world.entered(s)
    wears_shirt(s)
    # The server roots the player 2 s after the login and lifts it 1 s after the
    # acknowledgement.
    glue.check(s.server_said("unroot acknowledged"), "the server's root was never lifted")
    world.hide_name_plates(s)
    turns(s, "TURNLEFT", "MSG_MOVE_START_TURN_LEFT", 1)
    clicks_target(s)
    # Back by about as much: how far each turn goes follows how long the loaded
    # machine lets the client see the key held, so it is checked against the turn's
    # own times.
    turns(s, "TURNRIGHT", "MSG_MOVE_START_TURN_RIGHT", -1)
    # At the spawn: the door 4 yards ahead swings in front of the camera once the
    # player has walked past it.
    looks_around(s)
    walks_forward(s)
    steers(s)
    walks_to_click(s)
    specks_under_water(s)
    corpse_marked(s)
    s.quit()


def main():
    # Without the steward beside the spawn: a turned view may put it before the boar.
    return world.run_with_bindings(__doc__, "world_view_test", walk_and_look, sys.argv[1:], "no_steward")


if __name__ == "__main__":
    sys.exit(main())
