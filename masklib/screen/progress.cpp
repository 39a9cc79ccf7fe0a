/*
 * Draws a window with two action lines and, for a batch, a progress bar. Berwin reads the batch
 * list once into the static state and hands its count to Stapaus, which decides by that count how
 * much it draws; Berwi0 hands over 0 and gets the two lines alone. The percentage is not worked
 * out again after the first Berwin.
 */
#include "masklib/screen/progress.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/screen.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::mask {

namespace {

constexpr int kStapRecord = 36;
constexpr int kStapRecords = 60;
const std::string kFreeName(16, 'x');

std::string boxed(std::string_view text, std::size_t n) {
    std::string s = " " + std::string(text.substr(0, std::min(text.size(), n)));
    s.resize(n + 1, ' ');
    return s + " ";
}

// Stops at the first record that fails or is shorter than 29 bytes, because bytes 26 to 29 are
// compared below. With 4 used records, 3 of them non-blank there, percent is (3 - 1) * 100 / 4 =
// 50; with none, the -25 is clamped to 0.
void read_batch_list(ProgressState& s) {
    int istat = 0;
    Openan(kStapUnit, istat, 4, "stap", kOld, kUnformatted, kDirect, kStapRecord, 4);
    int count = 0, done = 0;
    for (int rec = 1; rec <= kStapRecords; ++rec) {
        std::string r;
        if (!io::read_record(kStapUnit, rec, r).ok() || r.size() < 29) break;
        if (r.compare(0, 16, kFreeName) == 0) continue;
        ++count;
        if (r.compare(25, 4, "    ") != 0) ++done;
    }
    io::close(kStapUnit);
    s.count = count;
    // A list without used records shows no progress (and divides by nothing).
    s.percent = count > 0 ? std::clamp(static_cast<int>((done - 1) * 100.0 / count), 0, 100) : 0;
}

}  // namespace

ProgressState& progress_state() {
    static ProgressState s;
    return s;
}

void Berwin(std::string_view line1, std::string_view line2) {
    ProgressState& s = progress_state();
    if (s.first_call == 0) {
        s.first_call = 1;
        read_batch_list(s);
    }
    s.name = compos().name;
    Stapaus(line1, line2, s.count);
}

void Berwi0(std::string_view line1, std::string_view line2) { Stapaus(line1, line2, 0); }

void Stapaus(std::string_view line1, std::string_view line2, int count) {
    ProgressState& s = progress_state();
    const bool plan = orv_pos().plan_mode != 0;
    if (count != 0) {
        if (count > 0) {
            Lmfens(5, 19, 8, 42);
            Lmprin(17, 18, 34, 6, 12, " BERECHNUNG ", 3);
            Lmphel(6, 34, 1, 12, 1);
            Fnw(21, 8, 8, plan ? "Plan Nr." : "Position");
            Fnw(21, 10, 8, "Aktion  ");
        }
        Lmtief(8, 32, 18, boxed(s.name.view(), 16));
    }
    s.line1 = Chars<25>(line1);
    s.line2 = Chars<25>(line2);
    Lmtief(10, 32, 27, boxed(s.line1.view(), 25));
    Lmtief(11, 32, 27, boxed(s.line2.view(), 25));
    // A single position, or the two lines alone, gets no bar.
    if (std::abs(count) <= 1) return;
    if (count > 0) {
        Lmfens(15, 9, 5, 62);
        Lmprin(17, 18, 29, 16, 23, plan ? " Berechnete Plan Nr.   " : " Berechnete Positionen ", 3);
        Lmphel(16, 29, 1, 23, 1);
        Fnw(11, 18, 58, "0%                                                    100%");
        Lmtief(18, 14, 50, std::string(50, ' '));
    }
    const int cells = s.percent * 50 / 100;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(14, cells, x1, x2, 18, y1, y2);
    // A very small share would give a line of no length, so the bar is at least the three pixels
    // x1 + 1 to x1 + 3.
    if (x1 + 1 >= x2 - 3) x2 = x1 + 6;
    for (int d = 10; d >= 3; --d) Lmline(x1 + 1, y2 - d, x2 - 3, y2 - d, 11, 1);
}

}  // namespace orv::mask
