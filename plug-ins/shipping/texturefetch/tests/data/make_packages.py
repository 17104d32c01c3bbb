#!/usr/bin/python3
"""Writes the texture packages the texture import's tests and demo read:
zip archives made by Python's zipfile, each with an XML description and
small PNG images. Run from this folder; the archives are kept in the tree.
"""
import struct
import zipfile
import zlib


def png(width, height, colour):
    """A PNG of one colour with a darker diagonal, 8-bit RGB."""
    rows = b""
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = colour if (x - 2 * y) % 16 else tuple(v // 2 for v in colour)
            row += bytes(c)
        rows += b"\0" + bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def description(**fields):
    body = "".join(f"  <{k}>{v}</{k}>\n" for k, v in fields.items())
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<texture>\n{body}</texture>\n'


OAK = dict(width="1,5", height="0", colormap="oak.png", bumpmap="oak_bump.png",
           reflectionmap="oak_refl.png", alphamap="oak_alpha.png", name="Oak", variant="Rough",
           id="123", tags="wood floor", link="oak-rough")
MAPS = {"oak.png": png(64, 32, (176, 120, 64)), "oak_bump.png": png(16, 16, (128, 128, 128)),
        "oak_refl.png": png(16, 16, (40, 40, 40)), "oak_alpha.png": png(16, 16, (250, 250, 250))}


def package(name, fields=None, files=None, extra=()):
    """fields: the description (None: no description); files: the images."""
    entries = [] if fields is None else [("oak.xml", description(**fields).encode())]
    entries += list((MAPS if files is None else files).items()) + list(extra)
    with zipfile.ZipFile(name, "w") as z:
        for entry, data in entries:
            # A fixed time keeps the archives the same from run to run.
            z.writestr(zipfile.ZipInfo(entry, date_time=(2026, 1, 1, 0, 0, 0)), data,
                       compress_type=zipfile.ZIP_DEFLATED)


package("oak-rough.zip", OAK)
package("proportion.zip", dict(OAK, width="0", height="2", bumpmap="", reflectionmap="", alphamap=""))
package("nosize.zip", dict(OAK, width="0", height="0"))
# 65536 pixels high: a height of 0 taken as a 16-bit value.
package("tall.zip", dict(OAK, width="0", height="2", bumpmap="", reflectionmap="", alphamap=""),
        files={"oak.png": png(1, 65536, (176, 120, 64))})
package("longname.zip", dict(OAK, name="N" * 70))
package("longvariant.zip", dict(OAK, name="Oak", variant="V" * 70))
package("longid.zip", dict(OAK, id="9" * 70))
package("nodescription.zip", None)
package("nocolour.zip", dict(OAK, colormap=""))
package("missingcolour.zip", dict(OAK, colormap="walnut.png"))
package("colourpath.zip", dict(OAK, colormap="../../oak.png"))
package("slip.zip", OAK, extra=[("../evil.png", MAPS["oak.png"])])
package("absolute.zip", OAK, extra=[("/evil.png", MAPS["oak.png"])])
package("drive.zip", OAK, extra=[("C:evil.png", MAPS["oak.png"])])
package("backslash.zip", OAK, extra=[("maps\\..\\..\\evil.png", MAPS["oak.png"])])
package("big.zip", OAK, extra=[("padding.bin", bytes(2_000_000))])
package("nested.zip", dict(OAK, bumpmap=""), extra=[("maps/", b""), ("maps/extra.png", MAPS["oak_bump.png"])])
with open("notazip.zip", "wb") as f:
    f.write(b"this is no archive\n" * 10)
# The reflection map's bytes damaged after packing (stored, one byte
# changed, so its checksum fails): the host cannot unpack that entry.
with zipfile.ZipFile("damagedmap.zip", "w") as z:
    for entry, data in [("oak.xml", description(**OAK).encode())] + list(MAPS.items()):
        z.writestr(zipfile.ZipInfo(entry, date_time=(2026, 1, 1, 0, 0, 0)), data, compress_type=zipfile.ZIP_STORED)
with open("damagedmap.zip", "r+b") as f:
    raw = f.read()
    at = raw.index(MAPS["oak_refl.png"]) + len(MAPS["oak_refl.png"]) // 2
    f.seek(at)
    f.write(bytes([raw[at] ^ 0xFF]))
