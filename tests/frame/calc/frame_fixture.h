// A fresh current folder per test, messages and program ends caught, the frame areas
// cleared; a small portal frame to start from; and the unformatted file's records,
// taken apart and put together again independently of the file layer.
#pragma once

#include "frame/calc/portm.h"
#include "frame/calc/profile.h"
#include "frame/calc/stop.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv::frame::testing {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The records of an unformatted sequential file: 75, segments of at most 128 bytes
// framed by their length (129 when the record goes on), 130.
inline std::vector<std::string> split_records(const std::string& f) {
    std::vector<std::string> recs;
    EXPECT_GE(f.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(f[0]), 75);
    EXPECT_EQ(static_cast<unsigned char>(f.back()), 130);
    std::size_t i = 1;
    std::string rec;
    while (i + 1 < f.size()) {
        const unsigned n = static_cast<unsigned char>(f[i]);
        const std::size_t len = n == 129 ? 128 : n;
        EXPECT_LE(i + len + 2, f.size());
        rec.append(f, i + 1, len);
        EXPECT_EQ(static_cast<unsigned char>(f[i + 1 + len]), n);
        i += len + 2;
        if (n != 129) {
            recs.push_back(rec);
            rec.clear();
        }
    }
    return recs;
}
inline std::string join_records(const std::vector<std::string>& recs) {
    std::string f(1, static_cast<char>(75));
    for (const std::string& r : recs) {
        std::size_t i = 0;
        do {
            const std::size_t n = std::min<std::size_t>(128, r.size() - i);
            const char len = static_cast<char>(i + n < r.size() ? 129 : n);
            f += len;
            f.append(r, i, n);
            f += len;
            i += n;
        } while (i < r.size());
    }
    f += static_cast<char>(130);
    return f;
}
inline void put_i32(std::string& rec, std::size_t at, std::int32_t v) { std::memcpy(rec.data() + at, &v, 4); }
inline std::int32_t get_i32(const std::string& rec, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, rec.data() + at, 4);
    return v;
}
// Byte offset of GVn in record 1.
inline std::size_t gv_at(int n) { return static_cast<std::size_t>(4 * (n - 1)); }

// Writes the areas with Portms into `name` in the current folder; answers its bytes.
inline std::string save_frame(const std::string& name = "FRAME") {
    EXPECT_TRUE(io::open(30, name, {io::Status::Replace, io::Form::Unformatted}).ok());
    EXPECT_EQ(Portms(30), 0);
    EXPECT_TRUE(io::close(30).ok());
    return read_file(fs::current_path() / name);
}
// Reads `name` of the current folder with Portml.
inline int load_frame(const std::string& name = "FRAME") {
    EXPECT_TRUE(io::open(31, name, {io::Status::Old, io::Form::Unformatted}).ok());
    const int st = Portml(31);
    io::close(31);
    return st;
}

// The portal frame's file as an older version would have written it (records 1, 2,
// 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15 present).
inline std::string older(const std::string& file401, int version) {
    std::vector<std::string> r = split_records(file401);
    EXPECT_EQ(r.size(), 13u);
    put_i32(r[0], gv_at(38), version);
    if (version < 401) {
        std::string r2;
        for (std::size_t k = 0; k < 2; ++k) r2 += r[1].substr(43 * k + 2, 41);  // no material numbers
        r[1] = r2;
        r.pop_back();
    }
    if (version <= 300) {
        r.erase(r.begin() + 10, r.begin() + 12);  // records 13, 14
        r[4].resize(r[4].size() - 2 * 1);         // load-case numbers of 5, 6, 7
        r[5].resize(r[5].size() - 2 * 2);
        r[6].resize(r[6].size() - 2 * 1);
    }
    return join_records(r);
}

