# Hand calculations for the bearing-capacity tests, by DIN 4017's closed formulas and
# the classical wedge / log-spiral / passive-triangle mechanism. Run with python3; the
# figures it prints are the ones the tests expect.
from math import *

def settled(phi):
    # The averaging loop on one layer: it halves its way up from 0 and stops when two
    # passes differ by at most 3 %, taking the mean of the last two.
    prev, cur = 0.0, phi
    n = 0
    while True:
        if n and abs(cur - prev) <= prev * 0.03:
            return (cur + prev) / 2
        if cur != prev:
            cur = (cur + prev) / 2
        prev, cur = cur, phi
        n += 1

def din(phi_deg):
    p = radians(phi_deg)
    nd = tan(pi / 4 + p / 2) ** 2 * exp(pi * tan(p))
    return (nd - 1) / tan(p), nd, (nd - 1) * tan(p)

print("phi 30: Nc %.4f Nd %.4f Nb %.4f" % din(30))
print("phi 20: Nc %.4f Nd %.4f Nb %.4f" % din(20))

# Strip footing b = 2 at depth 2 on one layer (gamma 19, c 0, phi 30), V = 1000.
phi = settled(30.0)
print("settled phi", phi)
nc, nd, nb = din(phi)
b, g, q = 2.0, 19.0, 19.0 * 2
sigma = g * nb * b + q * nd
print("Nc %.4f Nd %.4f Nb %.4f q %.4f sigma %.3f Vf %.3f eta %.4f" % (nc, nd, nb, q, sigma, sigma * b, sigma * b / 1000))
p = radians(phi)
wb = pi / 4 + p / 2
wa = pi / 4 - p / 2
r0 = b / (2 * cos(wb))
tip = (0 + b / 2, 8 - b / 2 * tan(wb))
r1 = r0 * exp(pi / 2 * tan(p))
R = cos(p) * r1 / cos(p + wa)
print("tip (%.4f, %.4f) r0 %.4f r1 %.4f R %.4f exit x %.4f" % (tip[0], tip[1], r0, r1, R, -R))
# The failure depth: the lowest of the spiral points every 10 degrees (90 degrees moved by 1).
low = 0.0
for k in range(1, 10):
    t = radians(10 * k)
    psi = t + wb
    if round(degrees(psi)) in (90, 270):
        psi += pi / 180
    r = r0 * exp(t * tan(p))
    low = max(low, r * abs(sin(psi)))
print("depth %.4f" % low)

# Ground water at 9: the body lies below it, q = 19 * 1 + 11 * 1.
sw = 11 * nb * b + 30 * nd
print("water: sigma %.3f" % sw)

# Circle D = 2, centric: A' = pi, a' = 2, b'/a' = 1.
nud = 1 + sin(p)
nub = 0.7
nuc = (nud * nd - 1) / (nd - 1)
sc = nub * g * nb * b + nud * q * nd
print("circle: nud %.4f nub %.4f sigma %.3f Vf %.3f" % (nud, nub, sc, sc * pi))

# phi = 0, c = 20, H = 10, V = 100, strip b = 2: kappa_c = 0.5 + 0.5 sqrt(1 - H / (A' c)).
kc = 0.5 + 0.5 * sqrt(1 - 10 / (2 * 20))
s0 = kc * 5 * 20 + 38 * 1
print("phi 0: kc %.5f sigma %.4f" % (kc, s0))

# Inclined load on phi 30 (settled), H = 100, V = 1000, c = 0: delta_c = atan(H/V).
t = 100 / 1000
kd = (1 - 0.7 * t) ** 3
kb = (1 - t) ** 3
print("inclined: kd %.5f kb %.5f" % (kd, kb))
# Base inclination alpha: xi = exp(-0.045 alpha tan phi).
print("xi(5 deg) %.5f" % exp(-0.045 * 5 * tan(p)))

# Design: K1 b^2 a' + K2 b a' = Rf.
K1, K2, Rf = g * nb, q * nd, 2500.0
pp = K2 / (2 * K1)
print("design b %.5f" % (sqrt(pp * pp + Rf / K1) - pp))
