#include "masklib/screen/masks.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace orv::mask {

namespace {

using Line = Chars<kMaskLineWidth>;
using LineBuffer = Array1<Line, kMaskLines>;

// The block line buffer: lines beyond a block's own keep what earlier blocks left.
LineBuffer& line_buffer() {
    static LineBuffer b;
    return b;
}

ShowMetafileHook& show_metafile_hook() {
    static ShowMetafileHook h;
    return h;
}

// The listing's text lines of the mask read last are ours.
const bool g_listing_connected = [] {
    set_mask_text_reader([](int n) { return msktxt(n); });
    return true;
}();

std::string trimmed(std::string_view s) {
    std::size_t end = s.find('\0');
    if (end != std::string_view::npos) s = s.substr(0, end);
    const std::size_t last = s.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1));
}

// s cut or blank-padded to n characters.
std::string fixed_width(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// The integer right-aligned in an "(Iw)" field ("*" when it does not fit).
std::string int_field(int value, int width) {
    std::string out;
    io::write_internal(out, "(I" + std::to_string(width) + ")", {value});
    return fixed_width(out, static_cast<std::size_t>(width));
}

void put(std::string& text, int column, std::string_view field) {
    std::copy(field.begin(), field.end(), text.begin() + (column - 1));
}

// Up to `count` blank-separated integers of the line; missing ones are 0. A token that
// is no integer answers IOS_BAD_DATA.
int integers(std::string_view line, std::int32_t* values, int count) {
    std::fill(values, values + count, 0);
    int k = 0;
    std::size_t i = 0;
    while (k < count) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        std::string_view token = line.substr(i, j - i);
        if (!token.empty() && token.front() == '+') token.remove_prefix(1);
        std::int32_t v = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        if (token.empty() || ec != std::errc{} || end != token.data() + token.size()) return io::IOS_BAD_DATA;
        values[k++] = v;
        i = j;
    }
    return io::IOS_OK;
}

// Shows the error text in a box over the screen and waits for a key or click.
void error_box(const std::string& text) {
    Lmpaco(0);
    Lmphel(15, 13, 1, 56, 0);
    Lmprin(17, 18, 13, 15, 56, text, 1);
    Lmtama();
    Lmpaco(1);
}

// Reads one line of the mask file as "(A)" into 80 characters.
struct Reader {
    int lines = 0;  // lines read since the mask header
    int status = io::IOS_OK;
    std::string raw;

    bool next(Line& line) {
        status = io::read_record(kMaskUnit, raw).status;
        if (status != io::IOS_OK) return false;
        ++lines;
        line.assign(raw);
        return true;
    }
};

// Why a block cannot be taken as it stands; 0 when it can.
int block_fault(int kind, const Array1<std::int32_t, kMaskParameters>& p, int pulls) {
    switch (kind) {
        case 3:
            // The picture name lies in the 80 characters of the first line.
            if (p[4] > kMaskLineWidth) return kMaskBadBlock;
            break;
        case 5: {
            if (pulls >= kPullSlots) return kMaskBadBlock;
            const int start = p[6] / 100;
            const int length = p[6] - start * 100;
            if (length > 0 && (start < 1 || start + length - 1 > kMaskLineWidth)) return kMaskBadBlock;
            break;
        }
        case 6: {
            // The scroll-bar arithmetic of the table divides by the bar's inner height.
            int shown = p[5];
            int leading = 0, trailing = 0;
            if (shown >= 1000) { leading = 1; shown -= 1000; }
            if (shown >= 100) { trailing = 1; shown -= 100; }
            const int first = p[1] - leading + (p[3] == 0 ? 1 : 0);
            const int last = p[1] + p[3] + shown + trailing + 2;
            if (shown < 1 || last - first - 2 < 1) return kMaskBadBlock;
            break;
        }
        default: break;
    }
    return io::IOS_OK;
}

void show_message_box(std::string_view text) {
    ui::message_box(ui::frame_window(), win::oem_to_utf8(trimmed(text)), "Fehler", win::MB_OK | win::MB_ICONERROR);
}

