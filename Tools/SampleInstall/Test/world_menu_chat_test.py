#!/usr/bin/env python3
"""The chat's lines and commands, Escape and the game menu, and leaving the world, as
a player meets them on the sample.

  world_menu_chat_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the sample's key bindings (Escape opens the game
menu); keys and clicks go through xdotool, pictures are X window dumps (xwd):
- chat_lines: "/roll", "/join Traders", "/leave Traders", "/e waves",
  "/w Mirror psst" and "/who" each show their line, read back from the client's chat
  log (Logs/KELChatLog.txt) and from the chat window's own lines (kept by a probe the
  console installs and saved with the account's saved variables at the exit); no
  login line says "Unknown friend response from server.";
- escape_menu: L and P open the quest log and the spell book; Escape closes the spell
  book (opened last), then the quest log, then opens the game menu, whose Return to
  Game closes it; Escape opens it again and Escape closes it;
- logout: the menu's Log Out starts the server's wait (its box shows), Cancel stops it
  (the server logs the cancel, the world stays); "/logout" then returns to the
  character list after the server's completion; Enter World again, the units' name
  plates show their names, and the menu's Exit Game ends the client (status 0) after
  the server's answer;
- scroll_link: once Carol's "Look: [Sample Sword]" has faded and scrolled out of the
  window, the wheel over the chat brings it back and a click on its link
  opens the sword's tooltip.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import sample_world  # noqa: E402
import world_display_test as world  # noqa: E402
import world_looks_test as looks  # noqa: E402
import world_services_test as services  # noqa: E402

SCALE = 480 / 768.0  # layout units to the 640 x 480 window's pixels
CHAT = (16, 768 - 64 - 160, 430, 160)  # ChatFrame1
# The quest log's top: its own, lowered below the party frame (UIParent.lua).
QUEST_LOG_TOP = 214
QUEST_LOG = (24 + 8, QUEST_LOG_TOP + 8, 288 - 16, 360 - 16)  # QuestLogFrame, inside its edge
QUEST_LOG_BACKGROUND = (26, 18, 5)
SPELL_BOOK = (354, 204, 316, 240)  # SpellBookFrame
MENU_BUTTONS = (512 - 80, 384 - 66 + 32, 160, 88)  # the game menu's three buttons
MENU_BUTTON = (77, 13, 13)  # their face
LOG_OUT = (512 - 80, 384 - 66 + 32, 160, 24)
EXIT_GAME = (512 - 80, 384 - 66 + 64, 160, 24)
RETURN_TO_GAME = (512 - 80, 384 - 66 + 96, 160, 24)
LOGOUT_BOX = (512 - 120, 160, 240, 72)  # LogoutFrame
LOGOUT_CANCEL = (512 - 80, 160 + 72 - 8 - 24, 160, 24)
LINK_TOOLTIP = (561 + 6, 201 + 6, 140, 90)  # GameTooltip below and right of ItemRefAnchor
TOOLTIP_BACKGROUND = (13, 13, 36)
COVERED_SHARE = 0.5
SERVER_LOGOUT_WAIT = 20  # the test server's wait before a logout completes (test_world_logout.py)
# The chat window's lines, kept as they are added and saved with the account's data.
PROBE = ('script CHAT_PROBE = {} local add = ChatFrame1.AddMessage ChatFrame1.AddMessage = '
         'function(f, t, r, g, b) table.insert(CHAT_PROBE, t) add(f, t, r, g, b) end RegisterForSave("CHAT_PROBE")')


def covered(image, area, colour, tolerance=30):
    pixels = [p for row in glue.rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if glue.near(p, colour, tolerance)) / max(1, len(pixels))


def click(s, area):
    """A left click at the centre of a layout rectangle."""
    x, y, w, h = area
    glue.xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * SCALE)), str(int((y + h / 2) * SCALE)),
                 "click", "1")
    time.sleep(0.3)
    glue.xdotool("mousemove", "1270", "1010")


def typed(s, text):
    s.keys("Return")
    time.sleep(0.4)
    s.type(text)
    time.sleep(0.3)
    s.keys("Return")


# A new bright line's letters (white, yellow, pink): the world behind the window moves
# and older lines fade, but neither lights so many of its pixels.
CHAT_NEWEST = services.CHAT_NEWEST
NEW_LETTERS = 30


def new_letters(before, after):
    """Pixels of the newest lines that are bright letters in after and were dark in before."""
    a, b = glue.rect(before, *CHAT_NEWEST), glue.rect(after, *CHAT_NEWEST)
    return sum(1 for ra, rb in zip(a.rows, b.rows) for p, q in zip(ra, rb) if max(q) > 170 and max(q) - max(p) > 60)


def new_line(s, before, name, what):
    """The first picture after before whose newest lines show a new bright line."""
    after = s.picture_until(name, lambda image: new_letters(before, image) >= NEW_LETTERS)
    lit = new_letters(before, after)
    glue.check(lit >= NEW_LETTERS, "%s: the chat window shows no new line (%d new letter pixels)" % (what, lit))
    return after


def chat_log(s):
    return s.read("Logs", "KELChatLog.txt")


def saved_probe(s):
    root = s.file("KTF", "Account")
    text = ""
    for account in os.listdir(root) if os.path.isdir(root) else []:
        path = os.path.join(root, account, "SavedVariables.lua")
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                text += f.read()
    return text


def chat_lines(s):
    world.entered(s)
    services.interface_loaded(s)
    world.console(s, "script ChatFrameLog(1)")
    world.console(s, PROBE)
    typed(s, "/roll")
    rolled = glue.wait_for(lambda: re.search(r"random roll 1-100: (\d+)", open(s.server_log).read()), glue.STEP_TIMEOUT)
    glue.check(rolled, "/roll rolled nothing on the server")
    typed(s, "/join Traders")
    glue.check(s.server_said("chat: join channel Traders"), "/join Traders joined nothing")
    typed(s, "/leave Traders")
    glue.check(s.server_said("chat: leave channel Traders"), "/leave Traders left nothing")
    typed(s, "/e waves")
    glue.check(s.server_said("chat: message type 7 language 0: waves"), "/e waves reached no server")
    before = s.window_picture("before-whisper")
    typed(s, "/w Mirror psst")
    glue.check(s.server_said("chat: message type 5 language 0 to Mirror: psst"), "/w Mirror psst reached no server")
    whispered = new_line(s, before, "whispered", "/w Mirror psst")
    typed(s, "/who")
    glue.check(s.server_said("who: levels"), "/who asked the server nothing")
    # The answers are in once the last one's line is: the chat log is written out at
    # the exit, so the window's picture shows when to end.
    new_line(s, whispered, "chat-lines", "/who")
    s.quit()
    # The chat log writes a channel notice by its key; the window shows its text.
    log, probe = chat_log(s), saved_probe(s)
    expect = [("/e waves", "Alpha waves"), ("/w Mirror psst", "To Mirror: psst"), ("/who", "3 player(s) total")]
    if rolled:
        expect.append(("/roll", "Alpha rolls %s (1-100)" % rolled.group(1)))
    for what, line in expect:
        glue.check(line in log, "%s: the chat log has no %r" % (what, line))
        glue.check(line in probe, "%s: the chat window showed no %r" % (what, line))
    glue.check("Left Channel: [2. Traders]" in probe, "/leave Traders: the chat window showed no left-channel line")
    glue.check("YOU_LEFT" not in probe, "the chat window shows the raw key YOU_LEFT")
    for text in (log, probe):
        glue.check("Unknown friend response" not in text, "a login line says the friend response is unknown")


def menu_shown(image):
    return covered(image, MENU_BUTTONS, MENU_BUTTON) >= 0.3


def escape_until(s, name, shows):
    """Escape, then pictures until shows holds (or the last one at the deadline)."""
    s.keys("Escape")
    return s.picture_until(name, shows)


def book_shown(image):
    """The spell book's dark purple (0.12, 0.06, 0.16 over the world) covers its place;
    a picture before it opened would not do, as the world behind it moves."""
    pixels = [p for row in glue.rect(image, *SPELL_BOOK).rows for p in row]
    return sum(1 for p in pixels if max(p) < 90 and p[2] >= p[1] + 8) / max(1, len(pixels)) >= COVERED_SHARE


def escape_menu(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before-panels")
    glue.check(not menu_shown(before), "the game menu was there before Escape")
    glue.check(not book_shown(before), "a spell book was there before P")
    s.keys(sample_world.key_of("TOGGLEQUESTLOG").lower())
    s.picture_until("quest-log", lambda image: covered(image, QUEST_LOG, QUEST_LOG_BACKGROUND) >= COVERED_SHARE)
    s.keys("p")  # the key DefaultBindings.ktf binds to TOGGLESPELLBOOK
    both = s.picture_until("both", book_shown)
    glue.check(book_shown(both), "P showed no spell book")
    glue.check(covered(both, QUEST_LOG, QUEST_LOG_BACKGROUND) >= COVERED_SHARE, "L showed no quest log")
    one = escape_until(s, "escape-1", lambda image: not book_shown(image))
    glue.check(not book_shown(one), "the first Escape left the spell book open")
    glue.check(covered(one, QUEST_LOG, QUEST_LOG_BACKGROUND) >= COVERED_SHARE, "the first Escape closed the quest log")
    glue.check(not menu_shown(one), "the first Escape opened the game menu")
    two = escape_until(s, "escape-2", lambda image: covered(image, QUEST_LOG, QUEST_LOG_BACKGROUND) < COVERED_SHARE)
    glue.check(covered(two, QUEST_LOG, QUEST_LOG_BACKGROUND) < COVERED_SHARE, "the second Escape left the quest log")
    glue.check(not menu_shown(two), "the second Escape opened the game menu")
    menu = escape_until(s, "escape-3", menu_shown)
    glue.check(menu_shown(menu), "the third Escape, with no panel open, opened no game menu")
    click(s, RETURN_TO_GAME)
    back = s.picture_until("returned", lambda image: not menu_shown(image))
    glue.check(not menu_shown(back), "Return to Game left the menu open")
    again = escape_until(s, "escape-4", menu_shown)
    glue.check(menu_shown(again), "Escape did not open the game menu again")
    closed = escape_until(s, "escape-5", lambda image: not menu_shown(image))
    glue.check(not menu_shown(closed), "Escape left the open game menu shown")
    s.quit()


def logout_box(image):
    return covered(image, LOGOUT_CANCEL, MENU_BUTTON) >= 0.3


def server_count(s, text):
    with open(s.server_log) as f:
        return f.read().count(text)


def character_lists(s):
    return s.read("Logs", "connection.log").count("Completed: COP_GET_CHARACTERS code=37 result=TRUE")


def logout(s):
    world.entered(s)
    services.interface_loaded(s)
    menu = escape_until(s, "menu", menu_shown)
    if not glue.check(menu_shown(menu), "Escape opened no game menu"):
        return
    click(s, LOG_OUT)
    if not glue.check(s.server_said("logout: request: complete in"), "Log Out asked the server nothing"):
        return
    waiting = s.picture_until("waiting", logout_box)
    glue.check(logout_box(waiting), "the logout's wait shows no box")
    click(s, LOGOUT_CANCEL)
    glue.check(s.server_said("logout: cancel"), "Cancel did not stop the logout")
    time.sleep(SERVER_LOGOUT_WAIT + 1)  # past the server's wait: the cancelled logout never completes
    glue.check(server_count(s, "logout: complete") == 0, "the cancelled logout completed")
    lists = character_lists(s)
    typed(s, "/logout")
    glue.check(s.server_said("logout: complete"), "/logout did not complete")
    glue.check(glue.wait_for(lambda: character_lists(s) > lists, glue.STEP_TIMEOUT),
               "the character list did not come back after the logout")
    # The list takes Enter World once its scene shows the character.
    s.picture_until("character-list", lambda image: glue.share_near(image, glue.SELECT_SCENE,
                                                                    glue.character_colours()) > 0.02)
    # Enter World again: the menu's Exit Game ends the client through the server.
    s.keys("Return")
    glue.check(glue.wait_for(lambda: server_count(s, "active mover") >= 2, glue.STEP_TIMEOUT),
               "Enter World after the logout did not enter")
    s.picture_until("entered-again", world.world_shown)
    # The interface was made anew: the units near the camera carry fresh plates.
    looks.plates_named(s)
    menu = escape_until(s, "menu-again", menu_shown)
    glue.check(menu_shown(menu), "Escape opened no game menu after the second entry")
    click(s, EXIT_GAME)
    glue.check(glue.wait_for(lambda: server_count(s, "logout: complete") >= 2, glue.STEP_TIMEOUT),
               "Exit Game asked the server for no logout")
    try:
        status = s.client.wait(glue.STEP_TIMEOUT)
    except Exception:
        status = None
    glue.check(status == 0, "the client's exit status after Exit Game is %s" % status)


def white_rows(image):
    """The chat window's rows (window pixel y) holding white text: the say lines."""
    x, y, w, h = glue.box(image.width, image.height, *CHAT)
    rows = []
    for j in range(h):
        row = image.rows[y + j][x:x + w]
        if sum(1 for p in row if min(p) > 200) >= 4:
            rows.append(y + j)
    return rows


