// I/O status numbers of the file layer: the units of platform/io and the file services
// of this folder answer the same numbers. 0 is success and never a failure code; end
// of file has its own code. Every status a routine of platform/io or platform/win can
// answer is listed here.
#pragma once

namespace orv::io {

enum IoStat : int {
    IOS_OK = 0,
    IOS_EOF = -1,              // end of file on a sequential read
    IOS_DRIVE_NOT_READY = 21,  // drive letter not mapped ("not ready")
    IOS_ACCESS_DENIED = 6414,  // file or folder cannot be written, or another process holds it
    IOS_EXISTS = 6415,         // "NEW" on a file that exists
    IOS_NOT_FOUND = 6416,      // "OLD" on a file that does not exist
    IOS_NAME_TOO_LONG = 6417,  // a full name beyond what a caller may form
    IOS_BAD_NAME = 6418,       // a name that would leave its drive folder, or is malformed
    IOS_NOT_OPEN = 6419,       // read or write on a unit that is not connected
    IOS_SHORT_RECORD = 6420,   // unformatted record shorter than the read list
    IOS_PAST_END = 6421,       // direct record beyond the end of the file
    IOS_BAD_DATA = 6422,       // a field its edit descriptor cannot read
    IOS_BAD_FRAMING = 6423,    // an unformatted sequential file whose segment framing is damaged
    IOS_BAD_FORMAT = 6424,     // a format that cannot be interpreted
    IOS_WRONG_ACCESS = 6425,   // an operation the connection's form or access does not allow
    IOS_SYSTEM = 6426,         // any other failure the system reports
    IOS_RECORD_OVERFLOW = 6427 // output beyond a fixed record length
};

// A short German-free text for messages ("access denied", ...).
const char* iostat_text(int status);

}  // namespace orv::io
