// The frame listing program.
#include "frame/listing/portl3.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The lambda leaves out v[0], so Portm3 gets the arguments without the program name.
    return orv::ui::run(argc, argv, [](int n, char** v) {
        return orv::frame::Portm3(std::vector<std::string>(v + 1, v + n));
    });
}
