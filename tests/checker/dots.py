#!/usr/bin/env python3
"""The exercise done in Python, as a careful student would hand it in, for dots-check's tests.

Python's own floats are doubles, so the dots are read as the nearest single-precision float to
their whole decimal text, and work 2's squared distances are rounded to a 64-bit significand at
every step, as x87's extended precision rounds them: in exact integers, as significand and power
of two. Run as "dots.py hangs-at-the-end", work 2 makes the mistake of reading its count again
for ever once the input has ended. Run as "dots.py input-prompt", each prompt before a read is
given to input(), as many students write it: at a terminal CPython writes it to standard error.
Run as "dots.py exact", it compares squared distances exactly, more exactly than dots does, as a
student with Python's fractions does; as "dots.py double" or "dots.py float", rounded to those. Each other argument is a typical mistake that the program
then makes: pair-reversed, indices-from-1, manhattan, sum-at-zero, later-pair,
first-dot-skipped, no-cut, no-wrong-number, one-a-line, final-line (any line ends the final
wait), prompts-from-1 (with indices-from-1, the prompts' indices from 1 too), frist (a typo in a
fixed text), unflushed (the prompts left in print's buffer).
"""
import sys

HANGS_AT_THE_END = "hangs-at-the-end" in sys.argv[1:]
INPUT_PROMPT = "input-prompt" in sys.argv[1:]
if "unflushed" in sys.argv[1:]:
    # print's own buffer, as where the output is no terminal, whatever PYTHONUNBUFFERED says.
    sys.stdout = open(sys.stdout.fileno(), "w", buffering=8192, closefd=False)
MISTAKES = set(sys.argv[1:])
# The first index of the answers: 1 with the mistake of counting them from 1.
FIRST = 1 if "indices-from-1" in MISTAKES else 0
MOST_DOTS = 10 ** 9 if "no-cut" in MISTAKES else 100
# The first index of the prompts: 1 with prompts-from-1.
PROMPTS_FROM = 1 if "prompts-from-1" in MISTAKES else 0
# With input-prompt, what has been said since the last line end, which input() is to show.
pending_prompt = ""
WHITE_SPACE = b" \t\n\v\f\r"


def rounded(numerator, denominator, bits, lowest=None):
    """numerator / denominator, not below 0, rounded to `bits` significant bits, ties to even:
    as (significand, exponent), the exponent not below `lowest` where one is given."""
    if numerator == 0:
        return 0, 0
    exponent = numerator.bit_length() - denominator.bit_length() - bits
    while (numerator << max(0, -exponent)) >= (denominator << max(0, exponent)) << bits:
        exponent += 1
    while (numerator << max(0, -exponent)) < (denominator << max(0, exponent)) << (bits - 1):
        exponent -= 1
    if lowest is not None and exponent < lowest:
        exponent = lowest
    top = numerator << max(0, -exponent)
    bottom = denominator << max(0, exponent)
    significand, rest = divmod(top, bottom)
    if 2 * rest > bottom or (2 * rest == bottom and significand % 2 == 1):
        significand += 1
    if significand == 1 << bits:
        significand, exponent = 1 << (bits - 1), exponent + 1
    return significand, exponent


class Binary:
    """A number as sign * significand * 2^exponent, exactly."""

    def __init__(self, significand, exponent):
        self.significand, self.exponent = significand, exponent

    def __sub__(self, other):
        low = min(self.exponent, other.exponent)
        return Binary((self.significand << (self.exponent - low)) -
                      (other.significand << (other.exponent - low)), low)

    def __add__(self, other):
        return self - Binary(-other.significand, other.exponent)

    def __mul__(self, other):
        return Binary(self.significand * other.significand, self.exponent + other.exponent)

    def extended(self):
        """Rounded to a 64-bit significand, as x87 rounds; as it is, where exact."""
        if "exact" in MISTAKES:
            return self
        # Or to double's 53 bits, or float's 24, with the mistake of computing in them.
        bits = 53 if "double" in MISTAKES else 24 if "float" in MISTAKES else 64
        significand, exponent = rounded(abs(self.significand), 1, bits)
        return Binary(significand if self.significand >= 0 else -significand,
                      exponent + self.exponent)

    def above(self, other):
        return (self - other).significand > 0


def nearest_float(negative, whole, fraction, exponent):
    """The float nearest to the decimal of these digits before and after the point, times ten to
    the exponent, as a Binary; None past the largest float."""
    numerator = int(whole + fraction)
    denominator = 10 ** len(fraction)
    if exponent >= 0:
        numerator *= 10 ** exponent
    else:
        denominator *= 10 ** -exponent
    significand, power = rounded(numerator, denominator, 24, -149)
    if power > 104:
        return None
    return Binary(-significand if negative else significand, power)


