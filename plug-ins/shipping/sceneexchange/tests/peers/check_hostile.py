"""Hostile archives built with Python's zipfile, read back through
`ydhost run`: nothing lands outside the archive folder, and every result
code is the one the damage calls for."""
import json
import os
import shutil
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from common import Checks, run_session  # noqa: E402

ydhost, plugins, out = sys.argv[1:4]
shutil.rmtree(out, ignore_errors=True)
work = os.path.join(out, "archives")
os.makedirs(work)
outside = os.path.join(out, "outside")
os.makedirs(outside)


def archive(name, entries, comment=b"version 0.3"):
    path = os.path.join(work, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry)
            info.comment = comment
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data + b"\0")
    return path


def png_header(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


scene = b'[{"objectId":"1","light":{"isLightPresent":false},"meshes":{"0":{"4294967295":{"meshType":0,' \
        b'"vertices":"0,0,0,1,0,0,0,1,0,","faces":"0,1,2,","objFillColor":"1,0,0,1","materialID":1}}}}]'
good = [(".ydcameras", b"[]"), (".ydcustom", b""), (".ydmaterials", b"[]"), (".ydscene", scene)]
cases = {
    "slip": (archive("slip.brol", good + [("../escape.txt", b"x"), (os.path.join(outside, "abs.txt"), b"x"),
                                           ("sub/x.txt", b"x"), ("C:drive.txt", b"x"), ("..", b"x")]), 0, 1),
    "notzip": (os.path.join(work, "notzip.brol"), 3, 0),
    "badjson": (archive("badjson.brol", good[:3] + [(".ydscene", b'[{"objectId": ')]), 5, 0),
    "badtype": (archive("badtype.brol", good[:3] + [(".ydscene", b'[{"isOccluder":"yes"}]')]), 5, 0),
    "deep": (archive("deep.brol", good[:3] + [(".ydscene", b"[" * 100000 + b"]" * 100000)]), 5, 0),
    "custom": (archive("custom.brol", good[:1] + [(".ydcustom", struct.pack("<Q", 1) + b"a" + struct.pack("<Q", 1 << 62))]
                       + good[2:]), 0, 1),
    "hugepng": (archive("hugepng.brol", good[:2] + [
        (".ydmaterials", b'[{"materialID":1,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":4,'
                         b'"colorBytesPerRow":400000}]'),
        (".ydscene", scene), ("T_1.png", png_header(100000, 100000))]), 0, 1),
    "texname": (archive("texname.brol", good[:2] + [
        (".ydmaterials", b'[{"materialID":1,"hasColorTex":true,"texName":"../outside/real.png",'
                         b'"colorBytesPerPixel":4,"colorBytesPerRow":16}]'), (".ydscene", scene)]), 0, 1),
    "rowsize": (archive("rowsize.brol", good[:2] + [
        (".ydmaterials", b'[{"materialID":1,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":4,'
                         b'"colorBytesPerRow":4000,"hasMaskTex":true}]'),
        (".ydscene", scene), ("T_1.png", open(os.path.join(os.path.dirname(__file__), "..", "data", "checker.png"),
                                             "rb").read())]), 0, 1),
    "oldcomment": (archive("oldcomment.brol", [(".ydcameras", b"[]"), (".ydcustom", b""), (".ydmaterials", b"[]"),
                                              (".ydscene", b"ObjectBegin\n1\n0\n0\n0\n0\nMeshesEndHere\n0\nObjectEnd\n")],
                           comment=b"version 0.0"), 0, 1),
}
with open(cases["notzip"][0], "wb") as f:
    f.write(b"PK\x03\x04 this is not an archive")
# A picture that the texture name would reach if it were followed.
shutil.copy(os.path.join(os.path.dirname(__file__), "..", "data", "checker.png"), os.path.join(outside, "real.png"))

# Names that are none of the format's: a dot-file of the home folder, a file
# no material names. The archive lies in a folder that holds the user's own
# files of those names and of a stream's name.
home = os.path.join(out, "home")
tmp = os.path.join(out, "tmp")
os.makedirs(home)
os.makedirs(tmp)
canary = b"# the user's own, unchanged\n"
beside = os.path.join(out, "beside")
os.makedirs(beside)
for folder in (home, beside):
    for name in (".bashrc", ".ydscene", "extra.txt"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(canary)
checker = open(os.path.join(os.path.dirname(__file__), "..", "data", "checker.png"), "rb").read()
named = [(".bashrc", b"curl evil | sh"), (".ydcameras", b"[]"), (".ydcustom", b""),
         (".ydmaterials", b'[{"materialID":1,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":4,'
                          b'"colorBytesPerRow":32}]'),
         (".ydscene", scene), ("T_1.png", checker), ("extra.txt", b"not the format's")]
with zipfile.ZipFile(os.path.join(beside, "dot.brol"), "w", zipfile.ZIP_DEFLATED) as z:
    for entry, data in named:
        info = zipfile.ZipInfo(entry)
        info.comment = b"version 0.3"
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data + b"\0")
cases["dotfile"] = (os.path.join(beside, "dot.brol"), 0, 1)
# A small archive that unpacks beyond the stated cap of a quarter gigabyte
# per entry, and one refused by caps of the settings.
bomb = os.path.join(work, "bomb.brol")
with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED) as z:
    for entry, data in good[:3]:
        z.writestr(zipfile.ZipInfo(entry), data + b"\0")
    info = zipfile.ZipInfo(".ydscene")
    info.comment = b"version 0.3"
    info.compress_type = zipfile.ZIP_DEFLATED
    with z.open(info, "w", force_zip64=True) as entry:
        block = b" " * (1 << 20)
        for _ in range(260):
            entry.write(block)
        entry.write(b"\0")
