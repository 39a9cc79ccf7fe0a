// Stand-in for the product family's transfer-data library "Xferbank": a position's list
// of load bindings (its bind file, data-file code 16), the support reactions that a
// position publishes (its transfer-data file, code 17), the names along the project
// tree, the check of a load-transfer chain, and the error signal to the product manager.
//
// Every status is 0 for success or one of -1 to -4 (status_text gives the text the
// programs show); routines that answer a length answer a negative status instead when
// they fail. Texts arrive as the programs hold them: read up to the first NUL, trailing
// blanks dropped. Texts handed out fill the caller's buffer of the stated size: the
// text, blank-padded where the size is a name field, and a NUL as the last character
// at the latest. Names of positions, supports, loads, reactions, volumes, groups and
// projects are handed out in the Windows character set (code page 1252).
//
// Source references and position paths
// ------------------------------------
// A position is known by a text in one of three forms:
//   - a full path "C:\ORVALIS\W1\D1\dat0003", also with an extension (".016", ".017");
//   - a data-file base name "dat0003" (what the load-transfer dialog hands back), also
//     with an extension;
//   - a position name as the plan file PLANN holds it in its row, trimmed, in the
//     Windows character set (what Get_Position_Name hands out, so that a reference
//     replaced by the name resolves again after the next save).
// Without a folder the text lies in the current plan folder (path slot 2). A full
// path's folder must be a plan folder: the folder of path slot 2, or a folder that
// holds a plan file PLANN. The part after the plan folder must be a bare name: a
// backslash in it (the folder is then no plan folder) or a component ".." anywhere is
// refused with -4. A base name "datNNNN" names position NNNN (1-9999); so that no
// reference can silently name another position, it is refused when a different
// position of the plan bears that very name. A name is looked up among the used rows
// of PLANN; when several rows bear it, the one position among them that publishes
// transfer data is taken, and without exactly one such the name is refused.
//
// Bind file (code 16), version 1, little-endian:
//   bytes 0-7    "ORVXB016"
//   8-11         int32 version, 1
//   12-15        int32 count n of bindings
//   16-19        int32 64 (record size)      20-23  int32 260 (reference size)
//   24-27        uint32 CRC-32 of the whole file, these four bytes counted as zero
//   28-31        int32 0
//   32-          n entries of 324 bytes: the 64-byte binding record, then the
//                260-byte source reference, NUL-terminated and NUL-padded
// An empty file (0 bytes, as the program creates it before its first save) is a list
// without bindings. On reading: not the file's magic, another version or other sizes
// give -3; a length that does not match the count (truncated, wrong count), a wrong
// CRC or a reference without its NUL give -2; a file that cannot be read gives -4.
//
// Transfer-data file (code 17), version 1, little-endian:
//   bytes 0-7    "ORVXD017"
//   8-11         int32 version, 1
//   12-15        int32 S supports   16-19 int32 L loads   20-23 int32 C components
//   24-27        uint32 CRC-32 as above     28-31 int32 0
//   32-          S support names of 16 bytes, L load names of 16 bytes (Windows set,
//                blank-padded); C components of 20 bytes: a 16-byte name and the
//                int32 unit kind (1 force, 2 moment, 3 moment per area)
//   then         S x L x C reactions as 8-byte reals, support by support, within a
//                support load by load, within a load component by component; then as
//                many flag bytes in the same order: 1 the reaction is provided, 0 not
// S, L and C lie in 0-9999. The same checks as for the bind file give -3, -2, -4.
// A missing transfer-data file, or one without reactions, is a source that holds no
// data: LoadSerializeData answers 0 with handle 0.
//
// Project tree: the plan folder is "...\D1\" inside the project folder "...\Wn\";
// the volume is the drive ("C:"), the group the project folder's name ("W1"), the
// project the first line of "$.NAM" in the project folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace orv::xferbank {

enum Status : int {
    kOk = 0,
    kNoMemory = -1,    // "No enough available memory or disk space!"
    kOutOfRange = -2,  // "Index is out of range!"
    kOldVersion = -3,  // "Old version of file!"
    kCannotOpen = -4,  // "File cannot be open!"
};

// The text of a status -1 to -4; empty for 0 and any other status.
const char* status_text(int status);
// What the last failure was, naming the file ("C:\...\dat0003.016: 40 bytes, 356
// expected for 1 binding"); kept until the next failure.
std::string last_error();

