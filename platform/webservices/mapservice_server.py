#!/usr/bin/python3
"""A map-service portal and server on loopback, for the GIS module's online
services.

It listens on 127.0.0.1 at a free port (written into the port file once it
listens), over HTTP, or over HTTPS with a test certificate authority made in
the certificate folder (--certs; clients trust ca.pem). It serves until it is
stopped.

Routes (any of them may be reached below a switch prefix "/_s/<switch>/",
which changes how the answer is given, see SWITCHES):
  GET /sharing/rest/oauth2/authorize   the sign-in page: a link "Sign in" to
                                       approve (same query), a link "Elsewhere"
  GET /sharing/rest/oauth2/approve     redirects to the redirect_uri with
                                       #access_token=...&expires_in=1800&
                                       username=demo&state=<state>
  GET /oauth-callback                  a plain page (the redirect target)
  GET /sharing/rest/search             portal search: a page of items; with
                                       q=group:<id> the gallery group's web maps
  GET /sharing/rest/community/groups   group search (base maps, Living Atlas)
  GET /sharing/rest/content/items/<id>/data, /info/<name>  a web map's base
                                       layer or rendering rule, a thumbnail
  GET /sharing/rest/content/groups/atlas/search  the Living Atlas group
  GET /arcgis/rest/services            the directory (folders and services)
  GET /arcgis/rest/services/<svc>/MapServer        service facts (JSON)
  GET /arcgis/rest/services/<svc>/MapServer/export  a PNG of the box: a light
                                       ground with dark grid lines every 100
                                       units of the box's coordinates
  GET /arcgis/rest/services/<svc>/ImageServer/exportImage  the same
  GET /arcgis/rest/services/<svc>/MapServer/tile/<l>/<r>/<c>  a 256 x 256 PNG
  GET /arcgis/rest/services/<svc>/FeatureServer/<n>/query  features (JSON), see
                                       feature_layer
  GET /arcgis/rest/services/<svc>/GeocodeServer/suggest, /findAddressCandidates,
      /reverseGeocode                  places of Kassel (JSON)
  GET /wms                             WMS 1.3.0 GetMap (as export) and
                                       GetCapabilities
  GET /big.png                         an image of about 1 MB (benchmarks)
A service named "Secured" wants the token: without "token=demo-token-7f3a"
it answers HTTP 200 with a body beginning {"error":{"code":499.
Every request is appended to the request log (--log): method, the path with
its query, and the Host header, one line each.
"""
import argparse
import http.server
import json
import os
import re
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
import zlib

TOKEN = "demo-token-7f3a"
TOKEN_REQUIRED = b'{"error":{"code":499,"message":"Token Required","details":[]}}'

# The folders of the directory below the root ("Loop" lists itself, and is
# listed by the root only under the "cycle" switch).
FOLDERS = {
    "Basemaps": {"folders": ["Basemaps/Old"], "services": [
        {"name": "Basemaps/Streets", "type": "MapServer"}, {"name": "Basemaps/Elevation", "type": "ImageServer"}]},
    "Basemaps/Old": {"services": [{"name": "Basemaps/Old/Topo", "type": "MapServer"}]},
    "Tools": {"services": [{"name": "Tools/Buffer", "type": "GPServer"}, {"type": "MapServer"}]},
    "Loop": {"folders": ["Loop"], "services": [{"name": "Loop/Again", "type": "FeatureServer"}]},
}

# The portal's base-map gallery groups: their web maps (wm2 has no base map;
# a vector-tile item is of no known kind).
GALLERY = {
    "g1": [{"id": "wm1", "title": "Imagery", "type": "Web Map", "typeKeywords": ["Web Map", "Basemap"],
            "thumbnail": "thumbnail/imagery.png", "snippet": "Pictures from above",
            "description": "<b>Imagery</b> of <i>Kassel</i><script>alert(1)</script>"},
           {"id": "vt1", "title": "Vector", "type": "Vector Tile Service"},
           {"id": "wm2", "title": "Plain", "type": "Web Map", "url": "http://plain.example/own"}],
    "g2": [{"id": "wm3", "title": "Streets", "type": "WEB MAP"}],
}

