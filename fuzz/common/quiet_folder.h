// For the targets of the calculation programs' readers: one fresh folder per process as
// the current folder, messages answered, the ends of the program and of the chain going
// nowhere, so that a stop on damaged input returns to the target.
#pragma once

#include "masklib/services/chain.h"
#include "outside/kernutil.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orv::fuzz {

// True on the first call of the process, after the folder was made.
inline bool quiet_folder(const char* prefix) {
    static bool done = false;
    if (done) return false;
    done = true;
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) std::abort();
    kernutil::set_message_sink([](kernutil::MessageKind, kernutil::WindowHandle, const std::string&) { return 1; });
    mask::set_program_end_hook([](int) {});
    mask::set_chain_end_hook([](std::string_view) {});
    return true;
}

// The input as the file `name` of the current folder.
inline void input_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace orv::fuzz
