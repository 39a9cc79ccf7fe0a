// The options file FDM_SPEI.OPT as a new position reads it (Fdmtini), in a folder of its
// own as the current folder.
#include "footing/input/fundih.h"
#include "outside/kernutil.h"
#include "platform/win/filenames.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/fdmopt.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made || ::chdir(made) != 0) std::abort();
        orv::win::set_drive('C', made);
        orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                           const std::string&) { return 1; });
        return std::string(made);
    }();
    {
        std::ofstream out(folder + "/FDM_SPEI.OPT", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    orv::footing::Fdmtini();
    return 0;
}
