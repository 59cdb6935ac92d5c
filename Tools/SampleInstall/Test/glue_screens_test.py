#!/usr/bin/env python3
"""Drives the client's glue screens on the sample installation, as a player would.

  glue_screens_test.py KelClient SAMPLE TEST_SERVER [--keep DIR] [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh). Each case starts the local test
server on 127.0.0.1 and the client in a window on the sample (SAMPLE is the folder
SampleInstall made), with a per-user folder of its own whose realmlist.ktf names
the server. Keys reach the client through the X test extension (xdotool); the
pictures are the client's own screenshots (Print Screen, a Targa file in its
Screenshots folder) and an X window dump (xwd) of the login screen. A picture
counts as drawn where the pixels inside a frame's rectangle are not the clear
colour (black) and have the colour of that frame's art. Every wait is bounded; a
client still running at the end is killed and the case fails.

Cases: the whole path (terms, whose notice keeps letters typed over it out of the
account box, login with its emblem model, whose arm turns, and the
cursor model at the pointer, realm list, character list with its scene model, Enter
World into the sample's map, the console's "quit"); a wrong password; the login
server closing the link in the middle of the login; the server killed before the login; a cut realm list; a
character list one byte short; a deletion, asked first; the exhausted second
character sitting on the ground (lower than the first, standing, its forward shin
upright in front of it, not both legs sunk into the floor); the console key pressed
while the account and the password boxes have the focus (both keep exactly what was
typed); letters and Tab typed over the login's waiting dialog and over its failure
reaching no box, the failure's Return its OK only; a realm the server lists but does
not serve (its failure stays until OK, then the realm list), with the disabled buttons
of the empty character list and of character creation drawn apart from the enabled
ones. Each failure shows the OKAY dialog with a text of its own, and the client goes
on until "quit".

The character screens and the in-world hub: the list's character and pet in their
scene, a character created (Randomize changes the model's pixels, the fifth look
grows a beard, Accept makes it on the server and it ends the list); Enter World to
the player frame's portrait and green health, the chat's friend-status and add-on
lines, Tab filling the target frame; malformed hub messages (mode bad_hub) survived; the add-on screen's three
rows; the counter add-on loaded after its library (FrameXML.log), its saved count 2
at a second login.

The patch screen: a second account is offered the sample's update; its bar grows
and fills, the file lands in Downloads without execute bits and Apply ends the
client; the variant whose list asks to extract and run a file shows the failure,
keeps nothing and writes no file of it.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_image  # noqa: E402

ACCOUNT, PASSWORD = "alice", "sesame"
# Guards against a hang, not measures: a step takes a second or two on a quiet machine,
# and these hold on one many times slower; a sanitized build is slower again by its
# scale (set by the build).
TIME_SCALE = float(os.environ.get("KEL_TEST_TIME_SCALE", "1"))
START_TIMEOUT = 60 * TIME_SCALE
STEP_TIMEOUT = 60 * TIME_SCALE
failures = []
# The failure dialogs' text pixels by case: each failure has its own text.
dialog_texts = {}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def wait_for(predicate, timeout, interval=0.2):
    """predicate's first true value, polled until the deadline (a guard against hangs,
    never the measure of what the client did), or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return None


def held(press, release, until, then=0.0, timeout=STEP_TIMEOUT):
    """press(), then release() once until() holds and then seconds more (or the deadline
    passes): a key or a button is held until the client shows what it caused, however
    slowly it runs; until's value."""
    press()
    try:
        value = wait_for(until, timeout)
        if value:
            time.sleep(then)
        return value
    finally:
        release()


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=10).stdout


# ---- the frames' rectangles, in the interface's 1024 x 768 units (y downwards)

def box(width, height, x, y, w, h):
    """The pixel box (x, y, width, height) of a layout rectangle in a picture of the 4:3
    interface of this size."""
    scale = height / 768.0
    left = (width - 1024 * scale) / 2
    return int(left + x * scale), int(y * scale), max(1, int(w * scale)), max(1, int(h * scale))


def rect(image, x, y, w, h):
    """The pixels of a layout rectangle in a screenshot of the 4:3 interface."""
    return image.crop(*box(image.width, image.height, x, y, w, h))


def centred(cx, cy, w, h):
    # A frame anchored at the screen's centre with an offset (y upwards, as in XML).
    return (512 + cx - w / 2, 384 - cy - h / 2, w, h)


SCREEN = (16, 16, 992, 736)
TERMS_PANEL = centred(0, 0, 480, 200)
# Typed while the terms notice is up.
UNDER_TERMS = "qz"
LOGIN_BUTTON = centred(0, -60, 160, 32)
REALM_PANEL = centred(0, 0, 400, 340)
STATUS_PANEL = centred(0, 0, 440, 150)
ENTER_WORLD = (512 - 100, 768 - 40 - 40, 200, 40)
FIRST_CHARACTER = (1024 - 24 - 340, 72, 340, 36)


# The sample models (Tools/SampleInstall/Models, in screen diagonal units about their
# frame's centre; 1,280 layout units to the diagonal) and their textures' colours.
DIAGONAL = 1280.0
EMBLEM_CENTRE = (40 + 100, 40 + 80)  # AccountLoginEmblem: 200 x 160 at (40, 40)
QUADRANT_COLOURS = ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0))
SCENE_COLOURS = ((255, 128, 0), (200, 30, 30), (230, 180, 40), (140, 70, 20))
ARM_COLOUR = (255, 0, 255)
SPARK_COLOUR = (255, 255, 255)  # additive white sparks from the arm's tip
TRAIL_COLOUR = (0, 255, 128)  # the ribbon the arm's top trails
CURSOR_COLOUR = (0, 255, 255)


def model_area(centre, x0, y0, x1, y1):
    """A model-space box (y upwards) as a layout rectangle."""
    cx, cy = centre
    return (cx + x0 * DIAGONAL, cy - y1 * DIAGONAL, (x1 - x0) * DIAGONAL, (y1 - y0) * DIAGONAL)


