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
#include <initializer_list>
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

// Load case j of a two-axis footing: N, the horizontal loads (tables 2 and 3), the
// moments (tables 4 and 5) and the second-order moments (tables 6 and 7) as entered.
struct TwoAxisLoad {
    float n, h2, h3, m4, m5, m6, m7;
    bool permanent;
};
void two_axis_loads(std::initializer_list<TwoAxisLoad> cases) {
    FUNDIH& f = fundih();
    FDMLST& l = fdmlst();
    int j = 0;
    for (const TwoAxisLoad& c : cases) {
        ++j;
        f.IFDM1[19 + j] = 1;
        f.IFDM1[15 + j] = c.permanent ? 1 : 0;
        const float v[8] = {0, c.n, c.h2, c.h3, c.m4, c.m5, c.m6, c.m7};
        for (int t = 1; t <= 7; ++t) l.tabelle(t)(11, j) = v[t];
    }
    f.IFDM1[31] = j;
}
// The impact load (load column 5): force and its horizontal components.
void impact(float force, float h2, float h3) {
    fundih().IFDM1[24] = 1;
    FDMLST& l = fdmlst();
    l.tabelle(1)(11, 5) = force;
    l.tabelle(2)(11, 5) = h2;
    l.tabelle(3)(11, 5) = h3;
}

// The two-axis samples: inside the kern, one and two corners in tension, a square one
// with an offset column, the kern boundary under permanent load, a symmetric centric
// one, and the socket and block footings with an impact load.
void two_axis(int row) {
    Array1<float, 59>& R = grfgeo().RFDM;
    // The punching factor as input mask 3 lets it leave (its initial -1.4 does not),
    // else the factored shear stress is negative and never reaches a limit.
    fdmlst().BV[38] = 1.0f;
    switch (row) {
        case 33:
            common(1, 3, 3.0f, 2.6f, 0.7f);
            two_axis_loads({{1000, 0, 0, -100, 80, 0, 0, true},
                            {1200, 0, 0, -300, 200, 0, 0, false},
                            {900, 0, 0, -500, 300, 0, 0, false},
                            {1000, 0, 0, -600, 0, 400, 0, false}});
            break;
        case 34:
            common(1, 3, 2.8f, 2.4f, 0.7f);
            two_axis_loads({{900, 0, 0, -350, 250, 0, 0, false}});
            break;
        case 35:
            common(1, 3, 2.8f, 2.4f, 0.7f);
            two_axis_loads({{900, 0, 0, -550, 20, 0, 0, false}});
            break;
        case 36:
            common(1, 3, 2.6f, 2.6f, 0.7f);
            R[4] = 1.0f;
            two_axis_loads({{900, 0, 0, 300, 10, 0, 0, false}});
            break;
        case 37:
            common(1, 3, 3.0f, 3.0f, 0.6f);
            two_axis_loads({{665, 0, 0, -400, 0, 0, 0, true}});
            break;
        case 38:
            common(1, 3, 2.4f, 2.4f, 0.6f);
            two_axis_loads({{800, 0, 0, 0, 0, 0, 0, false}});
            break;
        case 39:
            common(2, 3, 2.8f, 2.4f, 0.7f);
            R[19] = 0.5f, R[20] = 0.9f, R[21] = 1.2f, R[22] = 1.2f, R[23] = 0.25f, R[24] = 0.25f, R[35] = 0.05f;
            two_axis_loads({{900, 25, 15, -140, 60, 0, 0, false}});
            impact(60, 20, 10);
            break;
        case 42:  // 3.0 x 3.0 x 0.6 under 2000 kN: the punching ratio reaches its limit
            common(1, 3, 3.0f, 3.0f, 0.6f);
            fdmlst().BV[38] = 1.4f;
            two_axis_loads({{2000, 0, 0, -100, 50, 0, 0, false}});
            break;
        default:  // 40
            common(4, 3, 2.6f, 2.6f, 0.8f);
            R[16] = 0.3f, R[37] = 0.3f, R[38] = 0.3f, R[39] = 0.3f, R[54] = 1.1f, R[55] = 1.1f, R[20] = 0.8f;
            R[35] = 0.05f;
            two_axis_loads({{1000, 20, 10, -120, 50, 0, 0, false}});
            impact(60, 20, 10);
            break;
    }
}

// The socket of a socket footing (type 2): walls `height` above the footing, the socket
// `depth` deep with the column 0.05 above its floor, outer sides `outer`, walls 0.25.
void socket(float height, float depth, float outer) {
    Array1<float, 59>& R = grfgeo().RFDM;
    R[19] = height;
    R[20] = depth;
    R[21] = R[22] = outer;
    R[23] = R[24] = 0.25f;
    R[35] = 0.05f;
}

// The socket inside a block footing (types 3 and 4): `depth` deep with the column 0.05
// above its floor, walls 0.3, outer sides 1.1 (R(52), R(53) for type 3, R(54), R(55)
// for type 4).
void block(int type, float depth) {
    Array1<float, 59>& R = grfgeo().RFDM;
    R[20] = depth;
    R[35] = 0.05f;
    R[37] = R[38] = 0.3f;
    if (type == 4) {
        R[16] = R[39] = 0.3f;
        R[54] = R[55] = 1.1f;
    } else {
        R[52] = R[53] = 1.1f;
    }
}

