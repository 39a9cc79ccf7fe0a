// Every pre-design result code the bridge can return, with its message. The
// pre-design message file of the input program is written from this list, so
// that no failure reaches the engineer without a text.
//
// Vorbcode = class x 10000 + error x 100 + detail; class 1 the pre-design and
// the bridge itself, 2 the socket design, 4 punching and height proposal.
// Texts: at most 120 characters, OEM code page (plain ASCII here).
#pragma once

#include <cstdint>

namespace orv::kernel {

struct VorbcodeEintrag {
    int32_t code;
    const char* text;
};

inline constexpr VorbcodeEintrag kVorbcodes[] = {
    // The footing cannot be enlarged any further (negative error numbers).
    {7800, "Nachweis nicht erfuellt, das Fundament kann nicht weiter vergroessert werden"},
    {8100, "Resultierende ausserhalb des Kerns, das Fundament kann nicht weiter vergroessert werden"},

    // Class 1: pre-design (module 1) and the bridge's own records (module 10).
    {10000, "Nicht genug Speicher fuer die Vorbemessung"},
    {10100, "Resultierende ausserhalb des Kerns (Vergroessern nicht erlaubt)"},
    {10101, "Vorbemessung: Angaben unvollstaendig oder ungueltig"},
    {10200, "Zulaessige Bodenpressung ueberschritten"},
    {10300, "Gleitsicherheit nicht erreicht, auch nach 100 Vergroesserungen nicht"},
    {10400, "Wirksame Fundamentbreite ueber 5,0 m: ausserhalb der Tabellen der DIN 1054"},
    {10500, "Einbindetiefe unter 0,5 m: ausserhalb der Tabellen der DIN 1054"},
    {10600, "Tabelle der DIN 1054 oder Konsistenz des Bodens unbekannt"},
    {10700, "Nichtbindiger Boden: Einbindetiefe kleiner als 1,4 x b' x H / V"},
    {10800, "Nichtbindiger Boden im Grundwasser: Einbindetiefe unter 0,8 m oder unter b'"},
    {10900, "Bindiger Boden: Lastneigung H / V groesser als 0,25"},
    {11000, "Keine nach unten gerichtete Vertikallast (oder nicht 1 bis 4 Lastfaelle)"},
    {11100, "Vorgegebene Hoechstbreite kleiner als die Mindestbreite des Fundaments"},
    {11200, "Die Iteration ueber die Lastfaelle konvergiert nicht"},
    {11801, "Achsabstand x der Stuetze kann nicht vergroessert werden (Hoechstwert erreicht)"},
    {11802, "Fundamentbreite x kann nicht vergroessert werden (Hoechstwert erreicht)"},
    {11804, "Achsabstand y der Stuetze kann nicht vergroessert werden (Hoechstwert erreicht)"},
    {11808, "Fundamentbreite y kann nicht vergroessert werden (Hoechstwert erreicht)"},
    {11902, "Fundamentbreite x fest und die Stuetze nicht verschiebbar"},
    {11903, "Fundament in x fest und die Stuetze nicht verschiebbar"},
    {11908, "Fundamentbreite y fest und die Stuetze nicht verschiebbar"},
    {11912, "Fundament in y fest und die Stuetze nicht verschiebbar"},
    {12001, "Achsabstand x der Stuetze kann nicht verkleinert werden (Mindestwert erreicht)"},
    {12004, "Achsabstand y der Stuetze kann nicht verkleinert werden (Mindestwert erreicht)"},
    {12101, "Vergroessern nicht moeglich: Achsabstand x"},
    {12102, "Vergroessern nicht moeglich: Fundamentbreite x"},
    {12104, "Vergroessern nicht moeglich: Achsabstand y"},
    {12108, "Vergroessern nicht moeglich: Fundamentbreite y"},
    {12110, "Vergroessern nicht moeglich: beide Fundamentbreiten am Hoechstwert"},
    {12202, "Keine Breite veraenderlich: Fundament in x nicht verschiebbar"},
    {12203, "Keine Breite veraenderlich: Stuetze in x nicht verschiebbar"},
    {12208, "Keine Breite veraenderlich: Fundament in y nicht verschiebbar"},
    {12210, "Keine Breite veraenderlich und die Stuetze nicht verschiebbar"},
    {12212, "Keine Breite veraenderlich: Stuetze in y nicht verschiebbar"},
    {12301, "Keine Breite veraenderlich: Achsabstand x nicht verkleinerbar"},
    {12304, "Keine Breite veraenderlich: Achsabstand y nicht verkleinerbar"},
    {12400, "Fundamenthoehe zu klein und nicht veraenderlich"},
    {12500, "Erforderliche Fundamenthoehe groesser als der Hoechstwert"},
    {12601, "Feste Fundamentbreite x kleiner als die Stuetze"},
    {12602, "Feste Fundamentbreite y kleiner als die Stuetze"},
    {12800, "Sicherheit gegen Abheben nicht erreicht, auch nach 100 Vergroesserungen nicht"},
    {12900, "Zulaessige Bodenpressung ueberschritten"},
    {13000, "Lastneigung H / V ausserhalb des Tabellenverfahrens der DIN 1054 (H >= V)"},
    {13100, "Keine Vorbemessung fuer diese Norm"},
    {13200, "Keine Vorbemessung fuer dieses Bodenmodell"},
    {13301, "Betonfestigkeitsklasse unbekannt oder ohne Schubspannungsgrenzen (B 5, B 10)"},
    {13302, "Betonstahlsorte unbekannt"},
    // Words of the calculation values that cannot describe a footing (module 10,
    // error 34 with the word as detail, error 35 with the word - 100).
    {13401, "Eingabe ungueltig: Betonfestigkeitsklasse (Wort 1) ist keine endliche Zahl"},
    {13402, "Eingabe ungueltig: Betonstahlsorte (Wort 2) ist keine endliche Zahl"},
    {13405, "Eingabe ungueltig: Fundamenttyp (Wort 5) ist keine endliche Zahl"},
    {13409, "Eingabe ungueltig: Stuetzenbreite y (Wort 9) muss groesser als 0 sein"},
    {13410, "Eingabe ungueltig: Vertikallast N im Lastfall 1 (Wort 10) ist keine endliche Zahl"},
    {13411, "Eingabe ungueltig: Vertikallast N im Lastfall 2 (Wort 11) ist keine endliche Zahl"},
    {13412, "Eingabe ungueltig: Vertikallast N im Lastfall 3 (Wort 12) ist keine endliche Zahl"},
    {13413, "Eingabe ungueltig: Vertikallast N im Lastfall 4 (Wort 13) ist keine endliche Zahl"},
    {13414, "Eingabe ungueltig: Horizontalkraft Hx im Lastfall 1 (Wort 14) ist keine endliche Zahl"},
    {13415, "Eingabe ungueltig: Horizontalkraft Hx im Lastfall 2 (Wort 15) ist keine endliche Zahl"},
    {13416, "Eingabe ungueltig: Horizontalkraft Hx im Lastfall 3 (Wort 16) ist keine endliche Zahl"},
    {13417, "Eingabe ungueltig: Horizontalkraft Hx im Lastfall 4 (Wort 17) ist keine endliche Zahl"},
    {13418, "Eingabe ungueltig: Moment My im Lastfall 1 (Wort 18) ist keine endliche Zahl"},
    {13419, "Eingabe ungueltig: Moment My im Lastfall 2 (Wort 19) ist keine endliche Zahl"},
    {13420, "Eingabe ungueltig: Moment My im Lastfall 3 (Wort 20) ist keine endliche Zahl"},
    {13421, "Eingabe ungueltig: Moment My im Lastfall 4 (Wort 21) ist keine endliche Zahl"},
    {13422, "Eingabe ungueltig: Moment Mx im Lastfall 1 (Wort 22) ist keine endliche Zahl"},
    {13423, "Eingabe ungueltig: Moment Mx im Lastfall 2 (Wort 23) ist keine endliche Zahl"},
    {13424, "Eingabe ungueltig: Moment Mx im Lastfall 3 (Wort 24) ist keine endliche Zahl"},
    {13425, "Eingabe ungueltig: Moment Mx im Lastfall 4 (Wort 25) ist keine endliche Zahl"},
    {13437, "Eingabe ungueltig: zulaessige Bodenpressung (Wort 37) ist keine endliche Zahl"},
    {13438, "Eingabe ungueltig: Mindestwert des Durchstanzfaktors (Wort 38) ist keine endliche Zahl"},
    {13439, "Eingabe ungueltig: Stuetzenbreite x oder Durchmesser (Wort 39) muss groesser als 0 sein"},
    {13440, "Eingabe ungueltig: Horizontalkraft Hy im Lastfall 1 (Wort 40) ist keine endliche Zahl"},
    {13441, "Eingabe ungueltig: Horizontalkraft Hy im Lastfall 2 (Wort 41) ist keine endliche Zahl"},
    {13442, "Eingabe ungueltig: Horizontalkraft Hy im Lastfall 3 (Wort 42) ist keine endliche Zahl"},
    {13443, "Eingabe ungueltig: Horizontalkraft Hy im Lastfall 4 (Wort 43) ist keine endliche Zahl"},
    {13444, "Eingabe ungueltig: Lastart des Lastfalls 1 (Wort 44) ist keine endliche Zahl"},
    {13445, "Eingabe ungueltig: Lastart des Lastfalls 2 (Wort 45) ist keine endliche Zahl"},
    {13446, "Eingabe ungueltig: Lastart des Lastfalls 3 (Wort 46) ist keine endliche Zahl"},
    {13447, "Eingabe ungueltig: Lastart des Lastfalls 4 (Wort 47) ist keine endliche Zahl"},
    {13450, "Eingabe ungueltig: Wahl der Tabellen der DIN 1054 (Wort 50) ist keine endliche Zahl"},
    {13451, "Eingabe ungueltig: zweites Moment My im Lastfall 1 (Wort 51) ist keine endliche Zahl"},
    {13452, "Eingabe ungueltig: zweites Moment My im Lastfall 2 (Wort 52) ist keine endliche Zahl"},
    {13453, "Eingabe ungueltig: zweites Moment My im Lastfall 3 (Wort 53) ist keine endliche Zahl"},
    {13454, "Eingabe ungueltig: zweites Moment My im Lastfall 4 (Wort 54) ist keine endliche Zahl"},
    {13461, "Eingabe ungueltig: Fugenausbildung des Koechers (Wort 61) ist keine endliche Zahl"},
    {13468, "Eingabe ungueltig: Stuetzenform (Wort 68) ist keine endliche Zahl"},
    {13500, "Eingabe ungueltig: Fugenbreite des Koechers (Wort 100) ist keine endliche Zahl"},
    {13510, "Eingabe ungueltig: Bodenart nach DIN 1054 (Wort 110) ist keine endliche Zahl"},
    {13511, "Eingabe ungueltig: Erhoehungsbeiwert (Wort 111) ist keine endliche Zahl"},
    {13512, "Eingabe ungueltig: Erhoehungsbeiwert (Wort 112) ist keine endliche Zahl"},
    {13513, "Eingabe ungueltig: Erhoehung je Meter Mehrtiefe (Wort 113) ist keine endliche Zahl"},
    {13514, "Eingabe ungueltig: Einbindetiefe (Wort 114) ist keine endliche Zahl"},
    {13515, "Eingabe ungueltig: Hoehenangabe zum Grundwasser (Wort 115) ist keine endliche Zahl"},
    {13516, "Eingabe ungueltig: Hoehenangabe zum Grundwasser (Wort 116) ist keine endliche Zahl"},
    {13517, "Eingabe ungueltig: zweites Moment Mx im Lastfall 1 (Wort 117) ist keine endliche Zahl"},
    {13518, "Eingabe ungueltig: zweites Moment Mx im Lastfall 2 (Wort 118) ist keine endliche Zahl"},
    {13519, "Eingabe ungueltig: zweites Moment Mx im Lastfall 3 (Wort 119) ist keine endliche Zahl"},
    {13520, "Eingabe ungueltig: zweites Moment Mx im Lastfall 4 (Wort 120) ist keine endliche Zahl"},
    {19901, "Nicht genug Speicher fuer die Vorbemessung (1)"},
    {19902, "Nicht genug Speicher fuer die Vorbemessung (2)"},
    {19903, "Nicht genug Speicher fuer die Vorbemessung (3)"},
    {19904, "Nicht genug Speicher fuer die Vorbemessung (4)"},
    {19905, "Nicht genug Speicher fuer die Vorbemessung (5)"},
    {19906, "Nicht genug Speicher fuer die Vorbemessung (6)"},
    {19907, "Nicht genug Speicher fuer die Vorbemessung (7)"},
    {19908, "Nicht genug Speicher fuer die Vorbemessung (8)"},
    {19909, "Nicht genug Speicher fuer die Vorbemessung (9)"},
    {19910, "Nicht genug Speicher fuer die Vorbemessung (10)"},
    {19911, "Nicht genug Speicher fuer die Vorbemessung (11)"},
    {19912, "Nicht genug Speicher fuer die Vorbemessung (12)"},
    {19913, "Nicht genug Speicher fuer die Vorbemessung (13)"},
    {19914, "Nicht genug Speicher fuer die Vorbemessung (14)"},
    {19915, "Nicht genug Speicher fuer die Vorbemessung (15)"},
    {19916, "Nicht genug Speicher fuer die Vorbemessung (16)"},
    {19917, "Nicht genug Speicher fuer die Vorbemessung (17)"},
    {19921, "Nicht genug Speicher fuer die Vorbemessung (21)"},

    // Class 2: socket design (module 8).
    {20100, "Koecher: nur eine rechteckige Stuetze moeglich"},
    {20101, "Koecher: Angaben unvollstaendig oder ungueltig"},
    {20200, "Koecher: erforderliche Einbindetiefe groesser als die Koechertiefe"},
    {20300, "Koecher: die Aussparung passt in x nicht in das Fundament"},
    {20400, "Koecher: die Aussparung passt in y nicht in das Fundament"},
    {20500, "Koecher: Lastfall ohne Vertikallast"},
    {20600, "Koecher: der Koecher passt in x nicht auf Fundament oder Sockel"},
    {20700, "Koecher: der Koecher passt in y nicht auf Fundament oder Sockel"},
    {20800, "Koecher: der bemessene Koecher passt in x nicht auf Fundament oder Sockel"},
    {20900, "Koecher: der bemessene Koecher passt in y nicht auf Fundament oder Sockel"},
    {21000, "Koecher: Beton ohne Schubspannungsgrenzen (B 5, B 10)"},
    {21001, "Koecher: keine Bemessungsfestigkeit des Betons"},
    {21002, "Koecher: keine Bemessungsfestigkeit des Betonstahls"},

    // Class 4: punching check inside the height proposal (module 500).
    {40100, "Durchstanznachweis: Angaben unvollstaendig"},
    {41000, "Durchstanznachweis: nicht genug Speicher"},
    {42000, "Keine Fundamenthoehe bis zur Grenze besteht den Durchstanznachweis"},
};

// The message of a code; null for 0 and for a code the list does not hold.
constexpr const char* VorbcodeText(int32_t code) {
    for (const VorbcodeEintrag& e : kVorbcodes)
        if (e.code == code) return e.text;
    return nullptr;
}

}  // namespace orv::kernel
