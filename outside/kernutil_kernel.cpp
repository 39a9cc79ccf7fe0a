// The other product's calculation kernel, started and waited for.
#include "outside/kernutil.h"
#include "outside/starter.h"
#include "platform/win/charset.h"

#include <sys/wait.h>

#include <cerrno>

namespace orv::kernutil {

// "KERN /n /c C:|P1|Pos 2 " gives "KERN", "/n", "/c" and "C:|P1|Pos 2". An empty or blank line
// gives an empty vector.
std::vector<std::string> kernel_arguments(std::string_view command_line) {
    std::string_view line = command_line.substr(0, command_line.find('\0'));
    std::vector<std::string> args;
    constexpr std::size_t kSplit = 3;  // program, "/n", "/c"; the rest is the position
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // Leading blanks are already gone, so a non-blank character is certain to be found and
        // only trailing blanks are cut.
        if (args.size() == kSplit) {
            const std::size_t end = line.find_last_not_of(' ');
            args.push_back(win::oem_to_utf8(std::string(line.substr(0, end + 1))));
            break;
        }
        const std::size_t blank = line.find(' ');
        args.push_back(win::oem_to_utf8(std::string(line.substr(0, blank))));
        // Without a further blank the whole rest is consumed, which ends the loop.
        line.remove_prefix(blank == std::string_view::npos ? line.size() : blank);
    }
    return args;
}

int Run_Zentrixa_Rechenkern(std::string_view command_line) {
    const std::vector<std::string> args = kernel_arguments(command_line);
    if (args.empty()) return -1;
    const StartAnswer started = start_program(args);
    if (!started.started) return -1;
    int status = 0;
    pid_t got = 0;
    // A signal can interrupt the wait while the child still runs; giving up then would lose its
    // exit code.
    do {
        got = ::waitpid(started.pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got != started.pid) return -1;
    // A child ended by a signal has no exit code and also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orv::kernutil
