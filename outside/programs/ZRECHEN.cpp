// Stand-in for another product's calculation kernel, as Run_Zentrixa_Rechenkern starts
// it: "ZRECHEN /n /c C:|project|position". It records its command line (one line in
// zrechen.log of its work folder, and on standard error) and republishes the
// position's transfer data: the file it holds is written again, so that it is newer
// than the position's input; a position without data gets one support "A", one load
// "G" and one force "V" of 100. With a file "zrechen.off" in the work folder it only
// records, as a kernel that fails to republish.
#include "outside/xferbank.h"
#include "platform/io/pathtable.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace xb = orv::xferbank;

int fail(const std::string& text) {
    std::fprintf(stderr, "ZRECHEN: %s\n", text.c_str());
    return 1;
}

bool record(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    const std::string text = line + '\n';
    const int fd = ::open("zrechen.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

std::string trimmed(const char* text) {
    std::string t(text);
    const std::size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

// The plan folder of the project of that name on the drive ("C:"); empty when none.
std::string plan_folder(const std::string& drive, const std::string& project) {
    const std::string product = drive + "\\ORVALIS\\";
    std::vector<orv::win::FolderEntry> entries;
    if (orv::win::list_folder(product, entries) != 0) return {};
    for (const orv::win::FolderEntry& e : entries) {
        if (!e.folder) continue;
        const std::string plan = product + e.name + "\\D1\\";
        std::array<char, xb::kProjectNameChars> name{};
        if (xb::Get_Project_Name(plan, name.data()) > 0 && trimmed(name.data()) == project) return plan;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    std::string line = "ZRECHEN";
    for (std::size_t i = 1; i < args.size(); ++i) line += " " + args[i];
    if (!record(line)) return fail("zrechen.log cannot be written");
    if (args.size() != 4 || args[1] != "/n" || args[2] != "/c") return fail("usage: ZRECHEN /n /c C:|project|position");
    if (::access("zrechen.off", F_OK) == 0) return 0;

    const std::string target = orv::win::utf8_to_windows(args[3]);
    const std::size_t bar1 = target.find('|'), bar2 = target.find('|', bar1 == std::string::npos ? 0 : bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) return fail("no \"C:|project|position\": " + args[3]);
    const std::string plan = plan_folder(target.substr(0, bar1), target.substr(bar1 + 1, bar2 - bar1 - 1));
    if (plan.empty()) return fail("no project " + args[3]);
    orv::io::Setpfd(2, static_cast<int>(plan.size()), plan);
    std::array<char, xb::kReferenceChars> file{};
    if (xb::Get_Position_File(plan + target.substr(bar2 + 1), file.data()) <= 0)
        return fail("no position " + args[3] + ": " + xb::last_error());
    const std::string data = std::string(file.data()) + ".017";
    xb::TransferData d;
    if (xb::read_transfer_data(data, d) != 0 || d.reactions.empty()) {
        d = xb::TransferData{};
        d.supports = {"A"};
        d.loads = {"G"};
        d.components = {{"V", 1}};
        d.reactions[{1, 1, 1}] = 100.0;
    }
    if (xb::write_transfer_data(data, d) != 0) return fail(xb::last_error());
    return 0;
}
