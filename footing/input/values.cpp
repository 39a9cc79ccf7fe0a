/*
 * Translates between the input records and the flat array BV that the pre-design works on. Ihtobv
 * clears most of BV and fills it from the control words IFDM1, the geometry RFDM and the load
 * tables, fetching each load through Lastwert. Bvtoih takes the dimensions the pre-design has
 * changed back into RFDM. The two must keep the same pairs of indexes, and which pairs apply
 * depends on the footing type in IFDM1[1].
 */
#include "footing/input/values.h"

#include "footing/input/fundih.h"
#include "masklib/services/loadxfer.h"

namespace orv::footing {

namespace {

// Row of the load-case line in the load tables.
constexpr int kZeile = 11;

// The value of a load-case element: the table's row 11, or in mode 1 with the
// transferred loads, by the detail switch (sum of the detail rows' bindings added) or
// by the binding of the load-case line itself. Tables 4 and 6 enter with their sign
// turned.
float Lastwert(int mode, int lastfall, int tabelle, bool detail) {
    const float r = fdmlst().tabelle(tabelle)(kZeile, lastfall);
    // LastenFuellen in the kernel bridge negates the words filled from tables 4 and 6 once more,
    // so the two sign changes belong together.
    const float vz = (tabelle == 4 || tabelle == 6) ? -1.0f : 1.0f;
    if (mode != 1) return vz * r;
    // With detail rows the transferred sum is added to row 11: 100 in the table and 20 transferred
    // give 120. A binding on the load-case line itself replaces the table value instead.
    if (detail) {
        double summe = 0.0;
        Lwsum(lastfall, tabelle, summe);
        return vz * static_cast<float>(static_cast<double>(r) + summe);
    }
    if (mask::Lwkind(lastfall, kZeile, tabelle) != 0) {
        double wert = 0.0;
        mask::Lwvalue(wert, lastfall, kZeile, tabelle);
        return vz * static_cast<float>(wert);
    }
    return vz * r;
}

}  // namespace

void Lwsum(int lastfall, int spalte, double& summe) {
    summe = 0.0;
    for (int zeile = 1; zeile <= 10; ++zeile) {
        // Starts at 0 for each row, so that a value from the row before cannot be counted twice.
        double wert = 0.0;
        mask::Lwvalue(wert, lastfall, zeile, spalte);
        summe += wert;
    }
}

void Ihtobv(int mode) {
    const Array1<std::int32_t, 100>& w = fundih().IFDM1;
    const Array1<float, 59>& R = grfgeo().RFDM;
    Array1<float, 120>& BV = fdmlst().BV;

    // Words 37, 38, 48 and 63 and the range 101-116 keep what they held; of these only BV[110] may
    // be set below. The words cleared here stay 0 wherever a condition further down does not
    // apply.
    for (int i = 1; i <= 100; ++i)
        if (i != 37 && i != 38 && i != 48 && i != 63) BV[i] = 0.0f;
    for (int i = 117; i <= 120; ++i) BV[i] = 0.0f;

    static constexpr float kBetonKlasse[] = {15.0f, 25.0f, 35.0f, 45.0f, 55.0f};
    static constexpr float kBetonFestigkeit[] = {10.5f, 17.5f, 23.0f, 27.0f, 30.0f};
    if (w[2] >= 1 && w[2] <= 5) {
        BV[1] = kBetonKlasse[w[2] - 1];
        BV[3] = kBetonFestigkeit[w[2] - 1];
    }
    // Choices 1, 2, 3 become the steel codes 1, 3, 4 that StahlIndex in the bridge looks up.
    BV[2] = static_cast<float>(w[3] == 2 ? 3 : w[3] == 3 ? 4 : w[3]);
    static constexpr float kStahl[] = {220.0f, 420.0f, 500.0f};
    if (w[3] >= 1 && w[3] <= 3) BV[4] = kStahl[w[3] - 1];

    const int typ = w[1];
    const int exz = w[30];
    const bool ohneKoecher = typ == 1 || typ == 5;
    BV[5] = static_cast<float>(typ);
    BV[6] = exz == 2 ? 1.0f : 0.0f;
    BV[7] = exz == 3 ? 1.0f : 0.0f;
    BV[8] = static_cast<float>(w[31]);
    BV[9] = R[7];

    // Active load cases are packed without gaps: with cases 1 and 3 on, case 3 goes to BV[11],
    // BV[15] and so on. The pre-design reads the first BV[8] entries, and BV[8] comes from w[31],
    // so w[31] has to match the number of flags set.
    int n = 0;
    for (int j = 1; j <= 4; ++j) {
        if (w[19 + j] != 1) continue;
        ++n;
        const bool detail = w[24 + j] == 1;
        BV[9 + n] = Lastwert(mode, j, 1, detail);
        if (exz != 1) {
            BV[13 + n] = Lastwert(mode, j, 2, detail);
            BV[17 + n] = Lastwert(mode, j, 4, detail);
            BV[50 + n] = Lastwert(mode, j, 6, detail);
        }
        if (exz > 2) {
            BV[21 + n] = Lastwert(mode, j, 5, detail);
            BV[39 + n] = Lastwert(mode, j, 3, detail);
            BV[116 + n] = Lastwert(mode, j, 7, detail);
        }
        BV[43 + n] = static_cast<float>(w[15 + j]);
    }

    if (!ohneKoecher) BV[26] = static_cast<float>(w[24]);

    BV[27] = R[2];
    BV[28] = R[1];
    BV[30] = R[4];
    BV[31] = R[6];
    // BV[29] and BV[32] are remainders of a width: R[1] = 2.0 and R[4] = 0.8 give BV[32] = 1.2.
    // Bvtoih does not read them back.
    BV[29] = R[2] - R[6];
    BV[32] = R[1] - R[4];
    BV[33] = R[3];
    BV[34] = R[3] - R[51];
    BV[35] = R[3] - R[49];

    // Load case 5 exists only for types with a socket. It has its own words and is not counted in
    // n.
    if (!ohneKoecher && w[24] == 1) {
        const bool detail = w[29] == 1;
        BV[36] = Lastwert(mode, 5, 1, detail);
        if (exz != 1) {
            BV[64] = Lastwert(mode, 5, 4, detail);
            BV[67] = Lastwert(mode, 5, 2, detail);
        }
        if (exz > 2) {
            BV[65] = Lastwert(mode, 5, 5, detail);
            BV[66] = Lastwert(mode, 5, 3, detail);
        }
    }

    BV[39] = R[5];
    BV[50] = static_cast<float>(w[32]);
    BV[61] = (typ >= 2 && typ <= 4) ? static_cast<float>(w[4]) : 0.0f;
    if (exz == 2) BV[62] = R[56];
    if (exz == 3 && ((typ == 2 && w[100] == 1) || (typ != 2 && w[99] == 1))) BV[49] = 1.0f;

    // The choice counts from 1 but BV[68] from 0; the bridge adds the 1 again.
    BV[68] = static_cast<float>(w[37] - 1);
    if (w[38] == 0) BV[69] = R[3];
    else if (w[38] == 1) BV[69] = R[11];
    BV[70] = R[50];
    BV[71] = R[48];

    // Twice R[13] or R[12] around the part standing on the footing: the column, or for a socket
    // its own width. R[13] = 0.5 and R[7] = 0.3 give 1.3.
    if (ohneKoecher) {
        BV[72] = 2.0f * R[13] + R[7];
        BV[73] = 2.0f * R[12] + R[5];
    } else if (typ == 2) {
        BV[72] = 2.0f * R[13] + R[21];
        BV[73] = 2.0f * R[12] + R[22];
    } else if (typ == 3 || typ == 4) {
        BV[72] = 2.0f * R[13] + R[37];
        BV[73] = 2.0f * R[12] + R[38];
    }

    // The soil code carries a second choice in its tenths: class 4 with w[35] = 3 gives 4.3, from
    // which the bridge takes the 3 again.
    if (w[32] == 1) {
        const int klasse = w[33];
        if (klasse == 1) BV[110] = w[34] == 1 ? 1.2f : 1.0f;
        else if (klasse == 2 || klasse == 3) BV[110] = static_cast<float>(klasse);
        else if (klasse > 3) BV[110] = static_cast<float>(klasse) + static_cast<float>(w[35]) / 10.0f;
    }

    if (!ohneKoecher) {
        BV[100] = R[35];
        BV[56] = R[20];
    }
    // Words 57-60, 98 and 99 hold different RFDM fields for type 2 than for types 3 and 4, so a
    // change here needs its counterpart in Bvtoih.
    if (typ == 2) {
        BV[55] = R[19];
        BV[57] = R[21];
        BV[58] = R[22];
        BV[59] = R[24];
        BV[60] = R[23];
        BV[98] = R[28];
        BV[99] = R[27];
    } else if (typ == 3 || typ == 4) {
        BV[59] = R[38];
        BV[60] = R[37];
        BV[98] = R[16];
        BV[99] = R[39];
        BV[57] = typ == 3 ? R[53] : R[55];
        BV[58] = typ == 3 ? R[52] : R[54];
    }
}

void Bvtoih() {
    Array1<float, 59>& R = grfgeo().RFDM;
    const Array1<float, 120>& BV = fdmlst().BV;
    // The type must be the one BV was filled with, or the socket words land in the wrong fields.
    const int typ = fundih().IFDM1[1];

    R[2] = BV[27];
    R[1] = BV[28];
    R[4] = BV[30];
    R[6] = BV[31];
    R[3] = BV[33];
    if (typ != 1 && typ != 5) {
        R[35] = BV[100];
        R[20] = BV[56];
    }
    if (typ == 2) {
        R[19] = BV[55];
        R[21] = BV[57];
        R[22] = BV[58];
        R[24] = BV[59];
        R[23] = BV[60];
        // BV has one wall thickness per direction, so the opposite wall gets the same value;
        // likewise R[30] and R[29] below.
        R[26] = BV[59];
        R[25] = BV[60];
        R[28] = BV[98];
        R[27] = BV[99];
        R[30] = BV[98];
        R[29] = BV[99];
        // The gap left on each side of the column, from the outer width and walls just set: 1.0
        // outside, a 0.3 column and 0.25 walls give (1.0 - 0.3 - 0.5) / 2 = 0.1.
        R[34] = (R[22] - R[5] - 2.0f * R[24]) / 2.0f;
        R[32] = R[34];
        R[33] = (R[21] - R[7] - 2.0f * R[23]) / 2.0f;
        R[31] = R[33];
    } else if (typ == 3 || typ == 4) {
        R[38] = BV[59];
        R[37] = BV[60];
        R[16] = BV[98];
        R[39] = BV[99];
        if (typ == 3) {
            R[52] = BV[58];
            R[53] = BV[57];
        } else {
            R[54] = BV[58];
            R[55] = BV[57];
        }
    }
}

}  // namespace orv::footing
