// The joint shear check of a combination: the joint selection from the joint input
// file, the section and member data of the analysis file, the shear-panel verification
// of every selected joint from the hand-over files of the load-step run, the member
// dialogs where the geometry does not tell which members bound a panel, and the
// records of arb9 ("QW", "B1"-"B4", "NS") between the combination's start and end.
#pragma once

#include "frame/calc/nilthp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::frame {

inline constexpr int kNikArb1 = 8, kNikKonsole = 9, kNikInknot = 5, kNikS = 15, kNikV = 16, kNikR = 17;
inline constexpr int kKnotenStaebe = 8;  // members a checked joint may have

// Everything the check of one combination works on.
struct Nik {
    int N = 0, M = 0, S = 0, P = 0, T = 0, L = 1;
    double gammaM = 1.0;
    int kombination = 1;
    Feld<double> qw;    // (P, 6): h, 0, fy, s, t, alpha
    Feld<double> xz;    // (N, 2)
    Feld<double> lf;    // (L) load factor of the last completed step; -1.0E10 none
    std::vector<Feld<double>> kraft;  // per load case (M, 8) member forces
    std::vector<Feld<double>> kl;     // per load case (N, 3) nodal loads
    Feld<int> code;     // (M, 2) end codes
    std::vector<Feld<int>> hstep;     // per load case (M, 2) hinge steps
    Feld<int> lager;    // (S, 4) node, three restraint codes
    Feld<int> art;      // (N) joint kinds
    Feld<int> prof;     // (M) section positions
    Feld<int> tabelle;  // (N, 11) joint table
    std::vector<bool> ungeprueft;  // per joint row: left unchecked (no section values)
    Array1<std::int16_t, kHoechstzahl> stabnr, knotnr, knotinv;
    // The user's numbers of analysis nodes and members (empty: the analysis numbers).
    std::vector<int> knoten_nutzer, staebe_nutzer, querschnitte_nutzer;
    int gepruefte = 0;  // fully checked joints so far

    // Sizes the areas for the counts (the member-number and node tables stay).
    void anlegen();
    void anlegen_lastfaelle();  // the areas per load case, for L
    int knoten_nr(int analyse) const;
    int stab_nr(int analyse) const;
    int qnummer(int position) const;
};

// Splits the first n characters of text (1..500) into integers; at most
// zahlen.size() are stored. Answers the count stored.
int Conv(std::string_view text, int n, std::vector<int>& zahlen);

// Reads the analysis file from its second line (unit kNikArb1) and writes a "QW"
// record per section. 0, or 1 when a line could not be read (the run was stopped).
int Datsch(Nik& z);

// The joint kinds after the joint input file (unit kNikInknot). 0, or 1 stopped.
int Einsch(Nik& z);

// Direction angle 0 <= ANG < 2 pi of a member seen from the joint.
double Richtung(double dx, double dz);

// Panel classification of a fully checked joint.
struct Feldordnung {
    std::array<int, kKnotenStaebe + 1> ih{};   // position -> member index (1..k)
    std::array<int, kKnotenStaebe + 1> typ{};  // position -> type
    std::array<int, kKnotenStaebe + 2> gruppen{};  // group counts; 1 main, 2 secondary
    int nhn1() const { return gruppen[1]; }
    int nhn2() const { return gruppen[2]; }
};

// A member of a joint: its analysis member number and the end at the joint (1 a, 2 b).
struct Knotenstab {
    int stab = 0;
    int ende = 1;
};

// The dialogs' answer: analysis member numbers (1 or 2 main, 0 to 2 secondary).
using Stabantwort = std::vector<int>;
// Asks the user: `haupt` true for the main members (all joint members offered),
// false for the secondary members (the offered analysis numbers, 0 an empty place).
// The default shows the windows Haupt and Neben.
using Stabfrage = std::function<Stabantwort(bool haupt, int nutzerknoten, const std::vector<int>& angebot,
                                            const std::vector<int>& nutzerstaebe)>;
void set_stabfrage(Stabfrage f);
// The kept answers of the run (per fully checked joint, in checking order) forgotten.
void Antworten_vergessen();

// Distance of a direction from pass group j, and the tolerance of the group.
double Passabstand(double ang, int j);
double Passtoleranz(int j);

// Classifies the k members of joint `knoten` (analysis number) and fills row J of the
// joint table. ym and ang indexed 1..k.
void Hauneb(Nik& z, int knoten, const std::vector<double>& ym, const std::vector<double>& ang,
            const std::vector<Knotenstab>& staebe, int J, Feldordnung& o);
// Position in the joint's member list of the member whose member-number table entry is
// `nummer`; 0 when there is none.
int Suchnr(int nummer, const Nik& z, const std::vector<Knotenstab>& staebe);

// Shear flow of the panel edges. g: six force components per member (1..k); rel per
// member; up, uq the node load along and across the first main member.
double Stab4(double up, double uq, const Nik& z, const std::vector<Knotenstab>& staebe, const Feldordnung& o,
             const std::vector<double>& rel, const std::vector<std::array<double, 6>>& g);

// The check of every selected joint and load case; the hand-over files are open on
// kNikR and kNikV. 0, or 1 when a read failed (the run was stopped).
int Schubf(Nik& z);

// The check of combination c (the program's joint check hook).
int Niknot_pruefen(int kombination);

// The windows of the dialogs (Haupt: all k members; Neben: up to three candidates,
// 0 an empty place); the answer in analysis member numbers.
Stabantwort Haupt(int nutzerknoten, const std::vector<int>& staebe, const std::vector<int>& nutzerstaebe);
Stabantwort Neben(int nutzerknoten, const std::vector<int>& staebe, const std::vector<int>& nutzerstaebe);
void Lmtumr(int r1, int r2, int c1, int c2);
void Sarewin(int mode, int slot, int erste, int letzte);
void Delwin(int slot);

// The joint picture: the node (the user's number) with its members in the text-screen
// area inside the margins (columns left and right, rows bottom and top).
void Knot_zei(std::int16_t knoten, float m1, float m2, float m3, float m4);

// World window, page rectangle and scales of a drawing.
struct Zeichenfenster {
    float x1 = 0, x2 = 1, y1 = 0, y2 = 1;
    float px1 = 0, px2 = 1, py1 = 0, py2 = 1;
    float sx = 1, sy = 1;
};
Zeichenfenster& zeichenfenster();
void Mwscal(float x1, float x2, float y1, float y2, float px1, float px2, float py1, float py2, int mode);
// The page point of a world point (without rotation).
void Weltpunkt(float x, float y, float& px, float& py);
// v written into the first 4 characters of text by "(i<l>)", l its digit count up to 4
// (l kept from 10000 on).
void Inttxt(std::int16_t v, std::string& text, int& l);
// The program's Mcreal: keeps its values, writes nothing.
struct McrealWerte {
    int n = 0;
    std::array<float, 10> werte{};
};
const McrealWerte& mcreal_werte();
void Mcreal_halten(int n, std::span<const float> werte);

}  // namespace orv::frame
