#!/usr/bin/env python3
"""What the player keeps of the sample's interface: a macro over a second login, a
dragged chat window over "/reload".

  world_macro_layout_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server keeping account data in a folder
and echoing what is said (Tools/TestServer/test_world_chat.py). Keys and the mouse
go through the X test extension (xdotool, with the sample's DefaultBindings.ktf:
Enter opens the chat box), pictures are X window dumps (xwd) of the frames of
Interface/FrameXML:
- macro: "/macro Hi /s hi" typed in the chat box makes the macro: the macro list
  (MacroFrame, hidden while there is none) shows its name; the server receives the
  macros with it; the name dragged onto an action button places the macro there
  (the server is told), the header's close button closes the list, the button
  pressed runs the macro (the server hears "hi" said); the character logs out and in
  again on the same server: the button the server kept holds the macro ("Hi") and
  pressed runs it again; the client
  quits and starts again on the same home folder, logs in again: the list stays
  closed until "/macro" opens it, showing "Hi" again;
- layout: the chat window dragged with the left button moves: what is said next
  shows at its new place; "/reload" makes the interface anew, the layout cache keeps
  the window's place, and what is said after the reload shows there, nothing at the
  old place; so too after the client quits and the character logs in again. The
  counter add-on's saved count of logins is 1 after the first session, its reload
  not counted, and 2 after the second.
Every wait polls for what it waits for, bounded.
"""
import glob
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_chat_test as chat  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402
import world_spellbook_actionbar_test as spellbook  # noqa: E402

# In the interface's 1024 x 768 units (y downwards); the window is 640 x 480.
SCALE = 480 / 768.0
# MacroFrame, at the right: its header kept clear of the minimap's zoom buttons above it
# (UIParent.lua).
MACRO_TOP = 204
MACRO_FRAME = (1024 - 16 - 160, MACRO_TOP, 160, 124)
MACRO_NAME_1 = (1024 - 16 - 160 + 6, MACRO_TOP + 22, 148, 16)  # MacroFrameName1
MACRO_NAME_2 = (1024 - 16 - 160 + 6, MACRO_TOP + 38, 148, 16)  # MacroFrameName2
MACRO_CLOSE = (1024 - 16 - 1 - 18, MACRO_TOP - 20 + 1, 18, 18)  # the close button on its header
CHAT_FRAME = services.CHAT
# Where the chat window is dragged: right and up, clear of the player in the middle.
DRAG = (560, -80)
# How far in from the chat window's right edge the drag's press lands (layout pixels).
PRESS_INSET = 12
# The pointer's first move, which starts the drag and moves nothing yet (window pixels).
DRAG_START = 10
# The new letter pixels a said line shows at least (some 80 to 250 in the window).
LETTERS = 40
LONG_WAIT = 60
REOPEN_WAIT = 5  # how long the list is watched for opening by itself after a login
# The second button's icon, inside its border; the pixels a macro's icon changes there
# (the whole button is some 22 x 22 window pixels).
BUTTON_ICON = (spellbook.ACTION_BUTTON_2[0] + 4, spellbook.ACTION_BUTTON_2[1] + 4, 28, 28)
ICON_PIXELS = 80
SAID_HI = "chat: message type 0 language 0: hi"
UPLOAD_WAIT = 75  # the client sends changed account data half a minute after the change


def moved(area):
    x, y, w, h = area
    return (x + DRAG[0], y + DRAG[1], w, h)


def dark(p):
    return max(p) < 90


def letters(image, area):
    """The light letter pixels on the macro list's dark panel ("Hi" has some 18)."""
    return sum(1 for row in glue.rect(image, *area).rows for p in row if min(p) > 120)


def macro_list_shown(image):
    """The macro list's dark panel covers its place, its first row has a short name
    and its second none: the one macro."""
    pixels = [p for row in glue.rect(image, *MACRO_FRAME).rows for p in row]
    panel = sum(1 for p in pixels if dark(p)) / max(1, len(pixels))
    return panel >= 0.6 and 8 <= letters(image, MACRO_NAME_1) <= 60 and letters(image, MACRO_NAME_2) <= 2


def poll_picture(s, name, test, timeout):
    """Window pictures until one passes test (that picture) or the time is up (None)."""
    count = [0]

    def taken():
        count[0] += 1
        image = s.window_picture("%s-%d" % (name, count[0]))
        return image if test(image) else None
    return glue.wait_for(taken, timeout, interval=0.5)


def in_world(s, again=False):
    """Into the world; True once the server sent the account data digests, which
    release the interface's held reads, and the world is drawn after them."""
    if again:
        glue.to_character_list(s, first=False)
        s.keys("Return")  # Enter World with the first character
        glue.check(s.server_said("character login"), "the client did not log the character in again")
    else:
        world.enter_world(s)
    if not glue.check(s.server_said("account data digests sent", LONG_WAIT), "no account data digests"):
        return False
    s.picture_until("in-world", world.world_shown)
    services.interface_loaded(s)
    return True


