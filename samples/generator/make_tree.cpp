// Lays out the installed tree of the suite in a host folder, which then stands for
// drive C:
//
//   C:\ORVALIS\            hoqx.msk (with the parts of data/hoqx/), druqx.msk,
//                          cpr00000.000 (the project catalogue)
//   C:\ORVALIS\M4K\        program, work and current folder: rechnen, BCONF, ZGRA.DAT,
//                          FDMT_EIN.MSK, FDMT_HLP.num/.hlp, FDMT_102.MTA, FDMT_131.MTA,
//                          the mask pictures FDMT_061-067.MTA and FDMT_111-126.MTA,
//                          versv, pronamew, stapcom, arbi, nampr.txt, qwerte_n.bib,
//                          bcap.sqn and bcap.rnn (the numbered texts of data/bcap_texts.txt),
//                          BCAP_HLP.num/.hlp (the help texts of bcap1, data/BCAP_HLP.txt),
//                          FDATA2 (the DIN 1054 tables of the calculation program),
//                          FDATA3 (its two-axis design values),
//                          SOKL2.MSK (its dialogs), PRO (one record of 80 zero bytes)
//   C:\ORVALIS\W1\         $.NAM of project 1
//   C:\ORVALIS\W1\D1\      the plan folder: PLANN (200 rows, free but the samples of
//                          rows.h: the frame position 12 with its result values
//                          DAT0012.007 and its support reactions as transfer data
//                          DAT0012.017, the footing positions 21-24 and the bearing-
//                          capacity positions 61-68 with datNNNN.001),
//                          POSITN, steuern
//   C:\WINDOWS\            orvalis.ini, orvalsqx.ini
//
// Text files come from data/ and samples/ (every file below samples/ but this
// generator's folder is copied as it is; mask files in data/ are kept in UTF-8 and
// installed in code page 850). The binary files and the hand-over files are written
// through the file layer and the library's own writers, so that they hold exactly what
// the programs read.
//
//   orv_make_tree TARGET         TARGET must be missing or empty.
//   orv_make_tree --zgra FILE    writes the stroke font ZGRA.DAT (a build step).
#include "footing/input/drawing.h"
#include "footing/input/fundih.h"
#include "footing/kernel/vorbcode.h"
#include "masklib/screen/help.h"
#include "masklib/screen/stroke.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/metafile.h"
#include "masklib/services/plan.h"
#include "masklib/services/startup.h"
#include "samples/generator/rows.h"
#include "outside/kernutil.h"
#include "outside/xferbank.h"
#include "platform/io/format.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::tree {
// frame.cpp
void write_profile_library(const std::filesystem::path& table, const std::string& name);
void write_frame_samples(const std::string& plan_folder);
// bearing.cpp
void write_bearing_texts(const std::filesystem::path& data, const std::string& folder);
void write_coefficient_tables(const std::string& folder);
void write_bearing_samples(const std::string& plan_folder);
// footing.cpp
void write_footing_samples(const std::string& plan_folder, const std::string& program_folder);
// fdata2.cpp
void write_fdata2(const std::string& folder);
void write_fdata3(const std::string& folder);
}  // namespace orv::tree

namespace {

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::tree;
using mask::Chars;

constexpr int kUnit = 20;
constexpr int kPages = 10;  // steuern: pages of 20 positions
const std::string kProduct = "C:\\ORVALIS\\";
const std::string kM4k = "C:\\ORVALIS\\M4K\\";
const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(const io::IoResult& r, const std::string& what) {
    if (!r.ok()) throw Failed(what + ": " + r.message());
}

std::string read_host(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw Failed("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Data lines of a table file in data/: neither blank nor a comment.
std::vector<std::string> table_lines(const fs::path& p) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(read_host(p)))
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

int record_of(const std::string& module, const fs::path& file) {
    const Chars<5> code(module);
    int n = 0;
    if (module.size() != 5 || !mask::program_code(code, n) || n < 65)
        throw Failed(file.string() + ": module code \"" + module + "\" is not of the form R.409");
    return n - 64;
}

void open(int unit, const std::string& name, io::Form form, io::Access access, int recl = 0) {
    check(io::open(unit, name, {io::Status::New, form, access, recl}), "open " + name);
}

void close(int unit, const std::string& name) { check(io::close(unit), "close " + name); }

void text_file(const std::string& name, const std::vector<std::string>& lines) {
    open(kUnit, name, io::Form::Formatted, io::Access::Sequential);
    for (const std::string& line : lines) check(io::write(kUnit, "(A)", {line}), "write " + name);
    close(kUnit, name);
}

void copy_host(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to);
}

// ---------------------------------------------------------------------------------

void samples(const fs::path& source, const fs::path& target) {
    const fs::path root = source / "samples";
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory() && rel == "generator") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) copy_host(it->path(), target / rel);
    }
}

