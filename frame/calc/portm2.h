// The frame calculation run: the start-up, the copy of the frame input into the work
// file, the result files ARB8 and arb9 with their frame of count, governing and index
// records, the combination loop and the chain to the frame listing.
#pragma once

#include "masklib/services/areas.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::frame {

using mask::Chars;

// The identity block of both frame programs.
struct FgBd {
    Chars<82> arbeit;
    Chars<1> blank{" "};
    Chars<12> eingabemaske{"po_ein.msk  "};
    Chars<12> ausgabemaske{"po_aus.msk  "};
    Chars<12> bibliothek{"qwerte_n.bib"};
    Chars<12> hilfsdatei{"pr_tmp.tmp  "};
    Chars<50> titel{"TRAGLASTRAHMEN DIN 18800 11/90"};
    Chars<5> version{"4.50a"};
    Chars<5> modul{"R.418"};
    Chars<4> arbeitsdatei{"ARB1"};
    float pi = 3.14159265f;
    float wert2 = 4.002f;
    Chars<36> formate{"f5.2f9.2f6.2f3.0f2.0f4.0f4.2f6.3f1.0"};
};
const FgBd& Fg_bd();

inline constexpr int kArb8Kanal = 55;
inline constexpr int kArb9Kanal = 35;
inline constexpr int kArbSatz = 80;

// Index records reserved in each result file for n combinations.
inline int Indexsaetze(int kombinationen) { return kombinationen * 8 / 80 + 1; }

// Where the reader finds combination c: the index record (the file's first index
// record is `erster`) and the two slots (1..20) of its start and end record numbers.
struct Indexstelle {
    int satz = 0;
    int anfang = 0;
    int ende = 0;
};
Indexstelle Indexstelle_von(int erster, int kombination);

// The governing combination of the run.
struct Massgebend {
    int kombination = 0;
    double wert = -1.0e10;
    int stab = 0;
    int knoten = 0;
};

// The work areas of a combination come from here; an empty function restores the
// free store. `freigeben` answers false when the area could not be given back.
struct Arbeitsspeicher {
    std::function<void*(std::size_t bytes)> holen;
    std::function<bool(void* area)> freigeben;
};
void set_arbeitsspeicher(Arbeitsspeicher a);
// The two work arrays of a calculation step (12000 integers, cleared, and 18000 reals)
// from that allocator. holen: false when one could not be had (the stop with `text`
// has been taken, nothing is held); freigeben: false when one was not given back.
struct Arbeitsfelder {
    void* ganz = nullptr;
    void* reell = nullptr;
    bool holen(std::string_view text);
    bool freigeben();
};

// The joint shear check of a combination; answers 0, or non-zero when it stopped the
// run. Empty restores the program's own (Niknot_pruefen).
using Knotenpruefung = std::function<int(int kombination)>;
void set_niknot(Knotenpruefung k);
int Niknot(int kombination);

// Copies the position's data file (plan folder) into the work file ARB1 (work folder)
// in the current layout. status: 0, or the status of the open, read, write or close
// that failed (it has shown its message naming the file).
void Ldata(int& status);

// One combination: its work areas, the analysis and the governing record. 0, or 1
// when the run was stopped.
int Niltra(int kombination, double& massw, int& masskomb, int& stab, int& knoten);

// The frame input to the result files (everything between the start-up and the
// chain). 0 when ARB8 and arb9 are complete; 1 when the run has taken its early end.
int Portm2_rechnen(Massgebend& m);

// Routes the stop of the calculation and its progress lines to the early end and the
// progress window.
void Portm2_verbinden();

// The main routine of the program.
int Portm2(const std::vector<std::string>& arguments);

}  // namespace orv::frame
