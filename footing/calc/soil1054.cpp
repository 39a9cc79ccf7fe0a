/*
 * Finds the permissible soil pressure of DIN 1054 for one load case and leaves it in BV[37].
 * fun272 checks its input, reads the tables from FDATA2, interpolates them by width and depth, and
 * applies raises, reductions and a depth surcharge. A broken rule comes back as a status of 1 to
 * 3, which Din1054m turns into a listing line; input outside the tables goes to stop_run and
 * leaves BV[37] as it was. BV[110] to BV[116] and the loads must be filled beforehand.
 */
#include "footing/calc/blocks.h"
#include "footing/calc/wordstore.h"

#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace orv::footing {

namespace {

// Working table: rows the widths 0.5 .. 5.5 m, columns the depths 0.5 .. 2.0 m and
// a copy of the last depth, so that depths beyond it look up flat.
using Tafel = Array2<float, 11, 5>;

PageFlushHook& page_flush_hook() {
    static PageFlushHook h;
    return h;
}

float aint(float x) { return std::trunc(x); }

std::string zahl(float x, const char* fmt = "%.3f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, static_cast<double>(x));
    return buf;
}

// The table codes of the input: 1.0, 1.2, 2.0, 3.0 and n.k with soil n 4..6 and
// consistency k 1..3.
bool code_bekannt(float code) {
    if (!std::isfinite(code)) return false;
    const float n = aint(code);
    // Rounding, not truncation, finds the tenth: 4.2f minus 4 is slightly under 0.2, so ten times
    // it would truncate to 1, while lround gives 2.
    const long k = std::lround(10.0f * (code - n));
    if (n == 1.0f) return k == 0 || k == 2;
    if (n == 2.0f || n == 3.0f) return k == 0;
    return n >= 4.0f && n <= 6.0f && k >= 1 && k <= 3;
}

// Reads the next block of 4 x 11 values, column by column; false (and the run stopped)
// when the file ends early or holds no number.
bool block_lesen(Tafel& T, int& gelesen) {
    for (int spalte = 1; spalte <= 4; ++spalte)
        for (int zeile = 1; zeile <= 11; ++zeile) {
            float v = 0.0f;
            const io::IoResult r = io::read(kFdata2Unit, "(G15.7)", {v});
            // Counted across all blocks and before the test, so the message names the position in
            // the file: the first value of the second block is number 45.
            ++gelesen;
            if (!r.ok() || !std::isfinite(v)) {
                stop_run("FDATA2: Wert " + std::to_string(gelesen) +
                         (r.eof() ? " fehlt" : " ist keine Zahl") +
                         " (die Datei muss 132 Zahlen enthalten, eine je Zeile)");
                return false;
            }
            T(zeile, spalte) = v;
        }
    return true;
}

void kopie_letzte_tiefe(Tafel& T) {
    for (int zeile = 1; zeile <= 11; ++zeile) T(zeile, 5) = T(zeile, 4);
}

float nachschlagen(const Tafel& T, float b, float t) {
    const float tr = aint(2.0f * t) * 0.5f;
    float br = aint(2.0f * b) * 0.5f;
    int K = static_cast<int>(std::lround(br / 0.5f));
    // Below the first width the first interval goes on, as in the pre-design.
    if (K < 1) {
        K = 1;
        br = 0.5f;
    }
    int L = static_cast<int>(std::lround(tr / 0.5f));
    if (L > 4) L = 4;
    const float p1 = T(K, L) + (t - tr) * (T(K, L + 1) - T(K, L)) / 0.5f;
    const float p2 = T(K + 1, L) + (t - tr) * (T(K + 1, L + 1) - T(K + 1, L)) / 0.5f;
    return p1 + (b - br) * (p2 - p1) / 0.5f;
}

// The load factor of table 2 for the ratio r of horizontal to vertical load: none is
// left once the horizontal load reaches the vertical one.
float ohne_umkehr(float faktor, float r) { return r >= 1.0f || faktor < 0.0f ? 0.0f : faktor; }

}  // namespace

void set_page_flush_hook(PageFlushHook hook) { page_flush_hook() = std::move(hook); }

