/*
 * Keeps one position in a static area and moves it to and from its work file as a fixed sequence
 * of records. Datinp and Datout walk through the same order, so a record added to one must be
 * added at the same place in the other. Counts and switches come before the records they govern,
 * because the reader needs them to know what follows. Reading gives up at the first failure,
 * except for the last two records, while writing carries on and returns the first failure.
 */
#include "bearing/input/record.h"

#include "bearing/oldlib/texts.h"

#include <cstring>
#include <string>

namespace orv::bearing {

namespace {

std::function<void()>& contrl_hook() {
    static std::function<void()> h;
    return h;
}

// Reads record by record until the first failure, which stops the program once.
class Reader {
public:
    explicit Reader(int unit) : unit_(unit) {}
    bool ok() const { return ok_; }

    template <typename... Items>
    bool get(Items&&... items) {
        // After a failure each further read does nothing, which lets the loops in Datinp run on
        // without a test of their own.
        if (!ok_) return false;
        const io::IoResult r = io::read_unf(unit_, {io::InItem(items)...});
        if (!r.ok()) fail("ARB1: Lesefehler (" + r.message() + ")");
        return ok_;
    }
    // A count record whose value must lie in 0..limit.
    bool count(std::int32_t& n, int limit, const char* what) {
        if (!get(n)) return false;
        // The counts are used as loop ends over fixed arrays, so a wrong one must stop here: 21
        // layers are refused with the limit 20.
        if (n < 0 || n > limit)
            fail("ARB1: " + std::string(what) + " " + std::to_string(n) + " liegt nicht in 0.." + std::to_string(limit));
        return ok_;
    }
    void fail(const std::string& message) {
        if (!ok_) return;
        // Set before the program is stopped, so that a second failure is not reported.
        ok_ = false;
        stop_program(message);
    }

private:
    int unit_;
    bool ok_ = true;
};

// The tolerated tail: as many whole 4-byte words as the record holds, at most n.
bool read_words(int unit, std::int32_t* words, int n) {
    std::string bytes;
    if (!io::read_record(unit, bytes).ok()) return false;
    // A record of 10 bytes gives two words; its last two bytes are dropped and the words beyond
    // keep their values.
    const int have = std::min<int>(n, static_cast<int>(bytes.size() / 4));
    for (int i = 0; i < have; ++i) {
        // Lowest byte first, and read as unsigned so that a byte of 128 or more does not spread
        // its sign: 1, 2, 0, 0 gives 513.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        words[i] = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    }
    return have == n;
}

}  // namespace

bcapcm& bcapcm_area() {
    static bcapcm b;
    return b;
}

void set_contrl_hook(std::function<void()> hook) { contrl_hook() = std::move(hook); }

void Datinp(int channel, int& /*status*/) {
    bcapcm& b = bcapcm_area();
    Reader in(channel);
    for (int i = 1; i <= 3; ++i) in.get(b.title[i].item());
    if (!in.count(b.layers, kMaxLayers, "Anzahl der Schichten")) return;
    for (int i = 1; i <= b.layers; ++i) in.get(b.layer_name[i].item());
    // One polyline more than there are layers, because number 0 is the ground surface.
    for (int i = 0; i <= b.layers && in.ok(); ++i) {
        if (!in.count(b.points[i], kMaxPoints, "Punktanzahl eines Polygonzugs")) return;
        for (int j = 1; j <= b.points[i]; ++j) in.get(b.x[i][j], b.y[i][j]);
    }
    for (int i = 1; i <= b.layers; ++i) in.get(b.soil[i]);
    for (int k = 1; k <= 10; ++k) in.get(b.switches[k]);
    if (!in.ok()) return;
    // Without ground water the file holds neither count nor points, and water_points keeps the
    // value it had. The load rows below work the same way.
    if (b.switches[1] == 1) {
        if (!in.count(b.water_points, kMaxWaterPoints, "Anzahl der Grundwasserpunkte")) return;
        for (int k = 1; k <= b.water_points; ++k) in.get(b.wx[k], b.wy[k]);
    }
    if (b.switches[3] == 1) {
        if (!in.count(b.load_rows, kMaxLoadRows, "Anzahl der Lastzeilen")) return;
        for (int k = 1; k <= b.load_rows; ++k) in.get(b.load[k]);
    }
    // The length is on file only with switch 4 at 2, and the safety only with switch 5 at 2.
    if (b.switches[4] == 2) in.get(b.length);
    in.get(b.fu);
    if (!in.count(b.work_points, kMaxWorkPoints, "Anzahl der Arbeitspunkte")) return;
    for (int k = 1; k <= b.work_points; ++k) in.get(b.gx[k], b.gy[k]);
    if (b.switches[5] == 2) in.get(b.safety);
    in.get(b.options);
    if (!in.ok()) return;
    // From here on a missing or short record is accepted: the pause word and the first-visit words
    // not read keep their present values.
    if (!read_words(channel, &b.pause, 1)) return;
    read_words(channel, b.first_visit.data(), kFirstVisitWords);
}

io::IoResult Datout(int channel, int check) {
    // The check runs before the first record is written, so whatever it changes in the area goes
    // into the file.
    if (check == 0 && contrl_hook()) contrl_hook()();
    const bcapcm& b = bcapcm_area();
    io::IoResult first;
    auto put = [&](std::initializer_list<io::OutItem> items) {
        const io::IoResult r = io::write_unf(channel, items);
        // Only the first failure is kept; the later records are still tried.
        if (first.ok() && !r.ok()) first = r;
    };
    for (int i = 1; i <= 3; ++i) put({b.title[i].item()});
    put({b.layers});
    for (int i = 1; i <= b.layers; ++i) put({b.layer_name[i].item()});
    for (int i = 0; i <= b.layers; ++i) {
        put({b.points[i]});
        for (int j = 1; j <= b.points[i]; ++j) put({b.x[i][j], b.y[i][j]});
    }
    for (int i = 1; i <= b.layers; ++i) put({b.soil[i]});
    for (int k = 1; k <= 10; ++k) put({b.switches[k]});
    if (b.switches[1] == 1) {
        put({b.water_points});
        for (int k = 1; k <= b.water_points; ++k) put({b.wx[k], b.wy[k]});
    }
    if (b.switches[3] == 1) {
        put({b.load_rows});
        for (int k = 1; k <= b.load_rows; ++k) put({b.load[k]});
    }
    if (b.switches[4] == 2) put({b.length});
    put({b.fu});
    put({b.work_points});
    for (int k = 1; k <= b.work_points; ++k) put({b.gx[k], b.gy[k]});
    if (b.switches[5] == 2) put({b.safety});
    put({b.options});
    put({b.pause});
    put({b.first_visit});
    return first;
}

}  // namespace orv::bearing