// Writes the areas into `name` in the layout of an older version, with general values
// of record 1 changed as given, and clears the areas.
inline void save_older(const std::string& name, int version, const std::vector<std::pair<int, int>>& gv = {}) {
    std::vector<std::string> r = split_records(older(save_frame("NEW"), version));
    for (const auto& [n, v] : gv) put_i32(r[0], gv_at(n), v);
    write_file(fs::current_path() / name, join_records(r));
    reset_portm();
}

// A profile library of one group holding "HEA 200" (with the blank) and "HEB200",
// both with the values p; only its first `records` records are written.
inline void write_small_library(int records, const Profilwerte& p) {
    ASSERT_TRUE(io::open(41, kBibName, {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 128}).ok());
    std::array<std::int16_t, 64> dir{};
    dir[0] = 3;
    dir[1] = 2;
    const std::int16_t attr[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    if (records >= 1) ASSERT_TRUE(io::write_unf(41, 1, {std::span<const std::int16_t>(dir)}).ok());
    if (records >= 2) ASSERT_TRUE(io::write_unf(41, 2, {std::span<const std::int16_t>(dir.data(), 36)}).ok());
    if (records >= 3) ASSERT_TRUE(io::write_unf(41, 3, {"TEST      ", std::span<const std::int16_t>(attr, 10)}).ok());
    if (records >= 4) ASSERT_TRUE(io::write_unf(41, 4, {"HEA 200         ", p}).ok());
    if (records >= 5) ASSERT_TRUE(io::write_unf(41, 5, {"HEB200          ", p}).ok());
    ASSERT_TRUE(io::close(41).ok());
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
        old_cwd_ = buf;
        std::string tmpl = (fs::temp_directory_path() / "orvframe.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = fs::canonical(tmpl);
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        win::clear_drives();
        win::set_drive('C', dir_.string());
        reset_portm();
        kernutil::set_message_sink([this](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
            messages_.push_back(text);
            return 1;
        });
        mask::set_chain_end_hook([this](std::string_view w) { ends_.emplace_back(w); });
        mask::set_program_end_hook([this](int code) { exit_codes_.push_back(code); });
    }
    void TearDown() override {
        io::close_all();
        mask::set_chain_end_hook({});
        mask::set_program_end_hook({});
        kernutil::set_message_sink({});
        set_stop_hook({});
        reset_portm();
        ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
        win::clear_drives();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string old_cwd_;
    std::vector<std::string> messages_;
    std::vector<std::string> ends_;
    std::vector<int> exit_codes_;
};

// A portal frame: columns 1-2 and 3-4 (x 0 and 6, z 0 to -4), the beam member 2 drawn
// from node 3 to node 2 (right to left); fixed at node 1, pinned at node 4; hinges at
// the beam's start and the right column's foot; two load cases, two combinations.
inline void portal_frame() {
    reset_portm();
    PORTM& g = portm();
    PORTM1& t = portm1();
    PORTM2& l = portm2();
    g.gv[1] = 1;
    g.gv[10] = 2;
    g.gv[25] = 1;
    g.gv[33] = 4;
    g.gv[34] = 2;
    g.gv[36] = 3;
    g.gv[37] = 2;
    g.gv[38] = 401;
    g.gv[39] = 3;
    g.gv[40] = 2;
    g.gv[42] = 1;
    g.gv[43] = 1;
    g.gv[55] = 2;
    g.gv[56] = 2;
    g.gv[82] = 1;
    g.gv[120] = 1;
    g.qnr[1] = 10;
    g.qnr[2] = 20;
    g.gr[1] = 210000.0f;
    g.gr[3] = 1.0f;
    g.gr[4] = 0.1f;
    g.gr[5] = 2.0f;
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    g.gr[18] = 0.95f;
    g.stahl = " Stahl 37 ";
    g.ttext[3] = "carried";
    g.t4 = 77;

    const std::int16_t kn[2][3] = {{1, 1, 2}, {3, 1, 4}};
    const float kw[2][6] = {{0, 0, 0, 0, -4, 0}, {6, -4, 0, 6, 0, 0}};
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) t.kn(i, j) = kn[i - 1][j - 1];
        for (int j = 1; j <= 6; ++j) t.kw(i, j) = kw[i - 1][j - 1];
    }
    const std::int16_t st[3][7] = {{1, 1, 2, 10, 1, 0, 0}, {2, 3, 2, 20, 2, 0, 0}, {3, 3, 4, 10, 3, 0, 5}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 7; ++j) t.st(i, j) = st[i - 1][j - 1];
    const std::int16_t la[2][4] = {{1, 1, 0, 1}, {2, 4, 0, 4}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 4; ++j) t.la(i, j) = la[i - 1][j - 1];

    const float qw[2][5] = {{8356.0f, 53.8f, 1173.8f, 258.7f, 137.1f}, {5790.0f, 45.9f, 1001.5f, 200.5f, 105.6f}};
    const float qmass[2][3] = {{30.0f, 0.71f, 1.07f}, {27.0f, 0.66f, 1.02f}};
    for (int k = 1; k <= 2; ++k) {
        l.qmat[k] = 1;
        for (int j = 1; j <= 5; ++j) l.qw(j, k) = qw[k - 1][j - 1];
        for (int j = 1; j <= 3; ++j) l.qmass(j, k) = qmass[k - 1][j - 1];
        l.qtyp[k] = "P";
        l.qiz[k] = k == 1 ? 604.0f : 420.0f;
    }
    l.qname[1] = "IPE300";
    l.qname[2] = "IPE270";
    l.mname[1] = " Stahl    ";
    l.mguete[1] = "   St 37   ";
    l.me[1] = 210000.0f;
    l.mfy[1] = 24.0f;
    l.m3[1] = 0.95f;
    // Hinge pairs: the beam's start (code 1), the right column's foot (code 2).
    const std::int16_t gel[3][2] = {{2, 1}, {3, 2}, {1, 0}};
    for (int i = 1; i <= 3; ++i) {
        l.gel(1, i) = gel[i - 1][0];
        l.gel(2, i) = gel[i - 1][1];
    }
    l.kl(1, 1) = 2;
    l.kl(2, 1) = 0;
    l.kl(3, 1) = 2;
    l.klwert[1] = 10.0f;
    l.klrich[1] = "X ";
    l.kllf[1] = 1;
    // A global and a local z load on the beam.
    for (int i = 1; i <= 2; ++i) {
        l.sl(1, i) = 2;
        l.sl(2, i) = 0;
        l.sl(3, i) = 2;
    }
    l.slwert(1, 1) = 2.0f;
    l.slwert(2, 1) = 4.0f;
    l.slart[1] = "GZ ";
    l.sllf[1] = 2;
    l.slwert(1, 2) = 1.0f;
    l.slwert(2, 2) = 3.0f;
    l.slart[2] = "LZ ";
    l.sllf[2] = 1;
    // A support displacement at node 4.
    l.vl(1, 1) = 4;
    l.vl(2, 1) = 0;
    l.vl(3, 1) = 4;
    l.vlwert(1, 1) = 0.02f;
    l.vlwert(2, 1) = 0.04f;
    l.vlwert(3, 1) = 0.002f;
    l.vllf[1] = 1;
    for (int j = 1; j <= kKette; ++j) {
        l.kette[j] = static_cast<float>(j) * 0.5f;
        l.kettecode[j] = static_cast<char>('A' + j % 26);
    }
    l.lfnr[1] = 1;
    l.lfname[1] = "Eigengewicht";
    l.lftyp[1] = "G ";
    l.lff1[1] = 1.35f;
    l.lff2[1] = 1.0f;
    l.lfnr[2] = 2;
    l.lfname[2] = "Schnee";
    l.lftyp[2] = "Q ";
    l.lff1[2] = 1.5f;
    l.lff2[2] = 0.9f;
    l.kocode[1] = "G1";
    l.komaske[1] = 3;
    l.kocode[2] = "GA";
    l.komaske[2] = 0;
}

}  // namespace orv::frame::testing
