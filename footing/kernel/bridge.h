// The pre-design bridge: the input program's one way into the design kernel.
// It builds the kernel's records from the footing's 120 calculation values,
// runs the socket design and the pre-design, writes the proposal back into the
// values and turns a failure into the pre-design result code (vorbcode.h).
// No files, no screen.
#pragma once

#include <cstdint>

#include "footing/kernel/kernel.h"
#include "platform/base/array1.h"

namespace orv::kernel {

// The calculation values BV(1..120).
using Berechnungswerte = orv::Array1<float, 120>;

// Errors of the bridge's own record building (module 10).
inline constexpr int kBrueckeKeineLastfaelle = 10;  // BV(8) outside 1-4: no load case to carry
inline constexpr int kBrueckeMaterial = 33;         // detail 1 concrete class (or B 5, B 10), 2 steel code
inline constexpr int kBrueckeWort = 34;             // detail = the word (1-99) that cannot describe a footing
inline constexpr int kBrueckeWortAb100 = 35;        // detail = the word - 100, for words 100-120
inline constexpr int kBrueckeSpeicher = 99;         // detail = the allocation step

// Builds the context and the result record from BV; `tiefe` goes into the
// soil record's depth word. 0, or 1 with module 10 and the error set, having
// freed what it made. Values that cannot describe a footing (errors 10, 33,
// 34, 35) are refused before anything is made.
int VorbemessungAllocDIN(const Berechnungswerte& BV, FundamentKontext& k, KernErgebnis& e, float tiefe);

// Frees everything VorbemessungAllocDIN made, in reverse order, then the
// result's detail values and bridge block. Null pointers are skipped. 0.
int VorbemessungFreeDIN(FundamentKontext& k, KernErgebnis& e);

// Pre-design of the footing in BV: on success the proposed dimensions, the
// materials' strengths, the weights and the socket values are written back
// into BV and `code` is 0; on failure BV is left as it was and `code` is the
// Vorbcode of the failure. BV(114) is the depth of the base below ground level;
// a negative depth is taken as 0. Returns 0.
int VorbemessungDIN(Berechnungswerte& BV, int32_t& code);

// The same for 120 values laid out from BV(1) on.
int VorbemessungDIN(float* bv, int32_t* code);

// class x 10000 + error x 100 + detail; the class follows the reporting module
// (1 -> 1, 8 -> 2, 400 -> 3, 500 -> 4, any other -> 1).
int32_t Vorbcode(const KernErgebnis& e);

}  // namespace orv::kernel
