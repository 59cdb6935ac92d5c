#!/usr/bin/env python3
"""Enters the sample's world through the glue screens and looks at what is drawn.

  world_display_test.py KelClient SAMPLE TEST_SERVER [--night] [--keep DIR]

Runs under an X server (cmake/run-with-xvfb.sh), driving the client as
glue_screens_test.py does: terms, login, the first realm, the first character,
Enter World. Once the server's player has entered the world, an X window dump
(xwd) of the client's window must show the terrain under the camera: at least
80 % of the lower half's pixels are of the sample's grass or rock (fogged towards
the fog with distance), the pond ahead of the spawn shows its water (blue), the
picture is not the loading screen's, the hut beside the spawn fills at least 1 % of
it with its brick red, and the top rows are the sky's blue of the server's noon
("SkyShow 0" turns them black; with --night, the server's 00:30, they are dark). The far
hills beyond the streamed terrain are a silhouette of exactly the noon fog colour: every
pixel of the horizon band that "showLowDetail" takes away (clouds off) is that colour. The grass near the camera carries
detail doodads: flowers of pure yellow are in sight; after "frillDensity 128" there
are more, at least 200 of their pixels in the lower third, and none is left anywhere
after the console's "showDetailDoodads" hides them. Then, through the console, far
clip 777 shows far hills that 177 leaves in the fog, with both terrain layers, and
the terrain shadows go when mapShadows is switched off.
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import glue_screens_test as glue  # noqa: E402
import sample_figures  # noqa: E402
import sample_units  # noqa: E402
import sample_visuals  # noqa: E402
import sample_world  # noqa: E402

def terrain(p):
    """Grass (green over red and blue) or rock (grey-brown, blue near red), either
    fogged: not the fog itself, not the clear colour, not the loading picture's
    yellow-brown (blue well under red)."""
    r, g, b = p
    if max(p) < 16 or min(p) > 235:
        return False
    grass = g > r + 12 and g > b + 12
    rock = r >= b and g >= b and b >= 0.7 * r
    return grass or rock


def water(p):
    """The water's colour ramp: blue well over red and green."""
    r, g, b = p
    return b > r + 60 and b > g + 30


def flower(p):
    """The flowers' pure yellow, lit and fogged a little: red and green high and even,
    no blue."""
    r, g, b = p
    return r >= 200 and g >= 200 and b <= 60 and abs(r - g) <= 30


def brick_red(p):
    """The hut's brick walls, lit and fogged a little: red well over green and blue."""
    r, g, b = p
    return r >= 70 and g <= 0.6 * r and b <= 0.6 * r


def hut_drawn(window):
    """The hut beside the spawn shows its brick walls."""
    walls = share(window, brick_red)
    glue.check(walls >= 0.01, "only %.2f %% of the picture is the hut's brick red" % (100 * walls))


def share(image, test):
    pixels = [p for row in image.rows for p in row]
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def changed(a, b, ignore=lambda p: False):
    """Pixels of two pictures of one size that differ by more than a little (pixels
    ignore picks out in either are left out)."""
    return sum(1 for ra, rb in zip(a.rows, b.rows) for pa, pb in zip(ra, rb)
               if max(abs(x - y) for x, y in zip(pa, pb)) > 24 and not ignore(pa) and not ignore(pb))


def grass(p):
    return terrain(p) and p[1] > p[0] + 12 and p[1] > p[2] + 12


def rock(p):
    return terrain(p) and not grass(p) and not water(p)


