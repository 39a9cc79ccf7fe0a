/*
 * Passes the references of one picture to Zeilzn in a fixed order: geometry and layout at their
 * full lengths, the end, the picture's row, and the file name's first 11 characters.
 */
#include "masklib/services/listing.h"

#include <string>

namespace orv::mask {

void write_picture_references(std::string_view geometry, std::string_view layout, int picture_row,
                              std::string_view file_name) {
    int result = 0;
    Zeilzn(kPictureGeometry, result, static_cast<int>(geometry.size()), geometry);
    Zeilzn(kPictureGeometry5, result, static_cast<int>(layout.size()), layout);
    Zeilzn(kPictureEnd, result, 1, " ");
    Zeilzn(kPictureNumber.type, picture_row, result, 1, " ");
    Zeilzn(kPictureFile, result, 11, file_name.substr(0, 11));
}

}  // namespace orv::mask
