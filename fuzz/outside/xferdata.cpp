// Transfer-data files (data-file code 17): the input is the file a source position
// publishes, read through the handle the load transfer uses, every name and reaction
// taken out.
#include "common/fuzz_program.h"

#include "outside/xferbank.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // Supports x loads x components reactions of 9 bytes: a large frame stays below this.
    if (size > 256 * 1024) return -1;
    fuzz::plan_folder(fuzz::fresh_drive_with("ORVALIS/W1/D1/dat0003.017", fuzz::bytes_of(data, size)));
    fuzz::run_reader([] {
        const std::string file = "C:\\ORVALIS\\W1\\D1\\dat0003.017";
        xferbank::Handle h = 0;
        const int status = xferbank::LoadSerializeData(1, file, h);
        if (status != 0) fuzz::require_naming(xferbank::last_error(), "dat0003.017");
        if (status == 0 && h != 0) {
            char name[xferbank::kDataNameChars];
            std::int32_t unit = 0;
            double value = 0;
            for (int s = 1; s <= 8; ++s) {
                if (xferbank::LoadGetSupportName(s, name, h) < 0) break;
                for (int l = 1; l <= 8; ++l) {
                    if (xferbank::LoadGetLoadName(l, name, h) < 0) break;
                    for (int c = 1; c <= 8; ++c) {
                        if (xferbank::LoadGetReactionName(s, l, c, unit, name, h) < 0) break;
                        xferbank::LoadGetReactionValue(s, l, c, value, h);
                    }
                }
            }
        }
        xferbank::LoadFreeData(h);
        xferbank::TransferData t;
        xferbank::read_transfer_data(file, t);
    });
    return 0;
}
