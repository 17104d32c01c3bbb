#!/usr/bin/python3
"""The product catalogue service on loopback, over HTTPS.

A test certificate authority and a server certificate for 127.0.0.1 and
localhost are made in the certificate folder (with openssl) when they are not
there yet; clients trust ca.pem. The server writes its port into the port file
once it listens, and serves until it is stopped.

Routes:
  POST /api/GetFeaturedManufacturers2   the featured manufacturers (XML); the
                                        form must carry a part "value" with a
                                        <Bim> request
  POST /huge/GetFeaturedManufacturers2  two manufacturers, "Small" and "Huge",
                                        whose icon is 2 MB long
  GET  /icons/<name>.png                a manufacturer's icon; icons marked gzip
                                        are sent gzip-encoded to clients that
                                        accept it; "Huge" is 2 MB
  GET  /integration/download/huge/model a model file of 3 MB
  GET  /integration/                    the catalogue page: a link per download
  GET  /integration/product/<id>        a product's page
  GET  /integration/download/<id>/model the product's model file, with the
                                        suggested file name of the product
  GET  /integration/download/<id>/info  the product information file (<id>.json)
  GET  /integration/download/<id>/update  the newer information, "update-info.json"
  GET  /integration/checkProduct/<G>/<V>/ redirects to productUpToDate/ when V is
                                        the current edition, else a page with the
                                        update download
  GET  /integration/productUpToDate/    the up-to-date page
Every request is appended to requests.log in the certificate folder's parent
(one line: method, path, the Accept-Encoding and Host headers).
"""
import argparse
import gzip
import html
import http.server
import json
import os
import ssl
import struct
import subprocess
import sys
import threading
import urllib.parse
import zlib


def make_certificates(folder):
    os.makedirs(folder, exist_ok=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, pem = os.path.join(folder, "server.key"), os.path.join(folder, "server.pem")
    if os.path.exists(ca_pem) and os.path.exists(pem):
        return pem, key, ca_pem
    run = lambda *a: subprocess.run(a, check=True, capture_output=True)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Catalogue Test CA",
        "-keyout", ca_key, "-out", ca_pem, "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    csr = os.path.join(folder, "server.csr")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", csr)
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-days", "2",
        "-out", pem, "-extfile", ext)
    return pem, key, ca_pem


def png(width, height, rgb):
    """A small RGB PNG of one colour."""
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def box(x0, y0, z0, x1, y1, z1):
    v = [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
    f = [(0, 2, 1), (1, 2, 3), (4, 5, 6), (5, 7, 6), (0, 1, 4), (1, 5, 4),
         (2, 6, 3), (3, 6, 7), (0, 4, 2), (2, 4, 6), (1, 3, 5), (3, 7, 5)]
    return v, f


def three_ds(objects):
    """A 3DS file of named triangle meshes: [(name, vertices, faces)]."""
    def chunk(cid, data):
        return struct.pack("<HI", cid, 6 + len(data)) + data
    editor = chunk(0x3D3E, struct.pack("<I", 3))
    for name, verts, faces in objects:
        points = chunk(0x4110, struct.pack("<H", len(verts)) + b"".join(struct.pack("<3f", *p) for p in verts))
        tris = chunk(0x4120, struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 7)
                                                                      for a, b, c in faces))
        editor += chunk(0x4000, name.encode() + b"\x00" + chunk(0x4100, points + tris))
    return chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, editor))


def dxf(boxes):
    """A DXF of 3D faces: the six sides of each box."""
    out = ["0", "SECTION", "2", "ENTITIES"]
    for b in boxes:
        v, faces = box(*b)
        quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
        for q in quads:
            out += ["0", "3DFACE", "8", "0"]
            for k, i in enumerate(q):
                for axis, value in enumerate(v[i]):
                    out += [str(10 * (axis + 1) + k), "%g" % value]
    out += ["0", "ENDSEC", "0", "EOF"]
    return ("\n".join(out) + "\n").encode()


def fixture(boxes):
    """The importers' own text format standing in for DWG and SketchUp files."""
    lines = ["YDMODEL 1"]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    for b in boxes:
        v, _ = box(*b)
        for q in quads:
            lines.append("f " + " ".join("%g %g %g" % v[i] for i in q))
    return ("\n".join(lines) + "\n").encode()


