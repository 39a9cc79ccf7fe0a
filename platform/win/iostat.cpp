/*
 * Turns an I/O status number into a fixed English text for messages; the texts are string
 * literals, so a caller may keep the pointer and must not free it.
 */
#include "platform/win/iostat.h"

namespace orv::io {

const char* iostat_text(int status) {
    switch (status) {
    case IOS_OK: return "no error";
    case IOS_EOF: return "end of file";
    case IOS_DRIVE_NOT_READY: return "drive not ready";
    case IOS_ACCESS_DENIED: return "access denied";
    case IOS_EXISTS: return "file already exists";
    case IOS_NOT_FOUND: return "file not found";
    case IOS_NAME_TOO_LONG: return "file name too long";
    case IOS_BAD_NAME: return "invalid file name";
    case IOS_NOT_OPEN: return "unit not open";
    case IOS_SHORT_RECORD: return "record shorter than the read list";
    case IOS_PAST_END: return "record beyond the end of the file";
    case IOS_BAD_DATA: return "field cannot be read";
    case IOS_BAD_FRAMING: return "damaged record framing";
    case IOS_BAD_FORMAT: return "invalid format";
    case IOS_WRONG_ACCESS: return "operation not allowed for this connection";
    case IOS_SYSTEM: return "system error";
    case IOS_RECORD_OVERFLOW: return "record too long";
    // Takes in numbers outside the enum, which the int parameter allows, so the answer is never
    // null.
    default: return "unknown I/O error";
    }
}

}  // namespace orv::io