class Console:
    """Standard input read as the works read it: a line at a time, as it comes, and once a read
    has failed, because the input ended or the entry is not a number, every later one fails."""

    def __init__(self):
        self.line = b""
        self.at = 0
        self.failed = False
        self.in_line = False

    def whole_line(self, read):
        """A number read as a whole line, as int(input()) reads it: a line that is not one number,
        or the input's end, raises, and the program ends there."""
        sys.stdout.flush()
        self.line, self.at = next_line(), 0
        if not self.line:
            raise EOFError("EOF when reading a line")
        if not self.line.strip(WHITE_SPACE):
            raise ValueError("invalid literal: ''")
        self.in_line = True
        value = read()
        self.in_line = False
        if value is None or self.line[self.at:].strip(WHITE_SPACE):
            raise ValueError("invalid literal: " + repr(self.line))
        self.at = len(self.line)
        return value

    def peek(self):
        while self.at == len(self.line):
            self.line = next_line()
            self.at = 0
            if not self.line:
                return None
        return self.line[self.at:self.at + 1]

    def take(self, allowed):
        text = b""
        while (c := self.peek()) is not None and c in allowed:
            text += c
            self.at += 1
        return text

    def entry(self):
        while (c := self.peek()) is not None and c in WHITE_SPACE:
            self.at += 1
        return c is not None

    def sign(self):
        c = self.peek()
        if c in (b"+", b"-"):
            self.at += 1
            return c
        return b""

    def fail(self):
        self.failed = True
        return None

    def read_int(self):
        if "one-a-line" in MISTAKES and not self.in_line:
            return self.whole_line(self.read_int)
        if self.failed:
            show_pending()
        flush_before_a_read()
        if self.failed or not self.entry():
            return self.fail()
        sign = self.sign()
        digits = self.take(b"0123456789")
        if not digits or not -2 ** 31 <= int(sign + digits) < 2 ** 31:
            return self.fail()
        return int(sign + digits)

    def read_float(self):
        if "one-a-line" in MISTAKES and not self.in_line:
            return self.whole_line(self.read_float)
        if self.failed:
            show_pending()
        flush_before_a_read()
        if self.failed or not self.entry():
            return self.fail()
        sign = self.sign()
        whole = self.take(b"0123456789")
        fraction = b""
        if self.peek() == b".":
            self.at += 1
            fraction = self.take(b"0123456789")
        if not whole and not fraction:
            return self.fail()
        exponent = 0
        if self.peek() in (b"e", b"E"):
            self.at += 1
            exponent_sign = self.sign()
            digits = self.take(b"0123456789")
            if not digits:
                return self.fail()
            exponent = int(exponent_sign + digits)
        value = nearest_float(sign == b"-", (whole or b"0").decode(), fraction.decode(), exponent)
        return value if value is not None else self.fail()


def flush_before_a_read():
    """The prompts out before each read; with the mistake "unflushed", left to print's buffer,
    which a pipe fills before it writes."""
    if "unflushed" not in MISTAKES:
        sys.stdout.flush()


def next_line():
    global pending_prompt
    if not INPUT_PROMPT:
        return sys.stdin.buffer.readline()
    prompt, pending_prompt = pending_prompt, ""
    try:
        return (input(prompt) + "\n").encode("utf-8", "surrogateescape")
    except EOFError:
        return b""


def say(text):
    global pending_prompt
    if "frist" in MISTAKES:
        text = text.replace("first lab", "frist lab")
    if not INPUT_PROMPT:
        sys.stdout.write(text)
        return
    text = pending_prompt + text
    cut = text.rfind("\n") + 1
    sys.stdout.write(text[:cut])
    pending_prompt = text[cut:]


def show_pending():
    """What input() was not called to show, as a read that fails at once does not call it."""
    global pending_prompt
    sys.stdout.write(pending_prompt)
    pending_prompt = ""


def read_dots(console, n):
    x, y = [], []
    for i in range(n):
        say(f"X[{i + PROMPTS_FROM}]:")
        x.append(console.read_float() or Binary(0, 0))
        say(f"Y[{i + PROMPTS_FROM}]:")
        y.append(console.read_float() or Binary(0, 0))
    return x, y


def first_work(console):
    say("Enter number of dots:")
    n = min(console.read_int() or 0, MOST_DOTS)
    x, y = read_dots(console, n)
    least = 0 if "sum-at-zero" in MISTAKES else 1
    found = [i for i in range(n) if (x[i] + y[i]).significand >= least]
    if found:
        say("".join(f"{i + FIRST} " for i in found) + f"\n{len(found)} dot(s) found.\n")
    else:
        say("Dots not found.\n")


def second_work(console):
    while True:
        say("Enter number of dots:")
        n = console.read_int()
        if HANGS_AT_THE_END:
            while n is None:
                console.failed = False
                n = console.read_int()
        n = min(n or 0, MOST_DOTS)
        if n > 1:
            break
        say("Number is wrong!\n")
        if console.failed:
            say("Pair not found.\n")
            return
    x, y = read_dots(console, n)
    best = Binary(-1, 0)
    pair = (0, 1)
    for i in range(1 if "first-dot-skipped" in MISTAKES else 0, n):
        for j in range(i + 1, n):
            dx = (x[i] - x[j]).extended()
            dy = (y[i] - y[j]).extended()
            if "manhattan" in MISTAKES:
                d = (magnitude(dx) + magnitude(dy)).extended()
            else:
                d = ((dx * dx).extended() + (dy * dy).extended()).extended()
            if d.above(best) or ("later-pair" in MISTAKES and not best.above(d)):
                best, pair = d, (i, j)
    if "pair-reversed" in MISTAKES:
        pair = (pair[1], pair[0])
    say(f"The pair is {pair[0] + FIRST} and {pair[1] + FIRST} points.\n")


def magnitude(number):
    return Binary(abs(number.significand), number.exponent)


def main():
    console = Console()
    work = None
    for _ in range(3):
        say("Enter number of required work (1 or 2):")
        work = console.read_int()
        if work in (1, 2):
            break
    say("Object is ready to solving of first lab.\nObject is ready to solving of second lab.\n")
    if work == 1:
        first_work(console)
    elif work == 2:
        second_work(console)
    elif "no-wrong-number" not in MISTAKES:
        say("Wrong number!\n")
    if "final-line" in MISTAKES:
        # Any line ends the final wait, a blank one too, as a bare input() does.
        sys.stdout.flush()
        next_line()
    else:
        console.read_int()
    say("Object of solving second lab is destroyed.\nObject of solving first lab is destroyed.\n")
    show_pending()
    sys.stdout.flush()


main()