def chair():
    """A chair of 500 x 550 x 900 mm: four legs, the seat and the back."""
    parts = [("Seat",) + box(0, 0, 420, 500, 550, 460), ("Back",) + box(0, 500, 460, 500, 550, 900)]
    for i, (x, y) in enumerate([(0, 0), (460, 0), (0, 510), (460, 510)]):
        parts.append(("Leg%d" % (i + 1),) + box(x, y, 0, x + 40, y + 40, 420))
    return three_ds(parts)


def table():
    parts = [("Top",) + box(0, 0, 720, 1600, 800, 750)]
    for i, (x, y) in enumerate([(0, 0), (1540, 0), (0, 740), (1540, 740)]):
        parts.append(("Leg%d" % (i + 1),) + box(x, y, 0, x + 60, y + 60, 720))
    return three_ds(parts)


def tower():
    """A tall cupboard for the plan view's cut at 2500 mm: the body below the
    cut, a ledge through it, a crown above it, and a footing far below the
    floor (seen only with an unlimited depth under the cut)."""
    return three_ds([("Body",) + box(0, 0, 0, 600, 400, 2400), ("Ledge",) + box(-50, 0, 2450, 650, 400, 2550),
                     ("Crown",) + box(-100, -100, 2600, 700, 500, 2700),
                     ("Footing",) + box(1000, 0, -2500, 1200, 200, -2400)])


def product_info(pid, name, brand, width, height, depth, ifc, edition):
    return {"id": pid, "name": name, "permalink": pid, "brand": {"name": brand},
            "productFamily": {"name": name + " family"}, "productGroup": {"name": "Seating" if ifc else "Tables"},
            "width": width, "height": height, "depth": depth, "weight": 7.125,
            "links": {"technicalDescriptionUrl": "https://127.0.0.1/docs/%s.pdf" % pid},
            "materialMain": {"name": "Oak"}, "classifications": {"objexaCategory": {"name": "Furniture"}},
            "ifc": {"name": ifc}, "editionNumber": edition}