// data/<name> followed by the masks of data/<stem>/*.msk in name order, into the
// folder (a Windows path ending in "\\"). Each part is a mask file of its own: what
// comes before its first "#" line is its heading and is left out, the rest follows the
// closing "#" of the part before.
void mask_file(const fs::path& data, const std::string& name, const std::string& folder = kProduct) {
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(read_host(data / name))) lines.push_back(win::utf8_to_oem(line));
    const fs::path parts = data / fs::path(name).stem();
    std::vector<fs::path> files;
    if (fs::is_directory(parts))
        for (const auto& entry : fs::directory_iterator(parts))
            if (entry.is_regular_file() && entry.path().extension() == ".msk") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        bool body = false;
        for (const std::string& line : lines_of(read_host(file))) {
            if (body) lines.push_back(win::utf8_to_oem(line));
            else body = line.rfind('#', 0) == 0;
        }
    }
    text_file(folder + name, lines);
}

// Records 1-4 zero and blank; slots 1, 3 (the shipped tables) and 4 the program
// folder, slot 2 the plan folder, the others empty.
void path_file() {
    const std::string name = kM4k + "rechnen";
    open(kUnit, name, io::Form::Unformatted, io::Access::Direct, 52);
    const std::int16_t zero = 0;
    const Chars<50> blank50;
    const Chars<5> blank5;
    const Chars<3> blank3;
    check(io::write_unf(kUnit, 1, {zero, blank50.item()}), name);
    for (int rec = 2; rec <= 3; ++rec)
        check(io::write_unf(kUnit, rec,
                            {zero, blank5.item(), zero, blank5.item(), zero, blank5.item(), zero, blank5.item(),
                             zero, blank5.item(), zero, blank5.item(), zero, blank5.item(), blank3.item()}),
              name);
    check(io::write_unf(kUnit, 4, {Chars<52>().item()}), name);
    const std::map<int, std::string> paths{{1, kM4k}, {2, kPlan}, {3, kM4k}, {4, kM4k}};
    for (int slot = 1; slot <= 10; ++slot) {
        const auto p = paths.find(slot);
        const std::string path = p == paths.end() ? std::string() : p->second;
        const std::int16_t length = static_cast<std::int16_t>(path.size());
        const Chars<50> text(path);
        check(io::write_unf(kUnit, slot + 4, {length, text.item()}), name);
    }
    close(kUnit, name);
}

// versv: version and date by program code; records without a program are blank.
void versions(const fs::path& data) {
    const fs::path file = data / "versv.txt";
    std::map<int, std::pair<Chars<5>, Chars<10>>> records;
    for (const std::string& line : table_lines(file)) {
        if (line.size() < 22 || line[5] != ' ' || line[11] != ' ' || line[7] != '.')
            throw Failed(file.string() + ": \"" + line + "\" is not \"R.409 4.50a 30.06.1995\"");
        records[record_of(line.substr(0, 5), file)] = {Chars<5>(line.substr(6, 5)), Chars<10>(line.substr(12, 10))};
    }
    const std::string name = kM4k + "versv";
    open(kUnit, name, io::Form::Unformatted, io::Access::Direct, 15);
    const int last = records.empty() ? 0 : records.rbegin()->first;
    for (int rec = 1; rec <= last; ++rec) {
        const auto r = records.find(rec);
        const Chars<5> version = r == records.end() ? Chars<5>() : r->second.first;
        const Chars<10> date = r == records.end() ? Chars<10>() : r->second.second;
        check(io::write_unf(kUnit, rec, {version.item(), date.item()}), name);
    }
    close(kUnit, name);
}

