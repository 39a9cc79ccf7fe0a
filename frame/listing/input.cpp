// The input listing: general values, materials, sections, members, nodes, supports,
// loads, load cases and combinations of the frame input in ARB1.
#include "frame/calc/geometry.h"
#include "frame/calc/portm.h"
#include "frame/listing/bilder.h"
#include "frame/listing/portl3.h"
#include "frame/listing/zeilen.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv::frame {

using namespace orv::mask;
using namespace orv::frame::zeilen;

namespace {

constexpr int kArb1Kanal = 7;
constexpr int kArbeitSlot = 4;

int GV(int k) { return portm().gv[k]; }

// Line `basis` + the variant of an offset word that has `varianten` variants; 0, a
// blank line, for any other value, whose offset would meet a line of another kind.
int V(int basis, int k, int varianten) {
    const int v = portm().gv[k];
    return v >= 1 && v <= varianten ? basis + v : 0;
}
float R(int k) { return portm().gr[k]; }
std::int32_t I(int v) { return v; }

// Heading of a table: the subtype-9 record, the heading record, the column texts.
void Kopf(int subtyp, int laenge, std::initializer_list<int> kopfzeilen) {
    Satz(9, subtyp);
    Titel(laenge, Text(1));
    Leer();
    Spaltenkopf(kopfzeilen);
}
// Closes the table that Kopf or a heading record opened, then leaves the given number of blank
// lines.
void Ende(int leer) {
    Satz(15, 0);
    for (int i = 0; i < leer; ++i) Leer();
}

// Clears columns von to bis, 1-based and both included, of the shared line buffer. It belongs
// between Schreibe, which fills the buffer, and Drucke, which prints it; the columns must lie
// inside the buffer.
void Blank(int von, int bis) {
    std::string& p = Puffer();
    for (int c = von; c <= bis; ++c) p[static_cast<std::size_t>(c - 1)] = ' ';
}

// Sections whose type begins with "A" have part of their line blanked: columns 1 to 30 in the
// section table, 48 to 80 in the member table.
bool Sonderprofil(int j) { return portm2().qtyp[j].view().substr(0, 1) == "A"; }

void Allgemein() {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    Maske(10);
    Txtsch(1);
    Txtsch(2);
    Leer();
    Zeile(3, {I(g.gv[33] + g.gv[35])});
    Zeile(4, {I(g.gv[39])});
    int gelagert = 0;
    for (int i = 1; i <= std::min(g.gv[37], kLagerZeilen); ++i) {
        const int first = t.la(i, 2), inc = t.la(i, 3), last = t.la(i, 4);
        // Counts the nodes of a series, both ends included: first 1, step 3, last 10 gives 12 / 3
        // = 4 (nodes 1, 4, 7, 10). A row without a positive step counts as one node, just as Lager
        // lists it.
        gelagert += inc > 0 ? (last + inc - first) / inc : 1;
    }
    Zeile(5, {I(gelagert)});
    Zeile(6, {I(g.gv[10])});
    Zeile(7, {I(g.gv[56])});
    if (g.gv[1] == 2) Satz(9, 5);
    Zeile(8, {I(g.gv[1])});
    Leer();
    if (g.gv[1] == 2) {
        Zeile(12, {R(3)});
        Zeile(13, {R(4)});
        Zeile(14, {R(5)});
        Leer();
    }
    Zeile(16, {R(8)});
    Leer();
}

void Materialien() {
    const PORTM2& l = portm2();
    Maske(15);
    Satz(9, 6);
    Titel(8, Text(1));
    Leer();
    Spaltenkopf({2, 3});
    // The count is clamped to the size of the tables, so a count outside it cannot index past
    // their end. The other tables here limit their counts in the same way.
    for (int i = 1; i <= std::clamp(GV(25), 0, kMaterialien); ++i)
        Zeile(5, {I(i), l.mname[i].item(), l.mguete[i].item(), l.me[i], l.mfy[i] * 10.0f, l.m3[i]});
    Ende(2);
}

void Querschnitte() {
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    Maske(21);
    Kopf(9, 17, {2, 3, V(3, 8, 2), V(6, 9, 2)});
    // R(7) converts lengths, so its power follows the dimension of the value: fourth for qw(1),
    // second for qw(2), first for the three measures. With R(7) = 0.1 these are 0.0001, 0.01 and
    // 0.1.
    const float r7 = R(7), r39 = R(39);
    for (int i = 1; i <= std::clamp(GV(10), 0, kQuerschnitte); ++i) {
        Satz(9, 2);
        Zeile(V(10, 8, 2), {I(g.qnr[i]), I(l.qmat[i]), l.qw(1, i) * r7 * r7 * r7 * r7, l.qw(2, i) * r7 * r7,
                           l.qmass(1, i) * r7, l.qmass(2, i) * r7, l.qmass(3, i) * r7});
        // A section takes two lines. The second is built with Schreibe instead of Zeile, so that
        // Blank can still clear part of it before Drucke.
        Schreibe(V(13, 9, 2), {l.qname[i].item(), l.qw(3, i) * r39, l.qw(4, i) * r39, l.qw(5, i) * r39});
        if (Sonderprofil(i)) Blank(1, 30);
        Drucke();
    }
    Ende(2);
}

void Staebe() {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    Maske(30);
    Kopf(5, 49, {2});
    for (int i = 1; i <= std::min(g.gv[36], kStabZeilen); ++i) {
        const int erster = t.st(i, 1);
        // A 0 in column 6 marks a row for a single member; otherwise the row covers all numbers
        // from column 1 to column 5.
        const int letzter = t.st(i, 6) == 0 ? erster : t.st(i, 5);
        int j = 1;
        // The member row holds the number of the section, not its place in the table, so the index
        // for name and type is looked up here.
        for (int k = 1; k <= std::clamp(g.gv[10], 0, kQuerschnitte); ++k)
            if (g.qnr[k] == t.st(i, 4)) {
                j = k;
                break;
            }
        for (int m = erster; m <= letzter; ++m) {
            int fehlt = 0, a = 0, e = 0;
            Stab(m, fehlt, a, e);
            // A hinge is shown by a minus sign on the node number: bit 1 marks the start and bit 2
            // the end. Code 3 on a member from node 4 to node 5 lists -4 and -5.
            if (g.gv[82] == 1) {
                int code = 0;
                Gelk(m, code);
                if (code & 1) a = -a;
                if (code & 2) e = -e;
            }
            Schreibe(5, {I(m), I(a), I(e), I(t.st(i, 4)), portm2().qname[j].item()});
            if (Sonderprofil(j)) Blank(48, 80);
            Drucke();
        }
    }
    Ende(2);
}

void Knoten() {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    Maske(40);
    Kopf(6, 17, {2, V(2, 7, 3)});
    const int fmt = V(7, 7, 3);
    // Two nodes share a line. At 1 the left half is waiting in the buffer; at -1 or 0 the next
    // node starts a new line. The state lives outside the loop, so a line can join nodes of two
    // table rows.
    int zustand = -1;
    const float r6 = R(6);
    for (int i = 1; i <= std::min(g.gv[34] + g.gv[35], kKnotenZeilen); ++i) {
        Reihe(t.kn(i, 1), t.kn(i, 2), t.kn(i, 3), [&](long n) {
            int fehlt = 0;
            float x = 0, z = 0, w = 0;
            Uzol(static_cast<int>(n), fehlt, x, z, w);
            if (zustand != 1) {
                Schreibe(fmt, {I(static_cast<int>(n)), x * r6, z * r6});
                zustand = 1;
            } else {
                // The right half uses the same format line as the left one and is placed into the
                // waiting buffer, which is then printed.
                Schreibe_in(34, 47, fmt, {I(static_cast<int>(n)), x * r6, z * r6});
                Drucke();
                zustand = 0;
            }
        });
    }
    // With an odd number of nodes the last left half is still unprinted.
    if (zustand == 1) Drucke();
    Ende(2);
}

void Lager() {
    const PORTM1& t = portm1();
    Maske(55);
    Satz(9, 8);
    Titel(26, Text(1));
    Leer();
    Txtsch(2);
    Txtsch(3);
    Leer();
    Spaltenkopf({4});
    for (int i = 1; i <= std::min(GV(37), kLagerZeilen); ++i) {
        int fx = 0, fz = 0, fr = 0;
        Kodauf(t.la(i, 1), fx, fz, fr);
        const int first = t.la(i, 2), inc = t.la(i, 3), last = t.la(i, 4);
        // A row without a positive step is one node. It is handled apart because the loop below
        // would not end with a step of 0.
        if (inc <= 0) {
            Zeile(7, {I(first), I(fx), I(fz), I(fr)});
        } else {
            for (int n = first; n <= last; n += inc) Zeile(7, {I(n), I(fx), I(fz), I(fr)});
        }
    }
    Ende(2);
}

void Knotenlasten() {
    const PORTM2& l = portm2();
    Maske(60);
    Kopf(5, 37, {2, V(2, 9, 2)});
    const float r39 = R(39);
    for (int i = 1; i <= std::min(GV(42), kLastZeilen); ++i) {
        const char r = l.klrich[i].view()[0];
        const float v = l.klwert[i] * r39;
        // The direction letter selects the column and the other two show 0: "Z" with 12 lists 0,
        // 12, 0.
        const float px = r == 'X' ? v : 0.0f, pz = r == 'Z' ? v : 0.0f, my = r == 'Y' ? v : 0.0f;
        // A second number other than 0 marks a load on a series of nodes, which needs the format
        // line with three numbers. The items must match the chosen line in count and order.
        if (l.kl(2, i) != 0)
            Zeile(V(6, 9, 2), {I(l.kllf[i]), I(l.kl(1, i)), I(l.kl(2, i)), I(l.kl(3, i)), px, pz, my});
        else
            Zeile(V(8, 9, 2), {I(l.kllf[i]), I(l.kl(1, i)), px, pz, my});
    }
    Ende(2);
}

void Stablasten() {
    const PORTM2& l = portm2();
    Maske(70);
    Kopf(5, 22, {2, V(2, 9, 2)});
    const float r39 = R(39);
    for (int i = 1; i <= std::min(GV(40), kLastZeilen); ++i) {
        // The two letters of the load type go into separate columns. As with the node loads, the
        // second number decides between the series line and the single line.
        const std::string_view art = l.slart[i].view();
        const float q1 = l.slwert(1, i) * r39, q2 = l.slwert(2, i) * r39;
        if (l.sl(2, i) != 0)
            Zeile(V(6, 9, 2), {I(l.sllf[i]), I(l.sl(1, i)), I(l.sl(2, i)), I(l.sl(3, i)), art.substr(0, 1),
                              art.substr(1, 1), q1, q2});
        else
            Zeile(V(8, 9, 2), {I(l.sllf[i]), I(l.sl(1, i)), art.substr(0, 1), art.substr(1, 1), q1, q2});
    }
    Ende(2);
}

void Verschiebungen() {
    const PORTM2& l = portm2();
    Maske(80);
    Kopf(5, 26, {2, 3});
    // The three values are listed as stored, without a conversion factor.
    for (int i = 1; i <= std::min(GV(43), kLastZeilen); ++i)
        Zeile(6, {I(l.vllf[i]), I(l.vl(1, i)), I(l.vl(2, i)), I(l.vl(3, i)), l.vlwert(1, i), l.vlwert(2, i),
                  l.vlwert(3, i)});
    Ende(2);
}

int Art(int k) {
    switch (portm2().lftyp[k].view()[0]) {
    case 'G': return 1;
    case 'Q': return 2;
    case 'F': return 3;
    default: return 0;
    }
}

void Lastfaelle() {
    const PORTM2& l = portm2();
    Maske(93);
    Kopf(5, 17, {2});
    for (int i = 1; i <= std::clamp(GV(55), 0, kLastfaelle); ++i) {
        const int t = Art(i);
        const std::string art = t > 0 ? Text(5 + t) : std::string(80, ' ');
        Zeile(5, {I(i), l.lfname[i].item(), std::string_view(art), l.lff1[i], l.lff2[i]});
    }
    Ende(2);
}

void Kombinationen() {
    const PORTM2& l = portm2();
    Maske(95);
    Satz(9, 10);
    Titel(22, Text(1));
    Leer();
    Txtscm(2, 4);
    Leer();
    Spaltenkopf({5, 6});
    // The list field is read while mask 95 is the current one: its first column and its width.
    const int c0 = mskpar(4), w = mskpar(5);
    for (int i = 1; i <= std::clamp(GV(56), 0, kKombinationen); ++i) {
        bool geschrieben = false;
        for (int j = 1; j <= 3; ++j) {
            Puffer_leeren();
            // The line for the kind is prepared first but printed only if the list has entries, so
            // a kind without load cases leaves no line.
            Schreibe(8 + j, {I(i), l.kocode[i].item()});
            // The number and code of the combination stand on its first printed line alone; later
            // kinds have columns 1 to 18 cleared.
            if (geschrieben) Blank(1, 18);
            for (const Listenzeile& z : Lastfallliste(i, j, c0, w)) {
                std::string& p = Puffer();
                // The list text is laid over the prepared line, and what would pass its right end
                // is dropped.
                for (std::size_t k = 0; k < z.text.size() && z.spalte - 1 + k < p.size(); ++k)
                    p[z.spalte - 1 + k] = z.text[k];
                Drucke();
                Puffer_leeren();
                geschrieben = true;
            }
        }
    }
    Ende(1);
}

}  // namespace

