#include "footing/kernel/bridge.h"

#include <algorithm>
#include <cmath>

#include "footing/kernel/alloc.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/predesign.h"
#include "footing/kernel/socket.h"
#include "footing/kernel/soil_pressure.h"

namespace orv::kernel {

namespace {

// Integer part of a value; only finite values within the int range convert.
// The words read as integers are checked for that before any is converted, so
// the 0 for anything else never reaches a record.
int Ganz(float x) {
    if (!(std::fabs(x) < 2147483648.0f)) return 0;
    return static_cast<int>(x);
}

// Concrete class of BV(1) -> concrete table index; -1 for a class the table lacks.
int BetonIndex(float klasse) {
    switch (Ganz(klasse)) {
        case 5: return 0;
        case 10: return 1;
        case 15: return 2;
        case 25: return 3;
        case 35: return 4;
        case 45: return 5;
        case 55: return 6;
        default: return -1;
    }
}

// Steel code of BV(2) (1 BSt 220, 3 BSt 420, 4 BSt 500) -> steel table index.
int StahlIndex(float code) {
    switch (Ganz(code)) {
        case 1: return 9;
        case 3: return 10;
        case 4: return 11;
        default: return -1;
    }
}

// The tenths of the soil code BV(110): 4.3 -> 3. Taken in double from the
// float, so that 6.1 (6.0999999) still gives 1.
int Auswahl(float code) {
    const double c = code;
    return static_cast<int>(std::lround(10.0 * (c - std::trunc(c))));
}

// The first word of BV that cannot describe the footing, or 0. The column
// widths must be positive, the words read as
// integers must convert, every other word read must be a finite number.
// Loads are read for the n load cases only.
long UngueltigesWort(const Berechnungswerte& BV, int n) {
    auto endlich = [&](long i) { return std::isfinite(BV[i]); };
    auto ganzzahlig = [&](long i) { return endlich(i) && std::fabs(BV[i]) < 2147483648.0f; };
    auto positiv = [&](long i) { return endlich(i) && BV[i] > 0.0f; };
    for (long i : {39L, 9L})
        if (!positiv(i)) return i;
    // The depth is asked for only with the DIN 1054 tables (at least 0.5 m);
    // without them it may be 0, and a value below is taken as 0.
    if (!endlich(114)) return 114;
    for (long f = 0; f < n; ++f) {
        for (long i : {10L, 14L, 40L, 18L, 22L, 51L, 117L})
            if (!endlich(i + f)) return i + f;
        if (!ganzzahlig(44 + f)) return 44 + f;
    }
    for (long i : {1L, 2L, 5L, 61L, 68L})
        if (!ganzzahlig(i)) return i;
    for (long i : {38L, 50L, 100L, 111L, 112L, 113L})
        if (!endlich(i)) return i;
    if (BV[50] != 0.0f) {
        if (!ganzzahlig(110)) return 110;
        for (long i : {115L, 116L})
            if (!endlich(i)) return i;
    } else if (!endlich(37)) {
        return 37;
    }
    return 0;
}

int Fehler(KernErgebnis& e, int modul, int fehler, int detail) {
    e.modul = modul;
    e.fehler = fehler;
    e.detail = detail;
    return 1;
}

void LastenFuellen(const Berechnungswerte& BV, int i, LastDaten& l) {
    l.hx = BV[14 + i];
    l.hy = BV[40 + i];
    l.v = BV[10 + i];
    l.mx1 = BV[22 + i];
    l.my1 = -BV[18 + i];
    l.mx2 = BV[117 + i];
    l.my2 = -BV[51 + i];
}

void SocketWerteSchreiben(const FundamentKontext& k, Berechnungswerte& BV) {
    const KoecherDaten& ko = *k.koecher;
    const int art = k.optionen->koecherArt;
    if (art == 1) {
        BV[55] = ko.hoeheUeberFundament;
        BV[56] = ko.tiefe;
        BV[59] = ko.wandX;
        BV[60] = ko.wandY;
        BV[58] = 2.0f * ko.wandX + ko.obenX;
        BV[57] = 2.0f * ko.wandY + ko.obenY;
        BV[98] = (BV[58] - ko.untenX) * 0.5f;
        BV[99] = (BV[57] - ko.untenY) * 0.5f;
    } else if (art == 2) {
        BV[56] = ko.tiefe;
        BV[59] = ko.obenX;
        BV[60] = ko.obenY;
        BV[98] = ko.untenX;
        BV[99] = ko.untenY;
        BV[58] = BV[59] + 0.2f;
        BV[57] = BV[60] + 0.2f;
    }
    if (Ganz(BV[5]) == 4) {
        BV[57] = (BV[60] - BV[9]) * 0.5f + 0.15f;
        BV[58] = (BV[59] - BV[39]) * 0.5f + 0.15f;
    }
}

}  // namespace

int VorbemessungAllocDIN(const Berechnungswerte& BV, FundamentKontext& k, KernErgebnis& e, float tiefe) {
    k = FundamentKontext{};
    e = KernErgebnis{};

    // Refused before anything is made: the pre-design needs one to four load cases.
    const float anzahl = BV[8];
    if (!(anzahl >= 1.0f && anzahl < 5.0f)) return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeKeineLastfaelle, 0);
    const int n = Ganz(anzahl);
    if (const long wort = UngueltigesWort(BV, n)) {
        if (wort < 100) return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeWort, static_cast<int>(wort));
        return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeWortAb100, static_cast<int>(wort - 100));
    }
    // B 5 and B 10 have no shear limits, and every pre-design checks punching.
    const int betonIndex = BetonIndex(BV[1]);
    if (betonIndex < 2) return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeMaterial, 1);
    const int stahlIndex = StahlIndex(BV[2]);
    if (stahlIndex < 0) return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeMaterial, 2);

    auto versagt = [&](int schritt) {
        VorbemessungFreeDIN(k, e);
        return Fehler(e, KERN_MODUL_BRUECKE, kBrueckeSpeicher, schritt);
    };

    if (!(e.brueckenblock = KernNeu<int32_t>(5))) return versagt(1);

    BemessungsOptionen* o = KernNeu<BemessungsOptionen>();
    if (!(k.optionen = o)) return versagt(2);
    o->bewehrt = 1;
    o->reibungGemindert = 0;
    o->nurPruefen = 0;
    o->koecherGegeben = 0;
    o->vergroessern = 1;
    o->wort6 = 1;
    o->wort7 = 1;
    const int typ = Ganz(BV[5]);
    o->koecherArt = typ == 1 || typ == 5 ? 0 : typ == 2 ? 1 : 2;
    o->fugenArt = Ganz(BV[61]);
    o->bewehrungsVersatz = 0.0f;
    o->wert14 = 0.05f;
    o->wert15 = 0.05f;
    o->wert16 = 0.06f;
    o->wert17 = 0.06f;
    o->minDurchstanzFaktor = BV[38];
    o->wert19 = 0.0f;
    o->wert20 = 1.571f;
    k.norm = 1;
    k.modus = 0;

    if (!(k.aenderung = KernNeu<AenderungsMerker>())) return versagt(3);
    if (!(k.beton = KernNeu<BetonWerte>())) return versagt(4);
    BetonTabelle(betonIndex, *k.beton);
    if (!(k.stahl = KernNeu<StahlWerte>())) return versagt(5);
    StahlTabelle(stahlIndex, *k.stahl);

    FundamentGeometrie* g = KernNeu<FundamentGeometrie>();
    if (!(k.geometrie = g)) return versagt(6);
    for (FundamentMass* m : {&g->breiteX, &g->breiteY, &g->achseX, &g->achseY, &g->hoehe}) m->verstellbar = 1;

    k.anzahlStuetzen = 1;
    if (!(k.stuetzen = KernNeu<StuetzenDaten>(1))) return versagt(7);
    k.stuetzen[0].form = Ganz(BV[68]) + 1;
    k.stuetzen[0].breiteX = BV[39];
    k.stuetzen[0].breiteY = BV[9];

    if (!(k.koecher = KernNeu<KoecherDaten>())) return versagt(8);
    k.koecher->fugenbreite = BV[100];
    if (!(k.durchstanz = KernNeu<DurchstanzWerte>(1))) return versagt(9);

    BodenDaten* b = KernNeu<BodenDaten>();
    if (!(k.boden = b)) return versagt(10);
    const bool tabellen = BV[50] != 0.0f;
    b->modell = 1;
    b->grundwasserTiefe = tabellen ? BV[116] - BV[115] : 10000.0f;
    b->ueberdeckung = tiefe;
    b->zulBodenpressung = tabellen ? 0.0f : BV[37];
    b->dinTabelle = tabellen ? Ganz(BV[110]) : 0;
    // The side-ratio factor is BV(112) and the dense-bedding factor BV(111),
    // where the calculation program puts them.
    b->formbeiwert = BV[112];
    b->tiefenbeiwert = BV[111];
    // Tables 4-6 read the consistency from the code's tenths; for table 1 a
    // 2 there (code 1.2) brings in table 2 as well.
    if (b->dinTabelle == 1 || (b->dinTabelle >= 4 && b->dinTabelle <= 6)) b->konsistenz = Auswahl(BV[110]);
    b->erhoehungJeMeter = BV[113];
    b->reibungswinkelGegeben = 0;
    b->reibungswert = 15.0f;

    if (!(k.lastfallErgebnisse = KernNeu<LastfallErgebnisZelle>())) return versagt(11);

    if (!(k.lastfaelle1 = KernNeu<LastfallEintrag>(static_cast<std::size_t>(n)))) return versagt(12);
    k.anzahlLastfaelle1 = n;
    if (!(k.lastfaelle2 = KernNeu<LastfallEintrag>(static_cast<std::size_t>(n)))) return versagt(13);
    k.anzahlLastfaelle2 = n;
    if (!(k.lastfaelle3 = KernNeu<LastfallEintrag>(static_cast<std::size_t>(n)))) return versagt(14);
    k.anzahlLastfaelle3 = n;

    for (int i = 0; i < n; ++i) {
        const int gruppe = Ganz(BV[44 + i]) == 1 ? 1 : 2;
        LastfallEintrag* listen[3] = {&k.lastfaelle1[i], &k.lastfaelle2[i], &k.lastfaelle3[i]};
        for (LastfallEintrag* f : listen) {
            f->sicherheitsklasse = 1;
            f->lastgruppe = gruppe;
        }
        for (int liste = 0; liste < 3; ++liste) {
            if (!(listen[liste]->lasten = KernNeu<LastDaten>(1))) return versagt(15 + liste);
            if (liste == 0)
                LastenFuellen(BV, i, *listen[0]->lasten);
            else
                *listen[liste]->lasten = *listen[0]->lasten;
        }
    }

    if (!(k.vorbemessung = KernNeu<VorbemErgebnis>())) return versagt(21);
    return 0;
}