# ---- macro

account_data = None  # the server's account data folder, kept over both sessions


def macro_copy():
    try:
        with open(os.path.join(account_data, "account-data-2"), errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def macro(s):
    if not in_world(s):
        return
    before = s.window_picture("before-macro")
    glue.check(not macro_list_shown(before), "the macro list was shown before there was a macro")
    chat.typed(s, "/macro Hi /s hi")
    glue.check(poll_picture(s, "macro-made", macro_list_shown, LONG_WAIT), "the macro list shows no new macro")
    glue.check(s.server_said("account data 2 uploaded", UPLOAD_WAIT), "the macros never reached the server")
    copy = macro_copy()
    glue.check('"Hi"' in copy and "/s hi" in copy, "the server's copy of the macros lacks Hi: %r" % copy[:200])
    # Its name dragged onto the action bar's second button places the macro there; the
    # header's close button closes the list.
    spellbook.drag(s, MACRO_NAME_1, spellbook.ACTION_BUTTON_2)
    glue.check(s.server_said("set action button slot 1 action"), "the dragged macro reached no action button")
    glue.check("(macro " in open(s.server_log).read(), "the action button got no macro")
    placed = poll_picture(s, "placed", lambda image: glue.changed_pixels(before, image, BUTTON_ICON) >= ICON_PIXELS,
                          LONG_WAIT)
    glue.check(placed, "the button shows no macro after the drag")
    glue.click(s, MACRO_CLOSE)
    glue.check(poll_picture(s, "macro-closed", lambda image: not macro_list_shown(image), LONG_WAIT),
               "the close button left the macro list open")
    # Pressed, the button runs the macro: its line is said.
    glue.click(s, spellbook.ACTION_BUTTON_2)
    glue.check(s.server_said(SAID_HI), "the macro's button ran none of its lines")
    digests = world.server_count(s, "account data digests sent")
    if world.log_out_and_in(s) and glue.check(glue.wait_for(
            lambda: world.server_count(s, "account data digests sent") > digests, LONG_WAIT),
            "no account data digests at the second entry"):
        services.interface_loaded(s)
        glue.xdotool("mousemove", "1270", "1010")
        # The button shows the macro as it did before the logout.
        def as_placed(image):
            return (glue.changed_pixels(before, image, BUTTON_ICON) >= ICON_PIXELS
                    and glue.changed_pixels(placed or before, image, BUTTON_ICON) < ICON_PIXELS)
        shown = poll_picture(s, "placed-again", as_placed, LONG_WAIT)
        last = shown or s.window_picture("placed-again-last")
        print("placed again: %d icon pixels differ from the empty button, %d from the placed one"
              % (glue.changed_pixels(before, last, BUTTON_ICON), glue.changed_pixels(placed or before, last,
                                                                                     BUTTON_ICON)), flush=True)
        glue.check(shown, "after logging out and in the button does not show the macro it showed before")
        text = world.answer(s, 'GetActionText(2) or "nothing"')
        glue.check(text == "Hi", "after logging out and in the second action button holds %r, not the macro Hi" % text)
        glue.click(s, spellbook.ACTION_BUTTON_2)
        glue.check(glue.wait_for(lambda: world.server_count(s, SAID_HI) >= 2, glue.STEP_TIMEOUT),
                   "after logging out and in the macro's button ran none of its lines")
    s.quit()
    s.close()
    os.replace(s.server_log, s.server_log + ".first")  # the second server's log starts empty
    again = glue.Session((s.client_path, s.sample, s.server_path), s.root, "world", ("--account-data", account_data))
    try:
        if again.window and in_world(again, again=True):
            # The list opens only when asked: the login leaves it closed, "/macro" opens it.
            glue.check(not poll_picture(again, "macro-closed", macro_list_shown, REOPEN_WAIT),
                       "the macro list opened by itself at the second login")
            chat.typed(again, "/macro")
            glue.check(poll_picture(again, "macro-again", macro_list_shown, LONG_WAIT),
                       "the macro list is empty after the second login")
            again.quit()
    finally:
        again.close()


# ---- layout

def new_white(before, after, area):
    """Pixels of area that are white letters in after and were not in before."""
    a, b = glue.rect(before, *area), glue.rect(after, *area)
    return sum(1 for ra, rb in zip(a.rows, b.rows) for p, q in zip(ra, rb) if min(q) > 160 and min(p) <= 160)


def said_where(s, text, name):
    """Says text and answers the new white letters (the echo's, said lines are white)
    in the chat window's rectangle at its new place and at its old one, once the echo
    has come and shows (or the time is up)."""
    before = s.window_picture("before-" + name)
    chat.typed(s, "/s " + text)
    glue.check(s.server_said("chat: message type 0 language 0: " + text), "/s %s reached no server" % text)
    shown = poll_picture(s, name, lambda image: new_white(before, image, moved(CHAT_FRAME)) >= LETTERS, LONG_WAIT // 3)
    after = shown or s.window_picture(name + "-last")
    return new_white(before, after, moved(CHAT_FRAME)), new_white(before, after, CHAT_FRAME)


def drag_chat(s):
    """The left button held on the chat window while the pointer moves by DRAG. The press
    is near its right edge, where lines seldom reach: in the middle it could land on an
    item's link of a chat line, and a press on a link shows the item instead."""
    x, y, w, h = CHAT_FRAME
    glue.xdotool("mousemove", "--window", s.window, str(int((x + w - PRESS_INSET) * SCALE)),
                 str(int((y + h / 2) * SCALE)))
    time.sleep(0.5)
    glue.xdotool("mousedown", "1")
    time.sleep(0.3)
    glue.xdotool("mousemove_relative", "--", str(DRAG_START), "0")
    time.sleep(0.2)
    steps = 10
    for _ in range(steps):
        glue.xdotool("mousemove_relative", "--", str(int(DRAG[0] * SCALE) // steps), str(int(DRAG[1] * SCALE) // steps))
        time.sleep(0.1)
    time.sleep(0.3)
    glue.xdotool("mouseup", "1")
    time.sleep(0.3)
    glue.xdotool("mousemove", "1270", "1010")
    time.sleep(0.5)


def layout_files(s):
    return glob.glob(s.file("KTF", "Account", "*", "*", "layout-cache.txt"))


def frame_log_stamp(s):
    try:
        return os.stat(s.file("Logs", "FrameXML.log")).st_mtime_ns
    except OSError:
        return None


def layout(s):
    if not in_world(s):
        return
    drag_chat(s)
    there, old = said_where(s, "one", "said-moved")
    print("moved: %d new letter pixels at the new place, %d at the old" % (there, old), flush=True)
    glue.check(there >= LETTERS and old <= 5, "the dragged chat window did not move: %d new letter pixels at its new "
               "place, %d at the old" % (there, old))
    stamp = frame_log_stamp(s)
    chat.typed(s, "/reload")
    glue.check(glue.wait_for(lambda: frame_log_stamp(s) != stamp, LONG_WAIT), "/reload loaded no interface")
    # The interface reloads within one frame: a screenshot taken after the log began is
    # taken once it is loaded.
    glue.check(s.printed(), "the client did not answer after /reload")
    services.interface_loaded(s)
    files = layout_files(s)
    text = open(files[0], errors="replace").read() if files else ""
    glue.check("Frame: ChatFrame1" in text, "the layout cache keeps no ChatFrame1: %r" % text[:200])
    there, old = said_where(s, "two", "said-reloaded")
    print("reloaded: %d new letter pixels at the new place, %d at the old" % (there, old), flush=True)
    glue.check(there >= LETTERS and old <= 5, "after /reload the chat window is not where it was dragged: %d new letter "
               "pixels at the new place, %d at the old" % (there, old))
    s.quit()
    glue.check(glue.saved_counter(s) == 1, "one login and a reload saved the login count %s" % glue.saved_counter(s))
    s.close()
    os.replace(s.server_log, s.server_log + ".first")
    again = glue.Session((s.client_path, s.sample, s.server_path), s.root, "world", ("--account-data", account_data))
    try:
        if again.window and in_world(again, again=True):
            there, old = said_where(again, "three", "said-again")
            print("logged in again: %d new letter pixels at the new place, %d at the old" % (there, old), flush=True)
            glue.check(there >= LETTERS and old <= 5, "at the next login the chat window is not where it was dragged: "
                       "%d new letter pixels at the new place, %d at the old" % (there, old))
            again.quit()
            glue.check(glue.saved_counter(again) == 2, "the second login saved the login count %s"
                       % glue.saved_counter(again))
    finally:
        again.close()


CASES = {"macro": macro, "layout": layout}


def main():
    global account_data
    argv = sys.argv[1:]
    names = []
    while "--case" in argv:
        at = argv.index("--case")
        names.append(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    status = 0
    for case in names or list(CASES):
        account_data = tempfile.mkdtemp(prefix="world_macro_layout_account_")
        try:
            status |= world.run_one(__doc__, "world_macro_layout_test_" + case, CASES[case], argv, "world",
                                    ("--account-data", account_data))
        finally:
            shutil.rmtree(account_data, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
