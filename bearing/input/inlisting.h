// The input listing of a bearing-capacity position: its sections into the list file
// ARB2, and in the input program ARB2 into the listing.
#pragma once

namespace orv::bearing {

// The listing step of the input program: ARB1 read, the header, the sections, the
// listing. The flag word is not read; status is the library's status word.
void Bcapl(int flag, int& status);
// 1: the input program (sections, then listed); 2: the calculation program (sections
// and "$AUSO", ARB2 left open for the results).
void Geninp(int flag);

void Oschig();
void Oschik();
void Ogrund();
void Olaste();
void Ofunda();
void Oberar();
void Ogeome();

}  // namespace orv::bearing