void draw_texts(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b) {
    for (int k = 1; k <= p[3]; ++k) Fnw(p[2], p[1] + k - 1, p[4], b[k].view());
}

void draw_box(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b, bool as_message) {
    if (as_message) {
        const int n = std::clamp(p[4], 0, kMaskLineWidth);
        show_message_box(b[1].view().substr(0, static_cast<std::size_t>(n)));
        return;
    }
    const int fg = p[5] == 0 ? 17 : p[5];
    const int bg = p[6] == 0 ? 18 : p[6];
    Lmphel(p[1], p[2], p[3], p[4], 0);
    for (int k = 1; k <= p[3]; ++k) Lmprin(fg, bg, p[2], p[1] + k - 1, p[4], b[k].view(), 1);
    Lmphel(p[1], p[2], p[3], p[4], 1);
}

// Sets BCONF's picture window (values 6-9) from p6-p9 and writes the file back. The
// file is read anew first: writing back an image that was never loaded would blank it.
void set_picture_window(std::int32_t p6, std::int32_t p7, std::int32_t p8, std::int32_t p9) {
    int istat = 0;
    Lbconf(istat, kMaskBconfUnit);
    Lbcset(6, p7 + 1);
    Lbcset(7, p8 + 1);
    Lbcset(8, p9);
    Lbcset(9, p6 + 1);
    Sbconf(istat, kMaskBconfUnit);
}

void show_picture_name(const Line& line, int length) {
    const int n = std::clamp(length, 0, kMaskLineWidth);
    ShowMetafile(line.view().substr(0, static_cast<std::size_t>(n)));
}

void draw_picture(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b) {
    set_picture_window(p[6], p[7], p[8], p[9]);
    show_picture_name(b[1], p[4]);
}

using Frames = std::vector<std::array<std::int32_t, 10>>;

// The frame lines p1 + 1 to p3, all read before any is drawn: a damaged line draws none.
int read_frames(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b, Frames& frames) {
    frames.clear();
    for (int i = std::max(p[1], 0) + 1; i <= p[3]; ++i) {
        std::array<std::int32_t, 10> v{};
        if (const int s = integers(b[i].view(), v.data(), 10); s != io::IOS_OK) return s;
        // A frame line lies on the screen: its cells within 25 rows and 80 columns, its
        // offsets within the 640 x 350 design space, its colour one of the 19 slots.
        auto within = [](std::int32_t x, int lo, int hi) { return x >= lo && x <= hi; };
        if (!within(v[0], 1, 25) || !within(v[2], 1, 25) || !within(v[1], 1, 80) || !within(v[3], 1, 80) ||
            !within(v[4], -640, 640) || !within(v[6], -640, 640) || !within(v[5], -350, 350) ||
            !within(v[7], -350, 350) || !within(v[8], 1, 19))
            return kMaskBadBlock;
        frames.push_back(v);
    }
    return io::IOS_OK;
}

void draw_frames(const Frames& frames) {
    for (const auto& v : frames)
        Lmumra(v[0], v[1], v[2], v[3], Dosx(v[4]), Dosy(v[5]), Dosx(v[6]), Dosy(v[7]), v[8], v[9]);
}

void store_pull(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b) {
    RDPULL& r = rdpull_area();
    PullSlot& s = r.slot[++r.filled];
    s.row = p[1];
    s.column = p[2];
    s.entries = p[3];
    s.width = p[4];
    s.type = p[5];
    s.code_position = p[6];
    s.shown = p[7];
    s.line = b;
}

// The table frame routine reads its geometry from RDMSK: it gets this block's values
// even when the main block was read before it.
void draw_table(const Array1<std::int32_t, kMaskParameters>& p, const LineBuffer& b) {
    RDMSK& m = rdmsk_area();
    const RDMSK kept = m;
    m.p = p;
    m.line = b;
    Tabrah(0);
    m = kept;
}

