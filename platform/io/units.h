// Numbered file units, as the language run time gave them to the programs: OPEN with
// status, form, access and record length; CLOSE with KEEP or DELETE; REWIND; formatted,
// list-directed and unformatted records, sequential and direct.
//
// Names are Windows-form names ("C:\ORVALIS\W1\D1\ARB1", "..\HOQX.MSK", "NUL"), mapped by
// orv::win::map_name at the open. A unit holds its file in memory from OPEN to CLOSE;
// a changed file is written whole at CLOSE (into a hidden new file beside it, renamed
// onto it), so a failure or a crash in between leaves the old file as it was. OPEN
// creates a new file at once (empty), so that existence queries and a second NEW see it.
//
// Read-only means the owner write bit is off (the mode is tested, never access(2): root
// writes anything). NEW, UNKNOWN, REPLACE and APPEND open for writing and are refused
// with IOS_ACCESS_DENIED on a read-only file or, for a file to be made, in a folder
// without the owner write bit. OLD opens for reading and writing alike; on a read-only
// file it succeeds, and a write through it is refused with IOS_ACCESS_DENIED.
//
// Layouts, byte-exact:
// - formatted sequential: lines ended by LF; CRLF and a missing last line end read too;
// - unformatted sequential: the byte 75, then every record cut into segments of at most
//   128 bytes, each framed by one length byte before and after it (129 when the next
//   segment continues the record, else the segment's length), then the byte 130;
// - direct: record n at (n - 1) x record length, no markers; a short record written is
//   filled with zero bytes (unformatted) or blanks (formatted);
// - numbers little-endian: INTEGER*2, INTEGER, IEEE REAL and DOUBLE PRECISION; texts
//   as raw OEM bytes.
//
// Every routine answers an IoResult: the I/O status (0 success, iostat.h) and, on a
// failure, the name the unit was opened with, for the message.
#pragma once

#include "platform/io/format.h"
#include "platform/io/iostat.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orv::io {

enum class Status { New, Old, Unknown, Replace };
enum class Form { Formatted, Unformatted };
enum class Access { Sequential, Direct, Append };
enum class Disposition { Keep, Delete };

struct OpenSpec {
    Status status = Status::Unknown;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    int recl = 0;  // record length in bytes, direct access only
};

struct IoResult {
    int status = IOS_OK;
    int unit = 0;
    std::string file;  // the name given to OPEN; set on a failure
    bool ok() const { return status == IOS_OK; }
    bool eof() const { return status == IOS_EOF; }
    // "unit 10, file ARB1: record shorter than the read list (I/O status 6420)"
    std::string message() const;
};

// OPEN. A unit already connected to the same file keeps its connection and position
// (the form, access and record length must then agree, else IOS_WRONG_ACCESS); a unit
// connected to another file is closed (KEEP) first. One file cannot be connected to two
// units at once (IOS_ACCESS_DENIED). Status NEW on an existing file is IOS_EXISTS, OLD on
// a missing one IOS_NOT_FOUND; REPLACE starts the file anew. APPEND is sequential access
// positioned at the end. Direct access needs a record length above 0.
IoResult open(int unit, std::string_view windows_name, const OpenSpec& how);
// CLOSE: writes a changed file whole (KEEP) or removes the file (DELETE; a read-only
// file is not removed: IOS_ACCESS_DENIED). The unit is free afterwards in either case.
// Closing a unit that is not open does nothing.
IoResult close(int unit, Disposition disposition = Disposition::Keep);
// Writes a changed file whole now; the unit stays open where it was.
IoResult flush(int unit);
// Called with the unit at the start of every CLOSE of an open unit (close_all and the
// close before an OPEN on another file included), while the unit is still open: a
// cache above this layer writes back what it holds of that file. Empty: no notice.
using CloseNotice = std::function<void(int unit)>;
void set_close_notice(CloseNotice notice);
// Closes every unit with KEEP (before the program ends or starts another one). Every
// unit is closed; the answer is 0 when every file reached the disk, else the status of
// the first that did not, whose name goes to failed_file when asked.
int close_all(std::string* failed_file = nullptr);
// Writes every changed file whole; the units stay open. Every unit is tried; the answer
// is as for close_all.
int flush_all(std::string* failed_file = nullptr);
// REWIND: back to the first record of a sequential unit.
IoResult rewind(int unit);

bool is_open(int unit);
// The name a unit was opened with (for messages); empty when it is not open.
std::string unit_name(int unit);
// INQUIRE by name: whether a file (not a folder) of that name is there. A name that
// cannot be mapped answers its status and false.
struct Inquiry {
    int status = IOS_OK;
    bool exists = false;
};
Inquiry inquire(std::string_view windows_name);

// Formatted sequential records. A READ takes at least one record; at the end of the
// file it answers IOS_EOF. A WRITE after a READ or REWIND makes its record the last.
IoResult write(int unit, std::string_view fmt, std::initializer_list<OutItem> items = {});
IoResult write(int unit, std::string_view fmt, OutItems items);
IoResult read(int unit, std::string_view fmt, std::initializer_list<InItem> items = {});
IoResult read(int unit, std::string_view fmt, InItems items);
// List-directed (free-form) records. A READ with an empty list skips one record.
IoResult write_list(int unit, std::initializer_list<OutItem> items);
IoResult write_list(int unit, OutItems items);
IoResult read_list(int unit, std::initializer_list<InItem> items);
IoResult read_list(int unit, InItems items);
// Formatted direct records: record `rec` (from 1); "/" goes on to the next record. A
// record that would end beyond 2 GiB is refused with IOS_PAST_END and nothing is written.
IoResult write(int unit, int rec, std::string_view fmt, std::initializer_list<OutItem> items = {});
IoResult read(int unit, int rec, std::string_view fmt, std::initializer_list<InItem> items = {});

// Unformatted records, sequential and direct. Reading fewer items than the record holds
// skips the rest of it; more is IOS_SHORT_RECORD. A std::string item reads as many
// bytes as it holds.
IoResult write_unf(int unit, std::initializer_list<OutItem> items);
IoResult write_unf(int unit, OutItems items);
IoResult read_unf(int unit, std::initializer_list<InItem> items);
IoResult read_unf(int unit, InItems items);
IoResult write_unf(int unit, int rec, std::initializer_list<OutItem> items);
IoResult read_unf(int unit, int rec, std::initializer_list<InItem> items);

// One whole record as raw bytes: an unformatted sequential record (its length is
// bytes.size()), a formatted line without its line end, or a direct record of the
// record length.
IoResult read_record(int unit, std::string& bytes);
IoResult write_record(int unit, std::string_view bytes);
IoResult read_record(int unit, int rec, std::string& bytes);
IoResult write_record(int unit, int rec, std::string_view bytes);

}  // namespace orv::io
