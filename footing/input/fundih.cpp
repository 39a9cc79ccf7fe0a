/*
 * Holds the single instance of each footing area and brings them to the state of a new position.
 * Initialisation clears everything, sets the defaults, derives the unit factors and formats, and
 * lets the options file override the listing options last. The formats depend only on two unit
 * codes, so they have to be derived again whenever a code changes. The options line is parsed into
 * a temporary array first, so a bad file leaves the defaults untouched.
 */
#include "footing/input/fundih.h"

#include "masklib/screen/helpname.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace orv::footing {

namespace {

// Pads with blanks and cuts off at N characters without a terminating zero; a name such as
// FDMT_GRF.MSK fills its 12 places completely.
template <std::size_t N>
void Setzen(std::array<char, N>& feld, std::string_view text) {
    feld.fill(' ');
    std::copy_n(text.begin(), std::min(N, text.size()), feld.begin());
}

// The options line holds IFDM1(42..49) and IFDM1(65..69), 3 characters each.
constexpr int kOptionen = 13;
constexpr std::size_t kOptionsZeile = 3 * kOptionen;

// Positions 0 to 7 give words 42 to 49, positions 8 to 12 give words 65 to 69.
int OptionsWort(int i) { return i < 8 ? 42 + i : 65 + (i - 8); }

void OptionenMelden(std::string_view datei, std::string_view grund) {
    kernutil::Error_Message("Die Optionsdatei " + std::string(datei) + " " + std::string(grund) +
                            ";\r\nes gelten die voreingestellten Listenoptionen.");
}

void OptionenLesen(FUNDIH& fh) {
    const std::string_view datei(fh.optionsdatei.data(), fh.optionsdatei.size());
    std::string name(datei);
    // For a name of blanks only, the search yields npos, and npos + 1 is 0, so the whole string is
    // erased. The trimmed name serves the messages; the open calls get the full field.
    name.erase(name.find_last_not_of(' ') + 1);
    int istat = 0;
    mask::Openan(kOptionsEinheit, istat, static_cast<int>(datei.size()), datei, mask::kExists,
                 mask::kFormatted, mask::kSequential, 0, 0);
    // No options file is a normal case and stays silent.
    if (istat != 1) return;
    istat = 0;
    mask::Openan(kOptionsEinheit, istat, static_cast<int>(datei.size()), datei, mask::kOld,
                 mask::kFormatted, mask::kSequential, 0, 0);
    // The OPEN routine has reported a failed open already.
    if (!io::is_open(kOptionsEinheit)) return;

    std::string zeile;
    const io::IoResult r = io::read_record(kOptionsEinheit, zeile);
    // Closed before the result is examined, so that the error returns below do not leave the unit
    // open.
    mask::Closan(kOptionsEinheit, istat);
    if (!r.ok()) {
        OptionenMelden(name, r.eof() ? "ist leer" : "kann nicht gelesen werden (" + r.message() + ")");
        return;
    }
    // 13 numbers of 3 characters need 39; a longer line is accepted and its rest ignored.
    if (zeile.size() < kOptionsZeile) {
        OptionenMelden(name, "ist unvollst\x84ndig (" + std::to_string(zeile.size()) + " statt " +
                                 std::to_string(kOptionsZeile) + " Zeichen)");
        return;
    }
    std::array<std::int32_t, kOptionen> werte{};
    // The format describes 14 fields for 13 items; Fortran formatting stops with the last item.
    // The grouping does not matter, as all fields are 3 wide.
    if (io::read_internal(zeile, "(9I3,5I3)", {io::InItem(std::span<std::int32_t>(werte))}) !=
        io::IOS_OK) {
        OptionenMelden(name, "enth\x84lt keine g\x81ltigen Zahlen");
        return;
    }
    for (int i = 0; i < kOptionen; ++i) fh.IFDM1[OptionsWort(i)] = werte[static_cast<std::size_t>(i)];
}

}  // namespace

FUNDIH::FUNDIH() {
    arbeitszeile.fill(' ');
    grafikmaske.fill(' ');
    eingabemaske.fill(' ');
    listenmaske.fill(' ');
    optionsdatei.fill(' ');
    for (auto& f : F) f.fill(' ');
}

FDMLST::FDMLST() {
    for (auto& n : namen.v) n.fill(' ');
}

Lasttabelle& FDMLST::tabelle(int k) {
    // Numbers 4 and 5, and likewise 6 and 7, name My before Mx, the reverse of the member order,
    // so the members cannot be walked as an array.
    switch (k) {
        case 1: return N;
        case 2: return Hx;
        case 3: return Hy;
        case 4: return My;
        case 5: return Mx;
        case 6: return My2;
        case 7: return Mx2;
        default: array1_index_fault(k, 1, kLastTabellen);
    }
}

