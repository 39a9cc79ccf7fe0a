/*
 * Checks a footing position load case by load case and then designs its bending reinforcement, in
 * two passes joined by the work files FU1 and FU2. The first pass finds eccentricities, corner
 * pressures, the place of the resultant and the soil pressure, writes a record per load case to
 * FU1 and hands over to the main moments. The files are then opened again, and the state word read
 * from FU1 picks the next step: 1 starts the design, 2 the dimension dialog after punching, other
 * values the first pass. New dimensions from a dialog send control back to the first load case.
 * Loads and sizes come from BV, results go to ERGV and the SW switches, and one static State holds
 * what the design needs from the first pass.
 */
#include "footing/calc/sokl27.h"

#include "footing/calc/fu1.h"
#include "footing/calc/mainmoments.h"
#include "footing/calc/twoaxis.h"
#include "footing/calc/wordstore.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace orv::footing {

namespace {

using namespace orv::mask;

// FU1 carries the state word, the position record and the load case records between the passes;
// the design reads the main moments per load case from FU2.
constexpr int kFu1 = 13, kFu2 = 14;
constexpr float kPi = 3.14159f;
// The failure mark of a failed resultant check, as the REAL the old code compares.
const float kResultantFailed = kPi / 1000.0f;
// The labels are padded by hand to the 23 characters of A23, with the unit at the end, so a
// changed label must keep that length or the columns shift.
constexpr const char* kPair = "(4X,A23,F9.2,5X,A23,F9.2)";
constexpr const char* kSingle = "(4X,A23,F9.2)";

// Rounds half away from zero by working on the absolute value and putting the sign back: 1.25 at
// scale 10 gives 12.5 + 0.5 = 13, so 1.3, and -1.25 gives -1.3.
float rn(float x, float scale) { return std::copysign(std::trunc(std::fabs(x) * scale + 0.5f) / scale, x); }
float r2(float x) { return rn(x, 100.0f); }
float r3(float x) { return rn(x, 1000.0f); }

void blank(int u) { io::write(u, "('              ')"); }
void pair(int u, const char* a, float x, const char* b, float y) {
    io::write(u, kPair, {std::string(a), x, std::string(b), y});
}
void single(int u, const char* a, float x) { io::write(u, kSingle, {std::string(a), x}); }

// Where the calculation goes after a step.
enum class Next { Stability, Reopen, Return };
// GoOn leads to the next check. End skips the remaining checks of the load case, but its record is
// still written. Restart makes stability() begin again at load case 1 with the sizes now in BV,
// and Exit leaves the routine.
enum class Case { GoOn, End, Restart, Exit };

// The values one run keeps from call to call (the old routine's static storage).
struct State {
    OpenJoint o;  // corner pressures, edges, zero line, the open-joint values
    Fdata3 f;
    // W0 has two uses: after opening() it is the state word from FU1, during a load case it is 0
    // for first order and 3 for second order. K1 is 0 while nothing has failed, kResultantFailed
    // after a resultant check and 1 after a bending failure. ANZ is the number of batch entries.
    float W0 = 0, ANZ = 0, K1 = 0;
    int dialog = 0;  // 1 punching, 2 bending, 3 soil pressure failed
    // A0 is the mean of the two depths G and H. DURCHH is A0 plus the socket's contribution, where
    // there is one, and goes to FU1 for a later step.
    float NLF = 0, G = 0, H = 0, A0 = 0, DH = 0, DK = 0, C1 = 0, C2 = 0, CK = 0, DURCHH = 0;
    float GF = 0, SG = 0, N = 0, M0 = 0, My = 0, Mz = 0, ey = 0, ez = 0, sigma = 0;
    // 1 means that D2 was set to 1e-5 for the current load case and must go back to zero before
    // the next one; 2 lives only within one call of eccentricities().
    int IKD2 = 0;
    // Filled per load case in the first pass and read in design(), after the files were closed and
    // reopened. They are not in the FU1 records written here, so the static State has to survive
    // between the passes.
    Array1<float, 4> NV{}, MY0{}, MZ0{}, SIGV{};
    bool second_described = false;  // the second-order pass described an open joint
};
// Every Run binds to this one object, so values outlast a call of Sokl27 until reset_sokl27()
// replaces them.
State& state() {
    static State t;
    return t;
}

// One call of Sokl27.
struct Run {
    int u;
    RunControl& s;
    Rechenwerte& BV;
    Ergebnisse& ERGV;
    State& t;
    OpenJoint& o;

    Run(int unit, RunControl& rc) : u(unit), s(rc), BV(rc.BV), ERGV(rc.ERGV), t(state()), o(t.o) {}

    bool single_run() const { return t.ANZ == 1.0f; }

