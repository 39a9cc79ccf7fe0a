/*
 * Checks the lengths in RFDM against a table of numbered rules and answers the smallest number
 * violated, or maps a number to the field that corrects it. The table is built once, on first use,
 * by small helpers that make whole families of rules for the y and x directions. Its entries hold
 * functions, not values, so each check reads the control words and lengths as they stand at that
 * moment. A rule counts only where its condition accepts the mode and the position. Low numbers
 * win, so a missing length is reported before the relations that fail because of it.
 */
#include "footing/input/fundih.h"
#include "footing/input/gruppen.h"
#include "footing/input/input.h"
#include "masklib/screen/help.h"

#include <functional>
#include <vector>

namespace orv::footing {

using namespace gruppe;

namespace {

std::int32_t W(int k) { return fundih().IFDM1[k]; }
float R(int k) { return grfgeo().RFDM[k]; }

// Signs with the tolerance of the mask's fields.
bool pos(float x) { return mask::Isgnr(x) > 0; }
// A difference that counts as zero is neither pos nor neg. A rule written !pos(a - b) therefore
// refuses equal values, while neg(a - b) lets them pass.
bool neg(float x) { return mask::Isgnr(x) < 0; }

bool Rechteck1() { return Klasse1() && !Rund(); }
bool Hoehe() { return W(38) == 1; }

float x1() { return R(1); }
float y1() { return R(2); }
float h() { return R(3); }
float ax() { return R(4); }
float ay() { return R(6); }
float cx() { return R(5); }
// A round column of types 1 and 5 has its diameter in the width x.
float cy() { return Rund() ? R(5) : R(7); }

// gilt decides whether the rule applies and is asked first; verletzt then answers true when the
// geometry breaks it. feld is the mask field that corrects it.
struct Regel {
    int nummer;
    std::function<bool(int mode)> gilt;
    std::function<bool()> verletzt;
    int feld;
};

using Gilt = std::function<bool(int)>;

Gilt immer() {
    return [](int) { return true; };
}
// Holds in both modes; the condition is a plain function pointer, so only lambdas without captures
// can be passed.
Gilt wenn(bool (*b)()) {
    return [b](int) { return b(); };
}
// Rules of the full check only.
Gilt voll(bool (*b)()) {
    return [b](int mode) { return mode == 1 && b(); };
}

// The order of the entries carries no meaning, because Fdmfeh compares the numbers. Each number
// must stay unique, since fdmfeh_field answers with the first match.
const std::vector<Regel>& regeln() {
    static const std::vector<Regel> r = [] {
        std::vector<Regel> v;
        auto add = [&](int n, Gilt g, std::function<bool()> t, int feld) { v.push_back({n, std::move(g), std::move(t), feld}); };

        // The given eccentricity stays within the column (or the socket on the footing).
        auto ausmitte = [](bool (*b)()) {
            // These comparisons use a plain > without the tolerance. Exactly half the width is
            // still allowed: a column of 0.5 accepts 0.25.
            return [b](int mode) { return mode == 1 && W(30) == 2 && W(39) == 1 && b(); };
        };
        add(127, ausmitte([] { return W(1) == 2; }), [] { return R(56) > R(22) / 2.0f; }, 30);
        add(126, ausmitte([] { return Im() || Rechteck1(); }), [] { return R(56) > cx() / 2.0f; }, 30);
        add(125, ausmitte(Rund), [] { return R(56) > cx() / 2.0f; }, 30);

        // The projections of the second height stay on the footing, for the part
        // standing on it of widths by (in y) and bx (in x).
        auto auskragung = [&](int n, bool (*b)(), float (*by)(), float (*bx)()) {
            auto hc = [b](int) { return Hoehe() && b(); };
            // What is left between the part and the footing's edge must hold the projection. With
            // y1 = 2.0, ay = 1.0 and by = 0.4, 0.8 is left: R(13) = 0.8 passes, 0.9 gives -0.1 and
            // violates rule n. Rule n - 1 does the same towards the other edge, and n - 2 and n -
            // 3 repeat the pair in x.
            add(n, hc, [by] { return neg(y1() - ay() - by() / 2.0f - R(13)); }, 29);
            add(n - 1, hc, [by] { return neg(ay() - by() / 2.0f - R(13)); }, 29);
            add(n - 2, hc, [bx] { return neg(x1() - ax() - bx() / 2.0f - R(12)); }, 28);
            add(n - 3, hc, [bx] { return neg(ax() - bx() / 2.0f - R(12)); }, 28);
        };
        auskragung(124, Im, [] { return R(37); }, [] { return R(38); });
        auskragung(120, [] { return W(1) == 2; }, [] { return R(21); }, [] { return R(22); });
        auskragung(116, Rechteck1, cy, cx);
        auskragung(112, Rund, cx, cx);
        add(108, wenn(Hoehe), [] { return neg(h() - R(11)); }, 27);

        // The block's socket walls: outer width against the opening and the footing.
        auto block = [&](int n, float (*a)(), float (*b)(), float (*oeffnung)(), float (*aussen)(), float (*c)(), int feld) {
            // The outer width must end before the middle of the wall, measured from the axis. With
            // b = 3.0, a = 1.5 and an opening of 0.8, the wall is 1.1 thick and its middle lies at
            // 0.55 + 0.4 = 0.95, so 0.95 or more is refused. Rule n - 1 tests the opposite wall.
            add(n, voll([] { return W(1) == 4; }),
                [=] { return !pos((b() - a() - oeffnung() / 2.0f) / 2.0f + oeffnung() / 2.0f - aussen()); }, feld);
            add(n - 1, voll([] { return W(1) == 4; }),
                [=] { return !pos((a() - oeffnung() / 2.0f) / 2.0f + oeffnung() / 2.0f - aussen()); }, feld);
            // The lower limit is the gap between column and opening on one side: an opening of 0.8
            // around a column of 0.5 needs more than 0.15.
            add(n - 2, voll([] { return W(1) == 4; }), [=] { return !pos(aussen() - (oeffnung() - c()) / 2.0f); },
                feld);
        };
        block(99, ay, y1, [] { return R(37); }, [] { return R(55); }, cy, 26);
        block(96, ax, x1, [] { return R(38); }, [] { return R(54); }, cx, 25);
        auto koecher3 = [&](int n, float (*a)(), float (*b)(), float (*aussen)(), float (*oeffnung)(), int feld) {
            // Here the limit is the distance from the axis to the edge plus half the opening: b =
            // 3.0, a = 1.5 and an opening of 0.8 allow less than 1.9. Rule n - 2 also demands more
            // than the opening itself.
            add(n, voll([] { return W(1) == 3; }), [=] { return !pos(b() - a() - aussen() + oeffnung() / 2.0f); },
                feld);
            add(n - 1, voll([] { return W(1) == 3; }), [=] { return !pos(a() - aussen() + oeffnung() / 2.0f); }, feld);
            add(n - 2, voll([] { return W(1) == 3; }), [=] { return !pos(aussen() - oeffnung()); }, feld);
        };
        koecher3(93, ay, y1, [] { return R(53); }, [] { return R(37); }, 26);
        koecher3(90, ax, x1, [] { return R(52); }, [] { return R(38); }, 25);

        // The reinforcement axis distances lie within half the height.
        for (int k = 0; k < 4; ++k) {
            // k = 0 gives rule 87 for R(51) and field 24, k = 3 gives rule 84 for R(48) and field
            // 21. The closure copies the index because the loop is long over when the rule runs.
            const int wort = 51 - k;
            add(87 - k, voll([] { return true; }), [wort] { return !pos(h() / 2.0f - R(wort)); }, 24 - k);
        }

        // The socket openings of types 3 and 4.
        add(83, wenn(Im), [] { return pos(R(39) - R(37)); }, 19);
        add(82, wenn(Im), [] { return pos(R(16) - R(38)); }, 17);
        auto oeffnung = [&](int n, float (*unten)(), float (*oben)(), float (*a)(), float (*b)(), int fu, int fo) {
            // Each end of the opening must lie strictly inside the footing, so an opening that
            // just touches an edge is refused. Rules n and n - 1 take the first width, n - 2 and n
            // - 3 the second, each pair with its own field.
            add(n, wenn(Im), [=] { return !neg(unten() / 2.0f + a() - b()); }, fu);
            add(n - 1, wenn(Im), [=] { return !pos(a() - unten() / 2.0f); }, fu);
            add(n - 2, wenn(Im), [=] { return !neg(oben() / 2.0f + a() - b()); }, fo);
            add(n - 3, wenn(Im), [=] { return !pos(a() - oben() / 2.0f); }, fo);
        };
        oeffnung(81, [] { return R(39); }, [] { return R(37); }, ay, y1, 20, 19);
        oeffnung(77, [] { return R(16); }, [] { return R(38); }, ax, x1, 18, 17);
        // An opening as wide as the footing also breaks one of the edge rules above, wherever its
        // axis lies. The smaller number here wins, so the total width is reported first.
        add(73, wenn(Im), [] { return !neg(R(39) - y1()); }, 20);
        add(72, wenn(Im), [] { return !neg(R(37) - y1()); }, 19);
        add(71, wenn(Im), [] { return !neg(R(16) - x1()); }, 18);
        add(70, wenn(Im), [] { return !neg(R(38) - x1()); }, 17);
        add(69, wenn(Im), [] { return !pos(R(39) - cy()); }, 20);
        add(68, wenn(Im), [] { return !pos(R(37) - cy()); }, 19);
        add(67, wenn(Im), [] { return !pos(R(16) - cx()); }, 18);
        add(66, wenn(Im), [] { return !pos(R(38) - cx()); }, 17);
        add(65, wenn(Im), [] { return !pos(R(20) - R(35)); }, 9);
        add(64, wenn(Im), [] { return !pos(h() - R(20)); }, 9);

        // The socket standing on the footing (type 2).
        auto typ2 = [] { return W(1) == 2; };
        // The clear width between the two walls must exceed the column: 1.2 outside with walls of
        // 0.25 leaves 0.7, which a column of 0.7 already violates.
        add(63, wenn(typ2), [] { return !pos(R(21) - 2.0f * R(29) - cy()); }, 16);
        add(62, wenn(typ2), [] { return !pos(R(22) - 2.0f * R(30) - cx()); }, 14);
        add(61, wenn(typ2), [] { return neg(R(29) - R(23)); }, 15);
        add(60, wenn(typ2), [] { return neg(R(30) - R(24)); }, 13);
        add(59, wenn(typ2), [] { return !neg(R(21) / 2.0f + ay() - y1()); }, 12);
        add(58, wenn(typ2), [] { return !pos(ay() - R(21) / 2.0f); }, 12);
        add(57, wenn(typ2), [] { return !neg(R(22) / 2.0f + ax() - x1()); }, 11);
        add(56, wenn(typ2), [] { return !pos(ax() - R(22) / 2.0f); }, 11);
        add(55, wenn(typ2), [] { return !pos(y1() - R(21)); }, 12);
        add(54, wenn(typ2), [] { return !pos(x1() - R(22)); }, 11);
        add(53, wenn(typ2), [] { return !pos(R(21) - cy()); }, 12);
        add(52, wenn(typ2), [] { return !pos(R(22) - cx()); }, 11);
        add(51, wenn(typ2), [] { return !pos(R(20) - R(35)); }, 9);
        // R(19) adds to the height for this type: h = 0.6 and R(19) = 0.5 need R(20) below 1.1,
        // where rule 64 compares with h alone.
        add(50, wenn(typ2), [] { return !pos(R(19) + h() - R(20)); }, 9);

        // The column on the footing; cy() is the diameter for a round column.
        auto stuetze = [&](int n, bool (*b)()) {
            add(n, wenn(b), [] { return !neg(cy() / 2.0f + ay() - y1()); }, 6);
            add(n - 1, wenn(b), [] { return !pos(ay() - cy() / 2.0f); }, 6);
            add(n - 2, wenn(b), [] { return !neg(cx() / 2.0f + ax() - x1()); }, 5);
            add(n - 3, wenn(b), [] { return !pos(ax() - cx() / 2.0f); }, 5);
        };
        // True for types 2 to 4 as well, because Rund needs type 1 or 5; columns in sockets thus
        // go through the same edge rules.
        auto eckig = [] { return !Rund(); };
        stuetze(49, eckig);
        stuetze(45, Rund);
        add(41, wenn(eckig), [] { return !pos(y1() - cy()); }, 4);
        add(39, wenn(eckig), [] { return !pos(x1() - cx()); }, 3);
        add(40, wenn(Rund), [] { return !pos(y1() - cx()); }, 4);
        add(38, wenn(Rund), [] { return !pos(x1() - cx()); }, 3);

        add(37, voll([] { return W(30) == 2; }), [] { return neg(R(56)); }, 30);
        add(36, wenn(Hoehe), [] { return neg(R(13)); }, 29);
        add(35, wenn(Hoehe), [] { return neg(R(12)); }, 28);
        add(34, wenn(Hoehe), [] { return !pos(R(10)); }, 27);

        // Values that must be given.
        struct Wert {
            int nummer;
            Gilt gilt;
            int wort;
            int feld;
        };
        // Zero and negative both count as not given. Rules 2 and 1 test the same R(5): for a round
        // column both fail and 1 is answered, so 2 only shows for the other columns.
        const Wert werte[] = {
            {29, voll([] { return W(1) == 4; }), 55, 26}, {28, voll([] { return W(1) == 4; }), 54, 25},
            {27, voll([] { return W(1) == 3; }), 53, 26}, {26, voll([] { return W(1) == 3; }), 52, 25},
            {25, voll([] { return true; }), 51, 24},      {24, voll([] { return true; }), 50, 23},
            {23, voll([] { return true; }), 49, 22},      {22, voll([] { return true; }), 48, 21},
            {21, wenn(Im), 39, 20},                       {20, wenn(Im), 37, 19},
            {19, wenn(Im), 16, 18},                       {18, wenn(Im), 38, 17},
            {17, wenn(typ2), 29, 16},                     {16, wenn(typ2), 23, 15},
            {15, wenn(typ2), 30, 14},                     {14, wenn(typ2), 24, 13},
            {13, wenn(typ2), 21, 12},                     {12, wenn(typ2), 22, 11},
            {11, wenn(Koecher), 20, 9},                   {10, wenn(typ2), 19, 8},
            {9, immer(), 3, 7},                           {8, immer(), 6, 6},
            {7, immer(), 4, 5},                           {6, immer(), 2, 4},
            {5, immer(), 1, 3},                           {4, wenn(Koecher), 35, 10},
            {3, wenn(eckig), 7, 2},                       {2, immer(), 5, 1},
            {1, wenn(Rund), 5, 1},
        };
        for (const Wert& w : werte) {
            const int wort = w.wort;
            add(w.nummer, w.gilt, [wort] { return !pos(R(wort)); }, w.feld);
        }
        return v;
    }();
    return r;
}

}  // namespace

// kleinste is 0 until a first violation is found; after that only rules with a smaller number are
// still evaluated. If 49 and 9 are both broken, 49 is noted first and 9 then replaces it.
int Fdmfeh(int mode) {
    int kleinste = 0;
    for (const Regel& r : regeln())
        if ((kleinste == 0 || r.nummer < kleinste) && r.gilt(mode) && r.verletzt()) kleinste = r.nummer;
    return kleinste;
}

int fdmfeh_field(int rule) {
    for (const Regel& r : regeln())
        if (r.nummer == rule) return r.feld;
    return 0;
}

// This is 115, not the highest number: 30 to 33 and 100 to 107 are not used, so a walk over the
// rule numbers must run to 127.
int fdmfeh_rule_count() { return static_cast<int>(regeln().size()); }

}  // namespace orv::footing
