// The footing part of the installed tree: the footing positions of the calculation's
// samples (rows.h), each as the footing input program saves it: the areas from their
// defaults and the sample's input, the calculation values derived from it, and the
// footing record in datNNNN.001; the sample bound to the frame also its bind file.
#include "footing/input/fundih.h"
#include "footing/input/values.h"
#include "outside/xferbank.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"
#include "samples/generator/rows.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::tree {

namespace {

using namespace orv::footing;

constexpr int kUnit = 22;

// The input common to every sample: concrete B 25, steel BSt 420, lengths in m, one
// permanent load case, allowable soil pressure 300 kN/m2 without the DIN 1054 tables.
void common(int type, int eccentricity, float side_y, float side_z, float height) {
    FUNDIH& f = fundih();
    Array1<float, 59>& R = grfgeo().RFDM;
    f.IFDM1[1] = type;
    f.IFDM1[2] = 2;
    f.IFDM1[3] = 2;
    f.IFDM1[16] = 1;
    f.IFDM1[20] = 1;
    f.IFDM1[30] = eccentricity;
    f.IFDM1[31] = 1;
    f.IFDM1[32] = 0;
    R[1] = side_y;
    R[2] = side_z;
    R[3] = height;
    R[4] = side_y / 2.0f;
    R[6] = side_z / 2.0f;
    R[5] = 0.4f;
    R[7] = 0.4f;
    R[49] = 0.05f;
    R[51] = 0.06f;
    fdmlst().BV[37] = 300.0f;
}

void loads(float n, float h1, float h2, float m1, float m2) {
    FDMLST& l = fdmlst();
    l.tabelle(1)(11, 1) = n;
    l.tabelle(2)(11, 1) = h1;
    l.tabelle(3)(11, 1) = h2;
    l.tabelle(4)(11, 1) = m1;
    l.tabelle(5)(11, 1) = m2;
}

void shape(int row) {
    Array1<float, 59>& R = grfgeo().RFDM;
    switch (row) {
        case 21:  // centric single footing
            common(1, 1, 2.2f, 2.2f, 0.6f);
            loads(1200.0f, 0, 0, 0, 0);
            break;
        case 22:  // one-axis socket footing
            common(2, 2, 2.8f, 2.4f, 0.7f);
            R[19] = 0.5f;   // socket height above the footing
            R[20] = 0.9f;   // socket depth
            R[21] = 1.2f;   // outer socket dimensions
            R[22] = 1.2f;
            R[23] = 0.25f;  // wall thicknesses
            R[24] = 0.25f;
            R[35] = 0.05f;
            loads(900.0f, 25.0f, 0, 140.0f, 0);
            break;
        case 23:  // block footing by booklet 326
            common(4, 2, 2.6f, 2.6f, 0.8f);
            R[16] = 0.3f;
            R[37] = 0.3f;
            R[38] = 0.3f;
            R[39] = 0.3f;
            R[54] = 1.1f;
            R[55] = 1.1f;
            R[20] = 0.8f;
            R[35] = 0.05f;
            loads(1000.0f, 20.0f, 0, 120.0f, 0);
            break;
        case 41:  // one-axis single footing: permanent loads, then the total loads
            common(1, 2, 2.6f, 2.2f, 0.7f);
            loads(900.0f, 0, 0, 80.0f, 0);
            fundih().IFDM1[21] = 1;
            fundih().IFDM1[31] = 2;
            for (const auto& [k, v] : {std::pair{1, 1200.0f}, {2, 20.0f}, {4, 150.0f}}) fdmlst().tabelle(k)(11, 2) = v;
            break;
        case 25:  // centric single footing, its vertical load bound to the frame
            common(1, 1, 2.2f, 2.2f, 0.6f);
            loads(0, 0, 0, 0, 0);
            break;
        default:  // two-axis single footing
            common(1, 3, 2.6f, 2.4f, 0.7f);
            loads(1100.0f, 15.0f, 10.0f, 90.0f, 60.0f);
            break;
    }
}

}  // namespace

void write_footing_samples(const std::string& plan_folder, const std::string& program_folder) {
    // The defaults of a new position, as the input program sets them in its own folder.
    const win::MappedName m = win::map_name(program_folder);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m.host);
    std::vector<FootingSample> samples(std::begin(kFootingSamples), std::end(kFootingSamples));
    samples.push_back(kBoundFooting);
    for (const FootingSample& s : samples) {
        fundih() = FUNDIH();
        fdmlst() = FDMLST();
        grfgeo() = GRFGEO();
        Fdmtini();
        shape(s.row);
        Ihtobv(0);
        char name[16];
        std::snprintf(name, sizeof name, "dat%04d.001", s.row);
        const std::string file = plan_folder + name;
        if (!io::open(kUnit, file, {io::Status::New, io::Form::Unformatted, io::Access::Sequential, 0}).ok() ||
            Fund_s(kUnit) != 0 || !io::close(kUnit).ok())
            throw std::runtime_error("cannot write " + file);
    }
    std::filesystem::current_path(here);

    // The binding of the bound sample: load case 1, row 11, column 1 (N).
    const xferbank::BindRecord r = reaction_binding(1, 11, 1, kBoundValue);
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.016", kBoundFooting.row);
    const std::string file = plan_folder + name;
    int count = 1;
    int st = xferbank::InitBindData(file, 0, count);
    if (st == 0) st = xferbank::SetIPathName(0, kFrameName);
    if (st == 0) st = xferbank::SetIBindStructData(0, r.bytes);
    if (st == 0) st = xferbank::LoadBindSerializeData(0);
    xferbank::LoadBindFree();
    if (st != 0) throw std::runtime_error("cannot write " + file + ": " + xferbank::last_error());
}

}  // namespace orv::tree