def far_hills(s):
    """The far clip reaches the far hills, which show both layers, and the terrain's
    shadows are drawn.

    The far-hill band lies around the horizon (40 to 55 % of the height down: the
    first view looks level): at far clip 177 the fog has closed in before the hills, at 777 they stand
    out of it. Switching the map shadows off changes the ground they fell on (the
    pond's hollow and the hills' far sides); below the horizon both the grass and the
    rock show."""
    def band(image):
        return image.crop(0, image.height * 40 // 100, image.width, image.height * 15 // 100)

    def moved(near, far):
        return changed(band(near), band(far)) / (far.width * (far.height * 15 // 100))
    # The world streams what a far clip reaches over a few frames: the far pictures
    # are read once they show it.
    console(s, "farclip 177")
    near = s.window_picture("farclip-177")
    console(s, "farclip 777")
    far = s.picture_until("farclip-777", lambda image: moved(near, image) >= 0.05)
    glue.check(moved(near, far) >= 0.05, "farclip 177 and 777 differ in only %.1f %% of the far-hill band"
               % (100 * moved(near, far)))
    console(s, "mapShadows 0")
    # The water's own animation is no shadow.
    flat = s.picture_until("no-shadows", lambda image: changed(far, image, ignore=water) >= 1000)
    console(s, "mapShadows 1")
    shadowed = changed(far, flat, ignore=water)
    glue.check(shadowed >= 1000, "mapShadows 0 changes only %d pixels: no terrain shadows drawn" % shadowed)
    # The layers without the shadows, which are grey as well.
    below = flat.crop(0, flat.height * 40 // 100, flat.width, flat.height // 4)
    grassy = sum(1 for row in below.rows for p in row if grass(p))
    rocky = sum(1 for row in below.rows for p in row if rock(p))
    glue.check(grassy >= 2000 and rocky >= 200,
               "below the horizon %d grass and %d rock pixels (both layers expected)" % (grassy, rocky))


# The far terrain: the sample light table's fog colour at the server's noon
# (SampleLights.cpp, the fog track's noon marker). The game clock runs at one game
# minute a minute, and the track's step towards dusk moves no channel within the
# first three game minutes, so the whole test sees this colour.
NOON_FOG = (170, 195, 225)


# The flat colours of the game objects and creatures near the spawn
# (Tools/SampleInstall/sample_models.py), the renderer's box for a unit without a
# look and the larger colours all the units' figures share (sample_figures.py; their
# near black eyes and hooves are as dark as shadowed grass): an object at the same place
# in two pictures may still have moved between them (the lift turning, the door
# swinging back, a walker's legs); the walkers' footstep puffs come and go.
MOVING = [(0xE0, 0x20, 0xE0), (0xC0, 0x20, 0x20), (0xE0, 0x80, 0x20), (0x20, 0xC0, 0xE0), (0xFF, 0x80, 0xC0),
          (0x00, 0xFF, 0x00), (0x80, 0x00, 0xFF), (0x80, 0xFF, 0x00)] + sample_figures.SHARED_CELLS[:2] + \
    [sample_units.rgb(sample_visuals.SPELL_COLOUR_DUST)]


def moving(p):
    return any(all(abs(c - m) <= 40 for c, m in zip(p, colour)) for colour in MOVING)


def hide_name_plates(s):
    """The plates over the units cover the horizon and follow the walkers: pictures
    that compare the world alone are taken without them (the sample's toggle)."""
    s.keys(sample_world.key_of("NAMEPLATES").lower())
    # The first screenshot follows the key; the plates leave at the next world update,
    # which a second one follows.
    glue.check(s.printed() and s.printed(), "the client did not answer the name plates' key")


def far_hills_in_fog(s):
    """The far hills beyond the streamed terrain are a silhouette in full fog: every
    pixel that "showLowDetail" takes away, in the band around the horizon, is the fog
    colour. One step per channel is allowed for the device's rounding of the fog
    blend to eight bits (a dithering or fixed-point blend may land one off)."""
    def band(image):
        # The first view looks level at the player: the horizon crosses the middle.
        return image.crop(0, image.height * 41 // 100, image.width, image.height * 16 // 100)
    # The drifting clouds reach down to the horizon: without them the sky between
    # the two pictures stays the same.
    # The game objects, the creatures and the sky's light move: a pixel counts only
    # where both pictures with far hills agree and both pictures without them agree.
    def differ(p, q):
        return max(abs(x - y) for x, y in zip(p, q)) > 1

    def toggled(image):
        """The band after a toggle: the far hills come or go in a good share of it."""
        if not pictures:
            return True
        last = pictures[-1]
        return sum(1 for ra, rb in zip(last.rows, band(image).rows) for p, q in zip(ra, rb) if differ(p, q)) \
            >= 0.01 * last.width * last.height
    console(s, "SkyCloudLayers 0")
    pictures = []
    for name in ("far-hills", "no-far-hills", "far-hills-again", "no-far-hills-again"):
        pictures.append(band(s.picture_until(name, toggled)))
        console(s, "showLowDetail")
    console(s, "SkyCloudLayers 1")

    hills, bare, hills2, bare2 = pictures
    # Where the far hills go the sky shows; the objects at the horizon hide it.
    def sky(q):
        return q[0] < q[1] < q[2]
    drawn = [(p, q) for rows in zip(hills.rows, bare.rows, hills2.rows, bare2.rows) for p, q, p2, q2 in zip(*rows)
             if differ(p, q) and not differ(p, p2) and not differ(q, q2) and not moving(p) and sky(q)]
    # The spawn's objects stand in front of part of the band, and the hills are a
    # narrow silhouette at the horizon.
    glue.check(len(drawn) >= 0.01 * hills.width * hills.height,
               "showLowDetail changes only %d pixels of the horizon band: no far hills in view" % len(drawn))
    off = [p for p, _ in drawn if max(abs(x - y) for x, y in zip(p, NOON_FOG)) > 1]
    # A creature at the horizon that moves in step with the pictures may pass for a
    # hill in a few pixels.
    glue.check(len(off) <= 0.01 * len(drawn), "%d of %d far-hill pixels are not the fog colour %s (first %s)"
               % (len(off), len(drawn), NOON_FOG, off[0] if off else None))


# The sky: the dome's zenith blue of the sample's noon light over the horizon, dark
# at night, black with the sky switched off.
def top_rows(window):
    return window.crop(0, 0, window.width, max(1, window.height // 40))


def sky_share(window, test):
    """The share of the top rows' sky that passes test: the lift near the spawn rises
    into them under the level first view, and is no sky."""
    pixels = [p for row in top_rows(window).rows for p in row if not moving(p)]
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def sky_blue(p):
    """The noon light's zenith and upper rings (blue well over red), under thin clouds."""
    r, g, b = p
    return b > r + 40 and b > g + 10


def dark(p):
    """The night's sky and the moonlit clouds on it (at most about 40 % of full)."""
    return max(p) <= 100


def black(p):
    return max(p) <= 8


def sky_at_noon(window):
    blue = sky_share(window, sky_blue)
    glue.check(blue >= 0.5, "only %.0f %% of the top rows are the noon sky's blue" % (100 * blue))


def sky_at_night(s):
    # Dark, and neither the loading picture nor the black before the first frame.
    window = entered(s, lambda image: sky_share(image, dark) >= 0.9 and loading_share(image) < 0.2
                     and share(image, lambda p: max(p) > 8) >= 0.2)
    shade = sky_share(window, dark)
    glue.check(shade >= 0.9, "only %.0f %% of the top rows are dark at night" % (100 * shade))
    s.quit()


def sky_off(s):
    console(s, "SkyShow 0")
    window = s.picture_until("sky-off", lambda image: sky_share(image, black) >= 0.9)
    console(s, "SkyShow 1")
    off = sky_share(window, black)
    glue.check(off >= 0.9, "SkyShow 0 leaves only %.0f %% of the top rows black" % (100 * off))


def enter_world(s):
    s.keys("Return")  # the terms notice
    time.sleep(0.5)
    s.type(glue.ACCOUNT)
    s.keys("Tab")
    s.type(glue.PASSWORD)
    s.keys("Return")
    glue.check(s.logged("Completed: COP_GET_REALMS code=REALM_LIST_SUCCESS result=TRUE"), "no realm list arrived")
    time.sleep(0.5)
    s.keys("Return")  # the first realm
    glue.check(s.logged("Completed: COP_GET_CHARACTERS code=37 result=TRUE"), "no character list arrived")
    time.sleep(0.5)
    s.keys("Return")  # Enter World
    glue.check(s.server_said("character login"), "the client did not log the character in")


def lower_terrain(window):
    half = window.crop(0, window.height // 2, window.width, window.height - window.height // 2)
    return share(half, terrain)


def loading_share(window):
    """The loading picture is a smooth yellow-brown gradient from top to bottom."""
    return share(window, lambda p: p[2] < 0.6 * p[0] and p[0] > 20)


def world_shown(window):
    """The world is drawn: the loading picture gone, most of the lower half the ground
    (the spawn's models and the interface's frames cover some of it)."""
    return loading_share(window) < 0.2 and lower_terrain(window) >= 0.4


def entered(s, shown=world_shown):
    """Enter World, then what the client draws once it is in: its first picture for
    which shown holds (or the last one when the deadline passes)."""
    enter_world(s)
    # The client names its mover once its player is in the world.
    glue.check(s.server_said("active mover"), "the client did not enter the world")
    return s.picture_until("entered", shown)


def server_count(s, text):
    return open(s.server_log).read().count(text) if os.path.exists(s.server_log) else 0


# The test server's wait before a logout completes (test_world_logout.LOGOUT_WAIT), and more.
LOGOUT_TIMEOUT = 20 + glue.STEP_TIMEOUT


def log_out_and_in(s):
    """Logs the character out (the script's Logout, through the server's wait) and enters
    the world with it again on the same server: True once the world is drawn again."""
    logouts, movers = server_count(s, "logout: complete"), server_count(s, "active mover")
    lists = s.read("Logs", "connection.log").count("Completed: COP_GET_CHARACTERS code=37 result=TRUE")
    console(s, "script Logout()")
    if not glue.check(glue.wait_for(lambda: server_count(s, "logout: complete") > logouts, LOGOUT_TIMEOUT),
                      "the logout did not complete"):
        return False
    if not glue.check(glue.wait_for(lambda: s.read("Logs", "connection.log").count(
            "Completed: COP_GET_CHARACTERS code=37 result=TRUE") > lists, glue.STEP_TIMEOUT),
            "the character list did not come back after the logout"):
        return False
    # The list takes Enter World once its scene shows the character.
    s.picture_until("character-list", lambda image: glue.share_near(image, glue.SELECT_SCENE,
                                                                    glue.character_colours()) > 0.02)
    s.keys("Return")
    if not glue.check(glue.wait_for(lambda: server_count(s, "active mover") > movers, glue.STEP_TIMEOUT),
                      "Enter World after the logout did not enter"):
        return False
    s.picture_until("entered-again", world_shown)
    return True


BOAR_SELECTED = "combat: selection 0xf130000000000b01"


def select_boar(s):
    """Tab, and the server's word that it selected the boar. Pressed once: a second press
    on a slow client would cycle the target on past the boar. Pressed once the world is
    drawn: a slow client may still show its loading screen, which takes no keys."""
    glue.check(s.server_said("active mover"), "the client did not enter the world")
    s.picture_until("world", world_shown)
    s.keys("Tab")
    return glue.check(s.server_said(BOAR_SELECTED), "Tab did not select the boar")


def teleports(s):
    """How many teleports the client has acknowledged."""
    return open(s.server_log).read().count("client move MSG_MOVE_TELEPORT_ACK") if os.path.exists(s.server_log) else 0


def cued(s, word, what):
    """The cue for a move of the test server's, and the client's acknowledgement."""
    seen = teleports(s)
    s.cue(word)
    return glue.check(glue.wait_for(lambda: teleports(s) > seen, glue.STEP_TIMEOUT), "the client never reached " + what)


def world_drawn(s):
    # The streamed terrain and its textures come in over a few frames.
    window = entered(s, lambda image: lower_terrain(image) >= 0.8 and share(image, water) * image.width * image.height
                     >= 200)
    lower = lower_terrain(window)
    glue.check(lower >= 0.8, "only %.0f %% of the lower half is terrain" % (100 * lower))
    # The pond is a thin lens: a few hundred pixels of the picture.
    pond = share(window, water) * window.width * window.height
    glue.check(pond >= 200, "the pond shows no water (%.0f pixels)" % pond)
    sky_at_noon(window)
    loading = loading_share(window)
    glue.check(loading < 0.2, "%.0f %% of the picture is the loading screen's colour" % (100 * loading))
    hut_drawn(window)
    hide_name_plates(s)
    far_hills_in_fog(s)
    flowers_toggled(s, window)
    far_hills(s)
    sky_off(s)
    s.quit()
    # The player's own object ended the entry: the client counted as in the world.
    glue.check("Completed: COP_LOGIN_CHARACTER code=49 result=TRUE" in s.read("Logs", "connection.log"),
               "the client did not enter the world")


def yellow_pixels(window):
    third = window.crop(0, window.height - window.height // 3, window.width, window.height // 3)
    return share(third, flower) * third.width * third.height


def console(s, command):
    """Runs a console command: opens the console, types it, closes the console, then
    waits for a screenshot (Print Screen), which the client takes only after the keys
    before it, so the command has run when it returns."""
    s.keys("grave")
    s.type(command)
    s.keys("Return", "grave")
    glue.check(s.printed(), "the client did not answer the keys of %r" % command)


ANSWERED = ": answer "


def answer(s, expression):
    """The client's own value of a Lua expression that yields a text: the console's
    script whispers it (a dead player may whisper, not say) in a chat line the server
    logs; None when no line comes."""
    log = lambda: open(s.server_log).read() if os.path.exists(s.server_log) else ""
    asked = log().count(ANSWERED)
    console(s, 'script SendChatMessage("answer " .. (%s), "WHISPER", nil, "Tester")' % expression)
    if not glue.wait_for(lambda: log().count(ANSWERED) > asked, glue.STEP_TIMEOUT):
        return None
    return log().rsplit(ANSWERED, 1)[1].split("\n", 1)[0]


# The share of the window two pictures of the settled view may differ in, leaving out
# the objects that never stop (the lift and the ship cross a good part of the view
# between two slow frames): the idle units and the clouds, not the name plates going
# or the terrain streaming in.
SETTLED_SHARE = 0.03


# How long a unit or an object takes to fade in from its arrival, by the client's clock.
FADE_SECONDS = 2.0


def client_clock(s):
    """The client's own clock (GetTime), in seconds."""
    value = answer(s, "GetTime()")
    glue.check(value is not None, "the client did not tell its clock")
    return float(value or 0)


def pictures_before(s, name):
    """Two pictures of the view before an arrival, for the pixels that stand still in
    them: successive pictures, each of a frame the client drew after the one before
    (a Print Screen between them), until two differ in no more than the idle motion
    (the view has settled); the last of those, and one of a frame drawn once the
    client's clock has run a whole fade on. Successive fast frames of an object still
    fading in differ by too little to see: only the fade's whole length shows it, and
    its pixels then do not count as standing still."""
    taken = [s.window_picture("%s-0" % name)]

    def settled():
        glue.check(s.printed(), "the client drew no frame for the pictures %s" % name)
        taken.append(s.window_picture("%s-%d" % (name, len(taken))))
        a, b = taken[-2:]
        return changed(a, b, moving) <= SETTLED_SHARE * a.width * a.height
    glue.check(glue.wait_for(settled, glue.STEP_TIMEOUT, interval=0), "the view never settled for the pictures %s" % name)
    start = client_clock(s)
    glue.check(glue.wait_for(lambda: client_clock(s) >= start + FADE_SECONDS, glue.STEP_TIMEOUT),
               "the client's clock did not run on for the pictures %s" % name)
    glue.check(s.printed(), "the client drew no frame for the pictures %s" % name)
    return [taken[-1], s.window_picture("%s-faded" % name)]


# How far the middle of an arrival found in two successive frames may move (window
# pixels), and by what share its pixels may grow, for the arrival to be whole.
ARRIVAL_STILL = 4
ARRIVAL_GROWTH = 0.1


def arrival(s, name, find):
    """The picture of an arrival once it is whole and the point find(picture, kept) finds
    in it: the point and the number of pixels it stands for, or None before the arrival,
    counting with kept (a picture of an earlier frame) only the pixels that show the
    same there. From the first picture that finds it, pictures of successive frames (a
    Print Screen between them) until two in a row find about the same point and as many
    pixels: a unit fades in over two seconds, and early in the fade only its brightest
    parts take its colour, whose middle may miss it; a walker that came into the view
    meanwhile is in no two frames at the same pixels."""
    first = s.picture_until(name, lambda image: find(image, None))
    taken = [(first, find(first, None))]
    if taken[0][1] is None:
        return first, None

    def whole():
        glue.check(s.printed(), "the client drew no frame for the pictures %s" % name)
        image = s.window_picture("%s-%d" % (name, len(taken)))
        taken.append((image, find(image, taken[-1][0])))
        (_, was), (_, now) = taken[-2:]
        if was is None or now is None:
            return False
        (x0, y0), n0 = was
        (x1, y1), n1 = now
        return (abs(x1 - x0) <= ARRIVAL_STILL and abs(y1 - y0) <= ARRIVAL_STILL
                and abs(n1 - n0) <= ARRIVAL_GROWTH * max(n0, n1))
    glue.check(glue.wait_for(whole, glue.STEP_TIMEOUT, interval=0), "the arrival %s never settled" % name)
    image, found = taken[-1]
    return image, found[0] if found else None


POINTED = "chat: message type 0 language 0: pointing at "


def pointed_at(s):
    """The name of the unit under the pointer as the client sees it ("nothing" over the
    ground or an object): the console's script says it in a chat line the server logs."""
    log = lambda: open(s.server_log).read() if os.path.exists(s.server_log) else ""
    asked = log().count(POINTED)
    console(s, 'script SendChatMessage("pointing at " .. (UnitName("mouseover") or "nothing"), "SAY")')
    if not glue.wait_for(lambda: log().count(POINTED) > asked, glue.STEP_TIMEOUT):
        return None
    return log().rsplit(POINTED, 1)[1].split("\n", 1)[0]


TOOLTIP_SAID = "chat: message type 0 language 0: tooltip "


def tooltip_lines(s, setter):
    """The left lines of the game tooltip filled by its method call SETTER (such as
    "SetBagItem(0, 1)") as the client builds them, each followed by "/": the console's
    script says them in a chat line the server logs. The tooltip is shown while it is
    read, so that its used lines are the visible ones."""
    log = lambda: open(s.server_log).read() if os.path.exists(s.server_log) else ""
    asked = log().count(TOOLTIP_SAID)
    # Filled by one line and read by the next: lines the interface adds on the
    # tooltip's own events (its sell price) come once the filling script has ended.
    console(s, 'script GameTooltip:SetOwner(UIParent, "ANCHOR_NONE") GameTooltip:%s' % setter)
    console(s, 'script local t = "" '
            'for i = 1, 12 do local l = getglobal("GameTooltipTextLeft" .. i) '
            'if l:IsVisible() then t = t .. (l:GetText() or "") .. "/" end end '
            'GameTooltip:Hide() SendChatMessage("tooltip " .. t, "SAY")')
    if not glue.wait_for(lambda: log().count(TOOLTIP_SAID) > asked, glue.STEP_TIMEOUT):
        return ""
    return log().rsplit(TOOLTIP_SAID, 1)[1].split("\n", 1)[0]


def wait_pointing_at(s, name, timeout=None):
    """Waits until the pointer, held still, is over the unit named (or "nothing"): a
    walker or a rider passing under it would take a click meant for what lies behind."""
    return glue.wait_for(lambda: pointed_at(s) == name, timeout or 2 * glue.STEP_TIMEOUT, interval=0.5)


def flowers_toggled(s, window):
    # At the default frill density the flowers are sparse; at the highest the ground
    # near the camera is strewn with them.
    sparse = share(window, flower) * window.width * window.height
    glue.check(sparse > 0, "no flower in sight at the default frill density")
    console(s, "frillDensity 128")
    dense = s.picture_until("world-frill-128", lambda image: yellow_pixels(image) >= 200
                            and share(image, flower) * image.width * image.height > sparse)
    shown = yellow_pixels(dense)
    glue.check(shown >= 200, "only %.0f pure-yellow flower pixels in the lower third" % shown)
    more = share(dense, flower) * dense.width * dense.height
    glue.check(more > sparse, "frillDensity 128 shows no more flowers (%.0f, before %.0f)" % (more, sparse))
    console(s, "showDetailDoodads")
    hidden = s.picture_until("world-no-detail", lambda image: yellow_pixels(image) == 0)
    # The lower third, as above: the minimap's yellow blips are no flowers.
    left = yellow_pixels(hidden)
    glue.check(left == 0, "%.0f pure-yellow pixels in the lower third after showDetailDoodads" % left)


def run_one(doc, name, step, argv, mode="world", server_args=()):
    """A world test's command line (KelClient SAMPLE TEST_SERVER [--keep DIR]): the step
    run in one session of the test server's mode (with further server arguments), its
    files kept on failure (or in DIR); the exit status."""
    keep = None
    if "--keep" in argv:
        keep = argv[argv.index("--keep") + 1]
        argv = argv[:argv.index("--keep")]
    if len(argv) != 3:
        print(doc)
        return 2
    if not shutil.which("xdotool") or not shutil.which("xwd"):
        print("%s: needs xdotool and xwd (Debian packages xdotool, x11-apps)" % name)
        return 1
    args = [os.path.abspath(a) for a in argv]
    root = tempfile.mkdtemp(prefix=name + "_")
    # The failures are counted over the run: a case keeps its files only for its own.
    before = len(glue.failures)
    session = None
    try:
        session = glue.Session(args, root, mode, server_args)
        if session.window:
            step(session)
    except Exception as e:  # a broken step fails the test, never hangs it
        glue.check(False, "%s: %s" % (step.__name__, e))
    finally:
        if session:
            session.close()
    if keep:
        shutil.copytree(root, keep, dirs_exist_ok=True)
    failed = len(glue.failures) - before
    if failed:
        print("   its files: %s" % root)
    else:
        shutil.rmtree(root, ignore_errors=True)
    print("%d failure(s)" % failed)
    return 1 if failed else 0


def run_with_bindings(doc, name, step, argv, mode="world"):
    """run_one with the server keeping account data (none yet): its digests release the
    client's held reads, so the key bindings load (the sample's DefaultBindings.ktf)."""
    account_data = tempfile.mkdtemp(prefix=name + "_account_")
    try:
        return run_one(doc, name, step, argv, mode, ("--account-data", account_data))
    finally:
        shutil.rmtree(account_data, ignore_errors=True)


def run_cases(doc, name, cases, argv):
    """The cases (name -> (step, server mode)) the --case NAME options pick, or all of
    them, each in a session of its own with its key bindings; the exit status."""
    names = []
    while "--case" in argv:
        at = argv.index("--case")
        names.append(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    status = 0
    for case in names or list(cases):
        step, mode = cases[case]
        status |= run_with_bindings(doc, name + "_" + case, step, argv, mode)
    return status


def main():
    argv = sys.argv[1:]
    if "--night" in argv:
        argv.remove("--night")
        return run_one(__doc__, "world_display_test", sky_at_night, argv, "night")
    # The name plates' toggle is among the key bindings.
    return run_with_bindings(__doc__, "world_display_test", world_drawn, argv)


if __name__ == "__main__":
    sys.exit(main())
