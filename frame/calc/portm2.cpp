// The main routine of the frame calculation and its run.
#include "frame/calc/portm2.h"

#include "frame/calc/fgdat.h"
#include "frame/calc/niknot.h"
#include "frame/calc/nilthp.h"
#include "frame/calc/portm.h"
#include "frame/calc/stop.h"
#include "masklib/screen/library.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/handover.h"
#include "masklib/services/indextable.h"
#include "masklib/services/metafile.h"
#include "masklib/services/openan.h"
#include "masklib/services/startup.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstring>
#include <new>

namespace orv::frame {

namespace {

using namespace orv::mask;

// The data file and then the work file are opened on this one channel, so each must be closed
// before the next is opened.
constexpr int kEingabeKanal = 7;  // the start-up's run-parameter channel
constexpr int kPlanSlot = 2;
constexpr int kArbeitSlot = 4;

Arbeitsspeicher& speicher() {
    static Arbeitsspeicher a;
    return a;
}
Knotenpruefung& knotenpruefung() {
    static Knotenpruefung k;
    return k;
}

// resize cuts a longer text as well as padding a shorter one, so every line has the same width:
// 'Kombination Nr.' with its four-place number has 19 characters and gets 6 blanks.
std::string Zeile25(std::string text) {
    text.resize(25, ' ');
    return text;
}

// A result file that could not be created, written or closed: no listing may follow.
int Ergebnisfehler(std::string_view datei, int status, std::string_view was) {
    early_end("Die Ergebnisdatei " + std::string(datei) + " kann nicht " + std::string(was) + " werden (E/A-Status " +
                  std::to_string(status) + ").",
              true);
    return 1;
}

// Deleted and made anew, so that no record of an earlier run survives.
int Anlegen(ArbCursor& c, std::string_view name) {
    // Unknown opens the file whether or not it exists, so there is something to delete in both
    // cases. Each step runs only if the one before succeeded, and r keeps the first failure for
    // the message.
    const io::OpenSpec how{io::Status::Unknown, io::Form::Unformatted, io::Access::Direct, kArbSatz};
    io::IoResult r = io::open(c.kanal, name, how);
    if (r.ok()) r = io::close(c.kanal, io::Disposition::Delete);
    if (r.ok()) r = io::open(c.kanal, name, {io::Status::New, io::Form::Unformatted, io::Access::Direct, kArbSatz});
    if (!r.ok()) return Ergebnisfehler(name, r.status, "angelegt");
    return 0;
}

// The count record, the index slots empty, the cursor behind the reserved index
// records; `kopf` records precede them.
void Rahmen(ArbCursor& c, int kopf, int anzahl) {
    // Example with 25 combinations: Indexsaetze gives 25 * 8 / 80 + 1 = 3 records. ARB8 (kopf 2)
    // has its index at records 3 to 5 and goes on at 6; arb9 (kopf 1) has it at 2 to 4 and goes on
    // at 5.
    c.satz = 1;
    c.fehler = 0;
    for (int i = 1; i <= 20; ++i) c.index[i] = 0;
    Arb_schreiben(c, c.satz, {"ANZAHL DER KOMBINATIONEN ", std::int32_t{anzahl}});
    c.slot = 1;
    c.satz += kopf;
    c.indexsatz = c.satz;
    c.satz += Indexsaetze(anzahl);
}

int Schliessen(ArbCursor& c, std::string_view name) {
    // The cursor carries a write error up to this point. The file is then deleted, so an
    // incomplete result cannot be taken for a finished one.
    if (c.fehler != 0) {
        io::close(c.kanal, io::Disposition::Delete);
        return Ergebnisfehler(name, c.fehler, "geschrieben");
    }
    const io::IoResult r = io::close(c.kanal);
    if (!r.ok()) return Ergebnisfehler(name, r.status, "gespeichert");
    return 0;
}

// An open through the shared routine that failed has shown its message and taken the
// program's end already.
bool Offen(int kanal, int istat) { return istat == 0 && io::is_open(kanal); }

}  // namespace

const FgBd& Fg_bd() {
    static const FgBd b;
    return b;
}

Indexstelle Indexstelle_von(int erster, int kombination) {
    // Ten combinations share one index record, two slots each. The 0.0001 keeps multiples of ten
    // in their own record: combination 10 gives trunc(0.9999) = 0 and slots 19 and 20, combination
    // 11 gives trunc(1.0999) = 1 and slots 1 and 2 of the next record.
    const int q = static_cast<int>(std::trunc(kombination / 10.0 - 0.0001));
    const int k = kombination - 10 * q;
    return {erster + q, 2 * k - 1, 2 * k};
}

void set_arbeitsspeicher(Arbeitsspeicher a) { speicher() = std::move(a); }
namespace {
// holen and freigeben fall back separately, so an allocator must be set as a pair. nothrow makes
// the free store report a lack of memory as null, which Arbeitsfelder::holen tests.
void* Arbeit_holen(std::size_t bytes) {
    if (speicher().holen) return speicher().holen(bytes);
    return ::operator new(bytes, std::nothrow);
}
bool Arbeit_freigeben(void* area) {
    if (speicher().freigeben) return speicher().freigeben(area);
    ::operator delete(area);
    return true;
}
}  // namespace

bool Arbeitsfelder::holen(std::string_view text) {
    ganz = Arbeit_holen(sizeof(std::int32_t) * kIntArbeit);
    reell = ganz ? Arbeit_holen(sizeof(double) * kRealArbeit) : nullptr;
    if (!ganz || !reell) {
        // Both areas or none: a first block without its partner goes back before the stop is
        // taken, and the null pointers leave nothing to release.
        if (ganz) Arbeit_freigeben(ganz);
        ganz = reell = nullptr;
        Stopp(text);
        return false;
    }
    // The real area is not cleared here, so a calculation step must not count on zeros in it.
    std::memset(ganz, 0, sizeof(std::int32_t) * kIntArbeit);
    return true;
}

bool Arbeitsfelder::freigeben() {
    // The single & evaluates both sides, so the second area is given back even when the first
    // release fails; && would skip it.
    const bool frei = Arbeit_freigeben(reell) & Arbeit_freigeben(ganz);
    ganz = reell = nullptr;
    return frei;
}

void set_niknot(Knotenpruefung k) { knotenpruefung() = std::move(k); }

int Niknot(int kombination) {
    if (!knotenpruefung()) return Niknot_pruefen(kombination);
    return knotenpruefung()(kombination);
}

void Ldata(int& status) {
    status = 0;
    std::string name = compos().datafile.str().substr(0, 11);
    int istat = 0;
    Openan(kEingabeKanal, istat, 11, name, kOld, kUnformatted, kSequential, 0, kPlanSlot);
    if (!Offen(kEingabeKanal, istat)) {
        status = istat != 0 ? istat : 1;
        return;
    }
    status = Portml(kEingabeKanal);
    io::close(kEingabeKanal);
    if (status != 0) return;
    Openan(kEingabeKanal, istat, 4, Fg_bd().arbeitsdatei.view(), kUnknown, kUnformatted, kSequential, 0,
           kArbeitSlot);
    if (!Offen(kEingabeKanal, istat)) {
        status = istat != 0 ? istat : 1;
        return;
    }
    // Portml has left the data, raised to the newer layout, in the shared areas, and Portms writes
    // from there. A work file it could not finish is deleted.
    status = Portms(kEingabeKanal);
    int st = 0;
    if (status != 0) {
        io::close(kEingabeKanal, io::Disposition::Delete);
        return;
    }
    Closan(kEingabeKanal, st);
    status = st;
}

int Niltra(int kombination, double& massw, int& masskomb, int& stab, int& knoten) {
    Arbeitsfelder a;
    if (!a.holen("Alocate error 2")) return 1;
    const int r = Nilthp(kombination, massw, masskomb, stab, knoten);
    // Released before r is looked at, so a stopped analysis does not keep the work areas.
    const bool frei = a.freigeben();
    if (r != 0) return 1;
    if (!frei) {
        Stopp("Dealocate error 2");
        return 1;
    }
    return 0;
}

int Portm2_rechnen(Massgebend& m) {
    Berwin(Zeile25("Lesen Eingabedaten"), Zeile25(""));
    int status = 0;
    Ldata(status);
    if (status != 0) {
        early_end("", true);  // the failed step has named the file
        return 1;
    }
    int istat = 0;
    Openan(kEingabeKanal, istat, 4, Fg_bd().arbeitsdatei.view(), kUnknown, kUnformatted, kSequential, 0,
           kArbeitSlot);
    if (!Offen(kEingabeKanal, istat)) {
        early_end("", true);
        return 1;
    }
    status = Portml(kEingabeKanal);
    io::close(kEingabeKanal);
    if (status != 0) {
        early_end("", true);
        return 1;
    }

    // Portml accepts 0 to 1024 here. With 0 the loop is skipped and the governing record keeps its
    // start values, combination 0 and -1.0e10.
    const int anzahl = portm().gv[56];
    ArbNe& a = arb_ne();
    a.arb8.kanal = kArb8Kanal;
    a.arb9.kanal = kArb9Kanal;
    a.kombinationen = anzahl;
    if (Anlegen(a.arb8, "ARB8") != 0) return 1;
    Rahmen(a.arb8, 2, anzahl);
    if (Anlegen(a.arb9, "arb9") != 0) return 1;
    Rahmen(a.arb9, 1, anzahl);

    m = Massgebend{};
    const bool knotenpruefung = portm().gv[97] == 1;
    for (int c = 1; c <= anzahl; ++c) {
        std::string zeile;
        io::write_internal(zeile, "('Kombination Nr.',I4)", {c});
        Berwi0(Zeile25(zeile), Zeile25(""));
        if (Fgdat(c) != 0) return 1;
        if (Niltra(c, m.wert, m.kombination, m.stab, m.knoten) != 0) return 1;
        if (knotenpruefung) {
            Berwi0(Zeile25("Schubnachweis in Knoten"), Zeile25(""));
            if (Niknot(c) != 0) return 1;
        }
    }
    // Record 2 was left free by kopf = 2 in Rahmen, because the governing combination is known
    // only after the loop.
    Arb_schreiben(a.arb8, 2,
                  {"MASSGEBENDE KOMBINATION NR.: ", std::int32_t{m.kombination}, m.wert, std::int32_t{m.stab},
                   std::int32_t{m.knoten}});
    if (Schliessen(a.arb8, "ARB8") != 0) {
        io::close(a.arb9.kanal);
        return 1;
    }
    return Schliessen(a.arb9, "arb9");
}

void Portm2_verbinden() {
    set_stop_hook([](std::string_view text) { early_end(text, true); });
    set_berwin([](const std::string& a, const std::string& b) { mask::Berwin(a, b); });
    set_berwi0([](const std::string& a, const std::string& b) { mask::Berwi0(a, b); });
}

int Portm2(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    Portm2_verbinden();
    // The joint picture draws on the screen only: no value record is written.
    set_mcreal_hook(Mcreal_halten);
    Ozinit();

    const FgBd& bd = Fg_bd();
    Array1<Chars<12>, 5> programme;
    Array1<Chars<5>, 5> module;
    const Chars<5> modul = bd.modul;
    Inialr(16, 10, 0, 0, 16, modul, programme, bd.titel, 7, "RECHNEN", "     ", "05.12.1994", module, 0, 2);

    RunParameters r;
    if (read_run_parameters(r) != 0) return 0;  // reported; the reader has ended the program or chained on

    std::int32_t uhr = 1;
    Lmgpma(1, 5, uhr);
    Massgebend m;
    // A failed run has taken its early end and must not chain to the listing, which needs complete
    // result files.
    if (Portm2_rechnen(m) != 0) return 0;
    uhr = 2;
    Lmgpma(1, 5, uhr);
    Endwin();
    Chaist(Chars<30>("PORTL3.EXE").view());
    return 0;
}

}  // namespace orv::frame
