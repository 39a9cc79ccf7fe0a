// First program of the end-to-end chain: starts through the library, sets up a new
// position in the first free row of the plan as the new-position mask would, writes
// its work files and the run parameters, saves the position, hands it over and chains
// to the second program by its name.
#include "masklib/screen/library.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orv;
using namespace orv::mask;

// Returns 1, so a caller can print the reason and leave run with a failing exit code in one
// statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "e2efirst: %s\n", what.c_str());
    return 1;
}

// The unit is closed even when the write failed, because unit 30 is shared with formatted and must
// be free for the next file. Success needs the open, the write and the close to be ok.
bool unformatted(const std::string& name, std::initializer_list<io::OutItem> items) {
    if (!io::open(30, name, {io::Status::Unknown, io::Form::Unformatted, io::Access::Sequential, 0}).ok()) return false;
    const bool ok = io::write_unf(30, items).ok();
    return io::close(30).ok() && ok;
}

// Writes one record per line; after the first failed write the remaining lines are skipped, but
// the unit is still closed.
bool formatted(const std::string& name, const std::vector<std::string>& lines) {
    if (!io::open(30, name, {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0}).ok()) return false;
    bool ok = true;
    for (const std::string& l : lines) ok = ok && io::write(30, "(A)", {l}).ok();
    return io::close(30).ok() && ok;
}

int run(int argc, char** argv) {
    connect_library(std::vector<std::string>(argv + 1, argv + argc));

    Array1<Chars<12>, 5> programs;
    programs[1] = "E2EFIRST.EXE";
    programs[2] = "E2ENEXT.EXE";
    Array1<Chars<5>, 5> modules;
    modules.fill(Chars<5>("R.490"));
    Inialr(16, 10, 0, 0, 16, "R.490", programs, "E2EFIRST", 7, "RECHNEN", "1.00a", "01.03.1996", modules, 0, 2);

    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();

    const Chars<16> name("E2E 1");
    int count = 0, result = 0, row = 0, index = 0;
    Chars<5> code;
    if (plan_load(2) > 0) return fail("the plan cannot be loaded");
    // Both outputs count: a nonzero result is a failure, and row 0 means that no row was found.
    // The plan is released before either is tested, so the early return leaves no plan loaded.
    Possr(0, m.pages, 1, count, result, row, code, name, index, m.modules);
    plan_release(2);
    if (result != 0 || row == 0) return fail("no free row for the new position");

    // The input program of this chain treats run state 1 as a new input starting from zero, and 3
    // as one read back from arb1.
    m.run_state = 1;
    p.number = row;
    p.name = name;
    p.text1 = "Erste Zeile der Position";
    p.text2 = "Zweite Zeile";
    p.text34 = "Text von 34 Zeichen";
    p.flags = "10000000000000000000";
    p.header.fill(0);
    p.reals.fill(0.0f);
    std::string data1, data2, data3;
    // The three names follow from the row and the codes 1 to 3, so p.number must be set first. The
    // first one becomes the position's data file.
    Posnsr(p.number, 1, data1);
    Posnsr(p.number, 2, data2);
    Posnsr(p.number, 3, data3);
    p.datafile.assign(data1);

    PositionFiles& files = position_files();
    files.count = 3;
    files.codes[1] = 16;
    files.codes[2] = 17;
    files.codes[3] = 19;

    // The input record and two of the three declared work files; arb19 is never made.
    if (!unformatted("arb1", {std::int32_t{4711}, 2.5f, Chars<20>("Einzelfundament").item()}) ||
        !formatted("arb16", {"Bindungen", "Zeile 2"}) || !unformatted("arb17", {1.0, 2.0, std::int16_t{-3}}))
        return fail("the work files cannot be written");
    Description text;
    text[1] = "Fundament unter Stuetze B 3";
    text[2] = "Achse 7";
    int status = 0;
    write_description_work(m.units.description, text, status);
    if (status != 0) return fail("arb0 cannot be written");

    // Captures by reference, so each call writes the position and run values as they stand at that
    // moment. The base name is the first eight characters of the first data name: dat0013.001
    // would give "dat0013." with its dot.
    const auto write_arbi = [&] {
        return Plsir(m.units.run_params, p.name, p.number, 1, p.flags, p.header, p.reals, p.text1, p.text2, p.text34,
                     p.datafile, m.modules[1], m.version, m.title, Chars<14>(data3), Chars<14>(data2),
                     Chars<14>(data1.substr(0, 8)), m.module_index, 2, 0, "", 12, m.programs[1].view(),
                     Chars<14>("E2ENEXT.EXE"));
    };
    if (write_arbi() != 0) return fail("arbi cannot be written");

    Pabspr(status);
    if (status != 0) return fail("the save answered " + std::to_string(status));

    // Run parameters for the next program, then its run-parameter file and the
    // hand-over record.
    std::int32_t v = 12345;
    // Words 5 and 8 get different values, so a mix-up shows in the list of twenty words the second
    // program reports.
    run_word(2, 5, v);
    v = 7;
    run_word(2, 8, v);
    // Codes 5 to 8 receive 105 to 108. The second program asks with codes 105, 106 and 108, so a
    // value stored under the wrong code stands out.
    for (int c = 5; c <= 8; ++c) {
        std::int32_t s = 100 + c;
        run_parameter(c, 0, s);
    }
    if (write_arbi() != 0) return fail("arbi cannot be written again");
    int istat = 0;
    Openan(m.units.startup, istat, 7, "stapcom", kOld, kFormatted, kSequential, 0, 1);
    // A failed open short-circuits the condition, so the record is not written to a unit that did
    // not open.
    if (istat != 0 ||
        Sstapcom(d.word[kFirstHandOver], d.words_1_20(), m.run_state, m.a, m.b, p.number, d.word[kFirstListing],
                 d.word[kG], d.word[kH], d.word[kI], p.name, p.text2, p.text1, p.datafile, m.programs[1],
                 d.hand_over_real, 1.5f, d.real[0], d.s3_s6(), Chars<80>(), Chars<80>(), 3, m.units.startup) != 0)
        return fail("stapcom cannot be written");

    // Comes last because the next program reads arbi and stapcom, which must be written by then.
    Chaist("E2ENEXT.EXE");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ui::run(argc, argv, run); }
