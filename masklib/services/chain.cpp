#include "masklib/services/chain.h"

#include "masklib/services/areas.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "outside/xferbank.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/win/charset.h"

#include <algorithm>
#include <vector>

namespace orv::mask {

namespace {

constexpr int kCatalogueUnit = 31;
constexpr int kNamesRecord = 58;
constexpr std::size_t kCatalogueLine = 128;
const char* const kEditor = "Kladd32.exe";

std::string& buffer() {
    static std::string b(kCommandBufferLength, ' ');
    return b;
}
ClockSwitchHook& clock_hook() {
    static ClockSwitchHook h;
    return h;
}
ProgramEndHook& end_hook() {
    static ProgramEndHook h;
    return h;
}
ChainEndHook& chain_end_hook() {
    static ChainEndHook h;
    return h;
}
// Whether the last dispatch handed its start over: the exit code tells a failed start.
bool& handed_over() {
    static bool h = false;
    return h;
}

std::string trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string padded(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// The buffer as the old routine left it: filled from the left, blanks after.
void set_buffer(const std::string& content) { buffer() = padded(content, kCommandBufferLength); }

// Every open unit written back before another program reads the files (arbi,
// stapcom ...). A failure is shown with the file's name and nothing may be started;
// the units are closed then, so that the end does not report the same file again.
bool files_written() {
    std::string file;
    const int st = io::flush_all(&file);
    if (st == io::IOS_OK) return true;
    kernutil::Error_Message_Openan(file, st);
    std::string again;
    if (const int st2 = io::close_all(&again); st2 != io::IOS_OK && again != file)
        kernutil::Error_Message_Openan(again, st2);
    return false;
}

void show_loading() {
    if (clock_hook()) clock_hook()(2);
}

std::string path2() { return io::slot_path(2); }

// The running program's short name: the second 12-character text of its pronamew
// record. False when the file could not be opened (the open routine has then ended the
// program); a record that cannot be read is reported and gives a blank name.
bool short_name(std::string& name) {
    name.clear();
    const Chars<5>& module = commal().module;
    int code = 0;
    bool digits = true;
    for (int i = 3; i <= 5; ++i) {
        const char c = module(i);
        if (c < '0' || c > '9') digits = false;
        code = code * 10 + (c - '0');
    }
    if (!digits) {
        kernutil::Error_Message("Der Modulcode " + module.str() + " nennt kein Programm.");
        return true;
    }
    const int unit = commal().units.startup;
    int istat = 0;
    Openan(unit, istat, 8, "pronamew", kOld, kUnformatted, kDirect, kNamesRecord, 4);
    if (istat != 0 || !io::is_open(unit)) return false;
    std::string record;
    const io::IoResult r = io::read_record(unit, code - 64, record);
    io::close(unit);
    if (!r.ok()) {
        kernutil::Error_Message("Die Datei pronamew enth\x84lt keinen Satz " + std::to_string(code - 64) +
                                " (Modul " + module.str() + ", E/A-Status " + std::to_string(r.status) + ").");
        return true;
    }
    name = trim_right(record.substr(12, 12));
    return true;
}

// The project folder of a plan folder: the plan folder without its last folder.
std::string project_folder(const std::string& plan) {
    std::string folder = plan;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const auto cut = folder.rfind('\\');
    return cut == std::string::npos ? plan : folder.substr(0, cut + 1);
}

void listing_step(const std::string& word) {
    const bool listing_window = comdru().word[kOutputMode] != 0;
    const std::string start = listing_window ? "Kladd32.exe /s " : "Kladd32.exe /p /s ";
    set_buffer(start);
    std::string short_text;
    if (!short_name(short_text)) return;
    const std::string position = trim_right(compos().name.view());

    std::string folder, file, file_utf8, window_file;
    if (word.compare(4, 2, "QW") == 0) {
        folder = "c:\\orvalis\\";
        file = file_utf8 = window_file = "druck.lst";
    } else {
        std::string path;
        int length = 0;
        Chaipf(path, length);
        folder = path.substr(0, static_cast<std::size_t>(std::max(length, 0)));
        file = win::oem_to_windows(position);
        file_utf8 = win::oem_to_utf8(position);
        window_file = folder + file;
    }

    if (!files_written()) return;
    if (listing_window && kernutil::Run_MDI_Window(window_file + '\0') != 0) {
        handed_over() = true;
        return;
    }

    const std::string prj = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    std::vector<std::string> args{kEditor};
    if (!listing_window) args.push_back("/p");
    std::string line;
    if (compos().direct_run == 1 && window_position().input_listing == 1) {
        // A direct run for a position of the command line: no "/s" and short name.
        line = start.substr(0, start.find(" /s"));
    } else {
        line = start + short_text;
        args.push_back("/s");
        args.push_back(win::oem_to_utf8(short_text));
    }
    line += " /prj " + prj + " /pos " + file + '\0';
    for (const std::string& a : {std::string("/prj"), win::oem_to_utf8(prj), std::string("/pos"), file_utf8})
        args.push_back(a);
    set_buffer(line);
    handed_over() = kernutil::Run_Next_Windows_Program(buffer(), args) != 0;
}

}  // namespace

const std::string& command_buffer() { return buffer(); }

void set_clock_switch_hook(ClockSwitchHook hook) { clock_hook() = std::move(hook); }
void set_program_end_hook(ProgramEndHook hook) { end_hook() = std::move(hook); }
void set_chain_end_hook(ChainEndHook hook) { chain_end_hook() = std::move(hook); }

namespace {
HeldLock& held_lock() {
    static HeldLock l;
    return l;
}
UnsavedEndHook& unsaved_end_hook() {
    static UnsavedEndHook h;
    return h;
}
}  // namespace

void record_position_lock(int number, std::string_view plan_folder) {
    held_lock() = HeldLock{true, number, std::string(plan_folder.substr(0, plan_folder.find('\0')))};
}
void forget_position_lock() { held_lock() = HeldLock{}; }
const HeldLock& held_position_lock() { return held_lock(); }
void release_position_lock() {
    const HeldLock l = held_lock();
    forget_position_lock();
    if (l.held) kernutil::UnLockPosition(l.number, l.plan_folder + '\0');
}
void set_unsaved_end_hook(UnsavedEndHook hook) { unsaved_end_hook() = std::move(hook); }

void end_program(int exit_code) {
    if (exit_code != 0) {
        if (unsaved_end_hook()) {
            // Once only: the hook may end the program itself after a failed write.
            UnsavedEndHook h = std::move(unsaved_end_hook());
            unsaved_end_hook() = {};
            h();
        }
        // An end on an error while the position is held is an error stop of the
        // position: the product manager hears of it (the early end has said so itself).
        const bool held = held_lock().held;
        release_position_lock();
        if (held) xferbank::Set_QXMan_Event();
    }
    if (end_hook()) {
        end_hook()(exit_code);
        return;
    }
    std::string file;
    if (const int st = io::close_all(&file); st != io::IOS_OK) {
        // What the program wrote did not all reach the disk: never an end that says
        // all went well.
        kernutil::Error_Message_Openan(file, st);
        if (exit_code == 0) exit_code = 1;
    }
    ui::exit_program(exit_code);
}

void Chai30(std::string_view chain_word) {
    const std::string word = padded(chain_word, 30);
    set_buffer(word);
    handed_over() = false;
    if (word.compare(0, 4, "ENDE") == 0 || word.compare(0, 5, "START") == 0 || word[0] == ' ' ||
        word[0] == '\0') {
        kernutil::SetForeground_OrvalisQXManager();
        handed_over() = true;
        return;
    }
    if (word.compare(0, 4, "AUSG") == 0) {
        listing_step(word);
        return;
    }
    if (word.compare(0, 4, "BIBV") != 0) {
        set_buffer(trim_right(word) + '\0');
        if (!files_written()) return;
        handed_over() = kernutil::Run_Next_Program(buffer()) != 0;
        return;
    }
    std::string short_text;
    if (!short_name(short_text)) return;
    set_buffer("QXMAN.EXE /s " + short_text + '\0');
    if (!files_written()) return;
    handed_over() =
        kernutil::Run_Next_Windows_Program(buffer(), {"QXMAN.EXE", "/s", win::oem_to_utf8(short_text)}) != 0;
}

void Chaist(std::string_view chain_word) {
    show_loading();
    Chai30(chain_word);
    end_program(handed_over() ? 0 : 1);
}

void Chaiet(std::string_view chain_word) {
    if (chain_end_hook()) {
        chain_end_hook()(chain_word);
        return;
    }
    show_loading();
    const std::string word = padded(chain_word, 5);
    set_buffer(word);
    io::close(kCatalogueUnit);
    if (word != "ENDE ") {
        set_buffer(trim_right(word) + '\0');
        if (files_written()) kernutil::Run_Next_Program(buffer());
    }
    end_program(1);
}

void Chaipf(std::string& project_path, int& length) {
    const std::string plan = path2();
    const std::string catalogue = plan.substr(0, std::min<std::size_t>(plan.size(), 11)) + "cpr00000.000";
    std::string folder;
    bool named = false, found = false;
    io::IoResult r = io::open(kCatalogueUnit, catalogue, {io::Status::Old, io::Form::Formatted,
                                                          io::Access::Sequential, 0});
    if (r.ok()) {
        const std::string project = padded(plan.size() > 11 ? plan.substr(11, 3) : std::string(), 3);
        for (;;) {
            std::string line;
            r = io::read(kCatalogueUnit, "(A)", {line});
            if (!r.ok()) break;
            line = trim_right(line.substr(0, std::min(line.size(), kCatalogueLine)));
            if (line.compare(0, 6, "$NAME:") == 0) {
                folder = line.size() > 19 ? line.substr(19) : std::string();
                named = true;
            } else if (line.compare(0, 6, "$PFAD:") == 0 &&
                       padded(line.size() > 19 ? line.substr(19, 3) : std::string(), 3) == project) {
                found = true;
                break;
            }
        }
        io::close(kCatalogueUnit);
        if (!r.ok() && !r.eof())
            kernutil::Error_Message("Der Projektkatalog " + catalogue + " ist nicht lesbar (E/A-Status " +
                                    std::to_string(r.status) + ").");
    } else if (r.status != io::IOS_NOT_FOUND) {
        kernutil::Error_Message("Der Projektkatalog " + catalogue + " kann nicht ge\x94""ffnet werden (E/A-Status " +
                                std::to_string(r.status) + ").");
    }
    std::string result;
    if (found && named)
        result = std::string(1, plan.empty() ? ' ' : plan[0]) + ":\\" + folder + "\\";
    else
        result = project_folder(plan);  // the catalogue does not name this project
    length = static_cast<int>(result.size());
    project_path = result.size() < 40 ? padded(result, 40) : result;
}

}  // namespace orv::mask
