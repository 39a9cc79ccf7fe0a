// The installed data of the bearing-capacity programs.
#pragma once

#include <filesystem>
#include <string>

namespace orv::generator {

// bcap.sqn (the highest number, "(I5)") and bcap.rnn (80-byte direct records, each text
// in code page 850 ended by code 0; unused numbers empty) in the Windows folder `folder`
// from the table data/bcap_texts.txt. A damaged table throws std::runtime_error naming
// the line.
void write_bearing_texts(const std::filesystem::path& data, const std::string& folder);

}  // namespace orv::generator
