/*
 * Puts a path slot's folder in front of a bare name and opens, deletes or queries the resulting
 * file, with small name and text helpers beside it. Openan works in a fixed order: slot check,
 * length check, deletion, inquiry, then the open itself. Failures go through report_open_failure,
 * which shows the message and chains to the end, while bad arguments go to wrong_call. The hook
 * and the listing unit sit in function-local statics that outlive the calls. Code after a report
 * still returns properly, because a replaced end routine comes back to it.
 */
#include "masklib/services/openan.h"

#include "outside/kernutil.h"
#include "platform/base/text.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/fileops.h"

#include <algorithm>

namespace orv::mask {

namespace {

WrongCallHook& wrong_call_hook() {
    static WrongCallHook h;
    return h;
}
int& listing_unit() {
    static int u = 0;
    return u;
}

// Reports a failed open unless it is the last-position file refused with 6414; answers
// whether it reported (the program then ends).
bool report_open_failure(const std::string& bare, const std::string& full, int iostat,
                         int& istat) {
    // The entry value of istat plays no part here: a name starting with LPOSN and the
    // access-denied status are enough. Other failures leave istat untouched, so after a replaced
    // end routine it can still be 0 without an open file.
    if (bare.rfind("LPOSN", 0) == 0 && iostat == io::IOS_ACCESS_DENIED) {
        istat = io::IOS_ACCESS_DENIED;
        return false;
    }
    kernutil::Error_Message_Openan(full, iostat);
    Chaiet("ENDE ");
    return true;
}

}  // namespace

void set_wrong_call_hook(WrongCallHook hook) { wrong_call_hook() = std::move(hook); }

void wrong_call(std::string_view message) {
    // A hook that is set replaces both the message and the end of the program, so control returns
    // to the caller, which must then leave without using the bad argument.
    if (wrong_call_hook()) {
        wrong_call_hook()(message);
        return;
    }
    // Shown and ended on the program thread, through the program's own end: the window
    // thread may be painting, and the units still hold what the program wrote.
    kernutil::Error_Message(message);
    end_program(1);
}

void Openan(int unit, int& istat, int n, std::string_view name, int status, int form,
            int access, int recl, int slot, int /*spare*/) {
    // The request for the quiet case has to be saved here, because istat is set to 0 before the
    // missing file is dealt with.
    const int entry = istat;
    std::string bare(name.substr(0, static_cast<std::size_t>(std::clamp(n, 0, 80))));
    bare.resize(80, ' ');

    if (slot < 0 || slot > io::kPathSlots) {
        wrong_call("*F*OPENAN: Pfadnummer " + std::to_string(slot) + " (" + trim_right(bare) + ")");
        return;
    }
    std::string full = io::slot_path(slot);
    full += bare.substr(0, static_cast<std::size_t>(std::clamp(n, 0, 80)));
    // Trimming comes before the length check, so the blanks that pad the name to 80 characters do
    // not count towards kMaxFullName.
    full = trim_right(full);

    if (static_cast<int>(full.size()) > kMaxFullName) {
        // Cutting would open or delete another file than the one meant.
        if (status == kDelete) return;
        report_open_failure(bare, full, io::IOS_NAME_TOO_LONG, istat);
        return;
    }

    // Deletion comes before the inquiry because the name may be a pattern. Its result is not
    // passed on, and istat keeps its entry value.
    if (status == kDelete) {
        win::delete_matching(full);
        return;
    }

    const io::Inquiry q = io::inquire(full);
    if (status == kExists) {
        istat = q.exists ? 1 : 0;
        return;
    }
    istat = 0;
    if (q.status == io::IOS_DRIVE_NOT_READY && status == kOld && entry == -1) {
        // A drive that is not there holds no file: the quiet case of a missing one.
        istat = 1;
        return;
    }
    if (q.status != io::IOS_OK) {
        report_open_failure(bare, full, q.status, istat);
        return;
    }
    // A missing file goes on to the open only for the codes that may create it. An existing file
    // asked for as new also goes there, and the refusal then comes from io::open with its own
    // status.
    if (q.exists || status == kNew || status == kUnknown) {
        io::OpenSpec how;
        switch (status) {
            case kNew: how.status = io::Status::New; break;
            case kOld: how.status = io::Status::Old; break;
            default: how.status = io::Status::Unknown; break;
        }
        how.form = form == kUnformatted ? io::Form::Unformatted : io::Form::Formatted;
        switch (access) {
            case kDirect: how.access = io::Access::Direct; how.recl = recl; break;
            case kSequential: how.access = io::Access::Sequential; break;
            case kAppend: how.access = io::Access::Append; break;
            default: return;
        }
        const io::IoResult r = io::open(unit, full, how);
        if (r.ok()) return;
        report_open_failure(bare, full, r.status, istat);
        return;
    }
    // A missing file asked for as "OLD".
    istat = 1;
    if (entry == -1) return;
    // Status 0 goes with the message because the inquiry itself succeeded; the file simply does
    // not exist.
    report_open_failure(bare, full, 0, istat);
}

void Closan(int unit, int& istat) {
    // The file is written at the close: a full disk or a refused folder shows only here.
    const io::IoResult r = io::close(unit);
    istat = r.status;
    if (!r.ok()) kernutil::Error_Message_Openan(r.file, r.status);
}

void Closun(int unit, int& istat) { Closan(unit, istat); }

void Posnsr(int number, int code, std::string& name) {
    if (number < 0 || number > 9999 || code < 0 || code > 999) {
        // A name with "*" in it would make a later wildcard delete take every
        // position's files.
        wrong_call("*F*POSNSR: position " + std::to_string(number) + ", file code " +
                   std::to_string(code));
        name.assign(14, ' ');
        return;
    }
    std::string out(14, ' ');
    // Number 12 with code 7 gives "dat0012.007", 11 characters, and the preset blanks fill it up
    // to 14.
    io::write_internal(out, "('dat',I4.4,'.',I3.3)", {number, code});
    out.resize(14, ' ');
    name = out;
}

void Substr(std::string& target, int q, int r, std::string_view source, int s, int t) {
    if (q < 1 || r < q) return;
    if (static_cast<int>(target.size()) < r) target.resize(static_cast<std::size_t>(r), ' ');
    // k runs through the source in step with i and yields blanks outside s..t or past the source's
    // end. With q=3, r=6, s=2, t=3, target places 3 and 4 take source places 2 and 3, and places 5
    // and 6 become blank.
    int k = s;
    for (int i = q; i <= r; ++i, ++k) {
        const bool from_source = k >= 1 && k <= t && k <= static_cast<int>(source.size());
        target[static_cast<std::size_t>(i - 1)] =
            from_source ? source[static_cast<std::size_t>(k - 1)] : ' ';
    }
}

int Fstctl(std::string_view text, int n) {
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = 1; i <= m; ++i) {
        // The cast keeps codes above 127 positive; with a signed char they would all compare as
        // below 32.
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]);
        if (c < 32 || c > 253) return i;
    }
    return 0;
}