std::vector<Listenzeile> Lastfallliste(int kombination, int j, int c0, int w) {
    const PORTM2& l = portm2();
    std::vector<Listenzeile> zeilen;
    std::string text(32, ' ');
    int p = 1;
    // Stores the finished text centred in the field and starts the next. p is the next free place:
    // "1, 2, 12," leaves p at 11, so with c0 = 30 and w = 20 it goes to column 30 + 9 / 2 = 34.
    const auto setzen = [&] {
        // Truncation towards zero, as the listing places a text longer than its field.
        zeilen.push_back({text, c0 + (w - p) / 2});
        text.assign(32, ' ');
        p = 1;
    };
    const auto put = [&](int pos, char c) {
        if (pos >= 1 && pos <= 32) text[static_cast<std::size_t>(pos - 1)] = c;
    };
    for (int k = 1; k <= std::clamp(portm().gv[55], 0, kLastfaelle); ++k) {
        // Load case k belongs to the combination when bit k - 1 of its mask is set.
        if (Art(k) != j || Bittst(l.komaske[kombination], k - 1) != 1) continue;
        const int n = l.lfnr[k];
        if (n < 10) {
            put(p, static_cast<char>('0' + (n < 0 ? 0 : n)));
            p += 3;
        } else {
            put(p, static_cast<char>('0' + (n / 10) % 10));
            put(p + 1, static_cast<char>('0' + n % 10));
            p += 4;
        }
        // p has already moved past the number, its comma and a blank, so the comma goes two places
        // back.
        put(p - 2, ',');
        // A number takes up to 4 places. With w = 20 another still fits at p = 17, filling 17 to
        // 20; from 18 on a new text is begun.
        if (p > w - 3) setzen();
    }
    // p above 1 means numbers are still waiting. Without a matching load case the result is empty.
    if (p > 1) setzen();
    return zeilen;
}

