// The footing position in memory (the shared areas FUNDIH, FDMLST and GRFGEO), its
// initialisation, and the footing position record in ARB1 that all three footing
// programs read and write.
//
// Lengths are stored in m, forces in kN, moments in kNm, soil pressures in kN/m2;
// the masks show them divided by the unit factors IFDM2(5) and IFDM2(6).
#pragma once

#include "platform/base/array1.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv::footing {

inline constexpr int kLastZeilen = 11;  // rows 1-10 detail rows, row 11 the load-case line
inline constexpr int kLastfaelle = 5;
inline constexpr int kLastTabellen = 7;

// Load table: (row 1-11, load case 1-5), the row varying fastest.
using Lasttabelle = Array2<float, kLastZeilen, kLastfaelle>;

// Control words and texts.
struct FUNDIH {
    std::array<char, 80> arbeitszeile;  // scratch line of the load detail mask
    std::array<char, 12> grafikmaske;   // graphics mask file
    std::array<char, 12> eingabemaske;  // input mask file
    std::array<char, 12> listenmaske;   // listing mask file, set by the input listing
    std::array<char, 12> optionsdatei;  // options file
    Array1<std::array<char, 4>, 7> F;   // field formats F1-F7 ("F8.1" ...)
    Array1<float, 100> IFDM2;           // (5) length unit factor, (6) load unit factor
    Array1<std::int32_t, 100> IFDM1;    // control words
    FUNDIH();                           // blank texts, zero words
};

// Load-row names, load tables and calculation values.
struct FDMLST {
    Array2<std::array<char, 25>, kLastZeilen, kLastfaelle> namen;  // load-row names
    // The load tables lie in memory in the order 1, 2, 3, 5, 4, 7, 6; the record and
    // the load-transfer table count them by number (tabelle).
    Lasttabelle N;    // table 1: vertical force, positive downwards
    Lasttabelle Hx;   // table 2
    Lasttabelle Hy;   // table 3
    Lasttabelle Mx;   // table 5
    Lasttabelle My;   // table 4
    Lasttabelle Mx2;  // table 7: second Mx
    Lasttabelle My2;  // table 6: second My
    Array1<float, 120> BV;  // calculation values
    FDMLST();               // blank names, zero values

    // Load table k (1-7) by its number.
    Lasttabelle& tabelle(int k);
    const Lasttabelle& tabelle(int k) const;
};

// Geometry of the footing.
struct GRFGEO {
    Array1<float, 59> RFDM;
};

// The program's one instance of each area.
FUNDIH& fundih();
FDMLST& fdmlst();
GRFGEO& grfgeo();

// The footing position record: IFDM1, IFDM2, RFDM, BV, the load-row names, load
// tables 1 to 7 and the field formats, 4459 bytes.
inline constexpr std::size_t kFundSatzBytes = 4459;

// Status of Fund_l.
enum FundStatus : int {
    kFundGelesen = 0,  // read
    kFundKurz = 1,     // no record, or a record shorter than the footing position record
    kFundLang = 2,     // a record longer than it
    kFundRahmen = 3,   // the file's segment framing is damaged (or it is no such file)
    kFundEA = 4,       // any other read failure (unit not open or not unformatted)
};

// Reads the footing position record from the unit the caller opened (unformatted,
// sequential) and restores BV(111..112) from IFDM2(11..12); then derives the unit
// factors and field formats from the units (Fdmfmt). A record that cannot be read or
// is not exactly the footing position record leaves every area as it was, is
// reported with a message naming the file, and answers its status.
int Fund_l(int unit);

// Writes the footing position record on the unit the caller opened; the caller
// closes it. IFDM2(11..12) take BV(111..112) first; while the DIN 1054 switch
// IFDM1(32) is 0 the record holds 0 in BV(111..112), and memory keeps the factors.
// 0, or the I/O status of a refused write (reported).
int Fund_s(int unit);

// Initialises the areas for a new position (file names, help-file name, defaults,
// unit factors and field formats) and takes the listing options from FDM_SPEI.OPT
// in the current folder when it is there. A short or damaged options line keeps the
// defaults and is reported.
void Fdmtini();

// Unit factors IFDM2(5), IFDM2(6) and field formats F1-F7 from the length unit
// IFDM1(5) (1 mm, 2 cm, 3 m) and the force unit IFDM1(41) (1 kN, 2 MN); a code
// outside these counts as m or kN.
void Fdmfmt();

// Unit of the options file.
inline constexpr int kOptionsEinheit = 111;

}  // namespace orv::footing
