"""Decodes the furniture records a test wrote (one stream per file, the
host's header already cut off) with Python's own struct and mac_roman codec,
and prints what it found as JSON, so the test compares two independent
readings of the same bytes."""
import json
import struct
import sys
import uuid


class Stream:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("stream ends early")
        (value,) = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value

    def text(self, codec="mac_roman"):
        n = self.take(">i")
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("bad text length")
        value = self.data[self.pos:self.pos + n].decode(codec)
        self.pos += n
        return value

    def header(self):
        version = self.take(">i")
        if version <= 0:
            version = 0
            self.pos -= 4
        return version, self.text()


def identity(s):
    version, name = s.header()
    text = s.text()
    parsed = uuid.UUID(text)
    return {"version": version, "name": name, "uuid": text,
            "canonical": "{" + str(parsed).upper() + "}"}


def material(s):
    version, name = s.header()
    out = {"version": version, "name": name, "layers": []}
    for _ in range(3):
        out["layers"].append([s.take(">d"), s.text()])
    edges = []
    for _ in range(s.take(">i")):
        edges.append([s.text(), s.take(">d"), s.take(">d")])
    out["edges"] = edges
    out["finishings"] = [s.text() for _ in range(4)]
    out["materialName"] = s.text()
    out["textures"] = [[s.text(), s.take(">h")] for _ in range(7)]
    return out


def parts(s):
    version, name = s.header()
    entries = []
    for _ in range(s.take(">i")):
        entries.append([s.text(), s.text(), s.take(">i")])
    return {"version": version, "name": name, "entries": entries}


def probe(s):
    version, name = s.header()
    return {"version": version, "name": name, "double": s.take(">d"), "int16": s.take(">h"),
            "int32": s.take(">i"), "int64": s.take(">Q"), "utf8": s.text("utf-8"), "uint16": s.take(">H")}


KINDS = {"identity": identity, "material": material, "parts": parts, "probe": probe}

result = {}
for path in sys.argv[1:]:
    kind = path.rsplit("/", 1)[-1].split(".")[0]
    with open(path, "rb") as f:
        stream = Stream(f.read())
    decoded = KINDS[kind](stream)
    decoded["rest"] = len(stream.data) - stream.pos
    result[kind] = decoded
print(json.dumps(result, sort_keys=True))
