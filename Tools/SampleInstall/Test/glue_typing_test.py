#!/usr/bin/env python3
"""Keys typed at full speed the moment the client's window appears, read back whole.

  glue_typing_test.py KelClient SAMPLE TEST_SERVER [--case NAME]...

Runs under an X server (cmake/run-with-xvfb.sh) on the sample, with the glue screens
test's session (the test server, a per-user folder, xdotool). Nothing waits for the
client to draw: the keys reach the X server while the client still loads its
interface, with no delay between them (xdotool --delay 0), so they pile up behind
the start-up and every letter typed twice comes twice within a millisecond.
- console: the console key, "new typed", a long line of letters, digits and signs
  with doubled letters and runs, "end": the console records the line into
  KTF/typed.ktf, which must hold exactly what was typed; "quit" ends the client.
- login: the terms notice's Return, the account, Tab, a password of doubled letters
  and signs, Return: the server must accept the password's proof (a letter lost or
  doubled refuses it).
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glue_screens_test as glue  # noqa: E402

# No console key (`, ~) and no Tab: both mean something to the console.
TEXT = ("Bookkeeper Mississippi aabbccddeeff 0011223344 Hello, World! The QUICK brown fox jumps over the lazy dog... "
        "(1+1==2) && [x] {y} <z> \"quoted\" 'single' ;; :: ?? // \\\\ || -- __ ++ ** ## $$ %% ^^ @@ == mmmmmmmm end")
# Sixteen letters, the password box's limit.
PASSWORD = "Bookkeeper11!!zZ"


def typed(*steps):
    """Each step a text to type or a key in brackets, all at full speed."""
    for step in steps:
        if step.startswith("<"):
            glue.xdotool("key", "--delay", "0", step[1:-1])
        else:
            glue.xdotool("type", "--delay", "0", step)


def console(s):
    typed("<grave>", "new typed", "<Return>", TEXT, "<Return>", "end", "<Return>")
    path = s.file("KTF", "typed.ktf")
    got = glue.wait_for(lambda: os.path.exists(path) and s.read("KTF", "typed.ktf"), glue.STEP_TIMEOUT)
    if not glue.check(got == TEXT + "\n", "the console recorded %r, not %r" % (got, TEXT + "\n")):
        return
    typed("quit", "<Return>")
    try:
        status = s.client.wait(glue.STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        status = None
    glue.check(status == 0, "the client's exit status after \"quit\" is %s" % status)


def login(s):
    typed("<Return>", glue.ACCOUNT, "<Tab>", PASSWORD, "<Return>")
    glue.check(s.logged("KRESK: state: LOGIN_STATE_AUTHENTICATED"), "the typed password was refused")
    glue.check(s.server_said("login of ALICE: ok"), "the server did not accept the login")
    s.quit()


CASES = [(console, ()), (login, ("--password", PASSWORD))]


def main():
    argv = sys.argv[1:]
    chosen = []
    while "--case" in argv:
        at = argv.index("--case")
        chosen.append(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    if len(argv) != 3:
        print(__doc__)
        return 2
    if not shutil.which("xdotool"):
        print("glue_typing_test: needs xdotool (Debian package xdotool)")
        return 1
    args = [os.path.abspath(a) for a in argv]
    for case, server_args in CASES:
        if chosen and case.__name__ not in chosen:
            continue
        root = tempfile.mkdtemp(prefix="GlueTyping_%s_" % case.__name__)
        print("-- %s" % case.__name__, flush=True)
        before = len(glue.failures)
        session = None
        try:
            session = glue.Session(args, root, server_args=server_args, settle=False)
            if session.window:
                case(session)
        except Exception as e:  # a broken step fails its case, never the run
            glue.check(False, "%s: %s" % (case.__name__, e))
        finally:
            if session:
                session.close()
        if len(glue.failures) > before:
            print("   its files: %s" % root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    print("%d failure(s)" % len(glue.failures))
    return 1 if glue.failures else 0


if __name__ == "__main__":
    sys.exit(main())