def near(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def quadrants_shown(images, centre, x0, y0, x1, y1, colours, what):
    # Top left, top right, bottom left, bottom right: the middle of each quarter.
    w, h = (x1 - x0) / 4, (y1 - y0) / 4
    middles = ((x0 + w, y1 - h), (x1 - w, y1 - h), (x0 + w, y0 + h), (x1 - w, y0 + h))
    for (mx, my), colour in zip(middles, colours):
        # The median, not the mean, in any of the pictures: sparks crossing the quarter
        # in one picture must not change its colour.
        seen = [median(image, model_area(centre, mx - w / 3, my - h / 3, mx + w / 3, my + h / 3)) for image in images]
        check(any(near(c, colour) for c in seen),
              "%s: the quarter at (%.3f, %.3f) is %s, not %s" % (what, mx, my, seen[0], colour))


def count_near(image, area, colour):
    return sum(1 for row in rect(image, *area).rows for p in row if near(p, colour, 60))


# The share of a window's place its face must cover for the window to count as shown.
# Measured in the sample's display tests, the first picture of each window against the
# pictures before it (the world, or the gossip the window follows): loot 0.86 / 0.01,
# merchant 0.85 / 0.03, auction 0.82 / 0.00, character 0.65 / 0.01, backpack's title
# line 0.92 / 0.00, bag's 0.82 / 0.00, bank's 0.90 / 0.00, trade 0.82 / 0.00, gossip
# greeting 0.93 / 0.00, registrar 0.68 / 0.00, tabard designer 0.78 / 0.00, mail 1.00 /
# 0.00, world map list 0.99 / 0.04 (hidden again 0.04), flight map title line 0.82 /
# 0.10 (the gossip's edges over the sky), trainer 0.91 / 0.00, bind question 0.76 / 0.00,
# spell book 0.95 / 0.01, trade skill's free rows 1.00 / 0.00.
FACE_SHOWN = 0.5


def face_share(image, area, face):
    """The share of area's pixels that show a window's backdrop, face = ((r, g, b), a) as
    its XML gives them: blended over whatever lies behind, each channel lies between the
    backdrop over black and over white (two steps wider for the blend's rounding).
    Unlike a change against a picture before, the world moving behind the window's
    place does not pass for it."""
    colour, alpha = face
    bounds = [(255 * alpha * c - 2, 255 * alpha * c + 255 * (1 - alpha) + 2) for c in colour]
    pixels = [p for row in rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if all(low <= v <= high for v, (low, high) in zip(p, bounds))) / max(1, len(pixels))


def face_shown(image, area, face):
    return face_share(image, area, face) >= FACE_SHOWN


# Where the emblem's upper arm turns: above its elbow and to its left.
ARM_SWEEP = model_area(EMBLEM_CENTRE, -0.012, -0.024, 0.04, 0.03)
# Where the sparks fly: from the arm's tip along the arm, to the frame's top.
SPARK_AREA = model_area(EMBLEM_CENTRE, -0.05, -0.012, 0.075, 0.0625)


def arm_moved(first, later):
    """The pixels the emblem's arm covers in either picture, and those it covers in one only."""
    a, b = rect(first, *ARM_SWEEP).rows, rect(later, *ARM_SWEEP).rows
    arm = [(p, q) for ra, rb in zip(a, b) for p, q in zip(ra, rb) if near(p, ARM_COLOUR, 60) or near(q, ARM_COLOUR, 60)]
    return len(arm), sum(1 for p, q in arm if near(p, ARM_COLOUR, 60) != near(q, ARM_COLOUR, 60))


def emblem_turns(s, first, later):
    """The emblem's quad in its four colours, its arm moved between the pictures, its sparks and its ribbon."""
    quadrants_shown((first, later), EMBLEM_CENTRE, -0.072, -0.03, -0.012, 0.03, QUADRANT_COLOURS, "the emblem")
    covered, moved = arm_moved(first, later)
    check(count_near(first, ARM_SWEEP, ARM_COLOUR) > 20, "the emblem's arm is not drawn")
    sparks = max(count_near(image, SPARK_AREA, SPARK_COLOUR) for image in (first, later))
    check(sparks > 5, "the emblem's arm throws no sparks (%d spark pixels)" % sparks)
    trail = max(count_near(image, ARM_SWEEP, TRAIL_COLOUR) for image in (first, later))
    check(trail > 10, "the emblem's arm trails no ribbon (%d ribbon pixels)" % trail)
    check(moved > 10, "the emblem's arm did not move (%d of %d pixels changed)" % (moved, covered))


def cursor_follows(s):
    """The glue cursor model's arrow hangs below and right of the pointer, wherever it goes."""
    scale = 480 / 768.0
    for x, y in ((800, 300), (620, 640)):
        xdotool("mousemove", "--window", s.window, str(int(x * scale)), str(int(y * scale)))

        def at_pointer(image):
            return (count_near(image, (x + 12, y + 12, 14, 14), CURSOR_COLOUR),
                    count_near(image, (x - 26, y - 26, 14, 14), CURSOR_COLOUR))

        def follows(image):
            below, above = at_pointer(image)
            return below > 10 and above == 0
        below, above = at_pointer(s.picture_until("cursor-%d-%d" % (x, y), follows))
        check(below > 10 and above == 0, "the cursor model is not at the pointer (%d, %d): %d pixels below it, %d above"
              % (x, y, below, above))
    xdotool("mousemove", "1270", "1010")


def colour_kind(image, area, kind):
    """(whether the mean colour of area is of the kind, mean red, mean blue)."""
    pixels = [p for row in rect(image, *area).rows for p in row]
    red = sum(p[0] for p in pixels) / len(pixels)
    blue = sum(p[2] for p in pixels) / len(pixels)
    kinds = {"blue": blue > red, "red": red > blue + 20, "panel": blue >= red - 40 and max(red, blue) < 120}
    return kinds[kind], red, blue


def drawn(image, area, kind, what):
    """Most pixels of area are not the clear colour and are of the kind's colour."""
    pixels = [p for row in rect(image, *area).rows for p in row]
    inset = [p for p in pixels if max(p) > 8]
    check(len(inset) >= 0.9 * len(pixels), "%s: %d of %d pixels are the clear colour" %
          (what, len(pixels) - len(inset), len(pixels)))
    shown, red, blue = colour_kind(image, area, kind)
    check(shown, "%s: the mean colour (red %.0f, blue %.0f) is not %s" % (what, red, blue, kind))


def text_pixels(image, area):
    # Letters are drawn light on the dark panels.
    return sum(1 for row in rect(image, *area).rows for p in row if min(p) > 150)


def looks(image, area, kind):
    """Whether area is drawn as drawn() checks: not the clear colour, of the kind's colour."""
    pixels = [p for row in rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if max(p) > 8) >= 0.9 * len(pixels) and colour_kind(image, area, kind)[0]


def terms_shown(image):
    """The terms notice is up with its text."""
    return looks(image, TERMS_PANEL, "panel") and text_pixels(image, TERMS_PANEL) > 100


def dialog_shown(image):
    """The status dialog is up with its text."""
    return looks(image, STATUS_PANEL, "panel") and text_pixels(image, STATUS_PANEL) > 100


MISSING_TEXT = re.compile(r"Global string \S+ is not defined|More global strings are not defined")


class Session:
    """The server and the client of one case."""

    def __init__(self, args, root, mode="world", server_args=(), settle=True):
        self.client_path, self.sample, self.server_path = args
        self.root = root
        self.home = os.path.join(root, "home")
        self.pref = os.path.join(self.home, ".quillmar", os.path.basename(self.client_path))
        self.server_log = os.path.join(root, "server.log")
        # A second session of a case logs in again on the first one's folder.
        os.makedirs(os.path.join(self.pref, "KTF"), exist_ok=True)
        self.server = subprocess.Popen(
            [sys.executable, self.server_path, "--mode", mode, "--account", ACCOUNT, "--password", PASSWORD,
             "--log", self.server_log, "--stop-on-eof"] + list(server_args),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ports = self.read_line()
        self.read_line()
        with open(os.path.join(self.pref, "KTF", "realmlist.ktf"), "w") as f:
            f.write("set realmList 127.0.0.1:%s\n" % ports.split()[0])
        # An empty start-up script: a missing one is reported on the console, which opens.
        open(os.path.join(self.pref, "KTF", "autoexec.ktf"), "w").close()
        # The sample's keys, as the run command installs them.
        shutil.copyfile(os.path.join(self.sample, "Game", "DefaultBindings.ktf"),
                        os.path.join(self.pref, "KTF", "DefaultBindings.ktf"))
        self.client_out = open(os.path.join(root, "client.out"), "w")
        # The sound library's trace: the files it opens and starts, read by sound_started.
        self.sound_trace = os.path.join(root, "fsound.trace")
        self.client = subprocess.Popen(
            [self.client_path, "-datadir", os.path.join(self.sample, "Game"), "-windowed"],
            env=dict(os.environ, HOME=self.home, ALSOFT_DRIVERS="null", KEL_FSOUND_TRACE=self.sound_trace),
            stdout=self.client_out,
            stderr=subprocess.STDOUT)
        self.window = wait_for(self.find_window, START_TIMEOUT)
        if check(self.window, "the client's window did not appear"):
            xdotool("windowfocus", "--sync", self.window)
            # The pointer away from the window, so no button is lit by it.
            xdotool("mousemove", "1270", "1010")
            # The console shows over the first frames of the start-up and then closes:
            # the login screen's blue then fills the top strip.
            if settle:
                wait_for(lambda: console_shown(self, "started") > 0.9, START_TIMEOUT)
        self.shots = 0

    def read_line(self):
        line = wait_for(lambda: self.server.stdout.readline(), 20)
        if not line:
            raise RuntimeError("the test server did not start")
        return line

    def find_window(self):
        if self.client.poll() is not None:
            return None
        found = xdotool("search", "--onlyvisible", "--pid", str(self.client.pid)).split()
        return found[0] if found else None

    def cue(self, word):
        """A cue for the test server's world (a line on its standard input)."""
        self.server.stdin.write(word + "\n")
        self.server.stdin.flush()

    def keys(self, *names):
        xdotool("key", "--delay", "60", *names)

    def type(self, text):
        xdotool("type", "--delay", "60", text)

    def file(self, *parts):
        return os.path.join(self.pref, *parts)

    def read(self, *parts):
        try:
            with open(self.file(*parts), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def server_said(self, text, timeout=STEP_TIMEOUT):
        return wait_for(lambda: text in (open(self.server_log).read() if os.path.exists(self.server_log) else ""),
                        timeout)

    def sound_started(self, name, timeout=STEP_TIMEOUT):
        """The sound library started the file NAME on a channel (its trace says so)."""
        def started():
            lines = open(self.sound_trace).read().splitlines() if os.path.exists(self.sound_trace) else []
            return any(line.startswith("play " + name + " channel ") for line in lines)
        return wait_for(started, timeout)

    def logged(self, text, timeout=STEP_TIMEOUT):
        return wait_for(lambda: text in self.read("Logs", "connection.log"), timeout)

    def screenshot(self, name, timeout=STEP_TIMEOUT):
        """Print Screen until the client writes a new picture; it is kept as NAME.png."""
        path = self.printed(timeout)
        if not check(path, "no screenshot of the %s" % name):
            return None
        wait_for(lambda: screen_image.tga_complete(path), STEP_TIMEOUT)
        image = screen_image.read_tga(path)
        screen_image.write_png(image, os.path.join(self.root, name + ".png"))
        return image

    def screenshot_until(self, name, shows, timeout=STEP_TIMEOUT):
        """Screenshots until shows(picture) holds: the first that shows it, or the last one
        taken when the deadline passes (for the checks to report), or None."""
        taken = []

        def shown():
            taken[:] = [self.screenshot(name)]
            return taken[0] is None or shows(taken[0])
        wait_for(shown, timeout, interval=0.1)
        return taken[0] if taken else None

    def printed(self, timeout=STEP_TIMEOUT):
        """Print Screen, then wait until the client writes a new picture: the path of its
        Targa, or None. The client reads its keys in order, so every key sent before has
        been handled."""
        self.keys("Print")

        def taken():
            pictures = sorted(glob.glob(self.file("Screenshots", "*.tga")), key=os.path.getmtime)
            return pictures[-1] if len(pictures) > self.shots else None
        path = wait_for(taken, timeout)
        if path:
            self.shots += 1
        return path

    def window_dump(self, name):
        """An X window dump of the screen, kept as NAME.xwd, read later by window_picture."""
        dump = os.path.join(self.root, name + ".xwd")
        with open(dump, "wb") as f:
            subprocess.run(["xwd", "-root", "-silent"], stdout=f, timeout=20)
        return name

    def picture_until(self, name, shows, timeout=STEP_TIMEOUT):
        """Window pictures until shows(picture) holds: the first that shows it, or the last
        one taken when the deadline passes (for the check to report)."""
        taken = []

        def shown():
            taken[:] = [self.window_picture(name)]
            return shows(taken[0])
        wait_for(shown, timeout, interval=0.1)
        return taken[0] if taken else self.window_picture(name)

    def window_picture(self, name, dumped=False, area=None):
        """The client's window from an X window dump, for screens that take no Print Screen;
        with area (a layout rectangle), only its pixels, read quickly and kept as the dump."""
        dump = os.path.join(self.root, (name if dumped else self.window_dump(name)) + ".xwd")
        geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", self.window).split())
        x, y, width, height = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        if area:
            bx, by, bw, bh = box(width, height, *area)
            return screen_image.read_xwd(dump, (x + bx, y + by, bw, bh))
        window = screen_image.read_xwd(dump, (x, y, width, height))
        screen_image.write_png(window, os.path.join(self.root, name + "-xwd.png"))
        return window

    def quit(self):
        # The console opens on the key left of 1 and takes the command.
        self.keys("grave")
        time.sleep(0.5)
        self.type("quit")
        self.keys("Return")
        try:
            status = self.client.wait(STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, "the client's exit status after \"quit\" is %s" % status)
        return status

    def close(self):
        killed = self.client.poll() is None
        if killed:
            check(False, "the client was still running; killed")
            self.client.kill()
            self.client.wait(10)
        self.client_out.close()
        # A killed client cannot remove its empty crash file: only a report counts then.
        crashes = [path for path in glob.glob(os.path.join(self.pref, "*-crash.*"))
                   if not killed or os.path.getsize(path) > 0]
        check(not crashes, "crash files %s" % crashes)
        # Every text the client looked up is defined by the sample's interfaces: the
        # client logs each key it missed once.
        missing = [line.split("  ", 1)[-1] for log in ("GlueXML.log", "FrameXML.log")
                   for line in self.read("Logs", log).splitlines() if MISSING_TEXT.search(line)]
        check(not missing, "the interface lacks global strings: %s" % "; ".join(missing))
        self.server.stdin.close()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            check(False, "the test server did not end with its input")
            self.server.kill()
            self.server.wait(10)


def log_in(s, password):
    # The terms notice first (Return accepts), then the account box has the focus.
    s.keys("Return")
    time.sleep(0.5)
    s.type(ACCOUNT)
    s.keys("Tab")
    s.type(password)
    s.keys("Return")


def whole_path(s):
    image = s.screenshot("terms")
    if image:
        drawn(image, SCREEN, "blue", "the login screen under the terms notice")
        check(terms_shown(image), "the terms notice is not drawn")
    # Letters typed over the notice reach neither box: the account sent below is only
    # what was typed after Return accepted the terms.
    s.type(UNDER_TERMS)
    s.keys("Return")
    image = s.screenshot_until("login", lambda image: looks(image, LOGIN_BUTTON, "red"))
    if image:
        drawn(image, SCREEN, "blue", "the login screen")
        drawn(image, LOGIN_BUTTON, "red", "the login button")
    login = s.window_picture("login")
    drawn(login, LOGIN_BUTTON, "red", "the xwd picture's login button")
    # The arm turns with the client's clock: a later picture shows it moved.
    emblem_turns(s, login, s.picture_until("login-later", lambda image: arm_moved(login, image)[1] > 10))
    cursor_follows(s)

    s.type(ACCOUNT)
    s.keys("Tab")
    s.type(PASSWORD)
    s.keys("Return")
    check(s.server_said("login of "), "no login reached the server")
    sent = re.findall(r"login of (\S+?):? ", open(s.server_log).read())
    check(sent == [ACCOUNT.upper()], "the account box sent %s, not [%s]" % (sent, ACCOUNT.upper()))
    check(s.logged("KRESK: state: LOGIN_STATE_AUTHENTICATED"), "no LOGIN_STATE_AUTHENTICATED in connection.log")
    # A first login has no realm: the character list opens the realm list.
    check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    image = s.screenshot_until("realmlist", lambda image: looks(image, REALM_PANEL, "panel"))
    if image:
        drawn(image, REALM_PANEL, "panel", "the realm list")
    s.keys("Return")  # the first realm
    check(s.server_said("character list:"), "the server did not answer the character list")
    check(s.logged("Completed: COP_GET_CHARACTERS code=37 result=TRUE"), "no character list arrived")
    image = s.screenshot_until("charselect", lambda image: looks(image, ENTER_WORLD, "red") and all(
        count_near(image, SELECT_SCENE, colour) > 100 for colour in SCENE_COLOURS))
    if image:
        drawn(image, SCREEN, "red", "the character list screen")
        drawn(image, ENTER_WORLD, "red", "the Enter World button")
        drawn(image, FIRST_CHARACTER, "red", "the first character's button")
        for colour in SCENE_COLOURS:  # the scene's floor, each quarter its colour
            check(count_near(image, SELECT_SCENE, colour) > 100, "the character list's scene shows no %s floor" %
                  (colour,))
    s.keys("Return")  # Enter World
    check(s.server_said("character login"), "the client did not log the character in")
    # The client names its mover once its player is in the world.
    check(s.server_said("active mover"), "the client did not enter the world")
    s.quit()
    # The player's own object ended the entry: the client counted as in the world.
    check("Completed: COP_LOGIN_CHARACTER code=49 result=TRUE" in s.read("Logs", "connection.log"),
          "the client did not enter the world")
    server_log = open(s.server_log).read()
    for line in ("login of ALICE: ok", "realm list:", "world session proof for ALICE: ok", "character list:",
                 "character login"):
        check(line in server_log, "the server's log lacks \"%s\"" % line)
    bare = [line for line in s.read("Logs", "connection.log").splitlines() if re.search(r"state: \d", line)]
    check(not bare, "connection.log names a state by its number: %s" % bare)


def failed_login(s, password, expected_log, name):
    log_in(s, password)
    check(s.logged(expected_log), "%s: connection.log lacks \"%s\"" % (name, expected_log))
    failure_dialog(s, name)


def wrong_password(s):
    # The server does not say which of the two was wrong.
    failed_login(s, "not-" + PASSWORD, "LOGIN_STATE_FAILED result: LOGIN_UNKNOWN_ACCOUNT", "wrongpassword")
    check(s.server_said("refused: wrong password"), "the server did not refuse the password")


def link_closed(s):
    failed_login(s, PASSWORD, "LOGIN_STATE_DISCONNECTED", "linkclosed")


def server_killed(s):
    s.server.send_signal(signal.SIGKILL)
    s.server.wait(10)
    failed_login(s, PASSWORD, "LOGIN_STATE_FAILED result: LOGIN_SERVER_DOWN", "serverkilled")


def failure_dialog(s, name):
    # The failure is logged before its dialog's next frame, which the screenshot waits for.
    image = s.screenshot_until(name, dialog_shown)
    if image:
        drawn(image, STATUS_PANEL, "panel", "%s: the OKAY dialog" % name)
        check(text_pixels(image, STATUS_PANEL) > 100, "%s: the dialog shows no text" % name)
        dialog_texts[name] = rect(image, *STATUS_PANEL).rows
    check(s.client.poll() is None, "%s: the client ended" % name)
    s.keys("Return")
    s.quit()


def cut_realm_list(s):
    log_in(s, PASSWORD)
    check(s.logged("COP_GET_REALMS code=REALM_LIST_FAILED result=FALSE"), "the cut realm list was not refused")
    failure_dialog(s, "cutrealms")


def short_character_list(s):
    log_in(s, PASSWORD)
    check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    time.sleep(0.5)
    s.keys("Return")  # the first realm
    check(s.logged("Completed: COP_GET_CHARACTERS code=38 result=FALSE"), "the short character list was not refused")
    failure_dialog(s, "shortenum")


def click(s, area):
    """A left click at the centre of a layout rectangle of the 640 x 480 window."""
    x, y, w, h = area
    scale = 480 / 768.0
    xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)),
            "click", "1")
    time.sleep(0.5)
    xdotool("mousemove", "1270", "1010")