void shape(int row) {
    Array1<float, 59>& R = grfgeo().RFDM;
    if ((row >= 33 && row <= 40) || row == kPunchingLimitSample.row) {
        two_axis(row);
        return;
    }
    switch (row) {
        case 21:  // centric single footing, high enough to need no shear reinforcement
            common(1, 1, 2.2f, 2.2f, 0.7f);
            loads(1200.0f, 0, 0, 0, 0);
            break;
        case 22:  // one-axis socket footing
            common(2, 2, 2.8f, 2.4f, 0.7f);
            socket(0.5f, 0.9f, 1.2f);
            loads(900.0f, 25.0f, 0, 140.0f, 0);
            break;
        case 23:  // block footing by booklet 326
            common(4, 2, 2.6f, 2.6f, 0.8f);
            block(4, 0.6f);  // the input refuses a socket as deep as the footing
            loads(1000.0f, 20.0f, 0, 120.0f, 0);
            break;
        case 26:  // one-axis, the resultant inside the kern
            common(1, 2, 2.4f, 2.0f, 0.7f);
            fdmlst().BV[38] = 1.0f;
            loads(900.0f, 10.0f, 0, 120.0f, 0);
            break;
        case 27:  // one-axis with a gaping joint: a total load without the kern check
            common(1, 2, 2.4f, 2.0f, 0.7f);
            fundih().IFDM1[16] = 0;
            fdmlst().BV[38] = 1.0f;
            loads(800.0f, 0, 0, 400.0f, 0);
            break;
        case 28:  // one-axis socket footing, smooth socket (row 22 is rough)
            common(2, 2, 2.8f, 2.4f, 1.1f);
            fundih().IFDM1[4] = 2;
            fdmlst().BV[38] = 1.0f;
            socket(0.5f, 0.9f, 1.2f);
            loads(900.0f, 25.0f, 0, 140.0f, 0);
            break;
        case 29:  // block footing with its construction stage
            common(3, 2, 2.6f, 2.6f, 1.2f);
            fdmlst().BV[38] = 1.0f;
            fdmlst().BV[48] = 300.0f;
            block(3, 0.6f);
            loads(1000.0f, 20.0f, 0, 100.0f, 0);
            break;
        case 30:  // block footing by booklet 326 with an impact load
            common(4, 2, 2.6f, 2.6f, 1.2f);
            fundih().IFDM1[24] = 1;
            fdmlst().BV[38] = 1.0f;
            block(4, 0.6f);
            loads(1000.0f, 20.0f, 0, 120.0f, 0);
            fdmlst().tabelle(1)(11, 5) = 600.0f;
            fdmlst().tabelle(2)(11, 5) = 50.0f;
            fdmlst().tabelle(4)(11, 5) = 150.0f;
            break;
        case 31:  // single footing with column connection reinforcement by booklet 326
            common(5, 2, 2.6f, 2.6f, 0.8f);
            fdmlst().BV[38] = 1.0f;
            loads(1000.0f, 20.0f, 0, 150.0f, 0);
            break;
        case 32:  // centric single footing under a round column
            common(1, 1, 2.2f, 2.2f, 0.7f);
            fundih().IFDM1[37] = 2;
            fdmlst().BV[38] = 1.0f;
            R[5] = 0.45f;
            R[7] = 0.45f;
            loads(1100.0f, 0, 0, 0, 0);
            break;
        case 41:  // one-axis single footing: permanent loads, then the total loads
            common(1, 2, 2.6f, 2.2f, 0.8f);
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

// What input masks 2 and 3 set on leaving: the punching factor by the kind of the loads
// (1.0 for vertical loads alone, else 1.4; mask 3 refuses the initial -1.4) for every
// sample, and for the centric and one-axis ones the column-face offset of the design
// moments, a quarter of the column width (of the socket's for a rough socket).
void as_the_masks_leave() {
    FUNDIH& f = fundih();
    Array1<float, 59>& R = grfgeo().RFDM;
    FDMLST& l = fdmlst();
    if (l.BV[38] < 0.0f) {
        bool eccentric = false;
        for (int k = 1; k <= 4; ++k)
            for (int t : {2, 4}) eccentric = eccentric || l.tabelle(t)(11, k) != 0.0f;
        l.BV[38] = eccentric ? 1.4f : 1.0f;
    }
    if (f.IFDM1[30] == 3) return;
    if (f.IFDM1[30] == 2 && f.IFDM1[39] == 0)
        R[56] = (f.IFDM1[1] == 2 && f.IFDM1[4] == 1 ? R[22] : R[5]) / 4.0f;
}

}  // namespace

void write_footing_samples(const std::string& plan_folder, const std::string& program_folder) {
    // The defaults of a new position, as the input program sets them in its own folder.
    const win::MappedName m = win::map_name(program_folder);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m.host);
    std::vector<FootingSample> samples(std::begin(kFootingSamples), std::end(kFootingSamples));
    samples.push_back(kBoundFooting);
    samples.insert(samples.end(), std::begin(kTwoAxisSamples), std::end(kTwoAxisSamples));
    samples.insert(samples.end(), std::begin(kOneAxisSamples), std::end(kOneAxisSamples));
    samples.push_back(kPunchingLimitSample);
    for (const FootingSample& s : samples) {
        fundih() = FUNDIH();
        fdmlst() = FDMLST();
        grfgeo() = GRFGEO();
        Fdmtini();
        shape(s.row);
        as_the_masks_leave();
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
