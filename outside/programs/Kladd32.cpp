// Stand-in for the product family's text editor, as the listing step of the chaining
// starts it:
//
//   Kladd32 [/p] [/s SHORTNAME] /prj FOLDER /pos FILE
//
// "/pos druck.lst" shows the file druck.lst of FOLDER; any other FILE is a position
// name, looked up in FOLDER\D1\PLANN, whose listing (the data file of code 3,
// dat<nnnn>.003) is shown. Control records of the listing ("\" with type, subtype,
// length and text) are shown as text; a picture record names the picture file it
// refers to. Without a display (offscreen) the editor prints what it would show on
// standard output and ends; with one it shows it in a plain window until that is
// closed. Arguments are UTF-8; the files are OEM.
//
// Each start that finds its file appends one line to kladd32.log in its work folder:
// the arguments as given and the file it shows, so that a test can wait for the start.
#include "platform/io/units.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orv;

constexpr int kUnit = 10;
constexpr int kRow = 400;

struct Request {
    bool print = false;
    std::string short_name;
    std::string folder;    // OEM, Windows form
    std::string file;      // OEM
};

bool parse(int argc, char** argv, Request& r, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                why = a + " ohne Wert";
                return false;
            }
            target = win::utf8_to_oem(argv[++i]);
            return true;
        };
        if (a == "/p") r.print = true;
        else if (a == "/s") {
            if (!value(r.short_name)) return false;
        } else if (a == "/prj") {
            if (!value(r.folder)) return false;
        } else if (a == "/pos") {
            if (!value(r.file)) return false;
        } else {
            why = "unbekanntes Argument \"" + a + "\"";
            return false;
        }
    }
    if (r.folder.empty() || r.file.empty()) {
        why = "/prj und /pos fehlen";
        return false;
    }
    return true;
}

bool iequal(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string folder_of(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// The number of the position of that name in the plan; 0 when there is none.
int position_number(const std::string& plan, const std::string& name, std::string& why) {
    const win::FileInfo info = win::file_info(plan);
    if (!info.exists || info.size < kRow) {
        why = "Die Plandatei " + plan + " fehlt.";
        return 0;
    }
    io::IoResult r = io::open(kUnit, plan, {io::Status::Old, io::Form::Unformatted, io::Access::Direct, kRow});
    if (!r.ok()) {
        why = "Die Plandatei " + plan + " ist nicht lesbar (" + r.message() + ").";
        return 0;
    }
    std::string wanted = name.substr(0, 16);
    wanted.resize(16, ' ');
    int found = 0;
    const int rows = static_cast<int>(info.size / kRow);
    for (int n = 1; n <= rows && found == 0; ++n) {
        std::string row;
        if (!io::read_record(kUnit, n, row).ok()) break;
        if (row.substr(345, 16) == wanted) found = n;
    }
    io::close(kUnit);
    if (found == 0) why = "Die Position " + name + " steht nicht in der Plandatei " + plan + ".";
    return found;
}

// The lines as shown: text lines as they are, control records as text.
std::vector<std::string> shown_lines(const std::string& file, const std::string& folder, std::string& why) {
    std::vector<std::string> out;
    io::IoResult r = io::open(kUnit, file, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0});
    if (!r.ok()) {
        why = "Die Datei " + file + " kann nicht ge\x94""ffnet werden (" + r.message() + ").";
        return out;
    }
    for (;;) {
        std::string line;
        r = io::read(kUnit, "(A)", {line});
        if (!r.ok()) break;
        std::int32_t type = 0, subtype = 0, n = 0;
        if (line.size() >= 13 && line[0] == '\\' &&
            io::read_internal(std::string_view(line).substr(1, 12), "(3I4)", {type, subtype, n}) == 0) {
            const std::string text = line.substr(13, static_cast<std::size_t>(std::max(n, 0)));
            if (type == 25 && subtype == 0) {
                std::string picture = text;
                while (!picture.empty() && picture.back() == ' ') picture.pop_back();
                out.push_back("[Bild: " + folder + picture + "]");
            } else {
                out.push_back("[" + std::to_string(type) + "/" + std::to_string(subtype) + "] " + text);
            }
        } else {
            out.push_back(line);
        }
    }
    io::close(kUnit);
    if (!r.eof()) {
        why = "Die Datei " + file + " ist nicht lesbar (" + r.message() + ").";
        out.clear();
    }
    return out;
}

bool offscreen() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::strcmp(qpa, "offscreen") == 0) return true;
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

int show_window(int argc, char** argv, const std::string& title, const std::vector<std::string>& lines) {
    return ui::run(argc, argv, [&](int, char**) {
        ui::set_window_text(ui::frame_window(), win::oem_to_utf8(title));
        ui::Canvas& c = ui::screen();
        c.clear({255, 255, 255});
        c.set_font("t'Terminal'h16w8f");
        c.set_color({0, 0, 0});
        int y = 4;
        for (const std::string& line : lines) {
            if (y + 16 > c.height()) break;
            c.move_to(4, y);
            c.text_out(line);
            y += 16;
        }
        // The window stays until it is closed; closing ends the run in the wait.
        for (;;) ui::wait_for_event(500);
        return 0;
    });
}

// "Kladd32 ARG ... -> FILE" at the end of kladd32.log; false (reported) when it fails.
bool log_start(int argc, char** argv, const std::string& file) {
    std::string line = "Kladd32";
    for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
    line += " -> " + win::oem_to_utf8(file) + "\n";
    std::FILE* f = std::fopen("kladd32.log", "a");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "Kladd32: kladd32.log cannot be written: %s\n", std::strerror(errno));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Request r;
    std::string why;
    if (!parse(argc, argv, r, why)) {
        std::fprintf(stderr, "Kladd32: %s\n", win::oem_to_utf8(why).c_str());
        return 2;
    }
    const std::string folder = folder_of(r.folder);
    std::string file;
    std::string listing_folder = folder;
    if (iequal(r.file, "druck.lst")) {
        file = folder + r.file;
    } else {
        listing_folder = folder + "D1\\";
        const int n = position_number(listing_folder + "PLANN", r.file, why);
        if (n == 0) {
            std::fprintf(stderr, "Kladd32: %s\n", win::oem_to_utf8(why).c_str());
            return 1;
        }
        char name[16];
        std::snprintf(name, sizeof name, "dat%04d.003", n);
        file = listing_folder + name;
    }
    const std::vector<std::string> lines = shown_lines(file, listing_folder, why);
    if (!why.empty()) {
        std::fprintf(stderr, "Kladd32: %s\n", win::oem_to_utf8(why).c_str());
        return 1;
    }
    if (!log_start(argc, argv, file)) return 1;
    if (!offscreen()) return show_window(argc, argv, "Kladd32 - " + file, lines);
    std::printf("Kladd32: %s\n", win::oem_to_utf8(file).c_str());
    for (const std::string& line : lines) std::printf("%s\n", win::oem_to_utf8(line).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
