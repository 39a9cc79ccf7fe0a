/*
 * Keeps one process-wide table of folder paths that callers fill by slot and read back as
 * blank-padded text or as a trimmed folder name. Access through the functions checks the slot
 * before it is used as an index, and slot 0 is answered without touching the table.
 */
#include "platform/io/pathtable.h"

#include <algorithm>
#include <stdexcept>

namespace orv::io {

namespace {

void check_slot(const char* routine, int slot) {
    if (slot < 0 || slot > kPathSlots)
        throw std::out_of_range(std::string("*F*") + routine + ": path slot " +
                                std::to_string(slot) + " outside 0-10");
}

}  // namespace

PathTable::PathTable() {
    for (auto& p : path) p.fill(' ');
    length.fill(0);
}

PathTable& path_table() {
    static PathTable table;
    return table;
}

void Getpfd(const int& slot, int& length, std::string& path) {
    check_slot("GETPFD", slot);
    if (slot == 0) {
        length = 0;
        path.assign(kPathChars, ' ');
        return;
    }
    const PathTable& t = path_table();
    length = t.length[slot];
    path.assign(t.path[slot].begin(), t.path[slot].end());
}

std::string slot_path(int slot) {
    int length = 0;
    std::string path;
    Getpfd(slot, length, path);
    return path.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(path.size()))));
}

void Setpfd(const int& slot, const int& length, const std::string& path) {
    check_slot("SETPFD", slot);
    if (slot == 0) return;
    PathTable& t = path_table();
    auto& p = t.path[slot];
    // Blanking first keeps the tail of a longer earlier path from showing behind a shorter new
    // one.
    p.fill(' ');
    std::copy_n(path.begin(), std::min<std::size_t>(path.size(), kPathChars), p.begin());
    // The length is independent of the text: "C:\A" stored with length 6 makes slot_path answer it
    // with two trailing blanks.
    t.length[slot] = static_cast<std::int16_t>(std::clamp(length, 0, kPathChars));
}

}  // namespace orv::io