inline constexpr int kRecordBytes = 64;
inline constexpr int kReferenceChars = 260;
inline constexpr int kPositionNameChars = 17;  // 16 characters and a NUL
inline constexpr int kKindChars = 8;
inline constexpr int kPositionTextChars = 50;
inline constexpr int kTreeNameChars = 64;      // volume and group
inline constexpr int kProjectNameChars = 38;
inline constexpr int kDataNameChars = 17;      // support, load and reaction names
inline constexpr int kProgramDescriptionChars = 50;
inline constexpr int kProgramFileChars = 31;

// The 64-byte binding record, byte for byte as the programs and the bind file hold it.
struct BindRecord {
    unsigned char bytes[kRecordBytes] = {};

    std::int32_t load_case() const { return int32_at(0); }   // i
    std::int32_t row() const { return int32_at(4); }         // j
    std::int32_t column() const { return int32_at(8); }      // k
    std::int32_t kind() const { return int32_at(12); }       // 0, n transferred, -n entered
    std::int32_t support() const { return int32_at(16); }
    std::int32_t load() const { return int32_at(20); }
    std::int32_t component() const { return int32_at(24); }
    double factor() const { return double_at(32); }
    double value() const { return double_at(40); }           // entered or last taken value
    // The three further 4-byte values of the load-transfer dialog, n = 1 to 3 (bytes
    // 52, 60 and 56 in this order); 0 for any other n.
    std::int32_t further(int n) const;

    void set_load_case(std::int32_t v) { set_int32(0, v); }
    void set_row(std::int32_t v) { set_int32(4, v); }
    void set_column(std::int32_t v) { set_int32(8, v); }
    void set_kind(std::int32_t v) { set_int32(12, v); }
    void set_support(std::int32_t v) { set_int32(16, v); }
    void set_load(std::int32_t v) { set_int32(20, v); }
    void set_component(std::int32_t v) { set_int32(24, v); }
    void set_factor(double v) { set_double(32, v); }
    void set_value(double v) { set_double(40, v); }
    void set_further(int n, std::int32_t v);

    std::int32_t int32_at(int offset) const;
    double double_at(int offset) const;
    void set_int32(int offset, std::int32_t v);
    void set_double(int offset, double v);
};
static_assert(sizeof(BindRecord) == kRecordBytes);

// ---------------------------------------------------------------------------------
// The binding list: one list at a time, from InitBindData to LoadBindFree.

// mode 1: reads and checks the bind file; count := its number of bindings (0 on a
// failure; a missing file is -4, so a caller that treats it as a new position asks
// for the file's existence first). mode 0: starts a new list of count empty bindings (count 0 or more) for the
// file. Any list held before is dropped. Nothing is written here.
int InitBindData(std::string_view bind_file, int mode, int& count);
// mode 1: makes the list that InitBindData read available to the Get routines.
// mode 0: writes the list whole into the file InitBindData named (a new file beside
// it, then renamed over it): -4 when it cannot be written there (missing folder,
// write-protected file or folder), -1 when the disk refuses the bytes; the old file
// then stays as it was. -4 without a list of that mode.
int LoadBindSerializeData(int mode);
// Binding `index` (from 0) of the list; -2 outside 0..count-1. A null buffer is -2.
int GetIBindStructData(int index, void* record64);
int SetIBindStructData(int index, const void* record64);
// The source reference of binding `index`: 260 characters out, NUL-padded. Set takes
// the text up to its NUL without trailing blanks; more than 259 characters is -2.
int GetIPathName(int index, char* reference260);
int SetIPathName(int index, std::string_view reference);
void LoadBindFree();

// ---------------------------------------------------------------------------------
// Resolving a source, and the transfer data of a source position.

// The data-file name of the position the text names, without extension, in the
// folder it lies in ("C:\ORVALIS\W1\D1\dat0003"): its length, the name NUL-padded
// into 260 characters (all NUL and a status on a failure, see the top of this file).
int Get_Position_File(std::string_view path, char* name260);

// The position's name (blank-padded to 16, NUL), its kind (the program code of its
// plan entry, "R.409", blank-padded to 7, NUL) and, when the buffers are given, its
// two position texts (49 characters and a NUL each): the name's trimmed length, or a
// negative status when the text names no position of a plan.
int Get_Position_Name(std::string_view path, char* name17, char* kind8 = nullptr,
                      char* text1_50 = nullptr, char* text2_50 = nullptr);

// Volume (64), group (64) and project (38) of the position, or of the plan folder
// that `path` names ("C:\ORVALIS\W1\D1\" or without the final backslash): length of
// the name, or a negative status.
int Get_Volume_Name(std::string_view path, char* name64);
int Get_Gruppe_Name(std::string_view path, char* name64);
int Get_Project_Name(std::string_view path, char* name38);

