// The DIN 1054 table file FDATA2 as the allowable soil pressure reads it (fun272 for a
// cohesive code, which reads all three blocks), from path slot 3 on a folder of its own.
#include "footing/calc/blocks.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/fdata2.XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made || ::chdir(made) != 0) std::abort();
        orv::win::set_drive('C', made);
        orv::io::Setpfd(3, 3, "C:\\");
        orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                           const std::string&) { return 1; });
        orv::mask::set_program_end_hook([](int) {});
        orv::footing::set_stop_hook([](std::string_view) {});
        return std::string(made);
    }();
    {
        std::ofstream out(folder + "/FDATA2", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const float code : {1.2f, 5.2f}) {
        orv::footing::Rechenwerte BV;
        BV[10] = 1000;
        BV[110] = code;
        BV[111] = BV[112] = 1;
        BV[114] = 1.0f;
        BV[116] = 100;
        int status = 0;
        orv::footing::fun272(2, 2, 3, 3, 1, 1, BV, 0, status);
    }
    orv::io::close_all();
    return 0;
}
