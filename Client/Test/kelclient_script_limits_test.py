#!/usr/bin/env python3
"""Runs the built client on sample installations whose glue holds a script that
never ends or never stops allocating.

usage: kelclient_script_limits_test.py KelClient vekpack sample [test_server]

One case per placement of the script (the top of a file, OnLoad, OnEvent,
OnUpdate) and per kind (endless, allocating). Each installation is the sample
with one more glue file; the client runs in a window under the test's X server.
In every case the script error must reach Logs/GlueXML.log, the login screen must
come up and keep drawing (the console key changes the screen), SIGTERM must end
the client with status 0, and its peak memory (a sanitizer's shadow left out) must
stay under the script heap's limit plus what the undamaged sample needs. Two more
cases spend their time in library calls at the top of a file; the limit must end
them within a bounded number of calls, which a frame after them writes to the log.
With the test server, the backtracking pattern runs once more in a real add-on (its
folder, .toc and .lua under the per-user Interface/AddOns, read by the add-on loader
as the world's interface loads): the error must reach Logs/FrameXML.log, the world
must come up, and SIGTERM must end the client with status 0.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30
# How long a step may take before the case fails: a guard against a hang, long enough for a
# machine many times slower (a script that allocates every frame slows every frame).
STEP_DEADLINE = 120
SCRIPT_HEAP_LIMIT = 256 << 20
failures = []

ENDLESS = "while true do end"
# A megabyte a step, so that the heap's limit comes before the run's.
ALLOCATING = ("local s, kept, i = string.rep('a', 1048576), {}, 0 "
              "while true do i = i + 1 kept[i] = s .. i end")
# Hours of matching between two instructions, unless the matcher's steps are charged.
BACKTRACKING = "string.find(string.rep('a', 1e4), '.-.-.-b')"
FRAME = '<Frame name="DamagedFrame"><Scripts>%s</Scripts></Frame>'
# (name, file text of Damaged.lua, frame scripts, what the log must say)
CASES = [
    ("endless at the top of a file", ENDLESS, "", "Damaged.lua\"]:1: script ran too long"),
    ("endless OnLoad", "", "<OnLoad>%s</OnLoad>" % ENDLESS, "DamagedFrame:OnLoad\"]:1: script ran too long"),
    ("endless OnEvent", "", '<OnLoad>this:RegisterEvent("SET_GLUE_SCREEN")</OnLoad><OnEvent>%s</OnEvent>' % ENDLESS,
     "DamagedFrame:OnEvent\"]:1: script ran too long"),
    ("endless OnUpdate", "", "<OnUpdate>%s</OnUpdate>" % ENDLESS, "DamagedFrame:OnUpdate\"]:1: script ran too long"),
    ("a backtracking pattern at the top of a file", BACKTRACKING, "", "Damaged.lua\"]:1: script ran too long"),
    ("allocating at the top of a file", ALLOCATING, "", "Damaged.lua: not enough memory"),
    ("allocating OnLoad", "", "<OnLoad>%s</OnLoad>" % ALLOCATING, "DamagedFrame:OnLoad\"]: not enough memory"),
    ("allocating OnEvent", "",
     '<OnLoad>this:RegisterEvent("SET_GLUE_SCREEN")</OnLoad><OnEvent>%s</OnEvent>' % ALLOCATING,
     "DamagedFrame:OnEvent\"]: not enough memory"),
    ("allocating OnUpdate", "", "<OnUpdate>%s</OnUpdate>" % ALLOCATING, "DamagedFrame:OnUpdate\"]: not enough memory"),
]

# A script whose time went into single library calls: the limit ended it only after
# a minute (thousands of calls). The frame after it reports how many calls started.
ITERATIONS = "Damaged.lua\"]:1: script ran too long"
LIBRARY_CASES = [
    ("string.rep in a loop", "local t = {} for i = 1, 1e9 do n = i t[#t+1] = string.rep('x', 1e6) end", 1000),
    ("a large string.rep in a loop", "for i = 1, 1e9 do n = i local s = string.rep('x', 2e7) end", 100),
]
COUNT_SCRIPTS = '<OnLoad>error("calls: " .. n)</OnLoad>'


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def installation(vekpack, sample, root, damaged_lua, scripts):
    """The sample's game folder with Damaged.xml (and Damaged.lua) last in the glue."""
    game = os.path.join(root, "game")
    shutil.copytree(os.path.join(sample, "Game"), game)
    stage = os.path.join(root, "interface")
    shutil.copytree(os.path.join(sample, "Stage", "interface"), stage)
    glue = os.path.join(stage, "Interface", "GlueXML")
    xml = "<Ui>"
    if damaged_lua:
        with open(os.path.join(glue, "Damaged.lua"), "w") as f:
            f.write(damaged_lua + "\n")
        xml += '<Script file="Damaged.lua"/>'
    if scripts:
        xml += FRAME % scripts
    with open(os.path.join(glue, "Damaged.xml"), "w") as f:
        f.write(xml + "</Ui>\n")
    with open(os.path.join(glue, "GlueXML.toc"), "a") as f:
        f.write("\nDamaged.xml\n")
    subprocess.run([vekpack, stage, os.path.join(game, "Data", "interface.VEK")], check=True, timeout=TIMEOUT,
                   stdout=subprocess.DEVNULL)
    return game


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=TIMEOUT)


