/*
 * Reads and writes the frame input as a sequence of unformatted records whose lengths mostly
 * follow from the counts in the GV array of record 1. Each record is described once as a list of
 * pointers and lengths, and that list serves both directions. Portml reads into copies of the
 * three shared areas, checks counts and node ranges, raises older layouts step by step to version
 * 401 and replaces the areas only at the end; Portms and Portms_version write straight from them.
 * Reading and writing must keep the same record order, since no record carries a label.
 */
#include "frame/calc/portm.h"

#include "frame/calc/profile.h"
#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv::frame {

namespace {

// Texts go to the file as raw bytes with a pitch of N, so an array of Chars<N> must have no
// padding between its elements.
static_assert(sizeof(Chars<16>) == 16 && sizeof(Chars<2>) == 2 && sizeof(Chars<1>) == 1,
              "texts are packed without gaps");

PORTM& g_area() {
    static PORTM a;
    return a;
}
PORTM1& t_area() {
    static PORTM1 a;
    return a;
}
PORTM2& l_area() {
    static PORTM2 a;
    return a;
}

// The items of one record, for reading and for writing alike.
class Satz {
public:
    // Only the place and the length are kept, not the values. The area must outlive the Satz, and
    // the counts must be known when it is built: a count changed later does not alter the record.
    // A count of zero or below gives an empty item.
    template <typename T>
    void zahlen(T* p, long n) {
        const std::size_t k = n > 0 ? static_cast<std::size_t>(n) : 0;
        in_.emplace_back(std::span<T>(p, k));
        out_.emplace_back(std::span<T>(p, k));
    }
    template <typename T>
    void zahl(T& v) { zahlen(&v, 1); }
    template <std::size_t N>
    void texte(Chars<N>* p, long n) {
        const std::size_t k = n > 0 ? static_cast<std::size_t>(n) : 0;
        in_.emplace_back(io::texts(p->data(), k, N));
        out_.emplace_back(io::texts(p->data(), k, N));
    }
    void zeichen(char* p, long n) {
        const std::size_t k = n > 0 ? static_cast<std::size_t>(n) : 0;
        in_.emplace_back(io::texts(p, k, 1));
        out_.emplace_back(io::texts(p, k, 1));
    }
    io::IoResult lesen(int unit) const { return io::read_unf(unit, in_); }
    io::IoResult schreiben(int unit) const { return io::write_unf(unit, out_); }

private:
    std::vector<io::InItem> in_;
    std::vector<io::OutItem> out_;
};

// The areas one read or write works on.
struct Daten {
    PORTM& g;
    PORTM1& t;
    PORTM2& l;
    long gv(int n) const { return g.gv[n]; }
};

Satz satz1(Daten& d) {
    Satz s;
    PORTM& g = d.g;
    PORTM1& t = d.t;
    s.zahlen(g.gv.data(), 150);
    s.zahlen(g.qnr.data(), 50);
    s.zahlen(g.gr.data(), 50);
    s.texte(&g.stahl, 1);
    s.zahl(g.t1);
    s.zahl(g.t2);
    s.texte(g.ttext.data(), 8);
    s.zahl(g.t3);
    s.zahl(g.t4);
    s.texte(&g.t5, 1);
    // Tables are stored column by column with only the rows in use. With GV34 = 3 and GV35 = 2
    // each column has 5 values, so kn takes 15 and kw 30 values in the record.
    const long kz = d.gv(34) + d.gv(35), sz = d.gv(36), lz = d.gv(37);
    for (int j = 1; j <= 3; ++j) s.zahlen(&t.kn(1, j), kz);
    for (int j = 1; j <= 6; ++j) s.zahlen(&t.kw(1, j), kz);
    for (int j = 1; j <= 7; ++j) s.zahlen(&t.st(1, j), sz);
    for (int j = 1; j <= 4; ++j) s.zahlen(&t.la(1, j), lz);
    return s;
}

Satz satz2(Daten& d, int version) {
    Satz s;
    PORTM2& l = d.l;
    // Section data is interleaved: all items of section 1, then those of section 2. qmat belongs
    // to the record only from version 401 on, so the version passed in must be that of the file; a
    // wrong one would shift everything behind it.
    for (int k = 1; k <= d.gv(10); ++k) {
        if (version >= 401) s.zahl(l.qmat[k]);
        s.zahlen(&l.qw(1, k), 5);
        s.zahl(l.qlage[k]);
        s.texte(&l.qtyp[k], 1);
        s.texte(&l.qname[k], 1);
        s.zahl(l.qgruppe[k]);
    }
    return s;
}

Satz satz3(Daten& d) {
    Satz s;
    s.zahlen(d.l.kette.data(), kKette);
    s.zeichen(d.l.kettecode.data(), kKette);
    return s;
}

Satz satz4(Daten& d) {
    Satz s;
    s.zahlen(d.l.gel.data(), 2 * d.gv(39));
    return s;
}

Satz satz5(Daten& d, int version) {
    Satz s;
    PORTM2& l = d.l;
    const long n = d.gv(42);
    s.zahlen(l.kl.data(), 3 * n);
    s.zahlen(l.klwert.data(), n);
    s.texte(l.klrich.data(), n);
    if (version >= 301) s.zahlen(l.kllf.data(), n);
    return s;
}

Satz satz6(Daten& d, int version) {
    Satz s;
    PORTM2& l = d.l;
    const long n = d.gv(40);
    s.zahlen(l.sl.data(), 3 * n);
    s.zahlen(l.slwert.data(), 2 * n);
    s.texte(l.slart.data(), n);
    if (version >= 301) s.zahlen(l.sllf.data(), n);
    return s;
}

Satz satz7(Daten& d, int version) {
    Satz s;
    PORTM2& l = d.l;
    const long n = d.gv(43);
    s.zahlen(l.vl.data(), 3 * n);
    s.zahlen(l.vlwert.data(), 3 * n);
    if (version >= 301) s.zahlen(l.vllf.data(), n);
    return s;
}

Satz satz8(Daten& d) {
    Satz s;
    s.zeichen(d.l.stufe.data(), d.gv(88));
    return s;
}

// Group 1..4 of the node-row groups; its count is GV70..GV73.
Satz gruppensatz(Daten& d, int gruppe) {
    Satz s;
    s.zahlen(d.l.gruppe[gruppe].data(), 3 * d.gv(69 + gruppe));
    return s;
}

Satz satz10(Daten& d) {
    Satz s;
    s.zahlen(d.l.qiz.data(), d.gv(10));
    return s;
}

Satz satz12(Daten& d) {
    Satz s;
    s.zahlen(d.l.qmass.data(), 3 * d.gv(10));
    return s;
}

Satz satz13(Daten& d) {
    Satz s;
    PORTM2& l = d.l;
    const long n = d.gv(55);
    s.zahlen(l.lfnr.data(), n);
    s.texte(l.lfname.data(), n);
    s.texte(l.lftyp.data(), n);
    s.zahlen(l.lff1.data(), n);
    s.zahlen(l.lff2.data(), n);
    s.zahlen(l.lff3.data(), n);
    return s;
}

Satz satz14(Daten& d) {
    Satz s;
    const long n = d.gv(56);
    s.texte(d.l.kocode.data(), n);
    s.zahlen(d.l.komaske.data(), n);
    return s;
}

Satz satz15(Daten& d) {
    Satz s;
    PORTM2& l = d.l;
    const long n = d.gv(25);
    s.texte(l.mname.data(), n);
    s.texte(l.mguete.data(), n);
    s.zahlen(l.me.data(), n);
    s.zahlen(l.mfy.data(), n);
    s.zahlen(l.m3.data(), n);
    return s;
}

std::string Dateiname(int unit) {
    const std::string name = io::unit_name(unit);
    return name.empty() ? "(Einheit " + std::to_string(unit) + ")" : name;
}

int Melden(int status, const std::string& text) {
    kernutil::Error_Message(text);
    return status;
}

// A refused read of record `nr` ("1", "9b" ...).
int Lesefehler(int unit, const io::IoResult& r, const std::string& nr) {
    const std::string datei = Dateiname(unit);
    if (r.eof())
        return Melden(kPortmKurz, "Die Rahmendaten in der Datei " + datei + " sind unvollst\x84ndig: Satz " +
                                      nr + " fehlt.");
    if (r.status == io::IOS_SHORT_RECORD)
        return Melden(kPortmKurz, "Die Rahmendaten in der Datei " + datei + " sind unvollst\x84ndig: Satz " +
                                      nr + " ist zu kurz.");
    // The word in this message is split after \x84 because a hex escape takes in every hex digit
    // that follows, and the letter d is one.
    if (r.status == io::IOS_BAD_FRAMING)
        return Melden(kPortmRahmen, "Die Datei " + datei +
                                        " ist besch\x84""digt oder keine Rahmendatei (E/A-Status " +
                                        std::to_string(r.status) + ", Satz " + nr + ").");
    return Melden(kPortmEA, "Die Rahmendaten k\x94nnen nicht gelesen werden (Satz " + nr + "): " + r.message());
}

int Ungueltig(int unit, int status, const std::string& was) {
    return Melden(status, "Die Rahmendaten in der Datei " + Dateiname(unit) + " sind ung\x81ltig: " + was);
}

// The counts of record 1 against their tables.
int Anzahlen_pruefen(int unit, const PORTM& g) {
    struct Grenze {
        int a, b;  // GVa (+ GVb when b > 0)
        long max;
    };
    // This check has to pass before satz1 is built: the counts become lengths of reads into fixed
    // tables, and a larger count would write past their end. GV34 and GV35 share one table, so it
    // is their sum that is limited to 125.
    static const Grenze grenzen[] = {
        {10, 0, 50},   {13, 0, 125}, {14, 0, 125}, {25, 0, 10},  {34, 35, 125}, {36, 0, 250},
        {37, 0, 120},  {39, 0, 250}, {40, 0, 100}, {42, 0, 100}, {43, 0, 100},  {55, 0, 20},
        {56, 0, 1024}, {70, 0, 100}, {71, 0, 100}, {72, 0, 100}, {73, 0, 100},  {88, 0, 100},
    };
    for (const Grenze& z : grenzen) {
        const long wert = static_cast<long>(g.gv[z.a]) + (z.b ? static_cast<long>(g.gv[z.b]) : 0);
        if (wert >= 0 && wert <= z.max) continue;
        const std::string name = "GV" + std::to_string(z.a) + (z.b ? " + GV" + std::to_string(z.b) : "");
        return Ungueltig(unit, kPortmAnzahl,
                         "die Anzahl " + name + " = " + std::to_string(wert) + " liegt nicht zwischen 0 und " +
                             std::to_string(z.max) + ".");
    }
    return kPortmGelesen;
}

// Whether the nodes first, first + inc, ... up to last (first alone when inc < 1) lie in
// 1..n; they grow with the step, so the first and the last generated one tell.
bool Knoten_im_Bereich(long first, long inc, long last, long n) {
    auto drin = [n](long k) { return k >= 1 && k <= n; };
    // Leaving here for inc below 1 also keeps the division below from meeting a zero. The last
    // node reached may lie below `last`: first 2, inc 3, last 12 gives 2, 5, 8, 11, computed as 2
    // + 10 / 3 * 3. A row with last below first generates nothing and passes.
    if (inc < 1) return drin(first);
    if (last < first) return true;
    return drin(first) && drin(first + (last - first) / inc * inc);
}

int Zeilen_pruefen(int unit, const Daten& d) {
    const PORTM1& t = d.t;
    const long n = d.gv(33) + d.gv(35);
    const std::string bereich = " au\xE1""erhalb 1 bis " + std::to_string(n) + " (GV33 + GV35).";
    for (int i = 1; i <= d.gv(34) + d.gv(35); ++i)
        if (!Knoten_im_Bereich(t.kn(i, 1), t.kn(i, 2), t.kn(i, 3), n))
            return Ungueltig(unit, kPortmKnoten, "die Knotenzeile " + std::to_string(i) + " erzeugt Knoten" + bereich);
    long staebe = 0;
    for (int i = 1; i <= d.gv(36); ++i) {
        const long erster = t.st(i, 1), letzter = t.st(i, 5), inc = t.st(i, 6);
        // A negative increment is accepted only for a row whose first and last member numbers
        // agree, where the step is never applied.
        if (inc < 0 && letzter != erster)
            return Ungueltig(unit, kPortmInkrement,
                             "die Stabzeile " + std::to_string(i) +
                                 " hat ein negatives Knoteninkrement und mehr als einen Stab.");
        // Increment 0 stands for one member whatever column 5 says. Otherwise members 3 to 7 give
        // 5, and a last number below the first gives 0, an empty row that needs no node check.
        const long zahl = inc == 0 ? 1 : std::max(0L, letzter - erster + 1);
        staebe += zahl;
        if (zahl == 0) continue;
        const long k = zahl - 1;
        for (int ende : {2, 3}) {
            // Both end nodes move by inc per member, so the first and the last member are enough
            // to check: start node 4, inc 2 and 5 members end at 4 + 4 * 2 = 12.
            const long a = t.st(i, ende), b = a + k * inc;
            if (a < 1 || a > n || b < 1 || b > n)
                return Ungueltig(unit, kPortmKnoten, "die Stabzeile " + std::to_string(i) + " erzeugt Knoten" + bereich);
        }
    }
    if (staebe > d.gv(39))
        return Ungueltig(unit, kPortmStaebe,
                         "die Stabzeilen erzeugen " + std::to_string(staebe) + " St\x84""be, mehr als GV39 = " +
                             std::to_string(d.gv(39)) + ".");
    for (int i = 1; i <= d.gv(37); ++i)
        if (!Knoten_im_Bereich(t.la(i, 2), t.la(i, 3), t.la(i, 4), n))
            return Ungueltig(unit, kPortmKnoten, "die Auflagerzeile " + std::to_string(i) + " erzeugt Knoten" + bereich);
    return kPortmGelesen;
}

int Knotenlasten_pruefen(int unit, const Daten& d) {
    const long n = d.gv(33) + d.gv(35);
    for (int i = 1; i <= d.gv(42); ++i)
        if (!Knoten_im_Bereich(d.l.kl(1, i), d.l.kl(2, i), d.l.kl(3, i), n))
            return Ungueltig(unit, kPortmKnoten,
                             "die Knotenlastzeile " + std::to_string(i) + " erzeugt Knoten au\xE1""erhalb 1 bis " +
                                 std::to_string(n) + " (GV33 + GV35).");
    return kPortmGelesen;
}

// Grade text of record 1 to material 1 of an older record.
void Ein_Material(PORTM& g, PORTM2& l) {
    // Two known grades get fixed texts. Any other text was moved to the material text by Portml
    // before this runs and is taken from there, cut to 11 characters.
    if (g.stahl == Chars<12>(" Stahl 37 ")) {
        l.mname[1] = " Stahl    ";
        l.mguete[1] = "   St 37   ";
    } else if (g.stahl == Chars<12>(" Stahl 52 ")) {
        l.mname[1] = " Stahl    ";
        l.mguete[1] = "   St 52   ";
    } else {
        l.mname[1] = " Material ";
        l.mguete[1] = g.materialtext().view().substr(0, 11);
    }
    // For layouts below 230 Portml sets GR17 and GR18 before this copy, so material 1 then takes
    // over 24.0 and 0.95.
    l.me[1] = g.gr[1];
    l.mfy[1] = g.gr[17];
    l.m3[1] = g.gr[18];
    for (int k = 1; k <= kQuerschnitte; ++k) l.qmat[k] = 1;
}

void Lastfaelle_vorgeben(PORTM& g, PORTM2& l) {
    for (int j = 1; j <= kLastfaelle; ++j) {
        l.lfnr[j] = 1;
        l.lfname[j].blank();
        l.lftyp[j] = "G ";
        l.lff1[j] = 1.0f;
        l.lff2[j] = 1.0f;
    }
    for (int c = 1; c <= kKombinationen; ++c) {
        l.kocode[c] = "G1";
        l.komaske[c] = 0;
    }
    g.gv[2] = g.gv[1] == 2 && g.gr[3] != g.gr[5] ? 0 : 1;
    g.gv[87] = 1;
    g.gv[89] = 2;
    g.gv[90] = 4;
    g.gv[91] = 3;
    g.gv[92] = 1;
    g.gv[111] = 0;
    // Bit 0 in the mask of combination 1 takes in the first load case: this mask goes from 0 to 1,
    // those of the other combinations stay empty.
    l.komaske[1] = Bitput(l.komaske[1], 1, 0);
    // Every default case carries number 1 and a load takes the last case of its
    // number: only with one case does combination 1 act on the loads.
    g.gv[55] = 1;
    if (g.gv[56] == 0) g.gv[56] = 1;
}

}  // namespace

