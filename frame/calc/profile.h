// The profile library of rolled sections (qwerte_n.bib, direct access, 128-byte
// records, in the current folder) and the plastic capacities of its sections; and the
// index rule of the dimension chain.
//
// Record 1 holds directory entries 1-32, record 2 entries 33-50: pairs of 2-byte
// integers (start record of a group, number of its profiles). A group's start record
// holds its header (10-character name, ten 2-byte attributes); its profiles follow,
// one per record: a 16-character name and the values p1..p28 (4-byte reals, metres).
#pragma once

#include "frame/calc/portm.h"
#include "platform/io/units.h"

namespace orv::frame {

inline constexpr int kBibEinheit = 25;
inline constexpr int kBibSatz = 128;
inline constexpr int kBibGruppen = 50;
inline constexpr const char* kBibName = "qwerte_n.bib";

using Profilwerte = Array1<float, 28>;

// The groups that may be searched (attributes 1 and 3 both 1), in directory order.
struct QwVerzeichnis {
    int anzahl = 0;
    Array1<int, kBibGruppen> start{};
    Array1<int, kBibGruppen> zahl{};
    Array1<Chars<10>, kBibGruppen> name;
};

// Completes the sections of type "P" from the library and gives those of type "A"
// their dimension values; a missing library changes nothing. A library that cannot be
// read stops the run with a message naming the file; the answer is then 1 (0 else).
// The library stays open on unit 25.
int Fqlesen(PORTM& g, PORTM2& l);
int Fqlesen();

// Builds the directory from records 1 and 2 and the group headers.
io::IoResult Lese(int unit, QwVerzeichnis& v);
// The name of one profile record.
io::IoResult Lese_name(int unit, int rec, Chars<16>& name);
// Name and values of one profile record.
io::IoResult Lese_profil(int rec, int unit, Chars<16>& name, Profilwerte& p);
// The name with a blank before its first digit ("IPE300" -> "IPE 300"); the 16th
// character is lost; a name without a digit comes back as it is.
Chars<16> Name_mit_blank(const Chars<16>& name);
// Attribute k (1..10) of the usable group whose profiles hold record rec, read from
// its header; 0 when no group holds it.
io::IoResult Gruppen_attribut(int rec, int unit, int k, const QwVerzeichnis& v, int& attribut);

// Plastic normal force, shear force and moment of a section of shape kind `form`
// (1: I-section with parallel or sloped flanges) for orientation 0 or 90, with yield
// stress fy (kN/cm2) and resistance factor g; in single precision. Another orientation
// leaves the shear force as it is.
void Pl_schn(int form, const Profilwerte& p, float fy, float g, int lage, float& npl,
             float& vpl, float& mpl);

// Index of position j of the dimension chain counted from side i (1 or 2).
int Mirpos(int i, int j);

}  // namespace orv::frame
