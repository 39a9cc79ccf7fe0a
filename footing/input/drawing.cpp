/*
 * Draws the footing as plan, side view and front view, to a metafile or to the screen, and runs
 * the dialog that switches the parts of the picture. Gfnlayout divides the area into cells, sets
 * aside margins for the dimension chains and finds one scale for all views; Gfnzf draws with that
 * result. The dialog keeps its choices as bits of the shared word IFDM1[50]: a button flips its
 * bit and Bild draws the picture anew from the whole word.
 */
#include "footing/input/drawing.h"
#include "footing/input/drawing_frame.h"
#include "footing/input/fundih.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/help.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/services/listing.h"
#include "masklib/services/metafile.h"
#include "outside/kernutil.h"

#include <algorithm>
#include <cmath>

namespace orv::footing {

using namespace orv::mask;

namespace {

// Depth of one dimension chain in sheet units; the table below counts chains per side. The plan of
// group 1 has 2, 3, 3, 1, so it moves by 22.5 in x and 15 in y and loses 30 in width and 37.5 in
// height.
constexpr float kBand = 7.5f;

// Bands of the dimension chains: bottom, left, top, right, by group and view.
constexpr int kBaender[3][3][4] = {
    {{2, 3, 3, 1}, {2, 2, 0, 2}, {2, 2, 2, 2}},
    {{3, 3, 3, 3}, {2, 4, 2, 2}, {2, 3, 4, 2}},
    {{2, 3, 3, 2}, {2, 3, 2, 2}, {2, 3, 3, 2}},
};

// One bit per side in the order of the table above: 1 bottom, 2 left, 4 top, 8 right.
constexpr int kAlleSeiten = 15;

// Horizontal and vertical extent of a view, in metres.
void Ausdehnung(int art, float& ex, float& ey) {
    // E is the overall height, drawn across in the side view and upright in the front view. With
    // R(1) = 2, R(2) = 3 and E = 1.4 the plan is 2 by 3, the side view 1.4 by 3 and the front view
    // 2 by 1.4, so neighbouring views share a direction.
    const float E = Gfngruppe() == 2 ? R(19) + R(3) + 0.6f : R(3) + 0.6f;
    ex = art == kSeitenansicht ? E : R(1);
    ey = art == kVorderansicht ? E : R(2);
}

}  // namespace

Anordnung Gfnlayout(float x0, float y0, float W, float H, int schalter) {
    Anordnung a;
    const bool g = schalter & kZeichneGrundriss, s = schalter & kZeichneSeite, v = schalter & kZeichneVorder;
    // A second column is needed only for a side view next to something else, a second row only for
    // plan and front view together.
    const int nc = s && (g || v) ? 2 : 1;
    const int nr = g && v ? 2 : 1;
    // Two cells share 98 percent of the length, the rest is the gap: a width of 213 gives two
    // cells of 104.37 with 4.26 between them.
    const float wb = nc == 1 ? W : W * 0.98f / 2.0f;
    const float hb = nr == 1 ? H : H * 0.98f / 2.0f;
    // The order of these calls fixes the index of each view, and the alignment further down relies
    // on it: plan first, front view last when there are three.
    auto neu = [&](int art, float x, float y) { a.ansicht[static_cast<std::size_t>(a.anzahl++)] = {art, x, y, wb, hb, 0}; };

    if (nc == 1 && nr == 1) {
        if (g || s || v) neu(g ? kGrundriss : s ? kSeitenansicht : kVorderansicht, x0, y0);
    } else if (nr == 1) {
        neu(g ? kGrundriss : kVorderansicht, x0, y0);
        neu(kSeitenansicht, x0 + W - wb, y0);
    } else if (nc == 1) {
        neu(kGrundriss, x0, y0 + H - hb);
        neu(kVorderansicht, x0, y0);
    } else {
        neu(kGrundriss, x0, y0 + H - hb);
        neu(kSeitenansicht, x0 + W - wb, y0 + H - hb);
        neu(kVorderansicht, x0, y0);
    }

    if (schalter & kZeichneMasse) {
        const int gruppe = Gfngruppe();
        for (int i = 0; i < a.anzahl; ++i) {
            Ansicht& u = a.ansicht[static_cast<std::size_t>(i)];
            const int* b = kBaender[gruppe - 1][u.art - 1];
            u.x += kBand * static_cast<float>(b[1]);
            u.y += kBand * static_cast<float>(b[0]);
            u.w -= kBand * static_cast<float>(b[1] + b[3]);
            u.h -= kBand * static_cast<float>(b[0] + b[2]);
            u.seiten = kAlleSeiten;
        }
        Ansicht& e = a.ansicht[0];
        if (a.anzahl == 2 && nr == 1) {
            Ansicht& z = a.ansicht[1];
            if (e.art == kGrundriss) {
                // The plan shares its base line and height with the side view beside it.
                e.seiten = 1 | 4;
                e.x = x0;
                e.w = wb;
                // The larger base line and the smaller height fit inside the margins of both
                // views, so their edges line up at the common scale.
                e.y = z.y = std::max(e.y, z.y);
                e.h = z.h = std::min(e.h, z.h);
            }
        } else if (a.anzahl == 2) {
            Ansicht& z = a.ansicht[1];
            // Plan above front view: the plan keeps only its left and right chains, gets its full
            // cell height back and takes the common horizontal range.
            e.seiten = 2 | 8;
            e.y = y0 + H - hb;
            e.h = hb;
            e.x = z.x = std::max(e.x, z.x);
            e.w = z.w = std::min(e.w, z.w);
        } else if (a.anzahl == 3) {
            Ansicht& sv = a.ansicht[1];
            Ansicht& fv = a.ansicht[2];
            // With three views the plan carries no chains of its own. It starts from its full cell
            // and is then narrowed to the front view's width and the side view's height.
            e.seiten = 0;
            e.x = x0;
            e.w = wb;
            e.y = y0 + H - hb;
            e.h = hb;
            e.x = fv.x = std::max(e.x, fv.x);
            e.w = fv.w = std::min(e.w, fv.w);
            e.y = sv.y = std::max(e.y, sv.y);
            e.h = sv.h = std::min(sv.h, hb);
        }
    }

    // An extent not yet entered does not limit the scale; with no extent left, or one
    // that is no number, there is nothing to draw.
    a.S = 1.0e10f;
    bool masz = false;
    for (int i = 0; i < a.anzahl; ++i) {
        const Ansicht& u = a.ansicht[static_cast<std::size_t>(i)];
        float ex = 0, ey = 0;
        Ausdehnung(u.art, ex, ey);
        if (!std::isfinite(ex) || !std::isfinite(ey)) {
            a.status = 1;
            return a;
        }
        // The limit also avoids a division by zero. A height of 123 for 3 m allows 41 per metre, a
        // width of 213 for 2 m allows 106.5, and the smaller value wins.
        if (ey >= 1.0e-6f) {
            a.S = std::min(a.S, u.h / ey);
            masz = true;
        }
        if (ex >= 1.0e-6f) {
            a.S = std::min(a.S, u.w / ex);
            masz = true;
        }
    }
    // Margins larger than the cell make a length and thus the scale negative, which ends here as
    // status 1; the negated comparison also catches a scale that is no number. An empty selection
    // is not reported as a failure.
    if (a.anzahl > 0 && (!masz || !(a.S >= 0.01f))) a.status = 1;
    return a;
}

// Mode 1 writes a metafile under the next number of the counter in IFDM1[85]; other modes open no
// file of their own. A layout that fails draws nothing, but the metafile is still closed.
void Gfnzf(float x0, float y0, float W, float H, int mode, int schalter, std::string& name, int& status) {
    status = 0;
    if (mode == 1) {
        std::int32_t& zaehler = fundih().IFDM1[85];
        zaehler += 1;
        int einheit = 0, st = 0, laenge = 0;
        std::string pfad;
        Pofnz(zaehler, name, 0, einheit, st, pfad, laenge);
        Metini(einheit, pfad, laenge, 0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        Metini(10, "", 0, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    const Anordnung a = Gfnlayout(x0, y0, W, H, schalter);
    status = a.status;
    if (status == 0) {
        const int ansicht = (schalter & kZeichneAchsen ? 2 : 0) + (schalter & kZeichneLasten ? 4 : 0);
        for (int i = 0; i < a.anzahl; ++i) {
            const Ansicht& u = a.ansicht[static_cast<std::size_t>(i)];
            // The drawing routines get the centre of each view, so a view that does not fill its
            // area at the common scale stays centred.
            const float cx = u.x + u.w / 2.0f, cy = u.y + u.h / 2.0f;
            Gfnzf1(ansicht, u.art, cx, cy, a.S, mode);
            if (schalter & kZeichneMasse) Gfnmas(u.art, cx, cy, a.S, mode, u.seiten);
        }
    }
    if (mode == 1) Metend();
}

namespace {

// zeile is the number of the caption text in the mask, not a screen line; all buttons stand in
// line kKnopfzeile.
struct Knopf {
    int zeile, spalte, breite, heiss, bit;
};
constexpr Knopf kKnoepfe[] = {
    {2, 4, 9, 2, kZeichneGrundriss}, {3, 13, 8, 7, kZeichneSeite},   {4, 21, 8, 7, kZeichneVorder},
    {5, 29, 8, 2, kZeichneMasse},    {8, 37, 9, 3, kZeichneAchsen}, {11, 46, 11, 2, kZeichneLasten},
};
constexpr int kKnopfzeile = 22;

std::string Beschriftung(const Knopf& k) { return msktxt(k.zeile).substr(0, static_cast<std::size_t>(k.breite)); }

void Zeichnen(const Knopf& k) {
    Lmknop(k.spalte, kKnopfzeile, k.breite, Beschriftung(k), k.heiss, fundih().IFDM1[50] & k.bit ? 1 : 0);
}

int Bild() {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    kernutil::TAB_N1(a, b, c, d, orv_mqw().resolution);
    Lmumra(4, 4, 21, 75, a - 3, b, c + 4, d - 3, 2, -4);
    std::string name;
    int status = 0;
    Gfnzf(12.0f, 31.0f, 213.0f, 123.0f, 0, fundih().IFDM1[50], name, status);
    return status;
}

}  // namespace

// Mask 150 must be loaded last and stay loaded, because Beschriftung reads the captions from it
// whenever a button is drawn or tested.
void Gfn4z(int /*mode*/) {
    std::int32_t modus = 1, taste = 2;
    rdmsk("FDMT_GRF.MSK", 43);
    rdmsk("FDMT_EIN.MSK", 150);
    std::int32_t null1 = 0, null2 = 0, null3 = 0, null4 = 0;
    tabelle(0, null1, null2, null3, null4);
    for (const Knopf& k : kKnoepfe) Zeichnen(k);
    Lmtief(kKnopfzeile, 58, 18, "");
    Bild();

    std::int32_t& wort = fundih().IFDM1[50];
    bool erster = true;
    for (;;) {
        Lmclbf();
        mpull_area().help[1] = -54;
        Endc(modus, taste);
        std::int32_t zustand = 0, alt = 0;
        Lmgpma(2, 1, zustand);
        Lmgpma(2, 100 + MK_ALT_STATE, alt);
        // The key loop answers a hot key at the forward button with 5 and leaves it
        // waiting in the Alt state: it belongs to the button check too.
        const bool pruefen = erster || zustand != 1 || taste == 2 || alt >= 2;
        erster = false;
        if (!pruefen) {
            // Without anything for the buttons, key 4 waits again and any other key leaves the
            // dialog; this is its only way out.
            if (taste == 4) continue;
            return;
        }
        for (const Knopf& k : kKnoepfe) {
            std::int32_t treffer = 0;
            Lmtein(k.spalte, kKnopfzeile, k.breite, Beschriftung(k), k.heiss, taste, modus, 1, treffer);
            if (treffer == 0) continue;
            wort ^= k.bit;
            Zeichnen(k);
            const int status = Bild();
            // When the dimension switch leads to a layout that cannot be drawn, a message appears,
            // the bit is flipped back and the button shows the old state. For the other buttons
            // the change stays whatever the status.
            if (k.bit == kZeichneMasse && status == 1) {
                Hlpnum(-87);
                wort ^= k.bit;
                Zeichnen(k);
            }
        }
        // The click or hot key is taken, also one of no button: the forward button
        // waits again.
        std::int32_t eins = 1;
        Lmgpma(1, 1, eins);
        // Without this the Alt state would still be 2 or more on the next pass and force the
        // button check again.
        maske_area().w[MK_ALT_STATE] = 0;
    }
}

}  // namespace orv::footing
