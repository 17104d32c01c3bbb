#!/usr/bin/python3
"""Writes the spelling engine's four character tables (letters, digits,
punctuation, spaces) as C++ arrays, from the Unicode character database.

    make_char_tables.py UnicodeData.txt DerivedAge.txt out.inc

The engine uses no locale or Unicode library at run time: every decision about
a character comes from these tables. Which code points are letters and digits
is fixed by the range lists below; flags, case partners and base letters come
from the database, with the engine's own deviations in the Latin-1 range.
"""
import sys

LETTER_RANGES = """
0041-005A 0061-007A 00AA 00B5 00BA 00C0-00D6 00D8-00F6 00F8-01F5 01FA-0217 0250-02A8 0386 0388-038A 038C
038E-03A1 03A3-03CE 03D0-03D6 03DA 03DC 03DE 03E0 03E2-03F3 0401-040C 040E-044F 0451-045C 045E-0481 0490-04C4
04C7-04C8 04CB-04CC 04D0-04EB 04EE-04F5 04F8-04F9 0531-0556 0561-0587 05D0-05EA 05F0-05F2 0621-063A 0640-064A
0671-06B7 06BA-06BE 06C0-06CE 06D0-06D3 06D5 0905-0939 0958-0961 0985-098C 098F-0990 0993-09A8 09AA-09B0 09B2
09B6-09B9 09DC-09DD 09DF-09E1 09F0-09F1 0A05-0A0A 0A0F-0A10 0A13-0A28 0A2A-0A30 0A32-0A33 0A35-0A36 0A38-0A39
0A59-0A5C 0A5E 0A85-0A8B 0A8D 0A8F-0A91 0A93-0AA8 0AAA-0AB0 0AB2-0AB3 0AB5-0AB9 0AE0 0B05-0B0C 0B0F-0B10
0B13-0B28 0B2A-0B30 0B32-0B33 0B36-0B39 0B5C-0B5D 0B5F-0B61 0B85-0B8A 0B8E-0B90 0B92-0B95 0B99-0B9A 0B9C
0B9E-0B9F 0BA3-0BA4 0BA8-0BAA 0BAE-0BB5 0BB7-0BB9 0C05-0C0C 0C0E-0C10 0C12-0C28 0C2A-0C33 0C35-0C39 0C60-0C61
0C85-0C8C 0C8E-0C90 0C92-0CA8 0CAA-0CB3 0CB5-0CB9 0CDE 0CE0-0CE1 0D05-0D0C 0D0E-0D10 0D12-0D28 0D2A-0D39
0D60-0D61 0E01-0E30 0E32-0E33 0E40-0E46 0E4F 0E5A-0E5B 0E81-0E82 0E84 0E87-0E88 0E8A 0E8D 0E94-0E97 0E99-0E9F
0EA1-0EA3 0EA5 0EA7 0EAA-0EAB 0EAD-0EAE 0EB0 0EB2-0EB3 0EBD 0EC0-0EC4 0EDC-0EDD 0F18-0F19 0F40-0F47 0F49-0F69
10A0-10C5 10D0-10F6 1100-1159 115F-11A2 11A8-11F9 1E00-1E9B 1EA0-1EF9 1F00-1F15 1F18-1F1D 1F20-1F45 1F48-1F4D
1F50-1F57 1F59 1F5B 1F5D 1F5F-1F7D 1F80-1FB4 1FB6-1FBC 1FBE 1FC2-1FC4 1FC6-1FCC 1FD0-1FD3 1FD6-1FDB 1FE0-1FEC
1FF2-1FF4 1FF6-1FFC 207F 20A8 2102 2107 210A-2113 2115-211D 2120-2122 2124 2126 2128 212A-2131 2133-2138
24B6-24E9 3041-3094 30A1-30FA 3105-312C 3131-318E 3192-319F 3260-327B 328A-32B0 32D0-32FE 3300-3357 3371-3376
337B-3394 3399-339E 33A9-33AD 33B0-33C1 33C3-33C5 33C7-33D7 33D9-33DD 4E00 9FA5 AC00 D7A3 F900 FA2D FB00-FB06
FB13-FB17 FB1F-FB28 FB2A-FB36 FB38-FB3C FB3E FB40-FB41 FB43-FB44 FB46-FBB1 FBD3-FD3D FD50-FD8F FD92-FDC7
FDF0-FDF9 FE70-FE72 FE74 FE76-FEFC FF21-FF3A FF41-FF5A FF66-FF6F FF71-FF9D FFA0-FFBE FFC2-FFC7 FFCA-FFCF
FFD2-FFD7 FFDA-FFDC
"""

