// The fuzz targets of the frame calculation run in a fresh folder of their own as the
// current folder; messages, stops and program ends go nowhere.
#pragma once

#include "frame/calc/stop.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"

#include <cstdlib>
#include <filesystem>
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
    orv::frame::set_stop_hook([](std::string_view) {});
}