// pronamew: program file, short name and program name by program code.
void program_names(const fs::path& data) {
    const fs::path file = data / "pronamew.txt";
    struct Names {
        Chars<12> program, short_name;
        Chars<30> title;
    };
    std::map<int, Names> records;
    for (const std::string& line : table_lines(file)) {
        std::vector<std::string> f;
        std::string::size_type at = 0;
        for (;;) {
            const auto bar = line.find('|', at);
            f.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        if (f.size() != 4 || f[1].size() > 12 || f[2].size() > 12 || win::utf8_to_oem(f[3]).size() > 30)
            throw Failed(file.string() + ": \"" + line + "\" is not \"code|program (12)|short name (12)|name (30)\"");
        records[record_of(f[0], file)] = {Chars<12>(f[1]), Chars<12>(f[2]), Chars<30>(win::utf8_to_oem(f[3]))};
    }
    const std::string name = kM4k + "pronamew";
    open(kUnit, name, io::Form::Unformatted, io::Access::Direct, 58);
    const int last = records.empty() ? 0 : records.rbegin()->first;
    const Chars<4> spare;
    for (int rec = 1; rec <= last; ++rec) {
        const auto r = records.find(rec);
        const Names n = r == records.end() ? Names{} : r->second;
        check(io::write_unf(kUnit, rec, {n.program.item(), n.short_name.item(), n.title.item(), spare.item()}), name);
    }
    close(kUnit, name);
}

// stapcom with run state 0 and no position; the counters as the start-up sets them.
void hand_over() {
    const std::string name = kM4k + "stapcom";
    open(kUnit, name, io::Form::Formatted, io::Access::Sequential);
    std::array<std::int32_t, 20> words{};
    const std::array<std::int32_t, 4> s3_s6{};
    if (const int st = mask::Sstapcom(0, words, 0, 0, 0, 0, 1, 0, 1, 1, Chars<16>(), Chars<50>(), Chars<50>(),
                                      Chars<14>(), Chars<12>(), 0.0f, 0.0f, 0.0f, s3_s6, Chars<80>(), Chars<80>(), 0,
                                      kUnit);
        st != 0)
        throw Failed("stapcom cannot be written (I/O status " + std::to_string(st) + ")");
}

// arbi without a position; line 18 the plan folder.
void run_parameters() {
    const std::string name = kM4k + "arbi";
    open(kUnit, name, io::Form::Formatted, io::Access::Sequential);
    close(kUnit, name);
    Array1<std::int16_t, 15> header;
    Array1<float, 15> reals;
    header.fill(0);
    reals.fill(0.0f);
    if (const int st = mask::Plsir(kUnit, Chars<16>(), 0, 0, Chars<20>(std::string(20, '0')), header, reals,
                                   Chars<50>(), Chars<50>(), Chars<34>(), Chars<14>(), Chars<5>(), Chars<5>(),
                                   Chars<50>(), Chars<14>(), Chars<14>(), Chars<14>(), 1, 2, 0, "", 1, " ",
                                   Chars<14>());
        st != 0)
        throw Failed("arbi cannot be written (I/O status " + std::to_string(st) + ")");
}

// Value lines: label in 1-15, kind letter in 16, the value "(F8.3)" in 20-27. The
// heading holds no value.
void frame_values() {
    struct Value {
        const char* label;
        char kind;
        float value;
    };
    const Value values[] = {{"Auflager A", 'V', 125.4f}, {"Auflager A", 'H', 12.345f},
                            {"Auflager B", 'V', 98.75f}, {"Auflager B", 'H', -12.345f},
                            {"Riegel Mitte", 'M', 86.12f}};
    std::vector<std::string> lines{"Ergebnisse Rahmen"};
    for (const Value& v : values) {
        std::string number;
        if (io::write_internal(number, "(F8.3)", {v.value}) != 0) throw Failed("value line of the frame position");
        lines.push_back(Chars<15>(v.label).str() + v.kind + "   " + number);
    }
    char name[16];
    std::snprintf(name, sizeof name, "DAT%04d.007", kFramePosition);
    text_file(kPlan + name, lines);
}

// The support reactions of the frame position (those of its result values) as transfer
// data, so that other positions can bind their loads to them.
void frame_transfer_data() {
    xferbank::TransferData d;
    d.supports = {"Auflager A", "Auflager B"};
    d.loads = {"LF 1"};
    d.components = {{"V", 1}, {"H", 1}};
    d.reactions[{1, 1, 1}] = 125.4;
    d.reactions[{1, 1, 2}] = 12.345;
    d.reactions[{2, 1, 1}] = 98.75;
    d.reactions[{2, 1, 2}] = -12.345;
    char name[16];
    std::snprintf(name, sizeof name, "DAT%04d.017", kFramePosition);
    if (const int st = xferbank::write_transfer_data(kPlan + name, d); st != 0)
        throw Failed(std::string(name) + " cannot be written: " + xferbank::last_error());
}

void plan() {
    const std::string name = kPlan + "PLANN";
    open(kUnit, name, io::Form::Unformatted, io::Access::Direct, mask::kRowLength);
    const std::string free_row(static_cast<std::size_t>(mask::kRowLength), ' ');
    const std::vector<SampleRow> rows = sample_rows();
    const auto sample = [&rows](int row) -> const SampleRow* {
        for (const SampleRow& r : rows)
            if (r.row == row) return &r;
        return nullptr;
    };
    for (int row = 1; row <= kSampleRows; ++row)
        check(io::write_record(kUnit, row, sample(row) ? sample(row)->plan : free_row), name);
    close(kUnit, name);

    // The position list: a page of 20 entries of 30 bytes per record, the name first.
    const std::string pages = kPlan + "POSITN";
    open(kUnit, pages, io::Form::Unformatted, io::Access::Direct, 600);
    for (int page = 1; page <= kPages; ++page) {
        std::string record;
        for (int k = 1; k <= 20; ++k) {
            const int row = (page - 1) * 20 + k;
            record += Chars<30>(sample(row) ? sample(row)->name : std::string(mask::kFreeName)).str();
        }
        check(io::write_record(kUnit, page, record), pages);
    }
    close(kUnit, pages);
    frame_values();
    frame_transfer_data();
    write_footing_samples(kPlan, kM4k);
    write_bearing_samples(kPlan);

    const std::string control = kPlan + "steuern";
    open(kUnit, control, io::Form::Formatted, io::Access::Sequential);
    if (const int st = mask::Ssteun(kPages, 0, 0, 0, 0, kUnit); st != 0)
        throw Failed("steuern cannot be written (I/O status " + std::to_string(st) + ")");
    close(kUnit, control);
}

#include "footing_files.h"

void make(const fs::path& source, const fs::path& target) {
    const fs::path data = source / "data";
    fs::create_directories(target / "ORVALIS" / "M4K");
    fs::create_directories(target / "ORVALIS" / "W1" / "D1");
    fs::create_directories(target / "WINDOWS");
    win::clear_drives();
    win::set_drive('C', target.string());
    win::set_windows_folder((target / "WINDOWS").string());
    io::path_table() = io::PathTable{};
    io::Setpfd(1, static_cast<int>(kM4k.size()), kM4k);
    io::Setpfd(2, static_cast<int>(kPlan.size()), kPlan);
    io::Setpfd(3, static_cast<int>(kM4k.size()), kM4k);
    io::Setpfd(4, static_cast<int>(kM4k.size()), kM4k);

    samples(source, target);
    mask_file(data, "hoqx.msk");
    if (fs::exists(data / "druqx.msk")) mask_file(data, "druqx.msk");
    path_file();
    copy_host(data / "BCONF", target / "ORVALIS" / "M4K" / "BCONF");
    footing_input_files(data);
    // The stroke font, made from the Hershey font by the build; its notice travels with it.
    copy_host(ORV_ZGRA_FILE, target / "ORVALIS" / "M4K" / "ZGRA.DAT");
    copy_host("/usr/share/doc/hershey-fonts-data/copyright", target / "ORVALIS" / "M4K" / "ZGRA.TXT");
    versions(data);
    program_names(data);
    hand_over();
    run_parameters();
    text_file(kM4k + "nampr.txt", {kPlan, "", ""});
    plan();
    tree::write_profile_library(data / "qwerte_n.txt", kM4k + "qwerte_n.bib");
    {
        // The sections come from the library in the current folder, as in the programs.
        const fs::path here = fs::current_path();
        fs::current_path(target / "ORVALIS" / "M4K");
        tree::write_frame_samples(kPlan);
        fs::current_path(here);
    }
    copy_host(data / "orvalis.ini", target / "WINDOWS" / "orvalis.ini");
    copy_host(data / "orvalsqx.ini", target / "WINDOWS" / "orvalsqx.ini");
    tree::write_bearing_texts(data, kM4k);
    help_files(data / "BCAP_HLP.txt", kM4k, "BCAP_HLP");
    tree::write_coefficient_tables(kM4k);
    tree::write_fdata2(kM4k);
    tree::write_fdata3(kM4k);
    // The calculation program opens PRO as an existing file and never reads it.
    open(kUnit, kM4k + "PRO", io::Form::Unformatted, io::Access::Direct, 80);
    check(io::write_unf(kUnit, 1, {std::string(80, '\0')}), "write PRO");
    close(kUnit, "PRO");
    mask_file(data, "SOKL2.MSK", kM4k);
    mask_file(data, "po_aus.msk", kM4k);
    mask_file(data, "po_ein.msk", kM4k);
}

}  // namespace

namespace {

// The stroke font from the Hershey font into a host file.
int make_zgra(const fs::path& file) {
    try {
        const fs::path folder = fs::absolute(file).parent_path();
        fs::create_directories(folder);
        win::clear_drives();
        win::set_drive('C', folder.string());
        mask::write_zgra("C:\\" + file.filename().string(), mask::default_hershey_font());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_make_tree: %s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--zgra") return make_zgra(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TARGET\n", argc > 0 ? argv[0] : "orv_make_tree");
        return 2;
    }
    const fs::path target = fs::absolute(argv[1]);
    std::error_code ec;
    if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec))) {
        std::fprintf(stderr, "orv_make_tree: %s is not an empty folder; nothing written\n", target.c_str());
        return 1;
    }
    // A failure of the library's writers is reported on standard error; it must not
    // end this program through the chaining routines.
    mask::set_program_end_hook([](int code) { std::exit(code != 0 ? code : 1); });
    try {
        fs::create_directories(target);
        make(ORV_SOURCE_DIR, fs::canonical(target));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_make_tree: %s; the tree in %s is incomplete\n", e.what(), target.c_str());
        return 1;
    }
    return 0;
}
