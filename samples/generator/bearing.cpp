// The bearing-capacity part of the installed tree: the numbered texts bcap.sqn (the
// highest number, "(I5)") and bcap.rnn (80-byte direct records, each text in code page
// 850 ended by code 0; unused numbers empty), written from the table
// data/bcap_texts.txt. A damaged table throws std::runtime_error naming the line.
#include "platform/io/units.h"
#include "platform/win/charset.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace orv::tree {

namespace {

constexpr int kUnit = 21;
constexpr int kRecord = 80;

void check(const io::IoResult& r, const std::string& what) {
    if (!r.ok()) throw std::runtime_error(what + ": " + r.message());
}

}  // namespace

void write_bearing_texts(const std::filesystem::path& data, const std::string& folder) {
    const std::filesystem::path table = data / "bcap_texts.txt";
    std::ifstream in(table, std::ios::binary);
    if (!in) throw std::runtime_error(table.string() + " cannot be read");
    std::map<int, std::string> texts;
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = table.string() + " line " + std::to_string(line_number);
        const auto tab = line.find('\t');
        int n = 0;
        std::size_t used = 0;
        try {
            n = std::stoi(line.substr(0, tab), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (tab == std::string::npos || used != tab || n < 1)
            throw std::runtime_error(where + ": a number and a tab must begin the line");
        std::string text = line.substr(tab + 1);
        if (const auto note = text.find("\t#"); note != std::string::npos) text.erase(note);
        const std::string oem = win::utf8_to_oem(text);
        if (win::oem_to_utf8(oem) != text) throw std::runtime_error(where + ": a character outside code page 850");
        if (oem.size() >= kRecord) throw std::runtime_error(where + ": text " + std::to_string(n) + " is longer than 79");
        if (!texts.emplace(n, oem).second) throw std::runtime_error(where + ": text " + std::to_string(n) + " twice");
    }
    const int count = texts.empty() ? 0 : texts.rbegin()->first;

    const std::string sqn = folder + "bcap.sqn";
    check(io::open(kUnit, sqn, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}), sqn);
    check(io::write(kUnit, "(I5)", {static_cast<std::int32_t>(count)}), sqn);
    check(io::close(kUnit), sqn);

    const std::string rnn = folder + "bcap.rnn";
    check(io::open(kUnit, rnn, {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, kRecord}), rnn);
    for (int n = 1; n <= count; ++n) {
        std::string record(kRecord, '\0');
        if (const auto it = texts.find(n); it != texts.end()) record.replace(0, it->second.size(), it->second);
        check(io::write_record(kUnit, n, record), rnn);
    }
    check(io::close(kUnit), rnn);
}

}  // namespace orv::tree