def wheel(s, button, steps):
    """Wheel steps over the chat window, then the pointer away so it covers no line."""
    x, y, w, h = CHAT
    glue.xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * SCALE)), str(int((y + h / 2) * SCALE)),
                 "click", "--repeat", str(steps), "--delay", "120", button)
    glue.xdotool("mousemove", "1270", "1010")
    time.sleep(0.5)


def white_bands(image):
    """The middle window row of each white line in the chat window, top first."""
    bands = []
    for row in white_rows(image):
        if bands and row - bands[-1][-1] <= 3:
            bands[-1].append(row)
        else:
            bands.append([row])
    return [band[len(band) // 2] for band in bands]


def scroll_link(s):
    world.entered(s)
    services.interface_loaded(s)
    # Carol's line comes 2 s after the login and fades some seconds after it came; the
    # rolls push it out of the window.
    glue.check(s.server_said("chat: Carol's sword line sent"), "Carol said nothing")
    # A screenshot asked for after the line came is taken once the window has it.
    glue.check(s.printed(), "the client did not answer after Carol's line")
    for _ in range(12):
        typed(s, "/roll")
        time.sleep(0.3)
    faded = s.picture_until("faded", lambda image: not white_rows(image))
    glue.check(not white_rows(faded), "a say line was still shown after its time")
    before = s.window_picture("before-scroll")
    glue.check(covered(before, LINK_TOOLTIP, TOOLTIP_BACKGROUND) < COVERED_SHARE, "a tooltip was there before")
    # The wheel over the chat back to its oldest lines, those of the login: the white
    # (say) lines among them are Carol's and the faction's; a click along each finds
    # the link, which opens the sword's tooltip.
    wheel(s, "4", 60)
    shown = s.picture_until("scrolled", lambda image: white_bands(image))
    bands = white_bands(shown)
    left = glue.box(shown.width, shown.height, *CHAT)[0]
    opened = None
    for row in bands[:3]:
        for dx in range(120, 270, 12):
            glue.xdotool("mousemove", "--window", s.window, str(left + dx), str(row), "click", "1")
            opened = s.picture_until("clicked-%d-%d" % (row, dx), lambda image: covered(
                image, LINK_TOOLTIP, TOOLTIP_BACKGROUND) >= COVERED_SHARE, timeout=1.5)
            if covered(opened, LINK_TOOLTIP, TOOLTIP_BACKGROUND) >= COVERED_SHARE:
                break
        if covered(opened, LINK_TOOLTIP, TOOLTIP_BACKGROUND) >= COVERED_SHARE:
            break
    glue.xdotool("mousemove", "1270", "1010")
    glue.check(bands, "the wheel over the chat brought back no say line")
    glue.check(opened is not None and covered(opened, LINK_TOOLTIP, TOOLTIP_BACKGROUND) >= COVERED_SHARE,
               "no scrolled-back line's link opened the sword's tooltip")
    s.quit()


CASES = {"chat_lines": (chat_lines, "world"), "escape_menu": (escape_menu, "world"), "logout": (logout, "world"),
         "scroll_link": (scroll_link, "world")}


def main():
    return world.run_cases(__doc__, "world_menu_chat_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