# What some services say of themselves (others give the plain facts).
SERVICE_FACTS = {
    "Streets": {"spatialReference": {"wkid": 102100, "latestWkid": 3857}, "allowRasterFunction": False,
                "documentInfo": {"Title": "Streets of Kassel", "Author": "City survey", "Subject": "Roads",
                                 "Category": "Transport", "Keywords": "roads, streets", "Comments": "Updated yearly"},
                "description": "All streets", "copyrightText": "(c) survey",
                "tileInfo": {"rows": 512, "cols": 512, "dpi": 96, "format": "PNG32", "compressionQuality": 0,
                             "origin": {"x": -20037508.342787, "y": 20037508.342787},
                             "spatialReference": {"wkid": 102100, "latestWkid": 102100},
                             "lods": [{"level": 0, "resolution": 156543.03392800014, "scale": 591657527.591555},
                                      {"level": 1, "resolution": 78271.51696399994, "scale": 295828763.795777}]},
                "layers": [{"id": 0, "name": "Roads"}, {"id": 3, "name": "Labels"}]},
    "Elevation": {"spatialReference": {"wkid": 25832}, "allowRasterFunction": True,
                  "tileInfo": {"rows": 256, "cols": 256, "dpi": 96, "format": "JPEG", "compressionQuality": 75,
                               "origin": {"x": 0.0, "y": 6000000.0}, "spatialReference": {"latestWkid": 25832},
                               "lods": [{"level": 4, "resolution": 2.5, "scale": 9448.8}]},
                  "documentInfo": 5, "description": "Heights"},
}

CAPABILITIES = ('<?xml version="1.0"?><WMS_Capabilities version="1.3.0"><Service><Name>WMS</Name>'
                '<Title>Kassel maps</Title><Abstract>Maps of the city</Abstract><KeywordList><Keyword>city'
                '</Keyword><Keyword>parcels</Keyword></KeywordList><ContactInformation><ContactPersonPrimary>'
                '<ContactPerson>A. Surveyor</ContactPerson><ContactOrganization>City survey</ContactOrganization>'
                '</ContactPersonPrimary><ContactVoiceTelephone>+49 561 0</ContactVoiceTelephone>'
                '<ContactElectronicMailAddress>maps@example.org</ContactElectronicMailAddress>'
                '</ContactInformation><AccessConstraints>none</AccessConstraints></Service><Capability><Layer>'
                '<Title>Root</Title><CRS>EPSG:4326</CRS><CRS>EPSG:25832</CRS><Layer><Name>parcels</Name>'
                '<Title>Parcels</Title><CRS>EPSG:3857</CRS></Layer><Layer><Title>Old - town</Title>'
                '<SRS>EPSG:31467</SRS><Layer><Name>walls</Name><Title>Walls</Title></Layer></Layer></Layer>'
                '</Capability></WMS_Capabilities>')

# switch -> what the answer becomes
SWITCHES = {
    "token": "every service wants the token",
    "redirect": "302 to the same address without the switch",
    "redirectloop": "302 to itself, for ever",
    "nocontent": "204 without a body",
    "conflict": "409",
    "notfound": "404",
    "servererror": "500",
    "slow": "the answer after 3 seconds",
    "malformed": "a body that is not JSON",
    "wrongkinds": "JSON whose members have the wrong kinds",
    "huge": "a 64 MB body",
    "wrongstate": "the sign-in redirect carries another state",
    "wronghost": "the sign-in redirect goes to localhost instead",
    "always499": "the token-required answer even with the token",
    "cycle": "the directory's root also lists the folder Loop, which lists itself",
    "deep": "folders below Loop without end; a capabilities layer tree 200 deep",
    "failfolder": "the folder Basemaps fails (500)",
    "otherhost": "the portal search names its services under localhost, a host other than the portal's",
    "errorfolder": "the folder Basemaps answers an error object",
    "nested<N>": "arrays nested N deep, as every answer",
}


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + \
        chunk(b"IEND", b"")


