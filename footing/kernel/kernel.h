/* Footing design kernel: the records that cross the exported boundary, the
   module codes and the eight exported entry points.

   Every record keeps the field order of the stored layout; integers are
   32-bit, reals single-precision floats, pointers native (64-bit here).
   Records are zero-filled when they are made (see alloc.h). Lengths in m,
   forces in kN, moments in kNm, stresses in kN/m2 unless a field says
   otherwise.

   Plain C so that the exports can be called from C as well as C++. */
#ifndef ORV_FOOTING_KERNEL_KERNEL_H
#define ORV_FOOTING_KERNEL_KERNEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Module codes written into KernErgebnis.modul. */
enum {
    KERN_MODUL_GEOTECHNIK = 1,        /* Geotechnik, mode 0 */
    KERN_MODUL_GEOTECHNIK_MODUS1 = 2, /* Geotechnik, mode 1 */
    KERN_MODUL_KOECHER = 8,           /* socket design */
    KERN_MODUL_BRUECKE = 10,          /* the pre-design bridge's own allocations */
    KERN_MODUL_DEHA = 400,            /* shear rails */
    KERN_MODUL_DURCHSTANZEN = 500     /* punching shear and height proposal */
};

/* Material records, filled from the concrete and steel tables (materials.h). */
typedef struct BetonWerte BetonWerte;
typedef struct StahlWerte StahlWerte;

/* Result record, filled by every entry point (7 words). */
typedef struct KernErgebnis {
    int32_t modul;             /* 1 module code of the reporting routine */
    int32_t fehler;            /* 2 error within the module, 0 = none */
    int32_t detail;            /* 3 step, axis, load-case group ... */
    int32_t anzahlDetailwerte; /* 4 2 after the soil-pressure check, else 0 */
    float* detailwerte;        /* 5 acting and allowable soil pressure; the caller frees */
    int32_t reserviert;        /* 6 always 0 */
    int32_t* brueckenblock;    /* 7 5 words owned by the bridge; nobody reads them */
} KernErgebnis;

/* Design options (20 words). */
typedef struct BemessungsOptionen {
    int32_t bewehrt;          /* 1 1 reinforced (25 kN/m3), 0 plain (24 kN/m3) */
    int32_t reibungGemindert; /* 2 non-zero: sliding with 2/3 of the friction angle */
    int32_t nurPruefen;       /* 3 with word 5 = 0: a failed check ends with its error */
    int32_t koecherGegeben;   /* 4 socket dimensions given by the caller */
    int32_t vergroessern;     /* 5 the footing may be enlarged */
    int32_t wort6;            /* 6 */
    int32_t wort7;            /* 7 */
    int32_t koecherArt;       /* 8 0 none, 1 on the footing, 2 inside the footing */
    int32_t fugenArt;         /* 9 1 shorter embedment, small additions */
    float bewehrungsVersatz;  /* 10 added to 0.02 m in the height proposal */
    int32_t wort11;           /* 11 */
    int32_t wort12;           /* 12 */
    int32_t wort13;           /* 13 */
    float wert14;             /* 14 */
    float wert15;             /* 15 */
    float wert16;             /* 16 */
    float wert17;             /* 17 */
    float minDurchstanzFaktor; /* 18 replaces the computed factor when >= 1.0 */
    float wert19;             /* 19 */
    float wert20;             /* 20 */
} BemessungsOptionen;

/* Geometry change marker (4 words). */
typedef struct AenderungsMerker {
    int32_t geaendert; /* 1 set when an operation changed the geometry */
    int32_t wort2;
    int32_t wort3;
    int32_t wort4;
} AenderungsMerker;

/* One column (5 words). */
typedef struct StuetzenDaten {
    int32_t form;   /* 1 0 none, 1 rectangular, 2 round, 3 rectangular */
    float x;        /* 2 column axis relative to the footing's reference point */
    float y;        /* 3 */
    float breiteX;  /* 4 width in x, or the diameter */
    float breiteY;  /* 5 width in y */
} StuetzenDaten;

/* Socket of a precast column (10 reals). */
typedef struct KoecherDaten {
    float hoeheUeberFundament; /* 1 height above the footing's top */
    float tiefe;               /* 2 socket depth */
    float wandX;               /* 3 wall thickness in x */
    float wandY;               /* 4 wall thickness in y */
    float obenX;               /* 5 opening at the top in x */
    float obenY;               /* 6 */
    float untenX;              /* 7 opening at the bottom in x */
    float untenY;              /* 8 */
    float moertelbett;         /* 9 grout bed under the column */
    float fugenbreite;         /* 10 joint between column and wall */
} KoecherDaten;

