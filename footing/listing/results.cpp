// The result listing: the frame of the pages, the result check and its warnings.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <cmath>

namespace orv::footing {

using namespace orv::mask;

namespace {

// Leaves the listing at the mask or line it could not use; carries the status out.
struct Abbruch {
    int status;
};

std::int32_t W(int k) { return fundih().IFDM1[k]; }
bool aktiv(int k) { return W(19 + k) == 1; }

int& Gelesen() {
    static int n = 0;
    return n;
}
void Maske(int n) {
    Gelesen() = 0;
    const int st = rdmsk(kListenmasken, n);
    if (st != 0) throw Abbruch{st};
    Gelesen() = n;
}

void Satz(int typ, int subtyp) {
    int r = 0;
    Zeilzn(typ, subtyp, r, 1, " ");
}
void Leer() { Txtsch(0); }

// Format line n of the mask read last with the items, into an 80-character line.
std::string Schreibe(int n, std::initializer_list<io::OutItem> items) {
    std::string f = msktxt(n);
    f.erase(f.find_last_not_of(' ') + 1);
    std::string z;
    const int st = io::write_internal(z, f, items);
    if (st != io::IOS_OK) {
        kernutil::Error_Message(std::string(kListenmasken) + ", Maske " + std::to_string(Gelesen()) + ", Zeile " +
                                std::to_string(n) + ": die Formatzeile \"" + f +
                                "\" passt nicht zu ihren Werten (E/A-Status " + std::to_string(st) + ").");
        throw Abbruch{st};
    }
    z.resize(80, ' ');
    return z;
}

double gerundet(float v, double faktor, double zuschlag) {
    const double x = static_cast<double>(v) * faktor;
    return (v < 0.0f ? std::trunc(x - zuschlag) : std::trunc(x + zuschlag)) / faktor;
}

// The warning of a result-check code: codes 1 and 2 from fixed texts, 3 to 6 from
// mask 37.
void Warnung(int code) {
    const DobreBefund& b = dobre_befund();
    const auto setze = [](std::string& z, int spalte, const std::string& teil) { z.replace(spalte - 1, teil.size(), teil); };
    const auto f83 = [](float v) {
        std::string s;
        io::write_internal(s, "(f8.3)", {v});
        return s;
    };
    const std::string lf = std::to_string(b.lastfall).substr(0, 1);
    std::string z(80, ' ');
    if (code == 1) {
        setze(z, 1, "!!!  LF ");
        setze(z, 9, lf);
        setze(z, 10, " vorh. Ausmitte ");
        setze(z, 26, f83(b.vorhanden));
        setze(z, 34, " m > zul. Ausmitte ");
        setze(z, 53, f83(b.zulaessig));
        setze(z, 61, " m !!!");
        Fnwz7(66, z);
    } else if (code == 2) {
        setze(z, 19, "!!!  LF ");
        setze(z, 27, lf);
        setze(z, 28, "  TH.II. Ordnung  !!!");
        Fnwz7(66, z);
        z.assign(80, ' ');
        setze(z, 1, "   !!! vorh. Ausmitte ");
        setze(z, 23, f83(b.vorhanden));
        setze(z, 31, " m > zul. Ausmitte ");
        setze(z, 50, f83(b.zulaessig));
        setze(z, 58, " m !!!");
        Fnwz7(66, z);
    } else {
        Maske(37);
        Fnwz7(66, Schreibe(1, {io::chars(std::string_view(msktxt(code + 3)))}));
    }
}

// A design mark that failed in an active load case: the mark walk counts the active
// cases, since slot p holds the p-th active one.
bool Bemessung_versagt(const Ergebnisse& E) {
    int p = 0;
    for (int k = 1; k <= std::min(W(31), 4); ++k) {
        if (!aktiv(k)) continue;
        ++p;
        if (E(p, 42) == 0.0f || E(p, 41) == 0.0f) return true;
    }
    return false;
}

DobreBefund& befund() {
    static DobreBefund b;
    return b;
}

void Ergebnisseiten(Ergebnisse& E, int breite) {
    (void)breite;
    Satz(23, 2);
    if (W(31) == 1) {
        // The one-load-case pages are not part of this program yet.
    } else {
        Maske(12);
        Leer();
        Leer();
        Satz(9, 5);
        int st = 0;
        Ausmzl(4, st);
        if (st != 0) throw Abbruch{st};
        Maske(12);
        if (W(42) == 1 || W(42) == 3) {
            if (W(45) == 0) {
                const int code = Dobre();
                if (code != 0) {
                    Warnung(code);
                    return;
                }
            }
            if (Bemessung_versagt(E)) {
                Maske(37);
                Leer();
                Txtsch(11);
                Txtsch(12);
                Txtsch(13);
                return;
            }
        }
    }
    // The plan page comes with the reinforcement regions.
}

}  // namespace

float R2(float v) { return static_cast<float>(gerundet(v, 100.0, 0.501)); }
float R3(float v) { return static_cast<float>(gerundet(v, 1000.0, 0.5001)); }
float R2s(float v) { return static_cast<float>(gerundet(v, 100.0, 0.5001)); }

int aktive_lastfaelle() {
    int n = 0;
    for (int k = 1; k <= 4; ++k) n += aktiv(k) ? 1 : 0;
    return n;
}
int zeilenbreite(int aktive) { return aktive > 0 ? 26 + 10 * aktive : 0; }

bool Zerocol(const Ergebnisse& E, int j) {
    for (int k = 1; k <= 4; ++k)
        if (std::fabs(E(k, j)) >= 0.001f) return false;
    return true;
}
bool Zerofa(const Ergebnisse& E) { return Zerocol(E, 12) && Zerocol(E, 14) && Zerocol(E, 25) && Zerocol(E, 10); }
bool Zerofb(const Ergebnisse& E) { return Zerocol(E, 11) && Zerocol(E, 13) && Zerocol(E, 24) && Zerocol(E, 9); }

Ergebnisse Ergebnisse_lesen() {
    Ergebnisse E{};
    E.fill(0.0f);
    int istat = 0;
    Openan(kResultUnit, istat, 5, "ARB10", kUnknown, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    int found = 0, byte6 = 0, next = 0, r = 0, u = 0, p = 0, l = 0;
    std::string caption;
    Ergsuc(kResultUnit, found, byte6, next, 110, r, u, std::span<float>(E.data(), E.size()), p, l, caption);
    return E;
}

const DobreBefund& dobre_befund() { return befund(); }

int Dobre() { return Dobre(Ergebnisse_lesen()); }

int Dobre(const Ergebnisse& E) {
    DobreBefund& b = befund();
    b = DobreBefund{};
    const FDMLST& l = fdmlst();
    const int exz = W(30);
    int code = 0;
    int p = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        ++p;
        if (E(p, 89) == 0.0f && exz == 3) {
            if (E(p, 87) == 3.0f) code = 3;
            else if (E(p, 87) == 2.0f) code = 4;
        }
        if (exz == 2 && std::fabs(E(p, 6)) > std::fabs(E(p, 91))) {
            b = {k, E(p, 6), E(p, 91)};
            return 1;
        }
    }
    p = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        ++p;
        if (exz == 3 && E(p, 90) == 0.0f && (l.tabelle(6)(11, k) != 0.0f || l.tabelle(7)(11, k) != 0.0f)) {
            if (E(p, 88) == 3.0f) code = 5;
            else if (E(p, 88) == 2.0f) code = 6;
        }
        if (exz == 2 && std::fabs(E(p, 12)) > std::fabs(E(p, 92))) {
            b = {k, E(p, 12), E(p, 92)};
            return 2;
        }
    }
    return code;
}

void Funda(int unit, int& status) {
    status = 0;
    Ergebnisse E = Ergebnisse_lesen();
    try {
        Ergebnisseiten(E, zeilenbreite(aktive_lastfaelle()));
        Satz(2, 0);
    } catch (const Abbruch& a) {
        status = a.status;
    }
    Gelesen() = 0;
    int st = 0;
    Closan(unit, st);
    if (status == 0) status = st;
}

}  // namespace orv::footing
