// The library's shared areas: program identity (COMMAL), current position (COMPOS),
// run parameters and listing state (COMDRU), plan state (ORV_POS), and the position
// fields of the window-interface area that the save and the plan entry exchange.
// One instance of each per program; the start-up fills them.
#pragma once

#include "platform/base/array1.h"
#include "platform/io/format.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::mask {

// A fixed-length text (CHARACTER*N): blank-padded OEM bytes, characters 1..N.
template <std::size_t N>
struct Chars {
    std::array<char, N> c;

    Chars() { c.fill(' '); }
    Chars(std::string_view s) { assign(s); }
    Chars(const char* s) { assign(std::string_view(s)); }
    Chars(const std::string& s) { assign(std::string_view(s)); }

    // Cut or blank-padded to N, as a Fortran assignment.
    void assign(std::string_view s) {
        c.fill(' ');
        std::copy_n(s.data(), std::min(s.size(), N), c.data());
    }
    void blank() { c.fill(' '); }
    bool is_blank() const {
        return std::all_of(c.begin(), c.end(), [](char x) { return x == ' '; });
    }

    char& operator()(long i) { check(i); return c[static_cast<std::size_t>(i - 1)]; }
    const char& operator()(long i) const { check(i); return c[static_cast<std::size_t>(i - 1)]; }

    std::string_view view() const { return {c.data(), N}; }
    std::string str() const { return std::string(c.data(), N); }
    char* data() { return c.data(); }
    const char* data() const { return c.data(); }
    static constexpr std::size_t size() { return N; }

    // The text as one item of a formatted record.
    io::Texts item() { return io::text(c.data(), N); }
    io::ConstTexts item() const { return io::text(c.data(), N); }

    bool operator==(const Chars&) const = default;

private:
    static void check([[maybe_unused]] long i) {
#if defined(ORV_CHECKED_ARRAYS)
        if (i < 1 || i > static_cast<long>(N)) array1_index_fault(i, 1, static_cast<long>(N));
#endif
    }
};

// Numbered file units by role; every program keeps the same unit for a role.
struct Units {
    int startup = 1;      // versv, stapcom, steuern, LPOSN; the editor command step
    int plan_search = 2;  // plan searches
    int plan_write = 3;   // plan file writing
    int names = 4;        // pronamew
    int run_params = 7;   // arbi
    int description = 8;  // the description work file arb0, the position search
    int unit9 = 9;
    int listing = 11;     // position description and listing files
    int unit12 = 12;
    int unit13 = 13;
    int save_closed = 14;  // closed by the position save
};

// The plan file's own unit: the whole table is its record 1.
inline constexpr int kPlanUnit = 55;

// Program identity.
struct COMMAL {
    Chars<50> title;
    Chars<5> module;                // "R.409": characters 3-5 are the program code
    Array1<Chars<12>, 5> programs;  // program list, the own entry first
    Chars<12> writer;               // program that wrote the hand-over record
    Chars<5> version;
    Array1<Chars<5>, 5> modules;    // module codes, parallel to the program list
    int run_state = 0;
    int a = 0;  // carried by the hand-over record
    int b = 0;
    int key_code = 0;  // last field result of a mask step
    int pages = 10;    // first control value: plan pages of 20 positions searched
    Units units;
    int module_index = 1;  // entry of the module-code list that a save gives the position

    // Kept here for the position masks and the listing.
    int field_mode = 0;        // 1 fields only shown, 2 edited
    int copy_switch = 0;
    Chars<12> next_program;    // set by the calculation start
    int listing_counter = 0;   // listing numbers in run state 5
};

// Current position and the image of its plan entry.
struct COMPOS {
    Chars<50> text1;
    Chars<16> name;
    Chars<14> datafile;  // "dat" + 4 digits + "." + 3 digits, blank-padded
    Chars<20> flags;     // file flags "1"/"0", flag k for file code k
    Chars<34> text34;
    Chars<50> text2;
    Chars<5> code;       // module code of the program that owns the position
    int number = 0;
    Array1<std::int16_t, 15> header;
    Array1<float, 15> reals;
    int direct_run = 0;  // 1 once the modify mode ran for a position of the command line
};

