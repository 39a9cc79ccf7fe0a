// The frame data of a position (the shared areas portm, portm1 and portm2), the frame
// input record that both frame programs read with Portml and the calculation writes
// back with Portms, and the bit routines of the combination masks.
//
// Every table is stored as the record lays it out: the columns of the node, member and
// support rows one after the other, the values of one section, load row or hinge pair
// side by side.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <cstdint>
#include <string>

namespace orv::frame {

using mask::Chars;

inline constexpr int kKnotenZeilen = 125;
inline constexpr int kStabZeilen = 250;
inline constexpr int kLagerZeilen = 120;
inline constexpr int kQuerschnitte = 50;
inline constexpr int kMaterialien = 10;
inline constexpr int kGelenke = 250;
inline constexpr int kLastZeilen = 100;
inline constexpr int kStufen = 100;        // one-byte list of load-factor levels
inline constexpr int kLastfaelle = 20;
inline constexpr int kKombinationen = 1024;
inline constexpr int kKette = 125;         // dimension chain
inline constexpr int kAktuelleVersion = 401;

// Block G: general values, section numbers, general reals, steel grade.
struct PORTM {
    Array1<std::int32_t, 150> gv;    // general values GV1..GV150
    Array1<std::int16_t, 50> qnr;    // the user's number of each section
    Array1<float, 50> gr;            // general reals
    Chars<12> stahl;                 // " Stahl 37 ", " Stahl 52 " or " Material "
    // Carried items of record 1, interpreted by the frame input program only.
    std::int16_t t1 = 0;
    std::int16_t t2 = 0;
    Array1<Chars<8>, 8> ttext;
    std::int16_t t3 = 0;
    std::int32_t t4 = 0;
    Chars<3> t5;

