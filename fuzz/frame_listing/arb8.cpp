// The result listing on arbitrary bytes as the result files: the input is ARB8, and with
// an odd length also arb9 with the joint switch on. Every input is listed or refused
// with a message naming the file, never a crash, an out-of-range access or a walk that
// does not end.
#include "frame/calc/portm.h"
#include "frame/calc/stop.h"
#include "frame/listing/portl3.h"
#include "fuzz/common/quiet_folder.h"
#include "masklib/services/areas.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The output masks as the tree installs them, into the current folder.
void masks() {
    std::ifstream in(ORV_SOURCE_DIR "/data/po_aus.msk", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::ofstream(orv::frame::kAusgabemasken.data(), std::ios::binary) << orv::win::utf8_to_oem(s.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_arb8")) {
        orv::frame::set_stop_hook([](std::string_view) {});
        masks();
    }
    orv::fuzz::input_file("ARB8", data, size);
    orv::fuzz::input_file("ARB9", data, size);
    orv::frame::reset_portm();
    orv::frame::PORTM& g = orv::frame::portm();
    g.gv[1] = 2;
    g.gv[89] = size % 4 < 2 ? 2 : 1;
    g.gv[97] = size % 2;
    g.gv[98] = g.gv[99] = g.gv[100] = 1;
    auto& w = orv::mask::comdru().word;
    w[orv::mask::kListingUnit] = 10;
    w[orv::mask::kCurrentListingUnit] = 10;
    if (orv::io::open(10, "LISTE", {orv::io::Status::Replace, orv::io::Form::Formatted}).ok()) {
        int status = 0;
        orv::frame::Ergebnisteil(status);
        orv::io::close(10);
    }
    return 0;
}
