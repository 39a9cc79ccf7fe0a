// Which members bound the shear panel of a joint: by their directions, or by the
// user's answer in the main- and secondary-member windows, kept for the whole run.
#include "frame/calc/niknot.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/screen.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orv::frame {

namespace {

using namespace orv::mask;

constexpr double kPi = static_cast<double>(3.1415927f);

// The flags tell a question not yet put from one answered with no member, which is a valid answer
// for the secondary members.
struct Antworten {
    bool haupt_da = false, neben_da = false;
    Stabantwort haupt, neben;
};
std::map<int, Antworten>& antworten() {
    static std::map<int, Antworten> a;
    return a;
}

Stabantwort Fenster_fragen(bool haupt, int knoten, const std::vector<int>& angebot, const std::vector<int>& nutzer) {
    return haupt ? Haupt(knoten, angebot, nutzer) : Neben(knoten, angebot, nutzer);
}

Stabfrage& stabfrage() {
    static Stabfrage f;
    return f;
}

// A function installed with set_stabfrage takes the place of the windows; while it is empty, the
// windows ask.
Stabantwort Fragen(bool haupt, int knoten, const std::vector<int>& angebot, const std::vector<int>& nutzer) {
    if (stabfrage()) return stabfrage()(haupt, knoten, angebot, nutzer);
    return Fenster_fragen(haupt, knoten, angebot, nutzer);
}

}  // namespace

void set_stabfrage(Stabfrage f) { stabfrage() = std::move(f); }
void Antworten_vergessen() { antworten().clear(); }

// Smallest distance of ang from three directions half a turn apart, turned a quarter back with
// each pass. Pass 1 compares with pi/2, 3pi/2 and 5pi/2, pass 2 with 0, pi and 2pi, so an angle of
// 1.4 is about 0.17 off in pass 1 and 1.4 off in pass 2.
double Passabstand(double ang, int j) {
    const double beta = kPi * j / 2;
    return std::min({std::fabs(ang - (kPi - beta)), std::fabs(ang - (2 * kPi - beta)),
                     std::fabs(ang - (3 * kPi - beta))});
}
// Passes 1 and 2 accept a deviation of 30 degrees; Hauneb does not ask for the tolerance in later
// passes.
double Passtoleranz(int j) { return j <= 2 ? kPi / 6 : 2 * kPi; }

// Entry 0 of staebe is a placeholder, which leaves 0 free to mean that the member does not meet
// this joint.
int Suchnr(int nummer, const Nik& z, const std::vector<Knotenstab>& staebe) {
    for (std::size_t i = 1; i < staebe.size(); ++i)
        if (z.stabnr[staebe[i].stab] == nummer) return static_cast<int>(i);
    return 0;
}

