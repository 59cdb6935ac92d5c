#!/usr/bin/env python3
"""Drives the console of the built client through the X server's input.

usage: kelclient_console_test.py KelClient vekpack sample

On a test installation (DejaVu Sans as the console font) the client runs in a
window; "xdotool" presses the console key, types "ver" and Return, and "xwd"
screenshots must show text pixels in the top fifth of the window and none below;
after fifteen more commands Page Up changes the lines shown; Escape closes the
console again.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_installation import BASE_ARCHIVES, pack, sample_tables  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TIMEOUT = 60
failures = []
# The sample's client tables, which every installation here carries.
TABLES = {}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)



def installation(vekpack, game):
    data = os.path.join(game, "Data")
    os.makedirs(data)
    with open(DEJAVU, "rb") as f:
        font = f.read()
    for archive in BASE_ARCHIVES:
        files = {"which.txt": archive}
        if archive == "dbc":
            files.update(TABLES)
            files["DBFilesClient\\VideoHardware.dbc"] = b"KDBC" + struct.pack("<IIII", 0, 19, 76, 1) + b"\0"
        if archive == "fonts":
            files["Fonts\\ARIALN.ttf"] = font
            files["Fonts\\FRIZQT__.TTF"] = font
        pack(vekpack, files, os.path.join(data, archive + ".VEK"), TIMEOUT)


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=TIMEOUT)


def screenshot(window, path):
    subprocess.run(["xwd", "-silent", "-id", window, "-out", path], check=True, timeout=TIMEOUT)
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits, bytes_per_line, ncolors = header[11], header[12], header[19]
    image = data[header_size + 12 * ncolors:]
    rows = []
    for y in range(height):
        line = image[y * bytes_per_line:(y + 1) * bytes_per_line]
        rows.append([line[x * (bits // 8):x * (bits // 8) + 4] for x in range(width)])
    return width, height, rows


def wait_for(predicate, seconds):
    """predicate's first true value, polled until the deadline (a guard against hangs), or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    return None


def bright(rows, y0, y1):
    count = 0
    for row in rows[y0:y1]:
        for p in row:
            if len(p) >= 3 and p[0] > 150 and p[1] > 150 and p[2] > 150:
                count += 1
    return count


def top_lines(rows, height):
    return [bytes(b"".join(row)) for row in rows[:height // 5]]


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    client, vekpack = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    TABLES.update(sample_tables(sys.argv[3]))
    for tool in ("xdotool", "xwd"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (scripts/setup.sh)" % tool)
            return 1
    with tempfile.TemporaryDirectory(prefix="KelClientConsoleTest_") as root:
        game, home = os.path.join(root, "game"), os.path.join(root, "home")
        installation(vekpack, game)
        ktf = os.path.join(home, ".quillmar", os.path.basename(client), "KTF")
        os.makedirs(ktf)
        with open(os.path.join(ktf, "Config.ktf"), "w") as f:
            f.write('SET gxResolution "800x600"\r\nSET gxWindow "1"\r\n')
        env = dict(os.environ, HOME=home)
        process = subprocess.Popen([client, "-datadir", game, "-windowed"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            found = xdotool("search", "--sync", "--onlyvisible", "--name", "Kelvoran")
            window = found.stdout.split()[0] if found.stdout.split() else ""
            check(window != "", "no client window: %s" % found.stderr)
            if not window:
                return 1
            xdotool("windowfocus", "--sync", window)
            shot = os.path.join(root, "shot.xwd")
            # The keys go in once the start-up is over and the first frames are drawn.
            wait_for(lambda: any(any(p != b"\0\0\0\0" for p in row) for row in screenshot(window, shot)[2]), TIMEOUT)
            xdotool("key", "grave")
            xdotool("type", "--delay", "20", "ver")
            xdotool("key", "Return")
            width, height, rows = screenshot(window, shot)
            shown = wait_for(lambda: (lambda r: r if bright(r, 0, height // 5) > 20 else None)(
                screenshot(window, shot)[2]), TIMEOUT)
            rows = shown or rows
            check(bright(rows, 0, height // 5) > 20, "no text pixels in the console's area")
            check(bright(rows, height // 5 + 2, height) == 0, "text pixels below the console")

            for _ in range(15):
                xdotool("type", "--delay", "5", "ver")
                xdotool("key", "Return")
            # The lines are all in once two pictures in a row show the same.
            before = wait_for(lambda: (lambda a, b: a if top_lines(a, height) == top_lines(b, height) else None)(
                screenshot(window, shot)[2], screenshot(window, shot)[2]), TIMEOUT)
            check(before is not None, "the console's lines never settled")
            xdotool("key", "Prior")
            changed = wait_for(lambda: top_lines(before or [], height)
                               != top_lines(screenshot(window, shot)[2], height),
                               TIMEOUT)
            check(changed, "Page Up did not change the lines shown")

            xdotool("key", "Escape")
            closed = wait_for(lambda: bright(screenshot(window, shot)[2], 0, height) == 0, TIMEOUT)
            check(closed, "text pixels after Escape closed the console")

            xdotool("key", "grave")
            xdotool("type", "--delay", "20", "quit")
            xdotool("key", "Return")
            process.wait(timeout=TIMEOUT)
            check(process.returncode == 0, "exit status %s" % process.returncode)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
