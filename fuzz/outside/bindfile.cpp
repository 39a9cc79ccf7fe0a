// Bind files (data-file code 16): the input is the bind file of a position in the plan
// folder, read into the binding list and every binding taken out of it.
#include "common/fuzz_program.h"

#include "outside/xferbank.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // A position binds at most a few hundred input fields of 324 bytes each.
    if (size > 256 * 1024) return -1;
    fuzz::plan_folder(fuzz::fresh_drive_with("ORVALIS/W1/D1/dat0001.016", fuzz::bytes_of(data, size)));
    fuzz::run_reader([] {
        int count = 0;
        const int status = xferbank::InitBindData("C:\\ORVALIS\\W1\\D1\\dat0001.016", 1, count);
        if (status != 0) fuzz::require_naming(xferbank::last_error(), "dat0001.016");
        if (status == 0 && xferbank::LoadBindSerializeData(1) == 0) {
            xferbank::BindRecord r;
            char reference[xferbank::kReferenceChars];
            for (int k = 0; k < count; ++k) {
                if (xferbank::GetIBindStructData(k, &r) != 0 || xferbank::GetIPathName(k, reference) != 0) std::abort();
            }
        }
        xferbank::LoadBindFree();
        char p1[xferbank::kReferenceChars] = {}, p2[xferbank::kReferenceChars] = {};
        xferbank::CheckTree("C:\\ORVALIS\\W1\\D1\\dat0001.016", p1, p2);
    });
    return 0;
}
