// The path file rechnen in the program folder: the path table read by Pfadx at
// start-up, with the search for a project when its plan folder holds no plan file, and
// the record routines of the project dialog.
#include "common/fuzz_program.h"

#include "masklib/services/paths.h"
#include "platform/io/pathtable.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 14 records of 52 bytes; a few more are as good as many.
    if (size > 4096) return -1;
    fuzz::Drive& d = fuzz::fresh_drive_with("ORVALIS/M4K/rechnen", fuzz::bytes_of(data, size));
    // One project, so that a search for a plan file can end well.
    d.put("ORVALIS/W1/D1/PLANN", std::string(400, ' '));
    d.put("ORVALIS/W1/$.NAM", "PROJEKT\n");
    io::path_table() = io::PathTable{};
    fuzz::run_as_program([] {
        int istat = 0;
        mask::Pfadx(1, istat, 7, "rechnen");
        std::string text;
        int length = 0;
        for (int rec = 5; rec <= 6; ++rec) {
            istat = 0;
            mask::Pfrsr(rec, length, text, 1, istat, 7, "rechnen");
        }
        istat = 0;
        mask::Pfcodt(1, istat, 7, "rechnen");
        std::string drive, name;
        int number = 0;
        mask::PrjAktuell(drive, name, number);
    });
    return 0;
}
