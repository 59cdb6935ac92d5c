#!/usr/bin/env python3
"""Typed chat in the sample's world: what is said comes back, a channel is spoken in
and listed, a text emote is shown.

  world_chat_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server's chat (Tools/TestServer/
test_world_chat.py). Keys go through the X test extension (xdotool, with the
sample's DefaultBindings.ktf: Enter opens the chat box), pictures are X window dumps
(xwd) of the chat window of Interface/FrameXML:
- say: "/s hello" reaches the server as a SAY and its echo is the chat window's
  newest line (its pixels change); "/console farclip 321" sets the variable, as a
  script reading it back says;
- channel: "/9 hi" with no channel 9 says "Not on channel 9." and leaves the chat box
  closed; "/join General" joins "General - Sample Vale", "/1 hi" speaks there, and
  the echo is the newest line; "/join Sample" then "/list" asks for the members of
  Sample, whose three names come back as a line; "/chatlist" lists the joined
  channels, General first, with no channel's name before them; "/wave" without a target is the
  server's text emote, shown as "You wave.". The lines are read back as text: a
  script hook on the chat window says the first new line holding a given text, and
  the server's log shows what it said.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

CHAT_NEWEST = services.CHAT_NEWEST
# The chat window's next line holding RB is said once, behind READ_BACK; lines of what
# was said are not read again. Three commands: each is typed (60 ms a key) within the
# harness's 10 s for one xdotool call.
READ_BACK = "readback: "
PROBE = ("script RB_ADD = ChatFrame1.AddMessage",
         'script function RB_SEE(t) if RB and string.find(t, RB, 1, 1) then RB = nil SendChatMessage("%s" .. t, "SAY") '
         'end end' % READ_BACK,
         'script function ChatFrame1:AddMessage(t, r, g, b) RB_ADD(self, t, r, g, b) if t and not string.find(t, "%s") '
         'then RB_SEE(t) end end' % READ_BACK)


def typed(s, text):
    """Enter opens the chat box, the text is typed (a picture kept of it), Enter sends it."""
    s.keys("Return")
    time.sleep(0.3)
    s.type(text)
    time.sleep(0.3)
    s.window_picture("typed-" + text.replace("/", "").replace(" ", "-"))
    s.keys("Return")


def newest_changed(s, before, name, what):
    after = s.picture_until(name, lambda image: services.changed_share(before, image, CHAT_NEWEST) > 0)
    share = services.changed_share(before, after, CHAT_NEWEST)
    glue.check(share > 0, "%s: the chat window's newest line did not change" % what)
    return after


def read_line(s, holding, action, what):
    """Runs action(), then returns the text of the chat window's first new line holding
    holding, as the hook said it, or None."""
    def log():
        return open(s.server_log).read() if os.path.exists(s.server_log) else ""
    said = re.compile(re.escape("chat: message type 0 language 0: " + READ_BACK) + r"(.*)")
    start = len(log())
    world.console(s, 'script RB = "%s"' % holding)
    action()

    def line():
        found = said.search(log()[start:])
        return found and found.group(1)
    text = glue.wait_for(line, glue.STEP_TIMEOUT)
    glue.check(text, "%s: the chat window shows no line with %r" % (what, holding))
    return text or ""


def say(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before-say")
    typed(s, "/s hello")
    if not glue.check(s.server_said("chat: message type 0 language 0: hello"), "/s hello reached no server"):
        return
    newest_changed(s, before, "said", "/s hello")
    typed(s, "/console farclip 321")
    world.console(s, 'script SendChatMessage("farclip " .. GetCVar("farclip"), "SAY")')
    glue.check(s.server_said("chat: message type 0 language 0: farclip 321"), "/console farclip 321 set no farclip")
    s.quit()


def channel(s):
    world.entered(s)
    services.interface_loaded(s)
    for command in PROBE:
        world.console(s, command)
    # A channel number nothing has joined is told, and the box closes: the next line types.
    refused = read_line(s, "Not on channel", lambda: typed(s, "/9 hi"), "/9 hi")
    glue.check(refused == "Not on channel 9.", "/9 hi: the line reads %r" % refused)
    joined = read_line(s, "Joined Channel:", lambda: typed(s, "/join General"), "/join General")
    if not glue.check(s.server_said("chat: join channel General - Sample Vale"), "/join General joined nothing"):
        return
    glue.check(re.fullmatch(r"Joined Channel: \[(\d+\. )?General - Sample Vale\]", joined),
               "/join General: the notice reads %r" % joined)
    spoken = read_line(s, "General - Sample Vale] ", lambda: typed(s, "/1 hi"), "/1 hi")
    glue.check(s.server_said("chat: message type 13 language 0 to General - Sample Vale: hi"),
               "/1 hi did not speak in General - Sample Vale")
    glue.check(spoken.endswith("]: hi"), "/1 hi: the echo reads %r" % spoken)
    joined = read_line(s, "Joined Channel:", lambda: typed(s, "/join Sample"), "/join Sample")
    glue.check(s.server_said("chat: join channel Sample"), "/join Sample joined nothing")
    glue.check(re.fullmatch(r"Joined Channel: \[(\d+\. )?Sample\]", joined), "/join Sample: the notice reads %r" % joined)
    # One of the three names is answered late: the line waits for it.
    listed = read_line(s, "Sample] ", lambda: typed(s, "/list"), "/list")
    glue.check(s.server_said("chat: list channel Sample"), "/list asked for no members")
    for name in ("Alpha", "Carol", "Frank"):
        glue.check(name in listed, "/list: the members' line %r names no %s" % (listed, name))
    # The joined channels' list names no channel of its own before them.
    channels = read_line(s, "General - Sample Vale]", lambda: typed(s, "/chatlist"), "/chatlist")
    glue.check(channels.startswith("[1. General - Sample Vale]"), "/chatlist: the line reads %r" % channels)
    waved = read_line(s, "wave", lambda: typed(s, "/wave"), "/wave")
    glue.check(s.server_said("chat: text emote 1 at no one"), "/wave sent no text emote")
    glue.check(waved == "You wave.", "/wave: the line reads %r" % waved)
    s.quit()


CASES = {"say": (say, "world"), "channel": (channel, "world")}


def main():
    return world.run_cases(__doc__, "world_chat_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