/* Loads of one column in one load case (7 reals). */
typedef struct LastDaten {
    float hx;   /* 1 horizontal force in x */
    float hy;   /* 2 horizontal force in y */
    float v;    /* 3 vertical force, positive downwards */
    float mx1;  /* 4 moment about the x axis, part 1 */
    float my1;  /* 5 moment about the y axis, part 1 */
    float mx2;  /* 6 moment about the x axis, part 2 */
    float my2;  /* 7 moment about the y axis, part 2 */
} LastDaten;

/* One load case (8 words). */
typedef struct LastfallEintrag {
    int32_t sicherheitsklasse; /* 1 index into the safety-factor rows */
    int32_t lastgruppe;        /* 2 1 permanent, 2 total loads */
    int32_t materialIndex;     /* 3 socket design in modes other than 0 */
    int32_t wort4;             /* 4 */
    LastDaten* lasten;         /* 5 one per column */
    int32_t wort6;             /* 6 */
    int32_t wort7;             /* 7 */
    int32_t wort8;             /* 8 */
} LastfallEintrag;

/* Soil (14 words). */
typedef struct BodenDaten {
    int32_t modell;             /* 1 1 = iterate over the load cases */
    float grundwasserTiefe;     /* 2 below ground level; 10000 = none */
    float grundwasserVersatz;   /* 3 */
    float ueberdeckung;         /* 4 depth of the footing's top below ground level */
    float wichteUeberFundament; /* 5 soil unit weight over the footing */
    int32_t reibungswinkelGegeben; /* 6 non-zero: word 13, else word 14 */
    float zulBodenpressung;     /* 7 allowable soil pressure given directly */
    int32_t dinTabelle;         /* 8 DIN 1054 table 1-6, 0 none */
    float formbeiwert;          /* 9 shape increase factor */
    float tiefenbeiwert;        /* 10 depth increase factor */
    int32_t konsistenz;         /* 11 1 stiff, 2 semi-solid, 3 solid */
    float erhoehungJeMeter;     /* 12 increase per metre of extra depth */
    float reibungswinkel;       /* 13 degrees */
    float reibungswert;         /* 14 friction coefficient */
} BodenDaten;

/* Pre-design results (11 reals). */
typedef struct VorbemErgebnis {
    float mitteX;        /* 1 footing centre relative to the column axis */
    float mitteY;        /* 2 */
    float eigengewicht;  /* 3 */
    float eigengewichtX; /* 4 */
    float eigengewichtY; /* 5 */
    float bodenlast;     /* 6 soil load over the footing */
    float bodenlastX;    /* 7 */
    float bodenlastY;    /* 8 */
    float auftrieb;      /* 9 buoyancy, negative */
    float auftriebX;     /* 10 */
    float auftriebY;     /* 11 */
} VorbemErgebnis;

/* Pedestal: a truncated pyramid standing on the footing (9 reals). */
typedef struct SockelDaten {
    float hoehe;        /* 1 */
    float fussXUnten;   /* 2 foot from the footing's low x edge */
    float kopfXUnten;   /* 3 top's low-x edge from the column axis */
    float kopfXOben;    /* 4 top's high-x edge from the column axis */
    float fussXOben;    /* 5 foot from the footing's high x edge */
    float fussYUnten;   /* 6 */
    float kopfYUnten;   /* 7 */
    float kopfYOben;    /* 8 */
    float fussYOben;    /* 9 */
} SockelDaten;

/* One adjustable dimension of the footing (6 words). */
typedef struct FundamentMass {
    int32_t verstellbar; /* 1 the kernel may change the value */
    int32_t minGegeben;  /* 2 */
    int32_t maxGegeben;  /* 3 */
    float wert;          /* 4 */
    float min;           /* 5 */
    float max;           /* 6 */
} FundamentMass;

/* Footing geometry (33 words). Axis distances from the low edges. */
typedef struct FundamentGeometrie {
    int32_t fix;          /* 1 0 free, 1 square, 2 centring rule only */
    FundamentMass breiteX; /* 2-7 */
    FundamentMass breiteY; /* 8-13 */
    FundamentMass achseX;  /* 14-19 column axis distance from the low x edge */
    FundamentMass achseY;  /* 20-25 */
    FundamentMass hoehe;   /* 26-31 */
    int32_t sockelVorhanden; /* 32 */
    SockelDaten* sockel;     /* 33 */
} FundamentGeometrie;