PORTM& portm() { return g_area(); }
PORTM1& portm1() { return t_area(); }
PORTM2& portm2() { return l_area(); }

void reset_portm() {
    g_area() = PORTM{};
    t_area() = PORTM1{};
    l_area() = PORTM2{};
}

Chars<12> PORTM::materialtext() const {
    Chars<12> t;
    // The text shares the 12 bytes from GV74 on with the number array, so it travels in record 1
    // without a field of its own.
    std::memcpy(t.data(), &gv[74], 12);
    return t;
}

void PORTM::set_materialtext(const Chars<12>& text) { std::memcpy(&gv[74], text.data(), 12); }

int Bittst(std::int32_t word, int bit) {
    // Masking with 31 keeps the shift within the word, so bit 32 tests bit 0 again; the unsigned
    // cast keeps the sign bit from spreading. Word 5 (binary 101) gives 1 for bit 2 and 0 for bit
    // 1.
    return (static_cast<std::uint32_t>(word) >> (bit & 31)) & 1u ? 1 : 0;
}

int Bitnul(std::int32_t word, int bit) { return 1 - Bittst(word, bit); }

std::int32_t Bitput(std::int32_t word, int flag, int bit) {
    const std::uint32_t m = 1u << (bit & 31);
    const std::uint32_t w = static_cast<std::uint32_t>(word);
    return static_cast<std::int32_t>(flag == 1 ? (w | m) : (w & ~m));
}

