"""Random integer expressions of the formula language (no unary minus) with
their exact values from Python's fractions, for the evaluator's test to
compare. Prints one "<expression>\t<numerator>/<denominator>" per line; an
expression whose exact value divides by zero is printed with "undefined".
Usage: expressions.py <seed> <count>"""
import random
import sys
from fractions import Fraction


def expression(rng, depth):
    if depth <= 0 or rng.random() < 0.3:
        return str(rng.randint(0, 999)), None
    left, _ = expression(rng, depth - 1)
    right, _ = expression(rng, depth - 1)
    op = rng.choice("+-*/")
    blank = rng.choice(["", " "])
    text = left + blank + op + blank + right
    if rng.random() < 0.4:
        text = "(" + text + ")"
    return text, None


def value(text):
    # The formula language's precedence and left associativity are Python's.
    tokens, number = [], ""
    for c in text:
        if c.isdigit():
            number += c
            continue
        if number:
            tokens.append("Fraction(%s)" % number)
            number = ""
        if c != " ":
            tokens.append(c)
    if number:
        tokens.append("Fraction(%s)" % number)
    return eval("".join(tokens), {"Fraction": Fraction})


def main():
    seed, count = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for _ in range(count):
        text, _ = expression(rng, rng.randint(1, 6))
        try:
            v = value(text)
            print("%s\t%d/%d" % (text, v.numerator, v.denominator))
        except ZeroDivisionError:
            print("%s\tundefined" % text)


main()
