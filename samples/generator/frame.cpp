// The frame part of the installed tree: the profile library qwerte_n.bib of the frame
// calculation, written from the section table data/qwerte_n.txt.
//
// Library layout (direct access, 128-byte records): records 1 and 2 the directory (50
// pairs of 2-byte integers: start record and profile count of a group), then per group
// its header (10-character name, ten 2-byte attributes: 1 and 3 set) followed by one
// record per profile: 16-character name and p1..p28 as 4-byte reals in metres.
#include "platform/io/units.h"

#include <array>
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
