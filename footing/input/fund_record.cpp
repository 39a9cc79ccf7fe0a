/*
 * Moves the footing position between the memory areas and one flat binary record. A single field
 * list fixes the stored order, and both packing and unpacking walk it, so the two directions
 * cannot drift apart. Loading checks the read status and the length before it touches any area,
 * then restores two factors and derives the formats again. Saving first copies those factors into
 * IFDM2, which is what lets a later load recover them when the record holds zeros in BV.
 */
#include "footing/input/fundih.h"

#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/units.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orv::footing {

namespace {

// The names and formats are copied as one block of count times size, so padding inside an element
// would shift everything behind it.
static_assert(sizeof(std::array<char, 25>) == 25 && sizeof(std::array<char, 4>) == 4,
              "texts are packed without gaps");
static_assert(sizeof(float) == 4 && sizeof(std::int32_t) == 4, "4-byte words");

// One field of the record: `worte` 4-byte numbers, or `textBytes` raw OEM bytes.
struct Feld {
    // Points into an area owned elsewhere and must not outlive it. Just one of worte and textBytes
    // is nonzero, and it selects how the field is copied.
    void* p;
    std::size_t worte;
    std::size_t textBytes;
};

// The record's fields in stored order; the load tables by number, not by memory order.
std::vector<Feld> Felder(FUNDIH& fh, FDMLST& fl, GRFGEO& g) {
    // This order is the file format: moving an entry makes existing records unreadable. The sizes
    // add up to kFundSatzBytes: 400 + 400 + 236 + 480 for the number areas, 55 names of 25 = 1375,
    // 7 tables of 220 = 1540 and 28 for the formats, 4459 in all.
    std::vector<Feld> f{
        {fh.IFDM1.data(), fh.IFDM1.size(), 0},
        {fh.IFDM2.data(), fh.IFDM2.size(), 0},
        {g.RFDM.data(), g.RFDM.size(), 0},
        {fl.BV.data(), fl.BV.size(), 0},
        {fl.namen.data(), 0, fl.namen.size() * 25},
    };
    for (int k = 1; k <= kLastTabellen; ++k) f.push_back({fl.tabelle(k).data(), Lasttabelle::size(), 0});
    f.push_back({fh.F.data(), 0, fh.F.size() * 4});
    return f;
}

// Numbers are stored with the low byte first. On a big-endian machine 0x01020304 becomes
// 0x04030201; the swap undoes itself, so writing and reading share it.
std::uint32_t Umdrehen(std::uint32_t w) {
    if constexpr (std::endian::native == std::endian::big)
        w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
    return w;
}

std::string Packen(FUNDIH& fh, FDMLST& fl, GRFGEO& g) {
    std::string satz;
    satz.reserve(kFundSatzBytes);
    for (const Feld& f : Felder(fh, fl, g)) {
        const char* p = static_cast<const char*>(f.p);
        if (f.textBytes) {
            satz.append(p, f.textBytes);
            continue;
        }
        for (std::size_t i = 0; i < f.worte; ++i) {
            std::uint32_t w;
            // Copies the bit pattern, so integers and floats take the same path without
            // conversion.
            std::memcpy(&w, p + 4 * i, 4);
            w = Umdrehen(w);
            satz.append(reinterpret_cast<const char*>(&w), 4);
        }
    }
    return satz;
}

// Does not check the length itself; the caller must pass exactly kFundSatzBytes bytes, or the
// copies run past the end.
void Entpacken(const std::string& satz, FUNDIH& fh, FDMLST& fl, GRFGEO& g) {
    std::size_t pos = 0;
    for (const Feld& f : Felder(fh, fl, g)) {
        char* p = static_cast<char*>(f.p);
        if (f.textBytes) {
            std::memcpy(p, satz.data() + pos, f.textBytes);
            pos += f.textBytes;
            continue;
        }
        for (std::size_t i = 0; i < f.worte; ++i, pos += 4) {
            std::uint32_t w;
            std::memcpy(&w, satz.data() + pos, 4);
            w = Umdrehen(w);
            std::memcpy(p + 4 * i, &w, 4);
        }
    }
}

std::string Dateiname(int unit) {
    const std::string name = io::unit_name(unit);
    return name.empty() ? "(Einheit " + std::to_string(unit) + ")" : name;
}

// Hands the status back so that a caller can report and return in one statement.
int Melden(int status, const std::string& text) {
    kernutil::Error_Message(text);
    return status;
}

}  // namespace

int Fund_l(int unit) {
    std::string satz;
    const io::IoResult r = io::read_record(unit, satz);
    const std::string soll = std::to_string(kFundSatzBytes) + " Bytes";
    if (r.eof())
        return Melden(kFundKurz, "Die Datei " + Dateiname(unit) + " enth\x84lt keine Positionsdaten.");
    // The literal is split after \x84 because the following d would otherwise be read as a further
    // hex digit.
    if (r.status == io::IOS_BAD_FRAMING)
        return Melden(kFundRahmen, "Die Datei " + Dateiname(unit) +
                                       " ist besch\x84""digt oder keine Positionsdatei (E/A-Status " +
                                       std::to_string(r.status) + ").");
    if (!r.ok())
        return Melden(kFundEA, "Die Positionsdaten k\x94nnen nicht gelesen werden: " + r.message());
    if (satz.size() != kFundSatzBytes) {
        const bool kurz = satz.size() < kFundSatzBytes;
        return Melden(kurz ? kFundKurz : kFundLang,
                      "Die Positionsdaten in der Datei " + Dateiname(unit) + " sind " +
                          (kurz ? "unvollst\x84ndig" : "zu lang") + " (" +
                          std::to_string(satz.size()) + " statt " + soll + ").");
    }

    // Only a whole record of the right length reaches the areas.
    FUNDIH& a = fundih();
    FDMLST& l = fdmlst();
    Entpacken(satz, a, l, grfgeo());
    // The record's own BV values may be zeros written while the switch was off; IFDM2 carries the
    // real factors. This must follow the unpacking, which fills both.
    l.BV[111] = a.IFDM2[11];
    l.BV[112] = a.IFDM2[12];
    Fdmfmt();
    return kFundGelesen;
}

int Fund_s(int unit) {
    FUNDIH& a = fundih();
    FDMLST& l = fdmlst();
    // Done in memory, not just in the record, and before packing, so that the stored IFDM2 has the
    // current factors. With BV(111) = 1.2 and the switch at 0, the record holds 1.2 in IFDM2(11)
    // and 0 in BV(111), and Fund_l brings 1.2 back.
    a.IFDM2[11] = l.BV[111];
    a.IFDM2[12] = l.BV[112];

    // The record holds the factors in BV only while the DIN 1054 tables are in use;
    // memory keeps them, so that a second save does not lose them from IFDM2 too.
    FDMLST satzwerte = l;
    if (a.IFDM1[32] == 0) {
        satzwerte.BV[111] = 0.0f;
        satzwerte.BV[112] = 0.0f;
    }
    const std::string satz = Packen(a, satzwerte, grfgeo());
    const io::IoResult r = io::write_unf(unit, {std::string_view(satz)});
    if (!r.ok())
        return Melden(r.status, "Die Positionsdaten k\x94nnen nicht gespeichert werden: " + r.message());
    return 0;
}

}  // namespace orv::footing
