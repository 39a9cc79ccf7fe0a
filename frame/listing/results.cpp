// The result listing of one combination from ARB8, with the shear panels of arb9.
#include "frame/calc/portm.h"
#include "frame/listing/bilder.h"
#include "frame/listing/portl3.h"
#include "frame/listing/zeilen.h"
#include "masklib/screen/masks.h"
#include "frame/calc/nilthp.h"
#include "masklib/services/listing.h"
#include "platform/io/units.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace orv::frame {

using namespace orv::mask;
using namespace orv::frame::zeilen;

namespace {

// The listing options. 98, 99 and 100 switch the tables of Verschiebungen, Schnittgroessen and
// Reaktionen; 102, 103 and 104 switch on the Auskno filter for the same three. A value of 2 in
// option 1 adds the load factor to headings and tables.
int GV(int k) { return portm().gv[k]; }

// One 80-byte record of a result file.
struct Rec {
    std::string b;
    std::string tag() const { return b.substr(0, 2); }
    // Offsets count from 0 and follow the two-character tag, so the first integer is at 2 and the
    // next at 6. The copy is needed because these places are not aligned.
    std::int32_t i(std::size_t at) const {
        std::int32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    double r(std::size_t at) const {
        double v = 0;
        std::memcpy(&v, b.data() + at, 8);
        return v;
    }
    std::string t(std::size_t at, std::size_t n) const { return b.substr(at, n); }
};

// Throws through Portma, which catches just Abbruch, up to Ergebnisse, where the text becomes the
// returned message. Code after a call can rely on the check having held.
[[noreturn]] void Kaputt(const Ergebnisdatei& d, int satz, const std::string& was) {
    throw Ergebnisfehler{"Die Ergebnisdatei " + d.name + " ist beschädigt oder unvollständig: Satz " +
                         std::to_string(satz) + " " + was + "."};
}

// Returns a record of at least 80 bytes or does not return. It leaves d.satz alone: the caller
// moves the counter on, which lets Ablauf look at a tag before a handler reads the same record.
Rec Lesen(const Ergebnisdatei& d, int satz) {
    if (satz < 1) Kaputt(d, satz, "liegt vor dem Anfang der Datei");
    Rec s;
    const io::IoResult r = io::read_record(d.kanal, satz, s.b);
    if (!r.ok()) Kaputt(d, satz, "kann nicht gelesen werden (" + r.message() + ")");
    if (s.b.size() < 80) Kaputt(d, satz, "ist zu kurz");
    return s;
}

// The pair of the combination at the buffer position.
int Paarwort(const Ergebnisdatei& d, int k) {
    // Offset 0 would be the start record of the combination, offset 1 is its end record, the place
    // where the walk stops.
    const int pos = d.puffer[0] + k;
    if (pos < 1 || pos > 20) Kaputt(d, d.indexsatz, "hat keine Stelle " + std::to_string(pos));
    return d.puffer[static_cast<std::size_t>(pos)];
}

// Moves the buffer position on by one pair, and to the next index record after ten.
void Weiter(Ergebnisdatei& d, int kombination) {
    d.puffer[0] += 2;
    // Ten pairs take the position from 1 to 21, and the next index record then starts again at 1.
    // After the last combination there is no wrap, since no further pair will be read.
    if (kombination < portl3_lauf().kombinationen && d.puffer[0] > 20) {
        ++d.indexsatz;
        d.puffer[0] = 1;
    }
}

// The combination number of a start record at the counter; the counter moves on.
int Anfang(Ergebnisdatei& d) {
    const Rec s = Lesen(d, d.satz);
    // The mark has 27 characters including its last blank, so the number follows at offset 27.
    if (s.t(0, 27) != "ANFANG DER KOMBINATION NR. ") Kaputt(d, d.satz, "ist kein Anfang einer Kombination");
    ++d.satz;
    return s.i(27);
}

void Gelenkmarke(const Rec& s) {
    auto& g = portl3_lauf().gelenke;
    const int stab = s.i(2);
    // Builds a code for the two member ends from the values above 999: 1 for the first end, 2 for
    // the second, 3 for both. An unmarked member with 1001 at offset 6 and 1002 at offset 34 gets
    // 1 + 2 = 3.
    if (s.i(6) > 999) g[stab] = 1;
    if (s.i(34) > 999) g[stab] += 2;
}

// Walks the records of one combination. Ablauf looks at the tag and calls a handler, which reads
// from d.satz and moves it on. Each handler must consume at least one record, or the loop in
// Ablauf would not end.
struct Kombination {
    Ergebnisdatei& d;
    int ende = 0;
    int schritt = 0;       // remembered yield-condition step
    double faktor = 0.0;   // and its load factor
    // Set by an error record; Portma then leaves out the pictures of this combination.
    bool fehler = false;
    int knoten = 0;        // counts announced by the last load step
    int staebe = 0;

