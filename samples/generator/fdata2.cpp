// The DIN 1054 table file FDATA2 of the calculation program: the 132 values of the
// kernel's tables (footing/kernel/din1054_tables.h), one a line "(G15.7)".
#include "footing/kernel/din1054_tables.h"
#include "platform/io/units.h"

#include <stdexcept>
#include <string>

namespace orv::tree {

void write_fdata2(const std::string& folder) {
    constexpr int kUnit = 22;
    const std::string name = folder + "FDATA2";
    auto check = [&](const io::IoResult& r) {
        if (!r.ok()) throw std::runtime_error(name + ": " + r.message());
    };
    check(io::open(kUnit, name, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}));
    for (const float v : kernel::din1054::fdata2_werte()) check(io::write(kUnit, "(G15.7)", {v}));
    check(io::close(kUnit));
}

}  // namespace orv::tree