int Portml(int unit) {
    // Everything is read into a copy; the areas take it only once the whole record
    // sequence has been read and found sound.
    auto g = std::make_unique<PORTM>(portm());
    auto t = std::make_unique<PORTM1>(portm1());
    auto l = std::make_unique<PORTM2>(portm2());
    Daten d{*g, *t, *l};

    if (io::IoResult r = io::rewind(unit); !r.ok()) return Lesefehler(unit, r, "1");
    // Record 1 is laid out by its own counts: they are read first.
    if (io::IoResult r = io::read_unf(unit, {g->gv}); !r.ok()) return Lesefehler(unit, r, "1");
    if (int st = Anzahlen_pruefen(unit, *g)) return st;
    // Record 1 is read a second time, now whole, with lengths built from the counts just checked.
    io::rewind(unit);
    if (io::IoResult r = satz1(d).lesen(unit); !r.ok()) return Lesefehler(unit, r, "1");
    if (int st = Zeilen_pruefen(unit, d)) return st;
    // This local number says which layout the data has reached and rises as defaults are filled
    // in: a file below 230 goes to 230, 301 and 401 in turn. GV38 gets it only at the end.
    int version = g->gv[38];

    // A free grade text is moved to the material text and the field set to the general name.
    // Ein_Material relies on this having been done.
    if (g->stahl != Chars<12>(" Stahl 37 ") && g->stahl != Chars<12>(" Stahl 52 ") &&
        g->stahl != Chars<12>(" Material ")) {
        g->set_materialtext(Chars<12>(g->stahl.view().substr(0, 11)));
        g->stahl = " Material ";
    }

    auto lies = [&](const Satz& s, const char* nr) -> int {
        io::IoResult r = s.lesen(unit);
        return r.ok() ? 0 : Lesefehler(unit, r, nr);
    };
    if (int st = lies(satz2(d, version), "2")) return st;
    if (int st = lies(satz3(d), "3")) return st;
    if (d.gv(39) > 0)
        if (int st = lies(satz4(d), "4")) return st;
    if (d.gv(42) > 0) {
        if (int st = lies(satz5(d, version), "5")) return st;
        if (int st = Knotenlasten_pruefen(unit, d)) return st;
    }
    if (d.gv(40) > 0)
        if (int st = lies(satz6(d, version), "6")) return st;
    if (d.gv(43) > 0)
        if (int st = lies(satz7(d, version), "7")) return st;
    if (version <= 300) {
        l->kllf.fill(1);
        l->sllf.fill(1);
        l->vllf.fill(1);
    }
    if (int st = lies(satz8(d), "8")) return st;
    static const char* const gruppen[] = {"", "9a", "9b", "9c"};
    for (int gr = 1; gr <= 3; ++gr)
        if (d.gv(69 + gr) > 0)
            if (int st = lies(gruppensatz(d, gr), gruppen[gr])) return st;
    if (d.gv(120) == 1)
        if (int st = lies(satz10(d), "10")) return st;

    if (version < 230) {
        version = 230;
        // These values have to stand before Fqlesen, which divides by GR8 and multiplies by GR17
        // for the plastic section forces. GV73 = 0 also means that no record 11 is read further
        // down.
        g->gr[8] = 1.1f;
        g->gr[17] = 24.0f;
        g->gr[18] = 0.95f;
        g->gv[73] = 0;
        g->gv[109] = 0;
        if (Fqlesen(*g, *l) != 0) return kPortmBibliothek;
    }
    if (d.gv(73) > 0)
        if (int st = lies(gruppensatz(d, 4), "11")) return st;
    if (int st = lies(satz12(d), "12")) return st;
    g->gv[21] = 1;

    if (version <= 300) {
        version = 301;
        Lastfaelle_vorgeben(*g, *l);
    } else {
        if (d.gv(55) > 0)
            if (int st = lies(satz13(d), "13")) return st;
        if (d.gv(56) > 0)
            if (int st = lies(satz14(d), "14")) return st;
    }

    // A file of version 300 or below arrives here as 301 and so gets its single material too; from
    // 401 on the materials come from record 15.
    if (version < 401) {
        version = 401;
        g->gv[25] = 1;
        Ein_Material(*g, *l);
    } else if (d.gv(25) > 0) {
        if (int st = lies(satz15(d), "15")) return st;
    }
    g->gv[38] = version;

    // The shared areas change only here, so a refused file leaves the previous data in force.
    portm() = *g;
    portm1() = *t;
    portm2() = *l;
    return kPortmGelesen;
}

