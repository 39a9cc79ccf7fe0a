// Stand-in for the product family's product manager: records the command line it was
// started with (one line in qxman.log of its work folder, and on standard error).
//
// "QXMAN start PROGRAM NAME new|open|list" also starts a program for a position as the
// manager does: the run state (1 new, 3 open, 5 listing) and the position name go into
// the hand-over record stapcom of the work folder, then PROGRAM starts beside this one
// with NAME as its argument. The stand-in waits for it and ends with its exit code.
// Every other command line is only recorded.
#include "outside/kernutil.h"
#include "outside/starter.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRunStateLine = 22;
constexpr std::size_t kNameLine = 34;

int fail(const std::string& text) {
    std::fprintf(stderr, "QXMAN: %s\n", text.c_str());
    return 1;
}

bool record(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    const std::string text = line + '\n';
    const int fd = ::open("qxman.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) std::fprintf(stderr, "QXMAN: qxman.log cannot be written: %s\n", std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return ok;
}

// The run state and the position name into stapcom, written whole; empty or what failed.
std::string hand_over(int run_state, const std::string& name_utf8) {
    const std::string file = orv::win::current_folder() + "/stapcom";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "stapcom cannot be read: " + std::string(std::strerror(errno));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::istringstream split(bytes);
    for (std::string l; std::getline(split, l);) lines.push_back(l);
    if (lines.size() < kNameLine) return "stapcom holds " + std::to_string(lines.size()) + " lines, not 43";
    std::string state = std::to_string(run_state);
    state.resize(14, ' ');
    lines[kRunStateLine - 1] = state;
    std::string name = orv::win::utf8_to_oem(name_utf8);
    name.resize(16, ' ');
    lines[kNameLine - 1] = name;
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    if (const int st = orv::win::replace_host_file(file, out); st != 0)
        return "stapcom cannot be written (status " + std::to_string(st) + ")";
    return {};
}

int start(const std::vector<std::string>& args) {
    if (args.size() != 5) return fail("usage: QXMAN start PROGRAM NAME new|open|list");
    const std::string& how = args[4];
    const int run_state = how == "new" ? 1 : how == "open" ? 3 : how == "list" ? 5 : 0;
    if (run_state == 0) return fail("\"" + how + "\" is none of new, open, list");
    if (const std::string why = hand_over(run_state, args[3]); !why.empty()) return fail(why);
    orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle, const std::string& text) {
        std::fprintf(stderr, "QXMAN: %s\n", orv::win::oem_to_utf8(text).c_str());
        return 1;
    });
    // A new position without a name is asked for with the manager's placeholder.
    const std::string name = args[3].empty() ? std::string(16, 'X') : args[3];
    const orv::kernutil::StartAnswer a = orv::kernutil::start_program({args[2], name});
    if (!a.started) return 1;
    int status = 0;
    if (::waitpid(static_cast<pid_t>(a.pid), &status, 0) != static_cast<pid_t>(a.pid)) return fail("the started program was lost");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    std::string line = "QXMAN";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        line += a.find(' ') == std::string::npos && !a.empty() ? " " + a : " \"" + a + "\"";
    }
    if (!record(line)) return 1;
    if (args.size() >= 2 && args[1] == "start") return start(args);
    return 0;
}
