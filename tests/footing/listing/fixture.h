// The fixture of the result-page tests: a fresh installed tree with its fund_aus.msk,
// the position areas set by each test, ARB10 written by the calculation's item writer,
// and golden listings.
#pragma once

#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "masklib/common/installed_tree.h"
#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <functional>
#include <vector>

namespace orv::footing::testing {

using namespace orv::mask;
namespace fs = std::filesystem;

constexpr int kListe = 10;

class Ergebnisliste : public mask::testing::InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        start_with_new_position_3();
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
        Fdmtini();
        reset_word_store();
        E.fill(0.0f);
        posten.clear();
    }
    void TearDown() override {
        io::close_all();
        reset_word_store();
        InstalledTree::TearDown();
    }
    static Array1<std::int32_t, 100>& w() { return fundih().IFDM1; }
    void faelle(std::initializer_list<int> aktive) {
        for (int k : aktive) w()[19 + k] = 1;
        w()[31] = static_cast<int>(aktive.size());
    }
    // ARB10 with item 110 from E and the further items of posten, as the calculation
    // writes them.
    void arb10() {
        int st = 0;
        L44new(1, kStoreWords, kResultUnit, kWorkSlot, st, 5, "ARB10");
        EXPECT_EQ(st, 0);
        int istat = 0;
        Openan(kResultUnit, istat, 5, "ARB10", kOld, kUnformatted, kDirect, kPageBytes, kWorkSlot);
        set_word_pointer(kResultUnit, 1);
        L44put(kResultUnit, static_cast<float>(kStoreWords));
        L44put(kResultUnit, 0.0f);
        int next = 10;
        Ergwp1(next, kResultUnit, st, 0, next, 110, 400, 400, std::span<const float>(E.data(), E.size()), 60, 60,
               "Allgemeine Rechenergebnisse");
        for (const auto& [item, werte] : posten) {
            const int n = static_cast<int>(werte.size());
            Ergwp1(next, kResultUnit, st, 0, next, item, n, n, werte, 60, 60, "Ergebnis");
            EXPECT_EQ(st, 0) << item;
        }
        set_word_pointer(kResultUnit, 2);
        L44put(kResultUnit, static_cast<float>(next - 1));
        L44fls();
        io::close(kResultUnit);
        reset_word_store();
    }
    // ARB10, then the listing.
    std::string liste() {
        arb10();
        int istat = 0;
        Fdmfmt();
        int r = 0;
        Zeilzn(12, 1, r, 1, " ");
        Openan(kListe, istat, 11, "dat0003.003", kUnknown, kFormatted, kSequential, 0, 2);
        int status = -1;
        Funda(kListe, status);
        EXPECT_EQ(status, erwartet_);
        io::close_all();
        return read(plan() / "dat0003.003");
    }
    // The listing of a small case: complete to its end record, with the texts it must
    // hold and without those it must not.
    void pruefe(const std::vector<std::string>& mit, const std::vector<std::string>& ohne) {
        const std::string got = liste();
        EXPECT_EQ(got.substr(got.size() - 15), "\\   2   0   1 \n");
        for (const std::string& t : mit) EXPECT_NE(got.find(t), std::string::npos) << t << "\n" << got;
        for (const std::string& t : ohne) EXPECT_EQ(got.find(t), std::string::npos) << t << "\n" << got;
    }
    // A small case of a table: what it sets, the texts its listing must hold and those it
    // must not.
    struct Fall {
        const char* was;
        std::function<void(Ergebnisse&)> setzen;
        std::vector<std::string> mit, ohne;
    };
    // Each case on a fresh tree: the position grund sets, then the case.
    void faelle_pruefen(const std::vector<Fall>& faelle_, const std::function<void()>& grund) {
        for (const Fall& f : faelle_) {
            SCOPED_TRACE(f.was);
            TearDown();
            SetUp();
            grund();
            f.setzen(E);
            pruefe(f.mit, f.ohne);
        }
    }
    // A one-axis single footing in kN and m with the result tables listed.
    static void einachsig() {
        w()[1] = 1;
        w()[5] = 3;
        w()[41] = 1;
        w()[30] = 2;
        w()[42] = 1;
    }
    void golden(const std::string& name, const std::string& got) {
        const fs::path f = fs::path(ORV_SOURCE_DIR) / "tests/footing/listing/data" / (name + ".golden");
        if (std::getenv("ORV_WRITE_GOLDEN")) {
            fs::create_directories(f.parent_path());
            std::ofstream(f, std::ios::binary) << got;
        }
        EXPECT_EQ(got, read(f)) << name;
    }
    Ergebnisse E{};
    std::map<int, std::vector<float>> posten;
    int erwartet_ = 0;
};


}  // namespace orv::footing::testing
