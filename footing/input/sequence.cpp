#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/listing.h"
#include "footing/input/values.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/library.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/posmask.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/listing.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

// The work file of the footing record and its unit.
constexpr int kArbEinheit = 10;
constexpr std::string_view kArb1 = "arb1";
constexpr int kArbPfad = 4;
constexpr std::string_view kEingabemasken = "FDMT_EIN.MSK";
constexpr int kAuswahlmaske = 199;

void Arb1Oeffnen() {
    int istat = 0;
    Openan(kArbEinheit, istat, static_cast<int>(kArb1.size()), kArb1, kUnknown, kUnformatted, kSequential, 0,
           kArbPfad);
}

// The stored position into the areas; false (reported) when ARB1 does not hold a
// footing record: the areas keep what Fdmtini set.
bool Arb1Lesen() {
    Arb1Oeffnen();
    const int st = Fund_l(kArbEinheit);
    io::close(kArbEinheit);
    return st == kFundGelesen;
}

// The footing record from the areas into ARB1; false when it did not reach the disk
// (reported with the file's name): the previous ARB1 is then whole.
bool Arb1Schreiben() {
    Arb1Oeffnen();
    Ihtobv(0);
    const std::string datei = io::unit_name(kArbEinheit);
    const int st = Fund_s(kArbEinheit);
    const io::IoResult r = io::close(kArbEinheit);
    if (st != 0) return false;
    if (!r.ok()) {
        kernutil::Error_Message("Die Positionsdaten k\x94nnen nicht in " + datei + " gespeichert werden: " + r.message());
        return false;
    }
    return true;
}

Array1<std::int32_t, 5>& zeilen() {
    static Array1<std::int32_t, 5> z;
    return z;
}
Array1<std::int32_t, 5>& spalten() {
    static Array1<std::int32_t, 5> s;
    return s;
}

int Maske(int k) {
    orv_mqw().input_mask = k;
    int key = 0;
    switch (k) {
        case 1: Fdm_m1(key); break;
        case 2: Fdm_m2(key); break;
        case 3: Fdm_m3(key); break;
        case 4: Fdm_m4(1, key); break;
        default: Fdm_m5(key); break;
    }
    commal().key_code = key;
    return key;
}

// The chooser of an opened position: the mask to go to (1-5), 6 to finish, or 0
// when it was left with Esc.
int Auswahl(int vorwahl) {
    int key = 0;
    int auswahl = vorwahl;
    Ms0(key, auswahl, kEingabemasken, kAuswahlmaske);
    commal().key_code = key;
    if (key == 3) return 0;
    return auswahl >= 1 && auswahl <= 6 ? auswahl : 1;
}

// The input listing step: the listing in the position's data file of code 3, then the
// listing step of the chaining routine. false when the listing could not be written:
// the file is then left empty, so that no earlier listing passes for this one.
bool Liste() {
    int result = 0;
    Zeilzn(12, 1, result, 1, " ");
    int einheit = 0;
    Zeilzn(5, -1, einheit, 1, " ");
    COMPOS& p = compos();
    p.header[1] = 0;
    std::string name;
    Posnsr(p.number, 3, name);
    int istat = 0;
    Openan(einheit, istat, 14, name, kUnknown, kFormatted, kSequential, 0, 2);
    const std::string datei = io::unit_name(einheit);
    int status = 0;
    Fundi(0, status);
    Zeilzn(2, 0, result, 1, " ");
    io::IoResult r = io::close(einheit);
    if (status != 0) {
        r = io::open(einheit, datei, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential});
        if (r.ok()) r = io::close(einheit);
        if (!r.ok()) kernutil::Error_Message("Die Eingabeliste " + datei + " kann nicht geleert werden: " + r.message());
        return false;
    }
    if (!r.ok()) {
        kernutil::Error_Message("Die Eingabeliste " + datei + " kann nicht geschrieben werden: " + r.message());
        return false;
    }
    Endwin();
    Chaist("AUSG.EXE");
    return true;
}

}  // namespace

bool saves_after_input(int run_state, int key) {
    return run_state == 1 ? key != 2 && key != 3 && key != 5 : key != 3 && key != 5;
}