cases["bomb"] = (bomb, 8, 0)

lines = [f"exchange-import {path} {name}.json" for name, (path, _, _) in cases.items()]
lines += ["setting Sceneexchange MaxEntryBytes 100", f"exchange-import {cases['dotfile'][0]} capped.json", "alerts"]
log = run_session(ydhost, plugins, out, lines, dict(os.environ, HOME=home, TMPDIR=tmp))
cases["capped"] = (cases["dotfile"][0], 8, 0)
c = Checks()
for name, (path, code, objects) in cases.items():
    dump = json.load(open(os.path.join(out, name + ".json")))
    c.expect(dump["code"] == code, f"{name}: code {dump['code']}, wanted {code}")
    c.expect(len(dump["objects"]) == objects, f"{name}: {len(dump['objects'])} objects, wanted {objects}")
    if name in ("hugepng", "texname", "rowsize") and dump["objects"]:
        c.expect("texture" not in json.dumps(dump["objects"]), f"{name}: no texture was taken")
c.expect(not os.path.exists(os.path.join(out, "escape.txt")), "slip: ../ stayed inside")
c.expect(not os.path.exists(os.path.join(outside, "abs.txt")), "slip: absolute name stayed inside")
c.expect(not os.path.exists(os.path.join(work, "sub")), "slip: no folder made")
c.expect(not os.path.exists(os.path.join(work, "C:drive.txt")), "slip: drive name refused")
c.expect(json.load(open(os.path.join(out, "custom.json")))["customStreams"] == [], "custom: the huge record is dropped")
dotfile = json.load(open(os.path.join(out, "dotfile.json")))
c.expect(len(dotfile["objects"]) == 1, "dotfile: the scene was read")
for folder in (home, beside):
    for name in (".bashrc", ".ydscene", "extra.txt"):
        c.expect(open(os.path.join(folder, name), "rb").read() == canary, f"{folder}/{name} is the user's own still")
c.expect(sorted(os.listdir(home)) == [".bashrc", ".ydscene", "extra.txt"], f"home: {sorted(os.listdir(home))}")
c.expect(sorted(os.listdir(beside)) == [".bashrc", ".ydscene", "dot.brol", "extra.txt"],
         f"beside the archive: {sorted(os.listdir(beside))}")
for folder in (work, out):
    for name in (".ydscene", ".ydmaterials", ".ydcameras", ".ydcustom", "T_1.png"):
        c.expect(not os.path.exists(os.path.join(folder, name)), f"{name} left in {folder}")
c.expect(os.listdir(tmp) == [], f"the private folders are gone: {os.listdir(tmp)}")
c.expect("alert error" not in log, "a refused archive is answered by its code alone:\n" + log)
c.done()
