// The footing calculation end to end on a fresh installed tree: a footing position,
// the calculation start of the input test program (arbi, STAP and stapcom as it leaves
// them), the calculation program with doubles for its parts, and the listing program's
// start. Then the stops: each ends unlocked, signalled, non-zero and with nothing saved.
#include "tests/e2e/session.h"

#include "footing/calc/footing_position.h"
#include "footing/input/fundih.h"
#include "footing/input/values.h"
#include "outside/kernutil.h"
#include "outside/xferbank.h"
#include "samples/generator/rows.h"

#include <chrono>
#include <cstring>

namespace orv::mask::testing {
namespace {

using footing::fdmlst;
using footing::fundih;
using footing::grfgeo;

constexpr int kRow = 2;
const std::string kName = "FUNDAMENT E2E";
const std::string kPlanWindows = "C:\\ORVALIS\\W1\\D1\\";

float real_word(const std::string& bytes, int w) {
    float f = 0.0f;
    if (bytes.size() >= static_cast<std::size_t>(4 * w)) std::memcpy(&f, bytes.data() + 4 * (w - 1), 4);
    return f;
}

class FootingCalculation : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        footing::testing::fresh_footing_areas();
        footing::testing::centric_footing();
    }
    fs::path data(int code) const { return position_file(row_, code); }
    fs::path lock() const { return position_lock(row_); }
    std::string row() const { return plan_row_of(row_); }

    // The position as the test shaped it, and the calculation start for it: the files
    // the calculation program starts on.
    void start_calculation() {
        footing::testing::write_footing_position(plan(), kPlanWindows, kRow, kName);
        start_calculation_of(kRow, kName);
    }
    void start_calculation_of(int row, const std::string& name) {
        row_ = row;
        saved_record_ = read(data(1));
        saved_row_ = this->row();
        std::map<std::string, std::string> r;
        start_footing_calculation(name, r);
        if (HasFatalFailure()) return;
        ASSERT_EQ(r.at("run_state"), "4");
        arbi_before_ = read(m4k() / "arbi");
    }
    int calculate(const std::string& tag) { return run("SOKL2", "tester", tag); }
    // Nothing of the run saved, the lock given back, the manager signalled.
    void expect_early_end(int code, const std::string& tag) {
        expect_released(code, tag, lock(), true);
        EXPECT_FALSE(fs::exists(data(10)));
        EXPECT_EQ(row(), saved_row_);
        EXPECT_EQ(read(m4k() / "arbi"), arbi_before_);
        EXPECT_EQ(read(data(1)), saved_record_);
        EXPECT_FALSE(fs::exists(m4k() / "sokl3.txt"));
    }

    // The bind file of the position written anew with these bindings.
    static void save_bindings(const std::string& file,
                              const std::vector<std::pair<std::string, xferbank::BindRecord>>& bindings) {
        int count = static_cast<int>(bindings.size());
        ASSERT_EQ(xferbank::InitBindData(file, 0, count), 0);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(xferbank::SetIPathName(i, bindings[static_cast<std::size_t>(i)].first), 0);
            ASSERT_EQ(xferbank::SetIBindStructData(i, bindings[static_cast<std::size_t>(i)].second.bytes), 0);
        }
        ASSERT_EQ(xferbank::LoadBindSerializeData(0), 0);
        xferbank::LoadBindFree();
    }
    static xferbank::BindRecord first_binding(const std::string& file) {
        int count = 0;
        xferbank::BindRecord r;
        EXPECT_EQ(xferbank::InitBindData(file, 1, count), 0);
        EXPECT_EQ(xferbank::LoadBindSerializeData(1), 0);
        EXPECT_EQ(xferbank::GetIBindStructData(0, r.bytes), 0);
        xferbank::LoadBindFree();
        return r;
    }
    // Position 5 as a source in the plan row given, publishing one reaction.
    void source_5(const std::string& plan_row, double value) {
        std::string plann = read(plan() / "PLANN");
        plann.replace(4 * 400, 400, plan_row);
        write(plan() / "PLANN", plann);
        xferbank::TransferData d;
        d.supports = {"A"};
        d.loads = {"G"};
        d.components = {{"V", 1}};
        d.reactions[{1, 1, 1}] = value;
        ASSERT_EQ(xferbank::write_transfer_data(kPlanWindows + "dat0005.017", d), 0);
    }

    std::string saved_record_, saved_row_, arbi_before_;
    int row_ = kRow;
};

