#!/usr/bin/python3
"""Decodes a compact tag record of a typed value table from the layouts of
its header and records, independently of the C++ code, and prints what it
holds as JSON."""
import json
import struct
import sys

SIZES = [8, 2, 2, 4, None, 8, 12, 10, 282, 294, 310, 334, 134, 392, 228, 80]
COUNT_AT = [4, 8, 12, 16, None, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68]


def farbkram(b):
    fc, bc, use_c, fgc, bgc, en_c, is_pen, uo1 = struct.unpack(">hh6B", b)
    return {"FC": fc, "BC": bc, "use_c": use_c, "FGC": fgc, "BGC": bgc, "en_c": en_c, "is_pen": is_pen, "uo1": uo1}


def ldkram(b):
    ld, ldm, ch, _, flags, ena = struct.unpack(">hhBBBB", b)
    return {"LD": ld, "LDM": ldm, "CH": ch, "flags": flags, "ENA_CL": ena}


def linienkram(b):
    lart, ld, ldm, ch, bycl, flags, ena, dash, _ = struct.unpack(">hhh6B", b)
    return {"LART": lart, "LD": ld, "LDM": ldm, "CH": ch, "BYCL": bycl, "flags": flags, "ENA_CL": ena, "DASH": dash}


def musterkram(b):
    usecl, enabcl, isfp, ch, dummy, _, pat8 = struct.unpack(">6Bi", b[:10])
    n = min(b[10], 69)
    flags, kind, v1, v2 = struct.unpack(">iiii", b[266:282])
    return {"UseCl": usecl, "EnabCl": enabcl, "IsFP": isfp, "CH": ch, "Pat8": pat8,
            "name": b[11:11 + n].decode(), "Flags": flags, "FuellArt": kind}


def kk9(b):
    name = b[:120].split(b"\0")[0].decode()
    flags, v1, v2 = struct.unpack(">iii", b[120:132])
    return {"name": name, "flags": flags, "value1": v1, "value2": v2, "pair": list(b[132:134])}


def fontkram(b):
    use, index = struct.unpack(">ii", b[:8])
    name = b[9:9 + b[8]].decode()
    suse, style = struct.unpack(">ih", b[264:270])
    wc, pt, mm, mode, zuse = struct.unpack(">dhdhi", b[270:294])
    return {"use": use, "index": index, "name": name, "style": style, "wc": wc, "pt": pt, "mm": mm, "mode": mode}


def pfeilkram(b):
    size_mm, units, check, ec, uc = struct.unpack(">dhhhh", b[:16])
    art, acheck, aec, auc = struct.unpack(">hhhh", b[80:88])
    value3, shown1, shown2 = struct.unpack(">dhh", b[152:164])
    return {"size_mm": size_mm, "units": units, "art": art, "check": acheck, "value3": value3,
            "shown": [shown1, shown2]}


def txtk(b):
    idx = list(struct.unpack(">iii", b[:12]))
    count, tolo, modus, ch, usec, enac, e = struct.unpack(">7h", b[12:26])
    names = [b[o:o + 90].split(b"\0")[0].decode() for o in (26, 116, 206, 296)]
    parts = list(struct.unpack(">hhh", b[386:392]))
    return {"index": idx, "count": count, "TOLO": tolo, "Modus": modus, "CH": ch, "UseC": usec, "names": names,
            "parts": parts}


def attrkram10(b):
    return {"pen": farbkram(b[0:10]), "fill": farbkram(b[10:20]), "pattern": musterkram(b[20:302]),
            "line": linienkram(b[302:314]), "values": list(struct.unpack(">5i", b[314:334]))}


def attrkram9(b):
    return {"pen": farbkram(b[0:10]), "fill": farbkram(b[10:20]), "pattern": musterkram(b[20:302]),
            "thickness": ldkram(b[302:310])}


DECODERS = {5: ldkram, 6: linienkram, 7: farbkram, 8: musterkram, 9: fontkram, 10: attrkram9, 11: attrkram10,
            12: kk9, 13: txtk, 14: pfeilkram}


def main():
    data = open(sys.argv[1], "rb").read()
    block = data[84:]
    (version,) = struct.unpack(">i", block[0:4])
    counts = [struct.unpack(">i", block[c:c + 4])[0] if c is not None else None for c in COUNT_AT]
    s1, s2 = struct.unpack(">ii", block[20:28])
    out = {"record": len(data), "version": version, "counts": counts, "strings": [s1, s2]}
    at = 200
    arrays = {}
    for a, size in enumerate(SIZES):
        if a == 4:
            lengths = list(struct.unpack(">%dh" % s2, block[at:at + 2 * s2]))
            at += 2 * s2
            text = block[at:at + s1]
            at += s1
            strings, pos = [], 0
            for n in lengths:
                strings.append(text[pos:pos + n].decode("utf-8", "replace"))
                pos += n
            arrays["strings"] = strings
            continue
        n = counts[a]
        raw = block[at:at + n * size]
        at += n * size
        if a == 0:
            arrays["f64"] = list(struct.unpack(">%dd" % n, raw))
        elif a == 1:
            arrays["si16"] = list(struct.unpack(">%dh" % n, raw))
        elif a == 2:
            arrays["boolean"] = list(struct.unpack("<%dh" % n, raw))
        elif a == 3:
            arrays["si32"] = list(struct.unpack(">%di" % n, raw))
        elif a in DECODERS:
            arrays[str(a)] = [DECODERS[a](raw[i * size:(i + 1) * size]) for i in range(n)]
    out["arrays"] = arrays
    out["end"] = at + 84
    print(json.dumps(out, sort_keys=True))


main()
