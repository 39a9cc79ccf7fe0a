/*
 * Runs the mask in which a load case is entered as up to ten named detail rows of values.
 * Detailmaske::lauf draws the mask and then loops: the table delivers a row, the row's name,
 * values and buttons are worked through, and the outcome tells the table where to move. Rows,
 * their count and the marks live in the shared areas fdmlst() and fundih(), so a change is stored
 * at once. Lfsum must follow each change of a value, a binding or the row count, because it
 * rebuilds row 11, the sum line.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"
#include "masklib/screen/bindfield.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"

#include <array>
#include <string>

namespace orv::footing {

using namespace orv::mask;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";
// Columns of values 1-7 of a detail row.
constexpr std::array<int, 8> kSpalte{0, 26, 34, 41, 48, 55, 62, 69};
// Characters of values 1-7 in the sum line.
constexpr std::array<int, 8> kSumme{0, 1, 10, 18, 26, 34, 42, 50};

std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }
float& Wert(int j, int i, int k) { return fdmlst().tabelle(j)(i, k); }
// Stored values are divided by this factor for display and multiplied by it on entry: with a
// factor of 1000, an entered 2.5 is stored as 2500.
float Faktor() { return fundih().IFDM2[6]; }
// Takes exactly four characters by length, so no terminator is needed behind them.
std::string Format(int f) { return std::string(fundih().F[f].data(), 4); }
bool Gebunden(int k, int i, int j) { return Lwkind(k, i, j) != 0; }


std::int32_t Zustand() {
    std::int32_t v = 0;
    Lmgpma(2, 1, v);
    return v;
}

// Detail row `von` of load case k into row `nach`: name, values and cells.
void Zeilekopieren(int k, int von, int nach) {
    fdmlst().namen(nach, k) = fdmlst().namen(von, k);
    for (int j = 1; j <= kLastTabellen; ++j) {
        Wert(j, nach, k) = Wert(j, von, k);
        // The binding travels with the value; left behind, it would belong to whichever row moves
        // into its place.
        Lwcopy(k, von, j, k, nach, j);
    }
}

// Clears the content only; the row count in word 5 + k is the caller's business.
void Zeileleeren(int k, int i) {
    fdmlst().namen(i, k).fill(' ');
    for (int j = 1; j <= kLastTabellen; ++j) {
        Wert(j, i, k) = 0.0f;
        Lwclr(k, i, j);
    }
}

// What the fields of a row leave the row loop to do.
enum class Ende { Bewegen, Verlassen, Zeilenschleife };

// Holds the state of one visit to the mask. i_, bildzeile_, mode_ and taste_ are handed to tabelle
// and come back changed, while ergebnis_ carries the row's wish for the next move to it.
class Detailmaske {
public:
    explicit Detailmaske(int k) : k_(k) {}

    void lauf() {
        Eas();
        std::int32_t eins = 1;
        Lmgpma(1, 1, eins);
        Lmfens(2, 2, 21, 76);
        auto& zeile = fundih().arbeitszeile;
        rdmsk(kDatei, 26);
        zeile.fill(' ');
        // Both texts go into the work line because the next rdmsk replaces the mask they come
        // from: characters 1 to 12 hold the load case, those from 13 on the kind.
        const std::string fall = msktxt(k_ + 1), art = msktxt(1);
        std::copy_n(fall.begin(), std::min<std::size_t>(12, fall.size()), zeile.begin());
        std::copy_n(art.begin(), std::min<std::size_t>(68, art.size()), zeile.begin() + 12);
        rdmsk(kDatei, 24);
        Lmtueb(-19, 46, 30, msktxt(1));
        rdmsk(kDatei, Wort(41) == 2 ? 23 : 22);
        std::int32_t a = 0, b = 0, c = 0, d = 0;
        tabelle(0, a, b, c, d);
        Lmprin(1, 2, 5, 22, 12, std::string_view(zeile.data(), 12), 3);
        Lmprin(1, 2, 4, 16, 20, std::string_view(zeile.data() + 12, 20), 3);
        // Each load case has two masks, the second for word 41 = 2: case 1 uses 30 or 31, case 3
        // uses 34 or 35.
        rdmsk(kDatei, 28 + 2 * k_ + (Wort(41) == 2 ? 1 : 0));
        // Both screen lines are kept in members, since Lfsum and knoepfe load other masks and
        // mskpar would then answer for those.
        knopfzeile_ = mskpar(3) + mskpar(1) + 2;
        letzte_ = mskpar(3) + mskpar(5) + mskpar(1) + 1;
        Lmtief(14, 17, 58, "");
        Lmtief(16, 20, 57, "");

        // One empty row is shown behind the used ones for the next entry: 3 used rows show 4, but
        // 10 used rows show 10.
        gezeigt_ = std::min(n() + 1, 10);
        std::int32_t zeilen = gezeigt_;
        bildzeile_ = 0;
        tabelle(0, zeilen, bildzeile_, mode_, taste_);
        Lfsum(k_);
        neu_ = 0;
        nochmal_ = 0;
        for (;;) {
            tabelle(3, i_, bildzeile_, mode_, taste_);
            const Ende e = zeile_bearbeiten();
            if (e == Ende::Verlassen) return;
            if (e == Ende::Zeilenschleife) continue;
            tabelle(ergebnis_, i_, bildzeile_, mode_, taste_);
            // Only keys 2 and 4 keep the row loop going after the table has moved; any other key
            // leaves the mask.
            if (taste_ != 2 && taste_ != 4) return;
        }
    }

private:
    // The clamp keeps a stored count outside the table from being used as a row index: 12 reads as
    // 10, -1 as 0.
    int n() const { return std::clamp(static_cast<int>(Wort(5 + k_)), 0, 10); }
    // The empty row sits directly behind the used ones. With ten used rows this would be row 11,
    // the sum line, which is why at most ten rows are offered.
    bool leer() const { return i_ == n() + 1; }

    Ende zeile_bearbeiten() {
        // The row above supplies the earlier name and values handed to the fields; row 1 has none
        // above and uses its own.
        const int oben = i_ > 1 ? i_ - 1 : 1;
        const auto& an = fdmlst().namen(oben, k_);
        altName_.assign(an.data(), an.size());
        for (int j = 1; j <= kLastTabellen; ++j) alt_[static_cast<std::size_t>(j)] = Wert(j, oben, k_) / Faktor();

        // Lists the columns in use, so that feld counts visible fields: with columns 1, 3 and 7
        // shown, feld 2 is column 3 and feld 0 the name.
        std::vector<int> werte;
        for (int j = 1; j <= kLastTabellen; ++j)
            if (value_shown(k_, j)) werte.push_back(j);
        // Field 0 is the name, fields 1.. the values.
        std::size_t feld = 0;
        // Coming in with key 2 starts at the last value instead of the name. The empty row has no
        // values to start from, unless a new row is still being completed.
        if (taste_ == 2 && (!leer() || neu_ == 1)) feld = werte.size();
        for (;;) {
            if (feld == 0) {
                int key = 0;
                if (!name(key)) {
                    if (key == 3) return Ende::Verlassen;
                    ergebnis_ = key;
                    return Ende::Bewegen;
                }
                feld = 1;
            }
            // Taking a name raises the count, so a row that is still empty here got none; its
            // values are skipped and the buttons come next.
            if (leer()) {
                if (mode_ == 1 || (mode_ == 2 && Zustand() == 1)) Lmfill(bildzeile_, 26, 1, 50, 2);
                break;
            }
            bool zurueck = false;
            while (feld >= 1 && feld <= werte.size()) {
                int key = 0;
                wert(werte[feld - 1], key);
                if (key == 1 || key == 5) {
                    ergebnis_ = key;
                    return Ende::Bewegen;
                }
                if (key == 3) return Ende::Verlassen;
                // Key 2 steps back one field, and from the first value back to the name, which the
                // outer loop then runs again.
                if (key == 2) {
                    --feld;
                    if (feld == 0) zurueck = true;
                    continue;
                }
                ++feld;
            }
            if (zurueck) continue;
            // A row just created is walked twice: first in the mode 1 set by name(), then once
            // more from its first value in mode 2. Clearing the flag first ends this after one
            // repeat.
            if (nochmal_ == 1) {
                nochmal_ = 0;
                mode_ = 2;
                feld = 1;
                continue;
            }
            // The last used row is also the last one shown, so a new empty row is added below:
            // naming row 4 behind 3 used rows gives n() = 4 with 4 shown, and 5 are shown
            // afterwards. At ten rows there is no room and the table stays as it is.
            if (i_ == n() && gezeigt_ == i_ && gezeigt_ < 10) {
                ++gezeigt_;
                zeilen(11);
                neu_ = 0;
                return Ende::Zeilenschleife;
            }
            if (i_ == n()) neu_ = 0;
            break;
        }
        const Ende e = knoepfe();
        Lmclbf();
        if (e == Ende::Zeilenschleife) return e;
        ergebnis_ = 4;
        return Ende::Bewegen;
    }

    // The name field; false when the table is to move (key 1, 2, 5) or the mask left (3).
    bool name(int& key) {
        auto& name = fdmlst().namen(i_, k_);
        const std::string alt(name.data(), name.size());
        float v = 0.0f, a = 0.0f, out = 0.0f;
        std::string text;
        mpull_area().help[1] = -132;
        mpull_area().help[2] = 131;
        Fne(4, bildzeile_, 21, alt, v, "S", a, altName_, key, mode_, out, text);
        if (key == 1 || key == 2 || key == 5 || key == 3) return false;
        // Key 4 goes on without storing, so the name stays as it was and an empty row stays empty.
        if (key == 4) return true;
        // The stored name has a fixed length; padding with blanks gives copy_n enough characters
        // and wipes the rest of a longer old name.
        text.resize(name.size(), ' ');
        std::copy_n(text.begin(), name.size(), name.begin());
        // Naming the empty row is what creates it. The count rises at once, so leer() is false
        // from here on and the value fields open; going back to the name does not count the row
        // twice.
        if (leer()) {
            Wort(5 + k_) = n() + 1;
            mode_ = 1;
            neu_ = 1;
            nochmal_ = 1;
        }
        return true;
    }

    void wert(int j, int& key) {
        const int spalte = kSpalte[static_cast<std::size_t>(j)];
        float v = Wert(j, i_, k_) / Faktor();
        mpull_area().help[1] = -132;
        mpull_area().help[2] = 131;
        field_binding().unit = transfer_unit(j);
        Loadmenu(1, k_, i_, j, k_, i_ - 1, j);
        // Loadmenu leaves the field unbound as the window module sees it.
        set_field_binding_number(Lwkind(k_, i_, j));
        float out = v;
        std::string text;
        const std::string format = Format(j == 1 ? 5 : 6);
        Fne(spalte, bildzeile_, 0, format, v, "N", alt_[static_cast<std::size_t>(j)], "", key, mode_, out, text);
        // On answer 1 the binding is read again, the field is run once more in mode 1 and the sums
        // are rebuilt, as a bound cell adds nothing to them.
        if (Loadmenu(0, k_, i_, j, k_, i_ - 1, j) == 1) {
            float w = v, a = 0.0f, o = 0.0f;
            int k2 = 0;
            set_field_binding_number(Lwkind(k_, i_, j));
            Fne(spalte, bildzeile_, 0, format, w, "N", a, "", k2, 1, o, text);
            Lfsum(k_);
        }
        // Keys 1 to 5 leave the field without storing out; any other ending stores it and reports
        // key 0, on which the caller goes to the next field.
        if (key == 1 || key == 2 || key == 3 || key == 4 || key == 5) return;
        Wert(j, i_, k_) = out * Faktor();
        Lfsum(k_);
        key = 0;
    }

    Ende knoepfe() {
        // In mode 1 the buttons are tested only from the button line; elsewhere the row simply
        // moves on.
        if (mode_ == 1 && bildzeile_ != knopfzeile_) return Ende::Bewegen;
        std::int32_t zeile = 0;
        Lmgpma(2, 6, zeile);
        if (mode_ == 2 && Zustand() > 1 && zeile == 25) return Ende::Bewegen;
        rdmsk(kDatei, 27);
        // A negative width would turn into a huge length when cast, hence the lower limit of 0.
        const std::string loeschen = msktxt(1).substr(0, static_cast<std::size_t>(std::max(0, mskpar(7))));
        const std::string einfuegen = msktxt(2).substr(0, static_cast<std::size_t>(std::max(0, mskpar(11))));
        std::int32_t r = 0, hit = 0;
        Lmtein(mskpar(5), mskpar(6), mskpar(7), loeschen, mskpar(8), r, mode_, 1, hit);
        if (hit != 0) {
            loeschen_();
            return Ende::Zeilenschleife;
        }
        Lmtein(mskpar(9), mskpar(10), mskpar(11), einfuegen, mskpar(12), r, mode_, 1, hit);
        if (hit != 0) {
            einfuegen_();
            return Ende::Zeilenschleife;
        }
        return Ende::Bewegen;
    }

    // Resets the input state before a button acts, so that the same press is not found again when
    // the row loop tests the buttons next.
    static void genommen() {
        std::int32_t v = 1;
        Lmgpma(1, 1, v);
        v = 0;
        Lmgpma(1, 3, v);
        Lmgpma(1, 4, v);
    }

    void loeschen_() {
        genommen();
        if (leer() || n() == 0) {
            Hlpnum(-108);
            return;
        }
        const int alt = n();
        Wort(5 + k_) = alt - 1;
        // Runs upwards so that each row is copied before it is overwritten: deleting row 2 of 4
        // copies 3 to 2 and 4 to 3, then clears row 4.
        for (int r = i_ + 1; r <= alt; ++r) Zeilekopieren(k_, r, r - 1);
        Zeileleeren(k_, alt);
        // n() already gives the new count here, so 9 means the table was full. On its last line
        // the deleted row simply becomes the empty one, and the ten lines shown stay.
        if (bildzeile_ == letzte_ && gezeigt_ == 10 && n() == 9) {
            std::int32_t eins = 1;
            Lmgpma(1, 1, eins);
            Lmfill(bildzeile_, 26, 1, 50, 2);
            neu_ = 0;
        } else {
            --gezeigt_;
            zeilen(10);
            // A formerly full table had no empty row. One line was just taken away, leaving 9, and
            // command 11 adds the empty row again as the tenth.
            if (n() == 9) {
                gezeigt_ = 10;
                --bildzeile_;
                zeilen(11);
            }
        }
        Lfsum(k_);
    }

    void einfuegen_() {
        genommen();
        if (leer() || n() == 0) {
            Hlpnum(-109);
            return;
        }
        if (n() >= 10) {
            Hlpnum(-110);
            return;
        }
        const int alt = n();
        Wort(5 + k_) = alt + 1;
        // The empty row behind the detail rows moves along while it stays within row
        // 10; the load-case line in row 11 is never touched.
        const int bis = alt + 1 < 10 ? alt + 1 : alt;
        // Runs downwards so that no row is overwritten before it is copied. Inserting at row 2
        // with 3 used rows copies 4 to 5, 3 to 4 and 2 to 3; with 9 used rows it starts at 9, as
        // row 10 is the last.
        for (int r = bis; r >= i_; --r) Zeilekopieren(k_, r, r + 1);
        Zeileleeren(k_, i_);
        ++gezeigt_;
        zeilen(10);
        // With 9 used rows ten lines were already shown; the eleventh is taken back, and with it
        // the empty row disappears.
        if (gezeigt_ > 10) {
            gezeigt_ = 10;
            --bildzeile_;
            zeilen(11);
        }
        Lfsum(k_);
    }

    // The table is told its new number of rows.
    void zeilen(int befehl) {
        // The table gets a copy, so gezeigt_ changes only where this class changes it.
        std::int32_t z = gezeigt_;
        tabelle(befehl, z, bildzeile_, mode_, taste_);
    }

    int k_;
    std::int32_t i_ = 1;
    std::int32_t bildzeile_ = 0;
    std::int32_t mode_ = 1;
    std::int32_t taste_ = 4;
    // Rows on the screen including the empty one, n() + 1 but at most 10 once an action is
    // finished.
    std::int32_t gezeigt_ = 1;
    int ergebnis_ = 4;
    int neu_ = 0;      // the row just created by its name is being completed
    int nochmal_ = 0;  // walk the row's values again in mode 2
    int knopfzeile_ = 0;
    int letzte_ = 0;
    std::string altName_;
    // Values of the row above in display units, indexed by column 1 to 7; element 0 is unused.
    std::array<float, 8> alt_{};
};

}  // namespace

// Rebuilds everything derived from the detail rows of load case k: the sums in row 11, the detail
// mark, the kind text, the printed sum line and the binding marks. It leaves mask 24 loaded, so a
// caller needing another mask must load it afterwards.
void Lfsum(int k) {
    FDMLST& l = fdmlst();
    std::array<bool, 8> gebunden{};
    for (int j = 1; j <= kLastTabellen; ++j) {
        l.tabelle(j)(11, k) = 0.0f;
        // A load case with detail rows has no binding of its own line.
        Lwclr(k, 11, j);
        for (int i = 1; i <= kLastZeilen; ++i) gebunden[static_cast<std::size_t>(j)] |= Gebunden(k, i, j);
    }
    const int n = std::clamp(static_cast<int>(Wort(5 + k)), 0, 10);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= kLastTabellen; ++j)
            if (!Gebunden(k, i, j)) l.tabelle(j)(11, k) += l.tabelle(j)(i, k);
    bool detail = false;
    for (int j = 1; j <= kLastTabellen; ++j)
        detail = detail || l.tabelle(j)(11, k) != 0.0f || gebunden[static_cast<std::size_t>(j)];
    // A bound cell sets the mark too, although it adds nothing to the sum.
    Wort(24 + k) = detail ? 1 : 0;

    Lfkind(k);
    rdmsk(kDatei, 25);
    const int t = Wort(10 + k);
    Lmtext(16, 20, 57, mskpar(t + 4), msktxt(t));

    auto& zeile = fundih().arbeitszeile;
    zeile.fill(' ');
    for (int j = 1; j <= kLastTabellen; ++j) {
        if (!value_shown(k, j)) continue;
        std::array<char, 10> text{};
        const std::string format = Format(j == 1 ? 1 : 2);
        Napln(text, format, l.tabelle(j)(11, k) / Faktor());
        // The field width is the number behind the format letter: F8.2 gives 8, so column 2 fills
        // characters 10 to 17 of the line. The clamp keeps the copy inside the ten-character
        // buffer.
        const int breite = std::atoi(format.c_str() + 1);
        std::copy_n(text.begin(), std::clamp(breite, 0, 10), zeile.begin() + kSumme[static_cast<std::size_t>(j)] - 1);
    }
    Lmprin(1, 2, 19, 22, 56, std::string_view(zeile.data(), 56), 3);

    rdmsk(kDatei, 24);
    for (int j = 1; j <= kLastTabellen; ++j) {
        bool b = false;
        for (int i = 1; i <= 10; ++i) b = b || Gebunden(k, i, j);
        // Blanks are printed for a column without a binding so that an earlier mark disappears.
        Lmprin(1, 2, mskpar(j + 3), 20, 3, b ? "(*)" : "   ", 3);
    }
}

void Fdm_md(int k) {
    Detailmaske m(k);
    m.lauf();
}

}  // namespace orv::footing
