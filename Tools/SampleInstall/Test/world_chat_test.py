#!/usr/bin/env python3
"""Typed chat in the sample's world: what is said comes back, a channel is spoken in
and listed.

  world_chat_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does, with the test server's chat (Tools/TestServer/
test_world_chat.py). Keys go through the X test extension (xdotool, with the
sample's DefaultBindings.ktf: Enter opens the chat box), pictures are X window dumps
(xwd) of the chat window of Interface/FrameXML:
- say: "/s hello" reaches the server as a SAY and its echo is the chat window's
  newest line (its pixels change);
- channel: "/join General" joins "General - Sample Vale", "/1 hi" speaks there, and
  the echo is the newest line; "/join Sample" then "/list" asks for the members of
  Sample, whose three names come back as a line.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402
import world_services_test as services  # noqa: E402

CHAT_NEWEST = services.CHAT_NEWEST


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


def say(s):
    world.entered(s)
    services.interface_loaded(s)
    before = s.window_picture("before-say")
    typed(s, "/s hello")
    if not glue.check(s.server_said("chat: message type 0 language 0: hello"), "/s hello reached no server"):
        return
    newest_changed(s, before, "said", "/s hello")
    s.quit()


def channel(s):
    world.entered(s)
    services.interface_loaded(s)
    typed(s, "/join General")
    if not glue.check(s.server_said("chat: join channel General - Sample Vale"), "/join General joined nothing"):
        return
    time.sleep(1.0)
    before = s.window_picture("before-channel")
    typed(s, "/1 hi")
    glue.check(s.server_said("chat: message type 13 language 0 to General - Sample Vale: hi"),
               "/1 hi did not speak in General - Sample Vale")
    listed = newest_changed(s, before, "spoken", "/1 hi")
    typed(s, "/join Sample")
    glue.check(s.server_said("chat: join channel Sample"), "/join Sample joined nothing")
    time.sleep(1.0)
    typed(s, "/list")
    glue.check(s.server_said("chat: list channel Sample"), "/list asked for no members")
    # One of the three names is answered late: the line waits for it.
    newest_changed(s, listed, "listed", "/list")
    s.quit()


CASES = {"say": (say, "world"), "channel": (channel, "world")}


def main():
    return world.run_cases(__doc__, "world_chat_test", CASES, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
