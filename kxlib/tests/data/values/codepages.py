# Prints, for every code 128 to 255, the Unicode code point that Python's
# mac_roman codec gives it and the Windows-1252 code of that character
# (-1 when Windows-1252 has none), one line "mac unicode win".
import sys

for mac in range(128, 256):
    ch = bytes([mac]).decode("mac_roman")
    try:
        win = ch.encode("cp1252")[0]
    except UnicodeEncodeError:
        win = -1
    sys.stdout.write("%d %d %d\n" % (mac, ord(ch), win))