// Orders the members of the joint pass by pass into o and then fills row J of z.tabelle from that
// order. The vectors ym, ang and staebe run in parallel from index 1, with entry 0 unused. Members
// whose directions give no clear choice are settled by an answer kept under J.
void Hauneb(Nik& z, int knoten, const std::vector<double>& ym, const std::vector<double>& ang,
            const std::vector<Knotenstab>& staebe, int J, Feldordnung& o) {
    o = Feldordnung{};
    const int k = static_cast<int>(staebe.size()) - 1;
    auto Y = [&](int i) { return ym[static_cast<std::size_t>(i)]; };
    std::vector<bool> gesetzt(static_cast<std::size_t>(k) + 1, false);
    auto setzen = [&](int pos, int i, int typ) {
        o.ih[static_cast<std::size_t>(pos)] = i;
        o.typ[static_cast<std::size_t>(pos)] = typ;
        gesetzt[static_cast<std::size_t>(i)] = true;
    };
    const int nutzerknoten = z.knoten_nr(knoten);
    auto angebot_nutzer = [&](const std::vector<int>& angebot) {
        std::vector<int> n;
        for (int s : angebot) n.push_back(s > 0 ? z.stab_nr(s) : 0);
        return n;
    };
    // Combination 1 drops the answers kept for this joint and asks afresh; the other combinations
    // reuse them, so it has to be run first for a new set of answers.
    const bool erste = z.kombination == 1;
    Antworten& kept = antworten()[J];
    if (erste) kept = Antworten{};

    if (k == 2) {
        // The member with the larger ym comes first; on a tie member 2 does.
        const int haupt = Y(1) > Y(2) ? 1 : 2;
        setzen(1, haupt, 1);
        setzen(2, 3 - haupt, 2);
        o.gruppen[1] = o.gruppen[2] = 1;
    } else if (k > 2) {
        // p is the next free position, j the pass and y the type given in that pass. j and y
        // advance together, while p moves only when a member is placed.
        int p = 1, j = 1, y = 1;
        while (std::find(gesetzt.begin() + 1, gesetzt.end(), false) != gesetzt.end()) {
            std::vector<int> kand;
            for (int i = 1; i <= k; ++i)
                if (!gesetzt[static_cast<std::size_t>(i)]) kand.push_back(i);
            // The stable sort keeps members with equal distance in joint order, so the outcome
            // does not depend on the sort.
            std::stable_sort(kand.begin(), kand.end(), [&](int a, int b) {
                return Passabstand(ang[static_cast<std::size_t>(a)], j) < Passabstand(ang[static_cast<std::size_t>(b)], j);
            });
            const std::size_t behalten = std::min<std::size_t>(j < 3 ? 3 : 1, kand.size());
            kand.resize(behalten);
            int c = 0;
            // From pass 3 on the nearest remaining member is taken whatever its angle, one in each
            // pass. Before that, c counts how many of the up to three nearest lie within the
            // tolerance: 1 or 2 are placed directly, 0 leads to a question, and 3 is decided by ym
            // or a question.
            if (j >= 3) c = 1;
            else
                for (int i : kand)
                    if (Passabstand(ang[static_cast<std::size_t>(i)], j) <= Passtoleranz(j)) ++c;
            const int i1 = kand.size() > 0 ? kand[0] : 0, i2 = kand.size() > 1 ? kand[1] : 0,
                      i3 = kand.size() > 2 ? kand[2] : 0;

            // The members of an answer that belong to the joint and are not placed yet.
            auto platzieren = [&](const Stabantwort& a) {
                int n = 0;
                for (int s : a) {
                    const int i = Suchnr(s, z, staebe);
                    // Numbers foreign to the joint, members already placed and those beyond the
                    // second are passed over, so the group count can be smaller than the answer.
                    if (i == 0 || gesetzt[static_cast<std::size_t>(i)] || n == 2) continue;
                    setzen(p++, i, y);
                    ++n;
                }
                o.gruppen[static_cast<std::size_t>(j)] = n;
                return n;
            };
            auto hauptantwort = [&] {
                std::vector<int> alle;
                for (int i = 1; i <= k; ++i) alle.push_back(z.stabnr[staebe[static_cast<std::size_t>(i)].stab]);
                // A kept answer counts only if it still places a member at this joint; otherwise
                // the question is put again.
                if (!erste && kept.haupt_da && platzieren(kept.haupt) > 0) return;
                // Repeats until an answer places at least one member, since the first group must
                // not stay empty here.
                for (;;) {
                    kept.haupt = Fragen(true, nutzerknoten, alle, angebot_nutzer(alle));
                    kept.haupt_da = true;
                    if (platzieren(kept.haupt) > 0) return;
                }
            };
            auto nebenantwort = [&] {  // Suchst
                std::vector<int> angebot;
                // Missing candidates stay in the list as 0, so the places keep their order and the
                // window can leave them out.
                for (int i : {i1, i2, i3}) angebot.push_back(i > 0 ? z.stabnr[staebe[static_cast<std::size_t>(i)].stab] : 0);
                // An empty answer is final and is kept too: the group gets no member, and those
                // left over are placed one by one from pass 3 on.
                if (!erste && kept.neben_da && (kept.neben.empty() || platzieren(kept.neben) > 0)) return;
                for (;;) {
                    kept.neben = Fragen(false, nutzerknoten, angebot, angebot_nutzer(angebot));
                    kept.neben_da = true;
                    if (kept.neben.empty() || platzieren(kept.neben) > 0) return;
                }
            };

            if (c == 1) {
                setzen(p++, i1, y);
                o.gruppen[static_cast<std::size_t>(j)] = 1;
            } else if (c == 2) {
                // The larger ym goes first; on a tie the candidate with the poorer angle rank, i2,
                // does.
                const bool zwei_zuerst = !(Y(i1) > Y(i2));
                setzen(p++, zwei_zuerst ? i2 : i1, y);
                setzen(p++, zwei_zuerst ? i1 : i2, y);
                o.gruppen[static_cast<std::size_t>(j)] = 2;
            } else if (c == 0) {
                if (j == 1) hauptantwort();
                else nebenantwort();
            } else if (j == 1) {
                const double h = std::max({Y(i1), Y(i2), Y(i3)});
                int wahl = 0;
                // The tolerance treats nearly equal ym as equal, and the candidate nearest in
                // direction wins.
                for (int i : {i1, i2, i3})
                    if (wahl == 0 && std::fabs(Y(i) - h) <= 1.0e-8) wahl = i;
                int positiv = 0;
                for (int i : {i1, i2, i3})
                    if (Y(i) > 0) ++positiv;
                // With ym of 5, -1 and -2 for i1, i2 and i3, exactly one is positive: i1 and i2
                // form the group and i3 is set aside. With two or more positive values, or none,
                // the user is asked.
                if (h > 0 && positiv == 1) {
                    const int zweiter = wahl == i1 ? i2 : i1;
                    const int rest = wahl != i3 && zweiter != i3 ? i3 : (wahl != i2 && zweiter != i2 ? i2 : i1);
                    setzen(p++, wahl, y);
                    setzen(p++, zweiter, y);
                    // The third candidate goes to the last position. The other k - 3 members fill
                    // 3 to k - 1, so p never reaches it; it carries type y but is not counted in
                    // the group.
                    setzen(k, rest, y);
                    o.gruppen[static_cast<std::size_t>(j)] = 2;
                } else {
                    hauptantwort();
                }
            } else {
                nebenantwort();
            }
            ++j;
            ++y;
            if (j > kKnotenStaebe) break;  // every member has had its pass
        }
    }

    // Row J holds the joint in column 1, the first n1 members from column 2, the next n2 from
    // column 4 and the others from column 6. With n1 = 2 and n2 = 1, position 3 lands in column 3
    // + 3 - 2 = 4. Clearing first keeps entries of an earlier combination out; members past column
    // 11 are not entered.
    for (int c = 1; c <= 11; ++c) z.tabelle(J, c) = 0;
    z.tabelle(J, 1) = z.knotinv[knoten];
    const int n1 = o.nhn1(), n2 = o.nhn2();
    int andere = 6;
    for (int pos = 1; pos <= k; ++pos) {
        const int i = o.ih[static_cast<std::size_t>(pos)];
        if (i == 0) continue;
        const int nr = z.stabnr[staebe[static_cast<std::size_t>(i)].stab];
        if (pos <= n1) z.tabelle(J, 1 + pos) = nr;
        else if (pos <= n1 + n2) z.tabelle(J, 3 + pos - n1) = nr;
        else if (andere <= 11) z.tabelle(J, andere++) = nr;
    }
}

