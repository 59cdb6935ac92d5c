#!/usr/bin/env python3
"""Runs the built client on temporary game installations made with vekpack.

usage: kelclient_run_test.py KelClient vekpack sample

1. A full installation (ten base archives and a patch archive), a settings file
   and a start-up script holding "quit": the client must exit 0 and write the
   settings file back with every variable. When strace works here, the order in
   which the archives were opened is checked as well.
2. A missing installation and a directory without archives: the client must exit
   non-zero and say why on standard error.
3. Installations a player may have: a first start without a settings file must
   write every graphics variable; an archive path that is a folder is skipped;
   a missing or mismatched client table, and an empty, damaged or failing table
   of the start-up checks, ends the start with status 1, the reason on standard
   error and in the log, and no crash file.
"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_installation import BASE_ARCHIVES, pack, sample_tables  # noqa: E402

RUN_TIMEOUT = 60
failures = []
# The sample's client tables, which every installation here carries.
TABLES = {}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)



def read(path):
    with open(path) as f:
        return f.read()


def empty_table(columns):
    """A client table file with no rows: the header and a string block holding one zero."""
    return b"KDBC" + struct.pack("<IIII", 0, columns, 4 * columns, 1) + b"\0"


def one_row_table(columns):
    """A client table file with one row of zeros."""
    return b"KDBC" + struct.pack("<IIII", 1, columns, 4 * columns, 1) + bytes(4 * columns) + b"\0"


def damaged_table(columns):
    """A client table file whose header counts three rows that the file does not hold."""
    return b"KDBC" + struct.pack("<IIII", 3, columns, 4 * columns, 1) + b"\0"


def strace_works():
    if not shutil.which("strace"):
        return False
    try:
        return subprocess.run(["strace", "-o", os.devnull, "true"], timeout=RUN_TIMEOUT).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def run_client(client, home, args, trace=None, extra_env=None):
    env = dict(os.environ, HOME=home)
    env.update(extra_env or {})
    command = [client] + args
    if trace:
        command = ["strace", "-f", "-e", "trace=open,openat", "-o", trace] + command
        # A sanitizer build's leak check cannot run under ptrace; the untraced run has it.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=RUN_TIMEOUT)


def opened_archives(trace):
    order = []
    with open(trace) as f:
        for line in f:
            if "ENOENT" in line or ".VEK" not in line:
                continue
            name = line.split('"')[1]
            base = os.path.basename(name)
            if base.endswith(".VEK") and (not order or order[-1] != base):
                order.append(base)
    return order


def test_full_run(client, vekpack, root):
    home = os.path.join(root, "home")
    game = os.path.join(root, "game")
    data = os.path.join(game, "Data")
    os.makedirs(data)
    for archive in BASE_ARCHIVES:
        files = {"which.txt": archive, "pair.txt": archive}
        if archive == "dbc":
            files.update(TABLES)
            # The graphics start reads the video-card table.
            files["DBFilesClient\\VideoHardware.dbc"] = empty_table(19)
        pack(vekpack, files, os.path.join(data, archive + ".VEK"), RUN_TIMEOUT)
    pack(vekpack, {"pair.txt": "patch"}, os.path.join(data, "patch.VEK"), RUN_TIMEOUT)

    ktf = os.path.join(home, ".quillmar", os.path.basename(client), "KTF")
    os.makedirs(ktf)
    settings = 'SET gxResolution "800x600"\r\nSET gxWindow "1"\r\nSET fromConfig "yes"\r\n'
    with open(os.path.join(ktf, "Config.ktf"), "w") as f:
        f.write(settings)
    with open(os.path.join(ktf, "autoexec.ktf"), "w") as f:
        f.write("set fromAutoexec 7\nquit\n")

    # The first start meets new hardware: its detected defaults replace the graphics settings.
    result = run_client(client, home, ["-datadir", game, "-windowed"])
    check(result.returncode == 0, "full run: exit status %d, stderr: %s" % (result.returncode, result.stderr))
    # The installation has no stock font file: one message, and the program goes on.
    check(result.stderr.count("FRIZQT__.TTF") == 1,
          "full run: the missing stock font is reported once, stderr: %s" % result.stderr)
    config = read(os.path.join(ktf, "Config.ktf"))
    for line in ['SET gxResolution "', 'SET gxWindow "', 'SET fromConfig "yes"', 'SET fromAutoexec "7"']:
        check(line in config, "full run: Config.ktf lacks %s:\n%s" % (line, config))

    # Later starts on the same hardware keep them (the resolution is checked against the
    # monitor's modes, which a virtual X server reports few of, so only the window flag is
    # compared here).
    with open(os.path.join(ktf, "Config.ktf"), "w") as f:
        f.write(settings)
    trace = os.path.join(root, "trace.txt") if strace_works() else None
    result = run_client(client, home, ["-datadir", game, "-windowed"], trace)
    check(result.returncode == 0, "second run: exit status %d, stderr: %s" % (result.returncode, result.stderr))
    config = read(os.path.join(ktf, "Config.ktf"))
    for line in ['SET gxWindow "1"', 'SET fromConfig "yes"']:
        check(line in config, "second run: Config.ktf lacks %s:\n%s" % (line, config))

    test_sound(client, home, game, ktf, settings)

    if trace:
        order = opened_archives(trace)
        print("archives opened: " + " ".join(order))
        expected = ["patch.VEK"] + [a + ".VEK" for a in BASE_ARCHIVES]
        check(order == expected, "full run: archives opened in the order %s" % order)
    else:
        print("strace is not usable here: the archive order is checked by ClientAppTest only")


def make_installation(vekpack, game, dbc_files):
    data = os.path.join(game, "Data")
    os.makedirs(data)
    for archive in BASE_ARCHIVES:
        files = {"which.txt": archive}
        if archive == "dbc":
            files.update(TABLES)
            files.update(dbc_files)
        pack(vekpack, files, os.path.join(data, archive + ".VEK"), RUN_TIMEOUT)


def test_installations(client, vekpack, root):
    video = "DBFilesClient\\VideoHardware.dbc"
    cases = [
        # label, client table files, folder archive, exit status, stderr text, settings line
        ("first start", {video: empty_table(19)}, False, 0, None, 'SET gxResolution "'),
        ("archive folder", {video: empty_table(19)}, True, 0, None, 'SET gxWindow "'),
        ("missing table", {}, False, 1, "Unable to open DBFilesClient\\VideoHardware.dbc", None),
        ("mismatched table", {video: one_row_table(5)}, False, 1,
         "VideoHardware.dbc has wrong number of columns (found 5, expected 19)", None),
    ]
    # The tables the start-up checks: empty, damaged, or read but failing the check.
    unread = " (the table is empty or could not be read)"
    checked = [
        ("Resistances", 12, "Error, no physical damage class found in DamageClass table!"),
        ("ItemClass", 12, "Error, at least one entry in the ItemClass has to be a weapon!"),
        ("ItemSubClass", 28, "Error, there has to be one weapon subclass that's marked as unarmed!"),
        ("SpellAuraNames", 12, "the aura number 130 has no row"),
    ]
    for table, columns, reason in checked:
        name = "DBFilesClient\\%s.dbc" % table
        for kind, contents, suffix in [("empty", empty_table(columns), unread),
                                       ("damaged", damaged_table(columns), unread),
                                       ("failing", one_row_table(columns), "")]:
            cases.append(("%s %s table" % (kind, table), {video: empty_table(19), name: contents}, False, 1,
                          "%s: %s%s" % (name, reason, suffix), None))
    for index, (label, tables, folder, status, message, line) in enumerate(cases):
        game = os.path.join(root, "inst%d" % index)
        home = os.path.join(root, "inst-home%d" % index)
        make_installation(vekpack, game, tables)
        if folder:
            os.remove(os.path.join(game, "Data", "model.VEK"))
            os.makedirs(os.path.join(game, "Data", "model.VEK", "sub"))
            os.rename(os.path.join(game, "Data", "speech.VEK"), os.path.join(game, "Data", "model.VEK", "speech.VEK"))
        pref = os.path.join(home, ".quillmar", os.path.basename(client))
        os.makedirs(os.path.join(pref, "KTF"))
        with open(os.path.join(pref, "KTF", "autoexec.ktf"), "w") as f:
            f.write("quit\n")
        result = run_client(client, home, ["-datadir", game, "-windowed"])
        check(result.returncode == status, "%s: exit status %d, stderr: %s" % (label, result.returncode, result.stderr))
        if message:
            check(message in result.stderr, "%s: stderr says %r" % (label, result.stderr))
            logs = glob.glob(os.path.join(pref, "Logs", "ClientDB.log")) + glob.glob(os.path.join(game, "Logs", "*.log"))
            logged = "".join(read(path) for path in logs)
            check(message in logged, "%s: the log says %r" % (label, logged))
        crashes = glob.glob(os.path.join(pref, "*-crash.*"))
        check(not crashes, "%s: crash files %s" % (label, crashes))
        if line:
            config = read(os.path.join(pref, "KTF", "Config.ktf"))
            check(line in config, "%s: Config.ktf lacks %s:\n%s" % (label, line, config))


def test_sound(client, home, game, ktf, settings):
    # Sound starts from its settings on OpenAL Soft's null output; a device that
    # cannot be opened leaves the program running silent, with the reason logged.
    log = os.path.join(home, ".quillmar", os.path.basename(client), "Logs", "Sound.log")
    for drivers, expected in [("null", "Channels: 20 (20 software"), ("nonexistent", "Error: FSOUND_Init(")]:
        with open(os.path.join(ktf, "Config.ktf"), "w") as f:
            f.write(settings + 'SET SoundSoftwareChannels "20"\r\n')
        if os.path.exists(log):
            os.remove(log)
        result = run_client(client, home, ["-datadir", game, "-windowed"], extra_env={"ALSOFT_DRIVERS": drivers})
        check(result.returncode == 0, "sound on %s: exit status %d, stderr: %s" % (drivers, result.returncode, result.stderr))
        text = read(log) if os.path.exists(log) else ""
        check(expected in text, "sound on %s: Sound.log lacks %r:\n%s" % (drivers, expected, text))
        check('SET SoundOutputSystem "-1"' in read(os.path.join(ktf, "Config.ktf")),
              "sound on %s: Config.ktf lacks the sound settings" % drivers)
    os.remove(log)
    result = run_client(client, home, ["-datadir", game, "-windowed", "-nosound"], extra_env={"ALSOFT_DRIVERS": "null"})
    check(result.returncode == 0, "-nosound: exit status %d, stderr: %s" % (result.returncode, result.stderr))
    check(not os.path.exists(log), "-nosound: the sound layer was started")


def test_missing_installation(client, root):
    home = os.path.join(root, "home-missing")
    os.makedirs(home)
    result = run_client(client, home, ["-datadir", os.path.join(root, "no-such-game")])
    check(result.returncode != 0, "missing installation: exit status 0")
    check("Couldn't change to the data directory" in result.stderr,
          "missing installation: stderr says %r" % result.stderr)

    empty = os.path.join(root, "empty-game")
    os.makedirs(empty)
    result = run_client(client, home, ["-datadir", empty])
    check(result.returncode != 0, "installation without archives: exit status 0")
    check("Couldn't open the data archives" in result.stderr,
          "installation without archives: stderr says %r" % result.stderr)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    client, vekpack = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    TABLES.update(sample_tables(sys.argv[3]))
    with tempfile.TemporaryDirectory(prefix="KelClientRunTest_") as root:
        # The client's libraries make their own temporary folders (the sound server's
        # runtime folder): in here, they go with the rest.
        os.environ["TMPDIR"] = root
        test_full_run(client, vekpack, root)
        test_missing_installation(client, root)
        test_installations(client, vekpack, root)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
