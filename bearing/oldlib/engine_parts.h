// What the mask engine, its value editor and its table section share among themselves.
#pragma once

#include <string_view>

namespace orv::bearing {

// The type a field is edited as: 21-25 as 1-5, 26 as 11, 27-30 as 6-9, 15-20 as 10.
int base_type(int type);
// The text range of a choice value first * 1000 + last; a negative value numbers from
// 1000 on.
void decode_range(float value, int& first, int& last);
// Characters up to the end mark, trailing blanks left out.
int text_length(std::string_view text);

}  // namespace orv::bearing
