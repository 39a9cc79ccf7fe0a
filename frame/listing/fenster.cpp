// The frame window on the text screen: the choice of the view rectangle and the frame
// picture in it.
#include "frame/calc/geometry.h"
#include "frame/calc/niknot.h"
#include "frame/calc/portm.h"
#include "frame/calc/profile.h"
#include "frame/listing/bilder.h"
#include "frame/listing/portl3.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/metafile.h"
#include "platform/io/format.h"

#include <algorithm>
#include <array>

namespace orv::frame {

using namespace orv::mask;

namespace {

constexpr std::string_view kEingabemasken = "po_ein.msk  ";
constexpr std::string_view kSchirmdatei = "fens.mta";
constexpr int kSchirmkanal = 31;
constexpr int kFensterslot = 1;
// The end button of the view choice, with its Alt hot key "F".
constexpr std::string_view kEndknopf = " Fertig ";
constexpr int kEndknopfTaste = 2;

int& GV(int k) { return portm().gv[k]; }
float R(int k) { return portm().gr[k]; }

// Mode 0 of Lmgpma reads the item into v, mode 1 in Klick_genommen writes it.
std::int32_t Zustand(int item) {
    std::int32_t v = 0;
    Lmgpma(0, item, v);
    return v;
}

// Index 0 is a filler, so that the field numbers 1 to 4 index directly. The same columns place the
// printed values, the number editor and the mouse boxes in Fenster, so the three stay aligned.
constexpr std::array<int, 5> kSpalte{0, 21, 25, 39, 43};

// Returns a reference into the shared drawing window, so an assignment changes the view itself.
// Odd fields are x and even fields y, and fields 1 and 2 form the first corner; Fenster relies on
// this order for its limits and for erste + 1.
float& Ecke(int feld) {
    Zeichenbereich& b = zeichenbereich();
    switch (feld) {
        case 1: return b.x0;
        case 2: return b.y0;
        case 3: return b.x1;
        default: return b.y1;
    }
}

// Scales screen pixels to a page of 240 by 180 units and turns y round by subtracting it from 180.
// With 480 pixels in height ky is 0.375: unten 32 and y0 0 give 168, and y1 200 gives the height
// -75, which puts the other edge at 93.
void Ansicht_zeichnen(int zeile) {
    const Zeichenbereich& b = zeichenbereich();
    const ORV_MQW& q = orv_mqw();
    const float kx = 240.0f / static_cast<float>(std::max(q.xpixels, 1));
    const float ky = 180.0f / static_cast<float>(std::max(q.ypixels, 1));
    Mbox((b.links + b.x0) * kx, 180 - (b.unten + b.y0) * ky, (b.x1 - b.x0) * kx, (b.y0 - b.y1) * ky, 0.0f);
    for (int feld = 1; feld <= 4; ++feld) {
        // The picture is made anew for each field, because Using overwrites its number signs with
        // the digits.
        std::string bild = "###";
        Using(3, bild, Ecke(feld));
        Lmprin(1, 2, kSpalte[feld], zeile, 3, bild, 0);
    }
}

// The click is taken: the next field is edited, not left at once by the same click.
void Klick_genommen() {
    // Mys and Mysin take item 1 below 2 as no click, so writing 1 uses the click up.
    std::int32_t eins = 1;
    Lmgpma(1, 1, eins);
}

// GV(58) is 2 during the Fokno call and 0 afterwards, so the next Rahmenbild draws on the screen.
// The channel is a local copy because Fokno may set it to -1.
void Schirm_fokno() {
    GV(58) = 2;
    int kanal = kSchirmkanal;
    Fokno(kSchirmdatei, static_cast<int>(kSchirmdatei.size()), kanal);
    GV(58) = 0;
}

}  // namespace

int Mys(int spalte, int zeile, int breite, int hoehe) {
    const std::int32_t zustand = Zustand(1);
    if (zustand < 2) return 1;
    // State 2 alone can count as inside; a higher state, or item 8 at 0, is reported as a click
    // outside.
    if (zustand != 2 || Zustand(8) == 0) return 2;
    const int s = Zustand(4), z = Zustand(3);
    // The far edges are excluded: column 10 with width 3 takes in columns 10, 11 and 12.
    return s >= spalte && s < spalte + breite && z >= zeile && z < zeile + hoehe ? 3 : 2;
}

int Mysin(int x, int y, int breite, int hoehe) {
    const std::int32_t zustand = Zustand(1);
    if (zustand < 2) return 1;
    if (zustand != 2) return 2;
    // Items 9 and 10 are the mouse pixels that Rio(1) and Rio(2) return.
    const int mx = Zustand(9), my = Zustand(10);
    return mx >= x && mx < x + breite && my >= y && my < y + hoehe ? 3 : 2;
}

int Rio(int p) { return Zustand(p + 8); }

void Lk(int hilfe, int spalte, int zeile, int /*dritter*/, int nummer) {
    mpull_area().help[1] = hilfe;
    Belmsk(1);
    Lmpaco(0);
    Lmhelp(1);
    std::string text;
    io::write_internal(text, "(i3)", {nummer});
    // The number is printed after the help text and before the wait, so both are on the screen
    // until the user answers. The help entry is cleared after that.
    Lmprin(17, 18, spalte, zeile, 3, text, 0);
    Lmtama();
    mpull_area().help[1] = 0;
    Lmpaco(1);
}

int Vypis(int& anfrage, int& wort) {
    if (anfrage == 0) return 0;
    // The request is copied before it is cleared, since anfrage refers to the caller's word. A
    // request of 5 returns 0 like an idle word, but leaves wort at 2.
    const int gemerkt = anfrage;
    anfrage = 0;
    wort = 2;
    return gemerkt >= 1 && gemerkt <= 3 ? gemerkt : 0;
}

void Fenster() {
    Zeichenbereich& b = zeichenbereich();
    const ORV_MQW& q = orv_mqw();
    Sarewin(1, kFensterslot, 1, 3);
    Lmfill(2, 10, 1, 35, 2);
    // The choice starts with the whole window as the view.
    b.x0 = 0;
    b.y0 = 0;
    b.x1 = b.wp;
    b.y1 = b.hp;
    Metini(kSchirmkanal, " ", 0, b.p, b.q, b.s, b.r);
    Qsetco(16);
    rdmsk(kEingabemasken, 202);
    const int zeile = mskpar(1);
    const std::string text = msktxt(1);
    Lmprin(1, 2, mskpar(2), zeile, static_cast<int>(text.find_last_not_of(' ') + 1), text, 0);
    Lmpaco(0);
    Ansicht_zeichnen(zeile);

    int feld = 1;
    int taste = 0;
    for (;;) {
        // The editor works on copies, so the view keeps its old value until the entry has passed
        // the range test below.
        float wert = Ecke(feld), alternative = wert, genommen = wert;
        std::string leer;
        Fne(kSpalte[feld], zeile, 4, "f3.0", wert, "N", alternative, "", taste, 0, genommen, leer);

        std::int32_t ergebnis = 0, knopf = 0;
        // The button is 8 cells wide and ends in column 80 - q: with q = 2 it covers columns 71 to
        // 78.
        Lmtein(80 - static_cast<int>(b.q) - 7, 26 - static_cast<int>(b.r), 8, kEndknopf, kEndknopfTaste, ergebnis,
               0, 1, knopf);
        bool ende = knopf != 0;
        if (!ende) {
            // The fields' boxes on this screen's cells.
            int ziel = 0;
            // Cells count from 1 and pixels from 0: column 21 with cells 8 pixels wide starts at
            // pixel 160. A click on a field is handled before the key, so the number just typed is
            // not stored.
            for (int k = 1; k <= 4 && ziel == 0; ++k)
                if (Mysin((kSpalte[k] - 1) * q.cell_width, (zeile - 1) * q.cell_height, 3 * q.cell_width,
                          q.cell_height) == 3)
                    ziel = k;
            if (ziel != 0) {
                Klick_genommen();
                feld = ziel;
                continue;
            }
            if (taste == 0) {
                // x fields are limited by the window's width, y fields by its height. A value out
                // of range leaves feld unchanged, and the same field is edited again with its old
                // value.
                const float grenze = feld % 2 == 1 ? b.wp : b.hp;
                if (genommen >= 0 && genommen <= grenze) {
                    Ecke(feld) = genommen;
                    Lmpaco(1);
                    Ansicht_zeichnen(zeile);
                    feld = feld % 4 + 1;
                }
                continue;
            }
            if (taste != 3) {
                const int maus = Mysin(static_cast<int>(b.links), static_cast<int>(b.unten), static_cast<int>(b.wp),
                                       static_cast<int>(b.hp));
                // The x field of the corner being edited, and that of the other corner: field 4
                // gives 3 and 1.
                const int erste = feld <= 2 ? 1 : 3, andere = feld <= 2 ? 3 : 1;
                // The state is read before Klick_genommen sets it to 1; the test for 3 below would
                // fail otherwise.
                const std::int32_t zustand = Zustand(1);
                if (maus != 1) Klick_genommen();
                if (maus == 3) {
                    // A click inside sets both coordinates of the corner, taken relative to the
                    // window's origin, and editing goes on at the other corner.
                    Ecke(erste) = static_cast<float>(Rio(1)) - b.links;
                    Ecke(erste + 1) = static_cast<float>(Rio(2)) - b.unten;
                    Lmpaco(1);
                    Ansicht_zeichnen(zeile);
                    feld = andere;
                } else if (maus == 2) {
                    // Mysin reports state 3 as outside too. It changes to the other corner without
                    // altering the view, while a plain click outside returns to the x field of the
                    // same corner.
                    if (zustand == 3) {
                        feld = andere;
                    } else {
                        Belmsk(1);
                        feld = erste;
                    }
                }
                continue;
            }
            ende = true;
        }
        // A view without width or height is refused and the choice starts again at field 1.
        // Corners in reverse order pass. Key result 3 skips the test, since it gives up the
        // choice.
        if (ende && taste != 3 && (b.x0 == b.x1 || b.y0 == b.y1)) {
            Belmsk(1);
            feld = 1;
            continue;
        }
        break;
    }
    Klick_genommen();
    Lmpaco(1);
    // 1 makes the next Rahmenbild draw into the file; after key result 3 Schirm_fokno puts it back
    // to 0.
    GV(58) = 1;
    Sarewin(2, kFensterslot, 1, 3);
    if (taste == 3) Schirm_fokno();
}

// s applies after Mwtran, so the cross keeps its size at every scale of the frame. For s = 1 the
// strokes run from (0, 0.5) to (0, -0.5) and from (-0.5, 0) to (0.5, 0) about the node.
void Knotenkreuz(float x, float y, float s) {
    float u, v;
    Mwtran(x, y, u, v);
    Mmove(u, v);
    Mimove(0, s / 2);
    Miplot(0, -s);
    Mimove(-s / 2, s / 2);
    Miplot(s, 0);
}

void Knotenraster() {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    const PORTM2& l = portm2();
    auto kreuz = [](long n) {
        int fehlt = 0;
        float x, z, w;
        Uzol(static_cast<int>(n), fehlt, x, z, w);
        // Frame z is subtracted, as in the grid lines below, so crosses and lines meet. A number
        // that Uzol reports as missing gets no cross.
        if (fehlt == 0) Knotenkreuz(R(33) + x - R(35), R(34) - z + R(36));
    };
    if (g.gv[13] != 0 || g.gv[14] != 0) {
        if (g.gv[67] == 1) {
            const float xa = R(33) - R(35), xe = R(33) + R(37) - R(35);
            const float za = R(34) + R(36), ze = R(34) - R(38) + R(36);
            Mwline(1, 1, xa, za, xe, za);
            Mwline(1, 1, xa, za, xa, ze);
            float summe = 0;
            for (int k = 1; k <= g.gv[13]; ++k) {
                const int i = Mirpos(1, k);
                if (i < 1 || i > kKette) continue;
                // The code is a repeat count for the spacing, and summe runs on over all entries:
                // spacing 5 with count 3 gives lines at 5, 10 and 15. The cast keeps counts above
                // 127 from turning negative.
                for (int c = 0; c < static_cast<unsigned char>(l.kettecode[i]); ++c) {
                    summe += l.kette[i];
                    Mwline(1, 1, R(33) + summe - R(35), za, R(33) + summe - R(35), ze);
                }
            }
            summe = 0;
            for (int k = 1; k <= g.gv[14]; ++k) {
                const int i = Mirpos(2, k);
                if (i < 1 || i > kKette) continue;
                for (int c = 0; c < static_cast<unsigned char>(l.kettecode[i]); ++c) {
                    summe += l.kette[i];
                    Mwline(1, 1, xa, R(34) - summe + R(36), xe, R(34) - summe + R(36));
                }
            }
        } else {
            for (int n = 1; n <= g.gv[33]; ++n) kreuz(n);
        }
    }
    // The table rows after the first GV(34) are drawn as crosses in both grid styles and also
    // without a grid.
    for (int r = g.gv[34] + 1; r <= std::min(g.gv[34] + g.gv[35], kKnotenZeilen); ++r)
        Reihe(t.kn(r, 1), t.kn(r, 2), t.kn(r, 3), kreuz);
}

void Rahmenbild(int modus) {
    // Kept in a local because the choice between screen and file must hold for the whole picture.
    const bool datei = GV(58) == 1;
    if (datei) rdmsk(kEingabemasken, modus == 3 ? 203 : 201);
    if (modus != 3) GV(52) = 0;
    int kanal = kSchirmkanal;
    Fokno(kSchirmdatei, static_cast<int>(kSchirmdatei.size()), kanal);
    GV(93) = 1;
    // Draws one layer if its switch is on; the colour is set for the file alone. Later layers lie
    // over earlier ones, so the grid comes first and the loads last.
    auto schicht = [&](int farbe, bool an, auto&& zeichnen) {
        if (!an) return;
        if (datei) Msetfa(farbe);
        zeichnen();
    };
    schicht(1, GV(46) == 1, [] { Knotenraster(); });
    schicht(7, GV(50) == 1, [] { Fkresl(); });
    schicht(7, GV(47) == 1, [] { Staebe_mit_gelenken(); });
    schicht(1, GV(51) == 1, [] { Stabnummern(); });
    schicht(7, GV(48) == 1, [] { Lager_zeichnen(); });
    const int lastfall = GV(21);
    schicht(14, GV(11) == 1 && GV(42) > 0, [&] { Knotenlasten(0, 3, lastfall); });
    schicht(14, GV(16) == 1 && GV(40) > 0, [&] { Stablasten(3, lastfall); });
    schicht(14, GV(20) == 1 && GV(43) > 0, [&] { Lagerverschiebungen(3, lastfall); });
    Qsetco(15);
    if (!datei) return;
    Lmfill(6, 10, 7, 26, 2);
    // The metafile is ended before the viewer opens it, and Schirm_fokno then switches back to the
    // screen.
    Metend();
    viewer::ShowMetafile(kSchirmdatei);
    Schirm_fokno();
}

}  // namespace orv::frame
