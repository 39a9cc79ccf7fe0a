#include "footing/input/loads.h"
#include "platform/io/format.h"

#include <algorithm>
#include <string>

namespace orv::footing {

void Napln(std::span<char, 10> text, std::string_view format, float value) {
    std::fill(text.begin(), text.end(), ' ');
    const std::string f = "(" + std::string(format.substr(0, 4)) + ")";
    std::string out;
    // The format layer writes asterisks over the width itself when the value does not fit.
    io::write_internal(out, f, {value});
    std::copy_n(out.begin(), std::min<std::size_t>(out.size(), text.size()), text.begin());
}

}  // namespace orv::footing
