// The last result page: socket stirrups, moment-share maxima, the reinforcement
// regions of both directions and the plan; and the results part of the interface file.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "footing/listing/pages.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "outside/rnfxchg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace orv::footing {

using namespace orv::mask;
using namespace seite;

namespace {

float Wert(int item) {
    std::array<float, 1> v{};
    Posten_lesen(item, v);
    return v[0];
}

using Bereiche = std::array<float, 16>;  // 8 pairs: reinforcement cm2/m, width m
Bereiche Bereiche_lesen(int item) {
    Bereiche b{};
    Posten_lesen(item, b);
    return b;
}

// Loads no mask itself: captions and formats come from mask 28, which Fundav has read just before.
void Buegel() {
    Leer();
    Satz(9, 7);
    if (W(30) <= 1) return;  // a centric socket takes no moment
    Txtsch(9);
    Leer();
    Txtsch(W(30) == 2 ? 10 : 11);
    Leer();
    // Parallel Y left, parallel Z right; the calculation leaves out a bottom stirrup of 0.
    const std::pair<int, int> reihen[] = {{12, 115}, {13, 117}, {14, 119}};
    for (const auto& [cap, y] : reihen) {
        // The middle row, item 117, is listed only with IFDM1(4) = 2.
        if (cap == 13 && W(4) != 2) continue;
        std::string z = Gruppe(8, cap, Wert(y));
        // In the two-axis case the item just before, 114 next to 115, goes into columns 55 to 80.
        // The left group must be at least 54 characters long, or replace throws.
        if (W(30) == 3) z.replace(54, 26, Schreibe(15, {Wert(y - 1)}).substr(0, 26));
        Zeile1(z);
    }
}

// The search starts from x, so a single value stored elsewhere competes with the four slots: x =
// 12 with slots 10, 15, 0, 0 gives 15, and the result never falls below x.
float Groesster(const Ergebnisse& E, int j, float x) {
    for (int k = 1; k <= 4; ++k) x = std::max(x, E(k, j));
    return x;
}

void Maxima(const Ergebnisse& E) {
    Maske(45);
    Leer();
    Satz(9, 15);
    Txtsch(2);
    Leer();
    const bool typ4 = W(1) == 4;
    if (W(30) >= 3) {
        Txtsch(3);
        Leer();
        Zeile2(Gruppe(1, 5, Groesster(E, 46, E(3, 50))), Gruppe(1, 14, Groesster(E, 44, E(1, 50))));
        Zeile2(Gruppe(1, 6, Groesster(E, 47, E(4, 50))), Gruppe(1, 15, Groesster(E, 45, E(2, 50))));
        if (typ4) Zeile2(Gruppe(1, 7, Groesster(E, 65, E(2, 51))), Gruppe(1, 16, Groesster(E, 49, E(1, 51))));
        Zeile2(Gruppe(1, 8, E(1, 48)), Gruppe(1, 8, E(2, 48)));
        if (typ4) {
            Txtsch(9);
            Zeile2(Gruppe(1, 17, E(4, 48)), Gruppe(1, 18, E(3, 48)));
            Txtsch(19);
        }
        return;
    }
    Txtsch(4);
    Leer();
    Zeile2(Gruppe(1, 5, Groesster(E, 46, E(3, 50))), Gruppe(1, 6, Groesster(E, 47, E(4, 50))));
    if (!typ4) {
        Zeile1(Gruppe(1, 8, E(1, 48)));
        return;
    }
    Zeile2(Gruppe(1, 7, Groesster(E, 65, E(2, 51))), Gruppe(1, 8, E(1, 48)));
    Txtsch(9);
    std::string z = Gruppe(12, 10, E(4, 48));
    z.replace(15, 65, Schreibe(13, {std::string_view(T(11))}).substr(0, 65));
    Zeile1(z);
}

// Regions 1-4 equal to 8-5: the distribution is symmetric.
bool Symmetrisch(const Bereiche& b) {
    // Region i is compared with region 9 - i, 1 with 8 up to 4 with 5. Reinforcement and width
    // must both agree within 0.001 in all four pairs.
    int n = 0;
    for (int i = 1; i <= 4; ++i) {
        const int j = 9 - i;
        const auto a = static_cast<std::size_t>(2 * i - 2), c = static_cast<std::size_t>(2 * j - 2);
        if (std::fabs(b[a] - b[c]) <= 0.001f && std::fabs(b[a + 1] - b[c + 1]) <= 0.001f) ++n;
    }
    return n == 4;
}

void Bereichstabelle(const Ergebnisse& E) {
    Bereiche y = Bereiche_lesen(112), z = Bereiche_lesen(111);
    Leer();
    Satz(9, 8);
    if (std::fabs(E(3, 58)) >= 0.001f) {
        Txtsch(16);
        Maske(27);
    } else {
        Maske(27);
        Txtsch(2);
    }
    Leer();
    Txtsch(3);
    Leer();
    Satz(13, 0);
    Maske(28);
    Txtsch(2);
    Txtsch(3);
    Leer();
    Satz(14, 0);
    const bool sy = Symmetrisch(y), sz = Symmetrisch(z);
    // In a symmetric direction the widths of regions 5 to 8 are cleared, which drops their rows
    // and their share of the sum; the sum is doubled below instead. Widths of 0.5 m with 4, 6, 6,
    // 4 cm2/m give 10, doubled 20 cm2.
    for (int i = 5; i <= 8; ++i) {
        if (sy) y[static_cast<std::size_t>(2 * i - 1)] = 0.0f;
        if (sz) z[static_cast<std::size_t>(2 * i - 1)] = 0.0f;
    }
    float s1 = 0.0f, s2 = 0.0f;
    for (std::size_t i = 0; i < 8; ++i) {
        const float ay = y[2 * i], wy = y[2 * i + 1], az = z[2 * i], wz = z[2 * i + 1];
        std::string zeile(80, ' ');
        bool geschrieben = false;
        if (wy > 0.0005f) {
            zeile = Schreibe(6, {ay, ay * wy, wy});
            geschrieben = true;
        }
        // The right half starts at column 40. When the left direction has no row here, the line is
        // still blank there and the columns keep their places.
        if (wz > 0.0005f) {
            zeile.replace(39, 41, Schreibe(7, {az, az * wz, wz}).substr(0, 41));
            geschrieben = true;
        }
        if (geschrieben) Zeile1(zeile);
        // A narrow region still counts in the sum.
        s1 += ay * wy;
        s2 += az * wz;
    }
    Satz(15, 0);
    Leer();
    if (sy) s1 *= 2.0f;
    if (sz) s2 *= 2.0f;
    const std::string cap = T(4);
    Zeile1(Schreibe(5, {std::string_view(cap), s1, s2}));
}

}  // namespace

