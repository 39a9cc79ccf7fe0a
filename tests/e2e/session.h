// Offscreen runs of the test programs on a fresh installed tree: each program takes its
// script from the scripts folder (NAME.txt), writes its dumps into the screens folder and
// its standard output and error into logs/<tag>.out and .err.
#pragma once

#include "masklib/common/installed_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orv::mask::testing {

inline std::string pad(const std::string& s, std::size_t n) {
    std::string t = s.substr(0, std::min(s.size(), n));
    t.resize(n, ' ');
    return t;
}

// The plan file's rows: 400 characters each, the position name in 346-361 and the
// program code in 362-366 (1-based).
inline constexpr int kNameColumn = 346;

inline std::string plann_row(const std::string& plann, int n) {
    return plann.substr(static_cast<std::size_t>(n - 1) * 400, 400);
}

// The first row whose name and program code are blank.
inline int first_free_row(const std::string& plann) {
    for (int n = 1; n * 400 <= static_cast<int>(plann.size()); ++n)
        if (plann_row(plann, n).substr(kNameColumn - 1, 21) == std::string(21, ' ')) return n;
    return 0;
}

// A position's data file: "datNNNN.CCC".
inline std::string data_name(int n, int code) {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.%03d", n, code);
    return name;
}

inline std::map<std::string, std::string> report_of(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

class Session : public InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(scripts());
        fs::create_directories(screens());
        fs::create_directories(logs());
    }

    fs::path scripts() const { return root_ / "scripts"; }
    fs::path screens() const { return root_ / "screens"; }
    fs::path logs() const { return root_ / "logs"; }

    void script(const std::string& program, const std::string& text) { write(scripts() / (program + ".txt"), text); }

    // The clock the programs' scripts run on (ORV_TIME); the real clock if empty.
    std::string program_time_ = "21.12.2026 10:30:00";

    // The folder the programs are started from.
    std::string programs_ = ORV_E2E_PROGRAMS;

    // Another engineer's installation: the host folder of its drive C: and the folder
    // its programs take their scripts from.
    struct Place {
        fs::path c;
        fs::path scripts;
    };
    Place here() const { return {c(), scripts()}; }

    // Starts a program of the program folder in the work folder as the user.
    pid_t start(const std::string& program, const std::string& user, const std::string& tag,
                const std::vector<std::string>& args = {}) {
        return start_at(here(), program, user, tag, args);
    }
    pid_t start_at(const Place& place, const std::string& program, const std::string& user, const std::string& tag,
                   const std::vector<std::string>& args = {}) {
        std::vector<std::string> env;
        for (char** e = environ; e && *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ORV_", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
            env.push_back(entry);
        }
        env.push_back("ORV_DRIVE_C=" + place.c.string());
        env.push_back("ORV_WINDIR=" + (place.c / "WINDOWS").string());
        env.push_back("ORV_USER=" + user);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("ORV_SCRIPTS=" + place.scripts.string());
        env.push_back("ORV_SCREEN=" + screens().string());
        if (!program_time_.empty()) env.push_back("ORV_TIME=" + program_time_);
        std::vector<std::string> argv_text{programs_ + "/" + program};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (logs() / (tag + ".out")).string();
        const std::string err = (logs() / (tag + ".err")).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string work = (place.c / "ORVALIS" / "M4K").string();
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << argv_text[0];
        return rc == 0 ? pid : -1;
    }
    int exit_code(pid_t pid, const std::string& tag) {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        EXPECT_TRUE(WIFEXITED(status)) << tag << " ended by signal; stderr:\n" << err(tag);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int run(const std::string& program, const std::string& user, const std::string& tag,
            const std::vector<std::string>& args = {}) {
        return exit_code(start(program, user, tag, args), tag);
    }
    std::string err(const std::string& tag) const { return read(logs() / (tag + ".err")); }

    // A file a detached program writes: there and ended by a line end, within a
    // generous bound (the programs start under the sanitizers).
    bool wait_for(const fs::path& file) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (std::chrono::steady_clock::now() < until) {
            if (fs::exists(file)) {
                const std::string text = read(file);
                if (!text.empty() && text.back() == '\n') return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // A report file a detached program writes whole; waits with a generous bound (the
    // programs start under the sanitizers), then lets the program end before the tree
    // goes.
    std::map<std::string, std::string> report(const std::string& file_name) {
        const fs::path file = m4k() / file_name;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (!fs::exists(file) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(file)) return {};
        return ended(report_of(read(file)));
    }
    // The report once its program (the report's pid) has ended, within a bound.
    static std::map<std::string, std::string> ended(std::map<std::string, std::string> r) {
        const pid_t pid = static_cast<pid_t>(std::atol(r["pid"].c_str()));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid > 0 && ::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return r;
    }

    // A position's data file, its lock and its plan row.
    fs::path position_file(int row, int code) const { return plan() / data_name(row, code); }
    fs::path position_lock(int row) const {
        char name[16];
        std::snprintf(name, sizeof name, "pos%04d.lck", row);
        return plan() / name;
    }
    std::string plan_row_of(int row) const { return plann_row(read(plan() / "PLANN"), row); }

    // The footing input test program's calculation start for the position named (tag
    // "start"), with the files it leaves for the calculation program (arbi, stapcom and
    // STAP, as e2ecalc.*) put under their own names; its report in started.
    void start_footing_calculation(const std::string& name, std::map<std::string, std::string>& started) {
        script("e2efund", "type 3\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\n");
        ASSERT_EQ(run("e2efund", "tester", "start"), 0) << err("start");
        started = report("e2ecalc.txt");
        ASSERT_FALSE(started.empty()) << err("start");
        for (const char* file : {"arbi", "stapcom", "STAP"}) {
            fs::remove(m4k() / file);
            fs::copy_file(m4k() / (std::string("e2ecalc.") + file), m4k() / file);
        }
    }

    // An early end: a non-zero code and the position's lock given back; signalled, the
    // product manager told of it too.
    void expect_released(int code, const std::string& tag, const fs::path& lock, bool signalled) {
        EXPECT_NE(code, 0) << err(tag);
        EXPECT_FALSE(fs::exists(lock)) << err(tag);
        if (signalled) {
            EXPECT_NE(err(tag).find("product manager signalled"), std::string::npos) << err(tag);
        }
    }

    // The committed copy of a file of the run, under golden_data_; ORV_UPDATE_GOLDEN=1
    // writes it anew from this run.
    fs::path golden_data_ = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data";
    void golden(const std::string& name, const std::string& bytes) {
        if (std::getenv("ORV_UPDATE_GOLDEN")) {
            fs::create_directories(golden_data_);
            write(golden_data_ / name, bytes);
        }
        EXPECT_EQ(bytes, read(golden_data_ / name)) << name;
    }

    // Lines of a dump (UTF-8, 25 rows of 80 characters).
    std::vector<std::string> dump(const std::string& name) const {
        std::vector<std::string> rows;
        std::istringstream in(read(screens() / (name + ".txt")));
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        return rows;
    }
};

}  // namespace orv::mask::testing
