#!/usr/bin/python3
"""Writes host documents with JPEG previews for the thumbpreview tests, made
apart from the reader: pictures by PIL, compressed bodies by python-snappy,
and the picture sizes PIL's ImageOps.contain gives for some window sizes."""
import io
import struct
import sys

import snappy
from PIL import Image, ImageOps

out = sys.argv[1]

img = Image.new("RGB", (400, 300))
for x in range(400):
    for y in range(0, 300, 10):
        img.putpixel((x, y), (x % 256, y % 256, 128))
buf = io.BytesIO()
img.save(buf, "JPEG", quality=90)
jpeg = buf.getvalue()
open(out + "/pic.jpg", "wb").write(jpeg)

L0, L8 = 100, 50
BODY = L0 + L8


def header(version, offset, length, flag):
    h = bytearray(200)
    struct.pack_into(">i", h, 0, L0)
    struct.pack_into(">i", h, 8, L8)
    struct.pack_into(">h", h, 54, version)
    struct.pack_into(">i", h, 88, offset)
    struct.pack_into(">i", h, 92, length)
    h[145] = flag
    return bytes(h)


def block(data, kind=1, tag=0x6A706567):
    return struct.pack("<II", kind, tag) + data


def plain(name, version, flag, offset=300, data=jpeg):
    b = block(data)
    doc = bytearray(header(version, offset, len(b), flag))
    doc = doc[:offset] + bytes(max(0, offset - len(doc)))
    doc += b + b"tail"
    open(out + "/" + name, "wb").write(bytes(doc))


def chunked(name, offset, chunk, data=jpeg, version=183, flag=1, corrupt=False, empty_first=False, cut=False):
    b = block(data)
    logical = bytearray(b"\x55" * (offset - BODY)) + b + b"\x77" * 100
    # The chunks start at the body, inside the header's 200 bytes: the
    # header fields the reader looks at all lie before it.
    doc = bytearray(header(version, offset, len(b), flag))[:BODY]
    if empty_first:  # a chunk that decompresses to nothing
        c = snappy.compress(b"")
        doc += struct.pack("<I", len(c)) + c
    for i in range(0, len(logical), chunk):
        c = snappy.compress(bytes(logical[i:i + chunk]))
        if corrupt and i == chunk:  # the chunk with the middle of the picture
            c = c[:-1]  # cut short: its stated length stays
        if cut and i == chunk:  # the file ends inside the chunk its size announces
            doc += struct.pack("<I", len(c)) + c[:len(c) // 2]
            break
        doc += struct.pack("<I", len(c)) + c
    open(out + "/" + name, "wb").write(bytes(doc))


plain("v182.ydx", 182, 1)
plain("v183even.ydx", 183, 2)
chunked("v183odd.ydx", 1000, 1500)               # starts in one chunk, ends in the next
chunked("third.ydx", 2 * 4096 + 500, 4096 + 0)   # preview lies in the third chunk (at least)
chunked("corrupt.ydx", 1000, 1500, corrupt=True)
chunked("emptychunk.ydx", 1000, 1500, empty_first=True)
chunked("cutchunk.ydx", 1000, 1500, cut=True)
plain("len8.ydx", 183, 0, data=b"")
plain("offset_at_body.ydx", 183, 0, offset=BODY)
with open(out + "/notjpeg.ydx", "wb") as f:
    b = block(jpeg, kind=2)
    d = bytearray(header(183, 300, len(b), 0))
    d += bytes(300 - len(d)) + b
    f.write(bytes(d))
with open(out + "/short.ydx", "wb") as f:
    f.write(header(183, 300, 5000, 0)[:90])

with open(out + "/contain.txt", "w") as f:
    for w, h in ((800, 300), (400, 600), (1000, 1000), (123, 77), (200, 150)):
        cw, ch = ImageOps.contain(img, (w, h)).size
        f.write("%d %d %d %d\n" % (w, h, cw, ch))
