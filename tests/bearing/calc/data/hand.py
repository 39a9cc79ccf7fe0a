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

# ---- Coefficient tables, from the same formulas (DIN 4017 part 1 and 2).
def kappa(phi_deg, delta_deg, nd):
    t = tan(radians(delta_deg))
    kd = (1 - 0.7 * t) ** 3
    kb = (1 - t) ** 3
    return (kd * nd - 1) / (nd - 1), kd, kb

def lam(phi_deg, beta_deg, nd):
    tb, tp = tan(radians(beta_deg)), tan(radians(phi_deg))
    return (nd * exp(-0.0349 * beta_deg * tp) - 1) / (nd - 1), (1 - tb) ** 1.9, (1 - 0.5 * tb) ** 6

def xi(phi_deg, alpha_deg):
    return exp(-0.045 * alpha_deg * tan(radians(phi_deg)))

def table(phi, delta, beta=0.0, alpha=0.0):
    # Nc, Nd, Nb with kappa, lambda and xi applied (phi > 0).
    if phi == 0:
        return 5.0, 1.0, 0.0
    nc, nd, nb = din(phi)
    k, l, x = kappa(phi, delta, nd), lam(phi, beta, nd), xi(phi, alpha)
    return nc * k[0] * l[0] * x, nd * k[1] * l[1] * x, nb * k[2] * l[2] * x

def r1(v):
    return tuple(round(x + 1e-9, 1) for x in v)

print("oenorm (30, 5):", r1(table(30, 5)))
print("trbwt (a 5, b 10, phi 20, d 5): 2Nb %.5f Nd %.5f Nc %.5f" % ((2 * table(20, 5, 10, 5)[2],) + table(20, 5, 10, 5)[1::-1]))

def lerp(x, x0, x1, y0, y1):
    return y0 + (y1 - y0) / (x1 - x0) * (x - x0)

# Method 1 inside a cell: phi 31, delta 7 between the rounded rows (30|32.5, 5|10).
c = {(f, d): r1(table(f, d)) for f in (30, 32.5) for d in (5, 10)}
m1 = [lerp(31, 30, 32.5, lerp(7, 5, 10, c[30, 5][i], c[30, 10][i]), lerp(7, 5, 10, c[32.5, 5][i], c[32.5, 10][i])) for i in range(3)]
print("method 1 (31, 7): Nc %.4f Nd %.4f Nb %.4f" % tuple(m1))

# Method 1, LH missing: phi 11, delta 22 -> plane through (10,20), (12.5,20), (12.5,25).
def plane(p1, p2, p3, x, y):
    (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) = p1, p2, p3
    e = ((z3 - z1) * (y2 - y1) - (y3 - y1) * (z2 - z1)) * (x - x1)
    f = ((z2 - z1) * (x3 - x1) - (z3 - z1) * (x2 - x1)) * (y - y1)
    g = (y3 - y1) * (x2 - x1) - (x3 - x1) * (y2 - y1)
    return z1 - (e + f) / g
pl = [plane((10, 20, r1(table(10, 20))[i]), (12.5, 20, r1(table(12.5, 20))[i]), (12.5, 25, r1(table(12.5, 25))[i]), 11, 22) for i in range(3)]
print("method 1 plane (11, 22): Nc %.4f Nd %.4f Nb %.4f" % tuple(pl))

# Method 3 inside a cell: alpha 2, beta 3, delta 7, phi 31 (phi brackets 30|32.5).
def m3(alpha, beta, delta, phi, al, bl, dl, fl):
    def pair(a, b):
        v = []
        for d in dl:
            lo, hi = table(fl[0], d, b, a), table(fl[1], d, b, a)
            v.append([lerp(phi, fl[0], fl[1], lo[i], hi[i]) for i in range(3)])
        return [lerp(delta, dl[0], dl[1], v[0][i], v[1][i]) for i in range(3)]
    p = {(a, b): pair(a, b) for a in al for b in bl}
    at_lo = [lerp(beta, bl[0], bl[1], p[al[0], bl[0]][i], p[al[0], bl[1]][i]) for i in range(3)]
    at_hi = [lerp(beta, bl[0], bl[1], p[al[1], bl[0]][i], p[al[1], bl[1]][i]) for i in range(3)]
    return [lerp(alpha, al[0], al[1], at_lo[i], at_hi[i]) for i in range(3)]
print("method 3 (2, 3, 7, 31): Nc %.4f Nd %.4f Nb %.4f" % tuple(m3(2, 3, 7, 31, (0, 5), (0, 5), (5, 10), (30, 32.5))))

# Method 3 skip: phi 11, delta 12, alpha = beta = 0: (15, 10) has no record, so along phi
# between (delta 10, phi 10) and (delta 15, phi 12.5).
sk = [lerp(11, 10, 12.5, table(10, 10)[i], table(12.5, 15)[i]) for i in range(3)]
print("method 3 skip (11, 12): Nc %.4f Nd %.4f Nb %.4f" % tuple(sk))

# Rows of nine: phi 39, delta 37, alpha = beta = 0 (37.5|40, 35|40).
nine = [lerp(37, 35, 40, lerp(39, 37.5, 40, table(37.5, 35)[i], table(40, 35)[i]), lerp(39, 37.5, 40, table(37.5, 40)[i], table(40, 40)[i])) for i in range(3)]
print("method 3 nine (39, 37): Nc %.4f Nd %.4f Nb %.4f" % tuple(nine))
# A row of one record: phi 1 between 0 (5, 1, 0) and 2.5, delta 0.
one = [lerp(1, 0, 2.5, table(0, 0)[i], table(2.5, 0)[i]) for i in range(3)]
print("method 3 one (1, 0): Nc %.4f Nd %.4f Nb %.5f" % tuple(one))

# The strip by the table method: the same wedge and exit radius (2 r0 cos(45 - phi/2)
# = r0 cos(phi) / sin(45 - phi/2)), the factors interpolated between the rounded rows
# 27.5 and 30 at the settled phi.
lo, hi = r1(table(27.5, 0)), r1(table(30, 0))
t1 = [lerp(phi, 27.5, 30, lo[i], hi[i]) for i in range(3)]
print("method 1 strip: Nc %.4f Nd %.4f Nb %.4f sigma %.3f" % (t1[0], t1[1], t1[2], g * t1[2] * b + q * t1[1]))