// --- The windows.

void Delwin(int slot) {
    // The digit replaces the blank at index 6, so slot 3 gives "window3.tmp"; slots must be 0 to
    // 9. The file is removed by opening it and closing it with Delete, and a missing one is passed
    // over.
    std::string name = "window .tmp";
    name[6] = static_cast<char>('0' + slot);
    if (io::inquire(name).exists && io::open(kNikKonsole, name, {io::Status::Old}).ok())
        io::close(kNikKonsole, io::Disposition::Delete);
}

// Mode 1 saves the screen under the slot; mode 2 puts it back and deletes the slot's file, so it
// must follow a mode 1 call with the same slot.
void Sarewin(int mode, int slot, int /*erste*/, int /*letzte*/) {
    if (mode == 1) {
        savwin(slot);
    } else if (mode == 2) {
        reswin(slot);
        Delwin(slot);
    }
}

// Draws three nested frames, each one unit further in than the last, from the edge offsets for the
// current resolution.
void Lmtumr(int r1, int r2, int c1, int c2) {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    kernutil::TAB_N1(a, b, c, d, orv_mqw().resolution);
    Lmumra(r1, c1, r2, c2, a, b, c, d, 11, 4);
    Lmumra(r1, c1, r2, c2, a + 1, b + 1, c - 1, d - 1, 9, 4);
    Lmumra(r1, c1, r2, c2, a + 2, b + 2, c - 2, d - 2, 11, 4);
}