int VorbemessungFreeDIN(FundamentKontext& k, KernErgebnis& e) {
    auto frei = [](auto*& p) {
        KernFree(p);
        p = nullptr;
    };
    frei(k.vorbemessung);
    LastfallEintrag* listen[3] = {k.lastfaelle3, k.lastfaelle2, k.lastfaelle1};
    const int anzahlen[3] = {k.anzahlLastfaelle3, k.anzahlLastfaelle2, k.anzahlLastfaelle1};
    const int n = std::max({anzahlen[0], anzahlen[1], anzahlen[2]});
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < 3; ++l)
            if (listen[l] && i < anzahlen[l]) frei(listen[l][i].lasten);
    frei(k.lastfaelle3);
    frei(k.lastfaelle2);
    frei(k.lastfaelle1);
    k.anzahlLastfaelle1 = k.anzahlLastfaelle2 = k.anzahlLastfaelle3 = 0;
    if (k.lastfallErgebnisse) frei(k.lastfallErgebnisse->ergebnisse);
    frei(k.lastfallErgebnisse);
    frei(k.boden);
    frei(k.durchstanz);
    frei(k.koecher);
    frei(k.stuetzen);
    k.anzahlStuetzen = 0;
    frei(k.geometrie);
    frei(k.stahl);
    frei(k.beton);
    frei(k.aenderung);
    frei(k.optionen);
    frei(e.detailwerte);
    e.anzahlDetailwerte = 0;
    frei(e.brueckenblock);
    return 0;
}