int wildcard(int length, std::string_view text, std::string_view pattern) {
    auto trimmed = [](std::string_view s, std::size_t limit) {
        s = s.substr(0, std::min(s.size(), limit));
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    const std::string_view t =
        trimmed(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)))), 20);
    std::string_view p = trimmed(pattern, 20);

    bool star_aside = false;
    // A trailing star is taken off and remembered, as it only means that leftover text is allowed.
    // A pattern of one star is then empty and matches even an empty text.
    if (!p.empty() && p.back() == '*') {
        star_aside = true;
        p.remove_suffix(1);
    }
    if (p.empty()) return 1;

    const int tl = static_cast<int>(t.size());
    const int pl = static_cast<int>(p.size());
    auto T = [&](int i) { return t[static_cast<std::size_t>(i - 1)]; };
    auto P = [&](int j) { return p[static_cast<std::size_t>(j - 1)]; };
    auto run_at = [&](int i, int j0, int k) {
        if (i < 1 || i + k - 1 > tl) return false;
        for (int m = 0; m < k; ++m)
            if (T(i + m) != P(j0 + m)) return false;
        return true;
    };

    int i = 1, j = 1;
    for (;;) {
        if (i > tl) return j > pl ? 1 : 0;
        if (j > pl) return star_aside ? 1 : 0;
        if (P(j) == '*') {
            // k counts the plain characters between this star and the next wildcard. It is 0 for a
            // star directly before "?", which then takes no text.
            int k = 0;
            while (j + 1 + k <= pl && P(j + 1 + k) != '*' && P(j + 1 + k) != '?') ++k;
            if (j + k == pl && !star_aside) {
                // The last run must end where the text ends, so it is placed from the back:
                // "*.DAT" against "PLAN.DAT" has k=4 and tl=8, so i becomes 5.
                i = tl - k + 1;
                if (!run_at(i, j + 1, k)) return 0;
            } else {
                while (!run_at(i, j + 1, k)) {
                    ++i;
                    if (i + k - 1 > tl) return 0;
                }
            }
            // Together with the shared step below, this moves i just past the run and j past the
            // star and its run.
            i += k - 1;
            j += k;
        } else if (P(j) != '?' && P(j) != T(i)) {
            return 0;
        }
        ++i;
        ++j;
    }
}

int current_listing_unit() { return listing_unit(); }
void set_current_listing_unit(int unit) { listing_unit() = unit; }

void Fnwz7(int n, std::string_view text) {
    // A text shorter than n is filled with blanks, so the line has exactly n characters, limited
    // to 0 to 80.
    std::string line(text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, 80))));
    if (static_cast<int>(line.size()) < std::clamp(n, 0, 80))
        line.resize(static_cast<std::size_t>(std::clamp(n, 0, 80)), ' ');
    io::write(listing_unit(), "(80A1)", {io::chars(line)});
}

}  // namespace orv::mask
