/*
 * Runs the input program from start-up to the chain to the next program. After the libraries are
 * set up, bcapmw loops: the position mask leaves a run state, which leads to an input through
 * Bcape, to the listing, or to the end. Bcape works on the shared input area and writes it to
 * ARB1, and bcapmw then saves the position unless the key code word reports a cancelled or failed
 * input. Ippa takes the same route from inside a mask, and Gbrini resets the shared area for a new
 * input.
 */
#include "bearing/input/bcap1.h"

#include "bearing/input/inlisting.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/bconf.h"
#include "masklib/screen/helpname.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/library.h"
#include "masklib/screen/posmask.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"

namespace orv::bearing {

namespace {

using namespace orv::mask;

// The channel of the numbered-text count file, closed after every input.
constexpr int kCountChannel = kCountUnit;

// Fills the shared areas that the old library's text, window and graphics routines read. bcapmw
// calls it once, before the first mask is shown.
void set_old_library() {
    txtkorv& t = txtkorv_area();
    t.letters = "bcap";
    t.limit = 1400;
    t.capacity = 9800;
    wincom& w = wincom_area();
    w.check_mode = 0;
    w.message_row = 0;
    w.zoom_lock = 0;
    gracom& g = gracom_area();
    g.clear_slot = 9;
    g.colours = {15, 14, 10, 9, 15, 13, 14, 15};
    g.screen_aspect_width = 18.0f;
    g.screen_aspect_height = 13.7f;
    g.listing_aspect_width = 21.5f;
    g.listing_aspect_height = 12.9f;
    std::int32_t v = 0;
    Lbcget(10, v);
    w.rows = g.rows = v;
    Lbcget(11, v);
    w.columns = g.columns = v;
    Lbcget(4, v);
    g.screen_width = v + 1;
    Lbcget(3, v);
    g.screen_height = v + 1;
    kvmask_area().row_marker.fill(kNotEntered);
    const Units& u = commal().units;
    // The order matters, as users pick a channel by index; Bcape and Ippa take channels[1] for
    // ARB1.
    bcapcm_area().channels = {u.run_params, u.description, u.unit9, u.names};
}

void close_count_channel() {
    int istat = 0;
    Closun(kCountChannel, istat);
}

// Run state 5: the input listing into the position's data file of code 3.
void listing() {
    int result = 0;
    Zeilzn(12, 1, result, 1, " ");
    int unit = 0;
    Zeilzn(5, -1, unit, 1, " ");
    std::string name;
    Posnsr(compos().number, 3, name);
    int istat = 0;
    Openan(unit, istat, 11, name, kUnknown, kFormatted, kSequential, 0, 2);
    int status = 0;
    Bcapl(unit, status);
    close_count_channel();
    Zeilzn(2, 0, result, 1, " ");
    Closun(unit, istat);
}

}  // namespace

// With exactly one argument the program works on that position alone and ends after saving it;
// otherwise the user picks positions in the mask until a state ends the program.
int bcapmw(const std::vector<std::string>& arguments) {
    connect_library(arguments);
    // From here the mask library can call back into this program, so both hooks are set before a
    // mask can open.
    set_ippa(Ippa);
    set_contrl_hook(Contrl);
    set_help_file_name("BCAP_HLP");

    Array1<Chars<12>, 5> programs;
    programs[1] = "bcap1.EXE";
    programs[2] = "bcap2.EXE";
    Array1<Chars<5>, 5> modules;
    modules.fill(Chars<5>("R.427"));
    Inialr(16, 10, 0, 0, 16, "R.427", programs, "GRUNDBRUCH", 7, "RECHNEN", "6.21a", " xx.xx.93 ", modules, 0, 2);

    Chars<16> name;
    const bool direct = arguments.size() == 1;
    // An argument that is not accepted as a position ends the program before any mask or file is
    // touched.
    if (direct && !position_argument(arguments[0], name)) {
        mask::stop_program();
        return 0;
    }
    COMMAL& m = commal();
    m.key_code = 0;
    set_old_library();

    for (;;) {
        // A direct run replaces the position mask: state 3, read and edit, is set anew on each
        // pass.
        if (direct) {
            m.run_state = 3;
            Modifi(name);
        } else {
            Mask();
        }
        Intxtn();
        int status = 0;
        switch (m.run_state) {
            case 0:
                Endwin();
                Chaist("START");
                return 0;
            case 1:
            case 2:
            case 3: {
                const int state = m.run_state;
                // Run states 1, 2 and 3 become the modes 0 new, 1 in memory and 2 from ARB1.
                Bcape(state == 1 ? 0 : state == 2 ? 1 : 2, status);
                // Stands before the test of the key so that a cancelled input closes the channel
                // too.
                close_count_channel();
                const int key = m.key_code;
                // Leaves the switch, not the loop: the position is not saved and the next pass
                // begins. Key 2 counts as leaving only for a new input.
                if (key == 3 || key == 5 || (state == 1 && key == 2)) break;
                // Pabspr is also called by Ippa with this flag at 1; here it must be 0 to mark the
                // regular save.
                orv_mqw().hook_flag = 0;
                status = 0;
                Pabspr(status);
                if (state == 3 && direct) {
                    Endwin();
                    Chaist(" ");
                    return 0;
                }
                break;
            }
            case 5:
                listing();
                Endwin();
                Chaist("AUSG.EXE");
                return 0;
            default:
                break;
        }
    }
}

// Edits the input and writes ARB1. The outcome reaches bcapmw through the key code word: 3 means
// that nothing may be saved, whether the user cancelled or the write failed.
void Bcape(int mode, int& status) {
    gracom& g = gracom_area();
    g.output_mode = 0;
    g.record_switch = 0;
    bcapcm& b = bcapcm_area();
    const int channel = b.channels[1];
    COMMAL& m = commal();
    int istat = 0;
    if (mode == 0 || mode == 1) {
        bcap1w(mode == 0 ? 1 : 2);
        m.key_code = kvmask_area().key;
        // Returns before ARB1 is opened for writing, so a cancelled input leaves the work file as
        // it was.
        if (m.key_code == 3 || m.key_code == 5) return;
    } else {
        Openan(channel, istat, 4, "ARB1", kOld, kUnformatted, kSequential, 0, 4);
        Datinp(channel, status);
        Closan(channel, istat);
        bcap1w(3);
        m.key_code = kvmask_area().key;
        if (m.key_code == 3) return;
    }
    Openan(channel, istat, 4, "ARB1", kUnknown, kUnformatted, kSequential, 0, 4);
    status = 0;
    const bool written = Datout(channel, status).ok();
    Closan(channel, istat);
    // The close has named the file; an input that did not reach ARB1 is not saved.
    if (!written || istat != 0) m.key_code = 3;
}

// Keeps the hook flag at 1 during the write and the save, and clears it on both paths, so that a
// later regular save isn't taken for this one.
void Ippa() {
    ORV_MQW& q = orv_mqw();
    q.hook_flag = 1;
    const int channel = bcapcm_area().channels[1];
    int istat = 0;
    Openan(channel, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, 4);
    const bool written = Datout(channel, 1).ok();
    Closan(channel, istat);
    // A work file that was not written whole is never saved into the position.
    if (written && istat == 0) {
        int status = 0;
        Pabspr(status);
    }
    q.hook_flag = 0;
}

// Clears counts and values together, so no points or loads of an earlier input remain behind the
// new counts.
void Gbrini() {
    bcapcm& b = bcapcm_area();
    // Polylines run from 0 to 20, one more than the layers: layer i lies between polylines i - 1
    // and i.
    for (int i = 0; i <= 20; ++i) {
        b.points[i] = 0;
        for (int p = 1; p <= kMaxPoints; ++p) b.x[i][p] = b.y[i][p] = 0.0f;
    }
    b.water_points = 0;
    for (int p = 1; p <= kMaxWaterPoints; ++p) b.wx[p] = b.wy[p] = 0.0f;
    for (int p = 1; p <= kMaxWorkPoints; ++p) b.gx[p] = b.gy[p] = 0.0f;
    for (int l = 1; l <= kMaxLayers; ++l) {
        b.soil[l].fill(0.0f);
        b.layer_name[l].blank();
        b.load[l].fill(0.0f);
    }
    b.fu.fill(0.0f);
    b.length = 0.0f;
    b.safety = 0.0f;
    b.layers = b.load_rows = b.work_points = 0;
    // Everything is set to 2 first, then the exceptions. In the check, 1 turns on water for switch
    // 1 and loads for switch 3, so a new input starts without both.
    b.switches.fill(2);
    b.switches[4] = b.switches[5] = 1;
    for (int k = 1; k <= 5; ++k) b.options[k] = 1;
    b.options[6] = 2;
    // The check wants at least one of options 7 to 9 to be 1; a new input starts with all three.
    for (int k = 7; k <= 9; ++k) b.options[k] = 1;
}

}  // namespace orv::bearing
