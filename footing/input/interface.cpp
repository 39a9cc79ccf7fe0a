/*
 * Writes the position's geometry and some values of the shared BV table to the work file arb19,
 * record by record. Schcreat fills one static word buffer, hands its first words to the library
 * for each record and closes the file last. The first non-zero status ends the run: it is shown
 * with its step number, the work file is removed and the status is returned. A hook set beforehand
 * through set_scherg can add its own step just before the close.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "masklib/services/position.h"
#include "outside/rnfxchg.h"
#include "platform/io/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"
#include "platform/win/messages.h"

#include <cmath>
#include <cstring>

namespace orv::footing {

namespace {

SchergHook& scherg() {
    static SchergHook hook;
    return hook;
}

// The record buffer of the library calls; a step overwrites only the words it passes.
Array1<std::int32_t, 64>& puffer() {
    static Array1<std::int32_t, 64> b;
    return b;
}

std::int32_t Ganz(float x) { return static_cast<std::int32_t>(std::lround(x)); }
// Copies the four bytes of the real unchanged, so 1.0 goes into the record as the bit pattern
// 0x3F800000 and not as the integer 1; Ganz is the one that rounds.
std::int32_t Wort(float x) {
    std::int32_t w;
    std::memcpy(&w, &x, 4);
    return w;
}

// A failed run leaves no interface file for the position: an old one would pass for
// this input's.
void Entfernen() {
    const win::FileInfo info = win::file_info(mask::work_file_name(19));
    if (info.status == 0 && info.exists && !info.folder) mask::delete_work_file(19);
}

}  // namespace

void set_scherg(SchergHook hook) { scherg() = std::move(hook); }

void Scherr(int status, int step) {
    if (status == 0) return;
    std::string text;
    io::write_internal(text, "(\" SCHCREAT - Fehler: \",2i2)", {status, step});
    ui::message_box(ui::frame_window(), win::oem_to_utf8(text), "Fehler", win::MB_OK | win::MB_ICONWARNING);
}

int Schcreat(int mode) {
    const Array1<float, 120>& BV = fdmlst().BV;
    const Array1<float, 59>& R = grfgeo().RFDM;
    Array1<std::int32_t, 64>& b = puffer();
    // The library keeps the records until the close and writes nothing when it is not
    // reached.
    auto fehler = [](int status, int step) {
        Scherr(status, step);
        Entfernen();
        return status;
    };

    int st = rnfxchg::BFOPEN("arb19        ", 1);
    if (st != 0) return fehler(st, 1);

    const std::int32_t kopf[] = {2, 450001, 100001, kModulNummer, 4, 0, 64};
    for (int i = 1; i <= 7; ++i) b[i] = kopf[i - 1];
    if ((st = rnfxchg::BS01(7, b.data(), 64)) != 0) return fehler(st, 3);

    b[1] = 1;
    b[2] = Ganz(BV[1]);
    b[3] = Wort(BV[3]);
    b[4] = 0;
    if ((st = rnfxchg::BS03(4, 1, b.data(), 16)) != 0) return fehler(st, 4);

    b[1] = 2;
    b[2] = Ganz(BV[2]);
    b[3] = Wort(BV[4]);
    b[4] = Wort(BV[4]);
    if ((st = rnfxchg::BS03(4, 1, b.data(), 16)) != 0) return fehler(st, 5);

    b[1] = 1;
    b[2] = 1;
    b[3] = 4;
    b[4] = 59;
    // Four leading words and 59 reals make the 63 words passed below, which just fit the 64-word
    // buffer.
    for (int i = 1; i <= 59; ++i) b[4 + i] = Wort(R[i]);
    if ((st = rnfxchg::BS03(63, 6, b.data(), 256)) != 0) return fehler(st, 6);

    b[1] = 1;
    b[2] = 1;
    b[3] = 0;
    b[4] = 2;
    b[5] = Wort(BV[34]);
    b[6] = Wort(BV[35]);
    if ((st = rnfxchg::BS03(6, 9, b.data(), 80)) != 0) return fehler(st, 7);

    // The hook names its failing step through the reference, so its errors reach the same message
    // as the library's.
    if (mode == 2 && scherg()) {
        int step = 0;
        if ((st = scherg()(step)) != 0) return fehler(st, step);
    }

    if ((st = rnfxchg::BFCLOS()) != 0) return fehler(st, 2);
    return 0;
}

}  // namespace orv::footing
