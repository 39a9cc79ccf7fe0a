// A project folder with the program and work folder C:\ORVALIS\M4K (slots 1 and 4),
// the plan folder C:\ORVALIS\W1\D1 (slot 2), a Windows folder of its own, fresh shared
// areas and a fixed user name; plan rows and hand-over lines built by hand.
#pragma once

#include "masklib/common/project_fixture.h"
#include "masklib/services/areas.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/win/filenames.h"

#include <string>
#include <vector>

namespace orv::mask::testing {

inline const std::string kM4kPath = "C:\\ORVALIS\\M4K\\";
inline const std::string kPlanPath = "C:\\ORVALIS\\W1\\D1\\";

class PositionFolder : public ProjectFolder {
protected:
    void SetUp() override {
        ProjectFolder::SetUp();
        reset_areas();
        set_startup_hooks({});
        set_slot(1, kM4kPath);
        set_slot(2, kPlanPath);
        set_slot(4, kM4kPath);
        fs::create_directories(plan());
        fs::create_directories(windows());
        win::set_windows_folder(windows().string());
        kernutil::set_user_name_for_tests("anna");
    }
    void TearDown() override {
        io::close_all();
        kernutil::set_user_name_for_tests("");
        win::set_windows_folder("");
        set_startup_hooks({});
        reset_areas();
        ProjectFolder::TearDown();
    }

    fs::path plan() const { return root_ / "ORVALIS" / "W1" / "D1"; }
    fs::path windows() const { return root_ / "WINDOWS"; }

    static void set_slot(int k, const std::string& path) {
        io::Setpfd(k, static_cast<int>(path.size()), path);
    }

    // Text padded or cut to n characters.
    static std::string pad(const std::string& s, std::size_t n) {
        std::string t = s.substr(0, std::min(s.size(), n));
        t.resize(n, ' ');
        return t;
    }

    // One plan row from its parts, each padded to its columns.
    struct Row {
        std::string flags = std::string(20, '0');
        std::vector<int> header = std::vector<int>(15, 0);
        std::string version;  // in columns 81-85 in place of integer 13 when given
        std::string text_a, text_b, created, modified, text1, text2, name, code, text34;
    };
    static std::string row(const Row& r) {
        std::string h = pad(r.flags, 20);
        for (int k = 0; k < 15; ++k) {
            std::string v = std::to_string(r.header[static_cast<std::size_t>(k)]);
            h += std::string(5 - v.size(), ' ') + v;
        }
        if (!r.version.empty()) h.replace(80, 5, pad(r.version, 5));
        return h + pad(r.text_a, 50) + pad(r.text_b, 50) + pad(r.created, 25) + pad(r.modified, 25) +
               pad(r.text1, 50) + pad(r.text2, 50) + pad(r.name, 16) + pad(r.code, 5) + pad(r.text34, 34);
    }
    static std::string free_row() { return std::string(400, ' '); }
    // A used row of position name `name` and program code `code`.
    static std::string used_row(const std::string& name, const std::string& code = "R.409") {
        Row r;
        r.name = name;
        r.code = code;
        r.created = "01/02/1996 10:00:00";
        r.modified = "02/02/1996 11:00:00";
        return row(r);
    }
    void write_plan(const std::string& bytes) { write(plan() / "PLANN", bytes); }
    std::string read_plan() const { return read(plan() / "PLANN"); }
    static std::string plan_row_of(const std::string& file, int n) {
        return file.substr(static_cast<std::size_t>(n - 1) * 400, 400);
    }

    // An integer line of the hand-over files: the digits from column 1 in 14 columns.
    static std::string int_line(const std::string& digits) { return pad(digits, 14) + "\n"; }
};

}  // namespace orv::mask::testing
