# For each value on the command line: the nearest fraction with one of the
# denominators the KX fraction texts try, within 0.0025, reduced, or "none";
# written "value numerator denominator".
import sys
from fractions import Fraction

DENOMINATORS = [1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20]
for text in sys.argv[1:]:
    v = Fraction(text)
    w = abs(v)
    found = None
    if w != 0:
        for d in DENOMINATORS:
            e = round(w * d)
            if abs(w - Fraction(e, d)) <= Fraction(25, 10000):
                found = Fraction(e, d) * (1 if v >= 0 else -1)
                break
    if found is None:
        print(text, "none")
    else:
        print(text, found.numerator, found.denominator)
