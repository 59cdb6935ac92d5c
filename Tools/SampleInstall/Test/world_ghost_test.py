#!/usr/bin/env python3
"""Enters the sample's world and meets what a death, a ghost and an impossible place
bring, and the steward's mark over its head.

  world_ghost_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does; clicks and keys go through the X test extension
(xdotool), pictures are X window dumps (xwd):
- steward_icon (mode steward_late): the steward, arriving ahead of the spawn at the
  cue, is asked for its quest and flight statuses (Tools/TestServer/
  test_world_quests.py); the flight master of a node the player knows, it wears the
  green talk icon over its head, which shows once a click has chosen it (as its name
  would);
- death_at_the_steward (mode steward_late): the steward's talk is open (as
  world_quest_test.py opens it) when the player dies where it stands (cue die_here):
  the talk closes, and the client asks the steward for its quest status again (the
  server logs a query after the death);
- ghost_world (mode no_steward): the player dies and RepopMe releases its spirit:
  the ghost's sky, the sample's death clouds, fills the top rows in place of the noon
  blue, seen through the ghost's full-screen effect (the sample's pixel shaders: the
  clouds' colour toned and glowing as sample_shaders.ghost_look says, not their own),
  and the ground darkens under the ghost's light; at the cue resurrect the ghost lives
  again and the noon sky comes back, untoned;
- below_map_alone (mode no_steward): the server puts the player under the ground (cue
  under_map), where it falls with no key pressed; once its place is impossible (below
  the map's floor) the client tells the server its place with a heartbeat, and the
  server returns it to the spawn, where it lands and the ground shows again.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_shaders  # noqa: E402
import sample_unit_models  # noqa: E402
import sample_units  # noqa: E402
import sample_world  # noqa: E402
import test_world_quests as quests  # noqa: E402
import world_display_test as world  # noqa: E402
import world_fight_test as fight  # noqa: E402
import world_quest_test as steward  # noqa: E402
import world_view_test as view  # noqa: E402

SPAWN = sample_world.SPAWN
STEWARD = "%#x" % quests.STEWARD_GUID
STATUS_QUERY = "quests: quest giver status query " + STEWARD
# The known flight master's talk icon (TalkToMeGreen), unshaded, and how many of its
# pixels the click adds.
ICON_GREEN = sample_units.rgb(0x40D040)
ICON_SEEN = 20
TAXI_STATUS_QUERY = "maps: taxi node status query " + STEWARD

# The ghost's sky: its colour in the top rows through the ghost's effect, and how much
# darker the lower half is.
CLOUDS = sample_shaders.ghost_look(sample_units.rgb(sample_unit_models.DEATH_CLOUDS_COLOUR))
CLOUDS_SHARE = 0.8
DARKER = 0.8
# What moves near the spawn, as the ghost's effect shows it (a figure's darkest colour
# untoned lies as near the toned clouds as they lie to the clouds themselves).
GHOST_MOVING = [sample_shaders.ghost_look(colour) for colour in world.MOVING]


def icon_pixels(image):
    return sum(1 for row in image.rows for p in row if glue.near(p, ICON_GREEN, 24) and p[1] - p[0] >= 110)


def left_click(s, point):
    glue.xdotool("mousemove", "--window", s.window, str(point[0]), str(point[1]))
    glue.check(world.wait_pointing_at(s, quests.STEWARD_NAME), "the pointer never showed the steward under it")
    glue.xdotool("mousedown", "1", "sleep", "0.1", "mouseup", "1")
    glue.xdotool("mousemove", "1270", "1010")


def steward_arrival(s):
    """In the world with the name plates hidden, the picture and the window place of the
    steward once it has arrived (None, None when not seen)."""
    world.entered(s)
    world.hide_name_plates(s)
    # The pointer rests on the chat, so the arriving steward is never pointed at (pale, with
    # its tooltip) from where the case before left it.
    glue.xdotool("mousemove", "--window", s.window, "100", "400")
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(steward.steward_arrived(s), "the steward never arrived"):
        return None, None
    arrived, point = steward.steward_arrival(s, befores)
    glue.check(point, "the steward's arrival changed no pixels in the view's middle")
    return arrived, point


def steward_icon(s):
    arrived, point = steward_arrival(s)
    if not point:
        return
    glue.check(s.server_said(TAXI_STATUS_QUERY), "the client never asked the steward for its flight status")
    before = icon_pixels(s.window_picture("unchosen"))
    left_click(s, point)
    if not glue.check(s.server_said("combat: selection " + STEWARD), "the click did not choose the steward"):
        return
    shown = s.picture_until("icon", lambda image: icon_pixels(image) >= before + ICON_SEEN)
    glue.check(icon_pixels(shown) >= before + ICON_SEEN, "the chosen steward shows %d pixels of its green icon, %d "
               "before" % (icon_pixels(shown), before))
    s.quit()


def log_text(s):
    return open(s.server_log).read() if os.path.exists(s.server_log) else ""


def death_at_the_steward(s):
    arrived, point = steward_arrival(s)
    if not point:
        return
    if not glue.check(steward.right_click_heard(s, point, "quests: gossip hello " + STEWARD),
                      "the right click on the steward sent no gossip hello"):
        return
    if not glue.face_shown(steward.gossip_shown(s, arrived), *steward.GOSSIP_WINDOW):
        return
    s.cue("die_here")
    if not glue.check(s.server_said("death: the player dies where it stands"), "the server did not kill the player"):
        return
    asked = glue.wait_for(lambda: STATUS_QUERY in log_text(s).partition("the player dies where it stands")[2],
                          glue.STEP_TIMEOUT)
    glue.check(asked, "after the death the client did not ask the steward for its quest status")
    # The frame gone, its face leaves its place.
    closed = s.picture_until("talk-closed", lambda image: not glue.face_shown(image, *steward.GOSSIP_WINDOW))
    share = glue.face_share(closed, *steward.GOSSIP_WINDOW)
    glue.check(share < glue.FACE_SHOWN, "the talk stayed open after the death (%.2f of its place shows its face)"
               % share)
    s.quit()


def brightness(image):
    half = image.crop(0, image.height // 2, image.width, image.height - image.height // 2)
    pixels = [p for row in half.rows for p in row]
    return sum(sum(p) for p in pixels) / max(1, 3 * len(pixels))


def clouds(p):
    return glue.near(p, CLOUDS, 30)


def ghost_sky_share(window, test):
    """world.sky_share through the ghost's effect: the moving things' colours toned too."""
    pixels = [p for row in world.top_rows(window).rows for p in row
              if not any(glue.near(p, colour, 40) for colour in GHOST_MOVING)]
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def ghost_world(s):
    alive = world.entered(s)
    world.sky_at_noon(alive)
    s.cue("die")
    if not glue.check(s.server_said("death: the player dies"), "the server did not kill the player"):
        return
    if not view.release(s):
        return
    lit = brightness(alive)
    ghost = s.picture_until("ghost", lambda image: ghost_sky_share(image, clouds) >= CLOUDS_SHARE
                            and brightness(image) <= DARKER * lit)
    glue.check(ghost_sky_share(ghost, clouds) >= CLOUDS_SHARE, "only %.0f %% of the top rows show the ghost's sky "
               "through its effect" % (100 * ghost_sky_share(ghost, clouds)))
    glue.check(brightness(ghost) <= DARKER * lit, "the ghost's ground is not darker (%.1f, alive %.1f)"
               % (brightness(ghost), lit))
    s.cue("resurrect")
    if not glue.check(s.server_said("death: the ghost is resurrected"), "the server did not resurrect the ghost"):
        return
    back = s.picture_until("alive-again", lambda image: world.sky_share(image, world.sky_blue) >= 0.5)
    world.sky_at_noon(back)
    s.quit()


def below_map_alone(s):
    world.entered(s)
    s.cue("under_map")
    if not glue.check(s.server_said("the player is put under the map"), "the server did not take the cue"):
        return
    if not glue.check(s.server_said("the player fell below the map"), "the falling player never told its place"):
        return
    told = [m for m in view.moves(s) if m[5] < SPAWN["z"] - 100.0]
    glue.check(told and told[0][0] == "MSG_MOVE_HEARTBEAT", "the first place below the map came with %s, not a "
               "heartbeat" % (told[0][0] if told else "nothing"))
    glue.check(s.server_said("return to the spawn acknowledged"), "the client did not take the return to the spawn")
    glue.check(glue.wait_for(lambda: fight.landed(s), glue.STEP_TIMEOUT), "the player did not land after the return")
    back = s.picture_until("back-at-spawn", world.world_shown)
    glue.check(world.world_shown(back), "the ground did not come back after the return (%.2f of the lower half)"
               % world.lower_terrain(back))
    s.quit()


CASES = {"steward_icon": (steward_icon, "steward_late"), "death_at_the_steward": (death_at_the_steward, "steward_late"),
         "ghost_world": (ghost_world, "no_steward"), "below_map_alone": (below_map_alone, "no_steward")}


def main():
    return world.run_cases(__doc__, "world_ghost_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