void Savepos(int mode, int k) {
    if (k < 1 || k > 5) return;
    if (mode == 1) {
        Lmgpma(2, 6, zeilen()[k]);
        Lmgpma(2, 7, spalten()[k]);
    } else if (mode == 2) {
        std::int32_t v = 2;
        Lmgpma(1, 1, v);
        v = 0;
        Lmgpma(1, 3, v);
        v = 0;
        Lmgpma(1, 4, v);
        v = 0;
        Lmgpma(1, 5, v);
        Lmgpma(1, 6, zeilen()[k]);
        Lmgpma(1, 7, spalten()[k]);
    }
}

void Ippa() {
    orv_mqw().hook_flag = 1;
    if (Arb1Schreiben()) {
        int status = 0;
        Pabspr(status);
    }
    orv_mqw().hook_flag = 0;
}

void Funde(int& status) {
    (void)status;
    COMMAL& m = commal();
    Lwinit(0, 5, 11, 7);

    bool auswahl = false;
    if (m.run_state == 1) {
        // The set-up of a new position leaves the previous position's interface file
        // in the work folder; a save before the finish would file it under this one.
        delete_work_file(19);
        Fdmtini();
    } else if (m.run_state == 3) {
        Fdmtini();
        auswahl = Arb1Lesen();
    }

    int maske = 1;
    if (auswahl) {
        maske = Auswahl(1);
        if (maske == 0) return;
    }
    for (;;) {
        while (maske >= 1 && maske <= 5) {
            const int key = Maske(maske);
            if (key == 3) return;
            const bool zurueck = key == 2 || key == 5;
            if (maske == 1) {
                if (zurueck && m.run_state == 3) {
                    maske = Auswahl(1);
                    if (maske == 0) return;
                } else {
                    maske = zurueck ? 1 : 2;
                }
            } else {
                maske += zurueck ? -1 : 1;
            }
        }
        if (m.run_state != 3) break;
        maske = Auswahl(6);
        if (maske == 0) return;
        if (maske == 6) break;
    }

    // The finish.
    if (!Arb1Schreiben()) {
        // Nothing of this input counts as saved; the previous ARB1 is whole.
        m.key_code = 3;
        Lwfree();
        return;
    }
    const bool schnittstelle = Schcreat(1) == 0;
    std::int32_t eins = 1;
    Lmgpma(1, 1, eins);
    Lwsave(0);
    if (!schnittstelle) {
        // The save that follows must not keep the position's old interface file: it
        // declares no file of code 19, and the cleared flag makes it remove the
        // data file.
        PositionFiles& files = position_files();
        files.count = 2;
        files.codes[1] = 16;
        files.codes[2] = 17;
        compos().flags(19) = '0';
    }
}

int Sokl1(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    set_ippa(Ippa);

    Array1<Chars<12>, 5> programme;
    programme[1] = "SOKL1.EXE";
    programme[2] = "SOKL2.EXE";
    programme[3] = "SOKL3.EXE";
    Array1<Chars<5>, 5> module;
    module.fill(Chars<5>("R.409"));
    Inialr(16, 10, 0, 0, 16, "R.409", programme, "ZAVURUREZAROREREVIR", 7, "RECHNEN", "4.50a", "30.06.1995",
           module, 0, 2);

    COMMAL& m = commal();
    Chars<16> name;
    const bool direkt = arguments.size() == 1;
    if (direkt && !position_argument(arguments[0], name)) {
        stop_program();
        return 0;
    }
    m.key_code = 0;
    int status = 0;
    for (;;) {
        PositionFiles& files = position_files();
        files.count = 3;
        files.codes[1] = 16;
        files.codes[2] = 17;
        files.codes[3] = 19;
        if (direkt) {
            m.run_state = 3;
            Modifi(name);
        } else {
            Mask();
        }
        switch (m.run_state) {
            case 1:
            case 3: {
                Funde(status);
                const int key = m.key_code;
                if (!saves_after_input(m.run_state, key)) break;
                orv_mqw().hook_flag = 0;
                status = 0;
                Pabspr(status);
                if (m.run_state == 3 && direkt && status == 0) {
                    Endwin();
                    Chaist(" ");
                    return 0;
                }
                break;
            }
            case 5:
                if (Liste()) return 0;
                break;
            default:
                break;
        }
    }
}

}  // namespace orv::footing