// The calculation's samples of the installed tree, one of each kind.
TEST_F(FootingCalculation, SamplesOfTheInstalledTree) {
    const struct {
        int row;
        float last;  // word 2 of the store
        const char* part;
    } samples[] = {{21, 611.0f, "SOKL21"}, {22, 731.0f, "SOKL21"}, {23, 743.0f, "SOKL21"}, {24, 611.0f, "SOKL31"}};
    for (const auto& c : samples) {
        const std::string name = "FUNDAMENT " + std::to_string(c.row);
        SCOPED_TRACE(name);
        fs::remove(m4k() / "e2ecalc.txt");
        fs::remove(m4k() / "sokl3.txt");
        start_calculation_of(c.row, name);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(calculate(name), 0) << err(name);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(name);
        const std::string store = read(data(10));
        EXPECT_EQ(real_word(store, 2), c.last);
        EXPECT_EQ(read(m4k() / "ARB10"), store);
        golden("sample" + std::to_string(c.row) + ".ARB10", store);
        EXPECT_EQ(row().substr(0, 20), "10100000010000011010");
        EXPECT_FALSE(fs::exists(lock()));
        EXPECT_EQ(read(data(1)), saved_record_);
        EXPECT_NE(read(m4k() / "ARB3").find(c.part), std::string::npos);
    }
}

// The calculation program itself on the one-axis samples and the centric one: each
// run ends at the listing program's start with its results stored, and the protocol
// and the store are the golden ones.
TEST_F(FootingCalculation, TheCalculationOnTheOneAxisSamples) {
    std::vector<tree::FootingSample> samples{tree::kFootingSamples[0], tree::kFootingSamples[1],
                                             tree::kFootingSamples[2]};
    samples.insert(samples.end(), std::begin(tree::kOneAxisSamples), std::end(tree::kOneAxisSamples));
    for (const tree::FootingSample& c : samples) {
        SCOPED_TRACE(c.name);
        fs::remove(m4k() / "e2ecalc.txt");
        fs::remove(m4k() / "sokl3.txt");
        programs_ = ORV_E2E_PROGRAMS;
        start_calculation_of(c.row, c.name);
        ASSERT_FALSE(HasFatalFailure());
        programs_ = ORV_CALC_PROGRAMS;
        const std::string tag = "calc" + std::to_string(c.row);
        ASSERT_EQ(run("Sokl2", "tester", tag), 0) << err(tag);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(tag);
        const std::string store = read(data(10));
        EXPECT_EQ(read(m4k() / "ARB10"), store);
        const std::string protocol = read(m4k() / "ARB3");
        EXPECT_EQ(protocol.find("nicht vorhanden"), std::string::npos);
        EXPECT_EQ(protocol.find("AUSREICHEND"), std::string::npos) << "no stop";
        golden("calc" + std::to_string(c.row) + ".ARB3", protocol);
        golden("calc" + std::to_string(c.row) + ".ARB10", store);
        EXPECT_FALSE(fs::exists(lock()));
        EXPECT_EQ(read(data(1)), saved_record_) << "no new dimensions";
    }
}

