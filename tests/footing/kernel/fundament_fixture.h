// A footing context as the pre-design bridge builds it: one rectangular column
// 0.4 x 0.4 m at the footing's centre, B25, BSt 500, reinforced, mode 0, every
// dimension adjustable and free, one load case. The records live in the object.
#pragma once

#include <gtest/gtest.h>

#include "footing/kernel/kernel.h"
#include "footing/kernel/materials.h"

namespace orv::kernel::test {

struct Fundament {
    BemessungsOptionen opt{};
    AenderungsMerker merker{};
    BetonWerte beton{};
    StahlWerte stahl{};
    FundamentGeometrie geo{};
    StuetzenDaten stuetzen[2]{};
    KoecherDaten koecher{};
    DurchstanzWerte durch[2]{};
    LastfallEintrag faelle[3]{};
    LastDaten lasten[3][2]{};
    SockelDaten sockel{};
    BewehrungsEintrag bewehrung[4]{};
    FundamentKontext k{};
    KernErgebnis e{};

    Fundament(float bx, float by, float v) {
        BetonTabelle(3, beton);
        StahlTabelle(11, stahl);
        opt.bewehrt = 1;
        opt.vergroessern = 1;
        geo.breiteX = {1, 0, 0, bx, 0.0f, 0.0f};
        geo.breiteY = {1, 0, 0, by, 0.0f, 0.0f};
        geo.achseX = {1, 0, 0, bx / 2.0f, 0.0f, 0.0f};
        geo.achseY = {1, 0, 0, by / 2.0f, 0.0f, 0.0f};
        geo.hoehe = {1, 0, 0, 0.3f, 0.0f, 0.0f};
        stuetzen[0] = {1, 0.0f, 0.0f, 0.4f, 0.4f};
        for (int i = 0; i < 3; ++i) {
            faelle[i].sicherheitsklasse = 1;
            faelle[i].lastgruppe = 2;
            faelle[i].lasten = lasten[i];
        }
        lasten[0][0].v = v;
        k.norm = 1;
        k.modus = 0;
        k.optionen = &opt;
        k.aenderung = &merker;
        k.beton = &beton;
        k.stahl = &stahl;
        k.geometrie = &geo;
        k.anzahlStuetzen = 1;
        k.stuetzen = stuetzen;
        k.koecher = &koecher;
        k.durchstanz = durch;
        k.anzahlLastfaelle1 = 1;
        k.lastfaelle1 = faelle;
    }
    Fundament(const Fundament&) = delete;
    Fundament& operator=(const Fundament&) = delete;

    // Bars along x (richtung 0) or y (90) at a position, area in m2, axis distance.
    void Stab(int i, float richtung, float x, float y, float flaeche, float achsabstand) {
        bewehrung[i].x = x;
        bewehrung[i].y = y;
        bewehrung[i].richtung = richtung;
        bewehrung[i].flaeche = flaeche;
        bewehrung[i].achsabstand = achsabstand;
        if (k.anzahlBewehrung < i + 1) k.anzahlBewehrung = i + 1;
        k.bewehrung = bewehrung;
    }
};

}  // namespace orv::kernel::test
