// The fuzz targets of the footing calculation run in a fresh folder of their own as the
// current folder; messages, remark boxes and program ends go nowhere.
#pragma once

#include "footing/calc/calc.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

inline void quiet_folder(const char* prefix) {
    static bool done = false;
    if (done) return;
    done = true;
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) std::abort();
    orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                       const std::string&) { return 1; });
    orv::mask::set_program_end_hook([](int) {});
    orv::mask::set_chain_end_hook([](std::string_view) {});
    orv::footing::set_remark_box([](std::string_view) {});
}

inline void input_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