void Portmi1(int& status) {
    status = 0;
    try {
        Maske(1);
        // The text is taken before Allgemein makes mask 10 the current one.
        const std::string titel = Text(1).substr(0, 30);
        int st = 0;
        Potxa(st, 0, 1, 30, titel);
        Satz(26, 0);
        Titel(18, "ALLGEMEINE ANGABEN");
        Leer();
        Allgemein();
        Materialien();
        Querschnitte();
        Staebe();
        Knoten();
        Lager();
    } catch (const Abbruch& a) {
        status = a.status;
    }
}

void Portmi2(int& status) {
    status = 0;
    try {
        if (GV(42) != 0) Knotenlasten();
        if (GV(40) != 0) Stablasten();
        if (GV(43) != 0) Verschiebungen();
        if (GV(55) != 0) Lastfaelle();
        if (GV(55) != 0) Kombinationen();
    } catch (const Abbruch& a) {
        status = a.status;
    }
}

void Portmi(int& status, int mode) {
    status = 0;
    int istat = 0;
    Openan(kArb1Kanal, istat, 4, "ARB1", kUnknown, kUnformatted, kSequential, 0, kArbeitSlot);
    // A unit that did not open counts as not found even when the open call reported no error.
    if (istat != 0 || !io::is_open(kArb1Kanal)) {
        status = istat != 0 ? istat : io::IOS_NOT_FOUND;
        return;
    }
    status = Portml(kArb1Kanal);
    // Portml has put the input into the shared tables by now, so the listing itself needs no file.
    io::close(kArb1Kanal);
    if (status != 0) return;  // Portml has named the file and the item
    if (mode == 1) {
        Eas();
        int fenster = 0;
        Listwin("po_ein.msk  ", 250, "Formatierung Eingabedaten", fenster);
        fenster = 2;
        Listwin("po_ein.msk  ", 250, "", fenster);
    }
    Portmi1(status);
    if (status != 0) return;
    if (GV(105) == 1) {
        Winini(0, 0, 0, 0, 3);
        Bilddatei bild;
        Portmz1(status, bild);
        // The reference is written only for a picture that was drawn. A frame without extent is no
        // failure: its status becomes 0 and the listing goes on with the loads.
        if (status == 0) Portmz3(status, bild, 1, 0);
        if (status == kKeinBild) status = 0;
        if (status != 0) return;
    }
    Portmi2(status);
    if (status != 0 || GV(107) != 1) return;
    auto lastbild = [&](int lastfall) {
        Winini(0, 0, 0, 0, 3);
        Bilddatei bild;
        if (lastfall == 99) Portmz6(status, bild);
        else Portmz2(status, bild, lastfall);
        if (status == 0) Portmz3(status, bild, 2, lastfall);
        if (status == kKeinBild) status = 0;
    };
    // GV(92) = 1 asks for one picture with all load cases, passed as 99, in place of one picture
    // for each marked load case.
    if (GV(92) == 1) {
        lastbild(99);
        return;
    }
    for (int k = 1; k <= std::clamp(GV(55), 0, kLastfaelle) && status == 0; ++k) {
        std::int32_t dritter = 0;
        // The mark is an integer kept in the four bytes of lff3, so the bits are copied;
        // converting the value would not give the mark back.
        std::memcpy(&dritter, &portm2().lff3[k], 4);
        if (dritter == 1) lastbild(k);
    }
}

}  // namespace orv::frame
