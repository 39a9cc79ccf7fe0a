// The footing drawing: plan, side view and front view of the footing position to one
// scale, with dimension chains, axis crosses and load symbols, on the screen (the
// window of input mask 4) or as metafile pictures of the position (the input listing).
// Page units of the 240 x 180 metafile page, y upwards; S page units per metre.
//
// Program thread only.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace orv::footing {

// Drawing switches.
inline constexpr int kZeichneGrundriss = 2;
inline constexpr int kZeichneSeite = 4;
inline constexpr int kZeichneVorder = 8;
inline constexpr int kZeichneMasse = 16;
inline constexpr int kZeichneAchsen = 128;
inline constexpr int kZeichneLasten = 1024;

// View kinds.
inline constexpr int kGrundriss = 1;
inline constexpr int kSeitenansicht = 2;
inline constexpr int kVorderansicht = 3;

// Footing group of the type IFDM1(1): 1 (types 1, 5), 2 (type 2), 3 (types 3, 4).
int Gfngruppe();

// One view: view switches 2 axis cross, 4 load symbols; centre (cx, cy); mode 0 screen.
void Gfnzf1(int schalter, int art, float cx, float cy, float S, int mode);
// Axis cross at (x, y), arms lx to the right and ly downwards.
void Gfnachs(int art, float x, float y, float lx, float ly);
// Load symbols around (x, y); nothing in the plan.
void Gfnlast(int art, float x, float y);

// The dimension chains of one view on the sides (bits 1 bottom, 2 left, 4 top, 8 right).
void Gfnmas(int art, float cx, float cy, float S, int mode, int seiten);
// Removes the pieces below 1.0e-6 in place; the count left.
int Gfnkmp(std::span<float> liste, int anzahl);

// The dimension chains of the plan in page units, for S page units per metre: 1 Lx,
// 2 Ly, 3 Cx, 4 Cy, 5 and 6 Wx and Wy (socket) or Px and Py (block), 7 Dx, 8 Dy; a
// chain the footing group has not is empty.
struct Grundrissketten {
    std::vector<float> kette[8];
};
Grundrissketten Gfnketten(float S);

// The views of one drawing as Gfnzf lays them out.
struct Ansicht {
    int art = 0;
    float x = 0, y = 0, w = 0, h = 0;  // lower-left corner and size
    int seiten = 0;                   // dimension sides
};
struct Anordnung {
    int anzahl = 0;
    std::array<Ansicht, 3> ansicht{};
    float S = 0;
    // 0 drawable (also with no view); 1 the scale came out below 0.01, no view had an
    // extent of 1.0e-6 or more, or an extent is no number.
    int status = 0;
};
Anordnung Gfnlayout(float x0, float y0, float W, float H, int schalter);

// The drawing into the rectangle (x0, y0), W x H. mode 1: a metafile picture of the
// position (IFDM1(85) counts them; name gets its 14-character file name), 0: the screen.
// status 1: nothing drawn (see Anordnung).
void Gfnzf(float x0, float y0, float W, float H, int mode, int schalter, std::string& name, int& status);

// The drawing window of input mask 4 on IFDM1(50).
void Gfn4z(int mode);

}  // namespace orv::footing