    std::string naechster() const { return Lesen(d, d.satz).tag(); }

    void Fehlersatz() {
        const Rec s = Lesen(d, d.satz);
        ++d.satz;
        fehler = true;
        // All five fields are read whatever the code is; the code decides which of them are
        // printed.
        const int code = s.i(2), a = s.i(6), b = s.i(10);
        const double x = s.r(14), y = s.r(22);
        Maske(170);
        Leer();
        Satz(9, code == 1 || code == 2 || code == 5 || code == 6 ? 3 : 4);
        Titel(6, Text(1));
        Leer();
        switch (code) {
        case 1:
        case 2: Txtsch(code + 1); break;
        case 3:
            Zeile(4, {a});
            Txtsch(5);
            break;
        case 4:
            Zeile(10, {a, b});
            Zeile(11, {x});
            break;
        case 5: Zeile(12, {a}); break;
        case 6: Zeile(13, {a}); break;
        case 201:
        case 202:
            // Each of these codes has its own pair of format lines: 201 gives 6 and 7, 202 gives 8
            // and 9.
            Zeile(2 * code - 396, {a, b});
            Zeile(2 * code - 395, {x, y});
            break;
        default: break;
        }
    }

    void Fliessen() {
        const Rec s = Lesen(d, d.satz);
        ++d.satz;
        Maske(150);
        const int st = s.i(2);
        const double lf = s.r(6);
        // The heading is repeated only when the step or its load factor changes, so consecutive
        // records of one step form a single block. The factor is compared with a tolerance because
        // it is a real number.
        if (st != schritt || std::abs(lf - faktor) >= 1.0e-6) {
            Leer();
            Satz(9, 2);
            if (GV(1) == 2) Zeile(1, {lf, st});
            else Zeile(3, {st});
            schritt = st;
            faktor = lf;
        }
        Zeile(2, {s.i(14), s.i(18), s.r(22), s.r(30)});
    }

    void Drehwinkel() {
        Maske(160);
        for (;;) {
            const Rec s = Lesen(d, d.satz);
            const std::string tag = s.tag();
            // The first record with another tag ends the block and stays unread for Ablauf. Tags
            // beginning with P that have no branch below are consumed without a line.
            if (tag[0] != 'P') return;
            ++d.satz;
            if (tag == "PL") {
                Leer();
                Satz(9, 2);
                if (GV(1) == 2) Zeile(1, {s.r(2)});
                else Txtsch(6);
                Txtsch(2);
            } else if (tag == "P1" || tag == "P3") {
                Zeile(5, {s.i(2), s.i(6), s.r(10), s.r(18), s.r(26), s.r(34)});
            } else if (tag == "P2" || tag == "P4") {
                Zeile(4, {s.i(2), s.i(6)});
            }
        }
    }

    // Passes over a deselected step; its member records still mark the hinges.
    void Ueberspringen() {
        for (;;) {
            const Rec s = Lesen(d, d.satz);
            const std::string tag = s.tag();
            // These tags stop the skipping without being consumed, so Ablauf handles the next step
            // or yield record itself.
            if (tag == "AL" || tag == "EN" || tag == "FU") return;
            if (tag[0] == 'S') Gelenkmarke(s);
            ++d.satz;
        }
    }

