// A fresh installed tree with its po_aus.msk, position 3 current and the listing file
// dat0003.003 open on the listing unit; result files ARB8 and arb9 written record by
// record as the calculation lays them out.
#pragma once

#include "frame/calc/frame_fixture.h"
#include "frame/listing/portl3.h"
#include "masklib/common/installed_tree.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

namespace orv::frame::testing {

// One 80-byte record, its items put one after the other.
struct Rec {
    std::string b;
    explicit Rec(std::string_view text) : b(text) {}
    Rec& i(std::int32_t v) {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Rec& r(double v) {
        b.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    Rec& c(std::string_view t) {
        b.append(t);
        return *this;
    }
    std::string bytes() const {
        std::string s = b;
        s.resize(80, '\0');
        return s;
    }
};

// A result file: the count record, `kopf` - 1 further header records, the index
// records and each combination's records between its start and end record.
inline std::string result_file(int kopf, const std::vector<std::vector<Rec>>& kombinationen,
                               const std::vector<Rec>& weitere_kopfsaetze = {}) {
    const int n = static_cast<int>(kombinationen.size());
    std::vector<std::string> recs{Rec("ANZAHL DER KOMBINATIONEN ").i(n).bytes()};
    for (const Rec& r : weitere_kopfsaetze) recs.push_back(r.bytes());
    while (static_cast<int>(recs.size()) < kopf) recs.push_back(std::string(80, '\0'));
    const int erster = kopf + 1;
    const int index = n * 8 / 80 + 1;
    for (int k = 0; k < index; ++k) recs.push_back(std::string(80, '\0'));
    for (int c = 1; c <= n; ++c) {
        const int anfang = static_cast<int>(recs.size()) + 1;
        recs.push_back(Rec("ANFANG DER KOMBINATION NR. ").i(c).bytes());
        for (const Rec& r : kombinationen[static_cast<std::size_t>(c - 1)]) recs.push_back(r.bytes());
        const int ende = static_cast<int>(recs.size()) + 1;
        recs.push_back(Rec("ENDE DER KOMBINATION NR. ").i(c).bytes());
        const int q = (c - 1) / 10, slot = 2 * (c - 10 * q) - 1;
        std::string& ix = recs[static_cast<std::size_t>(erster + q - 1)];
        std::memcpy(ix.data() + 4 * (slot - 1), &anfang, 4);
        std::memcpy(ix.data() + 4 * slot, &ende, 4);
    }
    std::string f;
    for (const std::string& r : recs) f += r;
    return f;
}

inline std::string arb8(const std::vector<std::vector<Rec>>& kombinationen, int massgebend = 1, double wert = 0.25,
                        int stab = 2, int knoten = 3) {
    return result_file(
        2, kombinationen,
        {Rec("MASSGEBENDE KOMBINATION NR.: ").i(massgebend).r(wert).i(stab).i(knoten)});
}

class Listing : public mask::testing::InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        start_with_new_position_3();
        reset_portm();
        portl3_lauf() = Portl3Lauf{};
    }
    void TearDown() override {
        io::close_all();
        reset_portm();
        InstalledTree::TearDown();
    }
    // The frame areas as the work file ARB1 of the work folder.
    void work_file() {
        ASSERT_TRUE(io::open(30, "ARB1", {io::Status::Replace, io::Form::Unformatted}).ok());
        ASSERT_EQ(Portms(30), 0);
        ASSERT_TRUE(io::close(30).ok());
    }
    // What `f` writes into the listing file.
    std::string liste(const std::function<void()>& f) {
        fs::remove(plan() / "dat0003.003");
        int r = 0;
        mask::Zeilzn(12, 1, r, 1, " ");
        int istat = 0;
        mask::Openan(10, istat, 11, "dat0003.003", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 2);
        EXPECT_EQ(istat, 0);
        f();
        io::close_all();
        return read(plan() / "dat0003.003");
    }
    // The input listing of the frame areas, through the work file; it must go through.
    std::string input_listing() {
        work_file();
        reset_portm();
        int status = -1;
        const std::string got = liste([&] { Portmi(status, 2); });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        return got;
    }
    void golden(const std::string& name, const std::string& got) {
        const fs::path f = fs::path(ORV_SOURCE_DIR) / "tests/frame/listing/data" / (name + ".golden");
        if (std::getenv("ORV_WRITE_GOLDEN")) {
            fs::create_directories(f.parent_path());
            std::ofstream(f, std::ios::binary) << got;
        }
        EXPECT_EQ(got, read(f)) << name;
    }
    // The result part on ARB8 (and arb9) of the current folder.
    std::string ergebnisse(std::string* fehler = nullptr) {
        return liste([&] {
            int status = -1;
            const std::string f = Ergebnisteil(status);
            EXPECT_EQ(status, 0);
            if (fehler) *fehler = f;
            else EXPECT_EQ(f, "");
        });
    }
};

}  // namespace orv::frame::testing
