#!/usr/bin/env python3
"""The guild roster, the registrar's charter, the battlemaster's list and the mirror
player's duel, on the sample's world.

  world_guild_battle_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_quest_test.py does, with the test server in mode steward_late (the steward is
found by the pixels its arrival changes; Tools/TestServer/test_world_guild.py answers
the guild's requests):
- O shows the roster (GuildFrame): its five member lines drawn (the highest rank
  index first); a click on the last (the founder, Alder) selects it (its bar alone
  turns gold) and shows its public and officer notes below the lines; a click on
  the third (Birch) selects it, with no note; Note sends CMSG_GUILD_SET_PUBLIC_NOTE
  for Birch (the server logs the member and the note), whose new note the roster the
  server sends again shows;
- the steward's registrar option shows the charter offer (GuildRegistrarFrame) with
  its name box, which takes the typed guild name; Buy sends CMSG_PETITION_BUY (logged
  with that name), the client asks for the signed charter's record once and the
  charter's window (PetitionFrame) opens with its title and the mirror's signature;
- the steward's battlemaster option shows two battlefield lines (BattlefieldFrame);
  a click selects the second and Join joins its instance (logged), which brings the
  win's message box ("PvP Won!") and makes the mirror player challenge: the duel
  dialog appears (DuelFrame) naming the mirror (its text, said on the console's
  script, reaches the server's chat log), Accept sends CMSG_DUEL_ACCEPTED (logged)
  and the winner's line reaches the chat;
- tabard: the steward's tabard option (logged) opens the designer (TabardFrame) with
  the player's model in it; the background's forward button recolours the tabard on
  the model: far more of the model's pixels change than its idle motion moves.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "TestServer"))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import test_world_guild as guild  # noqa: E402
import test_world_quests as quests  # noqa: E402
import world_display_test as world  # noqa: E402
import world_quest_test as steward  # noqa: E402

# The frames of Interface/FrameXML in the interface's 1024 x 768 units (y downwards).
# A left panel's top: below the player frame, its portrait and the party frame (UIParent.lua).
LEFT_TOP = 214
GUILD_FRAME = (16, LEFT_TOP, 320, 200)
GUILD_LINES = [(22, LEFT_TOP + 24 + 20 * n, 308, 18) for n in range(5)]
GUILD_NOTE = (22, LEFT_TOP + 200 - 8 - 18, 72, 18)
GUILD_GREEN = (25, 115, 38)
GUILD_GOLD = (153, 115, 25)  # the selected line's bar
# The selected member's notes below the lines (their texts, right of their labels).
GUILD_PUBLIC_NOTE = (22 + 96, LEFT_TOP + 128, 212, 18)
GUILD_OFFICER_NOTE = (22 + 96, LEFT_TOP + 148, 212, 18)
NOTE_LETTERS = 10
GOSSIP_REGISTRAR = (512 - 160 + 10, 80 + 76 + 20 * quests.OPTION_REGISTRAR, 300, 18)
GOSSIP_BATTLEMASTER = (512 - 160 + 10, 80 + 76 + 20 * quests.OPTION_BATTLEMASTER, 300, 18)
REGISTRAR_FRAME = (512 - 160, 80, 320, 88)
REGISTRAR_FACE = ((0.1, 0.1, 0.4), 0.9)  # its backdrop (colour, alpha), as its XML gives it
REGISTRAR_NAME = (512 - 160 + 6, 80 + 30, 308, 20)
REGISTRAR_BUY = (512 - 160 + 6, 80 + 88 - 8 - 18, 72, 18)
# Below the registrar, clear of its header.
PETITION_TITLE = (512 - 160 + 6, 200 + 6, 308, 18)
PETITION_NAMES = (512 - 160 + 6, 200 + 26, 308, 18)
MESSAGE_FRAME = (512 - 120, 384 - 40 - 28, 240, 56)
GUILD_NAME = "Vale Wardens"
PETITION_CLOSE = (512 + 160 - 6 - 72, 200 + 84 - 8 - 18, 72, 18)
MESSAGE_OKAY = (512 - 36, 384 - 40 + 28 - 6 - 18, 72, 18)
PETITION_ID = guild.PETITION_ID
MIRROR_NAME = sample_world.MIRROR_NAME
BATTLEFIELD_LINES = [(512 - 160 + 6, 86 + 20 * n, 308, 18) for n in range(4)]
BATTLEFIELD_JOIN = (512 - 160 + 6, 80 + 120 - 8 - 18, 72, 18)
BATTLEFIELD_BLUE = (25, 76, 153)
DUEL_FRAME = (512 - 160, 260, 320, 56)
DUEL_ACCEPT = (512 - 160 + 6, 260 + 56 - 6 - 18, 72, 18)
CHAT_FRAME = (16, 768 - 64 - 160, 430, 160)
GOSSIP_TABARD = (512 - 160 + 10, 80 + 76 + 20 * quests.OPTION_TABARD, 300, 18)
TABARD_FRAME = (512 - 160, 80, 320, 240)
TABARD_MODEL = (512 - 160 + 6, 80 + 24, 140, 206)
TABARD_PANEL = (0.25, 0.05, 0.25)
TABARD_FACE = (TABARD_PANEL, 0.9)  # the designer's backdrop (colour, alpha), as its XML gives it
TABARD_BACKGROUND_NEXT = (512 - 160 + 154 + 140, 80 + 24 + 26 * 4, 20, 20)
# The model's idle motion moves a few of its pixels between two pictures; the new
# background colour on its chest a good many more. The colours step round a wheel of
# hues: a few steps make a change clear of the lighting's shades.
MODEL_SHARE = 0.1
RECOLOURED = 150
# The designer's model stands still: a second of it moves at most this many of the
# model area's 28,840 pixels (the recolour changes some 400 to 500).
IDLE_MOST = 80
BACKGROUND_STEPS = 4
LINE_SHARE = 0.3


def system_text(image, area):
    # System lines are drawn yellow.
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] > 150 and p[2] < 100)


def letters(image, area):
    # Lines drawn white or gold on a dark panel.
    return sum(1 for row in glue.rect(image, *area).rows for p in row if p[0] > 150 and p[1] > 120)


def notes_shown(image):
    """Whether the selected member's public and officer notes show letters."""
    return tuple(letters(image, area) >= NOTE_LETTERS for area in (GUILD_PUBLIC_NOTE, GUILD_OFFICER_NOTE))


