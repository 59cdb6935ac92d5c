#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, opens the world map and flies
from the steward's flight map.

  world_maps_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode world (the steward and its
flight nodes: Tools/TestServer/test_world_maps.py). Keys and clicks go through the X
test extension (xdotool, with the sample's DefaultBindings.ktf), pictures are X
window dumps (xwd) of the interface frames of Interface/FrameXML:
- worldmap: M shows the world map at the player's zone (the frame's backdrop covers
  its list's place and its title names the zone); its zoom-out button lists the continent's zones;
- taxi: a right click on the steward (within reach beside the spawn) opens its gossip,
  whose first option (the flight master's) asks for its flight nodes (the server logs
  the option) and the flight map appears; a click on the hut's hollow's node sends
  CMSG_ACTIVATETAXI (the server logs the flight master and both nodes).
"""
import math
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_screens  # noqa: E402
import sample_units  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as steward_screen  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
# WorldMapFrame, at the top middle: its top below the player frame, its portrait and
# the party frame, which its own place would cover (UIParent.lua).
MAP_TOP = 214
WORLD_MAP = ((1024 - 672) // 2, MAP_TOP, 672, 364)
WORLD_MAP_PICTURE = (WORLD_MAP[0] + 8, MAP_TOP + 22, 501, 334)
WORLD_MAP_TITLE = (WORLD_MAP[0] + 10, MAP_TOP + 2, 400, 18)
WORLD_MAP_ZONE_1 = (WORLD_MAP[0] + 514, MAP_TOP + 22, 150, 18)
WORLD_MAP_ZOOM_OUT = (WORLD_MAP[0] + 514, MAP_TOP + 364 - 8 - 18, 150, 18)
PICTURE_GREEN = (64, 140, 51)
TAXI_FRAME = ((1024 - 400) // 2, (768 - 440) // 2, 400, 440)  # TaxiFrame, in the middle
TAXI_MAP = (TAXI_FRAME[0] + 8, TAXI_FRAME[1] + 24, 384, 384)
# Each window counts as shown once its backdrop (colour, alpha; its XML's) covers a part
# of its place its pictures leave free: the world map's list beside the map, the flight
# map's title line above it.
WORLD_MAP_WINDOW = ((WORLD_MAP[0] + 512, MAP_TOP + 22, 156, 334), ((0.08, 0.06, 0.02), 0.9))
TAXI_WINDOW = ((TAXI_FRAME[0], TAXI_FRAME[1], 400, 24), ((0.05, 0.08, 0.12), 0.9))
# The sample's flight nodes (SampleTables.cpp, SamplePanelMapTables.cpp): x, y.
NODES = {1: (-266.6, -266.6), 2: (-226.6, -276.6), 3: (266.6, -266.6)}
# The test world's stand-in steward, 3 yards to the right of the spawn (within an NPC
# window's 5.5 yards), wears the pet's look, which no unit near the spawn has.
# The steward wears the pet's look, each model in its flat colour.
STEWARD = sample_units.rgb(sample_screens.PET_COLOUR)
GOSSIP_LINE_1 = (512 - 160 + 10, 80 + 76, 300, 18)  # GossipTitleButton1: the flight master


def golden(p):
    """A pixel of the gold title letters over the frame's dark top."""
    return p[0] > 120 and p[1] > 90 and p[2] < 80


def share_near(image, area, colour):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, colour, 40)) / max(1, len(pixels))


def interface_loaded(s):
    errors = [line for line in s.read("Logs", "FrameXML.log").splitlines() if "rror" in line]
    glue.check(not errors, "the interface's errors: %s" % errors[:5])


def node_button(node):
    """The layout rectangle of a node's button, as the taxi map places it: the nodes'
    box widened by a tenth a side, squared, x from the west, y from the bottom."""
    xs, ys = [x for x, _ in NODES.values()], [y for _, y in NODES.values()]
    box = [min(xs), max(xs), min(ys), max(ys)]
    pad_x, pad_y = (box[1] - box[0]) * 0.1, (box[3] - box[2]) * 0.1
    box = [box[0] - pad_x, box[1] + pad_x, box[2] - pad_y, box[3] + pad_y]
    side = max(box[1] - box[0], box[3] - box[2])
    grow_x, grow_y = (side - (box[1] - box[0])) / 2, (side - (box[3] - box[2])) / 2
    min_x, max_y = box[0] - grow_x, box[3] + grow_y
    x, y = NODES[node]
    map_x, map_y = (max_y - y) / side, (x - min_x) / side
    cx, cy = TAXI_MAP[0] + map_x * 384, TAXI_MAP[1] + 384 - map_y * 384
    return (cx - 6, cy - 6, 12, 12)


