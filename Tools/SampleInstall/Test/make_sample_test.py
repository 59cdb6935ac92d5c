#!/usr/bin/env python3
"""The sample is never made in the source tree.

  make_sample_test.py PROJECT_ROOT BUILD_ROOT

make_sample.py must refuse (status 2, nothing written) an output folder inside its
own source folder, or inside the project but outside the build tree.
"""
import os
import subprocess
import sys

failures = []


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    project, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    source = os.path.join(project, "Tools", "SampleInstall")
    script = os.path.join(source, "make_sample.py")
    for out in (os.path.join(source, "SampleOut"), os.path.join(project, "SampleOut"),
                os.path.join(project, "Tools", "..", "SampleOut")):
        result = subprocess.run([sys.executable, script, "--source", source, "--project-root", project,
                                 "--build-root", build, "--out", out, "--vekpack", "/nonexistent",
                                 "--sampletables", "/nonexistent", "--mdlconvert", "/nonexistent"],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 2 or "source tree" not in result.stderr:
            failures.append("%s: status %d, stderr %r" % (out, result.returncode, result.stderr))
        if os.path.exists(out):
            failures.append("%s was made" % out)
    for failure in failures:
        print("FAIL: " + failure)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
