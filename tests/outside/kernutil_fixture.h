// A fresh plan folder on drive C: for each test, the user and message sink reset.
#pragma once

#include "outside/kernutil.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kernutil_test {

namespace fs = std::filesystem;

struct Message {
    orv::kernutil::MessageKind kind;
    orv::kernutil::WindowHandle owner;
    std::string text;
};

// Tests derived from this class can use Windows paths on C: while checking the same files through
// plan_host.
class KernutilFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it must be writable.
        char pattern[] = "/tmp/kernutil-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        plan_host = root / "ORVALIS" / "W1" / "D1";
        fs::create_directories(plan_host);
        orv::win::set_drive('C', root.string());
        orv::win::set_windows_folder(root.string());
        // Messages are recorded instead of shown, and each is answered with 1.
        orv::kernutil::set_message_sink([this](orv::kernutil::MessageKind k, orv::kernutil::WindowHandle w,
                                               const std::string& t) {
            messages.push_back({k, w, t});
            return 1;
        });
        orv::kernutil::set_user_name_for_tests("");
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must go before the fixture does.
        orv::kernutil::set_message_sink({});
        orv::kernutil::set_user_name_for_tests("");
        std::error_code ec;
        // A test may have taken rights away from the plan folder; without them the removal could
        // fail. Errors are ignored through ec.
        fs::permissions(plan_host, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    static void write_file(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    static std::string read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The plan folder as the programs pass it: Windows form, closed by a NUL.
    const std::string plan{std::string("C:\\ORVALIS\\W1\\D1\\") + '\0'};
    fs::path root;
    fs::path plan_host;
    std::vector<Message> messages;
};

}  // namespace kernutil_test