namespace {

// The records of the layout of `version` (an older one: as the frame input program of
// that version wrote them).
int Schreiben(int unit, int version) {
    Daten d{portm(), portm1(), portm2()};
    // All records are laid out before the first is written. The order of the pushes and their
    // conditions mirror the reads in Portml; a change here needs the same change there.
    std::vector<Satz> saetze;
    saetze.push_back(satz1(d));
    saetze.push_back(satz2(d, version));
    saetze.push_back(satz3(d));
    if (d.gv(39) > 0) saetze.push_back(satz4(d));
    if (d.gv(42) > 0) saetze.push_back(satz5(d, version));
    if (d.gv(40) > 0) saetze.push_back(satz6(d, version));
    if (d.gv(43) > 0) saetze.push_back(satz7(d, version));
    saetze.push_back(satz8(d));
    for (int gr = 1; gr <= 3; ++gr)
        if (d.gv(69 + gr) > 0) saetze.push_back(gruppensatz(d, gr));
    if (d.gv(120) == 1) saetze.push_back(satz10(d));
    if (d.gv(73) > 0) saetze.push_back(gruppensatz(d, 4));
    saetze.push_back(satz12(d));
    if (version > 300) {
        if (d.gv(55) > 0) saetze.push_back(satz13(d));
        if (d.gv(56) > 0) saetze.push_back(satz14(d));
    }
    if (version >= 401 && d.gv(25) > 0) saetze.push_back(satz15(d));

    for (const Satz& s : saetze) {
        const io::IoResult r = s.schreiben(unit);
        if (!r.ok())
            return Melden(r.status, "Die Rahmendaten k\x94nnen nicht gespeichert werden: " + r.message());
    }
    return 0;
}

}  // namespace

int Portms(int unit) {
    PORTM& g = portm();
    // Both entries are set before the records are laid out: GV38 is stored in record 1, and GV120
    // = 1 makes record 10 part of the sequence. The shared area keeps them afterwards.
    g.gv[38] = kAktuelleVersion;
    g.gv[120] = 1;
    return Schreiben(unit, kAktuelleVersion);
}

int Portms_version(int unit, int version) {
    // The given version stays in the shared GV38. GV120 is left as it is, so record 10 is written
    // only if it is already 1.
    portm().gv[38] = version;
    return Schreiben(unit, version);
}

}  // namespace orv::frame
