#!/usr/bin/env python3
"""A small stand-in for the p4 command line, for tests and demos.

The "server" is a folder (environment variable P4STANDIN_ROOT) holding:
  users.json    user -> SHA-256 of the password (no password in the clear)
  clients.json  client -> {"Root": folder}
  depot/        the submitted files, by depot path (//depot/a/b -> depot/a/b)
  log.txt       one line per command run (never a password)
and its state: the logged-in users, the files opened per client, the last
change number. Global options: -p port, -u user, -c client, else the
environment's P4PORT, P4USER and P4CLIENT (the port is recorded, nothing
listens). Commands: login (password on standard input), clients -u user,
client -o [name], client -t template -o name, client -i, client -d name,
edit, add, opened, submit -d.
A client's root maps //depot/x to <root>/depot/x.
"""
import hashlib
import json
import os
import shutil
import stat
import sys


def root():
    r = os.environ.get("P4STANDIN_ROOT")
    if not r:
        fail("P4STANDIN_ROOT is not set")
    return r


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def load(name, default):
    path = os.path.join(root(), name)
    if not os.path.isfile(path):
        return default
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(name, value):
    with open(os.path.join(root(), name), "w", encoding="utf-8") as f:
        json.dump(value, f, indent=1, sort_keys=True)


def log(line):
    with open(os.path.join(root(), "log.txt"), "a", encoding="utf-8") as f:
        f.write(line + "\n")


def digest(password):
    return hashlib.sha256(password.encode("utf-8")).hexdigest()


def depot_file(depot_path):
    if not depot_path.startswith("//depot/") or ".." in depot_path.split("/"):
        fail("not a depot path: " + depot_path)
    return os.path.join(root(), "depot", *depot_path[len("//depot/"):].split("/"))


def client_root(client):
    clients = load("clients.json", {})
    if client not in clients:
        fail("Client '%s' unknown." % client)
    return clients[client]["Root"]


def local_to_depot(client, path):
    r = os.path.realpath(os.path.join(client_root(client), "depot"))
    p = os.path.realpath(path.replace("\\", "/"))
    if os.path.commonpath([r, p]) != r:
        fail("%s - file(s) not in client view." % path)
    return "//depot/" + os.path.relpath(p, r).replace(os.sep, "/")


def depot_to_local(client, depot_path):
    depot_file(depot_path)
    return os.path.join(client_root(client), "depot", *depot_path[len("//depot/"):].split("/"))


def main(argv):
    opts = {"-p": os.environ.get("P4PORT", ""), "-u": os.environ.get("P4USER", ""),
            "-c": os.environ.get("P4CLIENT", "")}
    while argv and argv[0] in opts:
        if len(argv) < 2:
            fail("option without a value")
        opts[argv[0]] = argv[1]
        argv = argv[2:]
    if not argv:
        fail("no command")
    command, args = argv[0], argv[1:]
    user, client = opts["-u"], opts["-c"]
    state = load("state.json", {"tickets": [], "opened": {}, "change": 0})
    log(" ".join([command] + [a for a in args]) + (" (user %s, client %s, port %s)" % (user, client, opts["-p"])))
    if command == "login":
        password = sys.stdin.readline().rstrip("\r\n")
        if load("users.json", {}).get(user) != digest(password):
            fail("Password invalid.")
        if user not in state["tickets"]:
            state["tickets"].append(user)
        save("state.json", state)
        print("User %s logged in." % user)
        return
    if state["tickets"] == []:
        fail("Perforce password (P4PASSWD) invalid or unset.")
    clients = load("clients.json", {})
    if command == "clients":
        if len(args) != 2 or args[0] != "-u":
            fail("usage: clients -u user")
        for name in sorted(clients):
            if clients[name].get("Owner", args[1]) == args[1]:
                print("Client %s 2026/12/01 root %s 'Created by %s.'" % (name, clients[name]["Root"], args[1]))
        return
    if command == "client" and (args == ["-o"] or (len(args) == 2 and args[0] == "-o")):
        name = args[1] if len(args) == 2 else client
        if name not in clients:
            fail("Client '%s' unknown." % name)
        print("Client: %s\nOwner: %s\nRoot: %s" % (name, clients[name].get("Owner", user), clients[name]["Root"]))
        return
    if command == "client":
        if args[:1] == ["-t"] and len(args) == 4 and args[2] == "-o":
            template = clients.get(args[1])
            if not template:
                fail("Client '%s' unknown." % args[1])
            print("Client: %s\nRoot: %s" % (args[3], template["Root"]))
        elif args == ["-i"]:
            spec = dict(line.split(": ", 1) for line in sys.stdin.read().splitlines() if ": " in line)
            clients[spec["Client"]] = {"Root": spec["Root"]}
            if "Owner" in spec:
                clients[spec["Client"]]["Owner"] = spec["Owner"]
            save("clients.json", clients)
            print("Client %s saved." % spec["Client"])
        elif args[:1] == ["-d"] and len(args) == 2:
            if args[1] not in clients:
                fail("Client '%s' doesn't exist." % args[1])
            del clients[args[1]]
            save("clients.json", clients)
            print("Client %s deleted." % args[1])
        else:
            fail("usage: client -t template -o name | client -i | client -d name")
        return
    opened = state["opened"].setdefault(client, {})
    if command == "edit":
        for depot_path in args:
            source = depot_file(depot_path)
            if not os.path.isfile(source):
                fail("%s - no such file(s)." % depot_path)
            local = depot_to_local(client, depot_path)
            os.makedirs(os.path.dirname(local), exist_ok=True)
            shutil.copyfile(source, local)
            os.chmod(local, os.stat(local).st_mode | stat.S_IWUSR)
            opened[depot_path] = "edit"
            print("%s - opened for edit" % depot_path)
    elif command == "add":
        for path in args:
            depot_path = local_to_depot(client, path)
            opened[depot_path] = "add"
            print("%s - opened for add" % depot_path)
    elif command == "opened":
        for depot_path in sorted(opened):
            print("%s - %s default change" % (depot_path, opened[depot_path]))
    elif command == "submit":
        if len(args) != 2 or args[0] != "-d":
            fail("usage: submit -d description")
        if not opened:
            fail("No files to submit.")
        state["change"] += 1
        for depot_path in sorted(opened):
            target = depot_file(depot_path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            local = depot_to_local(client, depot_path)
            shutil.copyfile(local, target)
            # A submitted file is read-only again until the next edit.
            os.chmod(local, os.stat(local).st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))
        changes = load("changes.json", [])
        changes.append({"change": state["change"], "user": user, "client": client, "description": args[1],
                        "files": sorted(opened.items())})
        save("changes.json", changes)
        state["opened"][client] = {}
        print("Change %d submitted." % state["change"])
    else:
        fail("Unknown command: " + command)
    save("state.json", state)


if __name__ == "__main__":
    main(sys.argv[1:])