// Reads the blocks of mask |number| up to its closing "#", each handed to `block` as it
// is read, so that what was read before a fault has been taken. 0 or the status.
int read_mask(int number, Reader& in, const std::function<void(const MaskFileBlock&)>& block) {
    const int wanted = std::abs(number);
    Line line;
    // Search the mask.
    for (;;) {
        if (!in.next(line)) return in.status;
        if (line(1) != '#') continue;
        if (!in.next(line)) return in.status;
        std::int32_t found = 0;
        if (const int s = io::read_internal(line.view().substr(0, 5), "(I5)", {found}); s != io::IOS_OK) return s;
        if (found == wanted) break;
    }
    in.lines = 0;

    MaskFileBlock b;
    // The block line buffer: lines beyond a block's own keep what earlier blocks left.
    b.line = line_buffer();
    int pulls = 0;
    for (;;) {
        if (!in.next(line)) return in.status;
        std::int32_t kind = 0;
        if (const int s = io::read_internal(line.view().substr(0, 5), "(I5)", {kind}); s != io::IOS_OK) return s;
        b.kind = kind;
        b.flag = line(6);

        if (!in.next(line)) return in.status;
        if (const int s = integers(line.view(), b.p.data(), kMaskParameters); s != io::IOS_OK) return s;
        b.p[3] = std::clamp(b.p[3], 0, kMaskLines);
        for (int k = 1; k <= b.p[3]; ++k) {
            if (!in.next(b.line[k])) return in.status;
            line_buffer()[k] = b.line[k];
        }
        if (const int s = block_fault(b.kind, b.p, pulls); s != io::IOS_OK) return s;
        Frames frames;
        if (b.kind == 4)
            if (const int s = read_frames(b.p, b.line, frames); s != io::IOS_OK) return s;
        if (b.kind == 5) ++pulls;
        block(b);

        if (!in.next(line)) return in.status;
        if (line(1) == '#') return io::IOS_OK;
    }
}

// Opens the mask file and reads mask |number| through `block`; a failure is shown by
// `shown` with its text. The answers of rdmsk.
int read_mask_file(std::string_view file, int number, const std::function<void(const MaskFileBlock&)>& block,
                   const std::function<void(const std::string&)>& shown) {
    const std::string name = trimmed(file.substr(0, std::min<std::size_t>(file.size(), 12)));
    int istat = 0;
    Openan(kMaskUnit, istat, static_cast<int>(name.size()), name, kOld, kFormatted, kSequential, 0, 0);
    // A failed open has been reported and ended the program, unless the end was replaced.
    if (!io::is_open(kMaskUnit)) return istat != 0 ? istat : io::IOS_NOT_FOUND;

    Reader in;
    const int status = read_mask(number, in, block);
    int answer = status;
    if (status == io::IOS_EOF) {
        answer = kMaskNotFound;
        shown(mask_not_found_text(name, std::abs(number)));
    } else if (status != io::IOS_OK) {
        shown(mask_read_error_text(name, std::abs(number), in.lines, status));
    }
    Closan(kMaskUnit, istat);
    return answer;
}

}  // namespace

RDMSK& rdmsk_area() {
    static RDMSK r;
    return r;
}

RDPULL& rdpull_area() {
    static RDPULL r;
    return r;
}

Ms0Limit& ms0_limit() {
    static Ms0Limit l;
    return l;
}

std::string mask_read_error_text(std::string_view file, int number, int lines, int status) {
    std::string t = " Lesefehler in ............ Nr.:..../... - ERROR= ..... ";
    put(t, 16, fixed_width(file, 12));
    put(t, 33, int_field(number, 4));
    put(t, 38, int_field(lines, 3));
    put(t, 51, int_field(status, 5));
    return t;
}

std::string mask_not_found_text(std::string_view file, int number) {
    std::string t = "    Maskennummer.... in ............ nicht gefunden!    ";
    put(t, 17, int_field(number, 4));
    put(t, 25, fixed_width(file, 12));
    return t;
}

