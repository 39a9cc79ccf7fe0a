// The plan file PLANN of the current plan folder: loaded as the plan table, its entries
// read, its pages listed and searched, as the position masks do.
#include "common/fuzz_program.h"

#include "masklib/services/plan.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 9999 positions of 400 characters would be 4 MB; the pages the masks show end far
    // below that.
    if (size > 128 * 1024) return -1;
    fuzz::plan_folder(fuzz::fresh_drive_with("ORVALIS/W1/D1/PLANN", fuzz::bytes_of(data, size)), false);
    mask::reset_areas();
    fuzz::run_as_program([] {
        mask::plan_setup();
        if (mask::plan_load(1) > 0) return;
        mask::Chars<20> flags;
        Array1<std::int16_t, 15> header;
        Array1<float, 15> reals;
        mask::Chars<50> text1, text2;
        mask::Chars<34> text34;
        mask::Chars<16> name;
        mask::Chars<5> code;
        for (int n = 1; n <= 3; ++n) mask::Plrr(n, 20, flags, header, reals, text1, text2, text34, name, code);
        Array1<mask::Chars<16>, mask::kPageRows> names;
        Array1<mask::Chars<5>, mask::kPageRows> codes;
        for (int page = 1; page <= 3; ++page) mask::Porr(page, names, codes);
        Array1<mask::Chars<5>, 5> modules;
        modules.fill(mask::Chars<5>("R.409"));
        int count = 0, result = 0, row = 0, index = 0;
        for (int mode : {0, 1, 3, 4, 8})
            mask::Possr(0, 10, mode, count, result, row, code, mask::Chars<16>("POS 1"), index, modules);
        mask::plan_release(1, false);
        mask::plan_load_file(5, "PLANN");
        mask::named_plan_row(1);
        mask::plan_free_file();
    });
    return 0;
}
