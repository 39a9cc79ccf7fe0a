// The bearing-capacity calculation program.
#include "bearing/calc/bcap2.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Element 0 is the program name, so the arguments for bcap2mw begin at v + 1.
    return orv::ui::run(argc, argv, [](int n, char** v) {
        return orv::bearing::bcap2mw(std::vector<std::string>(v + 1, v + n));
    });
}