    void Laststufe() {
        // Each load step starts with no hinge marks, so after the walk they describe the last
        // step, not a sum over the steps.
        portl3_lauf().gelenke.clear();
        const Rec s = Lesen(d, d.satz);
        ++d.satz;
        const int st = s.i(2);
        const double lf = s.r(6);
        // The counts are stored before any early return, because the table handlers need them to
        // find their way through the records even when no heading is printed.
        knoten = s.i(14);
        staebe = s.i(18);
        if (GV(98) == 0 && GV(99) == 0 && GV(100) == 0) return;
        if (GV(101) == 1) {
            const PORTM& g = portm();
            for (int k = 1; k <= std::min(g.gv[88], kStufen); ++k) {
                // Recomputes the load factor of step k from start and increment: with 0.5 and
                // 0.25, k = 3 gives 1.0. A record with factor 1.0004 matches within 0.001, and the
                // first match decides. A factor that matches no step is listed.
                const float stufe = g.gr[3] + static_cast<float>(k - 1) * g.gr[4];
                if (std::abs(static_cast<double>(stufe) - lf) < 0.001) {
                    if (portm2().stufe[k] != 'J') {
                        Ueberspringen();
                        return;
                    }
                    break;
                }
            }
        }
        Maske(100);
        Schreibe(3, {st});
        const std::string kopf = Puffer();
        Leer();
        Satz(9, GV(1) == 2 ? 4 : 6);
        Titel(42, kopf);
        if (GV(1) == 2) {
            Leer();
            Zeile(5, {lf});
        }
    }

    void Verschiebungen() {
        if (GV(98) == 0) {
            // A count beyond the file makes the next read fail, naming the record.
            d.satz = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(d.satz) + knoten));
            return;
        }
        Maske(110);
        Leer();
        if (GV(1) == 2) Satz(9, 4);
        Spaltenkopf({1, 2});
        for (int k = 1; k <= knoten; ++k) {
            const Rec s = Lesen(d, d.satz);
            ++d.satz;
            int weg = 0;
            if (GV(102) == 1) Auskno(s.i(2), weg, 1, GV(70));
            // The third value is printed with its sign reversed; Reaktionen reverses the first two
            // instead.
            if (weg == 0) Zeile(5, {s.i(2), s.r(6), s.r(14), -s.r(22)});
        }
        Satz(15, 0);
    }

    void Reaktionen() {
        if (GV(100) == 0) {
            while (naechster() == "RE") ++d.satz;
            return;
        }
        Maske(120);
        Leer();
        Satz(9, 4);
        Spaltenkopf({1, 2});
        const int vorher = d.satz;
        bool zu = false;
        for (int k = 1; k <= knoten; ++k) {
            const Rec s = Lesen(d, d.satz);
            // There may be fewer reactions than announced nodes. The table is closed at the first
            // foreign record, which stays unread, and the flag prevents a second closing record.
            if (s.tag() != "RE") {
                Satz(15, 0);
                Leer();
                zu = true;
                break;
            }
            int weg = 0;
            if (GV(104) == 1) Auskno(s.i(2), weg, 3, GV(72));
            if (weg == 0) Zeile(5, {s.i(2), -s.r(6), -s.r(14), s.r(22)});
            ++d.satz;
        }
        if (!zu) Satz(15, 0);
        // A step that announced no nodes cannot hold its reactions: they are passed
        // over, so that the walk always moves on.
        if (d.satz == vorher) ++d.satz;
    }

    void Schnittgroessen() {
        // Even with the table switched off the member records are read one by one, since
        // Gelenkmarke needs them.
        const bool kopf = GV(99) != 0;
        if (kopf) {
            Maske(130);
            Leer();
            Satz(9, 4);
            Spaltenkopf({1, 2});
        }
        const int vorher = d.satz;
        bool zu = false;
        for (int k = 1; k <= staebe; ++k) {
            const Rec s = Lesen(d, d.satz);
            const std::string tag = s.tag();
            if (tag[0] != 'S') {
                if (kopf) {
                    Satz(15, 0);
                    Leer();
                }
                zu = true;
                break;
            }
            int weg = 0;
            if (GV(103) == 1) Auskno(s.i(2), weg, 2, GV(71));
            const bool gelistet = GV(99) == 1 && (GV(103) == 0 || (GV(103) == 1 && weg == 0));
            if (gelistet) {
                Zeile(8, {s.i(2), s.i(6), s.r(10), s.r(18), s.r(26)});
                if (tag == "S2")
                    Zeile(10, {s.i(34), s.r(38), s.r(46), s.r(54), s.r(62), s.r(70)});
                else if (tag == "S1" || tag == "S3" || tag == "S4")
                    Zeile(8 + (tag[1] - '0'), {s.i(34), s.r(38), s.r(46), s.r(54)});
            }
            ++d.satz;
            // Marks the hinges of members hidden by the filter too, so the marks do not depend on
            // what is printed.
            Gelenkmarke(s);
        }
        if (!zu && kopf) {
            Satz(15, 0);
            Leer();
            Satz(9, 2);
            Txtsch(13);
            Txtsch(14);
        }
        // With no announced members the loop reads nothing; one record is consumed here, still
        // marked, so that Ablauf moves on.
        if (d.satz == vorher) {
            Gelenkmarke(Lesen(d, d.satz));
            ++d.satz;
        }
    }

