// Stand-in for the product family's reinforcement-interface library "rnfxchg": the
// footing programs hand it the records of the reinforcement interface file one by one,
// and it writes the file whole when it is closed. Other programs of the family read
// the file with read_interface_file.
//
// File, version 1, little-endian, written whole (a new file beside it, then a rename):
//   bytes 0-7    "ORVRX019"
//   8-11         int32 version, 1
//   12-15        int32 number n of records
//   16-19        uint32 CRC-32 of the whole file, these four bytes counted as zero
//   20-23        int32 0
//   24-          n records: int32 kind (1 header record, 3 data record), int32 record
//                type (0 for the header record), int32 count of words given, int32
//                size in bytes (a multiple of 4, at least 4 x count), then `size`
//                bytes: the count words as given, the rest zero.
// On reading: another magic or version gives kRnfFormat; a length, count or size that
// does not fit, or a wrong CRC, gives kRnfDamaged; a file that cannot be read
// kRnfRead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::rnfxchg {

// Every call answers a status of at most two digits, 0 for success:
inline constexpr int kRnfOk = 0;
inline constexpr int kRnfOrder = 1;      // a record or close without an open file
inline constexpr int kRnfArgument = 2;   // a count, size, mode or name the file cannot take
inline constexpr int kRnfWrite = 3;      // the file cannot be written at the close
inline constexpr int kRnfTest = 99;      // the test switch made the call fail

inline constexpr int kRnfFormat = 10;
inline constexpr int kRnfDamaged = 11;
inline constexpr int kRnfRead = 12;

// The largest record the library takes, in bytes.
inline constexpr int kMaxRecordBytes = 4096;

// name: 13 characters as the programs pass them (blank-padded), a Windows-form file
// name; relative names lie in the current folder. mode 1: a new file to write. A file
// still open from a run that stopped half-way is dropped: nothing of it is written.
int BFOPEN(std::string_view name, int mode);
// The header record: count words of record, kept zero-filled to size bytes.
int BS01(int count, const std::int32_t* record, int size);
// A data record of the record type.
int BS03(int count, int type, const std::int32_t* record, int size);
// Writes the file and closes it. A failure leaves no new file; the library is closed
// either way.
int BFCLOS();

// For tests: the call that answers kRnfTest (1 BFOPEN, 2 BS01, 3 BS03, 4 BFCLOS; 0
// none); BS03 fails its record-th call on the open file. The switch stays until it is
// changed. Until it is set, the environment variable ORV_RNFXCHG_FAIL names the call
// ("BFOPEN", "BS01", "BS03", "BS03 n" for the n-th, "BFCLOS"), else the first line of
// the file rnfxchg.tst in the current folder, so that a test can make a started
// program's call fail.
void set_failing_call(int call, int record = 1);

struct Record {
    int kind = 0;
    int type = 0;
    int count = 0;
    std::vector<std::uint32_t> words;  // size / 4 words
    std::int32_t integer(int k) const { return static_cast<std::int32_t>(words.at(static_cast<std::size_t>(k - 1))); }
    float real(int k) const;
};

// Reads a file the library wrote; kRnfOk, or a status with `error` naming the file and
// the fault.
int read_interface_file(const std::string& windows_name, std::vector<Record>& records, std::string& error);
// The same on bytes already read (the fuzz target's entry).
int parse_interface_file(std::string_view name, std::string_view bytes, std::vector<Record>& records,
                         std::string& error);

}  // namespace orv::rnfxchg