/* Punching results of one column (29 reals). */
typedef struct DurchstanzWerte {
    float uWirksam1;      /* 1 effective perimeter, section 1 */
    float uWirksam2;      /* 2 section 2 */
    float lastReduziert1; /* 3 reduced load, section 1 */
    float lastReduziert2; /* 4 section 2 */
    float wert5;
    float wert6;
    float wert7;
    float bewehrungX1;    /* 8 section 1, step 1 */
    float bewehrungY1;    /* 9 */
    float schub1;         /* 10 shear reinforcement */
    float mu1;            /* 11 reinforcement ratio */
    float grenze1_1;      /* 12 first limit */
    float grenze2_1;      /* 13 second limit */
    float tauR1;          /* 14 nominal shear stress */
    float bewehrungX2;    /* 15 the same seven values for section 2 */
    float bewehrungY2;    /* 16 */
    float schub2;         /* 17 */
    float mu2;            /* 18 */
    float grenze1_2;      /* 19 */
    float grenze2_2;      /* 20 */
    float tauR2;          /* 21 */
    float wert22[8];      /* 22-29 */
} DurchstanzWerte;

/* Reinforcement bar group of the footing (30 reals). */
typedef struct BewehrungsEintrag {
    float x;            /* 1 position */
    float y;            /* 2 */
    float richtung;     /* 3 degrees: 0 bars along x, 90 along y */
    float wert4[7];     /* 4-10 */
    float flaeche;      /* 11 cross-section in m2 over the footing width */
    float wert12;       /* 12 */
    float achsabstand;  /* 13 bar axis from the face, m */
    float wert14[17];   /* 14-30 */
} BewehrungsEintrag;

/* Surface load on or near the footing (6 words). */
typedef struct FlaechenLast {
    int32_t art; /* 1 0 point load, 1 rectangular area load */
    float wert;  /* 2 kN or kN/m2 */
    float x1;    /* 3 relative to the column axis */
    float y1;    /* 4 */
    float x2;    /* 5 */
    float y2;    /* 6 */
} FlaechenLast;

/* Results of one load case of the pre-design (28 words). */
typedef struct LastfallErgebnis {
    float bodenpressung;     /* 1 acting */
    float zulBodenpressung;  /* 2 allowable */
    float pressungsfaktor;   /* 3 */
    float resultierendeX;    /* 4 */
    float resultierendeY;    /* 5 */
    float breiteWirksamX;    /* 6 */
    float breiteWirksamY;    /* 7 */
    float gleitwiderstand;   /* 8 */
    float horizontal;        /* 9 horizontal resultant */
    float gleitsicherheit;   /* 10 required */
    float arbeitswort;       /* 11 */
    float kerngrenze;        /* 12 1/6 or 1/9 */
    float wert13[9];         /* 13-21 */
    float kernmass;          /* 22 */
    float wert23[4];         /* 23-26 */
    float abheben;           /* 27 net uplift, absolute */
    float abhebesicherheit;  /* 28 required */
} LastfallErgebnis;

/* The cell whose first word receives the load-case results (2 words). */
typedef struct LastfallErgebnisZelle {
    LastfallErgebnis* ergebnisse;
    int32_t wort2;
} LastfallErgebnisZelle;

/* Context of a footing (78 words; the kernel reads the first 37). */
typedef struct FundamentKontext {
    int32_t norm;                   /* 1 1 DIN; 3 punching entries return 0 */
    int32_t modus;                  /* 2 0, 1, or 2+ (every load case, index 0) */
    BemessungsOptionen* optionen;   /* 3 */
    AenderungsMerker* aenderung;    /* 4 */
    BetonWerte* beton;              /* 5 */
    StahlWerte* stahl;              /* 6 */
    FundamentGeometrie* geometrie;  /* 7 */
    int32_t anzahlStuetzen;         /* 8 */
    StuetzenDaten* stuetzen;        /* 9 */
    KoecherDaten* koecher;          /* 10 */
    DurchstanzWerte* durchstanz;    /* 11 one per column */
    BodenDaten* boden;              /* 12 */
    LastfallErgebnisZelle* lastfallErgebnisse; /* 13 */
    int32_t anzahlBewehrung;        /* 14 */
    BewehrungsEintrag* bewehrung;   /* 15 */
    int32_t reserviert16;           /* 16 */
    int32_t anzahlFlaechenlasten;   /* 17 */
    FlaechenLast* flaechenlasten;   /* 18 */
    int32_t reserviert19;           /* 19 */
    int32_t anzahlLastfaelle1;      /* 20 socket design, punching factor */
    LastfallEintrag* lastfaelle1;   /* 21 */
    int32_t anzahlLastfaelle2;      /* 22 load-case iteration */
    LastfallEintrag* lastfaelle2;   /* 23 */
    int32_t anzahlLastfaelle3;      /* 24 the bridge's own */
    LastfallEintrag* lastfaelle3;   /* 25 */
    int32_t reserviert26[11];       /* 26-36 */
    VorbemErgebnis* vorbemessung;   /* 37 */
    int32_t reserviert38[41];       /* 38-78 */
} FundamentKontext;

