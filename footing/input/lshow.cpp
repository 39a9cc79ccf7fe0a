#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"
#include "masklib/screen/screen.h"

#include <array>
#include <span>
#include <string>

namespace orv::footing {

LshowZellen lshow_cells(int breite, int einheit, float wert) {
    const bool fuenf = breite == 5;
    const std::array<char, 4>& f = fundih().F[fuenf ? 4 : 7];
    std::array<char, 10> puffer{};
    Napln(std::span<char, 10>(puffer), std::string_view(f.data(), f.size()), wert);
    std::string text(puffer.data(), static_cast<std::size_t>(breite));
    if (fuenf && einheit == 1) {
        // The trailing point of the whole millimetres is dropped.
        return {1, text.substr(0, 4)};
    }
    if (wert < 1.0f && (einheit == 2 || einheit == 3)) {
        // Only where the text holds no digit before the point: a value that rounds up to
        // 1 keeps its "1".
        const std::size_t punkt = text.find('.');
        if (punkt != std::string::npos && punkt > 0 && (text[punkt - 1] < '0' || text[punkt - 1] > '9'))
            text[punkt - 1] = '0';
    }
    return {0, text};
}

namespace {
void Zeige(int breite, int column, int row, float wert) {
    const LshowZellen z = lshow_cells(breite, fundih().IFDM1[5], wert);
    mask::Lmprin(1, 2, column + z.offset, row, static_cast<int>(z.text.size()), z.text, 3);
}
}  // namespace

void Lshow5(int column, int row, float value) { Zeige(5, column, row, value); }
void Lshow6(int column, int row, float value) { Zeige(6, column, row, value); }

}  // namespace orv::footing
