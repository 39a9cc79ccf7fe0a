// The frame listing program PORTL3: its main routine Portm3, the input listing Portmi
// of the frame input in ARB1, and the result listing Portma of one combination from
// the result files ARB8 and arb9 that the frame calculation left in the current
// folder. Texts and line formats come from the output mask file "po_aus.msk".
//
// Program thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orv::frame {

inline constexpr std::string_view kAusgabemasken = "po_aus.msk";

// The main routine; the arguments after the program's name. Ends by chaining on, or
// through the early end (the position then stays unlisted and unlocked).
int Portm3(const std::vector<std::string>& arguments);

// The input listing from ARB1 (work folder). mode 1 would first show the list windows;
// this program passes 2. status: 0, or that of the reader, mask or format line that
// failed (reported, naming the file); the listing stops there.
void Portmi(int& status, int mode);
void Portmi1(int& status);
void Portmi2(int& status);

// The load-case numbers of combination `kombination` whose type gives factor kind j
// (1 "G", 2 "Q", 3 "F"): each a 32-character staging text as it is placed into the
// line, with the column (1-based) where it goes; c0 and w are the list field of
// mask 95.
struct Listenzeile {
    std::string text;
    int spalte = 0;
};
std::vector<Listenzeile> Lastfallliste(int kombination, int j, int c0, int w);

// A result file as the listing walks it: the unit, the next record to read, the
// current index record and the index buffer (word 0 the position of the combination's
// pair, words 1-20 the index record's numbers).
struct Ergebnisdatei {
    std::string name;
    int kanal = 0;
    int satz = 1;
    int indexsatz = 0;
    std::array<std::int32_t, 21> puffer{};
};

// The result listing's state shared with the main routine.
struct Portl3Lauf {
    Ergebnisdatei arb8{"ARB8", 55, 1, 3, {}};
    Ergebnisdatei arb9{"ARB9", 35, 1, 2, {}};
    int kombinationen = 0;
    int schalter = 2;          // listing switch as used: 1 governing only, 2 all
    bool knotenpruefung = false;
    // Hinge marks of the last load step, by the user's member number: 1 start, 2 end.
    std::map<int, int> gelenke;
};
Portl3Lauf& portl3_lauf();

// A record of a result file that could not be read, or one whose numbers cannot be
// what the calculation wrote. The message names the file and the record.
struct Ergebnisfehler {
    std::string text;
};

// The result part of the listing: ARB8 (and arb9 with the joint check) opened in the
// current folder, every combination or the governing one listed by the listing
// switch GV89, both files closed. An empty text, or the message naming the result file
// that is missing, short or damaged (nothing is shown yet); status: 0, or that of a
// mask or format line that failed (reported).
std::string Ergebnisteil(int& status);

// The index record `indexsatz` of the file into the buffer words 1-20.
void Index_lesen(Ergebnisdatei& d);

// The results of the combination whose pair the ARB8 buffer position points at; the
// last three are the items of ARB8 record 2, listed only with `massgebend`. Throws
// Ergebnisfehler for a record it cannot read; status: 0, or that of a mask or format
// line that failed (reported).
void Portma(int& status, int ort1, int ort2, double wert, bool massgebend);

// Selection lists: kind 1 nodes, 2 members, 3 support reactions (node-row groups 1-3);
// the number taken as a 2-byte integer. unterdruecken 0 when it is in the list.
void Auskno(int nummer, int& unterdruecken, int art, int zeilen);

// The list window of a listing in the making: mode 0 (any value but 1-3) draws the
// window with mask `maske` of the file and the position's name and shows the text in
// its first line (mode becomes 1); 1 and 2 show the text in line 1 or 2; 3 clears
// line 2.
void Listwin(std::string_view datei, int maske, std::string_view text, int& modus);

// The value into the number picture of the first n characters of `bild`: its field is
// the run of "#" and "." from the first "#" (decimals: the "#" after the first "."). A
// picture without "#" stays as it is. (The old routine's name is a C++ keyword.)
void Using(int n, std::string& bild, float wert);

}  // namespace orv::frame
