// The joint check on damaged files: the joint input "INKNOT", the hand-over files of
// the load-step run and the analysis file. The other files are those a run of the
// installed tree's hall portal leaves; the first input byte picks the file the rest of
// the input replaces. Every input is checked or stopped with a message naming the
// file, never a crash, a hang or an access outside the work areas.
#include "frame/calc/fgdat.h"
#include "frame/calc/niknot.h"
#include "frame/calc/stop.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/units.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace orv;

constexpr std::array<const char*, 5> kDateien = {"INKNOT", "AAPLOTS.TMP", "AAPLOTR.TMP", "AAPLOTV.TMP", "ARB1"};

std::string lesen(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void arb_oeffnen() {
    io::open(55, "ARB8", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 80});
    io::open(35, "arb9", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 80});
    frame::arb_ne() = frame::ArbNe{};
    frame::arb_ne().arb8.satz = 4;
    frame::arb_ne().arb9.satz = 3;
    frame::arb_ne().kombinationen = 1;
}

// The files of the portal's first combination.
std::array<std::string, 5> grundlage() {
    std::array<std::string, 5> f;
    const std::string rahmen = lesen(std::string(ORV_SOURCE_DIR) + "/fuzz/corpus/portml/dat0012.001");
    orv::fuzz::input_file("FRAME", reinterpret_cast<const std::uint8_t*>(rahmen.data()), rahmen.size());
    frame::reset_portm();
    if (!io::open(7, "FRAME", {io::Status::Old, io::Form::Unformatted}).ok() || frame::Portml(7) != 0) std::abort();
    io::close(7);
    arb_oeffnen();
    double mw = -1.0e10;
    int mk = 0, ms = 0, mn = 0;
    if (frame::Fgdat(1) != 0 || frame::Nilthp(1, mw, mk, ms, mn) != 0) std::abort();
    io::close_all();
    f[0] = lesen("inknot");
    for (std::size_t i = 1; i < f.size(); ++i) f[i] = lesen(kDateien[i]);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::array<std::string, 5> basis;
    if (orv::fuzz::quiet_folder("fuzz_joint_check")) {
        frame::set_stop_hook([](std::string_view) {});
        // A window would wait for a user: the first member offered answers.
        frame::set_stabfrage([](bool haupt, int, const std::vector<int>& angebot, const std::vector<int>&) {
            if (!haupt) return frame::Stabantwort{};
            return frame::Stabantwort{angebot.empty() ? 0 : angebot.front()};
        });
        basis = grundlage();
    }
    if (size < 1) return 0;
    const std::size_t ziel = data[0] % kDateien.size();
    for (std::size_t i = 0; i < kDateien.size(); ++i) {
        const std::string& b = basis[i];
        if (i == ziel) orv::fuzz::input_file(kDateien[i], data + 1, size - 1);
        else orv::fuzz::input_file(kDateien[i], reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
    arb_oeffnen();
    frame::Antworten_vergessen();
    frame::Niknot_pruefen(1);
    io::close_all();
    return 0;
}
