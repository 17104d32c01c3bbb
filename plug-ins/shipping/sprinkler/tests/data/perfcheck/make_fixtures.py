#!/usr/bin/env python3
# Writes the rotor catalogue fixtures of the performance-data check and
# reads them back with Python's codecs: "faulty" has a catalogue in UTF-16 LE
# with its byte-order mark (one field non-ASCII) and a performance file in
# UTF-8 without one; "clean" has both files in UTF-16 LE with the mark and
# nothing to report; "unused" is clean but for a performance line that no
# catalogue line uses.
import codecs, os

here = os.path.dirname(os.path.abspath(__file__))

CATALOGUE_HEADER = ["Manufacturer;m", "Model;k;m", "Series;m", "Radius;ud0", "Arc", "Spray Pattern;o",
                    "Inlet Size", "Notes;o"]
PERFORMANCE_HEADER = ["Model;m", "Series;m", "Arc", "Pressure;up0", "Flow;uf0", "Radius;ud0"]

FAULTY_CATALOGUE = [
    ["Acme", "R1", "S", "4.0", "90", "", "", "\u0141ow"],   # clean; U+0141 passes
    ["Acme", "R2", "S", "0", "", "", "", ""],                # empty arc, zero radius
    ["Acme", "R3", "", "5-6", "", "left corner", "", ""],    # empty series, first < second
    ["Acme", "R4", "S", "6-3", "", "Diagonal", "", ""],      # unknown pattern, no performance
    ["Acme", "R5\u00e9x\u00e8", "S", "3", "90", "", "", ""],  # invalid character
]
FAULTY_PERFORMANCE = [
    ["R1", "S", "90", "200", "4", "4.0"],
    ["R1", "S", "90", "300", "5", "4.2"],
    ["R2", "S", "90", "200", "3", "3.0"],
    ["R2", "S", "90", "200", "3", "3.0"],
    ["R3", "A", "90", "200", "3", "5.0"],
    ["R3", "B", "90", "200", "3", "5.0"],
    ["R9", "S", "90", "200", "3", "5.0"],
    ["R8", "S", "90", "2\u00fc0", "3", "5.0"],
]
CLEAN_CATALOGUE = [
    ["Acme", "R1", "S", "4.0", "90", "", "", ""],
    ["Acme", "R2", "S", "6-3", "", "Strip Left", "", ""],
]
CLEAN_PERFORMANCE = [
    ["R1", "S", "90", "200", "4", "4.0"],
    ["R1", "S", "90", "300", "5", "4.2"],
    ["R2", "S", "0", "200", "3", "6.0"],
]


# Clean but for one performance line no catalogue line uses.
UNUSED_PERFORMANCE = CLEAN_PERFORMANCE + [["R7", "S", "90", "200", "3", "6.0"]]


def text(header, lines):
    return "\r\n".join("\t".join(l) for l in [header] + lines) + "\r\n"


def write(path, body, bom):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = (codecs.BOM_UTF16_LE + body.encode("utf-16-le")) if bom else body.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)
    with open(path, "rb") as f:
        back = f.read()
    assert back.startswith(codecs.BOM_UTF16_LE) == bom
    decoded = back[2:].decode("utf-16-le") if bom else back.decode("utf-8")
    assert decoded == body


for name, catalogue, performance, performance_bom in [
        ("faulty", FAULTY_CATALOGUE, FAULTY_PERFORMANCE, False),
        ("clean", CLEAN_CATALOGUE, CLEAN_PERFORMANCE, True),
        ("unused", CLEAN_CATALOGUE, UNUSED_PERFORMANCE, True)]:
    write(os.path.join(here, name, "286", "Rotors.txt"), text(CATALOGUE_HEADER, catalogue), True)
    write(os.path.join(here, name, "198", "RotorsPerformance.txt"), text(PERFORMANCE_HEADER, performance),
          performance_bom)