int rdmsk(std::string_view file, int number) {
    (void)g_listing_connected;
    rdpull_area().filled = 0;
    RDMSK& m = rdmsk_area();
    bool main_read = false;
    return read_mask_file(
        file, number,
        [&](const MaskFileBlock& b) {
            if (!main_read) {
                m.p = b.p;
                m.line = b.line;
            }
            if (b.flag == '*') main_read = true;
            switch (b.kind) {
                case 1: draw_texts(b.p, b.line); break;
                case 2: draw_box(b.p, b.line, number < 0); break;
                case 3: draw_picture(b.p, b.line); break;
                case 4: {
                    Frames frames;
                    read_frames(b.p, b.line, frames);
                    draw_frames(frames);
                    break;
                }
                case 5: store_pull(b.p, b.line); break;
                case 6: draw_table(b.p, b.line); break;
                default: break;
            }
        },
        error_box);
}

int read_mask_blocks(std::string_view file, int number, const std::function<void(const MaskFileBlock&)>& block) {
    return read_mask_file(file, number, block, [](const std::string& text) { kernutil::Error_Message(text); });
}

std::int32_t mskpar(int n) {
    if (n < 1 || n > kMaskParameters) return 0;
    return rdmsk_area().p[n];
}

void msktxt(std::string& text, int n) { text = msktxt(n); }

std::string msktxt(int n) {
    if (n < 1 || n > kMaskLines) return std::string(kMaskLineWidth, ' ');
    return rdmsk_area().line[n].str();
}

void bs_kres(std::string_view file, int number) {
    rdmsk(file, number);
    const RDMSK& m = rdmsk_area();
    set_picture_window(m.p[6], m.p[7], m.p[8], m.p[9]);
    show_picture_name(m.line[1], m.p[4]);
}

void Ms0(int& key, int& selection, std::string_view file, int number) {
    Eas();
    const int mode = 2;
    rdmsk(file, number);
    for (;;) {
        rdpull(1);
        mpull& l = mpull_area();
        const Ms0Limit& lim = ms0_limit();
        if (lim.active == 1) {
            for (int k = std::max(lim.limit, selection) + 1; k <= std::min(l.entries, kPullEntries); ++k) {
                if (k < 1) continue;
                l.disabled[k] = 1;
                l.code[k] = 0.0f;
                l.icode[k] = 0;
                l.code_text[k].blank();
            }
        }
        float value = static_cast<float>(selection);
        float alternative = value;
        float value_out = value;
        std::string text_out;
        int result = 0;
        Mensav(0);
        Fne(l.column, l.row, 1, "f1.0", value, "N", alternative, "", result, mode, value_out, text_out);
        Mensav(1);
        key = result;
        if (result == 1 || result == 2 || result == 5) continue;
        if (result != 3 && result != 4) selection = static_cast<int>(std::lround(value_out));
        if (maske_area().w[MK_EDIT_STATE] >= 2) continue;
        Eas();
        return;
    }
}

void Mask0(int column, int row, std::string_view second, std::string_view title, std::string_view first) {
    constexpr int kWidth = 34;
    std::string top = " " + std::string(32, '-');
    top.resize(kWidth, ' ');
    const std::string t = trimmed(title.substr(0, std::min<std::size_t>(title.size(), 50))) + " ";
    const int length = static_cast<int>(t.size()) - 1;
    const int start = std::max(1, 17 - length / 2);
    for (std::size_t i = 0; i < t.size() && start - 1 + static_cast<int>(i) < kWidth; ++i)
        top[static_cast<std::size_t>(start - 1) + i] = t[i];
    const std::string bottom = fixed_width(first, 11) + fixed_width(second, 16);

    Lmphel(row, column, 2, kWidth, 0);
    Lmprin(17, 18, column, row, kWidth, top, 1);
    Lmprin(17, 18, column, row + 1, static_cast<int>(bottom.size()), bottom, 1);
}

void set_show_metafile_hook(ShowMetafileHook hook) { show_metafile_hook() = std::move(hook); }

void ShowMetafile(std::string_view name) {
    if (show_metafile_hook()) show_metafile_hook()(name);
}

}  // namespace orv::mask