// Integer words of COMDRU by their place. Words 1-40 are the run-parameter words.
enum ComdruWord : int {
    kFirstHandOver = -4,
    kActiveListing = -3,
    kOutputMode = 3,
    kNoSave = 27,
    kConfigListing = 41,  // replaced by configuration value 10
    kCurrentListingUnit = 44,
    kListingUnit = 47,
    kS1 = 48,
    kS2 = 49,
    kFirstListing = 50,
    kListingStarted = 51,
    kH = 52,
    kG = 53,
    kI = 55,
    kS3 = 56,
    kS4 = 57,
    kS5 = 58,
    kS6 = 59,
};
// Where the five layout integers of the start-up go, in their order.
inline constexpr std::array<int, 5> kLayoutWords{46, 47, 45, -1, 0};

// Run parameters and listing state.
struct COMDRU {
    Array1<std::int32_t, 59, -4> word;
    Array1<float, 50, 0> real;
    float hand_over_real = 0.0f;  // line 31 of the hand-over record
    float writer_real = 0.0f;     // line 32

    // Listing header.
    Chars<16> head_name;
    Chars<50> head_a;
    Chars<50> head_b;
    Chars<50> head_title;
    Chars<5> head_version;
    Array1<Chars<80>, 3> footer;
    Array1<Chars<50>, 5> head_text;
    Array1<std::int32_t, 5> head_flag;
    std::int32_t head_switch = 0;
    Array1<std::int32_t, 2> listing_count;

    // The slot word of each path: every file is opened with the word of its slot.
    Array1<std::int32_t, 10> slot;

    std::span<std::int32_t, 20> words_1_20() { return std::span<std::int32_t, 20>(&word[1], 20); }
    std::span<std::int32_t, 4> s3_s6() { return std::span<std::int32_t, 4>(&word[kS3], 4); }
};

// The plan file held in memory: whole rows of 400 characters.
inline constexpr int kRowLength = 400;

struct PlanTable {
    std::string name;          // Windows-form full name, path 2 + "plann"
    std::uint64_t size = 0;    // bytes, from the directory entry
    int rows = 0;              // size / 400
    std::string data;          // rows x 400 characters when loaded
    std::string trailing;      // bytes after the last whole row, kept as they are
    std::vector<char> changed; // per row (index row - 1): written during this hold
};

// Plan state.
struct ORV_POS {
    PlanTable plan;
    int loaded = 0;
    int writer = 0;  // holder 1
    int reader = 0;  // holder 2
    int notify = 0;  // a row was written: the product manager is to refresh
    int called_step = 0;  // the program runs as a later step of a chain
    int plan_mode = 0;    // module codes "R.391" and "R.392"
    int new_row = 0;      // the current position took a free row that no save has used yet
    Array1<Chars<16>, 2> text;
    Array1<int, 3> word;
    int reload_result = 0;  // of the start-up's reload entry

    PlanTable named;  // a plan file loaded by name
    int named_loaded = 0;
};

// The position fields of the window-interface area: the texts that the save hands to
// the plan entry and that reading an entry hands back, and the start flags that the
// start-up sets from the hand-over record.
struct WindowPosition {
    Chars<50> text_a;     // lock text
    Chars<50> text_b;     // creator
    Chars<25> created;
    Chars<25> modified;
    int input_listing = 0;  // run state 5: input listing of a position of the command line
    int new_position = 0;   // run state 1
};

COMMAL& commal();
COMPOS& compos();
COMDRU& comdru();
ORV_POS& orv_pos();
WindowPosition& window_position();

// Every area back to its state before the start-up (tests; a new start in-process).
void reset_areas();

}  // namespace orv::mask
