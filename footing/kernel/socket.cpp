#include "footing/kernel/socket.h"

#include <algorithm>
#include <cmath>

#include "footing/kernel/pruefen.h"

namespace orv::kernel {

namespace {

constexpr float kDeckung = 0.03f;
constexpr float kStab = 0.014f;
constexpr float kToleranz = 0.0001f;

// Multiples of 1/proMeter m at or below x, taken in double. The lengths come
// from float records, so a value that lies on a step in decimals may arrive a
// few ulps short of it (0.35 is 0.34999999 as a float) and would fall a whole
// step; 1e-4 of a step keeps it on its step.
double RasterAb(double x, int proMeter) {
    return std::floor(x * proMeter + 1e-4) / proMeter;
}

int Fehler(KernErgebnis& ergebnis, int fehler, int detail) {
    ergebnis.fehler = fehler;
    ergebnis.detail = detail;
    return -1;
}

// Whether a socket of outer width o fits the footing's limits in one axis.
bool PasstInFundament(const FundamentGeometrie& g, const FundamentMass& breite,
                      const FundamentMass& achse, float o) {
    const float halb = o / 2.0f - kToleranz;
    if (g.fix == 0) {
        if (achse.verstellbar) {
            if (achse.maxGegeben && achse.max < halb) return false;
        } else if (achse.wert < halb) {
            return false;
        }
    }
    auto breiteReicht = [&](float grenze) {
        if (g.fix == 0 && achse.minGegeben && grenze - achse.min < halb) return false;
        return !(grenze < o - kToleranz);
    };
    if (breite.verstellbar) {
        if (breite.maxGegeben && !breiteReicht(breite.max)) return false;
    } else if (!breiteReicht(breite.wert)) {
        return false;
    }
    return true;
}

// The records the design reads are there and hold numbers: one rectangular
// column of positive widths, at least one load case with finite loads, a
// joint width, the footing's limits and a given socket's sizes.
bool AngabenBrauchbar(const FundamentKontext& k) {
    if (!k.koecher || !k.geometrie || !k.beton || !k.stahl) return false;
    if (k.anzahlLastfaelle1 < 1 || !k.lastfaelle1) return false;
    for (int c = 0; c < k.anzahlLastfaelle1; ++c)
        if (!k.lastfaelle1[c].lasten || !LastEndlich(k.lastfaelle1[c].lasten[0])) return false;
    const StuetzenDaten& s = k.stuetzen[0];
    if (!Positiv({s.breiteX, s.breiteY})) return false;
    const KoecherDaten& ko = *k.koecher;
    if (!Endlich({ko.fugenbreite})) return false;
    if (k.optionen->koecherGegeben != 0 &&
        !NichtNegativ({ko.hoeheUeberFundament, ko.tiefe, ko.wandX, ko.wandY, ko.obenX, ko.obenY,
                       ko.untenX, ko.untenY, ko.moertelbett}))
        return false;
    const FundamentGeometrie& g = *k.geometrie;
    for (const FundamentMass* m : {&g.breiteX, &g.breiteY, &g.achseX, &g.achseY})
        if (!Endlich({m->wert, m->min, m->max})) return false;
    if (g.sockelVorhanden && g.sockel &&
        !Endlich({g.sockel->kopfXUnten, g.sockel->kopfXOben, g.sockel->kopfYUnten, g.sockel->kopfYOben}))
        return false;
    return true;
}

}  // namespace

int KoecherLasten(const FundamentKontext& kontext, const LastfallEintrag& lastfall, int achse,
                  KoecherLastWerte& werte, KernErgebnis& ergebnis) {
    const StuetzenDaten& stuetze = kontext.stuetzen[0];
    werte.kleinereBreite = std::min(stuetze.breiteX, stuetze.breiteY);
    werte.groessereBreite = std::max(stuetze.breiteX, stuetze.breiteY);
    const LastDaten& last = lastfall.lasten[0];
    werte.vertikal = last.v;
    if (achse == 2) {
        werte.moment = last.mx1 + last.mx2;
        werte.horizontal = last.hy;
    } else {
        werte.moment = -(last.my1 + last.my2);
        werte.horizontal = last.hx;
    }
    werte.deckung = kDeckung;
    werte.stab = kStab;
    werte.achse = achse;

    const BetonWerte& beton = *kontext.beton;
    const StahlWerte& stahl = *kontext.stahl;
    if (kontext.modus == 0) {
        werte.betonBemessung = beton.betaR / 1.75f;
        werte.stahlBemessung = stahl.betaS / 1.75f;
    } else {
        // These modes divide by record words that the load case's material
        // index names; a word outside the record or a zero word gives no strength.
        const float betonTeiler = BetonWort(beton, 8 + lastfall.materialIndex);
        const float stahlTeiler = StahlWort(stahl, 4 + lastfall.materialIndex);
        if (betonTeiler == 0.0f) return Fehler(ergebnis, kKoecherFehlerMaterial, 1);
        if (stahlTeiler == 0.0f) return Fehler(ergebnis, kKoecherFehlerMaterial, 2);
        werte.betonBemessung = beton.klasse / betonTeiler;
        werte.stahlBemessung = stahl.betaS / stahlTeiler;
    }
    if (!(werte.stahlBemessung > 0.0f)) return Fehler(ergebnis, kKoecherFehlerMaterial, 2);
    return 0;
}

double Wanddicke(KoecherDaten& koecher, bool gegeben, int fugenArt, KoecherLastWerte& werte) {
    if (koecher.fugenbreite < 0.001f) koecher.fugenbreite = 0.05f;
    if (!gegeben) koecher.moertelbett = koecher.fugenbreite;
    const float fuge = koecher.fugenbreite;
    werte.fuge = fuge;
    werte.spalt = 2.0f * fuge <= 0.1f ? 2.0f * fuge : fuge + 0.05f;
    float wand = (2.0f * werte.spalt + werte.kleinereBreite) / 3.0f + (fugenArt == 1 ? 0.05f : 0.1f);
    wand = std::max(wand, 0.1f);
    return RasterAb(static_cast<double>(wand) + 0.025, 20);
}

float Einbindetiefe(float d, float moment, float vertikal, int fugenArt) {
    const float r = std::fabs(moment / vertikal) / d;
    float laenge;
    if (r <= 0.15f)
        laenge = 1.2f * d;
    else if (r < 2.0f)
        laenge = ((r - 0.15f) * 0.8f / 1.85f + 1.2f) * d;
    else
        laenge = 2.0f * d;
    if (fugenArt != 1) laenge *= 1.4f;
    return laenge;
}

int KoecherBemessung(FundamentKontext& kontext, KernErgebnis& ergebnis) {
    ergebnis.modul = KERN_MODUL_KOECHER;
    ergebnis.fehler = 0;
    ergebnis.detail = 0;

    if (!kontext.optionen || (kontext.anzahlStuetzen > 0 && !kontext.stuetzen))
        return Fehler(ergebnis, kKoecherFehlerStuetzen, kKoecherDetailSatz);
    const BemessungsOptionen& optionen = *kontext.optionen;
    const int art = optionen.koecherArt;
    bool stuetzenUnpassend = kontext.anzahlStuetzen > 1;
    if (art != 0 && (kontext.anzahlStuetzen < 1 || kontext.stuetzen[0].form != 1))
        stuetzenUnpassend = true;
    if (kontext.norm == 2 && art == 2) stuetzenUnpassend = true;
    if (stuetzenUnpassend) return Fehler(ergebnis, kKoecherFehlerStuetzen, 0);
    if (art == 0) return 1;
    // Without a load case there is nothing to design the walls for.
    if (!AngabenBrauchbar(kontext)) return Fehler(ergebnis, kKoecherFehlerStuetzen, kKoecherDetailSatz);

    // B 5 and B 10 carry no shear limits; the design divides by material words.
    const int betonIndex = kontext.beton->index;
    if (betonIndex < 2 || betonIndex > kBetonIndexMax) return Fehler(ergebnis, kKoecherFehlerMaterial, 0);

    KoecherDaten& koecher = *kontext.koecher;
    const bool gegeben = optionen.koecherGegeben != 0;
    if (gegeben) {
        if (art == 2) {
            koecher.wandX = 0.0f;
            koecher.wandY = 0.0f;
        }
    } else {
        const float fuge = koecher.fugenbreite;
        koecher = KoecherDaten{};
        koecher.fugenbreite = fuge;
    }

    const FundamentGeometrie& geometrie = *kontext.geometrie;
    const SockelDaten* sockel = geometrie.sockelVorhanden ? geometrie.sockel : nullptr;
    const StuetzenDaten& stuetze = kontext.stuetzen[0];

    for (int fall = 0; fall < kontext.anzahlLastfaelle1; ++fall) {
        const LastfallEintrag& lastfall = kontext.lastfaelle1[fall];
        for (const int achse : {2, 1}) {
            const bool inX = achse == 1;
            KoecherLastWerte werte;
            if (KoecherLasten(kontext, lastfall, achse, werte, ergebnis) != 0) return -1;

            const int passFehler = !gegeben ? kKoecherFehlerEntwurfX
                                   : art == 2 ? kKoecherFehlerTascheX
                                              : kKoecherFehlerGegebenX;
            const int sockelFehler = !gegeben ? kKoecherFehlerEntwurfX : kKoecherFehlerGegebenX;
            const int achsVersatz = inX ? 0 : 1;

            double ziel = 0.0;  // target thickness after an overstressed pass
            double wand;
            do {
                wand = Wanddicke(koecher, gegeben, optionen.fugenArt, werte);
                if (wand < ziel) {
                    wand = ziel;
                    ziel = 0.0;
                }
                const float wandF = static_cast<float>(wand);

                // The opening and the column each have their own width in this axis,
                // as the openings recorded below.
                const float breiteAchse = inX ? stuetze.breiteX : stuetze.breiteY;
                const float oeffnung =
                    gegeben ? (inX ? koecher.obenX : koecher.obenY) : 2.0f * werte.spalt + breiteAchse;
                const float wandAchse =
                    gegeben && art != 2 ? (inX ? koecher.wandX : koecher.wandY) : wandF;
                const float aussen = 2.0f * wandAchse + oeffnung;

                if (sockel) {
                    const float kopf = inX ? std::min(sockel->kopfXUnten, sockel->kopfXOben)
                                           : std::min(sockel->kopfYUnten, sockel->kopfYOben);
                    if (kopf + breiteAchse / 2.0f < aussen / 2.0f)
                        return Fehler(ergebnis, sockelFehler + achsVersatz, 0);
                }
                const bool passt = inX ? PasstInFundament(geometrie, geometrie.breiteX, geometrie.achseX, aussen)
                                       : PasstInFundament(geometrie, geometrie.breiteY, geometrie.achseY, aussen);
                if (!passt) return Fehler(ergebnis, passFehler + achsVersatz, 0);

                if (!gegeben || art == 2) {
                    float& wandWort = inX ? koecher.wandX : koecher.wandY;
                    wandWort = std::max(wandWort, wandF);
                }
                if (!gegeben && fall == 0) {
                    koecher.obenX = 2.0f * werte.spalt + stuetze.breiteX;
                    koecher.untenX = 2.0f * werte.fuge + stuetze.breiteX;
                    koecher.obenY = 2.0f * werte.spalt + stuetze.breiteY;
                    koecher.untenY = 2.0f * werte.fuge + stuetze.breiteY;
                }

                if (std::fabs(werte.vertikal) <= 0.01f) return Fehler(ergebnis, kKoecherFehlerKeineLast, 0);

                const float einbindung = Einbindetiefe(werte.groessereBreite, werte.moment,
                                                       werte.vertikal, optionen.fugenArt);
                const double tiefe =
                    RasterAb(static_cast<double>(einbindung) + koecher.moertelbett + 0.025 + 0.025, 20);
                if (tiefe > koecher.tiefe + kToleranz) {
                    if (!gegeben || optionen.vergroessern) {
                        koecher.tiefe = static_cast<float>(tiefe);
                        koecher.hoeheUeberFundament = art == 1 ? koecher.tiefe : 0.0f;
                    } else if (art == 1) {
                        return Fehler(ergebnis, kKoecherFehlerTiefe, 0);
                    }
                }

                // Horizontal ring reinforcement at the top of a smooth-walled socket.
                if (!gegeben && optionen.fugenArt == 2) {
                    const float hebel = koecher.tiefe - koecher.moertelbett;
                    const float kraft = std::fabs(1.25f * werte.horizontal + 1.5f * werte.moment / hebel);
                    if (kraft > 0.01f) {
                        const float z = static_cast<float>(RasterAb(wandF / 3.0 + 0.005, 100));
                        const float d = wandF - kStab / 2.0f - kDeckung;
                        const float quer = inX ? stuetze.breiteY : stuetze.breiteX;
                        const float p = inX ? koecher.obenY : koecher.obenX;
                        const float spannung = kraft * 0.25f *
                                               (p / 2.0f + d - 2.0f * quer / 4.0f + p / 2.0f + kDeckung + kStab / 2.0f) /
                                               (d - z / 2.0f) / (hebel * z / 3.0f) /
                                               1000.0f;  // kN/m2 -> MN/m2, the unit of the steel strength
                        const float zulaessig =
                            (kontext.modus == 0 ? 1.0f : 0.85f) * werte.stahlBemessung * 0.95f;
                        if (spannung > zulaessig) {
                            ziel = RasterAb(((spannung - zulaessig) / zulaessig + 1.0f) * wand + 0.025 + 0.025, 20);
                            // An overstressed wall always grows by a step. With the
                            // excess over 0 the floor above, taken in double with its
                            // tolerance, already lands at w + 0.05 or beyond, so this
                            // never acts; it stays as a guard against a loop that
                            // would not end.
                            ziel = std::max(ziel, RasterAb(wand + 0.05, 20));
                        }
                    }
                }
            } while (wand < ziel);
        }
    }
    return 0;
}

}  // namespace orv::kernel
