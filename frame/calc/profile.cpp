/*
 * Looks up sections by name in the direct-access profile library and derives their plastic section
 * forces. Fqlesen opens the library if it exists, lets Lese build a directory of usable groups,
 * searches these for each section of type P and, on a hit, copies the scaled profile values and
 * calls Pl_schn. The reading helpers hand back their I/O result, and Fqlesen turns a failed one
 * into a stop. Portml calls it for files of older layouts, on its private copies.
 */
#include "frame/calc/profile.h"

#include "frame/calc/stop.h"
#include "masklib/services/openan.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace orv::frame {

namespace {

// The library's own single-precision constants.
constexpr float kPi = 3.1415927f;
constexpr float kPiHalbe = 1.5707964f;

int Vorzeichen(float x) {
    // Values up to 1e-5 count as zero, so Pl_schn treats a flange with a tiny slope as parallel.
    if (std::fabs(x) <= 1e-5f) return 0;
    return x > 0 ? 1 : -1;
}

}  // namespace

io::IoResult Lese(int unit, QwVerzeichnis& v) {
    v = QwVerzeichnis{};
    Array1<std::int16_t, 2 * kBibGruppen> eintrag;  // start, count of entry 1, of 2 ...
    // The directory spans two records, 64 numbers in the first and 36 in the second. They are read
    // into one array so that entry e has its start at 2e - 1 and its count at 2e.
    io::IoResult r = io::read_unf(unit, 1, {std::span<std::int16_t>(eintrag.data(), 64)});
    if (r.ok()) r = io::read_unf(unit, 2, {std::span<std::int16_t>(eintrag.data() + 64, 36)});
    if (!r.ok()) return r;
    for (int e = 1; e <= kBibGruppen; ++e) {
        const int start = eintrag[2 * e - 1];
        if (start <= 0) continue;
        Chars<10> name;
        Array1<std::int16_t, 10> attr;
        r = io::read_unf(unit, start, {name.item(), attr});
        if (!r.ok()) return r;
        if (attr[1] != 1 || attr[3] != 1) continue;
        const int g = ++v.anzahl;
        v.start[g] = start;
        v.zahl[g] = eintrag[2 * e];
        v.name[g] = name;
    }
    return r;
}

io::IoResult Lese_name(int unit, int rec, Chars<16>& name) {
    return io::read_unf(unit, rec, {name.item()});
}

io::IoResult Lese_profil(int rec, int unit, Chars<16>& name, Profilwerte& p) {
    return io::read_unf(unit, rec, {name.item(), p});
}

Chars<16> Name_mit_blank(const Chars<16>& name) {
    Chars<16> out = name;
    for (int i = 1; i <= 16; ++i) {
        if (name(i) < '0' || name(i) > '9') continue;
        // Only the first digit gets a blank before it, and a sixteenth character drops out: IPE100
        // becomes IPE 100.
        out(i) = ' ';
        for (int j = i; j < 16; ++j) out(j + 1) = name(j);
        break;
    }
    return out;
}

io::IoResult Gruppen_attribut(int rec, int unit, int k, const QwVerzeichnis& v, int& attribut) {
    attribut = 0;
    for (int g = 1; g <= v.anzahl; ++g) {
        // The record at start holds the group's name and attributes; its profiles are the zahl
        // records after it. A record outside every group leaves the attribute 0 and counts as a
        // good read.
        if (rec <= v.start[g] || rec > v.start[g] + v.zahl[g]) continue;
        Chars<10> name;
        Array1<std::int16_t, 10> attr;
        const io::IoResult r = io::read_unf(unit, v.start[g], {name.item(), attr});
        if (r.ok() && k >= 1 && k <= 10) attribut = attr[k];
        return r;
    }
    return {};
}

