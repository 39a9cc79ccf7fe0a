// What the result pages of the listing share: the mask read last, its lines and
// format lines, the two-group lines and the blocks more than one page writes.
//
// Program thread only.
#pragma once

#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "platform/io/format.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv::footing::seite {

using listenzeilen::Abbruch;
using listenzeilen::Gelesen;
using listenzeilen::Leer;
using listenzeilen::Satz;
using listenzeilen::Schreibe;

std::int32_t W(int k);  // IFDM1(k)
float Fl(int k);        // IFDM2(k)
bool aktiv(int k);      // load case k is on
// Loads mask n of the listing masks, also when it was read last; a mask that cannot
// be read ends the listing.
void Maske(int n);
std::string T(int n);  // line n of the mask read last
extern const std::string kOhne;
std::string Laenge(int c);  // unit line IFDM1(5) + c
std::string Kraft(int c);   // unit line IFDM1(41) + c
bool Irgendein(const Ergebnisse& E, int j, float wert);

// The opening of the result tables on mask m: the heading record and line 4 of mask 50;
// false when the listing extent lists no tables.
bool Kopf(int m);
// Mask 37 lines 11 to 13: the bending reinforcement could not be found.
void Bemessung_nicht_moeglich();

// The warning of a result-check code other than 0.
void Warnung(int code);
// A design mark that failed in an active load case.
bool Bemessung_versagt(const Ergebnisse& E);
// IFDM1(40) = 1 with the column at the centre of both sides: no socket or moment-share
// values are listed.
bool Stuetze_mittig();

// A group of format fmt: caption line cap, a unit text, one value; or caption and value.
std::string Gruppe(int fmt, int cap, const std::string& einheit, float v);
std::string Gruppe(int fmt, int cap, float v);
// A line of 66 characters: the left group, and a right one into columns 35 to 80.
void Zeile2(const std::string& links, const std::string& rechts);
void Zeile1(const std::string& links);

// From the punching check on to the end of the construction-stage block; the
// one-load-case page writes the blank lines around mask 28 line 17 differently.
void Nachweise(const Ergebnisse& E, bool einzeln);

}  // namespace orv::footing::seite
