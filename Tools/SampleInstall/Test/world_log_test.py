#!/usr/bin/env python3
"""A minute in the sample's world, after which connection.log holds no flood.

  world_log_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. The walkers walk (the server logs the walker's stops),
the lift rides and Tab and T start a fight with the boar (the server logs the
player's hit); the client stays in the world for 60 s after the entry and quits.
Then no line of connection.log written in the world comes more than once in one
second of its time prefix: a line that can come each frame or each message is
written once with its count.
"""
import collections
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import glue_screens_test as glue  # noqa: E402
import world_combat_test as combat  # noqa: E402
import world_display_test as world  # noqa: E402

RUN_SECONDS = 60
ENTERED = "Completed: COP_LOGIN_CHARACTER code=49 result=TRUE"
# "M/D hh:mm:ss.mmm  ": the milliseconds come from another clock than the second.
PREFIX = len("12/31 23:59:59.999  ")


def repeats_within_a_second(log):
    """(line, count) of every text written more than once in one second of the time
    prefix after the entry into the world."""
    lines = log.splitlines()
    start = next((i for i, line in enumerate(lines) if ENTERED in line), len(lines))
    seen = collections.Counter()
    for line in lines[start + 1:]:
        stamp = line[:PREFIX].split(".")[0]
        seen[(stamp, line[PREFIX:])] += 1
    return [(text, n) for (stamp, text), n in seen.items() if n > 1]


def a_minute(s):
    world.enter_world(s)
    entered = time.monotonic()
    glue.check(s.server_said("walker stops at"), "the walker did not walk")
    world.select_boar(s)
    s.keys("t")
    glue.check(glue.wait_for(lambda: combat.swings(s) >= 1, 20.0), "the player never hit the boar")
    time.sleep(max(0.0, RUN_SECONDS - (time.monotonic() - entered)))
    s.window_picture("a-minute-in")
    s.quit()
    log = s.read("Logs", "connection.log")
    glue.check(ENTERED in log, "the client did not enter the world")
    repeated = repeats_within_a_second(log)
    glue.check(not repeated, "%d line(s) of connection.log repeat within a second, first %s"
               % (len(repeated), repeated[:3]))


def main():
    return world.run_with_bindings(__doc__, "world_log_test", a_minute, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