    void opening();
    Next stability();
    Case load_case(int J);
    void eccentricities(int J);
    Case resultant(int J);
    Case soil_pressure(int J);
    Case end_of_load_case(int J, bool second_ran);
    Next after_last();
    Next design();
    void distribution(const Array1<float, 4>& JV, float W7, float W8);
    void socket_and_impact();
    Next dimensions(int state_now);
    Next fu9();
    void close_files();
};

// Must run before either pass, and again after after_last(), which closes FU1 and FU2. It reads
// the state word into W0 and counts the batch list anew, so the choice between dialog and silent
// run follows the list as it stands now.
void Run::opening() {
    int istat = 0;
    Openan(kFu1, istat, 3, "FU1", kOld, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    Openan(kFu2, istat, 3, "FU2", kOld, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    Openan(kTraceF, istat, 1, "F", kUnknown, kFormatted, kSequential, 0, kWorkSlot);
    set_word_pointer(kFu1, kFu1StateWord);
    L44get(kFu1, t.W0);
    t.ANZ = static_cast<float>(count_batch_list());
    io::write_list(kTraceF, {"1140 W0 ", t.W0});
}

// The trace unit F stays open here, because after_last() still writes to it after this call;
// Sokl27 closes it at its end.
void Run::close_files() {
    L44fls();
    io::close(kFu1);
    io::close(kFu2);
}

// The part code is padded to five characters, like "FU31 " in design().
Next Run::fu9() {
    close_files();
    s.Teilcode = "FU9  ";
    return Next::Return;
}

// The dimension dialog with the heading of the failed check; ANZ > 1 shows none.
Next Run::dimensions(int state_now) {
    // A batch run leaves before dialog is set, so it neither stops at a mask nor changes the
    // remembered heading.
    if (t.ANZ > 1.0f) return fu9();
    t.dialog = state_now;
    Eas();
    // Headings 1 to 3 are masks 8 to 10. The range test matters because after_last() passes on the
    // remembered value, which is still 0 when no earlier check set it.
    if (t.dialog >= 1 && t.dialog <= 3) rdmsk(kSokl2Maske, 7 + t.dialog);
    commal().field_mode = 1;
    const int answer = dimension_dialog(10, 1, BV);
    io::write_list(kTraceF, {"1218 ", t.dialog, answer});
    // Answer 3 declines new dimensions. Unless the user goes back to the main menu, the switch of
    // the failed check is cleared and the run moves on to FU9 with that check marked as failed.
    if (answer == 3) {
        if (back_to_main_menu()) {
            close_files();
            return Next::Return;
        }
        if (t.dialog == 1) s.SW2 = 0;
        if (t.dialog == 2) s.SW1 = 0;
        if (t.dialog == 3) s.SW4 = 0;
        return fu9();
    }
    // FU1 and FU2 stay open on this path, since stability() writes its records to them at once;
    // the other ways out of this method close them.
    s.NEUABM = 1;
    return Next::Stability;
}

// Moves over n lines without keeping their values; n = 0 succeeds without touching the file.
bool read_lines(int n) {
    for (int i = 0; i < n; ++i)
        if (!io::read(kFdata3Unit, "(G15.7)").ok()) return false;
    return true;
}

}  // namespace

// Looks at up to 60 records of 36 bytes. A record that starts with 16 letters x is an entry not to
// be counted, and the scan goes on behind it; a failed read or a record shorter than 16 bytes ends
// the scan. The count also goes to the progress display.
int count_batch_list() {
    int istat = 0;
    Openan(kStapUnit, istat, 4, "stap", kOld, kUnformatted, kDirect, 36, 4);
    int n = 0;
    for (int rec = 1; rec <= 60; ++rec) {
        std::string bytes;
        if (!io::read_record(kStapUnit, rec, bytes).ok() || bytes.size() < 16) break;
        if (bytes.compare(0, 16, std::string(16, 'x')) != 0) ++n;
    }
    io::close(kStapUnit);
    progress_state().count = n;
    return n;
}

// Takes three concrete values and two steel values from a file with one number per line. The
// values are gathered in v and copied to out only when both blocks were read, so a failure leaves
// out as it was.
bool read_fdata3(const Rechenwerte& BV, Fdata3& out) {
    int istat = 0;
    Openan(kFdata3Unit, istat, 6, "FDATA3", kOld, kFormatted, kSequential, 0, 3);
    const int k = static_cast<int>(BV[1] / 10.0f);
    const int steel_skip = static_cast<int>(std::lround(2.0f * BV[2] + 13.0f));
    Fdata3 v;
    const auto block = [&](int skip, std::initializer_list<float*> values) -> bool {
        // A class below 10 gives k = 0 and a skip of -3, and a steel value above the table would
        // read past its last line; both stop the run with a message before any line is read.
        if (skip < 0 || skip + static_cast<int>(values.size()) > kFdata3Lines) {
            stop_run("FDATA3: kein Tabellenwert fuer Beton " + std::to_string(static_cast<int>(BV[1])) +
                     " und Stahl " + std::to_string(static_cast<int>(BV[2])));
            return false;
        }
        bool ok = read_lines(skip);
        int line = skip;
        for (float* x : values) {
            ++line;
            const io::IoResult r = ok ? io::read(kFdata3Unit, "(G15.7)", {*x}) : io::IoResult{};
            if (!ok || !r.ok() || !std::isfinite(*x)) {
                stop_run("FDATA3: Zeile " + std::to_string(line) +
                         (!ok || r.eof() ? " fehlt" : " enthaelt keine Zahl") +
                         " (die Datei muss 23 Zahlen enthalten, eine je Zeile)");
                return false;
            }
        }
        return true;
    };
    // The steel skip counts from the first line of the file, hence the rewind after the concrete
    // block. The chain stops at the first failure, and the unit is closed in either case.
    const bool ok = block(3 * (k - 1), {&v.R, &v.B3, &v.B4}) && io::rewind(kFdata3Unit).ok() &&
                    block(steel_skip, {&v.S, &v.B2});
    io::close(kFdata3Unit);
    if (ok) out = v;
    return ok;
}

namespace {

// Takes all sizes afresh from BV, which is why a restart after new dimensions comes back here and
// not to the load case that failed. Load cases then run in order until one asks for a restart or
// an exit.
Next Run::stability() {
    Eas();
    Berwin("Berechnung l\x84uft", "Standsicherheit");
    t.NLF = BV[8];
    o.B = BV[28];
    o.B0 = BV[27];
    // D1 and D2 are the offsets of the column from the middle of the footing, and zero means
    // centric. With B0 = 2.0 and BV[29] = 1.2, D1 is 0.2. D2 is taken the other way round: B = 3.0
    // and BV[30] = 1.3 also give 0.2.
    o.D1 = BV[29] - o.B0 / 2.0f;
    o.D2 = o.B / 2.0f - BV[30];
    t.G = BV[34];
    t.H = BV[35];
    t.A0 = (t.G + t.H) / 2.0f;
    t.DH = BV[33];
    t.DK = BV[5] == 2.0f ? BV[55] + BV[33] : BV[33];
    t.C1 = BV[39];
    t.C2 = BV[9];
    // Here the socket acts as the column, but it counts no further out than its height BV[55] on
    // each side. With BV[9] = 0.4, BV[57] = 1.6 and BV[55] = 0.5 the projection of 0.6 is too
    // long, so C2 becomes 0.4 + 2 * 0.5 = 1.4.
    if (BV[5] == 2.0f && BV[61] == 1.0f) {
        t.C1 = BV[58];
        t.C2 = BV[57];
        if ((BV[57] - BV[9]) / 2.0f > BV[55]) t.C2 = BV[9] + 2.0f * BV[55];
        if ((BV[58] - BV[39]) / 2.0f > BV[55]) t.C1 = BV[39] + 2.0f * BV[55];
    }
    t.CK = 0.0f;
    t.IKD2 = 0;
    L44fls();
    if (!read_fdata3(BV, t.f)) return fu9();
    blank(u);
    // Cleared once per pass and not per load case, so a resultant failure in load case 1 is still
    // known in after_last() when load case 4 is through.
    t.K1 = 0.0f;
    // NLF is a REAL count, so the small allowance keeps the last load case from being lost to
    // rounding. The stop at 4 protects the arrays, which have four places.
    for (float J = 1.0f; t.NLF + 0.001f >= J; J += 1.0f) {
        const int LF = static_cast<int>(std::lround(J));
        if (LF > 4) break;
        const Case c = load_case(LF);
        if (c == Case::Restart) return Next::Stability;
        if (c == Case::Exit) return Next::Return;
    }
    return after_last();
}

// Runs one load case: loads and moments about the middle of the footing, the first-order checks,
// the second-order pass if there are extra moments, and the record for FU1. The open-joint values
// are cleared first, so nothing from the load case before gets into this record.
Case Run::load_case(int J) {
    if (t.IKD2 == 1) {
        o.D2 = 0.0f;
        t.IKD2 = 0;
    }
    t.W0 = 0.0f;
    o.W0 = 0.0f;
    // Class 4 stands for no open joint and holds unless the open-joint routines set another one.
    o.K3 = 4.0f;
    ERGV(J, 19) = ERGV(J, 26) = 4.0f;
    o.U5 = o.U6 = o.U7 = o.U8 = o.E4 = o.E5 = 0.0f;
    t.second_described = false;
    io::write(u, "('    LASTFALL ',I3,'        -   ',A14)",
              {J, std::string(BV[43 + J] == 1.0f ? "STAENDIGE LAST" : "GESAMTLAST    ")});
    blank(u);

    const float B = o.B, B0 = o.B0;
    // Area times depth times 25: 2.0 by 3.0 by 0.5 m gives 75 kN. SG below is the same weight per
    // area, here 12.5 kN/m2, and design() compares it with the soil pressure.
    t.GF = BV[27] * BV[28] * t.DH * 25.0f;
    t.DURCHH = t.A0;
    if (BV[5] == 2.0f) {
        t.CK = BV[55] * BV[57] * BV[58] * 25.0f;
        if (BV[61] != 1.0f) {
            // The socket adds the height T to the depth, but no more than half its projection over
            // the column in either direction. With A0 = 0.45, T = 0.4, BV[57] = 0.9 and BV[9] =
            // 0.4 the width is below 0.4 + 2 * 0.4, so DURCHH is 0.25 + 0.45 = 0.70. The second
            // direction can only lower this further.
            const float T = BV[55] - BV[56] + BV[100];
            t.DURCHH = t.A0 + T;
            if (BV[57] < BV[9] + 2.0f * T) t.DURCHH = (BV[57] - BV[9]) / 2.0f + t.A0;
            if (BV[58] < BV[39] + 2.0f * T && t.DURCHH > (BV[58] - BV[39]) / 2.0f + t.A0)
                t.DURCHH = (BV[58] - BV[39]) / 2.0f + t.A0;
        }
    } else if (BV[5] == 3.0f && BV[61] != 1.0f) {
        t.DURCHH = t.A0 - BV[56] + BV[100];
    }
    t.SG = t.GF / (B * B0);
    if (BV[5] == 2.0f)
        pair(u, "FUNDAMENTGEWICHT   KN  ", r2(t.GF), "KOECHERGEWICHT     KN  ", r2(t.CK));
    else
        single(u, "FUNDAMENTGEWICHT   KN  ", r2(t.GF));

    const auto vertical = [&] { t.N = BV[9 + J] + BV[63] + t.GF + t.CK; };
    vertical();
    s.footing_weight = t.GF;
    ERGV(1, 1) = t.GF;
    s.socket_weight = t.CK;
    ERGV(2, 1) = t.CK;
    s.total_loads[J] = r2(t.N);
    ERGV(J, 2) = r2(t.N);
    single(u, "GESAMTLAST         KN  ", r2(t.N));
    blank(u);

    // The column's own offset acts only beyond the tolerance of a centric column.
    const auto column_terms = [&](float load) {
        // Both limits are included because the shift for a symmetric load case, further down,
        // turns a D2 of zero into exactly -0.00011. The second-order pass calls this again with
        // that value and must still get zero.
        return -0.00011f <= o.D2 && o.D2 <= 0.00011f ? 0.0f : load * o.D2;
    };
    // M0 is the column load alone, while N also holds BV[63], the footing and the socket. BV[9]
    // and BV[39] are column sizes; the loads start one place behind them, so J must be at least 1.
    t.M0 = BV[9 + J];
    t.My = BV[39 + J] * t.DK + BV[21 + J] - BV[9 + J] * o.D1 - t.CK * o.D1;
    t.Mz = BV[13 + J] * t.DK + BV[17 + J] - column_terms(BV[9 + J]) - column_terms(t.CK);
    io::write_list(kTraceF, {"1112 BV(J+21) BV(J+39) ", BV[21 + J], BV[39 + J]});
    io::write_list(kTraceF, {"1112 BV(J+17) BV(J+13) ", BV[17 + J], BV[13 + J]});
    io::write_list(kTraceF, {"1112 D1 D2 CK DK ", o.D1, o.D2, t.CK, t.DK});
    io::write_list(kTraceF, {"1112 M0 W A Y ", t.M0, t.N, t.My, t.Mz});
    ERGV(J, 3) = t.My;
    ERGV(J, 4) = -t.Mz;
    t.NV[J] = t.M0;
    // MY0 and MZ0 leave out the share of the column offset and the socket weight. They are the
    // moments at the column itself, which design() passes to fu277 together with NV.
    t.MY0[J] = BV[39 + J] * t.DK + BV[21 + J];
    t.MZ0[J] = BV[13 + J] * t.DK + BV[17 + J];
    // A symmetric load case moves the column a little off its axis, so that the corner
    // of least pressure is one corner.
    const float diff = std::fabs(t.My) - std::fabs(t.Mz);
    if (std::fabs(t.MY0[J]) < 0.01f && std::fabs(t.MZ0[J]) < 0.01f && -0.01f < diff && diff < 0.01f) {
        // The moment gets the part that belongs to the shift of D2: with 1000 kN it is 0.11 kNm.
        // The results and MY0, MZ0 were stored before this step and do not contain it.
        t.Mz = t.Mz + (BV[9 + J] + t.CK) * 0.00011f;
        o.D2 = o.D2 - 0.00011f;
    }
    s.SW3 = 1;
    eccentricities(J);
    Case c = resultant(J);
    if (c == Case::GoOn) c = soil_pressure(J);
    // Case::End goes on from here: a failed resultant skips the second-order pass but still needs
    // end_of_load_case() for its dialog and its record.
    if (c == Case::Restart || c == Case::Exit) return c;
    bool second_ran = false;
    if (c == Case::GoOn) {
        // The second-order pass runs when at least one of the two extra moments is not zero. It
        // repeats the moments with these added and overwrites MY0 and MZ0, so design() works with
        // the second-order values.
        if (BV[116 + J] == 0.0f && BV[50 + J] == 0.0f) {
            ERGV(J, 64) = 0.0f;
        } else {
            io::write_list(kTraceF, {"1270 W0 ", t.W0});
            io::write(u, "('    AUSMITTE NACH TH.II. ORDNUNG')");
            blank(u);
            ERGV(J, 64) = 1.0f;
            vertical();
            io::write_list(kTraceF, {"1285 "});
            t.My = BV[39 + J] * t.DK + BV[116 + J] + BV[21 + J] - BV[9 + J] * o.D1 - t.CK * o.D1;
            t.Mz = BV[13 + J] * t.DK + BV[50 + J] + BV[17 + J] - column_terms(BV[9 + J]) - column_terms(t.CK);
            ERGV(J, 9) = -t.Mz;
            ERGV(J, 10) = t.My;
            t.MZ0[J] = BV[13 + J] * t.DK + BV[50 + J] + BV[17 + J];
            t.MY0[J] = BV[39 + J] * t.DK + BV[116 + J] + BV[21 + J];
            io::write_list(kTraceF, {"1285 W A Y ", t.N, t.My, t.Mz, " D1 D2 ", o.D1, o.D2});
            io::write_list(kTraceF, {"1285 BV(III+21) BV(III+39)*DK BV(III+116)", BV[21 + J], BV[39 + J] * t.DK,
                                     BV[116 + J], " BV(III+9)*D1 CK*D1 ", BV[9 + J] * o.D1, t.CK * o.D1});
            io::write_list(kTraceF, {"1285 BV(III+17) BV(III+13)*DK BV(III+50)", BV[17 + J], BV[13 + J] * t.DK,
                                     BV[50 + J], " BV(III+9)*D2 CK*D2 ", BV[9 + J] * o.D2, t.CK * o.D2});
            // From here to the end of the load case, eccentricities() and resultant() write to the
            // second-order places in ERGV. Without the mark they would overwrite the first-order
            // results.
            t.W0 = 3.0f;
            o.W0 = 3.0f;
            s.SW3 = 1;
            second_ran = true;
            io::write_list(kTraceF, {"1295 "});
            eccentricities(J);
            // The return value is not needed, because the second-order pass ends the load case
            // either way; a failure is carried by SW3 and K1.
            resultant(J);
            io::write_list(kTraceF, {"1300 "});
        }
    }
    return end_of_load_case(J, second_ran);
}

// Turns N, My and Mz into eccentricities, the direction from the column to the resultant, the four
// corner pressures and the mean pressure on the reduced area. N, the moments and D1, D2 must be
// set before the call, and N must not be zero, as it is a divisor.
void Run::eccentricities(int J) {
    const float N = t.N, B = o.B, B0 = o.B0;
    float& ey = t.ey;
    float& ez = t.ez;
    ey = -t.Mz / N;
    if (o.D2 == 0.01f) {
        ey = -((t.M0 - BV[63]) * o.D2 + t.Mz) / N;
        t.IKD2 = 2;
    }
    ez = -t.My / N;
    // With a centric column and the resultant beyond a sixth of B0, D2 gets a tiny value, so that
    // E2 below is not zero when ey is. IKD2 = 1 tells load_case() to take it back for the next
    // load case.
    if (std::fabs(o.D2) < 1e-5f && std::fabs(ez) / B0 > 1.0f / 6.0f) {
        o.D2 = 1e-5f;
        t.IKD2 = 1;
    }
    io::write_list(kTraceF, {"2815 D1 D2 IKD2 ", o.D1, o.D2, t.IKD2});
    io::write_list(kTraceF, {"2815 Mz My N ey ez ", t.Mz, t.My, N, ey, ez});
    io::write_list(kTraceF, {"2815 B B0 N O ", B, B0, ey, ez});
    // E1 and E2 lead from the column to the resultant, and their ratio E3 is the slope that
    // design() later uses as the direction of the first main moment. A column load acting alone
    // gives ez = D1 and so E1 = 0.
    const float E1 = ez - o.D1;
    float E2 = ey - o.D2;
    if (t.IKD2 == 2) {
        E2 = ey;
        t.IKD2 = 0;
    }
    // Keeps the ratio finite. With E1 = -0.1 and ez within a sixth of B0 the larger substitute
    // gives E3 = -1000; otherwise 1e-30 makes the direction practically perpendicular.
    if (E2 == 0.0f) {
        E2 = 1e-30f;
        if (E1 < 0.0f && std::fabs(ez) / B0 < 0.16667f) E2 = 1e-4f;
    }
    o.P0 = std::atan(E1 / E2);
    o.E3 = E1 / E2;
    const float F1 = N / (B0 * B), W1 = t.My / (B * B0 * B0 / 6.0f), W2 = t.Mz / (B0 * B * B / 6.0f);
    // Six places per load case: J = 1 uses 1 to 6 with k = 2, J = 2 uses 7 to 12 with k = 8. The
    // corners stand at k to k + 3.
    const int k = (J - 1) * 6 + 2;
    auto& OV = o.OV;
    // Inside the kern the whole base is pressed and N/A plus or minus M/W holds. With B0 = 2, B =
    // 3, N = 600, My = 100 and Mz = 0, F1 is 100 and W1 is 50, so the corners get 150, 150, 50 and
    // 50. Outside the kern this would give tension, so Funul finds the pressures there.
    if (std::fabs(ey) < B / 6.0f && std::fabs(ez) < B0 / 6.0f - (B0 / B) * std::fabs(ey)) {
        OV[k] = F1 + W1 - W2;
        OV[k + 1] = F1 + W1 + W2;
        OV[k + 2] = F1 - W1 + W2;
        OV[k + 3] = F1 - W1 - W2;
    } else {
        float alpha = 0, b = 0, rz = 0, ry = 0, pc = 0;
        int status = 0;
        Funul(-std::fabs(N), t.Mz, -t.My, B, B0, BV[30], BV[29], alpha, b, rz, ry, OV[k], OV[k + 1], OV[k + 2],
              OV[k + 3], pc, status, 1);
    }
    // The last corner is repeated in front of the first and the first behind the last, so that
    // each corner has both neighbours next to it without wrapping the index.
    OV[k - 1] = OV[k + 3];
    OV[k + 4] = OV[k];
    io::write_list(kTraceF, {"2822 N0 OV(N0-1 N0 N0+1 N0+2 N0+3 N0+4) ", k, OV[k - 1], OV[k], OV[k + 1], OV[k + 2],
                             OV[k + 3], OV[k + 4]});
    io::write_list(kTraceF, {"2822 F1 W1 W2 P0 ", F1, W1, W2, o.P0});
    io::write_list(kTraceF, {"2822 E1 E2 E3 ", E1, E2, o.E3});
    if (std::fabs(o.P0) > 1.570797f) {
        o.P0 = 0.0f;
        o.E3 = 1e-9f;
    }
    io::write_list(kTraceF, {"2835 E1 E2 E3 P0 ", E1, E2, o.E3, o.P0});
    io::write_list(kTraceF, {"2835 D1 D2 N O ", o.D1, o.D2, ey, ez});
    const float rz = r3(-ez), ry = r3(-ey);
    pair(u, "VORH. AUSMITTE      M  ", rz, "VORH. AUSMITTE      M  ", ry);
    pair(u, "EZ/BZ                  ", std::fabs(rz / B0), "EY/BY                  ", std::fabs(ry / B));
    const bool first = t.W0 != 3.0f;
    ERGV(J, first ? 7 : 13) = r3(rz / B0);
    ERGV(J, first ? 8 : 14) = r3(ry / B);
    ERGV(J, first ? 15 : 24) = B0 - 2.0f * std::fabs(ez);
    ERGV(J, first ? 16 : 25) = B - 2.0f * std::fabs(ey);
    // This uses the rounded eccentricities and includes the limit, while the pressures above use
    // the unrounded ones and a strict limit.
    o.IKERN = std::fabs(rz / B0) + std::fabs(ry / B) <= 1.0f / 6.0f ? 1 : 0;
    io::write_list(kTraceF, {"2840 IKERN RW3 RW1 RW2 B0 B ", o.IKERN, rz, ry, std::fabs(rz / B0) + std::fabs(ry / B),
                             B0, B});
    pair(u, "B`Z = BZ-2*ABS(EZ)  M  ", B0 - 2.0f * std::fabs(ez), "B`Y = BY-2*ABS(EY)  M  ",
         B - 2.0f * std::fabs(ey));
    blank(u);
    // Mean pressure on the area centred under the resultant: N = 600, B0 = 2, B = 3 and ez = 0.25
    // give 600 / (1.5 * 3) = 133.33. The 1e-5 prevents a division by zero when the eccentricity is
    // exactly half a side. SIGV is overwritten by the second-order pass, so design() sees the last
    // value.
    t.sigma = N / ((BV[27] - 2.0f * std::fabs(ez) + 1e-5f) * (BV[28] - 2.0f * std::fabs(ey) + 1e-5f));
    t.SIGV[J] = r2(t.sigma);
    open_joint_column_point(o, J);
    io::write_list(kTraceF, {"FU27 2865 E T1 Y9 ", o.E, o.T1, o.Y9});
    io::write_list(kTraceF, {"2865 L P Q W ", o.L, o.P, o.Q, o.W});
    io::write_list(kTraceF, {"2865 Z0 B A Y ", o.Z0, B, o.A, o.Y});
    io::write_list(kTraceF, {"2865 B0 D1 D2 E3 E4 ", B0, o.D1, o.D2, o.E3, o.E4});
    io::write_list(kTraceF, {"2865 U1 U2 U3 U4 ", o.U1, o.U2, o.U3, o.U4});
}

// Sorts the resultant into three zones: in the kern, outside it but in the ellipse with an open
// joint, or outside the ellipse, which fails. Needs ey and ez from eccentricities() of the same
// pass.
Case Run::resultant(int J) {
    const bool first = t.W0 != 3.0f;
    const float B = o.B, B0 = o.B0, ey = t.ey, ez = t.ez;
    ERGV(J, first ? 6 : 12) = r3(-ey);
    ERGV(J, first ? 5 : 11) = r3(-ez);
    ERGV(J, first ? 89 : 90) = 1.0f;
    io::write_list(kTraceF, {"VERZW "});
    io::write_list(kTraceF, {"1142 W0 BV(43+NINT(J)) ", t.W0, BV[43 + J]});
    // The class of the failure goes to place 87 or 88 and the passed mark in 89 or 90 is
    // withdrawn. K1 makes after_last() ask for new dimensions even if later load cases pass.
    const auto failed = [&](int slot_value) {
        ERGV(J, first ? 87 : 88) = static_cast<float>(slot_value);
        ERGV(J, first ? 89 : 90) = 0.0f;
        s.SW3 = 0;
        t.K1 = kResultantFailed;
        return Case::End;
    };
    // Permanent load has to stay in the kern, so no open joint is accepted for it. This stricter
    // test is made in first order; the second-order pass goes on to the ellipse.
    if (BV[43 + J] != 0.0f && first) {
        if (std::fabs(ey) <= B / 6.0f && std::fabs(ez) <= B0 / 6.0f - (B0 / B) * std::fabs(ey)) {
            ERGV(J, 87) = 1.0f;
            return Case::GoOn;
        }
        io::write(u, "('    RESULTIERENDE AUSSERHALB DEM KERN',           ' - UNZULAESSIG  !!')");
        return failed(2);
    }
    io::write_list(kTraceF, {"1170 O B0 B N ", ez, B0, B, ey});
    if (std::fabs(ey) < B / 6.0f && std::fabs(ez) < B0 / 6.0f - (B0 / B) * std::fabs(ey)) {
        ERGV(J, first ? 87 : 88) = 1.0f;
    } else if ((ez / B0) * (ez / B0) + (ey / B) * (ey / B) < 0.11111111f) {
        ERGV(J, first ? 87 : 88) = 2.0f;
        ERGV(J, first ? 89 : 90) = 1.0f;
        o.K0 = 1;
        if (open_joint_least_corner(o, J)) {
            open_joint_describe(o, J, u, ERGV);
            if (!first) t.second_described = true;
        }
        open_joint_renumber(o, J);
        o.K0 = 0;
    } else {
        io::write(u, "('    RESULTIERENDE AUSSERHALB DER ELLIPSE',        ' - UNZULAESSIG  !!')");
        return failed(3);
    }
    ERGV(J, first ? 15 : 24) = B0 - 2.0f * std::fabs(ez);
    ERGV(J, first ? 16 : 25) = B - 2.0f * std::fabs(ey);
    return first ? Case::GoOn : Case::End;
}

// Compares the first-order mean pressure with BV[37]; it runs before the second-order pass changes
// sigma. A pressure that is too high clears SW4 or leads to new dimensions, but the load case
// itself goes on unless the dialog ends it.
Case Run::soil_pressure(int J) {
    const float B = o.B, B0 = o.B0;
    int rule = 0;
    fun272(B0, B0 - 2.0f * std::fabs(t.ez), B, B - 2.0f * std::fabs(t.ey), BV[50], static_cast<float>(J), BV,
           BV[63] + t.GF + t.CK, rule);
    pair(u, "MAX. BODENPRESS. KN/M2 ", r2(t.sigma), "ZUL. BODENPRESS. KN/M2 ", BV[37]);
    ERGV(J, 17) = r2(t.sigma);
    ERGV(J, 18) = BV[37];
    ERGV(J, 85) = static_cast<float>(rule);
    if (rule != 0) Din1054m(u, rule);
    // The rounded pressure counts, as it is printed: 250.004 against 250 passes.
    if (r2(t.sigma) > BV[37]) {
        io::write(u, "('    VORH. SIGMA  >  ZUL. SIGMA !')");
        ERGV(3, 1) = static_cast<float>(J);
        blank(u);
        if (!single_run()) {
            s.SW4 = 0;
        } else {
            Eas();
            auto& m = commal();
            m.field_mode = 1;
            int row = 10, column = 15;
            float spare = 0.0f;
            // The mask gets sigma itself along with this copy of the pressure present. Afterwards
            // a sigma above 0.5 means to go on with the check marked as failed, and a smaller one
            // asks for new dimensions.
            const float present = t.sigma;
            Bodmsk(row, column, m.field_mode, m.key_code, spare, t.sigma, present, BV[37]);
            if (t.sigma > 0.5f) {
                s.SW4 = 0;
            } else {
                const Next n = dimensions(3);
                return n == Next::Stability ? Case::Restart : Case::Exit;
            }
        }
    }
    blank(u);
    return Case::GoOn;
}

// Closes a load case: a failed resultant is shown with its eccentricities in a single run, then
// the open-joint values are put in order and stored. If the user declines new dimensions, the
// record is written all the same.
Case Run::end_of_load_case(int J, bool second_ran) {
    if (s.SW3 == 0 && single_run()) {
        Eas();
        commal().field_mode = 1;
        rdmsk(kSokl2Maske, 13);
        std::string line;
        io::write_internal(line, "('LF ',I1,'  vorh. Ausmitte x ',F7.3,' m    vorh. Ausmitte y ',F7.3,' m   ')",
                           {J, t.ey, t.ez});
        line.resize(80, ' ');
        Fnw(7, 9, 63, line);
        commal().field_mode = 1;
        if (dimension_dialog(10, 1, BV) != 3) {
            s.SW3 = 1;
            s.NEUABM = 1;
            return Case::Restart;
        }
    }
    // The corner search and the renumbering work as a pair around the values in o, as in
    // resultant(), and the record must be filled after both.
    open_joint_least_corner(o, J);
    // The record carries the class of the pressures it carries: a second-order pass
    // that found no open joint leaves none, whatever the first order listed.
    if (second_ran && !t.second_described) {
        o.K3 = 4.0f;
        o.U5 = o.U6 = o.U7 = o.U8 = 0.0f;
    }
    ERGV(J, 26) = o.K3;
    open_joint_renumber(o, J);
    // Back to first order, so the mark of a second-order pass does not reach what follows.
    t.W0 = 0.0f;
    o.W0 = 0.0f;
    io::write_list(kTraceF, {"1198 W0 K3 J ", t.W0, o.K3, J});
    // design() reads this record back with Fules21: E3 gives the directions, P, L, W and Q the
    // outline and K3 the class of the open joint. The force stored is the column load with the
    // socket weight.
    const LoadCaseRecord r{o.U1, o.U2, o.U3, o.U4, o.U5, o.U6, o.U7, o.U8, o.E3, o.E4, o.E5,
                           o.A,  o.Y,  o.Z0, o.K3, 0.0f, t.M0 + t.CK, o.P, o.L, o.W, o.Q};
    set_word_pointer(kFu1, fu1_load_case_word(J));
    Fusch21(r, kFu1);
    return Case::GoOn;
}

Next Run::after_last() {
    io::write_list(kTraceF, {"1268 "});
    // The exact comparison of two REALs works because K1 gets this very constant. No position
    // record is written in this case, and the main moments are not computed for a footing that has
    // to change.
    if (t.K1 == kResultantFailed) return dimensions(t.dialog);
    const PositionRecord p{t.NLF, o.B,  o.B0, t.G,    t.H,    t.DH,   0.85f * t.G, 0.85f * t.H, t.C1,  t.C2,
                           o.D1,  o.D2, t.f.R, t.f.B3, t.f.B4, t.f.S, t.f.B2,      t.A0,        BV[1]};
    set_word_pointer(kFu1, kFu1PositionWord);
    Fusch19(p, kFu1);
    set_word_pointer(kFu1, 40);
    L44put(kFu1, BV[38]);
    L44put(kFu1, t.CK);
    L44put(kFu1, t.DURCHH);
    io::write_list(kTraceF, {"9500 BV(38) CK DURCHH A0 ", BV[38], t.CK, t.DURCHH, t.A0});
    // FU1 and FU2 are closed before the main moments are computed, and Reopen makes Sokl27 open
    // them again and read the state word anew.
    close_files();
    io::write_list(kTraceF, {"1325 vor SOKL29"});
    const float PE = BV[63] / (o.B * o.B0);
    main_moments(o.SU, o.LU, static_cast<int>(std::lround(BV[49])), PE);
    return Next::Reopen;
}

}  // namespace

// Cuts a line through the origin at angle phi with the rectangle and returns the signed distances
// of the crossings along it. With phi = 0, L = 1, P = -1, W = -1.5 and Q = 1.5 the two results are
// 1.5 and -1.5; design() adds their absolute values to a length of 3.0. Distances not found stay
// zero.
int outline_crossings(float phi, float P, float L, float W, float Q, float& h1, float& h2) {
    const float c = std::cos(phi), sn = std::sin(phi);
    const float y[5] = {W, Q, Q, W, W}, z[5] = {L, L, P, P, L};
    int found = 0;
    h1 = h2 = 0.0f;
    for (int e = 0; e < 4 && found < 2; ++e) {
        // s runs along the line and t across it. An edge is crossed where t changes sign, and the
        // place is interpolated at t = 0. Equal t values mean an edge parallel to the line, which
        // would divide by zero.
        const float s1 = y[e] * c + z[e] * sn, s2 = y[e + 1] * c + z[e + 1] * sn;
        const float t1 = z[e] * c - y[e] * sn, t2 = z[e + 1] * c - y[e + 1] * sn;
        if ((t1 > 0.0f && t2 > 0.0f) || (t1 < 0.0f && t2 < 0.0f) || t1 == t2) continue;
        const float at = s1 + (-t1) / (t2 - t1) * (s2 - s1);
        // A line through a corner meets both edges there: one crossing.
        if (found == 1 && std::fabs(at - h1) < 1e-6f) continue;
        (found == 0 ? h1 : h2) = at;
        ++found;
    }
    return found;
}

// Turns the two main moments per metre into reinforcement along the footing axes. HV[3] and HV[4]
// are the section lengths, HV[6] and HV[7] the moments on them, and E3 is the slope of the main
// direction. HV[6] and HV[7] may come back exchanged, so the caller has to fill them again for the
// next load case.
void Fun270(Array1<float, 10>& HV, Array1<float, 4>& JV, float E1, float E2, float E3, float& K1, float PI,
            float G, float H, float S) {
    if (E1 > 0.193f || E2 > 0.193f) K1 = 1.0f;
    // The lever arm shrinks as the mean of the two related moments grows: for 0.1 it is 0.98 -
    // 0.099 = 0.881 of the depth.
    const float mu = (E1 + E2) / 2.0f;
    const float kz = 0.98f - 0.99f * mu;
    int o = 1;
    float b = HV[4], q = HV[3] / HV[4];
    // The larger moment is brought to HV[7], so that the ratio v has a divisor other than zero
    // when one moment is missing. b is the section length of the larger moment, b * q that of the
    // other, and o = 2 remembers the exchange.
    if (HV[7] == 0.0f) {
        o = 2;
        HV[7] = HV[6];
        HV[6] = 0.0f;
        b = HV[3];
        q = HV[4] / HV[3];
    }
    if (HV[6] > HV[7]) {
        o = 2;
        std::swap(HV[6], HV[7]);
        b = HV[3];
        q = HV[4] / HV[3];
    }
    float v = HV[6] / HV[7];
    const float alpha0 = std::fabs(std::atan(E3) * 180.0f / PI);
    float a = alpha0;
    if (v > 1.0f) v = 1.0f / v;
    // The coefficients are given for 0 to 45 degrees, and steeper angles are mirrored: 60 degrees
    // is treated as 30.
    if (a > 45.0f) a = 90.0f - a;
    // Bands 1..7: lower edges and the coefficients at angle a.
    static constexpr float edge[8] = {0, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f, 0.0f};
    const auto c1_of = [&](int n) {
        static constexpr float k1[8] = {0, 0, 0.00364f, 0.00728f, 0.010924f, 0.0148f, 0.0167f, 0.0183f};
        static constexpr float k2[8] = {0, 0, 0.00008099f, 0.00016178f, 0.00024277f, 0.0003299f, 0.00037136f,
                                        0.0004075f};
        return n == 1 ? 1.0f : 1.0f + k1[n] * a - k2[n] * a * a;
    };
    const auto c2_of = [&](int n) {
        static constexpr float k1[8] = {0, 0, 0.00444f, 0.00888f, 0.0133f, 0.0177f, 0.02f, 0.0222f};
        const float c = n == 1 ? 1.0f : edge[n] + k1[n] * a;
        // The weaker direction gets at least 0.2 of the larger moment at 0 degrees, rising to
        // 0.3125 at 45.
        return std::max(c, 0.2f + 0.0025f * a);
    };
    float c1 = 1.0f, c2 = 1.0f;
    if (v >= 0.0f) {
        // Finds the band that holds v and interpolates between its edges. With v = 0.7 and angle 0
        // this is band 3 from 0.6 to 0.8, so c2 lies halfway at 0.7 while c1 stays 1.
        int n = 7;
        for (int band = 2; band <= 7; ++band)
            if (v >= edge[band]) {
                n = band;
                break;
            }
        const float vlo = edge[n], vhi = edge[n - 1];
        c1 = c1_of(n) + (v - vlo) * (c1_of(n - 1) - c1_of(n)) / (vhi - vlo);
        c2 = c2_of(n) + (v - vlo) * (c2_of(n - 1) - c2_of(n)) / (vhi - vlo);
    }
    const float h1 = alpha0 >= 45.0f ? G : H, h2 = alpha0 >= 45.0f ? H : G;
    JV[1] = c1 * HV[7] / (h1 * kz * S) * b;
    JV[2] = c2 * HV[7] / (h2 * kz * S) * b * q;
    // The values were computed as larger and smaller moment. One exchange undoes the sorting
    // above, the other turns directions steeper than 45 degrees to the other axis, and the two
    // cancel when both apply.
    if (o == 2) std::swap(JV[1], JV[2]);
    if (alpha0 > 45.0f) std::swap(JV[1], JV[2]);
}

// Decides between a concentrated strip under the column and a spread by eighths. An offset of more
// than 0.01 is enough by itself; for a centric column the open-joint class decides, and class 4
// gives no strip.
bool column_zone(bool Z, float D1, float D2, float W7, float W8) {
    if ((Z ? std::fabs(D2) : std::fabs(D1)) > 0.01f) return true;
    return Z ? W7 == 1.0f || W7 == 3.0f : W8 == 2.0f || W8 == 3.0f;
}

// Spreads the total reinforcement M over eight strips, 1 to 4 on the side O and 5 to 8 on the side
// P of the column axis. O + P is the full width. The returned code has 20 added for a column strip
// and 10 for eighths, on top of the reinforcement percentage.
Distribution distribute(bool zone, float O, float P, float M, float K, float F1, float E, float G, float H, int u) {
    Distribution r;
    auto& w = r.w;
    auto& d = r.d;
    float c1 = O, c2 = P;
    const float width = O + P, depth = (G + H) / 2.0f;
    if (zone) {
        // The edge strips get a tenth of M per eighth of the width: M = 20 on 4 m gives 2 / 0.5 =
        // 4 cm2/m.
        const float dout = 0.1f * M / (width / 8.0f);
        const float k2 = K / 2.0f;
        // Splits the side into a part under the column up to K/2, a part up to E and the edge.
        // With O = 1.5, K = 0.8 and E = 0.6 the widths are 0.4, 0.2 and 0.9, which add up to O.
        // The other side follows the same pattern outwards from strip 5.
        if (k2 > O || O <= E) {
            w[4] = O;
        } else if (k2 >= E) {
            w[4] = k2, w[1] = O - k2;
        } else {
            w[4] = k2, w[3] = E - k2, w[1] = O - E;
        }
        if (k2 >= P || E >= P) {
            w[5] = P;
        } else if (k2 >= E) {
            w[5] = k2, w[8] = P - k2;
        } else {
            w[5] = k2, w[6] = E - k2, w[8] = P - E;
        }
        // All of M goes into the inner strips; the edge reinforcement comes on top of it. With 20
        // cm2/m and a depth of 0.5 the code is 20.4, that is 0.4 percent.
        const float din = M / (w[3] + w[4] + w[5] + w[6]);
        for (int i : {1, 2, 7, 8}) d[i] = dout;
        for (int i = 3; i <= 6; ++i) d[i] = din;
        r.code = din / depth / 100.0f + 20.0f;
        c1 = w[4];
        c2 = w[5];
        io::write(u, "(4X,A15,1X,A8,F8.2)", {std::string("STUETZENBEREICH"), std::string("CM2/M"), r2(din)});
        io::write(u, "(4X,A15,1X,A8,F8.2)", {std::string("RANDBEREICH"), std::string("CM2/M"), r2(dout)});
    } else {
        if (K / 2.0f <= O) c1 = K / 2.0f;
        if (K / 2.0f <= P) c2 = K / 2.0f;
        int k = 4;
        for (float x = 0.5f; x <= 3.501f; x += 1.0f, --k) {
            // The density falls in a line from the middle to the edge with factors 1.405, 1.135,
            // 0.865 and 0.595. They add up to 4, so both halves together carry exactly M.
            float dk = M / width * (1.54f - 0.27f * x);
            // The area under that same line from the column axis out to c1, and likewise to c2.
            // Their sum over c1 + c2 is the mean reinforcement in the punching zone, from which
            // the code is formed.
            const float S1 = (1.54f - 1.08f * c1 / width) * c1 * M / width;
            const float S2 = (1.54f - 1.08f * c2 / width) * c2 * M / width;
            r.code = (S1 + S2) / (c1 + c2) / depth / 100.0f + 10.0f;
            // A column wider than 0.3 of the footing gets an even spread without the peak in the
            // middle.
            if (F1 / width > 0.3f) {
                dk = M / width;
                r.code = dk / depth / 100.0f + 10.0f;
            }
            d[9 - k] = d[k] = dk;
            w[9 - k] = w[k] = width / 8.0f;
        }
        io::write(u, "(4X,A23,F9.2,4X,F9.2,3X,F9.2,3X,F9.2)",
                  {std::string("BEW.PRO F.ACHTEL CM2/M "), d[4], d[3], d[2], d[1]});
        blank(u);
    }
    r.central = c1 + c2;
    return r;
}

namespace {

void Run::distribution(const Array1<float, 4>& JV, float W7, float W8) {
    const float B = o.B, B0 = o.B0, D1 = o.D1, D2 = o.D2, G = t.G, H = t.H;
    float Cmax = std::max(t.C1, t.C2), Cmin = std::min(t.C1, t.C2);
    // A long column counts with at most 1.5 times its short side. The diameter below is that of a
    // circle of equal area: 0.6 by 0.3 is cut to 0.45 by 0.3 and gives about 0.415.
    Cmax = std::min(Cmax, 1.5f * Cmin);
    const float DEQ = BV[68] < 0.5f ? 1.13f * std::sqrt(Cmax * Cmin) : t.C1;
    float K = (G + H) / 2.0f + DEQ;
    if (BV[5] == 3.0f && BV[62] != 1.0f) K = (G + H) / 2.0f - BV[56] + BV[100] + DEQ;
    Distribution z, y;
    for (int R = 1; R <= 2; ++R) {
        const bool Z = R == 1;
        io::write(u, Z ? "('    BEWEHRUNGSVERTEILUNG PARALLEL Z')" : "('    BEWEHRUNGSVERTEILUNG PARALLEL Y')");
        // O and P run from the column axis to the two edges, and the offset enters with opposite
        // signs because D1 and D2 are defined that way round.
        const float O = Z ? B / 2.0f - D2 : B0 / 2.0f + D1;
        const float P = Z ? B / 2.0f + D2 : B0 / 2.0f - D1;
        const float M = Z ? JV[4] : JV[3];
        const float F1 = Z ? t.C1 : t.C2;
        const float E = 1.5f * F1;
        if (std::fabs(D1) > 0.01f || std::fabs(D2) > 0.01f) io::write_list(u, {"9705 D1 D2 B0 B ", D1, D2, B0, B});
        if ((Z ? std::fabs(D2) : std::fabs(D1)) <= 0.01f)
            io::write_list(u, {"9900 R O P K ", R, O, P, K, " W7 W8 M ", W7, W8, M});
        const bool zone = column_zone(Z, D1, D2, W7, W8);
        Distribution d = distribute(zone, O, P, M, K, F1, E, G, H, u);
        if (zone) ERGV(Z ? 3 : 4, 43) = 1.0f;
        for (int i = 1; i <= 8; ++i) {
            (Z ? s.BERZRI : s.BERYRI)[i] = d.w[i];
            (Z ? s.BEWZRI : s.BEWYRI)[i] = d.d[i];
        }
        (Z ? z : y) = d;
    }
    s.SCHUBB = 0.0f;
    // For each pair the Z value is put first and the Y value second; the order on FU1 has to stay.
    set_word_pointer(kFu1, 27);
    L44put(kFu1, z.code);
    L44put(kFu1, y.code);
    set_word_pointer(kFu1, 50);
    L44put(kFu1, z.central);
    L44put(kFu1, y.central);
}

// KOE as the 14-value records of the socket and moment-share routines (direction 1 in
// 1..7) and back.
Array1<float, 14> record_of(const Array2<float, 7, 2>& K) {
    Array1<float, 14> r{};
    for (int i = 1; i <= 7; ++i) r[i] = K(i, 1), r[7 + i] = K(i, 2);
    return r;
}
void take_record(Array2<float, 7, 2>& K, const Array1<float, 14>& r) {
    for (int i = 1; i <= 7; ++i) K(i, 1) = r[i], K(i, 2) = r[7 + i];
}

// Must run after the load case loop, since it merges impact results into the KOE values found
// there, and before design() tests K1 for the last time, since a failed impact face sets it.
void Run::socket_and_impact() {
    int status = 0;
    auto& KOE = s.KOE;
    if (BV[5] >= 1.5f && BV[5] <= 3.5f) {
        Koecherwerte R = record_of(KOE);
        fu271(BV, R, ERGV);
        take_record(KOE, R);
        fun280(u, status, R);
    }
    if (BV[5] >= 3.5f) fun278(record_of(KOE), u, status, BV[5]);
    if (BV[5] >= 1.5f && BV[26] >= 0.5f) {
        if (BV[5] <= 3.5f) {
            Koecherwerte A{};
            Koekraf(1.0f, BV[36], BV[64], BV[65], BV[66], BV[67], BV[2], BV[9], BV[39], BV[55], BV[56], BV[57],
                    BV[58], BV[59], BV[60], BV[61], BV[100], A, 2, BV[5]);
            for (int i = 1; i <= 4; ++i) ERGV(i, 83) = A[i], ERGV(i, 81) = A[7 + i];
            for (int i = 1; i <= 2; ++i) ERGV(i, 84) = A[4 + i], ERGV(i, 82) = A[11 + i];
            fun216(u, status, A);
            Koecherwerte R = record_of(KOE);
            Ergmax(R, A);
            take_record(KOE, R);
        } else {
            Anteilwerte A{};
            A[6] = KOE(6, 1), A[7] = KOE(7, 1), A[13] = KOE(6, 2), A[14] = KOE(7, 2);
            int flag = 0;
            fun281(BV, u, flag, A);
            ERGV(1, 50) = A[11], ERGV(2, 50) = A[12], ERGV(3, 50) = A[4], ERGV(4, 50) = A[5];
            ERGV(1, 51) = A[10], ERGV(2, 51) = A[3];
            // KOE keeps the larger value of the load cases and the impact, so the impact never
            // lowers the reinforcement. A follows the 14-value layout: 1 to 7 for direction 1, 8
            // to 14 for direction 2.
            KOE(4, 1) = std::max(KOE(4, 1), A[4]);
            KOE(4, 2) = std::max(KOE(4, 2), A[11]);
            KOE(5, 1) = std::max(KOE(5, 1), A[5]);
            KOE(5, 2) = std::max(KOE(5, 2), A[12]);
            // An impact face that could not be designed fails the bending design.
            if (flag == 1) t.K1 = 1.0f;
        }
    }
}

// Designs the bending reinforcement from the records on FU1 and the main moments on FU2. The sizes
// are read back from FU1, while SIGV, SG, NV, MY0 and MZ0 come from the State that stability()
// filled. The largest reinforcement of the load cases is then distributed over the strips.
Next Run::design() {
    PositionRecord p;
    set_word_pointer(kFu1, kFu1PositionWord);
    Fules19(p, kFu1);
    t.NLF = p.N3;
    o.B = p.B, o.B0 = p.B0, t.G = p.G, t.H = p.H, t.DH = p.D, t.C1 = p.U, t.C2 = p.V;
    o.D1 = p.D1, o.D2 = p.D2, t.f = {p.R, p.B3, p.B4, p.S, p.B2}, t.A0 = p.A0;
    t.K1 = 0.0f;
    Array1<float, 10> HV{};
    Array1<float, 4> JV{}, YV{};
    float W1 = 0, W2 = 0, W7 = 0, W8 = 0;
    t.W0 = 0.0f;
    bool marked = false;
    int last = 1;
    for (float J = 1.0f; t.NLF + 0.001f >= J; J += 1.0f) {
        const int LF = static_cast<int>(std::lround(J));
        if (LF > 4) break;
        last = LF;
        LoadCaseRecord r;
        set_word_pointer(kFu1, fu1_load_case_word(LF));
        Fules21(r, kFu1);
        // phi1 is the main direction and phi2 the one at right angles to it. The 1e-5 avoids a
        // division by zero for E3 = 0, where phi2 comes out at practically -90 degrees.
        const float phi1 = std::atan(r.E3), phi2 = std::atan(-1.0f / (r.E3 + 1e-5f));
        int found = outline_crossings(phi1, r.P, r.L, r.W, r.Q, HV[1], HV[2]);
        HV[3] = std::fabs(HV[1]) + std::fabs(HV[2]);
        io::write_list(kTraceF, {"FU27 3200 HV(1-2) R5 ", HV[1], HV[2], found});
        io::write_list(kTraceF, {"FU27 3200 K O ", std::cos(phi1), std::sin(phi1)});
        found = outline_crossings(phi2, r.P, r.L, r.W, r.Q, HV[1], HV[2]);
        HV[4] = std::fabs(HV[1]) + std::fabs(HV[2]);
        io::write_list(kTraceF, {"FU27 3250 HV(1-2) R5 ", HV[1], HV[2], found});
        io::write_list(kTraceF, {"FU27 3250 K O ", std::cos(phi2), std::sin(phi2)});
        HV[5] = t.A0;
        float fu2_k3 = 0.0f;
        set_word_pointer(kFu2, fu2_load_case_word(LF));
        L44get(kFu2, YV[1]);
        L44get(kFu2, YV[2]);
        set_word_pointer(kFu2, fu2_load_case_word(LF) + 8);
        L44get(kFu2, fu2_k3);
        // The total moments become moments per metre of the section they act on: 300 kNm on a
        // length of 3.0 m are 100 kNm/m.
        HV[6] = YV[1] / HV[3];
        HV[7] = YV[2] / HV[4];
        io::write_list(kTraceF, {"FU27 3252 YV(1-2) R ", YV[1], YV[2], t.f.R});
        // Relates the moment to depth squared and concrete value. With A0 = 0.5 and R = 2 the
        // factor is 0.0304, so 5 per metre gives 0.152 and passes, while 7 gives 0.213 and exceeds
        // the limit of 0.193.
        const float E = 1.52f / (HV[5] * HV[5] * t.f.R * 100.0f);
        float E1 = E * HV[6], E2 = E * HV[7];
        io::write_list(kTraceF, {"FU27 3255 E R E1 E2 ", E, t.f.R, E1, E2});
        io::write_list(kTraceF, {"FU27 3255 HV(3 4 5 6 7) ", HV[3], HV[4], HV[5], HV[6], HV[7]});
        ERGV(LF, 32) = YV[1];
        ERGV(LF, 31) = YV[2];
        io::write_list(u, {"2050 YV(1) YV(2) ", YV[1], YV[2]});
        // YV[3] and YV[4] collect the largest moments, with their load case and open-joint class;
        // at equal moments the later load case wins. W7 and W8 later decide about the column
        // strip.
        if (YV[1] >= YV[3]) YV[3] = YV[1], W1 = static_cast<float>(LF), W7 = r.K3;
        if (YV[2] >= YV[4]) YV[4] = YV[2], W2 = static_cast<float>(LF), W8 = r.K3;
        const float force = s.total_loads[LF];
        if (force < 0.0f) ERGV(LF, 95) = 1.0f;
        if (fu2_k3 == -1.0f) {
            // The main moments of this load case were not found: it is not designed.
            io::write_list(u, {"3256 KEINE HAUPTMOMENTE IM LASTFALL ", LF});
            ERGV(LF, 41) = ERGV(LF, 42) = 0.0f;
            marked = true;
        } else if (t.SIGV[LF] - t.SG >= 0.0f && force >= 0.0f) {
            const auto trace = [&] {
                io::write_list(kTraceF, {"1500 E1 E2 E3 K1 PI G H S ", E1, E2, r.E3, t.K1, kPi, t.G, t.H, t.f.S});
                io::write_list(kTraceF, {"1500 HV(1 2 3 4) ", HV[1], HV[2], HV[3], HV[4]});
                io::write_list(kTraceF, {"1500 HV(5 6 7 8) ", HV[5], HV[6], HV[7], HV[8]});
                io::write_list(kTraceF, {"1500 HV(9 10) ", HV[9], HV[10]});
                io::write_list(kTraceF, {"1500 YV(1 2 3 4) ", YV[1], YV[2], YV[3], YV[4]});
                io::write_list(kTraceF, {"1500 JV(1 2 3 4) ", JV[1], JV[2], JV[3], JV[4]});
            };
            trace();
            // Without main moments there is nothing to design (their ratio would be 0/0).
            if (YV[1] == 0.0f && YV[2] == 0.0f) JV[1] = JV[2] = 0.0f;
            else Fun270(HV, JV, E1, E2, r.E3, t.K1, kPi, t.G, t.H, t.f.S);
            trace();
            ERGV(LF, 41) = E1 > 0.193f ? 0.0f : 1.0f;
            ERGV(LF, 42) = E2 > 0.193f ? 0.0f : 1.0f;
            s.SW1 = E1 > 0.193f || E2 > 0.193f ? 0 : 1;
        }
        ERGV(LF, 35) = JV[2];
        ERGV(LF, 36) = JV[1];
        if (BV[5] > 3.5f) {
            float MA = 0, MB = 0;
            Anteilwerte S = record_of(s.KOE);
            // Places 35 and 36 were filled before this call and 37 and 38 after it, so the results
            // show JV on both sides of the moment share.
            const int flag = fu277(BV, S, t.MZ0[LF], t.MY0[LF], t.NV[LF], JV[1], JV[2], 1.0f, MA, MB);
            take_record(s.KOE, S);
            const auto& K = s.KOE;
            ERGV(LF, 33) = MA, ERGV(LF, 34) = MB, ERGV(LF, 37) = JV[2], ERGV(LF, 38) = JV[1];
            ERGV(LF, 44) = K(4, 2), ERGV(LF, 45) = K(5, 2), ERGV(LF, 46) = K(4, 1), ERGV(LF, 47) = K(5, 1);
            ERGV(1, 48) = K(6, 1), ERGV(2, 48) = K(6, 2), ERGV(3, 48) = K(7, 2), ERGV(4, 48) = K(7, 1);
            ERGV(LF, 49) = K(3, 2), ERGV(LF, 65) = K(3, 1);
            // A strip of the moment share that could not be designed fails the bending.
            if (flag == 1) {
                t.K1 = 1.0f;
                ERGV(LF, 41) = ERGV(LF, 42) = 0.0f;
            }
        }
        // The maxima for Z and Y may come from different load cases, and the footing is reinforced
        // for both.
        if (JV[1] >= JV[3]) JV[3] = JV[1];
        if (JV[2] >= JV[4]) JV[4] = JV[2];
        // Stops at the first load case that fails, so that last names it in the message below.
        if (t.K1 == 1.0f) break;
    }
    pair(u, "HAUPTMOMENTE M XSI KNM ", r2(YV[3]), "HAUPTMOMENTE M ETA KNM ", r2(YV[4]));
    if (t.K1 != 0.0f) {
        blank(u);
        io::write(u, "('    BEZ.MOMENT > .193 IM LASTFALL',               ':',I3)", {last});
    } else {
        pair(u, "HAUPTMOM.AUS LASTFALL  ", r2(W1), "HAUPTMOM.AUS LASTFALL  ", r2(W2));
        blank(u);
        io::write(u, "('    BEMESSUNG PARALLEL',11X,'Z',36X,'Y')");
        blank(u);
        const char* label = BV[5] > 3.5f ? "NORMALKR.-ANTEIL  CM2  " : "GESAMTBEWEHRUNG   CM2  ";
        pair(u, label, r2(JV[4]), label, r2(JV[3]));
        s.SW1 = 1;
        blank(u);
        distribution(JV, W7, W8);
    }
    // A load case without main moments was not designed, so the passed mark just set for the
    // others is withdrawn.
    if (marked) s.SW1 = 0;
    socket_and_impact();
    // Zero is written before any of the exits below, so that the next opening starts with the
    // stability pass and does not repeat the design.
    set_word_pointer(kFu1, kFu1StateWord);
    L44put(kFu1, 0.0f);
    if (t.K1 == 1.0f) return dimensions(2);
    // Column sides up to a ratio of 5 go on to FU31 for punching. A wall-like column such as 1.5
    // by 0.2 gives 7.5 and gets the note that a separate punching check is needed.
    const float T = BV[9] / BV[39];
    if (0.2f <= T && T <= 5.0f) {
        close_files();
        s.Teilcode = "FU31 ";
        s.SW2 = 0;
        return Next::Return;
    }
    s.SW1 = 1;
    blank(u);
    io::write(u, "('    GESONDERTER DURCHSTANZNACHWEIS WEGEN',        ' WANDSCHEIBE ERFORDERLICH')");
    ERGV(2, 63) = 1.0f;
    s.SW2 = 0;
    return fu9();
}

}  // namespace

// Puts back the starting values of everything kept between calls, including the remembered dialog
// heading and the load case arrays.
void reset_sokl27() { state() = State{}; }

// Repeats opening and pass until a step returns. Restarts after new dimensions stay in the inner
// loop with the files open; Reopen goes round the outer loop, because after_last() has closed
// them.
void Sokl27(int protocol_unit, RunControl& s) {
    Run r(protocol_unit, s);
    for (;;) {
        r.opening();
        Next n = r.t.W0 == 1.0f ? r.design() : r.t.W0 == 2.0f ? r.dimensions(1) : Next::Stability;
        while (n == Next::Stability) n = r.stability();
        if (n == Next::Reopen) continue;
        break;
    }
    io::close(kTraceF);
}

}  // namespace orv::footing