// A one-axis footing whose resultant lies outside the kern (E = 400 / 860 > 2.0 / 6),
// as the input program saves it, calculated by the calculation program under a script:
// mask 12 shows the eccentricity; new dimensions restart the run and rewrite the input
// record; Esc, then OK, unlocks and hands over to the batch program; Esc, then Cancel,
// finishes with the results of the failed attempt.
TEST_F(FootingCalculation, KernFailureOnTheScreen) {
    const struct {
        const char* name;
        const char* script;
        bool saved, new_record, batch;
    } cases[] = {
        {"new dimensions", "dump kern\nkey Down\nkey Down\ntype 3.0\nkey Enter\nkey PgDn\nkey Enter\n", true, true,
         false},
        {"back to the main menu", "dump kern\nkey Esc\nanswer 1\n", false, false, true},
        {"cancelled", "dump kern\nkey Esc\nanswer 2\n", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"e2ecalc.txt", "sokl3.txt", "batchr.log"}) fs::remove(m4k() / f);
        fs::remove(screens() / "kern.txt");
        fs::remove(data(10));
        footing::testing::fresh_footing_areas();
        footing::Fdmtini();
        auto& w = fundih().IFDM1;
        auto& R = grfgeo().RFDM;
        w[1] = 1, w[2] = 2, w[3] = 2, w[16] = 1, w[20] = 1, w[30] = 2, w[31] = 1, w[32] = 0;
        R[1] = R[2] = 2.0f, R[3] = 0.6f, R[4] = R[6] = 1.0f, R[5] = R[7] = 0.4f, R[49] = 0.07f, R[51] = 0.05f;
        fdmlst().BV[37] = 300.0f;
        fdmlst().BV[38] = 1.0f;
        fdmlst().tabelle(1)(11, 1) = 800.0f;
        fdmlst().tabelle(4)(11, 1) = -400.0f;
        footing::Ihtobv(0);
        programs_ = ORV_E2E_PROGRAMS;
        start_calculation();
        ASSERT_FALSE(HasFatalFailure());
        programs_ = ORV_CALC_PROGRAMS;
        script("sokl2", c.script);
        const std::string tag = std::string("kern ") + c.name;
        EXPECT_EQ(run("Sokl2", "tester", tag), 0) << err(tag);
        const std::string screen = read(screens() / "kern.txt");
        EXPECT_NE(screen.find("Die Sohlfuge klafft weiter als zulässig."), std::string::npos) << screen;
        EXPECT_NE(screen.find("LF 1  vorh. Ausmitte   0.465 m     zul. Ausmitte   0.333 m"), std::string::npos);
        EXPECT_EQ(fs::exists(data(10)), c.saved) << err(tag);
        if (c.saved) {
            EXPECT_FALSE(report("sokl3.txt").empty()) << err(tag);
        }
        EXPECT_EQ(read(data(1)) != saved_record_, c.new_record);
        if (c.new_record) {
            // The record of the new side BY, and ARB1 back in its sequential form.
            EXPECT_EQ(read(m4k() / "arb1"), read(data(1)));
            footing::FUNDIH& f = fundih();
            f = footing::FUNDIH();
            ASSERT_TRUE(io::open(97, kPlanWindows + "dat0002.001", {io::Status::Old, io::Form::Unformatted,
                                                                     io::Access::Sequential, 0}).ok());
            EXPECT_EQ(footing::Fund_l(97), 0);
            io::close(97);
            EXPECT_FLOAT_EQ(grfgeo().RFDM[1], 3.0f);
        }
        if (c.batch) {
            ASSERT_TRUE(wait_for(m4k() / "batchr.log")) << err(tag);
            EXPECT_EQ(read(m4k() / "batchr.log").substr(0, 6), "BATCHR");
            EXPECT_FALSE(fs::exists(m4k() / "sokl3.txt"));
        }
        EXPECT_FALSE(fs::exists(lock()));
    }
}

// The sample whose vertical load is bound to the frame position: its chain is in order
// and the run goes on; stale stored values of its own list are refreshed first.
TEST_F(FootingCalculation, BoundSampleChecksItsChainBeforeItCalculates) {
    const std::string name = tree::kBoundFooting.name;
    for (const double stored : {tree::kBoundValue, 100.0}) {
        SCOPED_TRACE(stored);
        fs::remove(m4k() / "e2ecalc.txt");
        fs::remove(m4k() / "sokl3.txt");
        start_calculation_of(tree::kBoundFooting.row, name);
        ASSERT_FALSE(HasFatalFailure());
        const std::string bind = kPlanWindows + "dat0025.016";
        xferbank::BindRecord r = first_binding(bind);
        r.set_value(stored);
        save_bindings(bind, {{tree::kFrameName, r}});
        ASSERT_FALSE(HasFatalFailure());

        ASSERT_EQ(calculate(name), 0) << err(name);
        EXPECT_FALSE(report("sokl3.txt").empty()) << err(name);
        char p1[260], p2[260];
        EXPECT_EQ(xferbank::CheckTree(bind, p1, p2), 0) << p1;
        EXPECT_FALSE(fs::exists(lock()));
    }
}