def screenshot(window):
    """The window's pixels as bytes (xwd's image part)."""
    data = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True, check=True,
                          timeout=TIMEOUT).stdout
    header = struct.unpack(">25I", data[:100])
    return data[header[0] + 12 * header[19]:]


# A sanitizer maps its shadow of the address space as anonymous mappings of terabytes
# (the address sanitizer) or as smaller ones at fixed places between 1 and 16 TB and
# from 48 TB (the race detector's shadow and its meta shadow). Nothing of the
# program's own is that large, and on x86-64 Linux its heap lies elsewhere: the break
# above the executable, the other mappings just below 128 TB.
SHADOW_MAPPING = 1 << 40
SHADOW_RANGES = ((1 << 40, 16 << 40), (48 << 40, 64 << 40))


def is_shadow(start, size):
    return size >= SHADOW_MAPPING or any(low <= start < high for low, high in SHADOW_RANGES)


def shadow_memory(pid):
    """The resident bytes of a sanitizer's shadow mappings (none without a sanitizer)."""
    total, anonymous, shadow = 0, False, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                start, end = (int(v, 16) for v in fields[0].split("-"))
                anonymous, shadow = len(fields) < 6, is_shadow(start, end - start)
            elif fields[0] == "Rss:" and anonymous and shadow:
                total += int(fields[1]) * 1024
    return total