def world_map(s):
    world.entered(s)
    interface_loaded(s)
    before = s.window_picture("before-map")
    glue.check(not glue.face_shown(before, *WORLD_MAP_WINDOW), "a world map was there before M")
    s.keys("m")
    def gold_pixels(image):
        return sum(1 for row in glue.rect(image, *WORLD_MAP_TITLE).rows for p in row if golden(p))
    # The map's picture and its title come a frame or more after the frame.
    shown = s.picture_until("map-open", lambda image: glue.face_shown(image, *WORLD_MAP_WINDOW)
                            and share_near(image, WORLD_MAP_PICTURE, PICTURE_GREEN) >= 0.5 and gold_pixels(image) > 10)
    share = glue.face_share(shown, *WORLD_MAP_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "M showed no world map (%.2f of its place shows its face)" % share)
    green = share_near(shown, WORLD_MAP_PICTURE, PICTURE_GREEN)
    glue.check(green >= 0.5, "the map's picture is not drawn (%.2f of it green)" % green)
    gold = gold_pixels(shown)
    glue.check(gold > 10, "the world map's title shows no zone (%d gold pixels)" % gold)
    glue.click(s, WORLD_MAP_ZOOM_OUT)
    zones = s.picture_until("map-continent", lambda image: glue.text_pixels(image, WORLD_MAP_ZONE_1) > 20)
    glue.check(glue.text_pixels(zones, WORLD_MAP_ZONE_1) > 20, "the continent's view lists no zone")
    s.keys("m")
    hidden = s.picture_until("map-hidden", lambda image: not glue.face_shown(image, *WORLD_MAP_WINDOW))
    share = glue.face_share(hidden, *WORLD_MAP_WINDOW)
    glue.check(share < glue.FACE_SHOWN, "M did not hide the world map (%.2f of its place shows its face)" % share)
    s.quit()


def steward_on_screen(s):
    """The middle of the steward's pixels in the window's right half, or None."""
    image = s.window_picture("steward")
    points = [(x, y) for y, row in enumerate(image.rows) for x, p in enumerate(row)
              if x > image.width // 2 and glue.near(p, STEWARD, 16)]
    if len(points) < 20:
        return None
    xs, ys = sorted(x for x, _ in points), sorted(y for _, y in points)
    return xs[len(xs) // 2], ys[len(ys) // 2]


def taxi(s):
    world.entered(s)
    interface_loaded(s)
    # The name plates over units would take the click.
    world.hide_name_plates(s)
    at = glue.wait_for(lambda: steward_on_screen(s), glue.STEP_TIMEOUT)
    if not glue.check(at, "the steward is not in sight"):
        return
    before = s.window_picture("before-taxi")
    glue.xdotool("mousemove", "--window", s.window, str(at[0]), str(at[1]))
    time.sleep(0.3)
    glue.xdotool("click", "3")
    if not glue.check(s.server_said("quests: gossip hello %#x" % 0xF130000D05000101),
                      "the right click on the steward (%d, %d) sent no gossip hello" % at):
        return
    talk = steward_screen.gossip_shown(s, before)
    glue.check(not glue.face_shown(talk, *TAXI_WINDOW), "a flight map was there before the flight option")
    glue.click(s, GOSSIP_LINE_1)
    if not glue.check(s.server_said("maps: gossip option 0 of the steward"),
                      "the gossip's flight option asked for no flight nodes"):
        return
    opened = s.picture_until("taxi-open", lambda image: glue.face_shown(image, *TAXI_WINDOW))
    share = glue.face_share(opened, *TAXI_WINDOW)
    glue.check(share >= glue.FACE_SHOWN, "the flight map did not appear (%.2f of its place shows its face)" % share)
    glue.click(s, node_button(2))
    glue.check(s.server_said("maps: activate taxi: flight master %#x, from node 1 to node 2" % 0xF130000D05000101),
               "the node's click sent no flight request")
    s.quit()


CASES = {"worldmap": (world_map, "world"), "taxi": (taxi, "world")}


def main():
    return world.run_cases(__doc__, "world_maps_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