DIGIT_RANGES = """
0030-0039 00B2-00B3 00B9 00BC-00BE 0660-0669 06F0-06F9 0966-096F 09E6-09EF 09F4-09F9 0A66-0A6F 0AE6-0AEF
0B66-0B6F 0BE7-0BF2 0C66-0C6F 0CE6-0CEF 0D66-0D6F 0E50-0E59 0ED0-0ED9 0F20-0F33 2070 2074-2079 2080-2089
2153-2182 2460-249B 24EA 2776-2793 3007 3021-3029 3280-3289 FF10-FF19
"""

# Punctuation in the Latin-1 range, which the database's categories do not
# give: the modifier symbols ^ ` ¨ ¯ ´ ¸ are no punctuation here, the soft
# hyphen is.
LATIN1_PUNCTUATION = """
0021-002F 003A-0040 005B-005D 005F 007B-007E 00A1-00A7 00A9 00AB-00AE 00B0-00B1 00B6-00B7 00BB 00BF 00D7 00F7
"""

SPACES = [0x0020, 0x00A0] + list(range(0x2000, 0x200C)) + [0x2028, 0x2029, 0x3000, 0xFEFF]

# Title-case letters: the four digraphs and the letterlike symbols that the
# engine treats as title-case (every other letter is small, capital or caseless).
TITLE_CASE = {0x01C5, 0x01C8, 0x01CB, 0x01F2, 0x20A8, 0x2116, 0x3390, 0x33A9, 0x33C3, 0x33C7, 0x33C9,
              0x33DC, 0x33DD}

# Vowels beyond the letters derived from A E I O U Y.
EXTRA_VOWELS = {0x00C6, 0x00E6, 0x00D8, 0x00F8, 0x0106, 0x0131, 0x0152, 0x0153, 0x01E4,
                0x0186, 0x018E, 0x018F, 0x0190, 0x0196, 0x0197, 0x019F, 0x01B1, 0x0254, 0x0258,
                0x0259, 0x025B, 0x025C, 0x0268, 0x0269, 0x0275, 0x028A, 0x0289}
NOT_VOWELS = {0x00FF}


def ranges(text):
    out = []
    for item in text.split():
        a, _, b = item.partition('-')
        out.extend(range(int(a, 16), int(b or a, 16) + 1))
    return out


def read_ucd(path):
    db = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split(';')
            code = int(fields[0], 16)
            if code > 0xFFFF:
                continue
            db[code] = fields
    return db


def read_age(path):
    """Code point -> the Unicode version that assigned it (as a float)."""
    age = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#')[0].strip()
            if not line:
                continue
            cps, ver = [x.strip() for x in line.split(';')]
            a, _, b = cps.partition('..')
            for c in range(int(a, 16), int(b or a, 16) + 1):
                if c <= 0xFFFF:
                    age[c] = float(ver)
    return age


def hexfield(v):
    return int(v, 16) if v else 0


