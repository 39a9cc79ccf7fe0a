// The bearing-capacity input program.
#include "bearing/input/bcap1.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starting at v + 1 drops the program name, so bcapmw sees the arguments alone.
    return orv::ui::run(argc, argv, [](int n, char** v) {
        return orv::bearing::bcapmw(std::vector<std::string>(v + 1, v + n));
    });
}
