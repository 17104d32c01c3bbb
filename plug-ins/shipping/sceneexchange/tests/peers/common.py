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
    # An archive the import refused is told as a violation (the checks look
    # at its code and alert themselves); any other violation fails.
    lines = result.stdout.splitlines()
    listed = [i for i, line in enumerate(lines) if line.endswith(" violations")]
    if not listed:
        sys.exit("no violations listed:\n" + result.stdout)
    others = []
    for line in lines[listed[-1] + 1:]:
        if not line.startswith("  "):
            break
        if "was not imported (the import answered code" not in line:
            others.append(line)
    if others:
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