class Catalogue:
    def __init__(self, models):
        self.products = {
            "chair-01": {"file": "Chair.3ds", "model": chair(),
                         "info": product_info("chair-01", "Chair", "Acme", 500, 900, 550, "Furniture", 3)},
            "table-02": {"file": "Table.3DS", "model": table(),
                         "info": product_info("table-02", "Table", "Acme", 1600, 750, 800, "", 1)},
        }
        # Hostile or unusable downloads: the names the client must refuse or
        # confine to its download folder.
        hostile = {"dots": "../../escape.3ds", "slash": "sub/dir.3ds", "backslash": "..\\evil.3ds",
                   "control": "bad\x01name.3ds", "noext": "model", "err": "failure.err", "obj": "chair.obj"}
        for key, file in hostile.items():
            self.products["hostile-" + key] = {"file": file, "model": chair(),
                                               "info": product_info("hostile-" + key, "Hostile", "Acme", 500,
                                                                    900, 550, "", 1)}
        # A product of which the catalogue has a newer edition than the one
        # its data file names.
        self.products["sofa-05"] = {"file": "Sofa.3ds", "model": table(), "current": 2,
                                    "info": product_info("sofa-05", "Sofa", "Acme", 1600, 750, 800, "Furniture", 1)}
        # DXF products: a shelf drawn 1700 wide for a nominal width of 2000
        # (fitted), and a desk drawn 1800 wide for 2000 (within a tenth: kept).
        self.products["shelf-03"] = {"file": "Shelf.dxf", "model": dxf([(0, 0, 0, 1700, 400, 30),
                                                                        (0, 0, 800, 1700, 400, 830)]),
                                     "info": product_info("shelf-03", "Shelf", "Acme", 2000, 830, 400, "", 1)}
        self.products["desk-04"] = {"file": "Desk.DXF", "model": dxf([(0, 0, 700, 1800, 800, 740)]),
                                    "info": product_info("desk-04", "Desk", "Acme", 2000, 740, 800, "", 1)}
        # DWG and SketchUp products in the importers' own text format: a
        # cabinet drawn at 600 for 600 (kept) and a lamp.
        self.products["cabinet-07"] = {"file": "Cabinet.dwg", "model": fixture([(0, 0, 0, 600, 500, 450)]),
                                       "info": product_info("cabinet-07", "Cabinet", "Acme", 600, 450, 500, "", 1)}
        self.products["lamp-08"] = {"file": "Lamp.skp", "model": fixture([(0, 0, 0, 200, 200, 1500)]),
                                    "info": product_info("lamp-08", "Lamp", "Acme", 200, 1500, 200, "", 1)}
        self.products["tower-09"] = {"file": "Tower.3ds", "model": tower(),
                                     "info": product_info("tower-09", "Tower", "Acme", 600, 2700, 400, "", 1)}
        # A product whose model no importer can read.
        self.products["garbled-10"] = {"file": "Garbled.3ds", "model": b"no model at all",
                                       "info": product_info("garbled-10", "Garbled", "Acme", 100, 100, 100, "", 1)}
        self.products["garbled-11"] = {"file": "Garbled.skp", "model": b"no model at all",
                                       "info": product_info("garbled-11", "Garbled", "Acme", 100, 100, 100, "", 1)}
        # A product whose data file is no JSON at all.
        self.products["broken-01"] = {"file": "Broken.3ds", "model": chair(), "info": None}
        if models:
            for entry in sorted(os.listdir(models)):
                if entry.lower().endswith(".3ds") or entry.lower().endswith(".ydx"):
                    with open(os.path.join(models, entry), "rb") as f:
                        pid = "model-" + os.path.splitext(entry)[0].lower()
                        self.products[pid] = {"file": entry, "model": f.read(),
                                              "info": product_info(pid, entry, "Testmodels", 0, 0, 0, "", 1)}
        self.manufacturers = [("Acme", 2, False), ("Birch & Co", 1, True), ("../Evil", 3, False)]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def note(self):
        with self.server.lock, open(self.server.request_log, "a") as f:
            f.write("%s %s %s host=%s\n" % (self.command, self.path, self.headers.get("Accept-Encoding", "-"),
                                              self.headers.get("Host", "-")))

    def send(self, status, body, kind="text/html; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def page(self, title, links):
        items = "".join('<li><a href="%s">%s</a></li>' % (html.escape(h), html.escape(t)) for h, t in links)
        return ("<!DOCTYPE html><html><head><title>%s</title></head><body><h1>%s</h1><ul>%s</ul></body></html>"
                % (html.escape(title), html.escape(title), items)).encode()

    def base(self):
        return "https://127.0.0.1:%d" % self.server.server_address[1]

    def do_POST(self):
        self.note()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        if self.path not in ("/api/GetFeaturedManufacturers2", "/odd/GetFeaturedManufacturers2",
                             "/huge/GetFeaturedManufacturers2") or \
                'name="value"' not in body or "<Bim" not in body:
            return self.send(400, b"bad request", "text/plain")
        if self.path.startswith("/huge/"):
            xml = ("<?xml version='1.0' encoding='UTF-8'?><Bim><Manufacturers>"
                   '<ManufacturersModel Name="Small" Icon="%s/icons/Small.png" SortOrder="1"/>'
                   '<ManufacturersModel Name="Huge" Icon="%s/icons/Huge.png" SortOrder="2"/>'
                   "</Manufacturers></Bim>") % (self.base(), self.base())
            return self.send(200, xml.encode(), "application/xml")
        if self.path.startswith("/odd/"):
            # The answer's edges: the root's name in another case, sort orders
            # the run time's atoi reads, a missing one after a 7, and an
            # element of another name among the models.
            icon = lambda n: "%s/icons/%s.png" % (self.base(), n)
            xml = ("<?xml version='1.0' encoding='UTF-8'?><BIM><Manufacturers>"
                   '<ManufacturersModel Name="Seven" Icon="%s" SortOrder="7"/>'
                   '<ManufacturersModel Name="NoOrder" Icon="%s"/>'
                   '<ManufacturersModel Name="Twelve" Icon="%s" SortOrder=" 12abc"/>'
                   '<Other Name="Minus" Icon="%s" SortOrder="-3"/>'
                   '<ManufacturersModel Name="Letters" Icon="%s" SortOrder="abc"/>'
                   "</Manufacturers></BIM>") % tuple(icon(n) for n in ("Seven", "NoOrder", "Twelve", "Minus", "Letters"))
            return self.send(200, xml.encode(), "application/xml")
        models = "".join('<ManufacturersModel Name="%s" Icon="%s/icons/%s.png%s" Url="%s/brands/%d" SortOrder="%d"/>'
                         % (html.escape(n), self.base(), urllib.parse.quote(n), "?gzip" if z else "", self.base(),
                            i, s) for i, (n, s, z) in enumerate(self.server.catalogue.manufacturers))
        xml = "<?xml version='1.0' encoding='UTF-8'?><Bim><Manufacturers>%s</Manufacturers></Bim>" % models
        self.send(200, xml.encode(), "application/xml")

    def do_GET(self):
        self.note()
        url = urllib.parse.urlsplit(self.path)
        parts = [urllib.parse.unquote(p) for p in url.path.split("/") if p]
        cat = self.server.catalogue
        # Icons: under /icons/, and any other .png at the top (an icon address
        # made from a name such as "../Evil" lands there).
        if (parts[:1] == ["icons"] and len(parts) == 2) or (len(parts) == 1 and parts[0].endswith(".png")):
            name = parts[-1][:-4] if parts[-1].endswith(".png") else parts[-1]
            colours = {"Acme": (200, 40, 40), "Birch & Co": (40, 160, 60)}
            body = png(16, 16, colours.get(name, (90, 90, 200)))
            if name == "Huge":
                try:
                    self.send(200, body + b"\0" * (2 << 20), "image/png")
                except (OSError, ssl.SSLError):
                    pass  # the client stops reading at its cap
                return
            if url.query == "gzip" and "gzip" in self.headers.get("Accept-Encoding", ""):
                return self.send(200, gzip.compress(body), "image/png", [("Content-Encoding", "gzip")])
            return self.send(200, body, "image/png")
        if parts[:1] != ["integration"]:
            return self.send(404, b"not found", "text/plain")
        rest = parts[1:]
        if not rest:
            links = []
            for pid, p in cat.products.items():
                links.append(("download/%s/model" % pid, "%s model" % pid))
                links.append(("download/%s/info" % pid, "%s data" % pid))
            links.append(("https://127.0.0.1:1/about", "About the catalogue"))
            links.append(("file:///etc/passwd", "Local file"))
            return self.send(200, self.page("Catalogue", links))
        if rest[0] == "product" and len(rest) == 2 and rest[1] in cat.products:
            pid = rest[1]
            return self.send(200, self.page("Product " + pid, [("../download/%s/model" % pid, "model"),
                                                              ("../download/%s/info" % pid, "data"),
                                                              ("/integration/", "Catalogue home")]))
        if rest == ["download", "huge", "model"]:
            try:
                self.send(200, b"\0" * (3 << 20), "application/octet-stream",
                          [("Content-Disposition", "attachment; filename=\"huge.ydx\"")])
            except (OSError, ssl.SSLError):
                pass  # the client stops reading at its cap
            return
        if rest[0] == "download" and len(rest) == 3 and rest[1] in cat.products:
            p = cat.products[rest[1]]
            if rest[2] == "model":
                name, body, kind = p["file"], p["model"], "application/octet-stream"
            elif rest[2] == "info":
                body = json.dumps(p["info"]).encode() if p["info"] else b'{"name": "Broken", "id": '
                name, kind = rest[1] + ".json", "application/json"
            elif rest[2] == "update":
                info = dict(p["info"], editionNumber=p.get("current", p["info"]["editionNumber"]),
                            name=p["info"]["name"] + " II")
                name, body, kind = "update-info.json", json.dumps(info).encode(), "application/json"
            else:
                return self.send(404, b"not found", "text/plain")
            disposition = "attachment; filename=\"%s\"" % name.replace("\\", "\\\\").replace('"', '\\"')
            return self.send(200, body, kind, [("Content-Disposition", disposition)])
        if rest[0] == "checkProduct" and len(rest) in (2, 3):
            pid, version = rest[1], rest[2] if len(rest) == 3 else ""
            p = cat.products.get(pid)
            if p and p["info"] and version == str(p.get("current", p["info"]["editionNumber"])):
                return self.send(302, b"", headers=[("Location", "/integration/productUpToDate/")])
            if not p or not p["info"]:
                return self.send(404, b"not found", "text/plain")
            return self.send(200, self.page("Newer edition of " + pid,
                                            [("/integration/download/%s/update" % pid, "update data")]))
        if rest == ["productUpToDate"]:
            return self.send(200, self.page("Up to date", []))
        return self.send(404, b"not found", "text/plain")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--certs", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--models", default="")
    a = ap.parse_args()
    pem, key, _ = make_certificates(a.certs)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.catalogue = Catalogue(a.models)
    server.lock = threading.Lock()
    server.request_log = os.path.join(os.path.dirname(os.path.abspath(a.certs)), "requests.log")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    tmp = a.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, a.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
