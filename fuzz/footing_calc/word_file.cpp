// The calculation record and the texts of a word file read from arbitrary bytes: every
// word is read or the read beyond the end ends the run, never a crash or a loop that
// runs away.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::footing;
    if (orv::fuzz::quiet_folder("fuzz_word_file")) orv::footing::set_remark_box([](std::string_view) {});
    orv::fuzz::input_file("ARB1", data, size);
    reset_word_store();
    if (orv::io::open(10, "ARB1", {orv::io::Status::Old, orv::io::Form::Unformatted, orv::io::Access::Direct,
                                   kPageBytes})
            .ok()) {
        float anzz = 0, anzst = 0, versio = 0;
        orv::Array1<float, 120> bv{};
        std::array<char, 16> name{};
        int st = 0;
        Fundl(10, st, anzz, anzst, bv, name, versio);
        // The text found at the record's count word, and the record written back.
        float pos = 0, kind = 0, chars = 0;
        set_word_pointer(10, 124);
        L44typ(10, pos, kind, chars);
        std::string text;
        L44gtx(256, 10, text);
        Funds(10, st, anzz, anzst, bv, std::string_view(name.data(), 16), versio);
        L44fls();
        orv::io::close(10);
    }
    return 0;
}
