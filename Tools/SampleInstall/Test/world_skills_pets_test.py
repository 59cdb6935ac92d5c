#!/usr/bin/env python3
"""Enters the sample's world and shows the pet's bar, the stable, the skill window and
the talent window.

  world_skills_pets_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_quest_test.py does, with the test server in mode steward_late
(Tools/TestServer/test_world_skills_pets.py gives the player a pet with its bar, two
skills and free skill points; the steward's option 5 is the stable master):
- the pet bar: the server's SMSG_PET_SPELLS draws the bar's ten buttons above the
  action bar, its two spells with their icons;
- the stable: a right click on the arriving steward opens its gossip, its stable
  master line (option 5) asks for the stable (the server logs it) and the stable
  window lists the pet with the player and two stabled pets and says how to swap
  them; a stabled pet dragged onto the pet with the player sends CMSG_STABLE_SWAP_PET
  (the server logs its number), and Stable sends CMSG_STABLE_PET;
- K shows the skill window; a click on its first skill adds a skill-up and Accept sends
  CMSG_SKILL_BUY_RANK (the server logs the pair);
- N shows the talent window with three talents; a click on the first sends
  CMSG_LEARN_TALENT for its first rank (the server logs the talent and rank).
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_media  # noqa: E402
import sample_spells  # noqa: E402
import test_world_quests as quests  # noqa: E402
import test_world_skills_pets as sp  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as quest_screen  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
PET_BAR = (512 - 162, 70, 324, 32)  # PetActionBarFrame, at the top middle
GOSSIP_STABLE = (512 - 160 + 10, 80 + 76 + 20 * sp.OPTION_STABLE, 300, 18)  # GossipTitleButton6
STABLE_LIST = (512 - 160 + 8, 80 + 28, 304, 78)  # PetStableSlot0..2
STABLE_SLOT_0 = (512 - 160 + 8, 80 + 28, 304, 24)  # PetStableSlot0: the pet with the player
STABLE_SLOT_1 = (512 - 160 + 8, 80 + 54, 304, 24)  # PetStableSlot1: the first stabled pet
STABLE_HINT = (512 - 160 + 8, 80 + 108, 300, 18)  # PetStableFrameHint
STABLE_BUTTON = (512 - 160 + 8, 80 + 240 - 32 - 18, 72, 18)  # PetStableFrameStableButton
SCALE = 480 / 768.0
SKILL_FRAME = (1024 - 16 - 300, 420, 300, 200)  # SkillFrame
SKILL_LINE_2 = (1024 - 16 - 300 + 8, 420 + 26, 284, 18)  # SkillLine2: the first skill
SKILL_ACCEPT = (1024 - 16 - 8 - 90, 420 + 200 - 6 - 20, 90, 20)  # SkillFrameAccept
TALENT_FRAME = (512 - 130, 430, 260, 130)  # TalentFrame
TALENT_BUTTON_1 = (512 - 130 + 8, 430 + 26, 244, 24)  # TalentButton1
STEWARD = "%#x" % quests.STEWARD_GUID
# The pet's bite and growl wear icons of their own (sample_media.py).
PET_ICONS = (sample_media.spell_icon_colour(sample_spells.SPELL_ICON_BITE),
             sample_media.spell_icon_colour(sample_spells.SPELL_ICON_GROWL))


def stable(s):
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(quest_screen.steward_arrived(s), "the steward never arrived"):
        return False
    # Read once the arrival is drawn.
    arrived = s.picture_until("steward", lambda image: quest_screen.arrival_point(befores, image))
    point = quest_screen.arrival_point(befores, arrived)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return False
    if not glue.check(quest_screen.right_click_heard(s, point, "quests: gossip hello " + STEWARD), "no gossip hello"):
        return False
    quest_screen.gossip_shown(s, arrived)
    glue.click(s, GOSSIP_STABLE)
    if not glue.check(s.server_said("skills pets: gossip option %d" % sp.OPTION_STABLE),
                      "the stable master's line sent no gossip option %d" % sp.OPTION_STABLE):
        return False
    shown = s.picture_until("stable", lambda image: glue.text_pixels(image, STABLE_LIST) > 60)
    glue.check(glue.text_pixels(shown, STABLE_LIST) > 60, "the stable window lists no pets")
    glue.check(letters(shown, STABLE_HINT) > 20, "the stable window does not say how to swap")
    glue.check(letters(shown, STABLE_BUTTON) > 10, "the stable window shows no Stable button")
    drag(s, STABLE_SLOT_1, STABLE_SLOT_0)
    number = sp.STABLE_PETS[1][0]
    glue.check(s.server_said("skills pets: stable swap pet %d" % number),
               "the stabled pet dragged onto the pet with the player sent no swap")
    glue.click(s, STABLE_BUTTON)
    glue.check(s.server_said("skills pets: stable pet at"), "Stable sent no CMSG_STABLE_PET")
    return True


def letters(image, area):
    # Lines drawn white or gold on the dark window.
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] > 120)


def centre(area):
    x, y, w, h = area
    return str(int((x + w / 2) * SCALE)), str(int((y + h / 2) * SCALE))


def drag(s, start, end):
    """The left button held on start while the pointer moves onto end."""
    glue.xdotool("mousemove", "--window", s.window, *centre(start))
    time.sleep(0.5)
    glue.xdotool("mousedown", "1")
    time.sleep(0.3)
    steps = 5
    (x0, y0), (x1, y1) = [tuple(int(v) for v in centre(a)) for a in (start, end)]
    for n in range(1, steps + 1):
        glue.xdotool("mousemove", "--window", s.window, str(x0 + (x1 - x0) * n // steps),
                     str(y0 + (y1 - y0) * n // steps))
        time.sleep(0.1)
    time.sleep(0.3)
    glue.xdotool("mouseup", "1")
    time.sleep(0.3)
    glue.xdotool("mousemove", "1270", "1010")


def skills_talents_and_pets(s):
    world.entered(s)
    glue.check(s.server_said("skills pets: pet spells"), "the server sent no pet bar")
    bar = s.window_picture("pet-bar")
    for colour in PET_ICONS:
        glue.check(glue.count_near(bar, PET_BAR, colour) > 50, "the pet bar shows no spell icon of colour %s"
                   % (colour,))
    if not stable(s):
        return
    s.keys("k")
    skills = s.picture_until("skills", lambda image: glue.text_pixels(image, SKILL_FRAME) > 40)
    glue.check(glue.text_pixels(skills, SKILL_FRAME) > 40, "K drew no skill window")
    glue.click(s, SKILL_LINE_2)
    time.sleep(0.5)
    glue.click(s, SKILL_ACCEPT)
    glue.check(s.server_said("skills pets: skill buy rank: 1 pairs %d+1" % sp.SWORDS),
               "Accept sent no CMSG_SKILL_BUY_RANK of one sword skill-up")
    s.keys("n")
    talents = s.picture_until("talents", lambda image: glue.text_pixels(image, TALENT_FRAME) > 40)
    glue.check(glue.text_pixels(talents, TALENT_FRAME) > 40, "N drew no talent window")
    glue.click(s, TALENT_BUTTON_1)
    glue.check(s.server_said("skills pets: learn talent 6721 rank 0"), "the talent's click sent no CMSG_LEARN_TALENT")
    s.quit()


CASES = {"skills_talents_and_pets": (skills_talents_and_pets, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_skills_pets_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
