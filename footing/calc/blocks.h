// Design blocks that both footing procedures of the calculation program share: strip
// moments at the column face and the bending reinforcement of a strip, the
// reinforcement within a band, the socket forces, the moment share of the footings
// designed with moment shares, the construction-stage punching check, the allowable
// soil pressure by the DIN 1054 tables, and the dimension and soil-pressure dialogs.
//
// Units: m, kN, kNm, kN/m2; stresses MN/m2; steel stress kN/cm2; reinforcement cm2.
// BV is the calculation-value array of FDMLST (footing/input/fundih.h).
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

#include <functional>
#include <string_view>

namespace orv::footing {

using Rechenwerte = Array1<float, 120>;   // BV
using Ergebnisse = Array2<float, 4, 100>;  // ERGV, load-case slot fastest
using Koecherwerte = Array1<float, 14>;    // socket record R, direction 1 in 1-7
using Anteilwerte = Array1<float, 14>;     // moment-share record S

// ---- Stopping the run ------------------------------------------------------------
// Every refusal of these blocks that must end the run goes through here. The default
// is the early end of the run (the text in a message box, the position given back, a
// non-zero exit code); tests replace it. When the hook returns, the block returns as well,
// leaving its results as they were.
using StopHook = std::function<void(std::string_view text)>;
void set_stop_hook(StopHook hook);  // empty restores the default
void stop_run(std::string_view text);

// ---- Material values -------------------------------------------------------------
// Design strength betaR (MN/m2) of the class code INT(BV(1)/10); codes outside 2..5
// give B 15.
float beta_r_of(float bv1);
// Allowable steel stress betaS/1.75 (kN/cm2) of the steel code (nearest integer): 3
// BSt 420, 4..7 BSt 500, any other BSt 220.
float sigma_s_of(float code);

// ---- Strip moments (lever arms from the column centre) ----------------------------
// The larger face moment of the strip of load P with edges A1, A2 from the column
// centre and half column width s.
void Strmom2(float P, float A1, float A2, float s, float& M);
// The same; M2, M1 the face moments of side 2 and side 1.
void fu221(float P, float A1, float A2, float s, float& M, float& M2, float& M1);
// The face moment that the additional moment Madd adds to the centric strip; Madd
// itself when P <= 0 or the compressed zone does not reach the column.
void Strmom1(float P, float A1, float A2, float s, float Madd, float& M);
// Strmom2 for both directions from the calculation values.
void fu273(const Rechenwerte& BV, float& My, float& Mz, float P);
// Relative moment ms = 1.5 M / (b h^2 betaR 1000).
float relative_moment(float M, float h, float b, const Rechenwerte& BV);
// Required reinforcement of the section b x h for M; flag 1 (As unchanged) when the
// relative moment exceeds 0.192, else 0.
void Asbieg(float M, float h, float b, float steel, const Rechenwerte& BV, float& As, int& flag);
// a1 = a5 = a9, a2 = a4 = a10, a3 = a7 = a11, a6 = a8 = a12.
void Zuw4(float& a1, float& a2, float& a3, float& a4, float& a5, float& a6, float& a7, float& a8,
          const float& a9, const float& a10, const float& a11, const float& a12);

// ---- Band ------------------------------------------------------------------------
// Reinforcement within a band centred on the footing: mode 1 of the total P spread
// over the eighths of L, any other mode of the regions W with intensities X.
void Bewacht(const Array1<float, 8>& X, float P, const Array1<float, 8>& W, float L, float band, int mode,
             float& result);

// ---- Socket ----------------------------------------------------------------------
// Envelope of the socket forces and areas over the load cases; ERGV(j, 69..80).
void fu271(const Rechenwerte& BV, Koecherwerte& R, Ergebnisse& ERGV);
// Socket forces of the impact load case with steel stress betaS / gamma; directions 1:
// direction 1 only.
void Koekraf(float gamma, float P, float M1, float M2, float H2, float H1, float steel, float c1, float c2,
             float bv55, float bv56, float bv57, float bv58, float bv59, float bv60, float surface, float bv100,
             Koecherwerte& R, int directions, float type);
void Ergmax(Koecherwerte& A, const Koecherwerte& B);
void fun280(int unit, int& status, const Koecherwerte& R);
void fun216(int unit, int& status, const Koecherwerte& R);

// ---- Moment share ----------------------------------------------------------------
// fu275 and fu277 answer 1 when a strip could not be designed (relative moment above
// 0.192); that direction then keeps its reinforcement and S is not moved for it.
int fu277(const Rechenwerte& BV, Anteilwerte& S, float signY, float signZ, float P, float& AsY, float& AsZ,
          float divisor, float& My, float& Mz);
int fu275(const Rechenwerte& BV, Anteilwerte& S, float My, float Mz, float signY, float signZ, float& AsY,
          float& AsZ, float divisor);
// Impact load case; status becomes 1 when a face could not be designed (it takes 0 and
// is listed as inadmissible), else it is left.
void fun281(const Rechenwerte& BV, int unit, int& status, Anteilwerte& S);
void fun278(const Anteilwerte& S, int unit, int& status, float type);
void fun222(const Rechenwerte& BV, float M, float As, float b, float x5, float ASbz, float x7, int unit, float x9);
void fun215(const Rechenwerte& BV, float M, float As, float b, float x5, float ASbz, float x7, int unit);

// ---- Construction stage ----------------------------------------------------------
void FU212(const Rechenwerte& BV, float tau1, float tau2, float alpha, float sigmaS, float& result, float AsY,
           float AsZ, float A1, float A2, float w1, float A3, float A4, float w2, float& tauR, float& tauLow,
           float& tauUp, float& dr, float& u);
void FU213(float bv48, float tau1, float tau2, float alpha, float sigmaS, float bv1, float AsY, float AsZ, float A1,
           float A2, float w1, float A3, float A4, float w2, float bv39, float bv9, float bv35, float bv34,
           float bv56, float unused, float& tauR, float& tauLow, float& tauUp, float& result, float& dr, float& u);
void fun214(int unit, float tauR, float tauLow, float unused, float dr, float u, float flag);

// ---- Allowable soil pressure by DIN 1054 -----------------------------------------
inline constexpr int kFdata2Unit = 9;
inline constexpr int kStoreUnit = 15;
// Writes back the cached page of the paged word store before fun272 closes unit 15;
// the default is the store's own write-back (L44fls), tests replace it.
using PageFlushHook = std::function<void()>;
void set_page_flush_hook(PageFlushHook hook);

void fun272(float b1, float b1r, float b2, float b2r, float mode, float loadCase, Rechenwerte& BV, float extraLoad,
            int& status);
void Din1054m(int unit, int code);

// ---- Batch run -------------------------------------------------------------------
// The positions of the batch list "stap" (work folder), records named other than
// "xxxxxxxxxxxxxxxx" among the first 60; also the batch count of the progress window.
// More than one is a batch run, which shows no dialog.
int count_batch_list();

// ---- Dialogs ---------------------------------------------------------------------
inline constexpr std::string_view kSokl2Maske = "SOKL2.MSK   ";
void fun205(int R, int mode, Rechenwerte& BV);
void Bodmsk(int& row, int& column, int& modeWord, int& result, float& spare, float& choice, float present,
            float allowable);
// fun205 that changes nothing when left with Esc: every word it changed and BV(32)
// are put back. The answer word as fun205 left it.
int dimension_dialog(int R, int mode, Rechenwerte& BV);
// "    Rücksprung zum Hauptmenue?": on yes the position is unlocked and the run chains
// to "batchr.exe" (no return); answers false on no.
bool back_to_main_menu();

}  // namespace orv::footing
