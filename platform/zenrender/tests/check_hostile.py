"""What a local client may ask of the render-engine stand-in, and what it is
refused: an upload beyond the request cap is refused before anything is
allocated (the peak memory of the process stays low), and an export goes
only to a plain file of its exporter's extension, never through a link.
Run: check_hostile.py <zenrender> <work folder>"""
import os
import shutil
import socket
import struct
import subprocess
import sys
import time

zenrender, out = sys.argv[1:3]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
port_file, log_file = os.path.join(out, "port"), os.path.join(out, "engine.log")
engine = subprocess.Popen([zenrender, "-listen", "-port", "0", "-pid", str(os.getpid()), "-portfile", port_file,
                           "-log", log_file])
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def connect():
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(b"v4ls" + struct.pack("<ii", 1007, 1))
    assert s.recv(1) == b"\x01", "handshake"
    return s


def text(value):
    return struct.pack("<i", len(value)) + value.encode("utf-16-le")


def export(path, exporter=1022316):
    s = connect()
    s.sendall(struct.pack("<i", 10016))
    known = s.recv(1)
    s.sendall(struct.pack("<i", exporter) + text(path))
    done = s.recv(1)
    s.close()
    return known + done == b"\x01\x01"


def peak_kib():
    with open("/proc/%d/status" % engine.pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


try:
    for _ in range(200):
        if os.path.exists(port_file):
            break
        time.sleep(0.05)
    port = int(open(port_file).read())

    # Exports: a link, a foreign extension, an unknown exporter, a folder
    # that is not there: each ends without the completion byte, so the
    # client sees it failed. Then the good ones, which are written.
    canary = b"the user's own file\n"
    victim = os.path.join(out, "victim.txt")
    with open(victim, "wb") as f:
        f.write(canary)
    os.symlink(victim, os.path.join(out, "link.dae"))
    for path, exporter in ((os.path.join(out, "link.dae"), 1022316), (os.path.join(out, "evil.txt"), 1022316),
                           (os.path.join(out, "scene.fbx"), 1022316), (os.path.join(out, "odd.dae"), 7),
                           (os.path.join(out, "missing", "scene.dae"), 1022316)):
        expect(not export(path, exporter), f"{path}: the export is not answered as done")
        expect(not os.path.exists(path) or os.path.islink(path), f"{path}: nothing written")
    expect(open(victim, "rb").read() == canary, "the link's target is unchanged")
    for name, exporter in (("scene.dae", 1022316), ("scene.FBX", 1026370)):
        path = os.path.join(out, name)
        expect(export(path, exporter) and os.path.isfile(path) and b"COLLADA" in open(path, "rb").read(),
               f"{name}: the export is written")
    # A second name of the user's file: the export takes the name's place,
    # the file behind it keeps its bytes.
    hard = os.path.join(out, "hard.dae")
    os.link(victim, hard)
    expect(export(hard), "an export over a second name of a file is written")
    expect(open(victim, "rb").read() == canary, "the file a hard link shares is unchanged")
    expect(b"COLLADA" in open(hard, "rb").read() and os.stat(hard).st_nlink == 1, "the name holds the export alone")
    expect(sorted(os.listdir(out)) == sorted(["engine.log", "port", "victim.txt", "link.dae", "scene.dae",
                                              "scene.FBX", "hard.dae"]), "no file left beside: %s" % os.listdir(out))

    # An upload of 512 MiB announced: refused before it is allocated, the
    # connection ends, and the engine serves the next client.
    before = peak_kib()
    s = connect()
    s.sendall(struct.pack("<i", 10034))
    expect(s.recv(1) == b"\x01", "the upload command is known")
    s.sendall(text("big") + struct.pack("<q", 512 << 20))
    s.settimeout(10)
    expect(s.recv(1) == b"", "the connection of a request beyond the cap ends")
    s.close()
    time.sleep(0.2)
    expect(peak_kib() - before < 64 << 10, f"nothing near 512 MiB was allocated: {peak_kib() - before} KiB more")
    s = connect()
    s.sendall(struct.pack("<i", 10023))
    expect(s.recv(1) == b"\x01" and len(s.recv(5)) >= 4, "the engine still answers")
    s.close()
    log = open(log_file).read()
    expect(log.count("refused") == 5 and log.count(" failed") == 1, "each refusal is in the engine's log:\n" + log)
finally:
    engine.terminate()
    engine.wait(10)

if failures:
    sys.exit(1)
print("all checks passed")