DELETE_BUTTON = (1024 - 24 - 160, 768 - 40 - 32, 160, 32)
DELETE_CONFIRM = (512 - 220 + 40, 384 + 75 - 16 - 32, 160, 32)
SECOND_CHARACTER = (1024 - 24 - 340, 72 + 40, 340, 36)
# Sitting (the exhausted pose): the head this share of the scene lower than standing,
# this share of the standing shins' pixels still in sight (the forward leg's).
SIT_DROP, SIT_SHINS = 0.1, 0.4


def pose_of(image):
    """(the hair's top row, the shins' pixels) of the list's character in its scene."""
    scene = rect(image, *SELECT_SCENE)
    hair = [sample_units.rgb(sample_visuals.HAIR_COLOUR_0), sample_units.rgb(sample_visuals.HAIR_COLOUR_1)]
    shin = [tuple(int(c * (1 - 0.25 * skin)) for c in sample_units.rgb(sample_visuals.SECTION_COLOUR_6))
            for skin in range(sample_visuals.CHARACTER_SKIN_COLOURS)]
    top = min((y for y, row in enumerate(scene.rows) for p in row if any(near(p, c, 20) for c in hair)),
              default=scene.height)
    return top, sum(1 for row in scene.rows for p in row if any(near(p, c, 20) for c in shin))


