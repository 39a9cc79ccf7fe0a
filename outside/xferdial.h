// Stand-in for the product family's load-transfer dialog library "Xferdial": the modal
// dialog in which the engineer binds an input field either to a support reaction that
// another position of the plan publishes (a transferred load: source position, support,
// load case and reaction, and a factor) or to an entered value with a factor.
//
// The sources offered are the positions of the source path's plan folder (path slot 2
// when the path has no folder) with a transfer-data file "datNNNN.017", in the order of
// their numbers. The buttons step through the sources, supports, loads and reactions,
// so that a script can answer the dialog with clicks alone; the edits keep the factor
// and the value passed in. A source that cannot be read shows its error text, and OK
// then ends nothing.
#pragma once

#include "platform/ui/dialogs.h"

#include <cstdint>
#include <string>

namespace orv::xferdial {

// Control ids of the dialog.
enum : int {
    kSourceText = 1101,
    kSupportText = 1102,
    kLoadText = 1103,
    kReactionText = 1104,
    kValueText = 1105,
    kModeText = 1106,
    kErrorText = 1107,
    kFactorEdit = 1111,
    kValueEdit = 1112,
    kNextSource = 1121,
    kNextSupport = 1122,
    kNextLoad = 1123,
    kNextReaction = 1124,
    kTransferredButton = 1131,  // positive selection
    kEnteredButton = 1132,      // negative selection
};

ui::DialogTemplate load_transfer_template();

// 0 when the user cancelled, and every field as it was. Otherwise 1 and the choice:
// a transferred load gives selection > 0 (|selection| kept when it was one already,
// else 1), support, load, component, factor and the source as its data-file base name
// ("dat0003") in source_path260; an entered value gives selection < 0, factor and
// value, and an empty source path. The further values are kept as they are;
// second_text260 (the current position's name) is only shown.
// The error text the last dialog showed last (UTF-8); empty when it showed none.
std::string last_error_text();

int DoModalLoadTransferDialog(std::int32_t* selection, std::int16_t unit, std::int32_t* support,
                              std::int32_t* load, std::int32_t* component, double* factor, double* value,
                              std::int32_t* further1, std::int32_t* further2, std::int32_t* further3,
                              char* source_path260, char* second_text260);

}  // namespace orv::xferdial
