// The frame pictures of the listing: the drawing window on the text grid, the world
// window from the frame's extents, the symbols of supports, loads and hinges, and the
// system, load and hinge pictures with their references in the listing. Every
// picture is a metafile in a numbered file of the position.
//
// Program thread only.
#pragma once

#include <string>
#include <string_view>

namespace orv::frame {

// The drawing window: margins in text cells, its pixels and the view rectangle
// (pixels from the window's lower-left pixel).
struct Zeichenbereich {
    float p = 0, q = 0, r = 0, s = 0;
    int modus = 3;
    float links = 0, unten = 0, rechts = 0, oben = 0;
    int zeilen = 0, spalten = 0;
    float wp = 0, hp = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Pixels between the plot window's lower-left corner and the world window's.
    float mx = 0, my = 0;
};
Zeichenbereich& zeichenbereich();

void Winini(float p, float q, float r, float s, int m);
// Opens a picture; kanal becomes -1 when the frame has no extent.
void Fokno(std::string_view name, int laenge, int& kanal);
// Page point of a world point, turned back by the drawing angle.
void Mwtran(float x, float y, float& u, float& v);
void Msetwi(float winkel);
void Mwline(int pen, int typ, float x1, float y1, float x2, float y2);
void Qsetco(int n);
void Rnkota();
void Fotoc(int knoten, int art, float& winkel);
// The angle of (dx, dy) turned clockwise.
double Uhrzeigerwinkel(double dx, double dy);
// Open arrowhead with its tip at the world point, pointing along the angle.
void Pfeilspitze(float x, float y, float winkel);

// Symbols and drawing loops of the pictures.
void Fkresl();
void Staebe_mit_gelenken();
void Stabnummern();
void Lager_zeichnen();
void Fkaufl(float x, float y, float winkel, int art);
void Fknolf(float x, float y, float winkel, char art);
void Deform(float x, float y, float winkel, char art);
void Knotenlasten(int eintrag, int farbe, int lastfall);
void Stablasten(int farbe, int lastfall);
void Stablastfigur(float s1, float s2, float x, float y, float laenge, float b, char system, char richtung);
void Lagerverschiebungen(int farbe, int lastfall);
void Fgzzs();
void Fkres3();

// Status of a picture routine: 0 drawn, kKeinBild when the frame has no extent (no
// file taken, nothing drawn, no reference to write), or the status of a file that
// failed (already shown).
inline constexpr int kKeinBild = -1;

// The picture's file (name 14 characters, full path and its length).
struct Bilddatei {
    std::string name;
    std::string pfad;
    int laenge = 0;
};
void Portmz1(int& status, Bilddatei& bild);
void Portmz2(int& status, Bilddatei& bild, int lastfall);
void Portmz6(int& status, Bilddatei& bild);
void Portmz4(int& status, Bilddatei& bild);
// References: the hinge picture, and a system (art 1) or load picture (art 2; last
// 99 for all load cases).
void Portmz5(int& status, const Bilddatei& bild);
void Portmz3(int& status, const Bilddatei& bild, int art, int last);

}  // namespace orv::frame

namespace orv::frame {

// The mouse against a rectangle: 1 no click, 2 a click outside, 3 a click inside.
// Mys in text cells (column, row, width, height), Mysin in pixels (x, y, width,
// height, y from the top).
int Mys(int spalte, int zeile, int breite, int hoehe);
int Mysin(int x, int y, int breite, int hoehe);
// Screen-state item p + 8 (1 the mouse x, 2 the mouse y pixel).
int Rio(int p);
// Shows help text `hilfe` with the number as "(i3)" at (spalte, zeile) and waits for a
// key or click; `dritter` is carried for the caller and not used.
void Lk(int hilfe, int spalte, int zeile, int dritter, int nummer);
// A pending request word: 0 stays 0; otherwise the request is taken (set to 0, wort
// to 2) and answered when it is 1, 2 or 3.
int Vypis(int& anfrage, int& wort);

// The view choice of the frame window on the text screen (mask 202 of "po_ein.msk").
void Fenster();
// The frame screen picture: on the screen, or after a view choice into "fens.mta",
// shown in the viewer. modus 3 keeps GV52 and reads mask 203.
void Rahmenbild(int modus);
void Knotenraster();
// A plus sign of s page units at the world point.
void Knotenkreuz(float x, float y, float s = 1.0f);

}  // namespace orv::frame