def exhausted_sits(s):
    """The second character (exhausted, test_world_screens.py) sits on the ground in the
    scene where the first (rested) stands."""
    to_character_list(s)
    # The scene's platform alone may pass for the list's character: the first one's pose
    # is read once its hair and shins are drawn.
    alpha = s.picture_until("alpha", lambda image: pose_of(image)[0] < rect(image, *SELECT_SCENE).height
                            and pose_of(image)[1] > 0)
    standing = pose_of(alpha)
    height = rect(alpha, *SELECT_SCENE).height
    check(standing[0] < height and standing[1] > 0, "the first character never showed in the list's scene")

    def sitting(image):
        top, shins = pose_of(image)
        return top >= standing[0] + SIT_DROP * height and shins >= SIT_SHINS * standing[1]
    click(s, SECOND_CHARACTER)
    top, shins = pose_of(s.picture_until("beta", sitting))
    check(top >= standing[0] + SIT_DROP * height and shins >= SIT_SHINS * standing[1],
          "the exhausted character does not sit: its hair's top at row %d (standing %d), %d shin pixels (standing %d)"
          % (top, standing[0], shins, standing[1]))
    s.quit()


def delete_character(s):
    log_in(s, PASSWORD)
    check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    time.sleep(0.5)
    s.keys("Return")  # the first realm
    check(s.logged("Completed: COP_GET_CHARACTERS code=37 result=TRUE"), "no character list arrived")
    time.sleep(0.5)
    click(s, DELETE_BUTTON)
    # Only asked: nothing is deleted before the panel's own button.
    image = s.screenshot("deleteconfirm")
    if image:
        drawn(image, STATUS_PANEL, "panel", "the deletion's question")
    check("character delete" not in open(s.server_log).read(), "a character was deleted without asking")
    click(s, DELETE_CONFIRM)
    check(s.server_said("character delete 0x100000001: ok"), "the first character was not deleted")
    check(s.server_said("character list: 1 characters"), "the list was not fetched again after the deletion")
    s.quit()


CONSOLE = (16, 0, 992, 120)


def console_shown(s, what):
    """The share of the top strip still showing the login screen's blue, which the
    open console's dark panel covers."""
    pixels = [p for row in s.window_picture(what, area=CONSOLE).rows for p in row]
    return sum(1 for p in pixels if p[2] > 40 and p[0] < 100) / max(1, len(pixels))


def typed_around_console(s, before, after, name):
    """Types before, opens the console, types into it and empties it, closes it and types after."""
    s.type(before)
    closed = console_shown(s, name + "-closed")
    s.keys("grave")
    # The console slides down over a few frames.
    opened = wait_for(lambda: console_shown(s, name + "-open") < 0.5, STEP_TIMEOUT)
    check(closed > 0.9 and opened, "%s: the console did not open (blue share %.2f closed)" % (name, closed))
    # Typed into the console, not the box; Escape empties the console's line.
    s.type("zz")
    s.keys("Escape", "grave")
    # The box hears the keys again once the console is up.
    check(wait_for(lambda: console_shown(s, name + "-closed-again") > 0.9, STEP_TIMEOUT),
          "%s: the console did not close" % name)
    s.type(after)


