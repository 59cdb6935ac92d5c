#!/usr/bin/env python3
"""Enters the sample's world through the glue screens, takes the bind-on-pickup ring
from the boar's loot and watches the buff's seconds.

  world_loot_buffs_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server in mode services (one bolt kills
the boar; Tools/TestServer/test_world_services.py and test_world_loot_buffs.py).
Keys and clicks go through the X test extension (xdotool), pictures are X window
dumps (xwd) of the interface frames of Interface/FrameXML:
- ring: Tab targets the boar, 1 casts the bolt that kills it; the loot frame shows
  the money, the tusk and the ring; a click on the ring's slot asks first (the bind
  question appears, nothing is sent), Okay takes it (the server logs the ring's
  slot and gives it);
- buff: the aura the server puts on the player at the login shows its icon at the
  screen's top right with its seconds, which count down.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_services  # noqa: E402
import test_world_loot_buffs as loot_buffs  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
LOOT_FRAME = services.LOOT_FRAME
LOOT_SLOT_3 = (32 + 6, 384 - 84 + 86, 180, 36)  # LootButton3: the ring after the money and the tusk
BIND_FRAME = (32, 384 - 84 + 168 + 8, 192, 56)  # LootBindFrame, below the loot frame
BIND_FACE = ((0.15, 0.05, 0.05), 0.9)  # its backdrop (colour, alpha), as its XML gives it
BIND_OKAY = (32 + 96 - 40, 384 - 84 + 168 + 8 + 56 - 4 - 20, 80, 20)  # LootBindFrameOkay
BUFF_ICON = (1024 - 180 - 292 + 4, 12 + 4, 32, 32)  # BuffButton1's icon
BUFF_SECONDS = (1024 - 180 - 292 + 2, 12 + 4 + 32, 36, 12)  # BuffButton1's seconds


def ring(s):
    world.entered(s)
    services.interface_loaded(s)
    world.select_boar(s)
    s.keys("1")
    if not glue.check(s.server_said("services: loot of the boar (unasked): %d copper, 2 items"
                                    % sample_services.LOOT_MONEY), "the boar died without the ring in its loot"):
        return
    # The window opens once the tusk's and the ring's records are in.
    opened = s.picture_until("loot-open", lambda image: glue.text_pixels(image, LOOT_SLOT_3) > 20)
    glue.check(glue.text_pixels(opened, LOOT_SLOT_3) > 20, "the ring's slot shows no name")
    glue.click(s, LOOT_SLOT_3)
    glue.check(not glue.face_shown(opened, BIND_FRAME, BIND_FACE), "a bind question was there before the click")
    asked = s.picture_until("bind-asked", lambda image: glue.face_shown(image, BIND_FRAME, BIND_FACE))
    share = glue.face_share(asked, BIND_FRAME, BIND_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the bind question did not appear (%.2f of its place shows its face)" % share)
    glue.check(not s.server_said("services: autostore loot slot %d" % loot_buffs.RING_LOOT_SLOT, timeout=0.5),
               "the ring was asked for before the question was answered")
    glue.click(s, BIND_OKAY)
    glue.check(s.server_said("services: autostore loot slot %d" % loot_buffs.RING_LOOT_SLOT),
               "Okay sent no autostore request of the ring's slot")
    glue.check(s.server_said("services: loot slot %d: the ring taken" % loot_buffs.RING_LOOT_SLOT),
               "the server did not give the ring")
    s.quit()


def buff(s):
    world.entered(s)
    glue.check(s.server_said("loot_buffs: aura %d in slot %d" % (loot_buffs.AURA_SPELL, loot_buffs.AURA_SLOT)),
               "the server put no aura on the player")
    services.interface_loaded(s)

    def icon(image):
        return sum(1 for row in glue.rect(image, *BUFF_ICON).rows for p in row if max(p) > 60) > 200
    first = s.picture_until("buff", lambda image: icon(image) and glue.text_pixels(image, BUFF_SECONDS) > 10)
    glue.check(icon(first), "the buff shows no icon")
    glue.check(glue.text_pixels(first, BUFF_SECONDS) > 10, "the buff shows no seconds")
    later = s.picture_until("buff-later", lambda image: services.changed_share(first, image, BUFF_SECONDS) > 0)
    glue.check(services.changed_share(first, later, BUFF_SECONDS) > 0, "the buff's seconds did not count down")
    s.quit()


CASES = {"ring": (ring, "services"), "buff": (buff, "services")}


def main():
    return world.run_cases(__doc__, "world_loot_buffs_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
