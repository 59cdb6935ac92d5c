#!/usr/bin/env python3
"""Makes a character on the creation screen and enters the sample's world with it: it
gets the same working panels as the list's ready-made character.

  world_new_character_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh) as world_display_test.py does. Each
case logs in, opens the creation screen, picks the Dwarf (race 2) and the Warrior
(class 1; the ready-made character is a human mage), names and accepts it, and enters
the world with the new character the list chose (the server logs its login with race
2 and class 1) and waits for the end of the cinematic its first login plays. Then, as
the ready-made character's tests drive them:
- panels (mode steward_late): the character has joined "General - Sample Vale" as
  the cinematic ended (the server logs the join), so "/1 hi" speaks there, its echo is
  the chat window's new line and the box is closed (world_chat_test.py's steps); O draws the guild roster's five members; N draws the
  talent window and a click on its first talent sends CMSG_LEARN_TALENT; the
  steward's trainer lists the warrior's own four services under two headers (Arms,
  Defense; not the mage's three) and Train buys the first row under Arms, Overpower (the
  list is sorted by name; world_trainer_test.py's steps);
- recipes: the profession from the spell book opens the trade-skill frame with its
  recipes and Create sends the potion's cast (world_tradeskill_test.py's steps).
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_spells  # noqa: E402
import world_chat_test as chat  # noqa: E402
import world_display_test as world  # noqa: E402
import world_guild_battle_test as guild  # noqa: E402
import world_skills_pets_test as skills  # noqa: E402
import world_tradeskill_test as tradeskill  # noqa: E402
import world_trainer_test as trainer  # noqa: E402

# The creation screen's buttons (Interface/GlueXML/CharacterCreate.xml) in the
# interface's 1024 x 768 units: the second race, the first class.
DWARF, WARRIOR = 2, 1
RACE_BUTTON_2 = (24, 84 + 32 * (DWARF - 1), 150, 28)
CLASS_BUTTON_1 = (24, 416 + 32 * (WARRIOR - 1), 150, 28)
NEW_NAME = "Thorin"
# The roster's first account's characters: Alpha and Beta, then the new one.
NEW_GUID = 0x100000003


def enter_as_new_character(s):
    """Stands in for world_display_test's Enter World: the character is made first."""
    glue.to_character_list(s)
    glue.click(s, glue.CREATE_BUTTON)
    s.picture_until("charcreate", lambda image: glue.share_near(image, glue.CREATE_SCENE, glue.character_colours())
                    > 0.02)
    glue.click(s, RACE_BUTTON_2)
    glue.click(s, CLASS_BUTTON_1)
    glue.click(s, glue.NAME_EDIT)
    s.type(NEW_NAME)
    glue.click(s, glue.CREATE_OKAY)
    glue.check(s.server_said("character create: created %s (40)" % NEW_NAME), "the server did not create %s" % NEW_NAME)
    glue.check(s.server_said("character list: 3 characters"), "the list was not fetched again after the creation")
    # The list takes Enter World once it shows the new character, chosen.
    s.picture_until("created", lambda image: glue.mean(image, glue.THIRD_CHARACTER)[0]
                    > glue.mean(image, glue.THIRD_CHARACTER)[2] + 20)
    time.sleep(0.5)
    s.keys("Return")
    glue.check(s.server_said("character login %#x: race %d, class %d" % (NEW_GUID, DWARF, WARRIOR)),
               "the client did not log the new dwarf warrior in")


def enter_after_cinematic(s):
    """enter_as_new_character, then the cinematic a new character's first login plays
    (the test server's, world_cinematic_test.py's) has ended before the panels are driven."""
    enter_as_new_character(s)
    glue.check(s.server_said("cinematic: complete"), "the new character's first cinematic did not end")


def on_general(s):
    """The first world entry joined the zone's channel 1: "/1 hi" speaks there."""
    if not glue.check(s.server_said("chat: join channel General - Sample Vale"),
                      "the new character joined no General - Sample Vale after the cinematic"):
        return
    for command in chat.PROBE:
        world.console(s, command)
    spoken = chat.read_line(s, "General - Sample Vale] ", lambda: chat.typed(s, "/1 hi"), "/1 hi")
    glue.check(s.server_said("chat: message type 13 language 0 to General - Sample Vale: hi"),
               "/1 hi did not speak in General - Sample Vale")
    glue.check(spoken.endswith("]: hi"), "/1 hi: the echo reads %r" % spoken)


def roster_and_talents(s):
    s.keys("o")
    glue.check(s.server_said("guild: roster request"), "O sent no roster request")
    roster = s.picture_until("roster", lambda image: all(guild.lines_shown(image, guild.GUILD_LINES,
                                                                             guild.GUILD_GREEN)))
    shown = guild.lines_shown(roster, guild.GUILD_LINES, guild.GUILD_GREEN)
    glue.check(all(shown), "the new character's roster does not draw its five lines: %s" % shown)
    s.keys("o")
    s.keys("n")
    talents = s.picture_until("talents", lambda image: glue.text_pixels(image, skills.TALENT_FRAME) > 40)
    glue.check(glue.text_pixels(talents, skills.TALENT_FRAME) > 40, "N drew no talent window")
    glue.click(s, skills.TALENT_BUTTON_1)
    glue.check(s.server_said("skills pets: learn talent 6721 rank 0"),
               "the new character's first talent sent no CMSG_LEARN_TALENT")
    s.keys("n")


def panels(s):
    world.entered(s)
    on_general(s)
    roster_and_talents(s)
    # Sorted by name, Arms' second service (Overpower) is its first row.
    trainer.buy_service(s, headers=2, first_spell=sample_spells.TRAINER_WARRIOR_FIRST_SERVICE + 1)


CASES = {"panels": (panels, "steward_late"), "recipes": (tradeskill.recipes, "world")}


def main():
    world.enter_world = enter_after_cinematic
    return world.run_cases(__doc__, "world_new_character_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
