/*
 * Runs one bearing-capacity position from start-up to the hand-over of its listing. Run parameters
 * and position data are read first, Bcaprk then calculates, and the listing and the plan entry
 * follow when it leaves b.error at 0. The steps share global work areas, so set_old_library must
 * fill in channels and colours before the calculation opens or draws anything. A stopped
 * calculation still reaches hand_on_listing, while failed run parameters, a failed data copy or a
 * failed plan entry end the run earlier.
 */
#include "bearing/calc/bcap2.h"

#include "bearing/calc/kernel.h"
#include "bearing/input/inlisting.h"
#include "bearing/input/listfile.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/bconf.h"
#include "masklib/screen/library.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/handover.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"

#include <string>

namespace orv::bearing {

namespace {

using namespace orv::mask;

// What the start-up values of the older library are in this program.
void set_old_library() {
    wincom& w = wincom_area();
    w.zoom_lock = 1;
    w.message_row = 0;
    gracom& g = gracom_area();
    g.clear_slot = 9;
    g.pictures = 0;
    txtkorv& t = txtkorv_area();
    t.letters = "bcap";
    t.capacity = 9800;
    t.limit = 1300;
    Intxtn();
    g.colours = {15, 14, 10, 9, 15, 13, 14, 12};
    g.screen_aspect_width = 14.43f;
    g.screen_aspect_height = 8.9f;
    g.listing_aspect_width = 21.5f;
    g.listing_aspect_height = 12.9f;
    std::int32_t v = 0;
    Lbcget(10, v);
    w.rows = v;
    Lbcget(11, v);
    w.columns = v;
    Lbcget(4, v);
    g.screen_width = v + 1;
    Lbcget(3, v);
    g.screen_height = v + 1;
    const Units& u = commal().units;
    // The order counts: entry 1 reads ARB1, entry 2 takes the listing and entry 3 opens the
    // calculation's bcap.tmp.
    bcapcm_area().channels = {u.run_params, u.description, u.unit9, u.names};
    keep_work_units();
}

}  // namespace

int bcap2mw(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    Array1<Chars<12>, 5> programs;
    Array1<Chars<5>, 5> modules;
    modules[1] = "R.427";
    modules[2] = "R.427";
    Inialr(16, 10, 0, 0, 16, "R.427", programs, "GRUNDBRUCH", 7, "RECHNEN", "     ", "24.09.1991", modules, 0, 2);
    set_old_library();
    bcapcm& b = bcapcm_area();

    COMPOS& p = compos();
    RunParameters r;
    if (read_run_parameters(r) != 0) return 0;  // reported; the reader has ended the program or chained on
    int status = 0;
    Ldatena(status);
    if (status != 0) {
        early_end("Die Eingabedaten der Position k\x94nnen nicht nach ARB1 kopiert werden (E/A-Status " +
                      std::to_string(status) + ")",
                  true);
        return 0;
    }

    int result = 0;
    Zeilzn(12, 1, result, 1, " ");
    int unit = 0;
    Zeilzn(5, -1, unit, 1, " ");
    p.header[1] = 0;
    int istat = 0;
    Openan(unit, istat, 11, r.name3.view(), kUnknown, kFormatted, kSequential, 0, 2);
    Zeilzn(26, 0, result, 1, " ");

    std::int32_t clock = 1;
    Lmgpma(1, 5, clock);

    // ARB1 is opened as an existing file, so the copy by Ldatena has to come first.
    Openan(b.channels[1], istat, 4, "ARB1", kOld, kUnformatted, kSequential, 0, 4);
    Datinp(b.channels[1], status);
    Closan(b.channels[1], istat);
    Potxa(status, 0, 2, 0, "");

    txtkorv_area().progress_title = "Berechnung l\x84uft ... ";
    Bcaprk();
    // Bcaprk returns nothing; b.error is its result, and with 1 there are no results to list.
    if (b.error == 0) {
        gracom& g = gracom_area();
        g.record_switch = kRecordMode;
        g.list_unit = b.channels[2];
        g.output_mode = 3;
        Geninp(2);
        Genout();
    }

    clock = 0;
    Lmgpma(1, 5, clock);
    Closan(unit, status);

    // The value 2 stands when the calculation has stopped, because Zeilzn is then not asked for
    // another.
    std::int32_t mode = 2;
    if (b.error == 0) {
        Zeilzn(6, -1, mode, 1, " ");
        if (enter_in_plan(false) != 0) {
            early_end("", true);  // reported by the plan writer
            return 0;
        }
    }
    hand_on_listing(r, mode);
    return 0;
}

}  // namespace orv::bearing
