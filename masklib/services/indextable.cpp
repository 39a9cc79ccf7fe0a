/*
 * Holds one shared table that stays all zero until Ozinit runs.
 */
#include "masklib/services/indextable.h"

namespace orv::mask {

Array1<int, 10, 0>& index_table() {
    static Array1<int, 10, 0> t{};
    return t;
}

void Ozinit() {
    for (int k = 0; k <= 10; ++k) index_table()[k] = k;
}

}  // namespace orv::mask