/* ---- punching shear ---- */

/* Plate and column of one punching check (12 words). */
typedef struct DurchGeometrie {
    float stuetzeX;          /* 1 column width x, 0 for a round column */
    float stuetzeY;          /* 2 column width y, or the diameter */
    float dicke;             /* 3 plate thickness h */
    float dickeWirksam;      /* 4 effective thickness h_m of section 1 */
    float randX1;            /* 5 column axis to the two plate edges in x */
    float randX2;            /* 6 */
    float randY1;            /* 7 ... in y */
    float randY2;            /* 8 */
    int32_t verstaerkungsArt; /* 9 0 constant, 1 sloped */
    float verstaerkungX;     /* 10 thickening beyond the column, 0 = none */
    float verstaerkungY;     /* 11 */
    float verstaerkungHoehe; /* 12 */
} DurchGeometrie;

/* Critical sections (12 reals, results). */
typedef struct DurchSchnitt {
    float dSt;              /* 1 equivalent column diameter */
    float dR1;              /* 2 section 1 diameter */
    float uWirksam1;        /* 3 effective perimeter less the openings' share */
    float u1;               /* 4 perimeter */
    float oeffnungsanteil1; /* 5 */
    float oeffnungsfaktor1; /* 6 load factor from the openings, 1.0 without */
    float verstaerkungsRadius; /* 7 */
    float dR2;              /* 8 */
    float uWirksam2;        /* 9 */
    float u2;               /* 10 */
    float oeffnungsanteil2; /* 11 */
    float oeffnungsfaktor2; /* 12 */
} DurchSchnitt;

/* Concrete block of a punching check: index and the concrete record's words
   2-9 times 0.001 (MN/m2). */
typedef struct DurchBeton {
    int32_t index;  /* 1 */
    float klasse;   /* 2 nominal strength */
    float serie;    /* 3 series strength */
    float betaR;    /* 4 */
    float tau011;   /* 5 */
    float tau012;   /* 6 */
    float tau02;    /* 7 */
    float grenze8;  /* 8 */
    float grenze9;  /* 9 */
} DurchBeton;

/* Steel block: index, yield and tensile strength times 0.001 (MN/m2 / 1000). */
typedef struct DurchStahl {
    int32_t index;
    float betaS;
    float betaZ;
} DurchStahl;

/* Loads of a punching check (4 reals). */
typedef struct DurchLasten {
    float pressung;       /* 1 pressure under the plate, used as |value| */
    float stuetzenlast;   /* 2 column load, used as |value| */
    float lastReduziert1; /* 3 */
    float lastReduziert2; /* 4 */
} DurchLasten;

/* One step of a section (8 reals). */
typedef struct DurchStufe {
    float bewehrungX;     /* 1 flexural reinforcement in x, cm2/m */
    float bewehrungY;     /* 2 */
    float schubbewehrung; /* 3 cm2, step 2 only */
    float bewehrungMittel; /* 4 */
    float mu;             /* 5 reinforcement ratio in %, limited */
    float grenze1;        /* 6 kappa1 x tau011 */
    float grenze2;        /* 7 kappa2 x tau02 */
    float tauR;           /* 8 nominal shear stress */
} DurchStufe;

/* Openings near the column (5 words); arrays of anzahl reals each. */
typedef struct DurchOeffnungen {
    int32_t anzahl;
    float* x;       /* centre relative to the column axis */
    float* y;
    float* breiteX;
    float* breiteY;
} DurchOeffnungen;

/* Punching work record (18 words), made by DurchAllocDIN. */
typedef struct DurchArbeit {
    int32_t art;             /* 1 1 footing (cut at the edges), other slab */
    int32_t zweiterSchnitt;  /* 2 1 check a section outside the thickening too */
    int32_t oeffnungen;      /* 3 1 openings are given */
    int32_t schubgrenze;     /* 4 1 tau011, 0 tau012 */
    float lagefaktor;        /* 5 perimeter factor; 0 = set by the check */
    float lastfaktor;        /* 6 beta; 0 = set by the check */
    DurchGeometrie* geometrie; /* 7 */
    DurchSchnitt* schnitt;   /* 8 */
    DurchBeton* beton;       /* 9 the caller's */
    DurchStahl* stahl;       /* 10 the caller's */
    DurchLasten* lasten;     /* 11 */
    DurchStufe* schnitt1Stufe1; /* 12 */
    DurchStufe* schnitt1Stufe2; /* 13 */
    DurchStufe* schnitt1Stufe3; /* 14 */
    DurchOeffnungen* oeffnungsDaten; /* 15 made only on request */
    DurchStufe* schnitt2Stufe1; /* 16 made only on request */
    DurchStufe* schnitt2Stufe2; /* 17 */
    DurchStufe* schnitt2Stufe3; /* 18 */
} DurchArbeit;

