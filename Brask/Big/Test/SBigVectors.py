#!/usr/bin/env python3
"""Writes SBigVectors.inc: big-number cases checked against Python's integers.

Run from this folder: python3 SBigVectors.py > SBigVectors.inc
Numbers are hexadecimal, most significant digit first; "-" marks an unused field.
"""
import random

rng = random.Random(20240611)
W = 1 << 32


def h(x):
    return format(x, "x")


def num(words):
    """A random number of the given word count, biased towards extreme words."""
    x = 0
    for _ in range(words):
        r = rng.random()
        w = 0xFFFFFFFF if r < 0.15 else 0 if r < 0.25 else 0x80000000 if r < 0.3 else rng.getrandbits(32)
        x = (x << 32) | w
    return x


def operands():
    fixed = [0, 1, 2, 0xFFFFFFFF, W, W + 1, W * W - 1, (1 << 96) - 1, 1 << 95, 3 << 126]
    out = [(a, b) for a in fixed for b in fixed[1:] if rng.random() < 0.25]
    for _ in range(24):
        out.append((num(rng.randint(1, 12)), num(rng.randint(1, 12))))
    return out


def divisors():
    # Divisors whose top word is all ones, has only the top bit, or is small, and
    # dividends built to make the quotient words extreme.
    out = []
    for top in (0xFFFFFFFF, 0x80000000, 0x80000001, 1, 0x7FFFFFFF, 0x12345):
        for words in (1, 2, 3, 5, 8):
            b = top << (32 * (words - 1)) | num(words - 1) if words > 1 else top
            if b == 0:
                continue
            for qwords in (1, 2, 4):
                q = rng.choice([(1 << (32 * qwords)) - 1, num(qwords)])
                out.append((b * q + rng.choice([0, 1, b - 1, rng.randrange(b)]), b))
    for _ in range(20):
        out.append((num(rng.randint(1, 16)), num(rng.randint(1, 8)) or 1))
    return out


def is_prime(n):
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41):
        if n % p == 0:
            return n == p
    d, k = n - 1, 0
    while d % 2 == 0:
        d //= 2
        k += 1
    for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41) + tuple(rng.randrange(2, n - 1) for _ in range(20)):
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(k - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


rows = []


def row(op, a, b="-", c="-", r="-"):
    f = lambda v: v if isinstance(v, str) else h(v)
    rows.append('  {"%s", "%s", "%s", "%s", "%s"},' % (op, f(a), f(b), f(c), f(r)))


for a, b in operands():
    row("add", a, b, r=a + b)
    hi, lo = max(a, b), min(a, b)
    row("sub", hi, lo, r=hi - lo)
    row("mul", a, b, r=a * b)
    row("and", a, b, r=a & b)
    row("or", a, b, r=a | b)
    row("xor", a, b, r=a ^ b)
    row("cmp", a, b, r=str((a > b) - (a < b)))
    row("gcd", a, b, r=__import__("math").gcd(a, b))
for a, _ in operands()[:25]:
    row("sqr", a, r=a * a)
    s = rng.choice([0, 1, 31, 32, 33, 64, 100])
    row("shl", a, str(s), r=a << s)
    row("shr", a, str(s), r=a >> s)
    row("bitlen", a, r=str(a.bit_length()))
    row("dec", a, r=str(a))
for a, b in divisors():
    row("div", a, b, r=a // b)
    row("mod", a, b, r=a % b)
for _ in range(12):
    m = num(rng.randint(1, 8)) | 1
    a, b = num(rng.randint(1, 10)), num(rng.randint(1, 10))
    row("mulmod", a, b, m, a * b % m)
# Exponentiation with login-sized moduli, unreduced bases and tiny moduli.
for words in (1, 2, 8, 16):
    for _ in range(3):
        m = num(words) | (1 << (32 * words - 1)) | 1
        base = rng.choice([2, 7, num(words), num(words + 3)])
        e = rng.choice([1, 2, 3, 4, 0xFFFFFFFF, num(words)])
        row("powmod", base, e, m, pow(base, e, m))
row("powmod", 5, 3, 1, pow(5, 3, 1))
row("powmod", 0, 5, 7, 0)
for _ in range(10):
    m = num(rng.randint(1, 6)) | 1
    a = rng.randrange(1, m) if m > 1 else 1
    if __import__("math").gcd(a, m) == 1:
        row("inverse", a, m, r=pow(a, -1, m))
# Primality: primes and composites around the trial-division limit, Carmichael
# numbers, strong pseudoprimes to small bases, products of two large primes.
cands = [1023, 1025, 1031, 1033, 1039, 1041, 1042, 1043, 1049, 1027, 1037, 1045, 1051, 1063,
         41041, 825265, 321197185, 5394826801, 232250619601, 9746347772161,  # Carmichael
         2047, 1373653, 25326001, 3215031751, 2152302898747, 3474749660383,  # strong pseudoprimes
         (1 << 61) - 1, (1 << 89) - 1, (1 << 127) - 1, (1 << 64) + 13, ((1 << 61) - 1) * ((1 << 31) - 1)]
for _ in range(10):
    while True:
        p = num(rng.randint(1, 4)) | 1
        if is_prime(p):
            break
    cands.append(p)
    cands.append(p * 3 if rng.random() < 0.3 else p + 2)
for n in cands:
    row("prime", n, r=str(int(is_prime(n))))
# Prime search, walked exactly as the library does it.
for bits, source, e in ((64, num(3), 1), (64, num(2), 65537), (96, num(4), 3), (33, 0xFFFFFFFF, 1),
                        (128, num(4), 65537), (5, 0, 1), (3, 1, 1)):
    q = 1 << (bits - 2)
    c = source % q + 3 * q
    c |= 1
    while not (is_prime(c) and (e == 1 or __import__("math").gcd(c - 1, e) == 1)):
        c += 2
        if c > (1 << bits) - 2:
            c -= q
    row("findprime", str(bits), source, e, c)
for a, e in ((3, 40), (0xFFFFFFFF, 5), (W + 1, 7), (0, 0), (5, 0), (0, 3), (num(3), 9)):
    row("pow", a, str(e), r=a ** e)
for s in ["0", "1", "4294967295", "4294967296", "18446744073709551616",
          str(rng.getrandbits(300)), str(rng.getrandbits(1000))]:
    row("dec", int(s), r=s)
# Exponentiation at the edges of the odd-modulus path, drawn from their own generator so
# the rows above stay as they are: odd word counts, all-ones moduli (the reduction's
# final subtraction), the smallest moduli of 2 and 3 words, bases at and above the
# modulus, even moduli of several words, and an odd modulus beyond the path's 4,096 bits.
edge = random.Random(25)
for m in ((1 << 64) - 1, W + 1, (1 << 64) + 1, (1 << 96) - 1, (1 << 160) - 1, (1 << 4096) - 1,
          edge.getrandbits(95) | (1 << 94) | 1, edge.getrandbits(160) | 1):
    for base, e in ((m - 1, 2), (m, 5), (m + 2, 3), (edge.getrandbits(200), edge.getrandbits(64) | 1),
                    (3, edge.getrandbits(160))):
        row("powmod", base, e, m, pow(base, e, m))
for m in ((1 << 64), edge.getrandbits(128) & ~1 | (1 << 127), (1 << 4128) + 1, edge.getrandbits(4128) | 1):
    base = edge.getrandbits(300)
    row("powmod", base, 65537, m, pow(base, 65537, m))

print("// Generated by SBigVectors.py from Python's integers; do not edit by hand.")
print("// {operation, a, b, c, expected}: numbers in hexadecimal, \"-\" for unused fields.")
print("\n".join(rows))