    void Ablauf() {
        // The walk stops only when the counter equals the end record exactly, so a handler must
        // leave that record unread. A KN record with no announced nodes goes to the last branch,
        // because Verschiebungen would not move the counter for it.
        while (d.satz != ende) {
            const std::string tag = naechster();
            if (tag == "ER") Fehlersatz();
            else if (tag == "FU") Fliessen();
            else if (tag[0] == 'P') Drehwinkel();
            else if (tag == "AL") Laststufe();
            else if (tag == "KN" && knoten > 0) Verschiebungen();
            else if (tag == "RE") Reaktionen();
            else if (tag[0] == 'S') Schnittgroessen();
            else ++d.satz;
        }
    }
};

void Schubfelder(Ergebnisdatei& d) {
    // Reads the start record and moves behind it; the number is kept for Weiter at the end.
    const int nummer = Anfang(d);
    const int ende = Paarwort(d, 1);
    const bool mitfaktor = GV(1) == 2;
    while (d.satz != ende) {
        const std::string tag = Lesen(d, d.satz).tag();
        if (tag[0] == 'B') {
            Maske(mitfaktor ? 220 : 225);
            Leer();
            Satz(9, mitfaktor ? 17 : 16);
            Titel(27, Text(1));
            Txtsch(2);
            Leer();
            Txtscm(11, mitfaktor ? 19 : 18);
            Leer();
            Spaltenkopf({3, 4});
            for (;;) {
                const Rec s = Lesen(d, d.satz);
                const std::string t = s.tag();
                if (t[0] != 'B') break;
                ++d.satz;
                const int n = s.i(2);
                double x[9] = {};
                // Eight reals of 8 bytes from offset 10, the last at 66, end exactly where the
                // four-character text at 74 begins. Element 0 stays unused so that the indices
                // match the numbering from 1.
                for (int k = 1; k <= 8; ++k) x[k] = s.r(10 + 8 * static_cast<std::size_t>(k - 1));
                const std::string art = s.t(74, 4);
                const std::string_view a(art);
                if (mitfaktor) {
                    if (t == "B1") Zeile(7, {n, x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], a});
                    else if (t == "B2") Zeile(8, {x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], a});
                    else if (t == "B3") Zeile(9, {n, x[1], x[2], x[3], x[4], x[5], x[7]});
                    else if (t == "B4") Zeile(10, {x[1], x[2], x[3], x[4], x[5], x[7]});
                } else {
                    // Without the load factor column the first value is left out and the rest keep
                    // their order. B2 and B4 print no number in front, and B3 and B4 also omit
                    // values 6 and 8.
                    if (t == "B1") Zeile(7, {n, x[2], x[3], x[4], x[5], x[6], x[7], x[8], a});
                    else if (t == "B2") Zeile(8, {x[2], x[3], x[4], x[5], x[6], x[7], x[8], a});
                    else if (t == "B3") Zeile(9, {n, x[2], x[3], x[4], x[5], x[7]});
                    else if (t == "B4") Zeile(10, {x[2], x[3], x[4], x[5], x[7]});
                }
            }
            Satz(15, 0);
        } else if (tag == "NS") {
            Maske(210);
            Leer();
            Satz(9, 6);
            Txtsch(1);
            Leer();
            Spaltenkopf({2, 3});
            for (;;) {
                const Rec s = Lesen(d, d.satz);
                if (s.tag() != "NS") break;
                const int n = s.i(2);
                // Checked before the count sizes the vector and drives the reads; with 11 values
                // the last integer ends at byte 50 of the record.
                if (n < 0 || n > 11) Kaputt(d, d.satz, "zählt " + std::to_string(n) + " Werte (höchstens 11)");
                ++d.satz;
                std::vector<std::int32_t> v(static_cast<std::size_t>(n));
                for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k - 1)] = s.i(6 + 4 * static_cast<std::size_t>(k - 1));
                Schreibe(5, {std::span<const std::int32_t>(v)});
                std::string& p = Puffer();
                for (int k = 1; k <= n; ++k) {
                    if (v[static_cast<std::size_t>(k - 1)] != 0) continue;
                    // A zero is shown as an empty field: five columns from the value's start
                    // column are blanked. A start at column 12 clears columns 12 to 16, which are
                    // buffer elements 11 to 15. This must happen between Schreibe and Drucke, so
                    // Zeile cannot be used.
                    const int c = mskpar(k + 3);
                    for (int j = c; j < c + 5; ++j)
                        if (j >= 1 && j <= 80) p[static_cast<std::size_t>(j - 1)] = ' ';
                }
                Drucke();
            }
            Satz(15, 0);
        } else {
            ++d.satz;
        }
    }
    // Moves the index of this file on separately, so that it keeps pace with the one Portma
    // advances for arb8.
    Weiter(d, nummer);
}

}  // namespace

