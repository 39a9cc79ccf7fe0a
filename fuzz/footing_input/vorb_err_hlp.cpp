// The pre-design message file vorb_err.hlp as mask 3 reads it, in a folder of its own as
// the current folder; the code looked up is taken from the first bytes.
#include "footing/input/input.h"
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
        char tmpl[] = "/tmp/vorberr.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made || ::chdir(made) != 0) std::abort();
        orv::win::set_drive('C', made);
        orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                           const std::string&) { return 1; });
        return std::string(made);
    }();
    int code = 11200;
    if (size >= 2) code = data[0] * 256 + data[1];
    {
        std::ofstream out(folder + "/vorb_err.hlp", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string text = orv::footing::vorb_err_text(code);
    (void)orv::footing::vorb_err_layout(text);
    return 0;
}