    // The 12-character material text that overlays GV74..GV76.
    Chars<12> materialtext() const;
    void set_materialtext(const Chars<12>& text);
    bool operator==(const PORTM&) const = default;
};

// Block T: node, member and support rows, column by column.
struct PORTM1 {
    // Node rows: (row, 1) first node, (row, 2) increment, (row, 3) last node;
    // values (row, 1..3) x, z, third value of the first node, (row, 4..6) of the last.
    Array2<std::int16_t, kKnotenZeilen, 3> kn;
    Array2<float, kKnotenZeilen, 6> kw;
    // Member rows: 1 first member, 2 start node, 3 end node, 4 section number,
    // 5 last member, 6 node increment per member, 7 carried.
    Array2<std::int16_t, kStabZeilen, 7> st;
    // Support rows: 1 support code (1..7), 2 first node, 3 increment, 4 last node.
    Array2<std::int16_t, kLagerZeilen, 4> la;
    bool operator==(const PORTM1&) const = default;
};

// Block L.
struct PORTM2 {
    // Sections.
    Array1<std::int16_t, kQuerschnitte> qmat;  // material number
    Array2<float, 5, kQuerschnitte> qw;        // (1..5, k): I, A, Npl, Vpl, Mpl
    Array1<std::int16_t, kQuerschnitte> qlage; // orientation 0 or 90
    Array1<Chars<1>, kQuerschnitte> qtyp;      // "P" library profile, "A" special
    Array1<Chars<16>, kQuerschnitte> qname;
    Array1<std::int16_t, kQuerschnitte> qgruppe;  // group in the profile library
    Array1<float, kQuerschnitte> qiz;          // second moment about the other axis
    Array2<float, 3, kQuerschnitte> qmass;     // three dimension values
    // Materials.
    Array1<Chars<10>, kMaterialien> mname;
    Array1<Chars<11>, kMaterialien> mguete;
    Array1<float, kMaterialien> me;            // modulus of elasticity
    Array1<float, kMaterialien> mfy;           // yield stress
    Array1<float, kMaterialien> m3;            // third material value
    // Hinge pairs: (1, i) key (member number), (2, i) code.
    Array2<std::int16_t, 2, kGelenke> gel;
    // Nodal loads: (1..3, i) first node, increment, last node.
    Array2<std::int16_t, 3, kLastZeilen> kl;
    Array1<float, kLastZeilen> klwert;
    Array1<Chars<2>, kLastZeilen> klrich;      // "X", "Y" or "Z" first
    Array1<std::int16_t, kLastZeilen> kllf;    // load case number
    // Member loads: (1..3, i) first member, increment, last member; two values.
    Array2<std::int16_t, 3, kLastZeilen> sl;
    Array2<float, 2, kLastZeilen> slwert;
    Array1<Chars<3>, kLastZeilen> slart;       // "G"/"L", then "Z"/"X"
    Array1<std::int16_t, kLastZeilen> sllf;
    // Support displacements: (1..3, i) first node, increment, last node; x, z, rotation.
    Array2<std::int16_t, 3, kLastZeilen> vl;
    Array2<float, 3, kLastZeilen> vlwert;
    Array1<std::int16_t, kLastZeilen> vllf;
    // One-byte list of the listing's load-factor levels ("J" selects).
    Array1<char, kStufen> stufe;
    // Node-row groups 1..4 (group 4: the joint-check nodes).
    Array1<Array2<std::int16_t, 3, 100>, 4> gruppe;
    // Dimension chain.
    Array1<float, kKette> kette;
    Array1<char, kKette> kettecode;
    // Load cases.
    Array1<std::int16_t, kLastfaelle> lfnr;
    Array1<Chars<16>, kLastfaelle> lfname;
    Array1<Chars<2>, kLastfaelle> lftyp;       // "G", "Q" or "F" first
    Array1<float, kLastfaelle> lff1;
    Array1<float, kLastfaelle> lff2;
    Array1<float, kLastfaelle> lff3;
    // Combinations: code (second character the rule "1", "2" or "A") and load-case
    // mask (bit k-1: the load case at position k takes part).
    Array1<Chars<2>, kKombinationen> kocode;
    Array1<std::int32_t, kKombinationen> komaske;
    bool operator==(const PORTM2&) const = default;
};

// The program's one instance of each area.
PORTM& portm();
PORTM1& portm1();
PORTM2& portm2();
// Every area back to zeros and blanks (a program starts so; tests start each case so).
void reset_portm();

// Status of Portml.
enum PortmStatus : int {
    kPortmGelesen = 0,    // read
    kPortmKurz = 1,       // a record missing or shorter than its items
    kPortmRahmen = 2,     // the file's segment framing is damaged (or it is no such file)
    kPortmEA = 3,         // any other read failure (unit not open or not unformatted)
    kPortmAnzahl = 4,     // a count outside 0 to its table's capacity
    kPortmStaebe = 5,     // the member rows generate more members than GV39
    kPortmKnoten = 6,     // a row generates a node number outside 1 .. GV33 + GV35
    kPortmInkrement = 7,  // a member row with a negative increment covers several members
    kPortmBibliothek = 8, // the profile library could not be read (the run was stopped)
};

// Reads the frame input from the unit the caller opened (unformatted, sequential),
// from its first record on, and upgrades an older version in memory. A record that
// cannot be read or holds an impossible count or row leaves every area as it was, is
// reported with a message naming the file and the item, and answers its status.
int Portml(int unit);

// Sets the version to 401 and GV120 to 1 and writes the frame input on the unit the
// caller opened. 0, or the I/O status of a refused write (reported).
int Portms(int unit);
// The layout of an older version (230 or later) as its frame input program wrote it,
// with GV38 := version and GV120 as it stands; the samples keep such positions.
int Portms_version(int unit, int version);

// Bits of a 4-byte word; only the low five bits of the bit number count.
int Bittst(std::int32_t word, int bit);
int Bitnul(std::int32_t word, int bit);
std::int32_t Bitput(std::int32_t word, int flag, int bit);

}  // namespace orv::frame
