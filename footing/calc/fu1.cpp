/*
 * Moves the position and load-case records between memory and the word store, one float at a time.
 * The two fields() lists fix the word order for both directions, and the public routines just pass
 * their record to read_all or write_all. Transfer starts at the unit's current word position.
 */
#include "footing/calc/fu1.h"
#include "footing/calc/wordstore.h"

#include <array>

namespace orv::footing {

namespace {
std::array<float*, 19> fields(PositionRecord& r) {
    return {&r.N3, &r.B, &r.B0, &r.G, &r.H, &r.D, &r.Z7, &r.Z8, &r.U, &r.V,
            &r.D1, &r.D2, &r.R, &r.B3, &r.B4, &r.S, &r.B2, &r.A0, &r.B1};
}
std::array<float*, 21> fields(LoadCaseRecord& r) {
    return {&r.U1, &r.U2, &r.U3, &r.U4, &r.U5, &r.U6, &r.U7, &r.U8, &r.E3, &r.E4, &r.E5,
            &r.A,  &r.Y,  &r.Z0, &r.K3, &r.S9, &r.M0, &r.P,  &r.L,  &r.W,  &r.Q};
}

// Stops at the first word that fails; fields read before it are already overwritten.
template <typename R>
bool read_all(R& r, int unit) {
    static int own_unit = 0;  // the routines keep the unit they were given
    own_unit = unit;
    for (float* f : fields(r))
        if (!L44get(own_unit, *f)) return false;
    return true;
}
template <typename R>
bool write_all(const R& r, int unit) {
    static int own_unit = 0;
    own_unit = unit;
    // fields() needs a non-const record, hence the copy.
    R copy = r;
    for (const float* f : fields(copy))
        if (!L44put(own_unit, *f)) return false;
    return true;
}
// A float added to a record without extending its list stops the build here.
static_assert(sizeof(PositionRecord) == 19 * sizeof(float));
static_assert(sizeof(LoadCaseRecord) == 21 * sizeof(float));
}  // namespace

bool Fules19(PositionRecord& r, int unit) { return read_all(r, unit); }
bool Fules19a(PositionRecord& r, int unit) { return read_all(r, unit); }
bool Fusch19(const PositionRecord& r, int unit) { return write_all(r, unit); }
bool Fules21(LoadCaseRecord& r, int unit) { return read_all(r, unit); }
bool Fusch21(const LoadCaseRecord& r, int unit) { return write_all(r, unit); }

}  // namespace orv::footing
