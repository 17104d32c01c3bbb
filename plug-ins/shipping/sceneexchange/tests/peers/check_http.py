"""Both HTTP routes against a loopback Python http.server: PUT uploads
(201, 403, 500), GET downloads (200, 404), only http and https reachable;
the stored archive is fetched again with the curl CLI and tested with unzip.
Under a fake home folder holding the user's own dot-file: the temporary
archives live in private folders that are gone afterwards, an archive left
in the home folder is never sent, a link planted where the old fixed name
lay is not followed, an archive whose upload failed stays in its private
folder, uploads go without their size announced, and a download beyond its
cap is refused by its code."""
import json
import os
import shutil
import subprocess
import sys
import threading
import time
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(__file__))
from common import Checks, run_session  # noqa: E402

ydhost, plugins, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
home = os.path.join(out, "home")
os.makedirs(home)
tmp = os.path.join(out, "tmp")
os.makedirs(tmp)
canary = b"# the user's own, unchanged\n"
with open(os.path.join(home, ".bashrc"), "wb") as f:
    f.write(canary)
stored = {}
chunked_puts = []
STATUS = {"forbidden": 403, "broken": 500, "missing": 404}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def status(self):
        return STATUS.get(self.path.strip("/").split("/")[0])

    def do_PUT(self):
        if self.path.startswith("/slow/"):
            time.sleep(4)
        body = b""
        chunked_puts.append(self.headers.get("Transfer-Encoding", "").lower() == "chunked"
                            and self.headers.get("Content-Length") is None)
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            while True:
                size = int(self.rfile.readline().strip(), 16)
                if size == 0:
                    self.rfile.readline()
                    break
                body += self.rfile.read(size)
                self.rfile.readline()
        else:
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        code = self.status() or 201
        if code < 400:
            stored[self.path] = body
        self.send_response(code)
        if self.path.startswith("/talkative/"):
            # Took the archive, then answers far beyond the cap of an
            # upload's answer (1 MiB), announced or not.
            chunked = "chunked" in self.path
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(3 << 20))
            self.end_headers()
            block = b"x" * 65536
            try:
                for _ in range(48):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block) if chunked else block)
                if chunked:
                    self.wfile.write(b"0\r\n\r\n")
            except OSError:
                pass
            return
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        if self.path.startswith("/huge"):
            # Announced (Content-Length) or not (chunked): 3 MB either way.
            self.send_response(200)
            chunked = self.path.startswith("/hugechunked")
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(3 << 20))
            self.end_headers()
            block = b"PK" + b"\0" * 65534
            try:
                for _ in range(48):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block) if chunked else block)
                if chunked:
                    self.wfile.write(b"0\r\n\r\n")
            except OSError:
                pass
            return
        code = self.status()
        body = stored.get(self.path)
        if code or body is None:
            self.send_response(code or 404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{server.server_address[1]}"
env = dict(os.environ, HOME=home, TMPDIR=tmp)
c = Checks()


def clean(what):
    c.expect(sorted(os.listdir(home)) == [".bashrc"], f"{what}: the home folder holds {sorted(os.listdir(home))}")
    c.expect(open(os.path.join(home, ".bashrc"), "rb").read() == canary, f"{what}: the dot-file is the user's own")
    c.expect(os.listdir(tmp) == [], f"{what}: private folders left: {os.listdir(tmp)}")


def kept(what):
    """The archive of a failed upload stays in its private folder, alone."""
    folders = os.listdir(tmp)
    c.expect(len(folders) == 1 and os.listdir(os.path.join(tmp, folders[0])) == ["test.brol"],
             f"{what}: the failed upload's archive is kept: {folders}")
    if len(folders) == 1:
        t = subprocess.run(["unzip", "-t", os.path.join(tmp, folders[0], "test.brol")], capture_output=True, text=True)
        c.expect(t.returncode == 0, f"{what}: the kept archive tests good:\n" + t.stdout)
    for folder in folders:
        shutil.rmtree(os.path.join(tmp, folder))



scene = ["rect a 0 0 10 10", "scene-camera 0 -10 10 0 0 0", "scene-custom note over the wire"]

log = run_session(ydhost, plugins, os.path.join(out, "ok"), scene + [
    f"exchange-export {base}/scenes/a.brol version 2",
    f"exchange-import {base}/scenes/a.brol a.json"], env)
c.expect(f"exchange-export {base}/scenes/a.brol: done" in log, "upload answered 201 is done:\n" + log)
c.expect("/scenes/a.brol" in stored, "the server holds the archive")
c.expect(chunked_puts and all(chunked_puts), "the upload announced no size beforehand")
dump = json.load(open(os.path.join(out, "ok", "a.json")))
c.expect(dump["code"] == 0 and len(dump["objects"]) == 1 and len(dump["cameras"]) == 1, f"download: {dump}")
clean("after a good upload and its import")
fetched = os.path.join(out, "fetched.brol")
subprocess.run(["curl", "-sS", "-o", fetched, f"{base}/scenes/a.brol"], check=True)
t = subprocess.run(["unzip", "-t", fetched], capture_output=True, text=True)
c.expect(t.returncode == 0, "the stored archive tests good:\n" + t.stdout)

for name in ("forbidden", "broken"):
    log = run_session(ydhost, plugins, os.path.join(out, name), scene + [
        f"exchange-export {base}/{name}/a.brol version 2"], env)
    c.expect(f"exchange-export {base}/{name}/a.brol: failed" in log, f"upload answered {STATUS[name]} fails:\n{log}")
    kept(f"after an upload answered {STATUS[name]}")
    clean(f"after an upload answered {STATUS[name]}")

# A server that took the whole archive and then answers at length beyond
# the cap of an upload's answer took it: the export is done.
for name in ("announced", "chunked"):
    target = f"{base}/talkative/{name}.brol"
    log = run_session(ydhost, plugins, os.path.join(out, "talkative-" + name), scene + [
        f"exchange-export {target} version 2"], env)
    c.expect(f"exchange-export {target}: done" in log, f"a long answer after the upload ({name}):\n" + log)
    c.expect(f"/talkative/{name}.brol" in stored, f"the server holds the archive ({name})")
clean("after uploads answered at length")

# An archive in the home folder under the old fixed name (as a failed
# download once left it) is neither appended to nor sent.
planted = os.path.join(home, "test.brol")
with zipfile.ZipFile(planted, "w") as z:
    z.writestr("planted.txt", b"an earlier scene\0")
planted_bytes = open(planted, "rb").read()
log = run_session(ydhost, plugins, os.path.join(out, "stale"), scene + [
    f"exchange-export {base}/scenes/b.brol version 2"], env)
c.expect(f"exchange-export {base}/scenes/b.brol: done" in log, "the export with a stale archive about:\n" + log)
c.expect(b"planted.txt" not in stored.get("/scenes/b.brol", b"planted.txt"), "only this export's archive was sent")
c.expect(open(planted, "rb").read() == planted_bytes, "the stale archive is untouched")
os.remove(planted)
clean("after an export beside a stale archive")

# Without HOME: a link planted in the temporary folder under the old fixed
# name leads nowhere.
victim = os.path.join(out, "victim")
with open(victim, "wb") as f:
    f.write(canary)
os.symlink(victim, os.path.join(tmp, "test.brol"))
nohome = {k: v for k, v in env.items() if k != "HOME"}
log = run_session(ydhost, plugins, os.path.join(out, "nohome"), scene + [
    f"exchange-export {base}/scenes/c.brol version 2",
    f"exchange-import {base}/scenes/c.brol c.json"], nohome)
c.expect(f"exchange-export {base}/scenes/c.brol: done" in log, "an export without HOME:\n" + log)
c.expect(open(victim, "rb").read() == canary, "the planted link was not followed")
c.expect(json.load(open(os.path.join(out, "nohome", "c.json")))["code"] == 0, "an import without HOME")
os.remove(os.path.join(tmp, "test.brol"))
clean("without HOME")

# A download beyond the archive cap of the settings, announced or not, is
# refused by its code and keeps nothing.
log = run_session(ydhost, plugins, os.path.join(out, "huge"), [
    "setting Sceneexchange MaxArchiveBytes 1000000",
    f"exchange-import {base}/huge/a.brol announced.json",
    f"exchange-import {base}/hugechunked/a.brol chunked.json",
    "alerts"], env)
for name in ("announced", "chunked"):
    dump = json.load(open(os.path.join(out, "huge", name + ".json")))
    c.expect(dump["code"] == 8, f"{name}: a download beyond the cap answers 8, not {dump['code']}")
c.expect("alert error" not in log, "a refusal is answered by its code alone:\n" + log)
clean("after the refused downloads")

log = run_session(ydhost, plugins, os.path.join(out, "get"), [
    f"exchange-import {base}/missing/a.brol missing.json",
    f"exchange-import {base}/broken/a.brol broken.json",
    "exchange-import file:///etc/hostname?http://x file.json",
    f"exchange-export file://{out}/escaped.brol?http://x"], env)
for name in ("missing", "broken", "file"):
    dump = json.load(open(os.path.join(out, "get", name + ".json")))
    c.expect(dump["code"] == 2, f"{name}: download code {dump['code']}")
c.expect("escaped.brol?http://x: failed" in log, "a file URL is not uploaded to:\n" + log)
c.expect(not os.path.exists(os.path.join(out, "escaped.brol")), "nothing was written through file://")
kept("after an upload to a file URL")
# The transfer time-out is a saved setting of the module.
started = time.monotonic()
log = run_session(ydhost, plugins, os.path.join(out, "slow"), scene + [
    "setting Sceneexchange TransferTimeout 1",
    f"exchange-export {base}/slow/a.brol version 2"], env)
c.expect(f"exchange-export {base}/slow/a.brol: failed" in log, "a transfer past its time-out fails:\n" + log)
c.expect(time.monotonic() - started < 3.5, "the time-out of the setting cut the transfer short")
kept("after an upload past its time-out")
clean("at the end")
server.shutdown()
c.done()
