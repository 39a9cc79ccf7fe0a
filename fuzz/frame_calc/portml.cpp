// Portml on arbitrary bytes as the frame input file: every input is read or refused
// with a message, never a crash or an out-of-range access.
#include "frame/calc/portm.h"
#include "frame/calc/stop.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of its own as the current folder, with no profile library in it.
void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz_portml.XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) std::abort();
    orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                       const std::string&) { return 1; });
    orv::mask::set_program_end_hook([](int) {});
    orv::mask::set_chain_end_hook([](std::string_view) {});
    orv::frame::set_stop_hook([](std::string_view) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepare();
    {
        std::ofstream out("FRAME", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    orv::frame::reset_portm();
    if (orv::io::open(7, "FRAME", {orv::io::Status::Old, orv::io::Form::Unformatted}).ok()) {
        orv::frame::Portml(7);
        orv::io::close(7);
    }
    return 0;
}