void Pl_schn(int form, const Profilwerte& p, float fy, float g, int lage, float& npl,
             float& vpl, float& mpl) {
    npl = fy * 10000.0f * p[1] / g;
    if (lage == 0) vpl = fy * 10000.0f / std::sqrt(3.0f) * p[3] / g;
    if (lage == 90) vpl = fy * 10000.0f / std::sqrt(3.0f) * p[2] / g;
    // The library's searchable groups are all I-sections (shape kind 1).
    if (form != 1) return;

    const float b = p[13], h = p[14], s = p[15], t = p[16], r1 = p[17], r2 = p[18];
    const float a = p[20] / 100.0f;
    const float alpha = std::atan(a);
    const float c1 = t - b * a / 4.0f;
    const float c2 = (b - s) / 2.0f - (1.0f - std::sin(alpha)) * r1;
    // With slope 0, k is 0 and c3, c5 and y0 all equal t, so parts 2, 3 and 5 have no area.
    const float k = Vorzeichen(a) == 1 ? 1.0f : 0.0f;
    const float c3 = c1 - k * std::tan((kPiHalbe - alpha) / 2.0f) * r2;
    const float c4 = k * (1.0f - std::sin(alpha)) * r2;
    const float c5 = k * std::cos(alpha) * r2 + c3;
    const float y0 = std::tan(alpha) * c2 + c1;

    const float A[8] = {0.0f,
                        b * c3,
                        (b - 2.0f * r2) * (c5 - c3),
                        (b - 2.0f * c2) * (y0 - c5),
                        kPi * r2 * r2 / 2.0f,
                        (c2 - c4) * (y0 - c5),
                        r1 * r1 * 2.0f / 4.0f * 0.85840726f,
                        (h / 2.0f - y0) * s};
    float e[8];
    if (lage == 90) {
        e[1] = b / 2.0f;
        e[2] = (b - 2.0f * r2) / 2.0f;
        e[3] = (b - 2.0f * c2) / 2.0f;
        e[4] = b - 0.4244f * r2;
        e[5] = b / 2.0f - r2 - 2.0f * (c2 - c4) / 3.0f;
        e[6] = 0.2234f * r1 + s / 2.0f;
        e[7] = s / 4.0f;
    } else {
        e[1] = h / 2.0f - c3 / 2.0f;
        e[2] = h / 2.0f - c3 - (c5 - c3) / 2.0f;
        e[3] = h / 2.0f - c5 - (y0 - c5) / 2.0f;
        e[4] = h / 2.0f - c3 - 0.4244f * r2;
        e[5] = h / 2.0f - c5 - (y0 - c5) / 3.0f;
        e[6] = h / 2.0f - y0 - 0.2234f * r1;
        e[7] = (h / 2.0f - y0) / 2.0f;
    }
    float S = 0.0f;
    for (int i = 1; i <= 7; ++i) S += A[i] * e[i];
    // At lage 0, S covers half the section, hence the factor 2. With b = 10, h = 20, s = t = 1 and
    // no radii or slope, S = 10 * 9.5 + 9 * 4.5 = 135.5 and W = 271 before the limit below.
    float W = 2.0f * S;
    if (lage == 0 && W > 1.25f * p[8]) W = 1.25f * p[8];
    if (lage == 90 && W > 1.25f * p[9]) W = 1.25f * p[9];
    mpl = fy * 10000.0f * W / g;
}

// Row 1 counts upwards and row 2 downwards through 125 places: Mirpos(1, 3) = 3, Mirpos(2, 3) =
// 125 + 3 + 1 - 6 = 123.
int Mirpos(int i, int j) { return (i - 1) * 125 + j + (i - 1) - 2 * (i - 1) * j; }

int Fqlesen(PORTM& g, PORTM2& l) {
    int ist = 0;
    mask::Openan(kBibEinheit, ist, 12, kBibName, mask::kExists, mask::kUnformatted, mask::kDirect,
                 kBibSatz, 0);
    // The first call only asks whether the file exists. Without a library the sections stay as
    // they were, and this is no error.
    if (ist != 1) return 0;
    ist = 0;
    mask::Openan(kBibEinheit, ist, 12, kBibName, mask::kOld, mask::kUnformatted, mask::kDirect,
                 kBibSatz, 0);
    if (!io::is_open(kBibEinheit)) return 1;  // the open routine has ended the run

    auto gestoppt = [](const io::IoResult& r) {
        Stopp("Die Profilbibliothek " + std::string(kBibName) +
              " kann nicht gelesen werden: " + r.message());
        return 1;
    };
    QwVerzeichnis v;
    if (io::IoResult r = Lese(kBibEinheit, v); !r.ok()) return gestoppt(r);

    for (int k = 1; k <= g.gv[10]; ++k) {
        if (l.qtyp[k] == Chars<1>("A")) {
            l.qmass(1, k) = 30.0f;
            l.qmass(2, k) = 1.8f;
            l.qmass(3, k) = 1.62f;
            continue;
        }
        if (l.qtyp[k] != Chars<1>("P")) continue;
        for (int gr = 1; gr <= v.anzahl; ++gr) {
            int treffer = 0;
            Chars<16> name;
            for (int rec = v.start[gr] + 1; rec <= v.start[gr] + v.zahl[gr]; ++rec) {
                if (io::IoResult r = Lese_name(kBibEinheit, rec, name); !r.ok()) return gestoppt(r);
                // The second comparison finds a section written with a blank before its number
                // when the library stores the name without one.
                if (l.qname[k] == name || l.qname[k] == Name_mit_blank(name)) {
                    treffer = rec;
                    break;
                }
            }
            if (treffer == 0) continue;
            Profilwerte p;
            if (io::IoResult r = Lese_profil(treffer, kBibEinheit, name, p); !r.ok()) return gestoppt(r);
            l.qname[k] = name;
            l.qgruppe[k] = static_cast<std::int16_t>(gr);
            l.qw(2, k) = p[1] * 10000.0f;
            l.qmass(1, k) = p[14] * 100.0f;
            l.qmass(2, k) = p[15] * 100.0f;
            l.qmass(3, k) = p[16] * 100.0f;
            const bool quer = l.qlage[k] == 90;
            // A lage of 90 swaps the two values. The factor 1.0e8 is 100 to the fourth power, just
            // as the area takes 100 squared and the lengths take 100.
            l.qw(1, k) = (quer ? p[6] : p[5]) * 1.0e8f;
            l.qiz[k] = (quer ? p[5] : p[6]) * 1.0e8f;
            int form = 0;
            if (io::IoResult r = Gruppen_attribut(treffer, kBibEinheit, 3, v, form); !r.ok())
                return gestoppt(r);
            Pl_schn(form, p, g.gr[17], g.gr[8], l.qlage[k], l.qw(3, k), l.qw(4, k), l.qw(5, k));
            break;
        }
    }
    return 0;
}

int Fqlesen() { return Fqlesen(portm(), portm2()); }

}  // namespace orv::frame