// The bound sample also takes a load of another product's position whose input
// changed after it published: the check asks (the default answer is Yes), runs that
// product's kernel, finds the chain in order and the run goes on.
TEST_F(FootingCalculation, AnotherProductsStaleSourceIsRecalculatedFirst) {
    const std::string name = tree::kBoundFooting.name;
    start_calculation_of(tree::kBoundFooting.row, name);
    ASSERT_FALSE(HasFatalFailure());
    std::string other_row = tree::footing_plan_row("FREMD 5", "Stabwerk");
    other_row.replace(361, 5, "C.100");
    source_5(other_row, 50.0);
    write(plan() / "dat0005.001", "Eingabe");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(plan() / "dat0005.017", now - std::chrono::hours(2));
    fs::last_write_time(plan() / "dat0005.001", now - std::chrono::hours(1));

    // Load case 2 is one the footing does not calculate: the check walks it all the same.
    save_bindings(kPlanWindows + "dat0025.016", {{tree::kFrameName, tree::reaction_binding(1, 11, 1, tree::kBoundValue)},
                                                 {"FREMD 5", tree::reaction_binding(2, 11, 1, 50.0)}});
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(calculate(name), 0) << err(name);
    EXPECT_FALSE(report("sokl3.txt").empty()) << err(name);
    ASSERT_TRUE(fs::exists(m4k() / "zrechen.log")) << err(name);
    EXPECT_NE(read(m4k() / "zrechen.log").find("ZRECHEN /n /c C:|"), std::string::npos);
    EXPECT_NE(read(m4k() / "zrechen.log").find("|FREMD 5\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(m4k() / "Arb_LW")) << "the chain this run started is complete";
    EXPECT_FALSE(fs::exists(lock()));
}

// The frame the bound sample takes from holds stale values of a support of its own
// (position 5): its list is refreshed, the user agrees (the default answer) and the
// run is handed over to the frame's calculation program, which starts with the frame's
// run parameters; this run's lock goes, the frame's lock held elsewhere stays.
TEST_F(FootingCalculation, StaleSourceOfThisFamilyIsHandedOverToItsProgram) {
    const std::string name = tree::kBoundFooting.name;
    start_calculation_of(tree::kBoundFooting.row, name);
    ASSERT_FALSE(HasFatalFailure());
    source_5(tree::frame_plan_row("STUETZE 5"), 7.25);
    const std::string frame_bind = kPlanWindows + "dat0012.016";
    save_bindings(frame_bind, {{"STUETZE 5", tree::reaction_binding(1, 1, 1, 1.0)}});
    ASSERT_FALSE(HasFatalFailure());
    kernutil::set_user_name_for_tests("tester");
    kernutil::LockPosition(tree::kFramePosition, "tester", kPlanWindows + '\0');
    const fs::path frame_lock = plan() / kernutil::lock_file_name(tree::kFramePosition);
    ASSERT_TRUE(fs::exists(frame_lock));

    ASSERT_EQ(calculate(name), 0) << err(name);
    ASSERT_TRUE(wait_for(m4k() / "portm2.txt")) << err(name);
    EXPECT_EQ(read(m4k() / "portm2.txt"), "PORTM2\n");
    const std::string arbi = read(m4k() / "portm2.arbi");
    EXPECT_NE(arbi.find("\n   12\n"), std::string::npos) << arbi;
    EXPECT_NE(arbi.find(tree::kFrameName), std::string::npos) << arbi;
    EXPECT_EQ(read(plan() / "dat0012.030"), arbi_before_);
    const std::string back = read(plan() / "dat0012.031");
    EXPECT_EQ(back.substr(0, 29), kPlanWindows + "dat0025.001 ");
    EXPECT_NE(back.find("\nsokl2.exe"), std::string::npos);
    EXPECT_EQ(read(m4k() / "Arb_LW").substr(0, 12), name);
    EXPECT_EQ(first_binding(frame_bind).value(), 7.25) << "the frame's list refreshed before the hand-over";
    EXPECT_FALSE(fs::exists(lock()));
    EXPECT_TRUE(fs::exists(frame_lock));
    EXPECT_FALSE(fs::exists(m4k() / "sokl3.txt"));
    kernutil::UnLockPosition(tree::kFramePosition, kPlanWindows + '\0');
    kernutil::set_user_name_for_tests("");
}

TEST_F(FootingCalculation, ResultsArePlannedSavedAndHandedToTheListing) {
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(calculate("calc"), 0) << err("calc");
    const std::map<std::string, std::string> r = report("sokl3.txt");
    ASSERT_FALSE(r.empty()) << err("calc");
    EXPECT_EQ(r.at("called_step"), "1");
    EXPECT_EQ(r.at("number"), std::to_string(kRow));
    EXPECT_EQ(r.at("name"), pad(kName, 16));

    const std::string store = read(m4k() / "ARB10");
    EXPECT_EQ(real_word(store, 2), 611.0f);
    EXPECT_EQ(read(data(10)), store);
    golden("centric.ARB10", store);
    EXPECT_EQ(row().substr(0, 20), "10100000010000011010") << "flags 3 and 10";
    EXPECT_EQ(row().substr(20, 60), saved_row_.substr(20, 60));
    EXPECT_EQ(row().substr(345), saved_row_.substr(345)) << "name, code and third text";
    EXPECT_NE(read(m4k() / "arbi").find("\nBATCHR.EXE\n"), std::string::npos) << read(m4k() / "arbi");
    EXPECT_FALSE(fs::exists(lock()));
    // No new dimensions: ARB1 keeps its word form, the input record stays.
    EXPECT_EQ(real_word(read(m4k() / "arb1"), 1), 120.0f);
    EXPECT_EQ(read(data(1)), saved_record_);
    EXPECT_NE(read(m4k() / "ARB3").find("SOKL21"), std::string::npos);
}

TEST_F(FootingCalculation, SocketFootingWithoutLowerRingsAndNewDimensions) {
    fundih().IFDM1[1] = 2;
    fdmlst().BV[5] = 2.0f;
    fdmlst().BV[101] = 1.0f;
    fdmlst().BV[102] = 1.0f;
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(calculate("calc"), 0) << err("calc");
    ASSERT_FALSE(report("sokl3.txt").empty()) << err("calc");
    const std::string store = read(data(10));
    EXPECT_EQ(real_word(store, 2), 731.0f - 40.0f) << "items 116 and 117 left out";
    golden("socket.ARB10", store);
    // The new record: sequential, with the new side, saved as the input record.
    const std::string record = read(data(1));
    EXPECT_EQ(record.size(), 4531u);
    EXPECT_EQ(read(m4k() / "arb1"), record);
    EXPECT_NE(record, saved_record_);
}

TEST_F(FootingCalculation, VerticalLoadStop) {
    fdmlst().tabelle(1)(11, 1) = 0.0f;
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    expect_early_end(calculate("stop"), "stop");
    EXPECT_NE(err("stop").find("Bemerkung"), std::string::npos) << err("stop");
}

TEST_F(FootingCalculation, RefusedInputRecord) {
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    write(data(1), "kein Fundament");
    saved_record_ = "kein Fundament";
    expect_early_end(calculate("refused"), "refused");
}

TEST_F(FootingCalculation, FailedCopyOfTheInputRecord) {
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    fs::remove(data(1));
    fs::create_directory(data(1));
    saved_record_ = "";
    const int code = calculate("copy");
    EXPECT_NE(err("copy").find("dat0002.001"), std::string::npos) << err("copy");
    fs::remove(data(1));
    expect_early_end(code, "copy");
}

TEST_F(FootingCalculation, FailedCopyOfTheResults) {
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    fs::create_directory(data(10));  // the result store cannot be saved
    const int code = calculate("results");
    EXPECT_NE(err("results").find("dat0002.010"), std::string::npos) << err("results");
    fs::remove(data(10));
    expect_early_end(code, "results");
}

TEST_F(FootingCalculation, FailedOpen) {
    start_calculation();
    ASSERT_FALSE(HasFatalFailure());
    fs::create_directory(m4k() / "ARB3");  // the protocol cannot be opened
    expect_early_end(calculate("open"), "open");
    EXPECT_NE(err("open").find("ARB3"), std::string::npos) << err("open");
}

}  // namespace
}  // namespace orv::mask::testing