// The calculation program of a program code ("R.409", also as the 8-character kind of
// Get_Position_Name or with a NUL after it): description (50) and program file name
// (31), both blank-padded with a NUL at the end; the length of the file name, 0 (both
// texts blank) for a code without a program. The work buffer is not used.
// Codes: R.409 SOKL2.EXE, R.418 PORTM2.EXE, R.427 bcap2.EXE, and C.100 (our code for a
// position of another product, kind "C"), whose calculation kernel is ZRECHEN.EXE.
int Get_Program_Name(std::string_view code, char* description50, char* program31,
                     char* work = nullptr);

using Handle = std::intptr_t;  // 0: no data

// mode 1: reads the transfer-data file (a data-file name with ".017", see the top of
// this file); handle := the data, or 0 when the source holds none. A name that is not
// the ".017" file of a position is -4. Every call must be matched by LoadFreeData.
int LoadSerializeData(int mode, std::string_view data_file, Handle& handle);
// Reaction (support, load, component, each from 1) of the data: status 0 and the value;
// -2 when the position does not provide it (the value is left as it was), -4 for a
// handle that is not loaded.
int LoadGetReactionValue(int support, int load, int component, double& value, Handle handle);
// Names (blank-padded to 16, NUL): length of the trimmed name, or a negative status
// (-2 no such support, load or reaction; -4 a handle that is not loaded). The reaction
// is the component's name; unit := the component's unit kind.
int LoadGetSupportName(int support, char* name17, Handle handle);
int LoadGetLoadName(int load, char* name17, Handle handle);
int LoadGetReactionName(int support, int load, int component, std::int32_t& unit, char* name17,
                        Handle handle);
void LoadFreeData(Handle handle);

// What a position publishes: its supports, loads and reaction components (names of at
// most 16 characters, Windows set) and the reactions it provides.
struct TransferData {
    struct Component {
        std::string name;
        std::int32_t unit = 0;
    };
    std::vector<std::string> supports;
    std::vector<std::string> loads;
    std::vector<Component> components;
    // (support, load, component), each from 1; a reaction not here is not provided.
    std::map<std::tuple<int, int, int>, double> reactions;
};

// Writes the transfer-data file whole (the same name rule as LoadSerializeData): 0,
// -2 for a name longer than 16 characters, more than 9999 entries or a reaction outside
// the lists, -4 / -1 as for the bind file.
int write_transfer_data(std::string_view data_file, const TransferData& data);
// Reads and checks a transfer-data file; a missing file is -4 here.
int read_transfer_data(std::string_view data_file, TransferData& data);

// ---------------------------------------------------------------------------------
// The load-transfer chain of a position.

// own: the position's bind-file path ("C:\ORVALIS\W1\D1\dat0001.016"). Walks the
// bind files from it through every transferred load (entered values take nothing),
// each source's sources before the source itself. p1 and p2 (260 characters,
// NUL-padded) get full paths in the own path's folder ("dat0003.017" for a position as
// a source, "dat0002.016" for one as a taker). Answers:
//    0   the chain is in order (p1, p2 all NUL);
//  -13   the values stored in the binding list p2 from the source p1 differ from what
//        p1 publishes now: they are to be refreshed (the most upstream list first);
//  -10   the own position takes its loads, through the chain, from itself: p1 is the
//        position whose binding closes the circle (p2 the own position);
//  -12   a circle among other positions of the chain: p1 takes from p2;
//   -4   p1 cannot be used by p2: a reference that does not resolve (p1 := the
//        folder and the reference), a damaged bind file (p1 := that file), a source
//        without transfer data, a damaged one, or one that lacks the reaction.
//  -11   p1, a position of another product (its program code begins with "C"),
//        is to be calculated first by that product's kernel: it publishes nothing,
//        or its input record (code 1) is newer than its transfer data (code 17).
//        A source of this family that publishes nothing stays -4, and its dates
//        count for nothing: no program of the suite writes transfer data, so a
//        recalculation could never bring such a chain in order.
std::int16_t CheckTree(std::string_view own, char* p1_260, char* p2_260);

// ---------------------------------------------------------------------------------
// The error signal: the program stops on an error. Recorded (a line to standard error)
// for want of a product manager.
void Set_QXMan_Event();
int qxman_events();  // how often the signal came, for tests

}  // namespace orv::xferbank
