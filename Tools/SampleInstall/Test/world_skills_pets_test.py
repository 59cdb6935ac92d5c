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
  (the server logs its number), the pet frame's name turns from the old pet's to the
  one taken out (a hook on it says it), and Stable sends CMSG_STABLE_PET;
- K shows the skill window; a click on its first skill adds a skill-up and Accept sends
  CMSG_SKILL_BUY_RANK (the server logs the pair);
- N shows the talent window with three talents in their grid and the points to
  spend; the arrow from Sample Might down to Sample Fury is grey while Might is not
  learnt; Fury's tooltip (under the pointer, and as the client fills it) names its
  rank 0 of 2, the Might point and the five tab points it needs and its first rank's
  description; a click on Might sends CMSG_LEARN_TALENT for its first rank (the
  server logs the talent and rank), and once the server teaches it the arrow turns
  gold, a point less is left and Might's tooltip offers its next rank;
- the character logs out and in again on the same server: the pet frame names the pet
  taken out of the stable, which the server kept.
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
TALENT_BUTTON_1 = (512 - 130 + 8, 430 + 44, 118, 24)  # TalentButton1: Sample Might, tier 1 column 1
TALENT_FURY = (512 - 130 + 8, 430 + 92, 118, 24)  # TalentButton3: tier 2 column 1
TALENT_ARROW = (512 - 130 + 8 + 59 - 6, 430 + 92 - 24, 12, 24)  # between Might and Fury
# TalentFramePoints up to its number, left of where Might's tooltip goes.
TALENT_POINTS = (512 - 130 + 8, 430 + 22, 110, 18)
TALENT_TOOLTIP = (512 - 130 + 8 + 118, 430 + 92 - 40, 120, 60)  # right of Fury, where its tooltip goes
ARROW_GREY, ARROW_GOLD = (128, 128, 128), (255, 209, 0)
ARROW_PIXELS = 8
SAID = "chat: message type 0 language 0: said "
# Once the pet frame's name holds the stabled pet's, a hook on it says the name.
PET_NAMED = "chat: message type 0 language 0: petname "
PET_NAME_HOOK = ("script PN_SET = PetFrameName.SetText",
                 'script function PN_SEE(t) if not PN_SEEN and string.find(t, "%s", 1, 1) then PN_SEEN = 1 '
                 'SendChatMessage("petname " .. t, "SAY") end end' % sp.STABLED_NAME,
                 "script function PetFrameName:SetText(t) PN_SET(self, t) if t then PN_SEE(t) end end")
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
    arrived, point = quest_screen.steward_arrival(s, befores)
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
    named = said(s, "PetFrameName:GetText()") or ""
    glue.check(named.startswith(sp.PET_NAME), "before the swap the pet frame reads %r" % named)
    for command in PET_NAME_HOOK:
        world.console(s, command)
    drag(s, STABLE_SLOT_1, STABLE_SLOT_0)
    number = sp.STABLE_PETS[1][0]
    glue.check(s.server_said("skills pets: stable swap pet %d" % number),
               "the stabled pet dragged onto the pet with the player sent no swap")
    if not s.server_said(PET_NAMED + sp.STABLED_NAME):
        glue.check(False, "after the swap the pet frame does not name %r: it reads %r"
                   % (sp.STABLED_NAME, said(s, "PetFrameName:GetText()")))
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
    talent_tree(s, talents)
    if world.log_out_and_in(s):
        name = 'PetFrameName:GetText() or "nothing"'
        if not glue.wait_for(lambda: (said(s, name) or "").startswith(sp.STABLED_NAME), glue.STEP_TIMEOUT):
            glue.check(False, "after logging out and in the pet frame reads %r, not the swapped pet's %r"
                       % (said(s, name), sp.STABLED_NAME))
    s.quit()


def said(s, expression):
    """The text of a script expression as the console's script says it in a chat line."""
    log = lambda: open(s.server_log).read() if os.path.exists(s.server_log) else ""
    asked = log().count(SAID)
    world.console(s, 'script SendChatMessage("said " .. (%s), "SAY")' % expression)
    if not glue.wait_for(lambda: log().count(SAID) > asked, glue.STEP_TIMEOUT):
        return None
    return log().rsplit(SAID, 1)[1].split("\n", 1)[0]


def arrow(image, colour):
    return glue.count_near(image, TALENT_ARROW, colour) >= ARROW_PIXELS


def talent_tree(s, talents):
    """The grid's arrow, the points, the tooltips and a rank learnt."""
    points = sp.SKILLS_PETS_TALENT_POINTS
    glue.check(said(s, "TalentFramePoints:GetText()") == "Talent points: %d" % points,
               "the window shows no %d points to spend" % points)
    grey = s.picture_until("talent-arrow", lambda image: arrow(image, ARROW_GREY))
    glue.check(arrow(grey, ARROW_GREY) and not arrow(grey, ARROW_GOLD), "no grey arrow from Might down to Fury")
    fury = world.tooltip_lines(s, "SetTalent(1, 3)")
    for line in ("Sample Fury/", "/Rank 0/2/", "/Requires 1 point in Sample Might/",
                 "/Requires 5 points in Sample Arms/", "/Attacks a little faster./"):
        glue.check(line in "/" + fury, "Fury's tooltip has no %r: %r" % (line, fury))
    glue.check("Click to learn" not in fury, "Fury's tooltip offers a talent it cannot learn: %r" % fury)
    before = s.window_picture("before-fury-tooltip")
    glue.xdotool("mousemove", "--window", s.window, *centre(TALENT_FURY))
    hover = s.picture_until("fury-tooltip", lambda image: glue.changed_pixels(before, image, TALENT_TOOLTIP) > 200)
    glue.check(glue.changed_pixels(before, hover, TALENT_TOOLTIP) > 200, "the pointer on Fury shows no tooltip")
    glue.xdotool("mousemove", "1270", "1010")
    before = s.window_picture("before-might")
    glue.click(s, TALENT_BUTTON_1)
    glue.xdotool("mousemove", "1270", "1010")
    glue.check(s.server_said("skills pets: learn talent 6721 rank 0"), "the talent's click sent no CMSG_LEARN_TALENT")
    glue.check(s.server_said("skills pets: learned spell 6731"), "the server taught no Might")
    learnt = s.picture_until("talent-learnt", lambda image: arrow(image, ARROW_GOLD)
                             and glue.changed_pixels(before, image, TALENT_POINTS) > 0)
    glue.check(arrow(learnt, ARROW_GOLD), "the arrow did not turn gold once Might was learnt")
    glue.check(glue.changed_pixels(before, learnt, TALENT_POINTS) > 0, "the points line did not change")
    glue.check(said(s, "TalentFramePoints:GetText()") == "Talent points: %d" % (points - 1),
               "the window does not show %d points left" % (points - 1))
    might = world.tooltip_lines(s, "SetTalent(1, 1)")
    for line in ("Sample Might/", "/Rank 1/3/", "/Strikes a little harder./", "/Next rank:/", "/Strikes harder./",
                 "/Click to learn/"):
        glue.check(line in "/" + might, "Might's tooltip has no %r: %r" % (line, might))


CASES = {"skills_talents_and_pets": (skills_talents_and_pets, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_skills_pets_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
