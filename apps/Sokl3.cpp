// The footing listing program.
#include "footing/listing/listing.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The range from v + 1 leaves the program name out of Sokl3's arguments.
    return orv::ui::run(argc, argv, [](int n, char** v) {
        return orv::footing::Sokl3(std::vector<std::string>(v + 1, v + n));
    });
}
