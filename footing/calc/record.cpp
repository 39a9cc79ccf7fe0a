// The calculation record in ARB1 and the load takeover that writes it.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "footing/input/values.h"
#include "masklib/services/early_end.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

constexpr std::string_view kArb1 = "arb1";

RemarkBox& remark_box() {
    static RemarkBox b;
    return b;
}

void open_arb1(int access) {
    int istat = 0;
    Openan(kWorkUnit, istat, 4, kArb1, kUnknown, kUnformatted, access, access == kDirect ? kPageBytes : 0,
           kWorkSlot);
}

// A count word of the record as the store's word number, bounded.
int nint_bounded(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6f, 1.0e6f)));
}

// One load component of the takeover: its table, the eccentricity kinds that take it,
// its slot for the n-th of cases 1-4 (base + n) and for case 5 (0: not taken), and its
// sign.
struct Component {
    int k;
    int min_kind;  // taken when IFDM1(30) >= min_kind
    int base;
    int impact;
    float sign;
    const char* name;
};
constexpr Component kComponents[] = {
    {1, 1, 9, 36, 1.0f, "Vertikallast"},
    {2, 2, 13, 67, 1.0f, "Horizontallast 1. Richtung"},
    {4, 2, 17, 64, -1.0f, "Moment 1. Richtung"},
    {5, 3, 21, 65, 1.0f, "Moment 2. Richtung"},
    {3, 3, 39, 66, 1.0f, "Horizontallast 2. Richtung"},
    {6, 2, 50, 0, -1.0f, "Zusatzmoment 1. Richtung"},
    {7, 3, 116, 0, 1.0f, "Zusatzmoment 2. Richtung"},
};
const Component& component(int k) {
    for (const Component& c : kComponents)
        if (c.k == k) return c;
    return kComponents[0];
}

// The value of component k of load case c as the load transfer gives it now; false
// (after the message and the early end) when the transfer cannot deliver it.
bool taken_value(int c, int k, bool sum_mode, float& out) {
    const double table = fdmlst().tabelle(k)(kLastZeilen, c);
    double value = table;
    int status = 0;
    if (sum_mode) {
        double sum = 0.0;
        Lwsum(c, k, sum);
        value = table + sum;
    } else if (Lwkind(c, kLastZeilen, k) != 0) {
        status = Lwvalue(value, c, kLastZeilen, k);
    }
    // A value of kNotAvailable and more, one beyond the REAL range or no number at all
    // would pass as an infinite load; the check comes before any sign is turned.
    if (status != 0 || !(std::abs(value) <= FLT_MAX) || std::abs(value) >= kNotAvailable) {
        remark("  Last nicht verf\x81gbar: Lastfall " + std::to_string(c) + ", " + component(k).name +
               " (Spalte " + std::to_string(k) + ") !  ");
        early_end("", true);
        return false;
    }
    out = static_cast<float>(value) * component(k).sign;
    return true;
}

}  // namespace

std::array<char, 80>& record_text() {
    static std::array<char, 80> t{};
    return t;
}

void set_remark_box(RemarkBox box) { remark_box() = std::move(box); }

void remark(std::string_view text) {
    if (remark_box()) {
        remark_box()(text);
        return;
    }
    ui::message_box(ui::frame_window(), win::oem_to_utf8(std::string(text)), "Bemerkung",
                    win::MB_OK | win::MB_ICONWARNING);
}

void Fundl(int unit, int& /*status*/, float& ANZZ, float& ANZST, Array1<float, 120>& BV,
           std::array<char, 16>& name, float& VERSIO) {
    set_word_pointer(unit, 1);
    L44get(unit, ANZZ);
    L44get(unit, ANZST);
    L44get(unit, VERSIO);
    for (int i = 1; i <= 120; ++i) L44get(unit, BV[i]);
    set_word_pointer(unit, 124);
    std::string text;
    L44gtx(16, unit, text);
    std::copy_n(text.data(), 16, name.data());
}

void Funds(int unit, int& /*status*/, float ANZZ, float ANZST, const Array1<float, 120>& BV,
           std::string_view name, float VERSIO) {
    set_word_pointer(unit, 1);
    L44put(unit, ANZZ);
    L44put(unit, ANZST);
    L44put(unit, VERSIO);
    for (int i = 1; i <= 120; ++i) L44put(unit, BV[i]);
    set_word_pointer(unit, nint_bounded(ANZZ) + 4);
    L44ptx(16, unit, name.substr(0, std::min<std::size_t>(16, name.size())));
}

bool Sch_aend() {
    open_arb1(kDirect);
    float anzz = 0, anzst = 0, versio = 0;
    Array1<float, 120> bv{};
    std::array<char, 16> name{};
    int status = 0;
    Fundl(kWorkUnit, status, anzz, anzst, bv, name, versio);
    std::copy(name.begin(), name.end(), record_text().begin());
    io::close(kWorkUnit);
    fdmlst().BV = bv;
    Bvtoih();
    open_arb1(kSequential);
    const int st = Fund_s(kWorkUnit);
    const std::string file = io::unit_name(kWorkUnit);
    const io::IoResult r = io::close(kWorkUnit);
    if (st != 0) return false;  // reported by the writer
    if (!r.ok()) {
        kernutil::Error_Message("Die Positionsdaten k\x94nnen nicht in " + file + " gespeichert werden: " +
                                r.message());
        return false;
    }
    return true;
}

void Sch_arb1(int& status) {
    open_arb1(kSequential);
    const int read = Fund_l(kWorkUnit);
    io::close(kWorkUnit);
    if (read != kFundGelesen) {
        early_end("", true);  // the reader has named the file
        return;
    }
    open_arb1(kDirect);
    Lwinit(1, 5, 11, 7);

    const FUNDIH& f = fundih();
    Array1<float, 120>& BV = fdmlst().BV;
    const int kind = f.IFDM1[30];
    static constexpr int kOrder[] = {1, 2, 4, 5, 3, 6, 7};
    int n = 0;
    for (int c = 1; c <= 4; ++c) {
        if (f.IFDM1[19 + c] != 1) continue;
        ++n;
        const bool sum_mode = f.IFDM1[24 + c] == 1;
        for (int k : kOrder) {
            const Component& comp = component(k);
            if (kind < comp.min_kind) continue;
            float v = 0.0f;
            if (!taken_value(c, k, sum_mode, v)) return;
            BV[comp.base + n] = v;
        }
        if (BV[9 + n] < 0.00001f) {
            remark("  Vertikallast mu\xE1 gr\x94\xE1" "er als Null sein !  ");
            early_end("", true);
            return;
        }
    }
    if (f.IFDM1[1] != 1 && f.IFDM1[1] != 5 && f.IFDM1[24] == 1) {
        const bool sum_mode = f.IFDM1[29] == 1;
        for (int k : {1, 4, 5, 3, 2}) {
            const Component& comp = component(k);
            if (kind < comp.min_kind) continue;
            float v = 0.0f;
            if (!taken_value(5, k, sum_mode, v)) return;
            BV[comp.impact] = v;
        }
        if (BV[36] < 0.00001f) {
            remark("  Vertikallast mu\xE1 gr\x94\xE1" "er Null als sein !  ");
            early_end("", true);
            return;
        }
    }
    Lwfree();
    Funds(kWorkUnit, status, kAnzz, kAnzst, BV, std::string_view(record_text().data(), 16), kVersio);
    L44fls();
    int st = 0;
    Closan(kWorkUnit, st);
    if (st != 0) early_end("", true);  // the close has named the file
}

}  // namespace orv::footing