/* Shear-rail record (32 words; inputs 1-16, outputs 17-32). */
typedef struct DehaDaten {
    int16_t typ;            /* 1 rail type 10, 12, 14, 18, 20, 24 */
    int16_t typRest;
    float stuetzeX;         /* 2 0 = round column */
    float stuetzeY;         /* 3 width y or diameter */
    float d;                /* 4 effective depth */
    float abzug;            /* 5 deduction from the critical perimeter */
    float sektorwinkel;     /* 6 degrees taken off the outer section */
    float bewehrungX;       /* 7 cm2/m */
    float bewehrungY;       /* 8 */
    int32_t schubgrenze;    /* 9 1 tau011, 0 tau012 */
    float last;             /* 10 column load, used as |V| */
    float randX1;           /* 11 column axis to the plate edges in x */
    float randX2;           /* 12 */
    float randY1;           /* 13 ... in y */
    float randY2;           /* 14 */
    DurchBeton* beton;      /* 15 */
    DurchStahl* stahl;      /* 16 */
    int32_t wort17;         /* 17 */
    int16_t mass3;          /* 18 third dimension of the rail type */
    int16_t mass3Rest;
    float tragfaehigkeit;   /* 19 capacity of one element, kN */
    float tau;              /* 20 nominal shear stress */
    float u;                /* 21 critical perimeter */
    float uAussen;          /* 22 outer perimeter */
    float wert23;           /* 23 */
    float dAussen;          /* 24 outer section diameter */
    float laenge;           /* 25 rail length */
    uint32_t elemente;      /* 26 */
    uint32_t elementeAussen; /* 27 beyond the first section */
    uint32_t haelfte;       /* 28 half count */
    float abstandErster;    /* 29 0.6 (d + 0.04) */
    float abstand;          /* 30 1.5 (d + 0.04) */
    int32_t mass1;          /* 31 */
    int32_t mass2;          /* 32 */
} DehaDaten;

/* ---- exported entry points ---- */

/* Pre-design by the load cases; 0 ok, -1 failed (error set), -2 no memory. */
int32_t Geotechnik(FundamentKontext* kontext, KernErgebnis* ergebnis,
                   int32_t flag, int16_t reserviert);

/* Smallest height in 0.05-m steps from the start height (the limit itself last)
   that passes the punching check without shear reinforcement; -1.0 on failure,
   error 20 when no height up to the limit passes. Geometry and the caller's
   result record are left as they were on success. */
float FundamentVorschlagHoeheDIN(FundamentKontext* kontext, KernErgebnis* ergebnis);

/* Punching check of every column: 0 or 1 passed (the largest result of DurchDIN
   over the columns), -1 failed (error set; 11-13 and 17 as DurchDIN reports
   them), -2 no memory (error 10). */
int32_t FundamentDurchDIN(FundamentKontext* kontext, KernErgebnis* ergebnis);

/* Makes a punching work record into *zelle; 0 ok, -2 no memory. */
int32_t DurchAllocDIN(DurchArbeit** zelle, int32_t zweiterSchnitt, int32_t oeffnungen,
                      KernErgebnis* ergebnis);

/* Punching check of one column: 0 passed without shear reinforcement, 1 passed
   with it (the step records hold what is needed), -1 failed, -3 a reinforcement
   ratio above its limits (errors 11-13), -4 not even the largest admissible
   flexural reinforcement suffices (error 17, detail = the section). */
int32_t DurchDIN(DurchArbeit* arbeit, KernErgebnis* ergebnis);

/* Frees a work record and its sub-records (not the material blocks); 0. */
int32_t DurchFreeDIN(DurchArbeit* arbeit);

/* Shear rails of one type; 0 ok, -1 failed. */
int32_t DehaDIN(DehaDaten* daten, KernErgebnis* ergebnis);

/* Shear rails of all six types: six records the caller frees, or null. */
DehaDaten** DehaAlleDIN(DehaDaten* daten, KernErgebnis* ergebnis);

#ifdef __cplusplus
}
#endif

#endif
