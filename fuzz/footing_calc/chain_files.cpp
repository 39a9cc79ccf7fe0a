// The files of the load-transfer check read from arbitrary bytes: the marker "Arb_LW"
// of a recalculation chain and the hand-back file datNNNN.031. Either is taken as it
// comes or refused with a message; never a crash or a start on a half-read record.
#include "footing/calc/projtest.h"
#include "footing/calc/calc.h"
#include "fuzz/common/quiet_folder.h"
#include "masklib/services/areas.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/win/filenames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    if (fuzz::quiet_folder("fuzz_chain_files")) {
        footing::set_remark_box([](std::string_view) {});
        win::set_drive('C', std::filesystem::current_path().string());
        io::Setpfd(2, 3, "C:\\");
        io::Setpfd(4, 3, "C:\\");
        footing::set_check_box([](const std::string&, const std::string&, std::uint32_t) { return 7; });
        kernutil::StarterHooks hooks;
        hooks.run_next_program = [](const std::string&) { return 1; };
        kernutil::set_starter_hooks(hooks);
    }
    mask::compos().number = 2;
    fuzz::input_file("Arb_LW", data, size);
    footing::Projtest("sokl2.exe", 0);
    fuzz::input_file("dat0002.031", data, size);
    footing::Projtest("sokl2.exe", 1);
    return 0;
}
