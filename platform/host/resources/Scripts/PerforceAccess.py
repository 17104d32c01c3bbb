# Version-control steps of the image-test generation, through the p4
# command line (the command in the environment variable YD_P4, else "p4").
#
# The caller sets texts; a step runs when its switch reads "True":
#   set:     the server (port) and user for the steps of this run; with a
#            password the user logs in, the password going to the login on
#            standard input only (never on a command line or to the output)
#   client:  makes the client clientName from the template clientSpec
#   open:    opens openFiles (";" separated depot paths) for edit
#   add:     adds addFiles (";" separated local paths, "\..." a folder's
#            whole content) to the default change
#   submit:  submits the default change with description
#   delete:  deletes the client clientName
# A failing step raises, so the run reports failure.
import os
import shlex
import subprocess


def _var(name, default=""):
    value = globals().get(name, default)
    return value if isinstance(value, str) else default


def _on(name):
    return _var(name).lower() == "true"


def _command():
    return shlex.split(os.environ.get("YD_P4", "p4"))


def _p4(args, stdin=None):
    base = _command()
    port, user, client = _var("port"), _var("user"), _var("clientName")
    if port:
        base += ["-p", port]
    if user:
        base += ["-u", user]
    if client:
        base += ["-c", client]
    done = subprocess.run(base + args, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        # The command line never holds the password; the output is the tool's.
        raise RuntimeError("p4 %s failed: %s" % (args[0], (done.stderr or done.stdout).strip()))
    return done.stdout


def _paths(text):
    out = []
    for part in text.split(";"):
        part = part.strip()
        if not part:
            continue
        if part.endswith("\\...") or part.endswith("/..."):
            folder = part[:-4]
            for root, _, files in os.walk(folder):
                out += [os.path.join(root, f) for f in sorted(files)]
        else:
            out.append(part)
    return out


def main():
    if _on("set") and _var("password"):
        _p4(["login"], stdin=_var("password") + "\n")
    if _on("client"):
        spec = _p4(["client", "-t", _var("clientSpec"), "-o", _var("clientName")])
        _p4(["client", "-i"], stdin=spec)
    if _on("open"):
        files = [f for f in _var("openFiles").split(";") if f]
        if files:
            _p4(["edit"] + files)
    if _on("add"):
        files = _paths(_var("addFiles"))
        if files:
            _p4(["add"] + files)
    if _on("submit"):
        _p4(["submit", "-d", _var("description").strip('"')])
    if _on("delete"):
        _p4(["client", "-d", _var("clientName")])


try:
    main()
finally:
    # Nothing of the login outlives the run.
    if "password" in globals():
        password = ""
