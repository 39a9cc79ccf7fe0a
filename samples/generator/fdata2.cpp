// The table files of the calculation program, one value a line "(G15.7)": FDATA2, the
// 132 values of the DIN 1054 tables (footing/kernel/din1054_tables.h), and FDATA3, the
// design values of the two-axis footing from the kernel's material tables.
#include "footing/kernel/din1054_tables.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/punching.h"
#include "platform/io/units.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace orv::tree {

namespace {

template <typename Values>
void write_values(const std::string& name, const Values& values) {
    constexpr int kUnit = 22;
    auto check = [&](const io::IoResult& r) {
        if (!r.ok()) throw std::runtime_error(name + ": " + r.message());
    };
    check(io::open(kUnit, name, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}));
    for (const float v : values) check(io::write(kUnit, "(G15.7)", {v}));
    check(io::close(kUnit));
}

}  // namespace

void write_fdata2(const std::string& folder) { write_values(folder + "FDATA2", kernel::din1054::fdata2_werte()); }

void write_fdata3(const std::string& folder) {
    std::vector<float> values;
    // Concrete classes B 15 .. B 55 (table index 2..6): R = 10 betaR, so that the
    // two-axis reduced moment 1.52 / (h^2 R 100) is the one-axis 1.5 / (betaR h^2 1000);
    // the punching limits in MN/m2.
    for (int k = 2; k <= 6; ++k) {
        BetonWerte b{};
        kernel::BetonTabelle(k, b);
        for (const float v : {10.0f * b.betaR, b.tau012 / 1000.0f, b.tau02 / 1000.0f}) values.push_back(v);
    }
    // Steel codes 1, (2: none, as 3), 3, 4 at lines 16-17, 18-19, 20-21, 22-23.
    for (const int index : {9, 10, 10, 11}) {
        StahlWerte w{};
        kernel::StahlTabelle(index, w);
        for (const float v : {w.betaS / 17.5f, static_cast<float>(kernel::StahlAlpha(index))}) values.push_back(v);
    }
    write_values(folder + "FDATA3", values);
}

}  // namespace orv::tree
