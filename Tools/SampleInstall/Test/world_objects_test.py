#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and watches its game objects.

  world_objects_test.py KelClient SAMPLE TEST_SERVER [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), entering the world as
world_display_test.py does. The test server puts a lift 10 steps ahead of the
spawn; it rises 8 units and comes down again every 10 s on the server's clock. Two
window dumps 2.5 s apart: the lift's flat magenta is in sight in both, and its
pixels have moved up or down between them.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glue_screens_test as glue  # noqa: E402
import world_display_test as world  # noqa: E402


def near(colour, slack=48):
    """The model's flat colour, fogged a little towards white."""
    def test(p):
        return all(abs(c - w) <= slack for c, w in zip(p, colour))
    return test


LIFT = (0xE0, 0x20, 0xE0)


def pixels(image, test):
    return [(x, y) for y, row in enumerate(image.rows) for x, p in enumerate(row) if test(p)]


def centroid_y(points):
    return sum(y for _, y in points) / max(1, len(points))


def objects_seen(s):
    world.enter_world(s)
    # A few frames for the streamed terrain and the lift's model.
    time.sleep(3.0)
    first = s.window_picture("objects-1")
    time.sleep(2.5)
    second = s.window_picture("objects-2")
    lift_a, lift_b = pixels(first, near(LIFT)), pixels(second, near(LIFT))
    glue.check(len(lift_a) >= 20 and len(lift_b) >= 20,
               "the lift's colour shows in only %d and %d pixels" % (len(lift_a), len(lift_b)))
    moved = abs(centroid_y(lift_a) - centroid_y(lift_b))
    glue.check(moved >= 2.0, "the lift's pixels moved only %.1f rows in 2.5 s" % moved)
    s.quit()


def main():
    argv = sys.argv[1:]
    keep = None
    if "--keep" in argv:
        keep = argv[argv.index("--keep") + 1]
        argv = argv[:argv.index("--keep")]
    if len(argv) != 3:
        print(__doc__)
        return 2
    if not shutil.which("xdotool") or not shutil.which("xwd"):
        print("world_objects_test: needs xdotool and xwd (Debian packages xdotool, x11-apps)")
        return 1
    args = [os.path.abspath(a) for a in argv]
    root = tempfile.mkdtemp(prefix="WorldObjects_")
    session = None
    try:
        session = glue.Session(args, root)
        if session.window:
            objects_seen(session)
    except Exception as e:  # a broken step fails the test, never hangs it
        glue.check(False, "objects_seen: %s" % e)
    finally:
        if session:
            session.close()
    if keep:
        shutil.copytree(root, keep, dirs_exist_ok=True)
    if glue.failures:
        print("   its files: %s" % root)
    else:
        shutil.rmtree(root, ignore_errors=True)
    print("%d failure(s)" % len(glue.failures))
    return 1 if glue.failures else 0


if __name__ == "__main__":
    sys.exit(main())