// Casting const away is harmless here, since the other overload only picks a member and changes
// nothing.
const Lasttabelle& FDMLST::tabelle(int k) const { return const_cast<FDMLST*>(this)->tabelle(k); }

// Built on the first call, so other static objects may use it whatever the order of their
// construction.
FUNDIH& fundih() {
    static FUNDIH a;
    return a;
}

FDMLST& fdmlst() {
    static FDMLST a;
    return a;
}

GRFGEO& grfgeo() {
    static GRFGEO a;
    return a;
}

void Fdmfmt() {
    FUNDIH& fh = fundih();
    const bool mn = fh.IFDM1[41] == 2;
    // Values are divided by this factor for display: 1500 kN appear as 1.50 with MN, which is why
    // those formats carry one decimal more.
    fh.IFDM2[6] = mn ? 1000.0f : 1.0f;
    Setzen(fh.F[1], mn ? "F8.2" : "F8.1");
    Setzen(fh.F[2], mn ? "F7.2" : "F7.1");
    Setzen(fh.F[3], "F7.2");
    Setzen(fh.F[5], mn ? "F7.2" : "F7.1");
    Setzen(fh.F[6], mn ? "F6.2" : "F6.1");
    switch (fh.IFDM1[5]) {
        // A length of 0.05 m shows as 50 in mm, 5.0 in cm and 0.050 in m; the decimals shrink as
        // the unit gets smaller, so the field width can stay the same.
        case 1:
            fh.IFDM2[5] = 0.001f;
            Setzen(fh.F[4], "F5.0");
            Setzen(fh.F[7], "F6.0");
            break;
        case 2:
            fh.IFDM2[5] = 0.01f;
            Setzen(fh.F[4], "F5.1");
            Setzen(fh.F[7], "F6.1");
            break;
        default:
            fh.IFDM2[5] = 1.0f;
            Setzen(fh.F[4], "F5.3");
            Setzen(fh.F[7], "F6.3");
            break;
    }
}

void Fdmtini() {
    FUNDIH& fh = fundih();
    FDMLST& fl = fdmlst();
    GRFGEO& g = grfgeo();

    Setzen(fh.grafikmaske, "FDMT_GRF.MSK");
    Setzen(fh.eingabemaske, "FDMT_EIN.MSK");
    Setzen(fh.optionsdatei, "FDM_SPEI.OPT");
    mask::set_help_file_name("FDMT_HLP");

    // The areas may still hold an earlier position, so everything is cleared before the defaults
    // go in; words not named below stay 0.
    fh.IFDM1.fill(0);
    for (auto& n : fl.namen.v) n.fill(' ');
    for (int k = 1; k <= kLastTabellen; ++k) fl.tabelle(k).fill(0.0f);
    fl.BV.fill(0.0f);
    fh.IFDM2.fill(0.0f);
    g.RFDM.fill(0.0f);

    Array1<std::int32_t, 100>& w = fh.IFDM1;
    w[1] = 1;
    w[2] = 2;
    w[3] = 3;
    w[4] = 1;
    w[5] = 3;
    w[41] = 1;
    for (int k = 11; k <= 14; ++k) w[k] = 4;
    w[20] = 1;
    w[30] = 1;
    // With this switch on, Fund_s stores BV(111..112) as they are instead of zeros.
    w[32] = 1;
    w[33] = 1;
    w[35] = 1;
    w[37] = 1;
    w[40] = 5;
    w[42] = 1;
    w[43] = 1;
    w[44] = 1;
    w[49] = 1;
    w[50] = 14;
    // These words and 42 to 49 are the ones the options file can replace.
    for (int k = 65; k <= 69; ++k) w[k] = 1;
    fl.BV[38] = -1.4f;
    fl.BV[111] = 1.0f;
    fl.BV[112] = 1.0f;
    fh.IFDM2[5] = 1.0f;
    fh.IFDM2[6] = 1.0f;
    // The geometry check wants these four distances below half the height, so 0.07 needs a footing
    // higher than 0.14.
    g.RFDM[48] = 0.05f;
    g.RFDM[49] = 0.05f;
    g.RFDM[50] = 0.07f;
    g.RFDM[51] = 0.07f;
    g.RFDM[36] = 0.02f;
    // A position saved before mask 1 was ever left would otherwise carry no formats.
    Fdmfmt();

    // Must come after the defaults, which would otherwise overwrite what was read.
    OptionenLesen(fh);
}

}  // namespace orv::footing