def message_shown(image):
    # The message box's line is drawn yellow over its dark box.
    area = glue.rect(image, *MESSAGE_FRAME)
    pixels = [p for row in area.rows for p in row]
    dark = sum(1 for p in pixels if max(p) < 60) / float(len(pixels))
    return dark >= 0.5 and system_text(image, MESSAGE_FRAME) > 10


def lines_shown(image, lines, colour):
    return [glue.share_near(image, line, [colour], 60) >= LINE_SHARE for line in lines]


def talk_to_steward(s, point, option_line, what):
    before = s.window_picture("before-" + what)
    if not glue.check(steward.right_click_heard(s, point, "quests: gossip hello " + steward.STEWARD),
                      "no gossip hello for " + what):
        return False
    steward.gossip_shown(s, before)
    glue.click(s, option_line)
    return glue.check(s.server_said("guild: gossip option"), "the %s option reached no module" % what)


def guild_and_battle(s):
    world.entered(s)
    # The plates over the units change as they fight and walk: the steward is found
    # among the models alone.
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    # The roster while the steward is on its way.
    s.keys("o")
    glue.check(s.server_said("guild: roster request"), "O sent no roster request")
    roster = s.picture_until("roster", lambda image: all(lines_shown(image, GUILD_LINES, GUILD_GREEN)))
    shown = lines_shown(roster, GUILD_LINES, GUILD_GREEN)
    glue.check(all(shown), "the roster's five lines are not all drawn: %s" % shown)
    for line, notes in ((4, (True, True)), (2, (False, False))):
        gold = [n == line for n in range(5)]
        glue.click(s, GUILD_LINES[line])
        shown = s.picture_until("roster-selected-%d" % (line + 1), lambda image: lines_shown(
            image, GUILD_LINES, GUILD_GOLD) == gold and notes_shown(image) == notes)
        glue.check(lines_shown(shown, GUILD_LINES, GUILD_GOLD) == gold,
                   "a click on line %d did not select it alone" % (line + 1))
        glue.check(notes_shown(shown) == notes, "line %d's member's notes shown: %s, not %s"
                   % (line + 1, notes_shown(shown), notes))
    glue.click(s, GUILD_NOTE)
    glue.check(s.server_said("guild: set public note: member Birch, note 'Healer'"),
               "Note sent no CMSG_GUILD_SET_PUBLIC_NOTE for the selected member")
    noted = s.picture_until("roster-noted", lambda image: notes_shown(image)[0])
    glue.check(notes_shown(noted)[0], "Birch's new note is not shown")
    s.keys("o")
    # The roster closed before the arrival's pictures are compared with those before it.
    glue.check(s.printed(), "the client did not answer O")
    if not glue.check(steward.steward_arrived(s), "the steward never arrived"):
        return
    arrived, point = steward.steward_arrival(s, befores)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return
    # The registrar's charter, bought and signed.
    if not talk_to_steward(s, point, GOSSIP_REGISTRAR, "registrar"):
        return
    glue.check(s.server_said("guild: charter offer"), "the registrar option gave no charter offer")
    glue.check(not glue.face_shown(arrived, REGISTRAR_FRAME, REGISTRAR_FACE), "a registrar frame was there before")
    offer = s.picture_until("registrar", lambda image: glue.face_shown(image, REGISTRAR_FRAME, REGISTRAR_FACE))
    share = glue.face_share(offer, REGISTRAR_FRAME, REGISTRAR_FACE)
    glue.check(share >= glue.FACE_SHOWN, "the registrar frame did not appear (%.2f of its place shows its face)" % share)
    # The name box has the keys while the window is open.
    s.type(GUILD_NAME)
    named = s.picture_until("named", lambda image: glue.text_pixels(image, REGISTRAR_NAME) > 20)
    glue.check(glue.text_pixels(named, REGISTRAR_NAME) > 20, "the typed name does not show in the name box")
    glue.click(s, REGISTRAR_BUY)
    glue.check(s.server_said("guild: petition buy: registrar %s, guild name '%s'" % (steward.STEWARD, GUILD_NAME)),
               "Buy sent no CMSG_PETITION_BUY with the typed guild name")
    glue.check(s.server_said("guild: petition query %d" % PETITION_ID), "the charter's record was not asked for")
    petition = s.picture_until("petition", lambda image: letters(image, PETITION_TITLE) > 20
                               and letters(image, PETITION_NAMES) > 10)
    glue.check(letters(petition, PETITION_TITLE) > 20, "the charter's window shows no title")
    glue.check(letters(petition, PETITION_NAMES) > 10, "the charter's window shows no signer")
    log = open(s.server_log).read()
    glue.check(log.count("guild: petition query") == 1, "the charter's record was asked for again: dropped")
    glue.click(s, PETITION_CLOSE)
    # The battlemaster's list, the join and the mirror's duel.
    if not talk_to_steward(s, point, GOSSIP_BATTLEMASTER, "battlemaster"):
        return
    listed = s.picture_until("battlefields", lambda image: lines_shown(image, BATTLEFIELD_LINES, BATTLEFIELD_BLUE)
                             == [True, True, False, False])
    shown = lines_shown(listed, BATTLEFIELD_LINES, BATTLEFIELD_BLUE)
    glue.check(shown == [True, True, False, False], "not two battlefield lines: %s" % shown)
    chat_before = system_text(listed, CHAT_FRAME)
    # The second line selected, Join joins its instance.
    glue.click(s, BATTLEFIELD_LINES[1])
    glue.click(s, BATTLEFIELD_JOIN)
    instance = guild.BATTLEFIELDS[1][1]
    glue.check(s.server_said("guild: battlefield join: battlemaster %s, instance %d" % (steward.STEWARD, instance)),
               "Join sent no join of the selected battlefield")
    won_box = s.picture_until("pvp-won", message_shown)
    glue.check(message_shown(won_box), "the win's message box did not appear")
    glue.click(s, MESSAGE_OKAY)
    if not glue.check(s.server_said("guild: duel requested by"), "the mirror sent no challenge"):
        return
    challenged = s.picture_until("duel", lambda image: glue.text_pixels(image, DUEL_FRAME) > 20)
    glue.check(glue.text_pixels(challenged, DUEL_FRAME) > 20, "the duel dialog shows no challenge")
    world.console(s, 'script SendChatMessage(DuelFrameText:GetText(), "SAY")')
    glue.check(s.server_said("chat: message type 0 language 0: %s challenges you to a duel." % MIRROR_NAME),
               "the duel dialog does not name the challenger")
    glue.click(s, DUEL_ACCEPT)
    glue.check(s.server_said("guild: duel accepted: arbiter"), "Accept sent no CMSG_DUEL_ACCEPTED")
    glue.check(s.server_said("guild: duel winner"), "no winner was announced")
    won = s.picture_until("winner", lambda image: system_text(image, CHAT_FRAME) > chat_before + 20)
    glue.check(system_text(won, CHAT_FRAME) > chat_before + 20, "the winner's line did not reach the chat")
    s.quit()