void Fundav() {
    const Ergebnisse E = Ergebnisse_lesen();
    Maske(28);
    if (W(42) == 1 || W(42) == 3) {
        if (W(1) == 2) {
            Buegel();
            Maske(28);
        }
        if (!Stuetze_mittig() && W(1) >= 4) Maxima(E);
        Bereichstabelle(E);
    }
    if (W(49) != 1) return;
    // The drawing gets the regions as stored, not as the symmetry rule cleared them.
    Bereiche y = Bereiche_lesen(112), z = Bereiche_lesen(111);
    const Array1<float, 59>& R = grfgeo().RFDM;
    // The larger side decides the scale, so that the footing fits into 120 by 90 units: sides of 2
    // and 1.8 m give min(60, 50) = 50. Sides of zero are caught in Podory.
    float S = std::min(120.0f / R[1], 90.0f / R[2]);
    Satz(9, 25);
    int st = 0;
    Ausmzl(6, st);
    // Leaves the page at once; Funda catches it, takes over the status and still closes the unit.
    if (st != 0) throw Abbruch{st};
    std::string name;
    float xc = 120.0f, yc = 90.0f;
    Podory(xc, yc, S, 1, y, z, name);
    Mw_zeilz(25, name);
}

namespace {

// Copies the bit pattern instead of converting the number: 1.0 becomes 1065353216, not 1. The
// records are integer words that carry the floats unchanged.
std::int32_t Wort(float x) {
    std::int32_t w;
    std::memcpy(&w, &x, 4);
    return w;
}

}  // namespace

int Scherg(int& step) {
    int istat = 0;
    Openan(kResultUnit, istat, 5, "ARB10", kUnknown, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    Array1<std::int32_t, 20> b;
    int st = 0;
    // step is set before the result is tested, so after a failure it names the record that could
    // not be written.
    const auto satz = [&](int anzahl, int schritt) {
        st = rnfxchg::BS03(anzahl, 9, b.data(), 80);
        step = schritt;
        return st == 0;
    };
    // The region records hold each pair as width, reinforcement.
    const std::pair<int, int> regionen[] = {{112, 1}, {111, 3}};
    for (const auto& [item, code] : regionen) {
        const Bereiche r = Bereiche_lesen(item);
        b[1] = 1;
        b[2] = 1;
        b[3] = code;
        b[4] = 8;
        for (int i = 1; i <= 8; ++i) {
            // Words 1 to 4 are the head; region 1 fills words 5 and 6, region 8 words 19 and 20,
            // the end of the record.
            b[3 + 2 * i] = Wort(r[static_cast<std::size_t>(2 * i - 1)]);
            b[4 + 2 * i] = Wort(r[static_cast<std::size_t>(2 * i - 2)]);
        }
        if (!satz(20, item == 112 ? 11 : 12)) return st;
    }
    // Items 113-125, a record each: items 120-123 hold reinforcement, laying width and
    // go out as width, reinforcement.
    for (int item = 113; item <= 125; ++item) {
        std::array<float, 2> v{};
        Posten_lesen(item, std::span<float>(v.data(), item <= 119 ? 1 : 2));
        const bool getauscht = item >= 120 && item <= 123;
        b[1] = 1;
        b[2] = 1;
        // The codes run on from the region records: item 113 gets 5, item 125 gets 17.
        b[3] = item - 108;
        b[4] = 1;
        // Items up to 119 have one value, which goes into word 6 behind a zero.
        b[5] = item <= 119 ? 0 : Wort(getauscht ? v[1] : v[0]);
        b[6] = Wort(item <= 119 ? v[0] : getauscht ? v[0] : v[1]);
        if (!satz(6, item - 100)) return st;
    }
    int cst = 0;
    Closan(kResultUnit, cst);
    return 0;
}

}  // namespace orv::footing
