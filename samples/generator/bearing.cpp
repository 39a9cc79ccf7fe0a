// The bearing-capacity part of the installed tree: the numbered texts bcap.sqn (the
// highest number, "(I5)") and bcap.rnn (80-byte direct records, each text in code page
// 850 ended by code 0; unused numbers empty), written from the table
// data/bcap_texts.txt (a damaged table throws std::runtime_error naming the line); the
// coefficient tables; and the sample positions' input records in datNNNN.001.
#include "bearing/calc/factors.h"
#include "bearing/input/record.h"
#include "samples/generator/bearing_samples.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orv::tree {

namespace {

constexpr int kUnit = 21;
constexpr int kRecord = 80;

void check(const io::IoResult& r, const std::string& what) {
    if (!r.ok()) throw std::runtime_error(what + ": " + r.message());
}

}  // namespace

void write_bearing_texts(const std::filesystem::path& data, const std::string& folder) {
    const std::filesystem::path table = data / "bcap_texts.txt";
    std::ifstream in(table, std::ios::binary);
    if (!in) throw std::runtime_error(table.string() + " cannot be read");
    std::map<int, std::string> texts;
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = table.string() + " line " + std::to_string(line_number);
        const auto tab = line.find('\t');
        int n = 0;
        std::size_t used = 0;
        try {
            n = std::stoi(line.substr(0, tab), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (tab == std::string::npos || used != tab || n < 1)
            throw std::runtime_error(where + ": a number and a tab must begin the line");
        std::string text = line.substr(tab + 1);
        if (const auto note = text.find("\t#"); note != std::string::npos) text.erase(note);
        const std::string oem = win::utf8_to_oem(text);
        if (win::oem_to_utf8(oem) != text) throw std::runtime_error(where + ": a character outside code page 850");
        if (oem.size() >= kRecord) throw std::runtime_error(where + ": text " + std::to_string(n) + " is longer than 79");
        if (!texts.emplace(n, oem).second) throw std::runtime_error(where + ": text " + std::to_string(n) + " twice");
    }
    const int count = texts.empty() ? 0 : texts.rbegin()->first;

    const std::string sqn = folder + "bcap.sqn";
    check(io::open(kUnit, sqn, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}), sqn);
    check(io::write(kUnit, "(I5)", {static_cast<std::int32_t>(count)}), sqn);
    check(io::close(kUnit), sqn);

    const std::string rnn = folder + "bcap.rnn";
    check(io::open(kUnit, rnn, {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, kRecord}), rnn);
    for (int n = 1; n <= count; ++n) {
        std::string record(kRecord, '\0');
        if (const auto it = texts.find(n); it != texts.end()) record.replace(0, it->second.size(), it->second);
        check(io::write_record(kUnit, n, record), rnn);
    }
    check(io::close(kUnit), rnn);
}

// The coefficient tables of the two table methods, from the DIN 4017 formulas that the
// DIN method applies (bearing/calc/factors.h: part 1 (08.79) eq. (2)-(4) for Nc, Nd, Nb;
// part 2 (08.79) eq. (4)-(6) for κ, (7)-(9) for λ, (10) for ξ). Friction angles every
// 2.5 degrees; a row of one friction angle holds the load inclinations 0, 5, ... up to
// the first multiple of 5 at or above it.
namespace {

float radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

int last_inclination(float phi) { return 5 * static_cast<int>(std::ceil(phi / 5.0f - 1e-6f)); }

// Nc, Nd, Nb at φ with the inclination, slope and base factors of δ, β and α applied.
bearing::Terms3 table_factors(float phi, float delta, float beta, float alpha) {
    const float p = radians(phi);
    bearing::Terms3 n = bearing::din_factors(p);
    if (phi > 0) {
        const bearing::Terms3 k = bearing::din_inclination(std::tan(radians(delta)), n.d);
        const bearing::Terms3 l = bearing::din_slope(radians(beta), p, n.d, false);
        const float x = bearing::din_base(radians(alpha), p);
        n.c *= k.c * l.c * x;
        n.d *= k.d * l.d * x;
        n.b *= k.b * l.b * x;
    }
    return n;
}

}  // namespace

void write_coefficient_tables(const std::string& folder) {
    // oenorm.bwt: φ = 0..45 (the rows at 42.5 and 45 up to δ = 45), each N times κ(δ);
    // friction angles 2.5..37.5 carry two more inclinations beyond φ for cohesive soil.
    std::vector<std::array<float, 5>> rows;
    for (int i = 0; i <= 18; ++i) {
        const float phi = 2.5f * static_cast<float>(i);
        int last = std::min(45, last_inclination(phi));
        if (phi > 0 && phi < 40) last = std::min(45, last + 10);
        for (int delta = 0; delta <= last; delta += 5) {
            const bearing::Terms3 n = table_factors(phi, static_cast<float>(delta), 0, 0);
            rows.push_back({phi, static_cast<float>(delta), n.c, n.d, n.b});
        }
    }
    const std::string bwt = folder + "oenorm.bwt";
    check(io::open(kUnit, bwt, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}), bwt);
    check(io::write(kUnit, "(I5)", {static_cast<std::int32_t>(rows.size())}), bwt);
    for (const auto& row : rows) check(io::write(kUnit, "(5F7.1)", {std::span<const float>(row)}), bwt);
    check(io::close(kUnit), bwt);

    // trbwt.rnd: one block per (α, β) = 0..35 in steps of 5; rows φ = β..40; records
    // 2·Nb, Nd, Nc; a zero record ends a row of fewer than nine.
    const std::string rnd = folder + "trbwt.rnd", seq = folder + "trbwt.seq";
    std::vector<std::int32_t> starts;
    check(io::open(kUnit, rnd, {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 12}), rnd);
    int rec = 1;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const float alpha = 5.0f * static_cast<float>(i), beta = 5.0f * static_cast<float>(j);
            starts.push_back(rec);
            for (float phi = beta; phi <= 40.0f + 1e-3f; phi += 2.5f) {
                const int last = std::min(40, last_inclination(phi));
                for (int delta = 0; delta <= last; delta += 5) {
                    const bearing::Terms3 n = table_factors(phi, static_cast<float>(delta), beta, alpha);
                    check(io::write_unf(kUnit, rec++, {2 * n.b, n.d, n.c}), rnd);
                }
                if (last < 40) check(io::write_unf(kUnit, rec++, {0.0f, 0.0f, 0.0f}), rnd);
            }
        }
    check(io::close(kUnit), rnd);
    check(io::open(kUnit, seq, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}), seq);
    for (const std::int32_t s : starts) check(io::write(kUnit, "(I10)", {s}), seq);
    check(io::close(kUnit), seq);
}

// Each sample's input as the input program saves it (check word 1: no plausibility
// check, the figures are the sample's own).
void write_bearing_samples(const std::string& plan_folder) {
    for (const BearingFigures& f : kBearingFigures) {
        f.set(bearing::bcapcm_area());
        char name[16];
        std::snprintf(name, sizeof name, "dat%04d.001", f.row);
        const std::string file = plan_folder + name;
        check(io::open(kUnit, file, {io::Status::New, io::Form::Unformatted}), "open " + file);
        check(bearing::Datout(kUnit, 1), file);
        check(io::close(kUnit), "close " + file);
    }
    bearing::bcapcm_area() = bearing::bcapcm{};
}

}  // namespace orv::tree
