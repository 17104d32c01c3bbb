"""Both HTTP routes against a loopback Python http.server: PUT uploads
(201, 403, 500), GET downloads (200, 404), the temporary archive kept or
deleted, only http and https reachable; the stored archive is fetched again
with the curl CLI and tested with unzip."""
import json
import os
import shutil
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(__file__))
from common import Checks, run_session  # noqa: E402

ydhost, plugins, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
home = os.path.join(out, "home")
os.makedirs(home)
stored = {}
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
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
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
env = dict(os.environ, HOME=home)
temporary = os.path.join(home, "test.brol")
c = Checks()
scene = ["rect a 0 0 10 10", "scene-camera 0 -10 10 0 0 0", "scene-custom note over the wire"]

log = run_session(ydhost, plugins, os.path.join(out, "ok"), scene + [
    f"exchange-export {base}/scenes/a.brol version 2",
    f"exchange-import {base}/scenes/a.brol a.json"], env)
c.expect(f"exchange-export {base}/scenes/a.brol: done" in log, "upload answered 201 is done:\n" + log)
c.expect("/scenes/a.brol" in stored, "the server holds the archive")
c.expect(not os.path.exists(temporary), "the temporary archive is deleted after a good upload")
dump = json.load(open(os.path.join(out, "ok", "a.json")))
c.expect(dump["code"] == 0 and len(dump["objects"]) == 1 and len(dump["cameras"]) == 1, f"download: {dump}")
c.expect(not os.path.exists(temporary), "the temporary archive is deleted after the import")
fetched = os.path.join(out, "fetched.brol")
subprocess.run(["curl", "-sS", "-o", fetched, f"{base}/scenes/a.brol"], check=True)
t = subprocess.run(["unzip", "-t", fetched], capture_output=True, text=True)
c.expect(t.returncode == 0, "the stored archive tests good:\n" + t.stdout)

for name in ("forbidden", "broken"):
    log = run_session(ydhost, plugins, os.path.join(out, name), scene + [
        f"exchange-export {base}/{name}/a.brol version 2"], env)
    c.expect(f"exchange-export {base}/{name}/a.brol: failed" in log, f"upload answered {STATUS[name]} fails:\n{log}")
    c.expect(os.path.exists(temporary), f"{name}: the temporary archive stays for another try")
    os.remove(temporary)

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
# The transfer time-out is a saved setting of the module.
started = time.monotonic()
log = run_session(ydhost, plugins, os.path.join(out, "slow"), scene + [
    "setting Sceneexchange TransferTimeout 1",
    f"exchange-export {base}/slow/a.brol version 2"], env)
c.expect(f"exchange-export {base}/slow/a.brol: failed" in log, "a transfer past its time-out fails:\n" + log)
c.expect(time.monotonic() - started < 3.5, "the time-out of the setting cut the transfer short")
server.shutdown()
c.done()