Portl3Lauf& portl3_lauf() {
    // One instance for the whole program, handed out by reference: Ergebnisteil sets it up, and
    // the index and hinge code here changes it.
    static Portl3Lauf l;
    return l;
}

void Index_lesen(Ergebnisdatei& d) {
    const Rec s = Lesen(d, d.indexsatz);
    // Twenty 4-byte integers fill the 80-byte record exactly, the last one at offset 76.
    for (int k = 1; k <= 20; ++k) d.puffer[static_cast<std::size_t>(k)] = s.i(4 * static_cast<std::size_t>(k - 1));
}

// The result is 0 for a number to be listed and 1 for one to be suppressed. Each row gives start,
// increment and end: 10, 5, 30 lists 10, 15, 20, 25 and 30 but not 12. With an increment of 0 just
// the start counts, and with no rows every number is suppressed.
void Auskno(int nummer, int& unterdruecken, int art, int zeilen) {
    unterdruecken = 0;
    const std::int16_t n = static_cast<std::int16_t>(nummer);
    if (art < 1 || art > 3) {
        unterdruecken = 1;
        return;
    }
    const auto& g = portm2().gruppe[art];
    for (int a = 1; a <= std::min(zeilen, 100); ++a) {
        const int start = g(1, a), inc = g(2, a), end = g(3, a);
        if (n == start) return;
        if (inc > 0 && n > start && n <= end && (n - start) % inc == 0) return;
    }
    unterdruecken = 1;
}

// The caller must have set d.satz to the start record and the index buffer to the matching pair.
// Mask and line failures come back in status, while a damaged result file leaves as
// Ergebnisfehler.
void Portma(int& status, int ort1, int ort2, double wert, bool massgebend) {
    status = 0;
    Portl3Lauf& lauf = portl3_lauf();
    Ergebnisdatei& d = lauf.arb8;
    try {
        Satz(23, 2);
        const int nummer = Anfang(d);
        std::string zweite;
        if (massgebend) {
            zweite = "Massgebende  Kombination";
        } else {
            io::write_internal(zweite, "('Kombination Nr. ',I4)", {nummer});
        }
        zweite.resize(25, ' ');
        frame::Berwi0("Formatierung Ausgabedaten", zweite);
        Satz(2, 7);
        Maske(180);
        Schreibe(massgebend ? 2 : 1, {nummer});
        Titel(massgebend ? 32 : 22, Puffer());
        Leer();
        if (massgebend) {
            Zeile(4, {wert, ort1, ort2});
            Zeile(5, {wert + 1.0});
        }
        Kombination k{d};
        k.ende = Paarwort(d, 1);
        k.Ablauf();
        if (GV(108) == 1 && !k.fehler) {
            Winini(0, 0, 0, 0, 3);
            Bilddatei bild;
            int st = 0;
            Portmz4(st, bild);
            if (st == 0) Portmz5(st, bild);
            // kKeinBild counts as a normal outcome; any other nonzero status goes to the catch
            // below.
            if (st != 0 && st != kKeinBild) throw Abbruch{st};
        }
        // Not reached after an Abbruch, which does no harm: the nonzero status makes Ergebnisse
        // stop before the next index pair is needed.
        Weiter(d, nummer);
        if (lauf.knotenpruefung) Schubfelder(lauf.arb9);
        Satz(2, 0);
    } catch (const Abbruch& a) {
        status = a.status;
    }
}

}  // namespace orv::frame