int32_t Vorbcode(const KernErgebnis& e) {
    int klasse;
    switch (e.modul) {
        case KERN_MODUL_KOECHER: klasse = 2; break;
        case KERN_MODUL_DEHA: klasse = 3; break;
        case KERN_MODUL_DURCHSTANZEN: klasse = 4; break;
        default: klasse = 1; break;
    }
    return klasse * 10000 + e.fehler * 100 + e.detail;
}

int VorbemessungDIN(Berechnungswerte& BV, int32_t& code) {
    float tiefe = BV[114];
    if (!(tiefe > 0.0f)) tiefe = 0.0f;
    code = 0;

    FundamentKontext k{};
    KernErgebnis e{};
    bool ok = VorbemessungAllocDIN(BV, k, e, tiefe) == 0;
    if (ok) {
        const BodenDaten& b = *k.boden;
        const bool tabellen = BV[50] != 0.0f;
        if (tabellen && (b.dinTabelle < 1 || b.dinTabelle > 6 ||
                         (b.dinTabelle >= 4 && (b.konsistenz < 1 || b.konsistenz > 3)))) {
            e.modul = KERN_MODUL_GEOTECHNIK;
            e.fehler = kFehlerTabelleUnbekannt;
            e.detail = 0;
            ok = false;
        }
    }
    if (ok && k.optionen->koecherArt != 0) ok = KoecherBemessung(k, e) == 0;
    // BV(114) is the depth of the base below ground level, whatever height
    // the pre-design tries: the calculation program founds the footing there.
    if (ok) ok = GeotechnikLauf(k, e, 1, 0, true) == 0;

    if (ok) {
        const FundamentGeometrie& g = *k.geometrie;
        BV[3] = k.beton->betaR;
        BV[4] = k.stahl->betaS;
        BV[28] = g.breiteX.wert;
        BV[27] = g.breiteY.wert;
        BV[33] = g.hoehe.wert;
        BV[69] = g.hoehe.wert;
        BV[30] = g.achseX.wert;
        BV[31] = g.achseY.wert;
        BV[32] = g.breiteX.wert - g.achseX.wert;
        BV[29] = g.breiteY.wert - g.achseY.wert;
        BV[96] = k.vorbemessung->eigengewicht;
        BV[97] = k.vorbemessung->bodenlast;
        SocketWerteSchreiben(k, BV);
    } else {
        code = Vorbcode(e);
    }
    VorbemessungFreeDIN(k, e);
    return 0;
}

int VorbemessungDIN(float* bv, int32_t* code) {
    if (!bv || !code) return 0;
    Berechnungswerte BV;
    for (long i = 1; i <= 120; ++i) BV[i] = bv[i - 1];
    VorbemessungDIN(BV, *code);
    for (long i = 1; i <= 120; ++i) bv[i - 1] = BV[i];
    return 0;
}

}  // namespace orv::kernel