void fun272(float b1, float b1r, float b2, float b2r, float mode, float loadCase, Rechenwerte& BV, float extraLoad,
            int& status) {
    if (std::lround(mode) != 1) return;
    const long i = std::lround(loadCase);
    const float w[5] = {0.0f, b1, b1r, b2, b2r};
    float b = w[1];
    int nmin = 1;
    for (int n = 1; n <= 4; ++n)
        if (w[n] <= b) {
            // On equal widths the later one wins; nmin above 2 means a width of the second pair
            // governs, and the load direction is picked from that further down.
            b = w[n];
            nmin = n;
        }
    const float t = BV[114];
    const float code = BV[110];
    if (i < 1 || i > 4) {
        stop_run("DIN 1054: Lastfall " + std::to_string(i) + " ausserhalb von 1 bis 4");
        return;
    }
    // Written as a negation so that a NaN is refused as well.
    if (!(b < 5.5f)) {
        stop_run("DIN 1054: kleinste Fundamentbreite b = " + zahl(b) +
                 " m liegt ausserhalb der Tafeln (zulaessig: unter 5.5 m)");
        return;
    }
    if (!(t >= 0.5f)) {
        stop_run("DIN 1054: Einbindetiefe t = " + zahl(t) + " m liegt ausserhalb der Tafeln (zulaessig: ab 0.5 m)");
        return;
    }
    if (!code_bekannt(code)) {
        stop_run("DIN 1054: Tabelle " + zahl(code, "%.1f") +
                 " unbekannt (zulaessig: 1.0, 1.2, 2.0, 3.0, 4.1 bis 4.3, 5.1 bis 5.3, 6.1 bis 6.3)");
        return;
    }

    if (page_flush_hook())
        page_flush_hook()();
    else
        L44fls();
    if (io::is_open(kStoreUnit)) io::close(kStoreUnit);
    int istat = 0;
    mask::Openan(kFdata2Unit, istat, 6, "FDATA2", mask::kOld, mask::kFormatted, mask::kSequential, 0, 3);
    if (!io::is_open(kFdata2Unit)) return;  // reported by the OPEN routine
    // A caller may hold the file open already; the tables start at its first line.
    io::rewind(kFdata2Unit);
    Tafel A, B;
    int gelesen = 0;
    bool gut = block_lesen(A, gelesen) && block_lesen(B, gelesen);
    // For codes from 3 on, the third block replaces the second in B, and the branch below then
    // rebuilds A from it.
    const long nc = std::lround(code);
    if (gut && nc > 2) gut = block_lesen(B, gelesen);
    io::close(kFdata2Unit);
    if (!gut) return;

    BV[37] = 5000.0f;
    const long k = std::lround(10.0f * (code - aint(code)));
    status = 0;
    kopie_letzte_tiefe(A);
    kopie_letzte_tiefe(B);
    float ZUS = 0.0f;
    if (t > 2.0f) ZUS = (t - 2.0f) * BV[113];
    const float V = BV[9 + i] + extraLoad;

    if (code > 2.0f) {
        // Row of the soil block: 3.0 takes row 1, 4.1 row 2, 4.3 row 4, 5.1 row 5 and 6.3 row 10.
        const long r = nc == 3 ? 1 : std::lround(3.0f * (aint(code) - 4.0f) + std::round(10.0f * (code - aint(code))) + 1.0f);
        for (int j = 1; j <= 4; ++j) {
            // The value holds up to 2.0 m width and then drops by a twentieth per 0.5 m: row 11
            // gets 0.65 v.
            const float v = B(static_cast<int>(r), j);
            for (int zeile = 1; zeile <= 11; ++zeile)
                A(zeile, j) = zeile <= 4 ? v : v - static_cast<float>(zeile - 4) * v / 20.0f;
        }
        kopie_letzte_tiefe(A);
        const float sigma = nachschlagen(A, b, t);
        const float H = std::fmax(std::fabs(BV[39 + i]), std::fabs(BV[13 + i]));
        if (H / V > 0.25f) status = 3;
        BV[37] = BV[112] * sigma + ZUS;
        return;
    }

    // Raises add up instead of multiplying: BV[112] = 1.2 and BV[111] = 1.1 give f = 0.3, a factor
    // of 1.3. The surcharge ZUS is added last and is not scaled. Only table 2 can set status.
    auto mit_faktoren = [&](const Tafel& T, int tafel) {
        const float sigma = nachschlagen(T, b, t);
        float f = 0.0f;
        const bool schmal = tafel == 2 ? 0.6f * b > t : (b <= 1.0f && 0.6f * b > t);
        if (!schmal) f += BV[112] - 1.0f;
        f += BV[111] - 1.0f;
        float last = 1.0f;
        if (tafel == 2) {
            const float d = BV[116] - BV[114] - BV[115];
            float abstand = d;
            if (!(d >= -1e-6f)) {
                abstand = 0.0f;
                if (t <= 0.8f || t <= b) status = 2;
            }
            // The reduction fades from 0.4 at distance 0 to nothing at distance b; half of b
            // leaves 0.2.
            if (abstand <= b) f -= 0.4f * (1.0f - abstand / b);
            const float HA = std::fabs(BV[39 + i]);
            const float HB = std::fabs(BV[13 + i]);
            const float H = std::sqrt(HA * HA + HB * HB);
            // The square would grow again past H = V, so it is cut to zero there; H/V = 0.25 gives
            // 0.5625.
            last = ohne_umkehr((1.0f - H / V) * (1.0f - H / V), H / V);
            if (HB > 1.0f && HA < 1e-5f && 2.0f * b1r < b2r) last = ohne_umkehr(1.0f - HB / V, HB / V);
            if (HA > 1.0f && HB < 1e-5f && 2.0f * b2r < b1r) last = ohne_umkehr(1.0f - HA / V, HA / V);
            const float Hb = nmin > 2 ? HB : HA;
            if (t < 1.4f * b * Hb / V) status = 1;
        }
        return (f + 1.0f) * last * sigma + ZUS;
    };

    float sigma1 = 0.0f;
    if (nc != 2) {
        sigma1 = mit_faktoren(A, 1);
        BV[37] = sigma1;
    }
    if (nc == 1 && k == 0) return;
    const float sigma2 = mit_faktoren(B, 2);
    BV[37] = sigma2;
    if (nc == 2) return;
    // Code 1.2 uses both tables and keeps the smaller pressure.
    BV[37] = sigma1 >= sigma2 ? sigma2 : sigma1;
}

void Din1054m(int unit, int code) {
    switch (code) {
        case 2: io::write(unit, "('    DIN 1054 ABS. 4.2.1d (t < 0.8  BZW. ','t < b) NICHT EINGEHALTEN')"); break;
        case 3:
            io::write(unit, "('    DIN 1054 ABS. 4.2.2  (H : V > 1 : 4)',              ' NICHT EINGEHALTEN')");
            break;
        default: io::write(unit, "('    DIN 1054 ABS. 4.2.1c (t <1.4*b*H/V)',' NICHT EINGEHALTEN')"); break;
    }
}

}  // namespace orv::footing