def map_image(box, width, height):
    """A light ground, dark lines where the box's x or y crosses a multiple of
    100, a red cell at the box's centre."""
    x0, y0, x1, y1 = box
    width = max(1, min(width, 4096))
    height = max(1, min(height, 4096))
    dx = (x1 - x0) / width
    dy = (y1 - y0) / height
    def on_line(a, step):
        return int(a // 100) != int((a + step) // 100)
    def pixel(px, py):
        x = x0 + px * dx
        y = y1 - py * dy
        if abs(px - width // 2) < max(2, width // 50) and abs(py - height // 2) < max(2, height // 50):
            return (200, 30, 30)
        if on_line(x, dx) or on_line(y, -dy):
            return (40, 60, 90)
        return (215, 230, 200)
    return png(width, height, pixel)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body=b"", kind="application/json", headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        if status != 204:
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status != 204 and self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        server = self.server
        with server.lock:
            with open(server.log, "a") as f:
                # The target as it came: the handler folds a leading "//"
                # of the path into one "/", which the log must not hide.
                target = self.requestline.split(" ")[1] if self.requestline.count(" ") >= 2 else self.path
                f.write("GET %s %s\n" % (target, self.headers.get("Host", "")))
        parts = urllib.parse.urlsplit(self.path)
        path, query = parts.path, urllib.parse.parse_qs(parts.query, keep_blank_values=True)
        q = {k: v[0] for k, v in query.items()}
        switch = ""
        if path.startswith("/_s/"):
            rest = path[4:]
            switch, _, path = rest.partition("/")
            path = "/" + path
        if switch == "redirect":
            target = path + ("?" + parts.query if parts.query else "")
            return self.send(302, b"", headers=[("Location", target)])
        if switch == "redirectloop":
            return self.send(302, b"", headers=[("Location", self.path)])
        if switch == "nocontent":
            return self.send(204)
        if switch == "conflict":
            return self.send(409, b'{"error":"conflict"}')
        if switch == "notfound":
            return self.send(404, b"not found", "text/plain")
        if switch == "servererror":
            return self.send(500, b"failed", "text/plain")
        if switch == "slow":
            time.sleep(3)
        if switch == "malformed":
            return self.send(200, b'{"services": [ {"name": ', "text/plain")
        if switch.startswith("nested") and switch[6:].isdigit():
            depth = min(int(switch[6:]), 1 << 20)
            return self.send(200, b"[" * depth + b"]" * depth)
        if switch == "always499":
            return self.send(200, TOKEN_REQUIRED)
        if switch == "huge":
            body = b"x" * (64 << 20)
            return self.send(200, body, "application/octet-stream")
        return self.route(path, q, switch, parts.query)

    def route(self, path, q, switch, raw_query):
        if path == "/sharing/rest/oauth2/authorize":
            page = ('<html><body><p>Sign in to the portal</p>'
                    '<a href="approve?%s">Sign in</a> <a href="/elsewhere">Elsewhere</a></body></html>'
                    % raw_query.replace("&", "&amp;"))
            return self.send(200, page.encode(), "text/html")
        if path == "/sharing/rest/oauth2/approve":
            redirect = q.get("redirect_uri", "")
            state = q.get("state", "")
            if switch == "wrongstate":
                state = "not-" + state
            if switch == "wronghost":
                redirect = redirect.replace("127.0.0.1", "localhost")
            answer = "access_token=%s&expires_in=1800&username=demo&state=%s" % (TOKEN, urllib.parse.quote(state))
            return self.send(302, b"", headers=[("Location", redirect + "#" + answer)])
        if path in ("/oauth-callback", "/elsewhere"):
            return self.send(200, b"<html><body>done</body></html>", "text/html")
        if path == "/big.png":
            return self.send(200, self.server.big, "image/png")
        secured = "/Secured/" in path or switch == "token"
        if secured and q.get("token") != TOKEN and path.startswith("/arcgis/"):
            return self.send(200, TOKEN_REQUIRED)
        if path == "/sharing/rest/community/groups":
            query = q.get("q", "")
            groups = ([{"id": "g1"}, {"id": ""}, {"id": "g2"}] if "Basemaps" in query else
                      [{"id": "atlas"}, {"id": 7}, {"id": "never"}] if "Living Atlas" in query else [])
            return self.send(200, json.dumps({"total": len(groups), "results": groups}).encode())
        if path == "/sharing/rest/search" and q.get("q", "").startswith("group:"):
            host = "http://%s" % self.headers.get("Host")
            group = q["q"][len("group:"):].split(" ")[0]
            items = GALLERY.get(group, [])
            for item in items:
                item.setdefault("url", "")
            return self.send(200, json.dumps({"total": len(items) + 10, "results": items}).encode())
        if path.startswith("/sharing/rest/content/items/"):
            rest = path[len("/sharing/rest/content/items/"):].split("/")
            host = "http://%s" % self.headers.get("Host")
            if len(rest) == 2 and rest[1] == "data":
                data = {"wm1": {"baseMap": {"baseMapLayers": [
                            {"url": host + "/arcgis/rest/services/World_Imagery/MapServer"}]}},
                        "wm3": {"baseMap": {"baseMapLayers": [
                            {"url": host + "/arcgis/rest/services/Streets/MapServer"}, {"url": "second"}]}},
                        "img1": {"renderingRule": {"rasterFunction": "Hillshade"}},
                        "img2": {"renderingRule": {"rasterFunction": {"name": "odd"}}}}.get(rest[0], {"operationalLayers": []})
                return self.send(200, json.dumps(data).encode())
            if len(rest) >= 2 and rest[1] == "info":
                if len(rest) >= 3 and rest[-1]:
                    return self.send(200, png(8, 8, lambda x, y: (10, 20, 30)), "image/png")
                return self.send(200, b'{"error":{"code":400,"message":"no thumbnail"}}')
        if path == "/sharing/rest/content/groups/atlas/search":
            items = [{"id": "img1", "title": "Elevation", "type": "Image Service", "typeKeywords": ["Raster"],
                      "url": "http://%s/arcgis/rest/services/Elevation/ImageServer" % self.headers.get("Host")},
                     {"id": "fs1", "title": "Parcels", "type": "feature service", "owner": "atlas",
                      "licenseInfo": 5},
                     {"id": "broken", "title": "No type"},
                     {"id": "late", "title": "Late", "type": "Map Service"}]
            return self.send(200, json.dumps({"total": 4, "results": items}).encode())
        if path == "/sharing/rest/search":
            host = self.headers.get("Host")
            if switch == "otherhost":
                host = host.replace("127.0.0.1", "localhost")
            items = [{"id": "item%d" % i, "title": "Map %d" % i, "type": "Map Service",
                      "url": "http://%s/arcgis/rest/services/Map%d/MapServer" % (host, i)}
                     for i in range(int(q.get("start", "1")), min(int(q.get("start", "1")) + 10, 26))]
            # A search for one owner's content answers items of that owner.
            owner = re.search(r"owner:([^) ]+)", q.get("q", ""))
            if owner:
                for item in items:
                    item["owner"] = owner.group(1)
            start = int(q.get("start", "1"))
            body = {"total": 25, "start": start, "num": len(items),
                    "nextStart": start + len(items) if start + len(items) <= 25 else -1, "results": items}
            return self.send(200, json.dumps(body).encode())
        if path.rstrip("/") == "/arcgis/rest/services":
            if switch == "wrongkinds":
                return self.send(200, json.dumps({"folders": [{"name": "A"}, "Never"], "services": [
                    {"name": "Fine", "type": "MapServer"}, {"name": {"x": 1}, "type": "MapServer"},
                    {"name": "Late", "type": "MapServer"}]}).encode())
            folders = ["Basemaps", "Tools"] + (["Loop"] if switch in ("cycle", "deep") else [])
            body = {"folders": folders, "services": [{"name": "World_Imagery", "type": "MapServer"},
                                                     {"name": "Secured", "type": "MapServer"}]}
            return self.send(200, json.dumps(body).encode())
        if switch == "deep" and path.startswith("/arcgis/rest/services/Loop"):
            # every folder names a deeper one below it
            folder = path.rstrip("/")[len("/arcgis/rest/services/"):]
            return self.send(200, json.dumps({"folders": [folder + "/Loop"], "services": []}).encode())
        if path.startswith("/arcgis/rest/services/") and path.rstrip("/")[len("/arcgis/rest/services/"):] in FOLDERS:
            folder = path.rstrip("/")[len("/arcgis/rest/services/"):]
            if switch == "failfolder" and folder == "Basemaps":
                return self.send(500, b"failed", "text/plain")
            if switch == "errorfolder" and folder == "Basemaps":
                return self.send(200, b'{"error":{"code":400,"message":"Invalid folder"}}')
            return self.send(200, json.dumps(FOLDERS[folder]).encode())
        segments = [s for s in path.split("/") if s]
        if len(segments) >= 5 and segments[:3] == ["arcgis", "rest", "services"]:
            kind = segments[4] if len(segments) > 4 else ""
            tail = segments[5:]
            if kind in ("MapServer", "ImageServer") and not tail:
                if switch == "wrongkinds":
                    return self.send(200, b'{"spatialReference": "web", "tileInfo": [1, 2]}')
                if segments[3] in SERVICE_FACTS:
                    return self.send(200, json.dumps(SERVICE_FACTS[segments[3]]).encode())
                body = {"serviceDescription": "A <b>test</b> map", "spatialReference": {"wkid": 102100,
                        "latestWkid": 3857}, "singleFusedMapCache": True}
                return self.send(200, json.dumps(body).encode())
            if kind in ("MapServer", "ImageServer") and tail and tail[0] in ("export", "exportImage"):
                try:
                    box = [float(v) for v in q.get("bbox", "").split(",")]
                    width, height = [int(v) for v in q.get("size", "600,400").split(",")]
                    if len(box) != 4:
                        raise ValueError
                except ValueError:
                    return self.send(200, b'{"error":{"code":400,"message":"Invalid bbox"}}')
                if width < 0 or height < 0 or width * height > 4096 * 4096:
                    return self.send(200, b'{"error":{"code":400,"message":"Invalid size"}}')
                return self.send(200, map_image(box, width, height), "image/png")
            if kind == "ImageServer" and tail == ["rasterFunctionInfos"]:
                if switch == "wrongkinds":
                    return self.send(200, b'{"rasterFunctionInfos": [{"name": 7}, {"name": {"a": 1}}, {"name": "Late"}]}')
                body = {"rasterFunctionInfos": [{"name": "None"}, {"name": "Hillshade"}, {"help": "no name"},
                                                {"name": "NDVI"}]}
                return self.send(200, json.dumps(body).encode())
            if kind == "MapServer" and len(tail) == 4 and tail[0] == "tile":
                level, row, col = (int(v) for v in tail[1:])
                shade = (level * 40 + row * 7 + col * 13) % 200
                return self.send(200, png(256, 256, lambda x, y: (shade, 120, 200 - shade)), "image/png")
            if kind == "GeocodeServer" and len(tail) == 1:
                return self.geocode(tail[0], q, switch)
            if kind in ("FeatureServer", "MapServer") and len(tail) == 2 and tail[1] == "query":
                if segments[3] == "Box":
                    # two points on the corners of the box asked for, in its own system
                    box = json.loads(q.get("geometry", "{}"))
                    body = {"geometryType": "esriGeometryPoint", "features": [
                        {"geometry": {"x": box.get("xmin", 0), "y": box.get("ymin", 0)}},
                        {"geometry": {"x": box.get("xmax", 0), "y": box.get("ymax", 0)}}]}
                    return self.send(200, json.dumps(body).encode())
                return self.send(200, json.dumps(feature_layer(tail[0])).encode())
        if path == "/wms":
            request = {k.upper(): v for k, v in q.items()}
            if request.get("REQUEST") == "GetCapabilities":
                if switch == "deep":
                    xml = ('<?xml version="1.0"?><WMS_Capabilities><Capability>' + "<Layer><Title>L</Title>" * 200
                           + "</Layer>" * 200 + '</Capability></WMS_Capabilities>')
                    return self.send(200, xml.encode(), "text/xml")
                return self.send(200, CAPABILITIES.encode(), "text/xml")
            if request.get("REQUEST") == "GetMap":
                try:
                    box = [float(v) for v in request.get("BBOX", "").split(",")]
                    width, height = int(request.get("WIDTH", "0")), int(request.get("HEIGHT", "0"))
                    if len(box) != 4:
                        raise ValueError
                except ValueError:
                    return self.send(200, b"<ServiceExceptionReport/>", "text/xml")
                return self.send(200, map_image(box, width, height), "image/png")
        return self.send(404, b"no such route", "text/plain")


    PLACES = [("Marktplatz 1, Kassel", 51.3155, 9.4986, "PointAddress"),
              ("Marktplatz, Kassel", 51.3150, 9.4980, "StreetName"),
              ("Kassel", 51.3127, 9.4797, "Locality")]

    def geocode(self, operation, q, switch):
        if operation == "suggest":
            text = q.get("text", "").lower()
            found = [{"text": p[0], "magicKey": "key%d" % i, "isCollection": False}
                     for i, p in enumerate(self.PLACES) if text and text in p[0].lower()]
            found.append({"text": "no key"})  # skipped: no magicKey
            found = found[:int(q.get("maxSuggestions", "20"))]
            if switch == "wrongkinds":
                found = [{"text": {"a": 1}, "magicKey": "k"}] + found
            return self.send(200, json.dumps({"suggestions": found}).encode())
        if operation == "findAddressCandidates":
            text = q.get("singleLine", "").lower()
            key = q.get("magicKey", "")
            candidates = []
            for i, p in enumerate(self.PLACES):
                if (key and key == "key%d" % i) or (not key and text and text in p[0].lower()):
                    c = {"address": p[0], "location": {"x": p[2], "y": p[1]}, "score": 100 - 5 * i,
                         "attributes": {"Match_addr": p[0]}}
                    if i != 2:
                        c["attributes"]["Addr_type"] = p[3]
                    candidates.append(c)
            candidates.append({"address": "no location", "score": 1})  # skipped
            if switch == "wrongkinds":
                candidates.insert(1, {"address": "x", "location": {"x": "east", "y": 1}, "score": 2})
            return self.send(200, json.dumps({"candidates": candidates}).encode())
        if operation == "reverseGeocode":
            try:
                x, y = (float(v) for v in q.get("location", "").split(","))
            except ValueError:
                return self.send(200, b'{"error":{"code":400,"message":"Invalid location"}}')
            if switch == "wrongkinds":
                return self.send(200, b'{"address": "none", "location": {"x": 1, "y": 2}}')
            body = {"address": {"address": "Near %.4f %.4f" % (y, x), "Addr_type": "PointAddress"},
                    "location": {"x": x, "y": y}}
            return self.send(200, json.dumps(body).encode())
        return self.send(404, b"no such operation", "text/plain")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def feature_layer(layer):
    """The features of a layer of the feature services: 0 three points, 1 a
    polygon of two rings, 2 a polyline, 3 a multipoint, 4 a ring of 25,000
    vertices, 5 a polygon layer whose geometries carry paths, 6 no features,
    7 a point without geometry, 8 a feature of the wrong kinds between two
    good ones."""
    point = lambda x, y: {"attributes": {"name": "P"}, "geometry": {"x": x, "y": y}}
    if layer == "0":
        return {"geometryType": "esriGeometryPoint", "features": [point(1000.0, 2000.0), point(1500.0, 2500.0),
                                                                 point(-500.0, 0.0)]}
    if layer == "1":
        return {"geometryType": "esriGeometryPolygon", "features": [{"geometry": {"rings": [
            [[0, 0], [0, 1000], [1000, 1000], [1000, 0], [0, 0]], [[200, 200], [400, 200], [400, 400], [200, 200]]]}}]}
    if layer == "2":
        return {"geometryType": "esriGeometryPolyline",
                "features": [{"geometry": {"paths": [[[0, 0], [500, 100], [900, -300]]]}}]}
    if layer == "3":
        return {"geometryType": "esrigeometrymultipoint", "features": [{"geometry": {"points": [[10, 20], [30, 40]]}}]}
    if layer == "4":
        import math
        ring = [[1000 * math.cos(2 * math.pi * i / 25000), 1000 * math.sin(2 * math.pi * i / 25000)]
                for i in range(25000)]
        return {"geometryType": "esriGeometryPolygon", "features": [{"geometry": {"rings": [ring]}}]}
    if layer == "5":
        return {"geometryType": "esriGeometryPolygon", "features": [{"geometry": {"paths": [[[0, 0], [10, 10]]]}}]}
    if layer == "6":
        return {"geometryType": "esriGeometryPoint", "features": []}
    if layer == "7":
        return {"geometryType": "esriGeometryPoint", "features": [{"attributes": {}}]}
    if layer == "8":
        return {"geometryType": "esriGeometryPolyline", "features": [
            {"geometry": {"paths": [[[0, 0], [1, 1]]]}}, {"geometry": {"paths": [[[5, 5], "x"]]}},
            {"geometry": {"paths": [[[2, 2], [3, 3]]]}}]}
    return {"error": {"code": 400, "message": "Invalid layer"}}


def make_certificates(folder):
    os.makedirs(folder, exist_ok=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, pem = os.path.join(folder, "server.key"), os.path.join(folder, "server.pem")
    if os.path.exists(ca_pem) and os.path.exists(pem):
        return pem, key
    run = lambda *a: subprocess.run(a, check=True, capture_output=True)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Map Test CA",
        "-keyout", ca_key, "-out", ca_pem, "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    csr = os.path.join(folder, "server.csr")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", csr)
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-days", "2",
        "-out", pem, "-extfile", ext)
    return pem, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--certs", default="")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.lock = threading.Lock()
    server.log = args.log
    # About 1 MB of PNG: noise compresses badly.
    seed = [12345]
    def noise(x, y):
        seed[0] = (seed[0] * 1103515245 + 12345) & 0x7FFFFFFF
        v = seed[0]
        return (v & 255, (v >> 8) & 255, (v >> 16) & 255)
    server.big = png(600, 580, noise)
    if args.certs:
        pem, key = make_certificates(args.certs)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
