// Every pre-design result code the bridge can return, with its message. The
// pre-design message file of the input program is written from this list, so
// that no failure reaches the engineer without a text.
//
// Vorbcode = class x 10000 + error x 100 + detail; class 1 the pre-design and
// the bridge itself, 2 the socket design, 4 punching and height proposal.
// Texts: at most 120 characters, OEM code page 850; each fits the message window of
// input mask 3 (one line of 60, or a break at a blank within 60 and a rest of 76).
#pragma once

#include <cstdint>

namespace orv::kernel {

// One code with its message. It has to remain a plain aggregate usable in constant expressions,
// since the list below is constexpr and fills it by braces; the members are filled in the order
// code, text, so swapping them breaks every entry.
struct VorbcodeEintrag {
    // By the formula above, 20101 is class 2, error 1, detail 1. A detail of 100 or more spills
    // into the error digits: error 34 with word 100 gives 13400 + 100 = 13500, which is why the
    // words from 100 on appear under error 35. A negative error lowers the number beneath its
    // class: class 1 with error -22 gives 10000 - 2200 = 7800, and -19 gives 8100. Dividing such a
    // code by 10000 yields 0, so the class cannot be recovered that way.
    int32_t code;
    // Points to a string literal, which lives as long as the program, so nobody frees it or needs
    // to copy it. Umlauts and sharp s are written as hex escapes to fix the code page 850 bytes
    // whatever the encoding of the source. A hex escape swallows every hex digit that follows, so
    // the literal is split wherever the next letter is a to f: "\x81" "berschritten" needs the
    // break, while "f\x81r" does not. Each escape is one byte, so the length limit can be counted
    // in bytes.
    const char* text;
};

// A new error or detail number needs its entry here, or its lookup yields null. The numbers mirror
// constants elsewhere: kFehlerNeigungAusserhalb = 30 becomes 13000, and kKoecherFehlerMaterial =
// 10 with details 0 to 2 becomes 21000 to 21002. Under errors 18 to 23 the details read as sums: 1
// is the axis distance x, 2 the width x, 4 the axis distance y and 8 the width y, so 12110 names
// both widths. Under error 26 they merely count, 1 for x and 2 for y. Keep each code unique,
// because the lookup stops at the first match.
inline constexpr VorbcodeEintrag kVorbcodes[] = {
    // The footing cannot be enlarged any further (negative error numbers).
    {7800, "Nachweis nicht erf\x81llt, das Fundament kann nicht weiter vergr\x94\xE1" "ert werden"},
    {8100, "Resultierende au\xE1" "erhalb des Kerns, das Fundament kann nicht weiter vergr\x94\xE1" "ert werden"},

    // Class 1: pre-design (module 1) and the bridge's own records (module 10).
    {10000, "Nicht genug Speicher f\x81r die Vorbemessung"},
    {10100, "Resultierende au\xE1" "erhalb des Kerns (Vergr\x94\xE1" "ern nicht erlaubt)"},
    {10101, "Vorbemessung: Angaben unvollst\x84ndig oder ung\x81ltig"},
    {10200, "Zul\x84ssige Bodenpressung \x81" "berschritten"},
    {10300, "Gleitsicherheit nicht erreicht, auch nach 100 Vergr\x94\xE1" "erungen nicht"},
    {10400, "Wirksame Fundamentbreite \x81" "ber 5,0 m: au\xE1" "erhalb der Tabellen der DIN 1054"},
    {10500, "Einbindetiefe unter 0,5 m: au\xE1" "erhalb der Tabellen der DIN 1054"},
    {10600, "Tabelle der DIN 1054 oder Konsistenz des Bodens unbekannt"},
    {10700, "Nichtbindiger Boden: Einbindetiefe kleiner als 1,4 x b' x H / V"},
    {10800, "Nichtbindiger Boden im Grundwasser: Einbindetiefe unter 0,8 m oder unter b'"},
    {10900, "Bindiger Boden: Lastneigung H / V gr\x94\xE1" "er als 0,25"},
    {11000, "Keine nach unten gerichtete Vertikallast (oder nicht 1 bis 4 Lastf\x84lle)"},
    {11100, "Vorgegebene H\x94" "chstbreite kleiner als die Mindestbreite des Fundaments"},
    {11200, "Die Iteration \x81" "ber die Lastf\x84lle konvergiert nicht"},
    {11801, "Achsabstand x der St\x81tze kann nicht vergr\x94\xE1" "ert werden (H\x94" "chstwert erreicht)"},
    {11802, "Fundamentbreite x kann nicht vergr\x94\xE1" "ert werden (H\x94" "chstwert erreicht)"},
    {11804, "Achsabstand y der St\x81tze kann nicht vergr\x94\xE1" "ert werden (H\x94" "chstwert erreicht)"},
    {11808, "Fundamentbreite y kann nicht vergr\x94\xE1" "ert werden (H\x94" "chstwert erreicht)"},
    {11902, "Fundamentbreite x fest und die St\x81tze nicht verschiebbar"},
    {11903, "Fundament in x fest und die St\x81tze nicht verschiebbar"},
    {11908, "Fundamentbreite y fest und die St\x81tze nicht verschiebbar"},
    {11912, "Fundament in y fest und die St\x81tze nicht verschiebbar"},
    {12001, "Achsabstand x der St\x81tze kann nicht verkleinert werden (Mindestwert erreicht)"},
    {12004, "Achsabstand y der St\x81tze kann nicht verkleinert werden (Mindestwert erreicht)"},
    {12101, "Vergr\x94\xE1" "ern nicht m\x94glich: Achsabstand x"},
    {12102, "Vergr\x94\xE1" "ern nicht m\x94glich: Fundamentbreite x"},
    {12104, "Vergr\x94\xE1" "ern nicht m\x94glich: Achsabstand y"},
    {12108, "Vergr\x94\xE1" "ern nicht m\x94glich: Fundamentbreite y"},
    {12110, "Vergr\x94\xE1" "ern nicht m\x94glich: beide Fundamentbreiten am H\x94" "chstwert"},
    {12202, "Keine Breite ver\x84nderlich: Fundament in x nicht verschiebbar"},
    {12203, "Keine Breite ver\x84nderlich: St\x81tze in x nicht verschiebbar"},
    {12208, "Keine Breite ver\x84nderlich: Fundament in y nicht verschiebbar"},
    {12210, "Keine Breite ver\x84nderlich und die St\x81tze nicht verschiebbar"},
    {12212, "Keine Breite ver\x84nderlich: St\x81tze in y nicht verschiebbar"},
    {12301, "Keine Breite ver\x84nderlich: Achsabstand x nicht verkleinerbar"},
    {12304, "Keine Breite ver\x84nderlich: Achsabstand y nicht verkleinerbar"},
    {12400, "Fundamenth\x94he zu klein und nicht ver\x84nderlich"},
    {12500, "Erforderliche Fundamenth\x94he gr\x94\xE1" "er als der H\x94" "chstwert"},
    {12601, "Feste Fundamentbreite x kleiner als die St\x81tze"},
    {12602, "Feste Fundamentbreite y kleiner als die St\x81tze"},
    {12800, "Sicherheit gegen Abheben nicht erreicht, auch nach 100 Vergr\x94\xE1" "erungen nicht"},
    {12900, "Zul\x84ssige Bodenpressung \x81" "berschritten"},
    {13000, "Lastneigung H / V au\xE1" "erhalb des Tabellenverfahrens der DIN 1054 (H >= V)"},
    {13100, "Keine Vorbemessung f\x81r diese Norm"},
    {13200, "Keine Vorbemessung f\x81r dieses Bodenmodell"},
    {13301, "Betonfestigkeitsklasse unbekannt oder ohne Schubspannungsgrenzen (B 5, B 10)"},
    {13302, "Betonstahlsorte unbekannt"},
    // Words of the calculation values that cannot describe a footing (module 10,
    // error 34 with the word as detail, error 35 with the word - 100).
    {13401, "Eingabe ung\x81ltig: Betonfestigkeitsklasse (Wort 1) ist keine endliche Zahl"},
    {13402, "Eingabe ung\x81ltig: Betonstahlsorte (Wort 2) ist keine endliche Zahl"},
    {13405, "Eingabe ung\x81ltig: Fundamenttyp (Wort 5) ist keine endliche Zahl"},
    {13409, "Eingabe ung\x81ltig: St\x81tzenbreite y (Wort 9) mu\xE1 gr\x94\xE1" "er als 0 sein"},
    {13410, "Eingabe ung\x81ltig: Vertikallast N im Lastfall 1 (Wort 10) ist keine endliche Zahl"},
    {13411, "Eingabe ung\x81ltig: Vertikallast N im Lastfall 2 (Wort 11) ist keine endliche Zahl"},
    {13412, "Eingabe ung\x81ltig: Vertikallast N im Lastfall 3 (Wort 12) ist keine endliche Zahl"},
    {13413, "Eingabe ung\x81ltig: Vertikallast N im Lastfall 4 (Wort 13) ist keine endliche Zahl"},
    {13414, "Eingabe ung\x81ltig: Horizontalkraft Hx im Lastfall 1 (Wort 14) ist keine endliche Zahl"},
    {13415, "Eingabe ung\x81ltig: Horizontalkraft Hx im Lastfall 2 (Wort 15) ist keine endliche Zahl"},
    {13416, "Eingabe ung\x81ltig: Horizontalkraft Hx im Lastfall 3 (Wort 16) ist keine endliche Zahl"},
    {13417, "Eingabe ung\x81ltig: Horizontalkraft Hx im Lastfall 4 (Wort 17) ist keine endliche Zahl"},
    {13418, "Eingabe ung\x81ltig: Moment My im Lastfall 1 (Wort 18) ist keine endliche Zahl"},
    {13419, "Eingabe ung\x81ltig: Moment My im Lastfall 2 (Wort 19) ist keine endliche Zahl"},
    {13420, "Eingabe ung\x81ltig: Moment My im Lastfall 3 (Wort 20) ist keine endliche Zahl"},
    {13421, "Eingabe ung\x81ltig: Moment My im Lastfall 4 (Wort 21) ist keine endliche Zahl"},
    {13422, "Eingabe ung\x81ltig: Moment Mx im Lastfall 1 (Wort 22) ist keine endliche Zahl"},
    {13423, "Eingabe ung\x81ltig: Moment Mx im Lastfall 2 (Wort 23) ist keine endliche Zahl"},
    {13424, "Eingabe ung\x81ltig: Moment Mx im Lastfall 3 (Wort 24) ist keine endliche Zahl"},
    {13425, "Eingabe ung\x81ltig: Moment Mx im Lastfall 4 (Wort 25) ist keine endliche Zahl"},
    {13437, "Eingabe ung\x81ltig: zul\x84ssige Bodenpressung (Wort 37) ist keine endliche Zahl"},
    {13438, "Eingabe ung\x81ltig: Mindestwert des Durchstanzfaktors (Wort 38) ist keine endliche Zahl"},
    {13439, "Eingabe ung\x81ltig: St\x81tzenbreite x oder Durchmesser (Wort 39) mu\xE1 gr\x94\xE1" "er als 0 sein"},
    {13440, "Eingabe ung\x81ltig: Horizontalkraft Hy im Lastfall 1 (Wort 40) ist keine endliche Zahl"},
    {13441, "Eingabe ung\x81ltig: Horizontalkraft Hy im Lastfall 2 (Wort 41) ist keine endliche Zahl"},
    {13442, "Eingabe ung\x81ltig: Horizontalkraft Hy im Lastfall 3 (Wort 42) ist keine endliche Zahl"},
    {13443, "Eingabe ung\x81ltig: Horizontalkraft Hy im Lastfall 4 (Wort 43) ist keine endliche Zahl"},
    {13444, "Eingabe ung\x81ltig: Lastart des Lastfalls 1 (Wort 44) ist keine endliche Zahl"},
    {13445, "Eingabe ung\x81ltig: Lastart des Lastfalls 2 (Wort 45) ist keine endliche Zahl"},
    {13446, "Eingabe ung\x81ltig: Lastart des Lastfalls 3 (Wort 46) ist keine endliche Zahl"},
    {13447, "Eingabe ung\x81ltig: Lastart des Lastfalls 4 (Wort 47) ist keine endliche Zahl"},
    {13450, "Eingabe ung\x81ltig: Wahl der Tabellen der DIN 1054 (Wort 50) ist keine endliche Zahl"},
    {13451, "Eingabe ung\x81ltig: zweites Moment My im Lastfall 1 (Wort 51) ist keine endliche Zahl"},
    {13452, "Eingabe ung\x81ltig: zweites Moment My im Lastfall 2 (Wort 52) ist keine endliche Zahl"},
    {13453, "Eingabe ung\x81ltig: zweites Moment My im Lastfall 3 (Wort 53) ist keine endliche Zahl"},
    {13454, "Eingabe ung\x81ltig: zweites Moment My im Lastfall 4 (Wort 54) ist keine endliche Zahl"},
    {13461, "Eingabe ung\x81ltig: Fugenausbildung des K\x94" "chers (Wort 61) ist keine endliche Zahl"},
    {13468, "Eingabe ung\x81ltig: St\x81tzenform (Wort 68) ist keine endliche Zahl"},
    {13500, "Eingabe ung\x81ltig: Fugenbreite des K\x94" "chers (Wort 100) ist keine endliche Zahl"},
    {13510, "Eingabe ung\x81ltig: Bodenart nach DIN 1054 (Wort 110) ist keine endliche Zahl"},
    {13511, "Eingabe ung\x81ltig: Erh\x94hungsbeiwert (Wort 111) ist keine endliche Zahl"},
    {13512, "Eingabe ung\x81ltig: Erh\x94hungsbeiwert (Wort 112) ist keine endliche Zahl"},
    {13513, "Eingabe ung\x81ltig: Erh\x94hung je Meter Mehrtiefe (Wort 113) ist keine endliche Zahl"},
    {13514, "Eingabe ung\x81ltig: Einbindetiefe (Wort 114) ist keine endliche Zahl"},
    {13515, "Eingabe ung\x81ltig: H\x94henangabe zum Grundwasser (Wort 115) ist keine endliche Zahl"},
    {13516, "Eingabe ung\x81ltig: H\x94henangabe zum Grundwasser (Wort 116) ist keine endliche Zahl"},
    {13517, "Eingabe ung\x81ltig: zweites Moment Mx im Lastfall 1 (Wort 117) ist keine endliche Zahl"},
    {13518, "Eingabe ung\x81ltig: zweites Moment Mx im Lastfall 2 (Wort 118) ist keine endliche Zahl"},
    {13519, "Eingabe ung\x81ltig: zweites Moment Mx im Lastfall 3 (Wort 119) ist keine endliche Zahl"},
    {13520, "Eingabe ung\x81ltig: zweites Moment Mx im Lastfall 4 (Wort 120) ist keine endliche Zahl"},
    {19901, "Nicht genug Speicher f\x81r die Vorbemessung (1)"},
    {19902, "Nicht genug Speicher f\x81r die Vorbemessung (2)"},
    {19903, "Nicht genug Speicher f\x81r die Vorbemessung (3)"},
    {19904, "Nicht genug Speicher f\x81r die Vorbemessung (4)"},
    {19905, "Nicht genug Speicher f\x81r die Vorbemessung (5)"},
    {19906, "Nicht genug Speicher f\x81r die Vorbemessung (6)"},
    {19907, "Nicht genug Speicher f\x81r die Vorbemessung (7)"},
    {19908, "Nicht genug Speicher f\x81r die Vorbemessung (8)"},
    {19909, "Nicht genug Speicher f\x81r die Vorbemessung (9)"},
    {19910, "Nicht genug Speicher f\x81r die Vorbemessung (10)"},
    {19911, "Nicht genug Speicher f\x81r die Vorbemessung (11)"},
    {19912, "Nicht genug Speicher f\x81r die Vorbemessung (12)"},
    {19913, "Nicht genug Speicher f\x81r die Vorbemessung (13)"},
    {19914, "Nicht genug Speicher f\x81r die Vorbemessung (14)"},
    {19915, "Nicht genug Speicher f\x81r die Vorbemessung (15)"},
    {19916, "Nicht genug Speicher f\x81r die Vorbemessung (16)"},
    {19917, "Nicht genug Speicher f\x81r die Vorbemessung (17)"},
    {19921, "Nicht genug Speicher f\x81r die Vorbemessung (21)"},

    // Class 2: socket design (module 8).
    {20100, "K\x94" "cher: nur eine rechteckige St\x81tze m\x94glich"},
    {20101, "K\x94" "cher: Angaben unvollst\x84ndig oder ung\x81ltig"},
    {20200, "K\x94" "cher: erforderliche Einbindetiefe gr\x94\xE1" "er als die K\x94" "chertiefe"},
    {20300, "K\x94" "cher: die Aussparung passt in x nicht in das Fundament"},
    {20400, "K\x94" "cher: die Aussparung passt in y nicht in das Fundament"},
    {20500, "K\x94" "cher: Lastfall ohne Vertikallast"},
    {20600, "K\x94" "cher: der K\x94" "cher passt in x nicht auf Fundament oder Sockel"},
    {20700, "K\x94" "cher: der K\x94" "cher passt in y nicht auf Fundament oder Sockel"},
    {20800, "K\x94" "cher: der bemessene K\x94" "cher passt in x nicht auf Fundament oder Sockel"},
    {20900, "K\x94" "cher: der bemessene K\x94" "cher passt in y nicht auf Fundament oder Sockel"},
    {21000, "K\x94" "cher: Beton ohne Schubspannungsgrenzen (B 5, B 10)"},
    {21001, "K\x94" "cher: keine Bemessungsfestigkeit des Betons"},
    {21002, "K\x94" "cher: keine Bemessungsfestigkeit des Betonstahls"},

    // Class 4: punching check inside the height proposal (module 500).
    {40100, "Durchstanznachweis: Angaben unvollst\x84ndig"},
    {41000, "Durchstanznachweis: nicht genug Speicher"},
    {42000, "Keine Fundamenth\x94he bis zur Grenze besteht den Durchstanznachweis"},
};

// The message of a code; null for 0 and for a code the list does not hold.
constexpr const char* VorbcodeText(int32_t code) {
    // Linear search, so the list need not be sorted, and a repeated code would show only its first
    // text. The match is exact, with no fallback from a detail to its error: 10700 has a text, but
    // 10701 would find none. Being constexpr, the search also works in a compile-time check that
    // some code has its message.
    for (const VorbcodeEintrag& e : kVorbcodes)
        if (e.code == code) return e.text;
    // Null stands both for 0 and for a code without an entry, so a caller that must tell them
    // apart has to look at the code itself, and must test the pointer before using it as a string.
    // This holds for 0 only as long as no entry carries that code.
    return nullptr;
}

}  // namespace orv::kernel
