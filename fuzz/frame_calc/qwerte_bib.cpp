// The profile library reader on arbitrary bytes as qwerte_n.bib: Fqlesen completes a
// few sections of each kind or stops with a message naming the file, never crashes.
#include "frame/calc/portm.h"
#include "frame/calc/stop.h"
#include "fuzz/common/quiet_folder.h"
#include "frame/calc/profile.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_qwerte")) orv::frame::set_stop_hook([](std::string_view) {});
    orv::io::close_all();
    orv::fuzz::input_file(orv::frame::kBibName, data, size);
    using namespace orv::frame;
    reset_portm();
    PORTM& g = portm();
    PORTM2& l = portm2();
    const char* names[] = {"IPE300", "HEB 200", "I80", "HEA1000"};
    g.gv[10] = 5;
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    for (int k = 1; k <= 4; ++k) {
        l.qtyp[k] = "P";
        l.qname[k] = names[k - 1];
        l.qlage[k] = static_cast<std::int16_t>(k % 2 ? 0 : 90);
    }
    l.qtyp[5] = "A";
    Fqlesen();
    orv::io::close_all();
    return 0;
}
