#!/usr/bin/env python3
"""Starts the built client on the sample installation.

  sample_client_test.py KelClient SAMPLE

SAMPLE is the folder SampleInstall made. The per-user folder is a new one holding the
sample's realmlist.ktf and a start-up script with "quit": the client must open
the sample's archives, find its fonts (no missing-font message), run the sample's
realmlist.ktf, reach its event loop (where the start-up script runs), exit 0 and
leave no crash file.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

RUN_TIMEOUT = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    client, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="SampleClientTest_") as root:
        home = os.path.join(root, "home")
        pref = os.path.join(home, ".quillmar", os.path.basename(client))
        os.makedirs(os.path.join(pref, "KTF"))
        shutil.copyfile(os.path.join(sample, "Game", "realmlist.ktf"), os.path.join(pref, "KTF", "realmlist.ktf"))
        with open(os.path.join(pref, "KTF", "autoexec.ktf"), "w") as f:
            f.write("set fromAutoexec 1\nquit\n")
        env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null")
        result = subprocess.run([client, "-datadir", os.path.join(sample, "Game"), "-windowed"], env=env,
                                capture_output=True, text=True, timeout=RUN_TIMEOUT)
        check(result.returncode == 0, "exit status %d, stderr: %s" % (result.returncode, result.stderr))
        check(".TTF" not in result.stderr.upper(), "a font is missing: %s" % result.stderr)
        config_path = os.path.join(pref, "KTF", "Config.ktf")
        config = open(config_path).read() if os.path.exists(config_path) else ""
        check('SET realmList "127.0.0.1:3724"' in config, "realmlist.ktf was not run:\n%s" % config)
        check('SET fromAutoexec "1"' in config, "the start-up script did not run:\n%s" % config)
        crashes = glob.glob(os.path.join(pref, "*-crash.*"))
        check(not crashes, "crash files %s" % crashes)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