def console_in_fields(s):
    # Each box must hold exactly what was typed for the login to succeed: a console
    # key's character, or a key the open console should have taken, spoils it.
    s.keys("Return")  # the terms notice
    time.sleep(0.5)
    typed_around_console(s, ACCOUNT[:2], ACCOUNT[2:], "account")
    s.keys("Tab")
    typed_around_console(s, PASSWORD[:3], PASSWORD[3:], "password")
    s.keys("Return")
    check(s.logged("KRESK: state: LOGIN_STATE_AUTHENTICATED"), "the login with the console opened in both boxes failed")
    check("refused" not in open(s.server_log).read(), "the server refused the account or the password")
    check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    s.quit()


def type_over_dialog(s, name, letters):
    """Once the status dialog is up, letters and the Tab that would move the focus behind it."""
    image = s.screenshot_until("over-" + name, dialog_shown)
    check(image and dialog_shown(image), "the %s dialog is not up" % name)
    s.type(letters)
    s.keys("Tab")


def typed_over_dialogs(s):
    """Keys typed while a dialog is up reach no box behind it: with a wrong password the
    login waits (the server holds its answer) and fails, and typing over both dialogs
    leaves the boxes as they were, so the right password typed after the OK logs in.
    The failure's Return is its OK only, never a second login."""
    s.keys("Return")  # the terms notice
    s.screenshot_until("login", lambda image: looks(image, LOGIN_BUTTON, "red") and not terms_shown(image))
    s.type(ACCOUNT)
    s.keys("Tab")
    s.type("not-" + PASSWORD)
    s.keys("Return")
    check(s.server_said("proof held"), "the login's proof did not reach the server")
    type_over_dialog(s, "waiting", "xy")
    s.cue("answer")
    check(s.logged("LOGIN_STATE_FAILED"), "the wrong password did not fail the login")
    type_over_dialog(s, "failure", "uv")
    s.keys("Return")  # the failure's OK
    image = s.screenshot_until("after-ok", lambda image: not dialog_shown(image))
    check(image and not dialog_shown(image), "the failure's dialog stayed up after its OK")
    # The focus is back in the emptied password box.
    s.type(PASSWORD)
    s.keys("Return")
    check(wait_for(lambda: open(s.server_log).read().count("proof held") == 2, STEP_TIMEOUT),
          "the second login did not reach the server")
    s.cue("answer")
    check(s.logged("KRESK: state: LOGIN_STATE_AUTHENTICATED"), "the login after the dialogs failed")
    server_log = open(s.server_log).read()
    sent = re.findall(r"login of (\S+?): proof held", server_log)
    check(sent == [ACCOUNT.upper()] * 2, "the logins sent the accounts %s, not two of %s" % (sent, ACCOUNT.upper()))
    check(server_log.count("refused: wrong password") == 1, "the password typed after the OK was refused")
    s.quit()


REALM_BUTTON_1 = (512 - 160, 384 - 170 + 56, 320, 32)
REALM_BUTTON_2 = (512 - 160, 384 - 170 + 56 + 32 + 6, 320, 32)
REALM_NAME = (512 - 150, 24, 300, 24)
BACK_BUTTON = (24, 768 - 40 - 32, 160, 32)
CREATE_BUTTON = (1024 - 24 - 160, 768 - 80 - 32, 160, 32)
CREATE_OKAY = (1024 - 24 - 160, 768 - 40 - 32, 160, 32)


