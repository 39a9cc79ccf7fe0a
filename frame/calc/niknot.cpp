// The joint check of a combination: its files, the joint selection and the section
// records.
#include "frame/calc/niknot.h"

#include "frame/calc/fgdat.h"
#include "frame/calc/portm.h"
#include "frame/calc/portm2.h"
#include "frame/calc/stop.h"
#include "platform/io/units.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orv::frame {

namespace {

// Single precision, so it misses pi by less than 1e-7, far inside the 0.01 tolerance of the
// comparison in Einsch.
constexpr float kPi4 = 3.1415927f;

// A stored file that cannot be read as its writer left it ends the run with its name.
int Lesefehler(std::string_view datei, const io::IoResult& r) {
    // The literal is split after \x84 because the following d is itself a hex digit and would be
    // drawn into the escape.
    Stopp("Schubnachweis: die Datei " + std::string(datei) + " ist nicht lesbar oder besch\x84""digt (E/A-Status " +
          std::to_string(r.ok() ? 0 : r.status) + ").");
    return 1;
}
// Counterpart of Lesefehler for values that were read but break a range or a count. Both answer 1,
// so a reader can return the call directly.
int Inhaltsfehler(std::string_view datei, std::string_view was) {
    Stopp("Schubnachweis: die Datei " + std::string(datei) + " ist besch\x84""digt (" + std::string(was) + ").");
    return 1;
}

// A plain comparison works for negative char values too, where std::isdigit would be undefined.
bool Ziffer(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Needs N, M, S, P and L set first. The areas count from 1, hence the spare element at the front
// of ungeprueft.
void Nik::anlegen() {
    qw = Feld<double>(P, 6);
    xz = Feld<double>(N, 2);
    anlegen_lastfaelle();
    code = Feld<int>(M, 2);
    lager = Feld<int>(S, 4);
    art = Feld<int>(N);
    prof = Feld<int>(M);
    tabelle = Feld<int>(N, 11);
    ungeprueft.assign(static_cast<std::size_t>(N) + 1, false);
    gepruefte = 0;
}

// Runs twice: from anlegen with the L of ARB1, then from Uebergabe_lesen once the hand-over file
// has given the final L. The outer vectors count load cases from 0, the Feld areas inside them
// from 1.
void Nik::anlegen_lastfaelle() {
    lf = Feld<double>(L);
    kraft.assign(static_cast<std::size_t>(L), Feld<double>(M, 8));
    kl.assign(static_cast<std::size_t>(L), Feld<double>(N, 3));
    hstep.assign(static_cast<std::size_t>(L), Feld<int>(M, 2));
}

// The list holds analysis number 1 at index 0. A number outside it, or an empty list, comes back
// unchanged; qnummer and stab_nr work alike.
int Nik::knoten_nr(int analyse) const {
    if (analyse >= 1 && analyse <= static_cast<int>(knoten_nutzer.size()))
        return knoten_nutzer[static_cast<std::size_t>(analyse - 1)];
    return analyse;
}
int Nik::qnummer(int position) const {
    if (position >= 1 && position <= static_cast<int>(querschnitte_nutzer.size()))
        return querschnitte_nutzer[static_cast<std::size_t>(position - 1)];
    return position;
}
int Nik::stab_nr(int analyse) const {
    if (analyse >= 1 && analyse <= static_cast<int>(staebe_nutzer.size()))
        return staebe_nutzer[static_cast<std::size_t>(analyse - 1)];
    return analyse;
}

// Only whole blank-separated tokens count: "12 -3 12a 4-2 +7" stores 12, -3 and 7. A count n
// outside 1..500 or beyond the text answers 0.
int Conv(std::string_view text, int n, std::vector<int>& zahlen) {
    int anzahl = 0;
    if (n <= 0 || n > 500 || static_cast<std::size_t>(n) > text.size()) return 0;
    std::string t(text.substr(0, static_cast<std::size_t>(n)));
    for (char& c : t) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Tabs and other control bytes thus separate numbers just as blanks do.
        if (u < 32 || u > 128) c = ' ';
    }
    std::size_t i = 0;
    const std::size_t len = t.size();
    while (i < len) {
        const bool frei = i == 0 || t[i - 1] == ' ';
        std::size_t anfang = i;
        bool negativ = false;
        // A sign belongs to a number only when a digit follows directly; in "- 5" the minus is
        // passed over and 5 is stored.
        if (frei && (t[i] == '+' || t[i] == '-') && i + 1 < len && Ziffer(t[i + 1])) {
            negativ = t[i] == '-';
            anfang = i + 1;
        } else if (!(frei && Ziffer(t[i]))) {
            ++i;
            continue;
        }
        std::size_t j = anfang;
        while (j < len && Ziffer(t[j])) ++j;
        if (j < len && t[j] != ' ') {
            // Going on behind the offending character is enough: in 4-2 the 2 follows a minus, not
            // a blank, so it cannot start a number of its own.
            i = j + 1;  // a token such as 12a or 4-2 is no number
            continue;
        }
        const std::size_t ziffern = j - anfang;
        i = j;
        // Longer digit strings are dropped, which also keeps std::stoll from throwing on overflow.
        // Up to 13 digits are clamped to the int range, so 3000000000 becomes 2147483647.
        if (ziffern > 13) continue;
        long long v = std::stoll(t.substr(anfang, ziffern));
        if (negativ) v = -v;
        if (anzahl < static_cast<int>(zahlen.size()))
            zahlen[static_cast<std::size_t>(anzahl++)] =
                static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    }
    return anzahl;
}

// The caller must have read the line of counts and called anlegen, since the loops and range
// checks here rest on N, M and P.
int Datsch(Nik& z) {
    const int u = kNikArb1;
    const std::string_view datei = "ARB1";
    z.qw.null();
    io::IoResult r = io::read_list(u, {});
    if (r.ok()) r = io::read_list(u, {z.gammaM});
    if (!r.ok()) return Lesefehler(datei, r);
    // Written as a negated comparison so that NaN fails too; infinity needs the second test.
    if (!(z.gammaM > 0.0) || !std::isfinite(z.gammaM)) return Inhaltsfehler(datei, "Teilsicherheitsbeiwert nicht positiv");
    for (int i = 1; i <= z.P; ++i) {
        int k = 0;
        double v[5];
        r = io::read_list(u, {k});
        if (r.ok()) r = io::read_list(u, {v[0], v[1], v[2], v[3], v[4]});
        if (!r.ok()) return Lesefehler(datei, r);
        // The line carries its own section number, so the sections may come in any order; a
        // repeated number overwrites the earlier values.
        if (k < 1 || k > z.P) return Inhaltsfehler(datei, "Querschnittsnummer");
        for (double w : v)
            if (!std::isfinite(w)) return Inhaltsfehler(datei, "Querschnittswerte");
        // The file order is fy, alpha, h, s, t, while qw keeps h, 0, fy, s, t, alpha. Column 2
        // stays at the zero set above.
        z.qw(k, 3) = v[0];
        z.qw(k, 6) = v[1];
        z.qw(k, 1) = v[2];
        z.qw(k, 4) = v[3];
        z.qw(k, 5) = v[4];
    }
    // Written only after all sections are read, so the records run from 1 to P whatever the order
    // in the file.
    ArbCursor& c = arb_ne().arb9;
    for (int i = 1; i <= z.P; ++i) {
        Arb_schreiben(c, c.satz, {"QW", std::int32_t{i}, z.qw(i, 1), z.qw(i, 4), z.qw(i, 5), z.qw(i, 3)});
        ++c.satz;
    }
    for (int i = 1; i <= z.M; ++i) {
        int m = 0, a = 0, b = 0, q = 0;
        r = io::read_list(u, {m, a, b, q});
        if (!r.ok()) return Lesefehler(datei, r);
        // The sign of an end code carries information, so only its magnitude is checked against N.
        if (m < 1 || m > z.M || a == 0 || b == 0 || std::abs(a) > z.N || std::abs(b) > z.N || q < 1 || q > z.P)
            return Inhaltsfehler(datei, "Stabzeile");
        z.code(m, 1) = a;
        z.code(m, 2) = b;
        z.prof(m) = q;
    }
    // Counts the member ends meeting at each node; Einsch turns these counts into joint kinds.
    z.art.null();
    for (int m = 1; m <= z.M; ++m)
        for (int e = 1; e <= 2; ++e) ++z.art(std::abs(z.code(m, e)));
    return 0;
}

// Works on the counts left by Datsch and needs the coordinates, codes and number table from
// Uebergabe_lesen. A free end becomes -1 and a straight run of two members -2; the other counts
// stay positive.
int Einsch(Nik& z) {
    const int u = kNikInknot;
    const std::string_view datei = "INKNOT";
    for (int i = 1; i <= z.N; ++i) {
        if (z.art(i) == 1) {
            z.art(i) = -1;
        } else if (z.art(i) == 2) {
            double winkel[2];
            int n = 0;
            for (int m = 1; m <= z.M && n < 2; ++m) {
                const int a = std::abs(z.code(m, 1)), b = std::abs(z.code(m, 2));
                if (a != i && b != i) continue;
                const double dx = z.xz(b, 1) - z.xz(a, 1), dz = z.xz(b, 2) - z.xz(a, 2);
                double w;
                // Avoids dividing by a vanishing dx; an exactly vertical member gets +pi/2.
                if (std::fabs(dx) <= 1.0e-6) w = dx * dz < 0 ? -kPi4 / 2.0 : kPi4 / 2.0;
                else w = std::atan(dz / dx);
                winkel[n++] = w;
            }
            if (n == 2) {
                const double d = std::fabs(winkel[1] - winkel[0]);
                // The slope ignores which end lies at the joint, so members in line give a
                // difference near 0. Near the vertical the sign may flip: 1.569 and -1.570 differ
                // by 3.139, within 0.01 of pi, and are in line as well.
                if (d < 0.01 || std::fabs(d - kPi4) < 0.01) z.art(i) = -2;
            }
        }
    }

    char v = ' ';
    for (;;) {
        const io::IoResult r = io::read(u, "(A1)", {io::text(&v, 1)});
        if (!r.ok()) return Lesefehler(datei, r);
        if (v == 'A' || v == 'a' || v == 'B' || v == 'b') break;
    }
    // Choice A takes each node with a positive kind and drops free ends and straight runs.
    if (v == 'A' || v == 'a') {
        for (int i = 1; i <= z.N; ++i)
            if (z.art(i) < 0) z.art(i) = 0;
        return 0;
    }
    std::vector<int> auswahl(static_cast<std::size_t>(z.N) + 1, 0);
    // The size also limits Conv: numbers of a line beyond N + 5 are not stored.
    std::vector<int> zahlen(static_cast<std::size_t>(z.N) + 5, 0);
    int gewaehlt = 0;
    // Lines are read until one names at least one node with members; lines after that one are not
    // used.
    while (gewaehlt == 0) {
        char zeile[500];
        const io::IoResult r = io::read(u, "(A500)", {io::text(zeile, 500)});
        if (r.eof()) break;  // no node with members named: no joint in this combination
        if (!r.ok()) return Lesefehler(datei, r);
        const int n = Conv(std::string_view(zeile, 500), 500, zahlen);
        for (int i = 0; i < n; ++i) {
            const int k = zahlen[static_cast<std::size_t>(i)];
            if (k < 1 || k > kHoechstzahl) continue;
            // The number read is translated to an analysis node, and an entry outside 1..N is
            // ignored. A node named here keeps even a negative kind, unlike under choice A.
            const int j = z.knotnr[k];
            if (j >= 1 && j <= z.N) auswahl[static_cast<std::size_t>(j)] = z.art(j);
        }
        // Counted afresh over the nodes, so a number given twice counts once.
        gewaehlt = 0;
        for (int j = 1; j <= z.N; ++j)
            if (auswahl[static_cast<std::size_t>(j)] != 0) ++gewaehlt;
    }
    for (int j = 1; j <= z.N; ++j) z.art(j) = auswahl[static_cast<std::size_t>(j)];
    return 0;
}

namespace {

// The frame, its loads and the tables of the hand-over text file (unit kNikS).
int Uebergabe_lesen(Nik& z) {
    const int u = kNikS;
    const std::string_view datei = "AAPLOTS.TMP";
    io::IoResult r = io::rewind(u);
    int m = 0, n = 0, frei = 0;
    if (r.ok()) r = io::read(u, "(3I5)", {m, n, frei});
    if (!r.ok()) return Lesefehler(datei, r);
    // The areas were sized from the counts in ARB1, so differing counts here would index past
    // them.
    if (m != z.M || n != z.N) return Inhaltsfehler(datei, "Knoten- oder Stabanzahl");
    // These end codes replace the ones Datsch stored; the counts in art are not formed again.
    for (int i = 1; i <= z.M; ++i) {
        int a = 0, b = 0;
        r = io::read(u, "(2i5)", {a, b});
        if (!r.ok()) return Lesefehler(datei, r);
        if (a == 0 || b == 0 || std::abs(a) > z.N || std::abs(b) > z.N) return Inhaltsfehler(datei, "Stabenden");
        z.code(i, 1) = a;
        z.code(i, 2) = b;
    }
    for (int k = 1; k <= z.N; ++k) {
        r = io::read(u, "(2E15.6)", {z.xz(k, 1), z.xz(k, 2)});
        if (!r.ok()) return Lesefehler(datei, r);
        if (!std::isfinite(z.xz(k, 1)) || !std::isfinite(z.xz(k, 2))) return Inhaltsfehler(datei, "Koordinaten");
    }
    // Each table is ten lines of twenty numbers, 200 entries, whatever N and M are.
    for (auto* t : {&z.stabnr, &z.knotnr, &z.knotinv}) {
        for (int zeile = 0; zeile < 10; ++zeile) {
            r = io::read(u, "(20I3)", {std::span<std::int16_t>(t->data() + 20 * zeile, 20)});
            if (!r.ok()) return Lesefehler(datei, r);
        }
    }
    int l = 0;
    r = io::read_list(u, {l});
    if (!r.ok()) return Lesefehler(datei, r);
    if (l < 0 || l > kLastfaelle) return Inhaltsfehler(datei, "Lastfallanzahl");
    z.L = l;
    for (int j = 1; j <= z.S; ++j) {
        r = io::read_list(u, {z.lager(j, 1), z.lager(j, 2), z.lager(j, 3), z.lager(j, 4)});
        if (!r.ok()) return Lesefehler(datei, r);
    }
    // Must follow the new L and precede the loop, which writes into kl for each load case.
    z.anlegen_lastfaelle();
    for (int lc = 0; lc < z.L; ++lc) {
        // The member kinds and member loads are read only to reach the next block; just the nodal
        // loads are kept.
        int art = 0;
        double sl[4];
        // After a failed read the remaining loops of this load case fall through to the one check
        // at its end.
        for (int i = 1; i <= z.M && r.ok(); ++i) r = io::read(u, "(i5)", {art});
        Feld<double>& kl = z.kl[static_cast<std::size_t>(lc)];
        for (int k = 1; k <= z.N && r.ok(); ++k) {
            r = io::read(u, "(3e15.6)", {kl(k, 1), kl(k, 2), kl(k, 3)});
            if (r.ok() && !(std::isfinite(kl(k, 1)) && std::isfinite(kl(k, 2)) && std::isfinite(kl(k, 3))))
                return Inhaltsfehler(datei, "Knotenlasten");
        }
        for (int i = 1; i <= 2 * z.M && r.ok(); ++i) r = io::read(u, "(4e15.6)", {sl[0], sl[1], sl[2], sl[3]});
        if (!r.ok()) return Lesefehler(datei, r);
    }
    return 0;
}

}  // namespace

int Niknot_pruefen(int c) {
    Arbeitsfelder felder;
    if (!felder.holen("Alocate error 3")) return 1;
    auto freigeben = [&] { return felder.freigeben(); };
    // Closes the units but does not delete INKNOT; only a completed check does that.
    auto abbruch = [&] {
        for (int u : {kNikArb1, kNikInknot, kNikS, kNikV, kNikR}) io::close(u);
        freigeben();
        return 1;
    };

    // No part of the system writes the console file; one left behind goes.
    if (io::inquire("KONSOLE.KN").exists && io::open(kNikKonsole, "KONSOLE.KN", {io::Status::Old}).ok())
        io::close(kNikKonsole, io::Disposition::Delete);
    io::IoResult r = io::open(kNikArb1, "ARB1", {io::Status::Old});
    if (!r.ok()) {
        Lesefehler("ARB1", r);
        return abbruch();
    }
    r = io::open(kNikInknot, "INKNOT", {io::Status::Unknown});
    if (!r.ok()) {
        Lesefehler("INKNOT", r);
        return abbruch();
    }

    ArbCursor& cur = arb_ne().arb9;
    // Written before the counts are read, so an aborted combination has a start record but no end
    // record.
    Kombination_anfang(cur, c);

    Nik z;
    z.kombination = c;
    r = io::read_list(kNikArb1, {z.N, z.M, z.S, z.P, z.T, z.L});
    if (!r.ok()) {
        Lesefehler("ARB1", r);
        return abbruch();
    }
    if (z.N < 1 || z.M < 1 || z.N > kHoechstzahl || z.M > kHoechstzahl || z.S < 0 || z.S > z.N || z.P < 1 ||
        z.P > kQuerschnitte) {
        Inhaltsfehler("ARB1", "Knoten-, Stab-, Lager- oder Querschnittsanzahl");
        return abbruch();
    }
    if (z.L == 0) z.L = 1;
    // Must equal the record length used in Nilthp. The longest record holds one float and nine
    // floats per member, 4 + 36 M bytes, so 364 for ten members.
    const int recl = 36 * z.M + 4;
    const char* namen[] = {"AAPLOTS.TMP", "AAPLOTV.TMP", "AAPLOTR.TMP"};
    r = io::open(kNikS, namen[0], {io::Status::Old});
    if (r.ok()) r = io::open(kNikV, namen[1], {io::Status::Old, io::Form::Unformatted, io::Access::Direct, recl});
    if (r.ok()) r = io::open(kNikR, namen[2], {io::Status::Old, io::Form::Unformatted, io::Access::Direct, recl});
    if (!r.ok()) {
        Lesefehler(r.file.empty() ? "AAPLOTS.TMP" : r.file, r);
        return abbruch();
    }
    z.L = std::max(z.L, 1);
    z.anlegen();
    // The order matters: Datsch supplies the counts and Uebergabe_lesen the geometry that Einsch
    // evaluates. The first failure skips the rest.
    if (Datsch(z) != 0 || Uebergabe_lesen(z) != 0 || Einsch(z) != 0) return abbruch();

    Fglisten f;
    Knotenliste(f);
    Stabliste(f);
    z.knoten_nutzer = f.knoten;
    z.staebe_nutzer = f.staebe;
    // Position k of the section list receives the user's number, which qnummer looks up later.
    for (int k = 1; k <= portm().gv[10] && k <= kQuerschnitte; ++k) z.querschnitte_nutzer.push_back(portm().qnr[k]);
    if (Schubf(z) != 0) return abbruch();

    for (int u : {kNikArb1, kNikS, kNikV, kNikR}) io::close(u);
    io::close(kNikInknot, io::Disposition::Delete);
    Kombination_ende(cur, c, arb_ne().kombinationen);

    // The end record is already written here, yet a failed release still stops the run and answers
    // 1.
    if (!freigeben()) {
        Stopp("Dealocate error 3");
        return 1;
    }
    return 0;
}


}  // namespace orv::frame
