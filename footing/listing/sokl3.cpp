// The main program of the listing.
#include "footing/calc/calc.h"
#include "footing/input/input.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "masklib/screen/library.h"
#include "masklib/screen/progress.h"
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

#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

// The listing file in the plan folder under the position's data-file name of code 3
// (run-parameter record 15).
std::string Listenname(const Chars<14>& name3) {
    std::string n(name3.view().substr(0, 11));
    return io::slot_path(2) + n.substr(0, n.find_last_not_of(' ') + 1);
}

}  // namespace

int Sokl3(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    Ozinit();
    set_scherg([](int& step) { return Scherg(step); });

    Array1<Chars<12>, 5> programs;
    Array1<Chars<5>, 5> modules;
    Inialr(16, 10, 0, 0, 16, "R.409", programs, "ZAVURUREZAROREREVIR", 7, "RECHNEN", "     ", "26.06.1995",
           modules, 0, 2);

    COMPOS& p = compos();
    COMMAL& m = commal();
    RunParameters r;
    if (read_run_parameters(r) != 0) return 0;  // reported; the reader has ended the program or chained on

    int status = 0;
    Ldatena(status);
    if (status != 0) {
        // ARB1 still holds the calculation record: no listing is to be made of it.
        const std::string text = copy_failed_text(1, 1, status);
        empty_listing_file(10, Listenname(r.name3));
        early_end(text, true);
        return 0;
    }

    int result = 0;
    Zeilzn(12, 1, result, 1, " ");
    int unit = 0;
    Zeilzn(5, -1, unit, 1, " ");

    int istat = 0;
    Openan(unit, istat, 11, r.name3.view(), kUnknown, kFormatted, kSequential, 0, 2);
    const std::string datei = io::unit_name(unit);
    p.header[1] = 0;

    std::int32_t clock = 1;
    Lmgpma(1, 5, clock);
    Eas();

    Berwin("Formatierung Eingabedaten", " ");
    Fundi(unit, status);
    if (status == 0) {
        Berwin("Formatierung Ausgabedaten", " ");
        Funda(unit, status);
    }
    if (status != 0) {
        empty_listing_file(unit, datei);  // the reader, the mask or the line has been reported
        early_end("", true);
        return 0;
    }

    if (Schcreat(2) != 0) {
        early_end("", true);  // shown with its step
        return 0;
    }
    Datu(p.number, 19, 2, status);
    if (status != 0) kernutil::Error_Message(copy_failed_text(19, 2, status));

    clock = 2;
    Lmgpma(1, 5, clock);
    Closan(unit, status);

    std::int32_t mode = 0;
    Zeilzn(6, -1, mode, 1, " ");
    const int plan = m.units.plan_write;
    Openan(plan, istat, 5, "PLANN", kOld, kUnformatted, kDirect, kRowLength, 2);
    p.flags(3) = '1';
    p.flags(10) = '1';
    p.flags(19) = '1';
    if (Plwr(p.number, plan, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.name, p.code) != 0) {
        early_end("", true);  // reported by the plan writer
        return 0;
    }
    Closan(plan, status);
    if (status != 0) {
        early_end("", true);
        return 0;
    }

    hand_on_listing(r, mode);
    return 0;
}

}  // namespace orv::footing