def median(image, area):
    pixels = [p for row in rect(image, *area).rows for p in row]
    return tuple(sorted(p[i] for p in pixels)[len(pixels) // 2] for i in range(3))


def mean(image, area):
    pixels = [p for row in rect(image, *area).rows for p in row]
    return tuple(sum(p[i] for p in pixels) / len(pixels) for i in range(3))


def looks_apart(image, disabled, enabled, what):
    """A disabled button is drawn grey, apart from an enabled one's red face."""
    d, e = mean(image, disabled), mean(image, enabled)
    check(e[0] > e[2] + 60, "%s: the enabled button is not red (%s)" % (what, e))
    check(d[0] < d[2] + 30 and abs(d[0] - e[0]) > 40, "%s: the disabled button looks enabled (%s against %s)" %
          (what, d, e))


def unserved_realm(s):
    log_in(s, PASSWORD)
    check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    time.sleep(0.5)
    click(s, REALM_BUTTON_2)  # "Second", listed but not served
    check(s.logged("COP_CONNECT code=RESPONSE_FAILED_TO_CONNECT"), "the unserved realm's connection did not fail")
    image = s.screenshot_until("unservedrealm", dialog_shown)
    if image:
        drawn(image, STATUS_PANEL, "panel", "the unserved realm's dialog")
        check(text_pixels(image, STATUS_PANEL) > 100, "the unserved realm's dialog shows no text")
        dialog_texts["unservedrealm"] = rect(image, *STATUS_PANEL).rows
    # The realm list waits for the player's OK.
    check(s.read("Logs", "connection.log").count("COP_GET_REALMS code=REALM_LIST_SUCCESS") == 1,
          "the realm list was asked for again over the failure")
    s.keys("Return")  # OK
    check(wait_for(lambda: s.read("Logs", "connection.log").count("COP_GET_REALMS code=REALM_LIST_SUCCESS") == 2,
                   STEP_TIMEOUT), "the realm list did not follow the OK")
    image = s.screenshot_until("realmsagain", lambda image: mean(image, REALM_BUTTON_1)[0] > 120)
    if image:
        check(mean(image, REALM_BUTTON_1)[0] > 120, "the realm list's first realm is not shown after the OK")
    s.keys("Escape")  # the realm list cancelled: the character list stays empty
    image = s.screenshot_until("emptylist", lambda image: not looks(image, REALM_PANEL, "panel"))
    if image:
        check(text_pixels(image, REALM_NAME) == 0, "the empty character list is titled with the unreached realm")
        looks_apart(image, ENTER_WORLD, BACK_BUTTON, "Enter World without characters")
        looks_apart(image, DELETE_BUTTON, BACK_BUTTON, "Delete without characters")
    click(s, CREATE_BUTTON)
    image = s.screenshot("charcreate")
    if image:
        looks_apart(image, CREATE_OKAY, BACK_BUTTON, "character creation's OK")
    s.quit()


# ---- the character screens and the in-world hub
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import sample_screen_media  # noqa: E402
import sample_screens  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402

SELECT_SCENE = (512 - 240, 384 - 20 - 160, 480, 320)  # CharacterSelectScene
# The selected character stands this near the screen's middle.
MIDDLE_SLACK = 80
CREATE_SCENE = (512 - 160, 384 - 20 - 160, 320, 320)  # CharacterCreateScene
RANDOMIZE_BUTTON = (1024 - 40 - 160, 284, 160, 32)
FACIAL_HAIR_LABEL = (1024 - 60 - 94, 236, 94, 28)  # CharCreateCustomizationText5
FACIAL_HAIR_NEXT = (1024 - 24 - 36, 236, 36, 28)  # CharCreateCustomizationRight5
# The beard takes some 170 of the model's pixels at the window's 640 x 480.
BEARD_PIXELS = 60
NAME_EDIT = (512 - 120, 768 - 116 - 28, 240, 28)
THIRD_CHARACTER = (1024 - 24 - 340, 72 + 2 * 40, 340, 36)
NEW_NAME = "Kestrel"
RANDOM_TRIES = 10
PLAYER_HEALTH = (16, 16 + 48 - 16, 200, 16)  # PlayerFrameHealthBar
PLAYER_PORTRAIT_MIDDLE = (16 + 16, 16 + 48 + 4 + 16, 32, 32)  # PlayerFramePortrait's inner half
PLAYER_PORTRAIT_CORNER = (16, 16 + 48 + 4, 6, 6)
TARGET_HEALTH = (250 + 16, 16 + 48 - 16, 200, 16)  # TargetFrameHealthBar
CHAT = (16, 768 - 64 - 160, 430, 160)  # ChatFrame1
COUNTER_TEXT = (1024 - 16 - 160, 16, 160, 20)  # SampleCounterText
PLAYER_GREEN, TARGET_RED = (0, 191, 0), (217, 25, 25)
SYSTEM_YELLOW, ADDON_GREEN = (255, 255, 0), (102, 255, 102)


def character_colours():
    """The colours the character model shows (its body sections of every skin colour,
    faces and hair) and the temporary portrait of a male human; the bluish ones left
    out, as the sky behind the frames has them, and the white underwear, as its clouds
    have it."""
    colours = []
    for n in range(10):
        base = sample_units.rgb(getattr(sample_visuals, "SECTION_COLOUR_%d" % n))
        colours += [tuple(int(c * (1 - 0.25 * skin)) for c in base) for skin in range(3)]
    for name in ("FACE_COLOUR_0", "FACE_COLOUR_1", "HAIR_COLOUR_0", "HAIR_COLOUR_1"):
        colours.append(sample_units.rgb(getattr(sample_visuals, name)))
    colours.append(sample_screen_media.temporary_colour(1, 0))
    return [c for c in colours if c[2] <= max(c[0], c[1]) + 20]


def portrait_colours():
    """What the player's portrait may show: the character's colours with the white underwear
    and the start shirt, both unlike the sky behind the player frame (a render before or
    after the shirt's layer has been composited shows one or the other)."""
    return character_colours() + [sample_units.rgb(sample_visuals.UNDERWEAR_COLOUR),
                                  sample_units.rgb(sample_visuals.SHIRT_COLOUR)]


def share_near(image, area, colours, tolerance=40):
    pixels = [p for row in rect(image, *area).rows for p in row]
    return sum(1 for p in pixels if any(near(p, c, tolerance) for c in colours)) / max(1, len(pixels))


def colour_middle(image, area, colours, tolerance=40):
    """The median x of the pixels near colours in the rows of area, across the whole
    width, or None."""
    _, y, _, height = area
    xs = sorted(x for row in image.rows[y:y + height] for x, p in enumerate(row)
                if any(near(p, c, tolerance) for c in colours))
    return xs[len(xs) // 2] if xs else None


def changed_pixels(a, b, area):
    return sum(1 for ra, rb in zip(rect(a, *area).rows, rect(b, *area).rows) for p, q in zip(ra, rb)
               if not near(p, q, 40))


def to_character_list(s, first=True):
    """Logs in; a first login accepts the terms and picks the first realm of the realm
    list, a later one finds the account name filled in and the password box focused."""
    if first:
        log_in(s, PASSWORD)
    else:
        time.sleep(0.5)
        s.type(PASSWORD)
        s.keys("Return")
    if first:
        check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
        time.sleep(0.5)
        s.keys("Return")  # the first realm
    check(s.logged("Completed: COP_GET_CHARACTERS code=37 result=TRUE"), "no character list arrived")
    # The list takes Enter World once its scene shows the character.
    return s.picture_until("charselect", lambda image: share_near(image, SELECT_SCENE, character_colours()) > 0.02)


def health_shown(image):
    return count_near(image, PLAYER_HEALTH, PLAYER_GREEN) > 0.5 * rect(image, *PLAYER_HEALTH).width * rect(
        image, *PLAYER_HEALTH).height


def into_world(s, shown=health_shown):
    """Enter World; the first picture of the world for which shown holds (the player
    frame's green health once the fade is over), or the last one at the deadline."""
    s.keys("Return")  # Enter World with the first character
    check(s.server_said("character login"), "the client did not log the character in")
    return s.picture_until("world", shown)


def beast_shape(image, colour, gap=3):
    """(width, height, legs apart) of the pixels of colour: whether a row of their lowest
    quarter is in pieces parted by more than gap pixels."""
    rows = {}
    for y, row in enumerate(image.rows):
        xs = [x for x, p in enumerate(row) if near(p, colour, 30)]
        if xs:
            rows[y] = xs
    if not rows:
        return 0, 0, False
    top, bottom = min(rows), max(rows)
    width = max(xs[-1] for xs in rows.values()) - min(xs[0] for xs in rows.values()) + 1
    apart = any(any(b - a > gap for a, b in zip(xs, xs[1:])) for y, xs in rows.items()
                if y >= bottom - (bottom - top) // 4)
    return width, bottom - top + 1, apart


def beard_pixels(before, after):
    """The creation scene's pixels that took a hair colour between the two pictures."""
    hairs = [sample_units.rgb(sample_visuals.HAIR_COLOUR_0), sample_units.rgb(sample_visuals.HAIR_COLOUR_1)]
    return sum(1 for ra, rb in zip(rect(before, *CREATE_SCENE).rows, rect(after, *CREATE_SCENE).rows)
               for p, q in zip(ra, rb) if not near(p, q, 40) and any(near(q, hair, 20) for hair in hairs))


def beard(s):
    """The fifth look is offered with its label, and its arrow grows the beard: the
    model's lower face takes the hair's colour (a random look never draws the last
    style, the beard)."""
    before = s.window_picture("beardless")
    check(text_pixels(before, FACIAL_HAIR_LABEL) > 20, "the creation screen shows no fifth look")
    click(s, FACIAL_HAIR_NEXT)
    bearded = s.picture_until("bearded", lambda image: beard_pixels(before, image) > BEARD_PIXELS)
    check(beard_pixels(before, bearded) > BEARD_PIXELS, "the fifth look's arrow grew no beard: %d pixels took the "
          "hair's colour" % beard_pixels(before, bearded))


# In the rows of a list character's face, the hair-coloured pixels per face-coloured one:
# some 0.2 for the hair over the upper face, more than 1 with the beard over the lower.
BEARD_SHARE = 0.6


# The first list character's face, drawn whole, is some 510 face-coloured pixels; before
# its body texture is made the head shows few, and the share means nothing yet.
FACE_DRAWN = 200


def face_and_hair(image):
    """The face-coloured pixels (of any skin's shade) in the rows of the list scene that
    show the face, and the hair-coloured ones in those rows."""
    faces = [tuple(int(c * (1 - 0.25 * skin)) for c in sample_units.rgb(getattr(sample_visuals, "FACE_COLOUR_%d" % n)))
             for n in range(2) for skin in range(sample_visuals.CHARACTER_SKIN_COLOURS)]
    hairs = [sample_units.rgb(sample_visuals.HAIR_COLOUR_0), sample_units.rgb(sample_visuals.HAIR_COLOUR_1)]
    rows = [row for row in rect(image, *SELECT_SCENE).rows if any(near(p, c, 20) for p in row for c in faces)]
    face = sum(1 for row in rows for p in row if any(near(p, c, 20) for c in faces))
    hair = sum(1 for row in rows for p in row if any(near(p, c, 20) for c in hairs))
    return face, hair


def beard_share(image):
    """The hair-coloured pixels per face-coloured one in the rows that show the face."""
    face, hair = face_and_hair(image)
    return hair / max(1, face)


def create_character(s):
    """The list's character and pet stand in the scene; creation shows a character that
    Randomize changes, and Accept makes the named character, which ends the list and,
    selected, wears there the beard it was made with (the first wears none)."""
    to_character_list(s)
    pet = sample_units.rgb(sample_screens.PET_COLOUR)

    def pet_shown(image):
        shape = beast_shape(rect(image, *SELECT_SCENE), pet)
        return count_near(image, SELECT_SCENE, pet) > 50 and shape[0] > shape[1] and shape[2]
    # The pet's model loads after the character's: on a slow machine the first scene
    # with the character (or the platform's colours under the list's last dialog)
    # shows no pet yet, or the character's head before its face.
    image = s.picture_until("charselect-pet", lambda image: share_near(image, SELECT_SCENE, character_colours()) > 0.02
                            and pet_shown(image) and face_and_hair(image)[0] >= FACE_DRAWN)
    check(beard_share(image) < BEARD_SHARE, "the first character, made without a beard, shows %.2f hair-coloured "
          "pixels per face pixel" % beard_share(image))
    check(share_near(image, SELECT_SCENE, character_colours()) > 0.02, "the character list's scene shows no character")
    middle = colour_middle(image, SELECT_SCENE, character_colours())
    check(middle is not None and abs(middle - image.width // 2) <= MIDDLE_SLACK,
          "the character list's character stands at x %s, not near the middle %d" % (middle, image.width // 2))
    check(count_near(image, SELECT_SCENE, pet) > 50, "the character list's scene shows no pet")
    shape = beast_shape(rect(image, *SELECT_SCENE), pet)
    check(shape[0] > shape[1] and shape[2], "the character list's pet, %d x %d pixels, is no beast wider than tall "
          "on legs apart" % shape[:2])
    click(s, CREATE_BUTTON)
    # The scene and the character's model load over a few frames.
    first = s.picture_until("charcreate", lambda image: share_near(image, CREATE_SCENE, character_colours()) > 0.02)
    check(share_near(first, CREATE_SCENE, character_colours()) > 0.02, "the creation scene shows no character")
    changed = 0
    for attempt in range(RANDOM_TRIES):  # a random look may draw the same skin again
        click(s, RANDOMIZE_BUTTON)
        changed = changed_pixels(first, s.window_picture("randomized-%d" % attempt), CREATE_SCENE)
        if changed > 200:
            break
    check(changed > 200, "Randomize changed %d of the creation scene's pixels in %d tries" % (changed, RANDOM_TRIES))
    beard(s)
    click(s, NAME_EDIT)
    s.type(NEW_NAME)
    click(s, CREATE_OKAY)
    check(s.server_said("character create: created %s (40)" % NEW_NAME), "the server did not create %s" % NEW_NAME)
    check(s.server_said("character list: 3 characters"), "the list was not fetched again after the creation")
    image = s.picture_until("created", lambda image: mean(image, THIRD_CHARACTER)[0] > mean(image, THIRD_CHARACTER)[2]
                            + 20)
    drawn(image, THIRD_CHARACTER, "red", "the new character's button")
    click(s, THIRD_CHARACTER)
    image = s.picture_until("created-bearded", lambda image: beard_share(image) > BEARD_SHARE)
    check(beard_share(image) > BEARD_SHARE, "the new character wears no beard in the list: %.2f hair-coloured pixels "
          "per face pixel" % beard_share(image))
    s.quit()


def world_frames(s):
    """Enter World fades into the player frame (portrait, green health), the chat shows
    the server's friend-status lines and the counter's; Tab fills the target frame."""
    to_character_list(s)
    # The chat's lines fade a while after they come, the portrait renders a while after
    # the frame shows: each is looked for in the pictures until all have been seen.
    shows = {"health": health_shown,
             "portrait": lambda image: share_near(image, PLAYER_PORTRAIT_MIDDLE, portrait_colours()) > 0.6,
             "status": lambda image: count_near(image, CHAT, SYSTEM_YELLOW) > 30,
             "addon": lambda image: count_near(image, CHAT, ADDON_GREEN) > 30}
    seen = {}

    def settled(image):
        seen.update((name, image) for name, test in shows.items() if name not in seen and test(image))
        return len(seen) == len(shows)
    image = into_world(s, settled)
    health = count_near(seen.get("health", image), PLAYER_HEALTH, PLAYER_GREEN)
    check("health" in seen, "the player frame's health bar is not green (%d pixels)" % health)
    portrait = share_near(seen.get("portrait", image), PLAYER_PORTRAIT_MIDDLE, portrait_colours())
    check("portrait" in seen, "the player frame's portrait shows %.0f %% of the character's colours" % (100 * portrait))
    check(share_near(seen.get("portrait", image), PLAYER_PORTRAIT_CORNER, character_colours()) < 0.5,
          "the portrait's corner is not cut by its mask")
    check(s.server_said("two status changes sent"), "the server sent no friend status")
    check("status" in seen, "the chat shows no friend-status line")
    check("addon" in seen, "the chat shows no line of the counter add-on")
    s.keys("Tab")
    check(s.server_said("combat: selection 0x"), "Tab selected nothing")
    image = s.picture_until("target", lambda image: count_near(image, TARGET_HEALTH, TARGET_RED) > 100)
    check(count_near(image, TARGET_HEALTH, TARGET_RED) > 100, "Tab did not fill the target frame")
    s.quit()


def bad_hub_messages(s):
    """Malformed corpse, reclaim-delay, music and object-sound messages after the login
    leave the client running to its "quit"."""
    to_character_list(s)
    into_world(s)
    check(s.server_said("screens: bad hub messages sent"), "the server sent no bad hub messages")
    # A screenshot asked for after the messages came is taken in a frame after them.
    check(s.printed(), "the client answered no key after the bad hub messages")
    check(s.client.poll() is None, "the client ended on the bad hub messages")
    s.quit()


ADDONS_BUTTON = (24, 768 - 80 - 32, 160, 32)  # CharSelectAddOns
ADDON_ROW = (512 - 220, 384 - 200 + 56, 440, 28)  # AddOnsEntry1; the rows 32 apart


def addon_row(index):
    x, y, w, h = ADDON_ROW
    return (x, y + 32 * index, w, h)


def row_text(image, area):
    """The light letters inside a button, its gold edge left out."""
    x, y, w, h = area
    return sum(1 for row in rect(image, x + 24, y + 6, w - 48, h - 12).rows for p in row if p[1] > 150)


ADDON_ROWS = 8
ADDON_SCROLL_TOP = (512 - 240 + 462, 384 - 200 + 56, 12, 8)  # AddOnsScrollBar's top end
ADDON_THUMB_BOTTOM = (512 - 240 + 462, 384 - 200 + 56 + 252 - 32, 12, 32)  # its thumb at the list's end
THUMB_COLOUR = (179, 153, 77)
THUMB_SHOWN = 80  # of its 7 x 20 pixels in the 640 x 480 window


def changed_pixels(a, b, area):
    before, after = rect(a, *area), rect(b, *area)
    return sum(1 for row_a, row_b in zip(before.rows, after.rows) for p, q in zip(row_a, row_b) if not near(p, q, 40))


def addon_list(s):
    """The add-on screen lists the sample's add-ons, more than its eight rows: each row
    has its text; the wheel scrolls to the list's end (the scroll bar's thumb at its
    bottom, the rows' texts moved up) and a click at the bar's top scrolls back."""
    to_character_list(s)
    click(s, ADDONS_BUTTON)
    # The character list's buttons have text where the first rows lie: the list is
    # there when every row is drawn in its colour with its text.
    image = s.picture_until("addons", lambda image: all(row_text(image, addon_row(index)) > 50
                                                         and colour_kind(image, addon_row(index), "red")[0]
                                                         for index in range(ADDON_ROWS)))
    for index in range(ADDON_ROWS):
        drawn(image, addon_row(index), "red", "the add-on list's row %d" % (index + 1))
        check(row_text(image, addon_row(index)) > 50, "the add-on list's row %d has no text" % (index + 1))
    x, y, w, h = addon_row(0)
    scale = 480 / 768.0
    xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)))
    time.sleep(0.3)
    xdotool("click", "--repeat", "12", "--delay", "100", "5")

    def at_end(picture):
        return count_near(picture, ADDON_THUMB_BOTTOM, THUMB_COLOUR) > THUMB_SHOWN
    scrolled = s.picture_until("addons-scrolled", at_end)
    if not check(at_end(scrolled), "the wheel did not scroll the add-on list to its end"):
        return
    check(changed_pixels(image, scrolled, addon_row(0)) > 20, "the scrolled add-on list's first row did not change")
    check(row_text(scrolled, addon_row(ADDON_ROWS - 1)) > 50, "the scrolled add-on list's last row has no text")
    click(s, ADDON_SCROLL_TOP)
    back = s.picture_until("addons-back", lambda picture: changed_pixels(image, picture, addon_row(0)) < 5)
    check(changed_pixels(image, back, addon_row(0)) < 5, "a click on the scroll bar's top did not scroll back")
    s.quit()


def saved_counter(s):
    found = glob.glob(s.file("KTF", "Account", "*", "SavedVariables.lua"))
    text = open(found[0]).read() if found else ""
    match = re.search(r"%s = (\d+)" % sample_screens.ADDON_COUNTER_VARIABLE, text)
    return int(match.group(1)) if match else None


def counter_grows(s):
    """The counter add-on loads after the library it needs, the old one not at all; its
    saved count is 1 after the first login and 2 after the second."""
    to_character_list(s)
    into_world(s)
    s.quit()
    log = s.read("Logs", "FrameXML.log")
    lib, counter = log.find("Loading add-on " + sample_screens.ADDON_LIB), log.find(
        "Loading add-on " + sample_screens.ADDON_COUNTER)
    check(0 <= lib < counter, "FrameXML.log does not load %s before %s" % (sample_screens.ADDON_LIB,
                                                                         sample_screens.ADDON_COUNTER))
    check("Loading add-on " + sample_screens.ADDON_OLD not in log, "the out-of-date add-on was loaded")
    check(saved_counter(s) == 1, "the first login saved the count %s" % saved_counter(s))
    s.close()
    os.replace(s.server_log, s.server_log + ".first")  # the second server's log starts empty
    again = Session((s.client_path, s.sample, s.server_path), s.root, "world")
    try:
        if again.window:
            to_character_list(again, first=False)
            image = into_world(again, lambda image: count_near(image, COUNTER_TEXT, ADDON_GREEN) > 20)
            check(count_near(image, COUNTER_TEXT, ADDON_GREEN) > 20, "the counter shows no count")
            again.quit()
            check(saved_counter(again) == 2, "the second login saved the count %s" % saved_counter(again))
    finally:
        again.close()


# ---- the patch screen: the second account is offered the sample's update

PATCH_ACCOUNT, PATCH_PASSWORD = "patcher", "update"
PATCH_BAR = centred(0, 10, 400, 24)
PATCH_APPLY = centred(-90, -100 + 16 + 16, 160, 32)
BAR_GREEN = (25, 217, 25)


def patch_log_in(s):
    s.keys("Return")
    time.sleep(0.5)
    s.type(PATCH_ACCOUNT)
    s.keys("Tab")
    s.type(PATCH_PASSWORD)
    s.keys("Return")
    check(s.logged("LOGIN_STATE_PATCH_REQUIRED"), "the update was not offered")


def click(s, area):
    scale = 480 / 768.0
    x, y, w, h = area
    xdotool("mousemove", "--window", s.window, str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)))
    time.sleep(0.3)
    xdotool("click", "1")


def bar_pixels(s, name):
    return count_near(s.window_picture(name), PATCH_BAR, BAR_GREEN)


def download_shown(s):
    """The bar grows while the update comes in, and fills."""
    first = wait_for(lambda: bar_pixels(s, "patch-start"), STEP_TIMEOUT, interval=0.3) or 0
    later = wait_for(lambda: (lambda n: n if n > first else None)(bar_pixels(s, "patch-later")), STEP_TIMEOUT,
                     interval=0.3) or 0
    check(0 < first < later, "the patch bar did not grow (%d, then %d pixels)" % (first, later))
    check(s.server_said("sent ", 2 * STEP_TIMEOUT), "the server did not send the whole update")
    # The whole bar: its area in the 640 x 480 window.
    area = PATCH_BAR[2] * PATCH_BAR[3] * (480 / 768.0) ** 2
    full = wait_for(lambda: (lambda n: n if n >= 0.95 * area else None)(bar_pixels(s, "patch-full")), STEP_TIMEOUT,
                    interval=0.5) or 0
    check(full >= 0.95 * area, "the patch bar did not fill (%d of %d pixels)" % (full, area))
    stored = s.file("Downloads", "kel-patch.vek")
    check(os.path.exists(stored) and not os.stat(stored).st_mode & 0o111,
          "the update is not in Downloads without execute bits")


def patch_applied(s):
    patch_log_in(s)
    download_shown(s)
    time.sleep(0.5)
    click(s, PATCH_APPLY)
    try:
        status = s.client.wait(STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "the client did not end on Apply (status %s)" % status)


def patch_refused(s):
    patch_log_in(s)
    download_shown(s)
    time.sleep(0.5)
    click(s, PATCH_APPLY)
    check(s.logged("PATCH: refused \"extract kel-updater\""), "connection.log does not name the refused line")
    failure_dialog(s, "patchrefused")
    check(not os.path.exists(s.file("Downloads", "kel-patch.vek")), "the refused update was kept")
    found = [os.path.join(d, f) for top in (s.pref, os.path.join(s.sample, "Game")) for d, _, files in os.walk(top) for f in files
             if f == "kel-updater"]
    check(not found, "the refused update's program was written: %s" % found)
    s.keys("Return")  # OK
    time.sleep(0.5)
    s.quit()


PATCH_CASES = {patch_applied: "kel-patch.vek", patch_refused: "kel-patch-extract.vek"}


CASES = [("world", whole_path), ("world", wrong_password), ("drop_login", link_closed), ("world", server_killed),
         ("cut_realms", cut_realm_list), ("short_enum", short_character_list), ("world", delete_character),
         ("world", exhausted_sits),
         ("world", console_in_fields), ("world", typed_over_dialogs), ("world", unserved_realm),
         ("world", create_character),
         ("world", world_frames), ("bad_hub", bad_hub_messages), ("world", addon_list),
         ("world", counter_grows), ("world", patch_applied), ("world", patch_refused)]
BINDING_CASES = (world_frames, bad_hub_messages)


def main():
    argv = sys.argv[1:]
    chosen = []
    while "--case" in argv:
        at = argv.index("--case")
        chosen.append(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    keep = None
    if "--keep" in argv:
        keep = argv[argv.index("--keep") + 1]
        argv = argv[:argv.index("--keep")]
    if len(argv) != 3:
        print(__doc__)
        return 2
    if not shutil.which("xdotool") or not shutil.which("xwd"):
        print("glue_screens_test: needs xdotool and xwd (Debian packages xdotool, x11-apps)")
        return 1
    args = [os.path.abspath(a) for a in argv]
    for mode, case in CASES:
        if chosen and case.__name__ not in chosen:
            continue
        root = tempfile.mkdtemp(prefix="GlueScreens_%s_" % case.__name__)
        print("-- %s" % case.__name__, flush=True)
        before = len(failures)
        session = None
        # The server keeps account data for the cases that press in-world keys: its digests
        # release the client's held reads, so the key bindings load.
        account_data = tempfile.mkdtemp(prefix="GlueScreens_account_") if case in BINDING_CASES else None
        try:
            server_args = ("--account-data", account_data) if account_data else ()
            if case in PATCH_CASES:
                # About 20 s of transfer, so that a loaded machine still draws the bar part-way.
                server_args = ("--patch-account", PATCH_ACCOUNT, "--patch-password", PATCH_PASSWORD, "--patch-file",
                               os.path.join(args[1], "Patches", PATCH_CASES[case]), "--patch-name", "Patch",
                               "--patch-piece", "2048", "--patch-delay", "150")
            if case is typed_over_dialogs:
                server_args = ("--hold-proof",)
            session = Session(args, root, mode, server_args)
            if session.window:
                case(session)
        except Exception as e:  # a broken step fails its case, never the run
            check(False, "%s: %s" % (case.__name__, e))
        finally:
            if session:
                session.close()
            if account_data:
                shutil.rmtree(account_data, ignore_errors=True)
        if keep:
            shutil.copytree(root, os.path.join(keep, case.__name__), dirs_exist_ok=True)
        if len(failures) > before:
            print("   its files: %s" % root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    names = sorted(dialog_texts)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            check(dialog_texts[a] != dialog_texts[b], "the %s and %s dialogs show the same text" % (a, b))
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
