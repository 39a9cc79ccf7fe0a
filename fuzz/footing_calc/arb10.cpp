// The result store read from arbitrary bytes: the searches and the readers by place
// find an item or say it is missing, never a crash, an access beyond the caller's
// arrays or a search without end.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/units.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::footing;
    if (orv::fuzz::quiet_folder("fuzz_arb10")) orv::footing::set_remark_box([](std::string_view) {});
    orv::fuzz::input_file("ARB10", data, size);
    reset_word_store();
    if (!orv::io::open(8, "ARB10", {orv::io::Status::Old, orv::io::Form::Unformatted, orv::io::Access::Direct,
                                    kPageBytes})
             .ok())
        return 0;
    std::array<float, 400> values{};
    std::array<float, 10> a{}, b{};
    std::string caption, text;
    int st = 0, b6 = 0, next = 0, r = 0, u = 0, p = 0, l = 0, kind = 0;
    for (std::int32_t item : {110, 111, 113, 125, 109}) Ergsuc(8, st, b6, next, item, r, u, values, p, l, caption);
    Ergsgn(8, st, 2, b6, next, 7, r, u, kind, values, p, l, caption, text);
    std::int32_t number = 0;
    Ergrp2(10, 8, st, b6, next, number, r, u, a, b, p, l, caption);
    Ergrp1(next > 0 ? next : 10, 8, st, b6, next, number, r, u, values, p, l, caption);
    orv::io::close(8);
    return 0;
}