def model_changes(a, b):
    """Pixels of the designer's model area that differ between two pictures."""
    before, after = glue.rect(a, *TABARD_MODEL), glue.rect(b, *TABARD_MODEL)
    return sum(1 for row_a, row_b in zip(before.rows, after.rows) for p, q in zip(row_a, row_b)
               if not glue.near(p, q, 24))


def model_share(image):
    """The share of the model area not in the panel's own colour: the model drawn."""
    panel = tuple(int(255 * c * 0.9) for c in TABARD_PANEL)
    return 1.0 - glue.share_near(image, TABARD_MODEL, [panel], 30)


def tabard(s):
    world.entered(s)
    world.hide_name_plates(s)
    befores = world.pictures_before(s, "before-steward")
    if not glue.check(steward.steward_arrived(s), "the steward never arrived"):
        return
    arrived, point = steward.steward_arrival(s, befores)
    if not glue.check(point, "the steward's arrival changed no pixels in the view's middle"):
        return
    if not talk_to_steward(s, point, GOSSIP_TABARD, "tabard"):
        return
    glue.check(s.server_said("guild: tabard designer of " + steward.STEWARD), "the tabard option opened no designer")
    glue.check(not glue.face_shown(arrived, TABARD_FRAME, TABARD_FACE), "a tabard designer was there before")
    shown = s.picture_until("designer", lambda image: glue.face_shown(image, TABARD_FRAME, TABARD_FACE)
                            and model_share(image) >= MODEL_SHARE)
    share = glue.face_share(shown, TABARD_FRAME, TABARD_FACE)
    if not glue.check(share >= glue.FACE_SHOWN, "the tabard designer did not appear (%.2f of its place shows its face)"
                      % share):
        return
    drawn = model_share(shown)
    if not glue.check(drawn >= MODEL_SHARE, "the designer shows no model (%.2f of its area drawn)" % drawn):
        return
    # What the idle motion alone changes in a second, once the designer alone shows (a
    # slow build's first picture can still hold the conversation's lines): pictures a
    # second apart until two of them are that still.
    stills = []

    def kept_still():
        stills.append(s.window_picture("designer-still"))
        return len(stills) > 1 and model_changes(*stills[-2:]) <= IDLE_MOST
    glue.wait_for(kept_still, glue.STEP_TIMEOUT, interval=1.0)
    idle = model_changes(*stills[-2:]) if len(stills) > 1 else model_changes(shown, stills[-1])
    still = stills[-1]
    if not glue.check(idle <= IDLE_MOST, "the designer's model never kept still (%d pixels a second)" % idle):
        return
    for _ in range(BACKGROUND_STEPS):
        glue.click(s, TABARD_BACKGROUND_NEXT)
    wanted = idle * 3 + RECOLOURED
    recoloured = s.picture_until("recoloured", lambda image: model_changes(still, image) >= wanted)
    changed = model_changes(still, recoloured)
    glue.check(changed >= wanted, "the background's button changed %d of the model's pixels (idle motion %d)"
               % (changed, idle))
    print("tabard: idle motion %d pixels a second, the background's steps %d" % (idle, changed))
    s.quit()


CASES = {"guild_and_battle": (guild_and_battle, "steward_late"), "tabard": (tabard, "steward_late")}


def main():
    return world.run_cases(__doc__, "world_guild_battle_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