def peak_memory(pid):
    """The program's peak resident memory, its sanitizer's shadow left out: a sanitized
    build's shadow grows with what the program touches, several times over, and is
    no memory of the program's (the shadow is seldom given back, so what it holds at
    the end stands for what it held at the peak)."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 - shadow_memory(pid)
    return 0


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.2)
    return predicate()


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


# The race detector gives its shadow back with the memory it shadows, so the peak is
# measured with it: about four bytes of shadow for each byte the program touches.
RACE_DETECTOR_SHADOW = 4


def race_detector(client):
    """Whether the client is the race detector's build."""
    linked = subprocess.run(["ldd", client], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return "libtsan" in linked.stdout


def terminate(process):
    """SIGTERM ends the client the normal way."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        check(False, "SIGTERM did not end the client")
    check(process.returncode == 0, "exit status %s after SIGTERM" % process.returncode)


def run_case(client, game, home, expected):
    """Starts the client, checks it; returns its peak memory (0 when it failed)."""
    ktf = os.path.join(home, ".quillmar", os.path.basename(client), "KTF")
    os.makedirs(ktf)
    with open(os.path.join(ktf, "Config.ktf"), "w") as f:
        f.write('SET gxResolution "800x600"\r\nSET gxWindow "1"\r\n')
    log = os.path.join(home, ".quillmar", os.path.basename(client), "Logs", "GlueXML.log")
    env = dict(os.environ, HOME=home)
    # In the address-sanitized build freed blocks wait in a quarantine (256 MB by
    # default) before they are reused: a small one keeps the peak what the program's is.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16"
    process = subprocess.Popen([client, "-datadir", game, "-windowed", "-nosound"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    peak = 0
    try:
        found = xdotool("search", "--sync", "--onlyvisible", "--name", "Kelvoran")
        # The previous case's window can vanish under the search (an X error): search again.
        for _ in range(3):
            if found.stdout.split() or "BadWindow" not in found.stderr:
                break
            found = xdotool("search", "--sync", "--onlyvisible", "--name", "Kelvoran")
        window = found.stdout.split()[0] if found.stdout.split() else ""
        if not check(window != "", "no client window: %s" % found.stderr):
            return 0
        if expected:
            check(wait_for(lambda: expected in read(log), STEP_DEADLINE), "%r not in GlueXML.log:\n%s" % (expected, read(log)[-2000:]))
        xdotool("windowfocus", "--sync", window)
        # The first frames come once the start-up is over, later on a loaded machine.
        check(wait_for(lambda: any(screenshot(window)), STEP_DEADLINE), "the login screen drew nothing")
        time.sleep(0.5)
        before = screenshot(window)
        xdotool("key", "grave")
        changed = wait_for(lambda: screenshot(window) != before, STEP_DEADLINE)
        check(changed, "the screen did not change when the console key was pressed")
        peak = peak_memory(process.pid)
        terminate(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return peak


def run_library_cases(client, vekpack, sample, root):
    """Each library-heavy loop ends within a bounded number of calls."""
    for number, (name, lua, most) in enumerate(LIBRARY_CASES):
        folder = os.path.join(root, "library%d" % number)
        os.makedirs(folder)
        game = installation(vekpack, sample, folder, lua, COUNT_SCRIPTS)
        home = os.path.join(folder, "home")
        run_case(client, game, home, ITERATIONS)
        log = read(os.path.join(home, ".quillmar", os.path.basename(client), "Logs", "GlueXML.log"))
        calls = [int(line.split("calls: ")[1]) for line in log.splitlines() if "calls: " in line]
        if check(calls, "%s: no count of calls in GlueXML.log:\n%s" % (name, log[-2000:])):
            check(calls[0] < most, "%s: %d calls before the limit, fewer than %d expected" % (name, calls[0], most))
        print("case: %s, %s calls" % (name, calls[0] if calls else "?"))
        shutil.rmtree(folder)


# Short enough for the error's chunk name to keep its file name whole.
ADDON = "Slow"
# The table of contents names the add-on's frame file, which runs its script file.
ADDON_FILES = {".toc": "## Interface: 26\n## Title: Slow Pattern\n%s.xml\n" % ADDON,
               ".xml": '<Ui><Script file="%s.lua"/></Ui>\n' % ADDON, ".lua": BACKTRACKING + "\n"}


def run_addon_case(client, sample, server, root):
    """The backtracking pattern at the top of an add-on's file, loaded by the add-on loader
    as the world's interface loads (the world test's session and its Enter World)."""
    tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Tools", "SampleInstall")
    sys.path[:0] = [os.path.join(tests, "Test"), tests]
    import glue_screens_test as glue
    import world_display_test as world
    folder = os.path.join(root, "addon")
    # The per-user folder is indexed at start: the add-on is there before the client.
    addon = os.path.join(folder, "home", ".quillmar", os.path.basename(client), "Interface", "AddOns", ADDON)
    os.makedirs(addon)
    for extension, text in ADDON_FILES.items():
        with open(os.path.join(addon, ADDON + extension), "w") as f:
            f.write(text)
    before = len(glue.failures)
    session = glue.Session((client, sample, server), folder)
    try:
        if session.window:
            check(world.world_shown(world.entered(session)), "the world did not come up after the add-on")
            expected = ADDON + '.lua"]:1: script ran too long'
            check(wait_for(lambda: expected in session.read("Logs", "FrameXML.log"), STEP_DEADLINE),
                  "%r not in FrameXML.log:\n%s" % (expected, session.read("Logs", "FrameXML.log")[-2000:]))
            terminate(session.client)
    except Exception as e:  # a broken step fails the case, never hangs it
        check(False, "the add-on case: %s" % e)
    finally:
        session.close()
    failures.extend(glue.failures[before:])
    print("case: a backtracking pattern in an add-on%s" % (" (failed)" if glue.failures[before:] else ""))
    shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    client, vekpack, sample = (os.path.abspath(a) for a in sys.argv[1:4])
    server = os.path.abspath(sys.argv[4]) if len(sys.argv) == 5 else None
    for tool in ("xdotool", "xwd"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (scripts/setup.sh)" % tool)
            return 1
    with tempfile.TemporaryDirectory(prefix="KelClientScriptLimitsTest_") as root:
        # What the program itself needs on the undamaged sample.
        os.makedirs(os.path.join(root, "plain"))
        own = run_case(client, os.path.join(sample, "Game"), os.path.join(root, "plain", "home"), None)
        print("undamaged sample: peak %d MB" % (own >> 20))
        shadow = RACE_DETECTOR_SHADOW if race_detector(client) else 0
        growth = (SCRIPT_HEAP_LIMIT + (32 << 20)) * (1 + shadow)
        for number, (name, lua, scripts, expected) in enumerate(CASES):
            folder = os.path.join(root, str(number))
            os.makedirs(folder)
            game = installation(vekpack, sample, folder, lua, scripts)
            before = len(failures)
            peak = run_case(client, game, os.path.join(folder, "home"), expected)
            check(0 < peak < own + growth,
                  "%s: peak memory %d MB, the program alone %d MB" % (name, peak >> 20, own >> 20))
            print("case: %s, peak %d MB%s" % (name, peak >> 20, " (failed)" if len(failures) > before else ""))
            shutil.rmtree(folder)
        run_library_cases(client, vekpack, sample, root)
        if server:
            run_addon_case(client, sample, server, root)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
