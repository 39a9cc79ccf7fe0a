// The main routine of the frame listing.
#include "frame/calc/portm.h"
#include "frame/calc/portm2.h"
#include "frame/listing/portl3.h"
#include "masklib/screen/library.h"
#include "frame/calc/nilthp.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/handover.h"
#include "masklib/services/indextable.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <cstring>

namespace orv::frame {

namespace {

using namespace orv::mask;

// One slot value is passed to both Openan calls and to Plsir, so the listing, the plan file and
// the chained program must keep using the same constant.
constexpr int kPlanSlot = 2;

// Cuts or pads to exactly 25 characters for the window calls. "Formatierung Eingabedaten" is
// already 25 long and passes unchanged; an empty text becomes 25 blanks.
std::string Feld25(std::string_view s) {
    std::string t(s.substr(0, std::min<std::size_t>(s.size(), 25)));
    t.resize(25, ' ');
    return t;
}

// Opens a result file of the current folder. An empty text when it is open.
std::string Oeffnen(const Ergebnisdatei& d) {
    // The record length of 80 is the length that Satz_lesen then demands of each record it reads.
    const io::IoResult r = io::open(d.kanal, d.name, {io::Status::Old, io::Form::Unformatted, io::Access::Direct, 80});
    if (r.ok()) return {};
    return "Die Ergebnisdatei " + d.name + " der Rahmenberechnung fehlt oder kann nicht gelesen werden (" +
           r.message() + ").";
}

struct Kopfsatz {
    int kombinationen = 0;
    int massgebend = 0;
    double wert = 0.0;
    int ort1 = 0, ort2 = 0;
};

// A record shorter than 80 bytes counts as a failure even when the read succeeded. Callers can
// therefore take values at fixed offsets without checking the length again.
std::string Satz_lesen(const Ergebnisdatei& d, int satz, std::string& b) {
    const io::IoResult r = io::read_record(d.kanal, satz, b);
    if (r.ok() && b.size() >= 80) return {};
    return "Die Ergebnisdatei " + d.name + " ist beschädigt oder unvollständig: Satz " + std::to_string(satz) +
           " kann nicht gelesen werden" + (r.ok() ? std::string() : " (" + r.message() + ")") + ".";
}

// Copies the bytes instead of casting the pointer, because offsets such as 25 or 29 are not
// aligned for an integer.
std::int32_t i4(const std::string& b, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The count and governing records of ARB8.
std::string Kopf_lesen(const Ergebnisdatei& d, Kopfsatz& k) {
    std::string b;
    if (std::string f = Satz_lesen(d, 1, b); !f.empty()) return f;
    // The mark is 25 characters long with its closing blank, which is why the count is taken from
    // offset 25 just below.
    if (b.substr(0, 25) != "ANZAHL DER KOMBINATIONEN ")
        return "Die Ergebnisdatei " + d.name + " ist keine Ergebnisdatei der Rahmenberechnung (Satz 1).";
    k.kombinationen = i4(b, 25);
    if (k.kombinationen < 0 || k.kombinationen > kKombinationen)
        return "Die Ergebnisdatei " + d.name + " ist beschädigt: sie zählt " + std::to_string(k.kombinationen) +
               " Kombinationen.";
    // With no combinations record 2 is not read: the governing fields keep their zeros, and
    // Ergebnisteil then skips the listing.
    if (k.kombinationen == 0) return {};
    if (std::string f = Satz_lesen(d, 2, b); !f.empty()) return f;
    // The fields of record 2 lie without gaps: an integer at 29, an 8-byte real at 33, then
    // integers at 41 and 45.
    k.massgebend = i4(b, 29);
    std::memcpy(&k.wert, b.data() + 33, 8);
    k.ort1 = i4(b, 41);
    k.ort2 = i4(b, 45);
    return {};
}

// Sets the file onto combination c (1-based): its index record, position and counter.
void Stellen(Ergebnisdatei& d, int erster, int c) {
    const Indexstelle s = Indexstelle_von(erster, c);
    d.indexsatz = s.satz;
    Index_lesen(d);
    // Element 0 of the buffer is the position within the index record; Index_lesen fills just
    // elements 1 to 20, so it does not disturb the position.
    d.puffer[0] = s.anfang;
    d.satz = d.puffer[static_cast<std::size_t>(s.anfang)];
}

// The result listing of every combination, or of the governing one. An empty text,
// or the message of a result file that could not be read; status for a mask or line.
std::string Ergebnisse(const Kopfsatz& k, int& status) {
    Portl3Lauf& lauf = portl3_lauf();
    const int schalter = portm().gv[89];
    // With no member end evaluated, record 2 names no combination: all are listed.
    const bool massgebend = schalter == 1 && k.massgebend >= 1 && k.massgebend <= k.kombinationen;
    lauf.schalter = massgebend ? 1 : schalter;
    try {
        if (schalter == 2 || (schalter == 1 && !massgebend)) {
            // The index of ARB8 begins at record 3, behind the count and governing records, that
            // of ARB9 at record 2. Position 1 is the first of ten pairs per index record, so
            // combination 12 is found in the second index record at position 3.
            lauf.arb8.indexsatz = 3;
            lauf.arb8.puffer[0] = 1;
            lauf.arb9.indexsatz = 2;
            lauf.arb9.puffer[0] = 1;
            for (int c = 1; c <= k.kombinationen; ++c) {
                // The index record is read anew for each combination, because Weiter, called at
                // the end of Portma, changes just the position and the record number, not the
                // buffered pairs.
                Index_lesen(lauf.arb8);
                if (lauf.knotenpruefung) {
                    Index_lesen(lauf.arb9);
                    lauf.arb9.satz = lauf.arb9.puffer[static_cast<std::size_t>(lauf.arb9.puffer[0])];
                }
                const int pos = lauf.arb8.puffer[0];
                // The position comes back from the previous Portma call and is checked before it
                // selects an element of the buffer.
                if (pos < 1 || pos > 20) return "Die Ergebnisdatei ARB8 ist beschädigt: ihr Index passt nicht.";
                lauf.arb8.satz = lauf.arb8.puffer[static_cast<std::size_t>(pos)];
                Portma(status, k.ort1, k.ort2, k.wert, false);
                if (status != 0) return {};
            }
        } else if (schalter == 1) {
            // A single combination needs no walk through the index: Stellen sets each file
            // directly onto its start record.
            Stellen(lauf.arb8, 3, k.massgebend);
            if (lauf.knotenpruefung) Stellen(lauf.arb9, 2, k.massgebend);
            Portma(status, k.ort1, k.ort2, k.wert, true);
        } else if (schalter == 0) {
            // No results are wanted, so just the control record 2/0 is written, the same one with
            // which Portma ends a combination.
            int r = 0;
            Zeilzn(2, 0, r, 1, " ");
        }
    } catch (const Ergebnisfehler& e) {
        // Readers deep inside Portma throw this for a damaged record; here it becomes the returned
        // text, and status stays free for mask and line failures.
        return e.text;
    }
    return {};
}

// Every stop after the position is held: the message, the listing emptied, the lock
// given back; no plan entry and no chain.
int Abbrechen(const std::string& text, int unit, const std::string& datei) {
    empty_listing_file(unit, datei);
    early_end(text, true);
    return 0;
}

}  // namespace

std::string Ergebnisteil(int& status) {
    status = 0;
    Portl3Lauf& lauf = portl3_lauf();
    // The run state is shared by the whole listing, so it is reset before the files are opened;
    // nothing of an earlier run, such as positions or hinge marks, carries over.
    lauf = Portl3Lauf{};
    lauf.knotenpruefung = portm().gv[97] == 1;
    std::string f = Oeffnen(lauf.arb8);
    Kopfsatz k;
    if (f.empty()) f = Kopf_lesen(lauf.arb8, k);
    // Weiter compares against this count to decide whether another index record follows, so it
    // must be set before Ergebnisse starts.
    lauf.kombinationen = k.kombinationen;
    lauf.arb8.satz = 3;
    if (f.empty() && k.kombinationen > 0) {
        if (lauf.knotenpruefung) f = Oeffnen(lauf.arb9);
        if (f.empty()) f = Ergebnisse(k, status);
    }
    // Reached after success and after a returned message alike, also when arb9 was not opened.
    io::close(lauf.arb9.kanal);
    io::close(lauf.arb8.kanal);
    return f;
}

// Runs in a fixed order: start the library, read the run parameters, copy the data file, open the
// listing, format input and results, close the listing, write the plan, hand over to the next
// program. Failures after the parameters are read go through Abbrechen.
int Portm3(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    Portm2_verbinden();
    Ozinit();

    Array1<Chars<12>, 5> programme;
    Array1<Chars<5>, 5> module;
    Inialr(16, 10, 0, 0, 16, "R.418", programme, Fg_bd().titel, 7, "RECHNEN", "     ", "24.09.1991", module, 0, 2);

    COMPOS& p = compos();
    COMMAL& m = commal();
    RunParameters r;
    if (read_run_parameters(r) != 0) return 0;  // reported; the reader has ended the program or chained on
    const int arbi = m.units.run_params;

    int status = 0;
    Ldatena(status);
    if (status != 0)
        return Abbrechen("Die Datendatei " + std::string(p.datafile.view()) +
                             " der Position kann nicht in die Arbeitsdatei ARB1 kopiert werden (Status " +
                             std::to_string(status) + ").",
                         0, "");

    int ergebnis = 0;
    Zeilzn(12, 1, ergebnis, 1, " ");
    int unit = 0;
    Zeilzn(5, -1, unit, 1, " ");
    int istat = 0;
    Openan(unit, istat, 11, r.name3.view(), kUnknown, kFormatted, kSequential, 0, kPlanSlot);
    if (istat != 0 || !io::is_open(unit)) return Abbrechen("", unit, "");  // shown by the OPEN routine
    // The name is taken while the unit is open, because Abbrechen needs it to empty the listing
    // after a later failure.
    const std::string datei = io::unit_name(unit);

    std::int32_t uhr = 1;
    Lmgpma(1, 5, uhr);

    frame::Berwin(Feld25("Formatierung Eingabedaten"), Feld25(""));
    Portmi(status, 2);
    if (status != 0) return Abbrechen("", unit, datei);  // the reader, mask or line has been reported
    frame::Berwi0(Feld25("Formatierung Ausgabedaten"), Feld25(""));

    // Two kinds of failure come back: a text still has to be shown by Abbrechen, while a nonzero
    // status has already been reported and is passed on with an empty text.
    if (std::string f = Ergebnisteil(status); !f.empty()) return Abbrechen(f, unit, datei);
    if (status != 0) return Abbrechen("", unit, datei);

    uhr = 2;
    Lmgpma(1, 5, uhr);
    Closan(unit, status);
    if (status != 0) return Abbrechen("", unit, "");  // reported by the close, naming the file

    std::int32_t modus = 0;
    Zeilzn(6, -1, modus, 1, " ");
    const int plan = m.units.plan_write;
    Openan(plan, istat, 5, "PLANN", kOld, kUnformatted, kDirect, kRowLength, kPlanSlot);
    if (istat != 0 || !io::is_open(plan)) return Abbrechen("", 0, "");
    // The flags change only once the listing is complete and closed, and before Plwr, which takes
    // them along with the rest of the position's data.
    p.flags(3) = '1';
    p.flags(8) = '1';
    if (Plwr(p.number, plan, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.name, p.code) != 0)
        return Abbrechen("", 0, "");  // reported by the plan writer
    Closan(plan, status);
    if (status != 0) return Abbrechen("", 0, "");

    if (Plsir(arbi, p.name, p.number, 1, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.datafile,
              p.code, r.version, r.title, r.name3, r.name2, r.base, r.index, kPlanSlot, r.len18, r.text18.view(), 10,
              "BATCHR.EXE", Chars<14>(r.text20.view().substr(0, 14))) != 0)
        return Abbrechen("", 0, "");
    Endwin();
    // The mode obtained from Zeilzn picks the successor: 2 chains to BATCHR, any other value to
    // AUSG.
    Chaist(Chars<30>(modus == 2 ? "BATCHR" : "AUSG").view());
    return 0;
}

}  // namespace orv::frame
