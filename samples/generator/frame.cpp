// The frame part of the installed tree: the profile library qwerte_n.bib of the frame
// calculation, written from the section table data/qwerte_n.txt.
//
// Library layout (direct access, 128-byte records): records 1 and 2 the directory (50
// pairs of 2-byte integers: start record and profile count of a group), then per group
// its header (10-character name, ten 2-byte attributes: 1 and 3 set) followed by one
// record per profile: 16-character name and p1..p28 as 4-byte reals in metres.
#include "frame/calc/portm.h"
#include "frame/calc/profile.h"
#include "samples/generator/rows.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::tree {

namespace {

constexpr int kUnit = 21;
constexpr int kRecord = 128;
constexpr int kGroups = 50;

struct Profile {
    std::string name;
    std::array<float, 28> p{};
};

struct Group {
    std::string name;
    std::vector<Profile> profiles;
};

std::string fixed(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

std::vector<Group> read_table(const std::filesystem::path& table) {
    std::ifstream in(table);
    if (!in) throw std::runtime_error("cannot read " + table.string());
    std::vector<Group> groups;
    std::string line;
    for (int nr = 1; std::getline(in, line); ++nr) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string name;
        f >> name;
        if (name == "GRUPPE") {
            groups.push_back({});
            f >> groups.back().name;
            continue;
        }
        // h b s t r1 r2 slope A Iy Iz Wel,y Wel,z Wpl,y (mm, %, cm2, cm4, cm3)
        double v[13];
        for (double& x : v) f >> x;
        if (!f || groups.empty())
            throw std::runtime_error(table.string() + ", line " + std::to_string(nr) + ": not a section row");
        const double h = v[0] / 1000, b = v[1] / 1000, s = v[2] / 1000, t = v[3] / 1000;
        Profile pr;
        pr.name = name;
        auto set = [&pr](int k, double x) { pr.p[static_cast<std::size_t>(k - 1)] = static_cast<float>(x); };
        set(1, v[7] / 1e4);
        set(2, 2 * b * t);    // flanges: shear area about the minor axis
        set(3, (h - t) * s);  // web between the flange centres
        set(5, v[8] / 1e8);
        set(6, v[9] / 1e8);
        set(8, v[10] / 1e6);
        set(9, v[11] / 1e6);
        set(13, b);
        set(14, h);
        set(15, s);
        set(16, t);
        set(17, v[4] / 1000);
        set(18, v[5] / 1000);
        set(20, v[6]);
        groups.back().profiles.push_back(pr);
    }
    return groups;
}

void check(const io::IoResult& r, const std::string& what) {
    if (!r.ok()) throw std::runtime_error(what + ": " + r.message());
}

}  // namespace

void write_profile_library(const std::filesystem::path& table, const std::string& name) {
    const std::vector<Group> groups = read_table(table);
    if (groups.size() > static_cast<std::size_t>(kGroups)) throw std::runtime_error(table.string() + ": too many groups");
    check(io::open(kUnit, name, {io::Status::New, io::Form::Unformatted, io::Access::Direct, kRecord}), "open " + name);
    std::array<std::int16_t, 2 * kGroups> directory{};
    int rec = 3;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        directory[2 * g] = static_cast<std::int16_t>(rec);
        directory[2 * g + 1] = static_cast<std::int16_t>(groups[g].profiles.size());
        std::array<std::int16_t, 10> attributes{};
        attributes[0] = 1;
        attributes[2] = 1;
        const std::string group_name = fixed(groups[g].name, 10);
        check(io::write_unf(kUnit, rec++, {std::string_view(group_name), std::span<const std::int16_t>(attributes)}),
              name);
        for (const Profile& p : groups[g].profiles) {
            const std::string profile_name = fixed(p.name, 16);
            check(io::write_unf(kUnit, rec++, {std::string_view(profile_name), std::span<const float>(p.p)}), name);
        }
    }
    check(io::write_unf(kUnit, 1, {std::span<const std::int16_t>(directory.data(), 64)}), name);
    check(io::write_unf(kUnit, 2, {std::span<const std::int16_t>(directory.data() + 64, 36)}), name);
    check(io::close(kUnit), "close " + name);
}

}  // namespace orv::tree

