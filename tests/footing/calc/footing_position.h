// A footing position written into a tree by the test, as the input program saves it:
// its input record datNNNN.001 (the footing record of the areas), its plan row and its
// entry in the position list. For positions that must never be samples (a stop, a
// dialog).
#pragma once

#include "footing/input/fundih.h"
#include "masklib/services/areas.h"
#include "platform/io/units.h"
#include "samples/generator/rows.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace orv::footing::testing {

// Writes position `row` of the plan folder (a host folder; the Windows name of the
// same folder for the file layer): the areas' footing record as datNNNN.001, the plan
// row and the position-list entry. Throws on a failure.
inline void write_footing_position(const std::filesystem::path& plan_host, const std::string& plan_windows, int row,
                                   const std::string& name) {
    char data[16];
    std::snprintf(data, sizeof data, "dat%04d.001", row);
    const int unit = 97;
    if (!io::open(unit, plan_windows + data, {io::Status::Replace, io::Form::Unformatted, io::Access::Sequential, 0})
             .ok() ||
        Fund_s(unit) != 0 || !io::close(unit).ok())
        throw std::runtime_error(std::string("cannot write ") + data);

    const auto patch = [](const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + file.string());
    };
    patch(plan_host / "PLANN", static_cast<std::size_t>(row - 1) * mask::kRowLength, tree::footing_plan_row(name, "Einzelfundament"));
    patch(plan_host / "POSITN", static_cast<std::size_t>(row - 1) * 30, mask::Chars<30>(name).str());
}

// The footing areas as they are before any program has set them.
inline void fresh_footing_areas() {
    fundih() = FUNDIH();
    fdmlst() = FDMLST();
    grfgeo() = GRFGEO();
}

// A centric single footing of one load case of 400 kN in the areas as they stand: the
// end-to-end positions that only need some footing to carry through.
inline void centric_footing() {
    fundih().IFDM1[1] = 1;
    fundih().IFDM1[20] = 1;
    fundih().IFDM1[30] = 1;
    fdmlst().tabelle(1)(11, 1) = 400.0f;
    for (float* v : {&fdmlst().BV[5], &fdmlst().BV[8]}) *v = 1.0f;
    fdmlst().BV[27] = 2.0f;
    fdmlst().BV[28] = 2.0f;
}

}  // namespace orv::footing::testing
