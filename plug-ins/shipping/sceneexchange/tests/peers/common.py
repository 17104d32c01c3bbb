"""What the peer checks share: running `ydhost run` over a session."""
import os
import subprocess
import sys


def run_session(ydhost, plugins, out, lines, env=None):
    os.makedirs(out, exist_ok=True)
    session = os.path.join(out, "check.session")
    with open(session, "w") as f:
        f.write("load sceneexchange\n" + "\n".join(lines) + "\nviolations\nunload *\n")
    result = subprocess.run([ydhost, "run", session, "--plugins", plugins, "--out", out],
                            capture_output=True, text=True, env=env, timeout=120)
    if result.returncode != 0:
        sys.exit("ydhost run failed:\n" + result.stdout + result.stderr)
    if "0 violations" not in result.stdout:
        sys.exit("violations:\n" + result.stdout)
    return result.stdout


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)

    def done(self):
        for f in self.failures:
            print("FAILED:", f)
        if self.failures:
            sys.exit(1)
        print("all checks passed")
