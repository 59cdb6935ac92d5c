#!/usr/bin/env python3
"""How the built client ends when it is stopped from outside.

usage: kelclient_exit_test.py KelClient sample

The client runs on the sample installation in a window (its own per-user folder,
whose autoexec.ktf sets a variable). Each case stops it one way and checks the exit
status, standard error, that Config.ktf was written back (it holds the variable)
and the crash files:
- SIGINT to its process group (Ctrl+C in its terminal) and SIGTERM: status 0, no
  crash file;
- the window destroyed by another client (xdotool windowclose) and the X server
  going away (a private Xvfb, killed): status 1 and one line saying so, no crash
  file;
- SIGSEGV: a crash report whose addr2line lines resolve the program's frames to
  its functions.
"""
import ctypes
import glob
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def read(path):
    try:
        with open(path, "r", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def resolved_functions(report):
    """The function names addr2line gives for the program's frames of a report."""
    names = []
    for line in report.splitlines():
        line = line.replace("Stack trace: ", "", 1)
        match = re.fullmatch(r"addr2line -f -C -e (\S+)((?: [0-9a-f]+)+)", line)
        if not match or "KelClient" not in os.path.basename(match.group(1)):
            continue
        result = subprocess.run(["addr2line", "-f", "-C", "-e", match.group(1)] + match.group(2).split(),
                                capture_output=True, text=True, timeout=TIMEOUT)
        names += result.stdout.splitlines()[0::2]
    return [name for name in names if name != "??"]


def stop_by_signal(number):
    def stop(process, window, server):
        os.killpg(process.pid, number)
    return stop


def close_window(process, window, server):
    subprocess.run(["xdotool", "windowclose", window], timeout=TIMEOUT)


def end_server(process, window, server):
    server.terminate()
    server.wait()


def crash(process, window, server):
    # To the main thread, as a fault of its own would be: a signal sent to the process
    # may land on any of its threads.
    ctypes.CDLL(None, use_errno=True).tgkill(process.pid, process.pid, signal.SIGSEGV)


CASES = [
    # label, how it is stopped, on a private X server, exit status, text on standard error,
    # crash report expected
    ("SIGINT", stop_by_signal(signal.SIGINT), False, 0, None, False),
    ("SIGTERM", stop_by_signal(signal.SIGTERM), False, 0, None, False),
    ("window closed", close_window, False, 1, "The game window was destroyed from outside", False),
    ("display lost", end_server, True, 1, "The connection to the X display", False),
    ("SIGSEGV", crash, False, -signal.SIGABRT, "Crash logged to file", True),
]


def start_server():
    """A private Xvfb (it picks a free display itself); returns it and its display.
    -noreset: by default the server resets when its last client leaves and drops the
    connections that arrive meanwhile."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten",
                               "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def drew(window, env):
    """Whether the window shows a pixel that is not black before the deadline."""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        dump = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True, timeout=TIMEOUT, env=env).stdout
        if len(dump) > 100:
            header = struct.unpack(">25I", dump[:100])
            if any(dump[header[0] + 12 * header[19]:]):
                return True
        time.sleep(0.2)
    return False


def run_case(client, game, root, index, case):
    label, stop, private, status, message, crash = case
    home = os.path.join(root, "home%d" % index)
    pref = os.path.join(home, ".quillmar", os.path.basename(client))
    ktf = os.path.join(pref, "KTF")
    os.makedirs(ktf)
    with open(os.path.join(ktf, "Config.ktf"), "w") as f:
        f.write('SET gxResolution "640x480"\r\nSET gxWindow "1"\r\n')
    with open(os.path.join(ktf, "autoexec.ktf"), "w") as f:
        f.write('SET fromAutoexec "7"\n')
    env = dict(os.environ, HOME=home)
    server = None
    if private:
        server, env["DISPLAY"] = start_server()
    # A session of its own: the process group is what a terminal's Ctrl+C reaches.
    process = subprocess.Popen([client, "-datadir", game, "-windowed", "-nosound"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid),
                                "--name", "Kelvoran"], capture_output=True, text=True, timeout=TIMEOUT, env=env)
        windows = found.stdout.split()
        check(windows != [], "%s: no client window: %s" % (label, found.stderr))
        if not windows:
            return
        # Let the start-up finish: autoexec.ktf runs before the first frame.
        check(drew(windows[0], env), "%s: the client drew no frame" % label)
        stop(process, windows[0], server)
        print("case", label, flush=True)
        try:
            _, stderr = process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.system("gdb -p %d -batch -ex 'thread apply 1 bt 60' 2>/dev/null | grep -E '^#' | cut -c1-150" % process.pid)
            raise
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        if server and server.poll() is None:
            server.kill()
            server.wait()
    check(process.returncode == status, "%s: exit status %s, stderr: %s" % (label, process.returncode, stderr))
    if message:
        check(message in stderr, "%s: stderr says %r" % (label, stderr))
    reports = [read(path) for path in glob.glob(os.path.join(pref, "*-crash.*"))]
    if not crash:
        check(reports == [], "%s: crash files %r" % (label, reports))
        check('SET fromAutoexec "7"' in read(os.path.join(ktf, "Config.ktf")),
              "%s: Config.ktf was not written:\n%s" % (label, read(os.path.join(ktf, "Config.ktf"))))
        return
    check(len(reports) == 1 and "Signal 11 caught" in reports[0], "%s: crash reports %r" % (label, reports))
    if reports:
        names = resolved_functions(reports[0])
        check(names != [], "%s: addr2line resolves none of the program's frames:\n%s" % (label, reports[0]))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    client, game = os.path.abspath(sys.argv[1]), os.path.join(os.path.abspath(sys.argv[2]), "Game")
    for tool in ("xdotool", "addr2line"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (scripts/setup.sh)" % tool)
            return 1
    with tempfile.TemporaryDirectory(prefix="KelClientExitTest_") as root:
        for index, case in enumerate(CASES):
            run_case(client, game, root, index, case)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