namespace {

struct Fensterart {
    bool haupt;
    int slot, letzte, zeilen, listenende, rand_unten;
    const char* kopf;
    const char* zeilen_text[4];
};

// The literal is split after \x84 because a hex escape takes in as many hex digits as follow, and
// b and e are such digits.
const Fensterart kHauptfenster{true, 3, 21, 18, 20, 5, "('Hauptstabeingabe Knoten',I4)",
                               {" Hauptstab des Schubfeldes ", " nicht erkant, Eingabe der ",
                                "Stabummer(n) (max. 2 St\x84""be)", "   des/r Hauptstabe(s):    "}};
const Fensterart kNebenfenster{false, 4, 16, 13, 15, 10, "('Nebenstabeingabe Knoten',I4)",
                               {" Nebentstab des Schubfeldes", " nicht erkant, Eingabe der ",
                                "Stabummer(n) (max. 2 St\x84""be)", "   des/r Nebenstabe(s):    "}};

// Shows the window, lets the user switch members on and off, and returns the chosen numbers from
// staebe. nutzer must be at least as long as staebe, as it supplies the number shown for the same
// index.
Stabantwort Fenster(const Fensterart& f, int knoten, const std::vector<int>& staebe, const std::vector<int>& nutzer) {
    Sarewin(1, f.slot, 3, f.letzte);
    Lmfens(4, 10, f.zeilen, 62);
    Lmtumr(5, f.listenende, 11, 69);
    Lmumra(5, 45, f.letzte, 45, -5, -6, -5, -7, 1, 1);
    std::string kopf;
    io::write_internal(kopf, f.kopf, {knoten});
    Lmtueb(6, 14, 27, kopf);
    for (int i = 0; i < 4; ++i) Fnw(15, 7 + i, 27, f.zeilen_text[i]);
    Knot_zei(static_cast<std::int16_t>(knoten), 44.0f, 11.0f, static_cast<float>(f.rand_unten), 4.0f);

    struct Schalter {
        int platz;
        std::string text;
        bool an = false;
    };
    std::vector<Schalter> schalter;
    for (std::size_t i = 0; i < staebe.size() && i < static_cast<std::size_t>(kKnotenStaebe); ++i) {
        if (staebe[i] <= 0) continue;  // an empty candidate place is not offered
        Schalter s;
        // The place is kept from the full list, not from the offered ones: it fixes the screen row
        // and leads back to staebe[platz - 1] when the answer is read.
        s.platz = static_cast<int>(i) + 1;
        io::write_internal(s.text, "(' Stab ',I1,', Nummer :',I4)", {s.platz, nutzer[i]});
        schalter.push_back(s);
    }
    std::int32_t r = 0, treffer = 0;
    for (const Schalter& s : schalter) Lmtein(17, 11 + s.platz, 22, s.text, 7, r, 1, 1, treffer);

    std::int32_t modus = 1, antwort = 0;
    bool umschalten = true;
    for (;;) {
        if (umschalten) {
            for (Schalter& s : schalter) {
                Lmtein(17, 11 + s.platz, 22, s.text, 7, r, 2, 1, treffer);
                if (treffer == 0) continue;
                s.an = !s.an;
                Lmknop(17, 11 + s.platz, 22, s.text, 7, s.an ? 1 : 0);
            }
        }
        Endc(modus, antwort);
        // Answers 2 to 5 go back to the switches; other values end the input and have the
        // selection checked.
        umschalten = antwort >= 2 && antwort <= 5;
        if (umschalten) continue;
        Stabantwort a;
        for (const Schalter& s : schalter)
            if (s.an) a.push_back(staebe[static_cast<std::size_t>(s.platz - 1)]);
        // At most two members may be on, and the main window also needs at least one, whereas the
        // secondary window accepts none.
        const bool gut = a.size() <= 2 && (!f.haupt || !a.empty());
        if (gut) {
            Sarewin(2, f.slot, 3, f.letzte);
            return a;
        }
        // After a refused selection umschalten is false, so the loop waits in Endc first and
        // reaches the switches again through an answer of 2 to 5. The choices made so far stay on.
        Belmsk(1);
    }
}

}  // namespace

Stabantwort Haupt(int knoten, const std::vector<int>& staebe, const std::vector<int>& nutzer) {
    return Fenster(kHauptfenster, knoten, staebe, nutzer);
}
Stabantwort Neben(int knoten, const std::vector<int>& staebe, const std::vector<int>& nutzer) {
    return Fenster(kNebenfenster, knoten, staebe, nutzer);
}

}  // namespace orv::frame
