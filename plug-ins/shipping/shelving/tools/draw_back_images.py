#!/usr/bin/env python3
"""Draws the back page's joint pictures into resources-DUVeveded/Images/.

Each picture is a section through the joint of the back board (brown) with
a carcass board (grey): the details picture looks down on the rear corner of
a side, the top and bottom pictures cut through the top or bottom board from
the side, the left and right pictures look down on the side's rear edge.
Run it again after changing a drawing; the PNGs are committed.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources-DUVeveded", "Images")

WHITE = (255, 255, 255)
CARCASS = (200, 200, 204)
BACK = (196, 150, 96)
LINE = (40, 40, 40)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[WHITE] * width for _ in range(height)]

    def box(self, x0, y0, x1, y1, fill):
        """A filled rectangle with an outline, corners inclusive."""
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                edge = x in (x0, x1) or y in (y0, y1)
                self.px[y][x] = LINE if edge else fill

    def mirrored(self, horizontal):
        c = Canvas(self.w, self.h)
        c.px = [row[::-1] for row in self.px] if horizontal else self.px[::-1]
        return c

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def joint(kind, width, height, recess=True):
    """A carcass board standing on the left (its rear edge at the bottom of the
    picture) and the back across the bottom, joined by the kind."""
    c = Canvas(width, height)
    board_right = width // 3
    back_top, back_bottom = height - 18, height - 10
    if kind == "dado":
        # The back sits in a groove cut into the board, short of its rear edge.
        c.box(4, 4, board_right, height - 4, CARCASS)
        c.box(board_right - 6, back_top, width - 4, back_bottom, BACK)
    elif kind == "rabbet":
        # The board's rear edge is rebated; the back fills the rebate.
        c.box(4, 4, board_right, back_top - 1, CARCASS)
        c.box(4, back_top, board_right - 7, height - 4, CARCASS)
        c.box(board_right - 6, back_top, width - 4, height - 4, BACK)
    elif kind == "flush" or not recess:
        # The back butts against the board's face, no recess.
        c.box(4, 4, board_right, height - 4, CARCASS)
        c.box(board_right + 1, back_top, width - 4, back_bottom, BACK)
    else:
        # Standalone: the back stands behind the board.
        c.box(4, 4, board_right, back_top - 3, CARCASS)
        c.box(4, back_top, width - 4, back_bottom, BACK)
    return c


def pictures():
    sizes = {"details": (96, 64), "joint": (64, 48)}
    made = {}
    for kind in ("dado", "rabbet", "standalone"):
        made["back-%s-details.png" % kind] = joint(kind, *sizes["details"])
        made["back-%s-left.png" % kind] = joint(kind, *sizes["joint"])
        made["back-%s-right.png" % kind] = joint(kind, *sizes["joint"]).mirrored(True)
        made["back-%s-bottom.png" % kind] = joint(kind, *sizes["joint"]).mirrored(False)
        if kind != "dado":
            made["back-%s-top.png" % kind] = joint(kind, *sizes["joint"])
    # A dadoed back is flush with the top board: no recess there.
    made["back-flush-top-no-recess.png"] = joint("flush", *sizes["joint"])
    return made


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, canvas in sorted(pictures().items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(canvas.png())
        print(name, canvas.w, "x", canvas.h)


if __name__ == "__main__":
    main()