def main():
    ucd_path, age_path, out_path = sys.argv[1:4]
    db = read_ucd(ucd_path)
    age = read_age(age_path)
    letters = sorted(set(ranges(LETTER_RANGES)))
    digits = sorted(set(ranges(DIGIT_RANGES)))
    letter_set, digit_set, space_set = set(letters), set(digits), set(SPACES)

    def decomposition(c):
        f = db.get(c)
        if not f or not f[5]:
            return None, False
        parts = f[5].split()
        compat = parts[0].startswith('<')
        if compat:
            parts = parts[1:]
        return int(parts[0], 16), compat

    def raw_base(c):
        first, compat = decomposition(c)
        if first is None:
            return 0
        if compat:
            # A compatibility form (ligature, width, circle, superscript) takes
            # the base of its first character, or that character itself.
            b = base(first) if first != c else 0
            return b or first
        return first

    def base(c):
        if 0x61 <= c <= 0x7A:
            return c - 0x20
        if 0x41 <= c <= 0x5A:
            return c
        if 0xC0 <= c <= 0xFF:
            if c in (0xD0, 0xF0, 0xD8, 0xF8, 0xDE, 0xFE, 0xDF, 0xE6, 0xD7, 0xF7):
                return 0
            if c == 0xC6:
                return 0x41
            b = raw_base(c)
            return (b - 0x20) if 0x61 <= b <= 0x7A else b
        if c == 0xAA:
            return 0x41
        if c == 0xBA:
            return 0x4F
        if c == 0xB5:
            return 0x55
        return raw_base(c)

    def root(c):
        # Follows the canonical decomposition to its end: the plain letter.
        seen = 0
        while seen < 8:
            first, compat = decomposition(c)
            if first is None or compat:
                return c
            c, seen = first, seen + 1
        return c

    rows = []
    for c in letters:
        f = db.get(c)
        cat = f[2] if f else 'Lo'
        upper, lower, title = (hexfield(f[12]), hexfield(f[13]), hexfield(f[14])) if f else (0, 0, 0)
        flags = 0
        if c in TITLE_CASE:
            flags = 0x04
            partner, other = upper, lower
        elif cat == 'Lu' or cat == 'Lt' or (lower and not upper):
            flags = 0x20
            partner = lower
            other = title if title and title != c else 0
        elif cat == 'Ll' or upper:
            flags = 0x10
            partner = upper
            other = title or upper
        else:
            partner, other = 0, 0
        r = root(c)
        if c not in NOT_VOWELS and flags & 0x30 and c < 0x0250 \
                and chr(r) in 'AEIOUYaeiouy':
            flags |= 0x40
        if c in EXTRA_VOWELS:
            flags |= 0x40
        rows.append((c, flags, base(c), partner, other))

    # Beyond Latin-1: the marks, punctuation and symbols of Unicode 2.0 (the
    # euro sign and the object replacement character of 2.1 are not).
    latin1_punct = set(ranges(LATIN1_PUNCTUATION))
    punct = []
    for c in range(0x20, 0xFFFE):
        if c in letter_set or c in digit_set or c in space_set:
            continue
        if c < 0x100:
            if c in latin1_punct:
                punct.append(c)
            continue
        f = db.get(c)
        if not f or age.get(c, 99.0) > 2.0:
            continue
        if f[2][0] in 'PSM' or c == 0xFFFD:
            punct.append(c)

    def array(name, values):
        body = ',\n'.join('  ' + ', '.join('0x%04X' % v for v in values[i:i + 12])
                          for i in range(0, len(values), 12))
        return 'static const char16_t %s[%d] = {\n%s\n};\n' % (name, len(values), body)

    with open(out_path, 'w', encoding='ascii') as out:
        out.write('// Generated by make_char_tables.py from the Unicode character database.\n')
        out.write('static const SpellLetterRow kSpellLetterRows[%d] = {\n' % len(rows))
        for row in rows:
            out.write('  {0x%04X, 0x%02X, 0x%04X, 0x%04X, 0x%04X},\n' % row)
        out.write('};\n')
        out.write(array('kSpellDigits', digits))
        out.write(array('kSpellPunctuation', punct))
        out.write(array('kSpellSpaces', sorted(SPACES)))


if __name__ == '__main__':
    main()
