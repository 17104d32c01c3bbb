"""Reads a frozen document with struct alone and prints one line per record:
its open tag and its own values (class name, points, vertices, fields), so
that a test can compare what the writer wrote with what it meant to write.

Values are little-endian; texts are a 32-bit byte count and UTF-8 bytes.
"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise EOFError(f"needs {size} bytes at {self.pos}")
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += size
        return values if len(values) > 1 else values[0]

    def text(self):
        n = self.take("I")
        if self.pos + n > len(self.data):
            raise EOFError(f"text of {n} bytes at {self.pos}")
        s = self.data[self.pos:self.pos + n].decode("utf-8")
        self.pos += n
        return s

    def tag(self, expected):
        got = self.text()
        if got.lower() != expected.lower():
            raise ValueError(f"tag {got!r} where {expected!r} belongs")


def num(v):
    return f"{v:g}"


class Walk:
    def __init__(self, reader):
        self.r, self.out = reader, []

    def aux(self):
        self.r.tag("AUX:B")
        self.records("AUX:E")

    def cls(self):
        self.r.tag("Cls:B")
        name = self.r.text()
        self.r.tag("Cls:E")
        return name

    def att(self):
        self.r.tag("Att:B")
        colors = []
        for i in range(6):
            if i in (2, 5):
                colors.append(str(self.r.take("B")))
            else:
                colors.append("#%02x%02x%02x" % self.r.take("3B"))
        self.r.tag("Att:E")
        return " ".join(colors)

    def records(self, close):
        """Records up to the close tag of the list's owner."""
        while True:
            tag = self.r.text()
            if tag.lower() == close.lower():
                return
            body = getattr(self, "rec_" + tag.split(":")[0].lower(), None)
            if body is None:
                raise ValueError(f"unknown record {tag!r}")
            body(tag)

    def rec_ly(self, tag):
        self.aux()
        name, kind = self.r.text(), self.r.take("h")
        self.out.append(f"{tag} {name} {kind}")
        self.records("Ly:E")

    def rec_auxd(self, tag):
        self.out.append(tag)
        self.aux()
        self.records("AUXD:E")

    def rec_gr(self, tag):
        self.out.append(tag)
        self.aux()
        self.records("Gr:E")

    def rec_ln2d(self, tag):
        self.aux()
        cls, att = self.cls(), self.att()
        pts = " ".join(num(v) for v in self.r.take("4d"))
        self.out.append(f"{tag} {cls} {att} {pts}")
        self.r.tag("Ln2D:E")

    def rec_lc2d(self, tag):
        self.aux()
        cls, att = self.cls(), self.att()
        pts = " ".join(num(v) for v in self.r.take("2d"))
        self.out.append(f"{tag} {cls} {pts}")
        self.r.tag("Lc2D:E")

    def rec_pl2d(self, tag):
        self.aux()
        cls, att = self.cls(), self.att()
        polyline, closed, count = self.r.take("B"), self.r.take("B"), self.r.take("Q")
        verts = []
        for _ in range(count):
            x, y = self.r.take("2d")
            v = f"{num(x)},{num(y)}"
            if polyline:
                kind, visible = self.r.take("h"), self.r.take("B")
                v += f"/{kind}/{visible}"
            verts.append(v)
        self.out.append(f"{tag} {cls} polyline={polyline} closed={closed} " + " ".join(verts))
        self.r.tag("Pl2D:E")

    def rec_form(self, tag):
        name, parametric, visible, count = self.r.text(), self.r.take("B"), self.r.take("B"), self.r.take("Q")
        fields = [f"{self.r.text()}={self.r.text()}" for _ in range(count)]
        self.out.append(f"{tag} {name} {parametric} {visible} " + " ".join(fields))
        self.r.tag("Form:E")

    def rec_rec(self, tag):
        name, parametric, count = self.r.text(), self.r.take("B"), self.r.take("Q")
        fields = [f"{self.r.text()}={self.r.text()}" for _ in range(count)]
        self.out.append(f"{tag} {name} {parametric} " + " ".join(fields))
        self.r.tag("Rec:E")


def main(path):
    with open(path, "rb") as f:
        r = Reader(f.read())
    walk = Walk(r)
    walk.out.append(f"header {r.take('i')}")
    while r.pos < len(r.data):
        tag = r.text()
        getattr(walk, "rec_" + tag.split(":")[0].lower())(tag)
    print("\n".join(walk.out))


if __name__ == "__main__":
    main(sys.argv[1])
