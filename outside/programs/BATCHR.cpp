// Stand-in for the product family's batch program: records the command line it was
// started with (one line in batchr.log of its work folder, and on standard error) and
// ends.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string line = "BATCHR";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        line += a.find(' ') == std::string::npos && !a.empty() ? " " + a : " \"" + a + "\"";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    line += '\n';
    const int fd = ::open("batchr.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        std::fprintf(stderr, "BATCHR: batchr.log cannot be written: %s\n", std::strerror(errno));
        return 1;
    }
    ::close(fd);
    return 0;
}