// The frame samples of project W1 as the frame input program saves them: the input
// record in the data file of code 1, written with the calculation's own writer.
namespace orv::tree {

namespace {

using namespace orv::frame;

struct Knotenreihe {
    int erster, schritt, letzter;
    float x1, z1, x2, z2;
};
struct Stabreihe {
    int erster, a, b, querschnitt;
    int letzter = 0, schritt = 0;  // a row of several members: the last, the node increment
};
struct Lagerreihe {
    int code, erster, schritt = 0, letzter = 0;
};
struct Last {
    int von, schritt, bis;
    const char* art;  // nodal: "XK", "ZK", "YM"; member: "GZ ", "LZ " ...
    float w1, w2;
    int lastfall;
};
struct Lastfall {
    const char* name;
    const char* typ;
    float f1, f2;
};
struct Kombi {
    const char* code;
    int maske;
};
struct Beispiel {
    int position;
    int version = kAktuelleVersion;
    int theorie = 1;
    int knotenpruefung = 0;
    std::vector<Knotenreihe> knoten;
    std::vector<Stabreihe> staebe;
    std::vector<Lagerreihe> lager;
    std::vector<const char*> profile;       // library names of the sections
    std::vector<Last> knotenlasten, stablasten;
    std::vector<Lastfall> lastfaelle;
    std::vector<Kombi> kombinationen;
    float start = 1.0f, schritt = 0.1f, ende = 2.0f;
    int listing = 2;  // 2 every combination, 1 the governing one
};

// What the frame input program sets for the listing and its pictures: the frame's
// extents, the largest load (drawn 7 units high), the drawn support and nodal-load
// rows, colours, line variants, the pictures and the lists.
void listeneinstellungen(const Beispiel& b) {
    PORTM& g = portm();
    float xmin = 0, xmax = 0, zmin = 0, zmax = 0;
    bool erster = true;
    for (const Knotenreihe& k : b.knoten) {
        for (float x : {k.x1, k.x2}) {
            xmin = erster ? x : std::min(xmin, x);
            xmax = erster ? x : std::max(xmax, x);
            erster = false;
        }
        for (float z : {k.z1, k.z2}) {
            zmin = std::min(zmin, z);
            zmax = std::max(zmax, z);
        }
    }
    g.gr[42] = xmin;
    g.gr[43] = zmin;
    g.gr[44] = 0.0f;
    g.gr[45] = xmax;
    g.gr[46] = zmax;
    float last = 0;
    for (const Last& l : b.knotenlasten) last = std::max(last, std::fabs(l.w1));
    for (const Last& l : b.stablasten) last = std::max({last, std::fabs(l.w1), std::fabs(l.w2)});
    g.gr[48] = last > 0 ? last : 1.0f;
    g.gv[118] = g.gv[37];
    g.gv[119] = g.gv[42];
    g.gv[59] = 1;  // system
    g.gv[60] = 3;  // member numbers
    g.gv[61] = 4;  // loads
    g.gv[7] = g.gv[8] = g.gv[9] = 1;
    g.gv[50] = g.gv[51] = 1;  // node and member numbers in the system picture
    for (int k = 105; k <= 108; ++k) g.gv[k] = 1;  // system, fibres, load and hinge pictures
    g.gv[89] = b.listing;
    g.gv[98] = g.gv[99] = g.gv[100] = 1;  // displacements, member forces, reactions
    for (int k = 101; k <= 104; ++k) g.gv[k] = 0;  // no step, node, member or reaction selection
    g.t5 = "m  ";  // the length unit of the pictures' axes
}

void setzen(const Beispiel& b) {
    reset_portm();
    PORTM& g = portm();
    PORTM1& t = portm1();
    PORTM2& l = portm2();
    int hoechster = 0, staebe = 0;
    for (std::size_t i = 0; i < b.knoten.size(); ++i) {
        const Knotenreihe& k = b.knoten[i];
        const int r = static_cast<int>(i) + 1;
        t.kn(r, 1) = static_cast<std::int16_t>(k.erster);
        t.kn(r, 2) = static_cast<std::int16_t>(k.schritt);
        t.kn(r, 3) = static_cast<std::int16_t>(k.letzter);
        const float w[6] = {k.x1, k.z1, 0, k.x2, k.z2, 0};
        for (int j = 1; j <= 6; ++j) t.kw(r, j) = w[j - 1];
        hoechster = std::max(hoechster, k.letzter);
    }
    for (std::size_t i = 0; i < b.staebe.size(); ++i) {
        const Stabreihe& s = b.staebe[i];
        const int r = static_cast<int>(i) + 1;
        const int letzter = std::max(s.erster, s.letzter);
        const int werte[7] = {s.erster, s.a, s.b, s.querschnitt, letzter, s.schritt,
                              s.a + (letzter - s.erster) * s.schritt};
        for (int j = 1; j <= 7; ++j) t.st(r, j) = static_cast<std::int16_t>(werte[j - 1]);
        l.gel(1, r) = static_cast<std::int16_t>(s.erster);
        staebe += letzter - s.erster + 1;
    }
    for (std::size_t i = 0; i < b.lager.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const Lagerreihe& a = b.lager[i];
        t.la(r, 1) = static_cast<std::int16_t>(a.code);
        t.la(r, 2) = static_cast<std::int16_t>(a.erster);
        t.la(r, 3) = static_cast<std::int16_t>(a.schritt);
        t.la(r, 4) = static_cast<std::int16_t>(std::max(a.erster, a.letzter));
    }
    for (std::size_t i = 0; i < b.knotenlasten.size(); ++i) {
        const Last& k = b.knotenlasten[i];
        const int r = static_cast<int>(i) + 1;
        l.kl(1, r) = static_cast<std::int16_t>(k.von);
        l.kl(2, r) = static_cast<std::int16_t>(k.schritt);
        l.kl(3, r) = static_cast<std::int16_t>(k.bis);
        l.klwert[r] = k.w1;
        l.klrich[r] = k.art;
        l.kllf[r] = static_cast<std::int16_t>(k.lastfall);
    }
    for (std::size_t i = 0; i < b.stablasten.size(); ++i) {
        const Last& s = b.stablasten[i];
        const int r = static_cast<int>(i) + 1;
        l.sl(1, r) = static_cast<std::int16_t>(s.von);
        l.sl(2, r) = static_cast<std::int16_t>(s.schritt);
        l.sl(3, r) = static_cast<std::int16_t>(s.bis);
        l.slwert(1, r) = s.w1;
        l.slwert(2, r) = s.w2;
        l.slart[r] = s.art;
        l.sllf[r] = static_cast<std::int16_t>(s.lastfall);
    }
    for (std::size_t i = 0; i < b.profile.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        g.qnr[k] = static_cast<std::int16_t>(k);
        l.qmat[k] = 1;
        l.qtyp[k] = "P";
        l.qname[k] = b.profile[i];
    }
    for (std::size_t i = 0; i < b.lastfaelle.size(); ++i) {
        const Lastfall& f = b.lastfaelle[i];
        const int k = static_cast<int>(i) + 1;
        l.lfnr[k] = static_cast<std::int16_t>(k);
        l.lfname[k] = f.name;
        l.lftyp[k] = f.typ;
        l.lff1[k] = f.f1;
        l.lff2[k] = f.f2;
        l.lff3[k] = 0.0f;
        // A load picture for every load case.
        std::int32_t eins = 1;
        std::memcpy(&l.lff3[k], &eins, 4);
    }
    for (std::size_t i = 0; i < b.kombinationen.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        l.kocode[c] = b.kombinationen[i].code;
        l.komaske[c] = b.kombinationen[i].maske;
    }
    l.mname[1] = " Stahl    ";
    l.mguete[1] = "   St 37   ";
    l.me[1] = 210000.0f;
    l.mfy[1] = 24.0f;
    l.m3[1] = 0.95f;
    for (int j = 1; j <= kStufen; ++j) l.stufe[j] = ' ';

    g.gv[1] = b.theorie;
    g.gv[10] = static_cast<int>(b.profile.size());
    g.gv[25] = 1;
    g.gv[33] = hoechster;
    g.gv[34] = static_cast<int>(b.knoten.size());
    g.gv[36] = static_cast<int>(b.staebe.size());
    g.gv[37] = static_cast<int>(b.lager.size());
    g.gv[38] = kAktuelleVersion;
    g.gv[39] = staebe;
    g.gv[40] = static_cast<int>(b.stablasten.size());
    g.gv[42] = static_cast<int>(b.knotenlasten.size());
    g.gv[55] = static_cast<int>(b.lastfaelle.size());
    g.gv[56] = static_cast<int>(b.kombinationen.size());
    g.gv[82] = 1;
    g.gv[97] = b.knotenpruefung;
    g.gv[120] = b.version >= 401 ? 1 : 0;
    g.gr[1] = 210000.0f;
    g.gr[3] = b.start;
    g.gr[4] = b.schritt;
    g.gr[5] = b.ende;
    g.gr[6] = g.gr[7] = g.gr[39] = 1.0f;
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    g.gr[18] = 0.95f;
    g.stahl = " Stahl 37 ";
    listeneinstellungen(b);
}

std::vector<Beispiel> beispiele() {
    std::vector<Beispiel> v;
    // The hall portal: hinged feet, span 10 m, height 5 m; dead load and snow on the
    // beam, wind at the eaves.
    Beispiel p;
    p.position = kFramePosition;
    p.knotenpruefung = 1;
    p.knoten = {{1, 1, 2, 0, 0, 0, -5}, {3, 1, 4, 10, -5, 10, 0}};
    p.staebe = {{1, 1, 2, 1}, {2, 2, 3, 2}, {3, 3, 4, 1}};
    p.lager = {{2, 1}, {2, 4}};
    p.profile = {"HEA 240", "IPE400"};
    p.stablasten = {{2, 0, 2, "GZ ", 8.0f, 8.0f, 1}, {2, 0, 2, "GZ ", 6.0f, 6.0f, 2}};
    p.knotenlasten = {{2, 0, 2, "XK", 12.0f, 0, 3}};
    p.lastfaelle = {{"Eigengewicht", "G ", 1.35f, 1.0f}, {"Schnee", "Q ", 1.5f, 0.9f}, {"Wind", "Q ", 1.5f, 0.9f}};
    p.kombinationen = {{"K1", 3}, {"K2", 7}, {"KA", 5}};
    v.push_back(p);

    // A beam fixed at its left end and propped at its right end under a point load.
    Beispiel t;
    t.position = 13;
    t.knoten = {{1, 1, 3, 0, 0, 6, 0}};
    t.staebe = {{1, 1, 2, 1}, {2, 2, 3, 1}};
    t.lager = {{1, 1}, {3, 3}};
    t.profile = {"IPE300"};
    t.knotenlasten = {{2, 0, 2, "ZK", 40.0f, 0, 1}};
    t.lastfaelle = {{"Einzellast", "G ", 1.35f, 1.0f}};
    t.kombinationen = {{"K1", 1}};
    v.push_back(t);

    // The hall portal by second-order theory, without the joint check, loaded until its
    // hinges form.
    Beispiel z = p;
    z.position = 14;
    z.theorie = 2;
    z.knotenpruefung = 0;
    z.schritt = 0.05f;
    z.ende = 3.0f;
    v.push_back(z);

    // The propped beam as an input program of version 230 saved it: no load-case and
    // combination records, one material from the grade.
    Beispiel a = t;
    a.position = 15;
    a.version = 230;
    v.push_back(a);

    // A continuous beam of 150 members near the limit of the work arrays, with 25
    // combinations of its dead load and its point loads.
    Beispiel d;
    d.position = 16;
    d.knoten = {{1, 1, 151, 0, 0, 150, 0}};
    d.staebe = {{1, 1, 2, 1, 150, 1}};
    d.lager = {{1, 1}, {3, 11, 10, 151}};
    d.profile = {"IPE300"};
    d.stablasten = {{1, 1, 150, "GZ ", 5.0f, 5.0f, 1}};
    d.knotenlasten = {{6, 10, 146, "ZK", 20.0f, 0, 2}};
    d.lastfaelle = {{"Eigengewicht", "G ", 1.35f, 1.0f}, {"Verkehr", "Q ", 1.5f, 0.9f}};
    static const char* const codes[] = {"K1", "K2", "KA"};
    for (int c = 1; c <= 25; ++c) d.kombinationen.push_back({codes[c % 3], c % 2 == 1 ? 3 : 1});
    d.ende = 1.0f;
    d.listing = 1;
    v.push_back(d);
    return v;
}

}  // namespace

// The profile library must lie in the host's current folder, where the calculation
// looks for it.
void write_frame_samples(const std::string& plan_folder) {
    for (const Beispiel& b : beispiele()) {
        setzen(b);
        if (Fqlesen() != 0) throw std::runtime_error("the profile library cannot be read");
        io::close(25);
        for (int k = 1; k <= portm().gv[10]; ++k)
            if (portm2().qw(5, k) <= 0.0f)
                throw std::runtime_error("profile " + portm2().qname[k].str() + " is not in the library");
        char name[16];
        std::snprintf(name, sizeof name, "dat%04d.001", b.position);
        const std::string file = plan_folder + name;
        check(io::open(kUnit, file, {io::Status::New, io::Form::Unformatted}), "open " + file);
        if (Portms_version(kUnit, b.version) != 0) throw std::runtime_error(file + " cannot be written");
        check(io::close(kUnit), "close " + file);
    }
    reset_portm();
}

}  // namespace orv::tree
