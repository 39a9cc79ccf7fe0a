// The main program of the calculation and its run control.
#include "footing/calc/calc.h"
#include "footing/calc/projtest.h"
#include "footing/calc/punching2.h"
#include "footing/calc/sokl21.h"
#include "footing/calc/sokl27.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "masklib/screen/library.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/handover.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "platform/io/units.h"

#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

// An empty calculator falls back to the built-in one, so a caller may replace a single part.
// Projtest is left empty, since Sokl2 tells by that whether to run the built-in check.
CalcParts with_defaults(CalcParts p) {
    if (!p.Sokl21) p.Sokl21 = Sokl21;
    if (!p.Sokl27) p.Sokl27 = Sokl27;
    if (!p.Sokl31) p.Sokl31 = Sokl31;
    return p;
}

CalcParts& parts() {
    static CalcParts p = with_defaults({});
    return p;
}

void trace(int unit, std::string_view label, const RunControl& s) {
    io::write_list(unit, {label, s.ANZZ, s.ANZST, s.VERSIO, " BV(120) ", s.BV});
}

void open_direct(int unit, std::string_view name, int status) {
    int istat = 0;
    Openan(unit, istat, static_cast<int>(name.size()), name, status, kUnformatted, kDirect, kPageBytes, kWorkSlot);
}

void copy_failed(int code, int mode, int status) { early_end(copy_failed_text(code, mode, status), true); }

// The result items in catalogue order from word 10 on; answers the next free word.
int write_items(const RunControl& s) {
    // next is both the position handed to each writer and the place for its answer, so the items
    // lie one behind the other in call order. Words 1 to 9 are left out here; Fundr fills the
    // first two.
    const int u = kResultUnit;
    int st = 0, next = 10;
    const auto pairs = [&](int item, int r, int n, const float* a, const float* b, int w, int l,
                           std::string_view caption) {
        Ergwp2(next, u, st, 0, next, item, r, n, std::span<const float>(a, static_cast<std::size_t>(n)),
               std::span<const float>(b, static_cast<std::size_t>(n)), w, l, caption);
    };
    const auto single = [&](int item, int r, int n, const float* v, int w, int l, std::string_view caption) {
        Ergwp1(next, u, st, 0, next, item, r, n, std::span<const float>(v, static_cast<std::size_t>(n)), w, l,
               caption);
    };
    pairs(111, 10, 8, s.BEWZRI.data(), s.BERZRI.data(), 60, 52,
          "Bewehrung parallel Z in cm2/m Bereichsbreiten in m  ");
    pairs(112, 10, 8, s.BEWYRI.data(), s.BERYRI.data(), 60, 52,
          "Bewehrung parallel Y in cm2/m Bereichsbreiten in m  ");
    single(113, 2, 1, &s.SCHUBB, 30, 28, "Gesamtschubbewehrung in cm2 ");
    const float type = s.BV[5];
    const auto& K = s.KOE;
    // The footing type is a float, so it is compared with halves: 2 and 3 write the socket items,
    // 4 and 5 the moment-share items, type 1 neither.
    if (type > 1.5f && type < 3.5f) {
        single(114, 2, 1, &K(4, 2), 48, 43, "As K\x94" "cherringb\x81gel parallel Z oben in cm2 ");
        single(115, 2, 1, &K(4, 1), 48, 43, "As K\x94" "cherringb\x81gel parallel Y oben in cm2 ");
        // Items 116 and 117 are left out unless positive, so a reader must cope with their
        // absence.
        if (K(5, 2) > 0.0f) single(116, 2, 1, &K(5, 2), 48, 44, "As K\x94" "cherringb\x81gel parallel Z unten in cm2 ");
        if (K(5, 1) > 0.0f) single(117, 2, 1, &K(5, 1), 48, 44, "As K\x94" "cherringb\x81gel parallel Y unten in cm2 ");
        single(118, 2, 1, &K(6, 2), 48, 44, "As K\x94" "cherstandb\x81gel parallel Z in cm2 ");
        single(119, 2, 1, &K(6, 1), 48, 44, "As K\x94" "cherstandb\x81gel parallel Y in cm2 ");
    } else if (type > 3.5f) {
        // a and b are by-value copies, so the pointers handed on last only until pair returns.
        const auto pair = [&](int item, float a, float b, int w, int l, std::string_view caption) {
            pairs(item, 1, 1, &a, &b, w, l, caption);
        };
        pair(120, K(4, 1), K(6, 1), 60, 60, "As Momentenanteil links paral. Y in cm2 Verlegebreite in m ");
        pair(121, K(5, 1), K(6, 1), 60, 60, "As Momentenanteil rechts paral. Y in cm2 Verlegebreite in m");
        pair(122, K(4, 2), K(6, 2), 60, 60, "As Momentenanteil hinten paral. Z in cm2 Verlegebreite in m");
        pair(123, K(5, 2), K(6, 2), 60, 59, "As Momentenanteil vorne paral. Z in cm2 Verlegebreite in m ");
        pair(124, K(3, 2), K(3, 1), 52, 46, "As Ringb\x81gel parallel Z und parallel Y in cm2 ");
        pair(125, K(7, 2), K(7, 1), 44, 42, "zul. Verankerungsl\x84nge l1 Z und l1 Y in m ");
    }
    // Written whole, all 400 values, since Fundr later reads this item back into ERGV.
    single(110, 400, 400, s.ERGV.data(), 60, 60, "Allgemeine Rechenergebnisse f\x81r Fundamentberechnung  ");
    pairs(108, 10, 8, s.BEWZRV.data(), s.BERZRV.data(), 64, 63,
          "Bewehrung parallel Z in cm2/m Bereichsbreiten in m vor Durchst.");
    pairs(109, 10, 8, s.BEWYRV.data(), s.BERYRV.data(), 64, 63,
          "Bewehrung parallel Y in cm2/m Bereichsbreiten in m vor Durchst.");
    return next;
}

}  // namespace

// Mode 1 names the data file as source and the work file as target, any other mode the reverse.
// The data name is cut to its first 11 characters.
std::string copy_failed_text(int code, int mode, int status) {
    std::string data;
    Posnsr(compos().number, code, data);
    const std::string work = work_file_name(code);
    const std::string from = mode == 1 ? data.substr(0, 11) : work;
    const std::string to = mode == 1 ? work : data.substr(0, 11);
    return "Die Datei " + from + " kann nicht nach " + to + " kopiert werden (E/A-Status " +
           std::to_string(status) + ").";
}

// One object for the whole process: the load, the calculators and the result writer work on it
// through references.
RunControl& run_control() {
    static RunControl s;
    return s;
}

// Replaces all parts at once; a member left empty returns to its default rather than keeping an
// earlier replacement.
void set_calc_parts(CalcParts p) { parts() = with_defaults(std::move(p)); }

void Revwri(Chars<5>& text) { text = Chars<5>(text.view()); }

// Runs the calculation between two work files: loads ARB1 into the run control, clears the results
// of an earlier run, calls the calculators that fit the footing's eccentricity, stores the items
// in ARB10 and writes ARB1 back when dimensions changed. NEUABM tells Sokl2 whether the input must
// be copied back too. When a work file cannot be made or closed it calls early_end and returns at
// once.
void Fundr(int& status, int protocol_unit, int& NEUABM) {
    RunControl& s = run_control();
    open_direct(kWorkUnit, "ARB1", kOld);
    trace(protocol_unit, "FUNDR vor FUNDL ANZZ ANZST VERSIO ", s);
    Fundl(kWorkUnit, status, s.ANZZ, s.ANZST, s.BV, s.name, s.VERSIO);
    trace(protocol_unit, "FUNDR nach FUNDL ANZZ ANZST VERSIO ", s);
    io::close(kWorkUnit);

    // The four switches start as passed; Sokl21 sets one to 0 when its check fails.
    s.SW1 = s.SW2 = s.SW3 = s.SW4 = 1;
    s.NEUABM = 0;
    s.SCHUBB = 0.0f;
    for (auto* a : {&s.BEWZRI, &s.BEWYRI, &s.BERZRI, &s.BERYRI}) a->fill(0.0f);
    s.KOE.fill(0.0f);
    s.ERGV.fill(0.0f);
    for (int i = 1; i <= 120; ++i) io::write(protocol_unit, "(5X,'Spalte ',I4,' BV ( x ) ',F7.2)", {i, s.BV[i]});

    // BV[7] is tested first, so it wins when BV[6] is set as well. The other two branches run the
    // same calculator and differ only in the caption.
    if (s.BV[7] != 0.0f) {
        // The parts of the two-axis chain open their word files as existing ones, and
        // every write reads its page first: both are made here, of zero words.
        int made = 0;
        L44new(1, kFu1Words, kWorkUnit, kWorkSlot, made, 3, "FU1");
        // FU2 is made only after FU1 succeeded, so one test of made covers both.
        if (made == 0) L44new(1, kFu2Words, kWorkUnit, kWorkSlot, made, 3, "FU2");
        if (made != 0) {
            early_end("", true);  // the close has named the file
            return;
        }
        open_direct(kWorkUnit, "FU1", kOld);
        set_word_pointer(kWorkUnit, 20);
        L44put(kWorkUnit, 0.0f);
        L44fls();
        io::close(kWorkUnit);
        for (;;) {
            Berwin("Berechnung l\x84uft", "zweiachs. exzentr. Fundam");
            parts().Sokl27(protocol_unit, s);
            // Copied between the two calculators because items 108 and 109 are captioned as the
            // state before punching; after Sokl31 it would be too late.
            s.BEWZRV = s.BEWZRI;
            s.BEWYRV = s.BEWYRI;
            s.BERZRV = s.BERZRI;
            s.BERYRV = s.BERYRI;
            // After "FU9  " the footing stops here: the punching would read the words
            // of a resultant check that failed, or ask for the dimensions again.
            if (s.Teilcode.view() != "FU9  ") {
                parts().Sokl31(protocol_unit, s);
            }
            // FU27 asks for another round from the start of the two-axis chain; any other code
            // ends it.
            if (s.Teilcode.view() != "FU27 ") break;
        }
    } else if (s.BV[6] != 0.0f) {
        Berwin("Berechnung l\x84uft", "Exzentrisches Fundament");
        parts().Sokl21(protocol_unit, s);
    } else {
        Berwin("Berechnung l\x84uft", "Zentrisches Fundament");
        parts().Sokl21(protocol_unit, s);
    }
    NEUABM = s.NEUABM;

    int st = 0;
    L44new(1, kStoreWords, kResultUnit, kWorkSlot, st, 5, "ARB10");
    if (st != 0) {
        early_end("", true);  // the close has named the file
        return;
    }
    for (int i = 1; i <= 8; ++i) io::write_list(protocol_unit, {"I BEWZRI(I) BERZRI(I) ", i, s.BEWZRI[i], s.BERZRI[i]});
    for (int i = 1; i <= 8; ++i) io::write_list(protocol_unit, {"I BEWYRI(I) BERYRI(I) ", i, s.BEWYRI[i], s.BERYRI[i]});

    open_direct(kResultUnit, "ARB10", kUnknown);
    set_word_pointer(kResultUnit, 1);
    // Word 1 holds the file size in words; word 2 gets a 0 for now, because the last used word is
    // known only after write_items. With next = 500 it becomes 499.
    L44put(kResultUnit, static_cast<float>(kStoreWords));
    L44put(kResultUnit, 0.0f);
    const int next = write_items(s);
    set_word_pointer(kResultUnit, 2);
    L44put(kResultUnit, static_cast<float>(next - 1));
    L44fls();
    Closan(kResultUnit, st);
    if (st != 0) {
        early_end("", true);
        return;
    }

    // Cleared and read back from ARB10, so that the listing below shows what was stored rather
    // than what was in memory.
    s.ERGV.fill(0.0f);
    open_direct(kResultUnit, "ARB10", kOld);
    {
        int found = 0, byte6 = 0, after = 0, r = 0, u = 0, p = 0, l = 0;
        std::string caption;
        Ergsuc(kResultUnit, found, byte6, after, 110, r, u, std::span<float>(s.ERGV.data(), s.ERGV.size()), p, l,
               caption);
    }
    io::close(kResultUnit);

    if (NEUABM == 1) {
        open_direct(kWorkUnit, "ARB1", kOld);
        Funds(kWorkUnit, status, s.ANZZ, s.ANZST, s.BV, std::string_view(s.name.data(), 16), s.VERSIO);
        L44fls();
        Closan(kWorkUnit, st);
        if (st != 0) {
            early_end("", true);
            return;
        }
    }
    for (int i = 1; i <= 100; ++i)
        io::write(protocol_unit, "(5X,'Spalte ',I4,' ERGV (1-4, x ) ',4F11.5)",
                  {i, s.ERGV(1, i), s.ERGV(2, i), s.ERGV(3, i), s.ERGV(4, i)});
    status = 0;
}

// Drives one run: sets up the library, copies the data file to its work file, calculates through
// Fundr, copies results and changed input back, writes the plan and chains to SOKL3. It returns 0
// on each path, so the return value tells a caller nothing about failure; that is reported through
// early_end or the function that found it.
int Sokl2(const std::vector<std::string>& arguments) {
    connect_library(arguments);

    Array1<Chars<12>, 5> programs;
    Array1<Chars<5>, 5> modules;
    Inialr(16, 10, 0, 0, 16, "R.409", programs, "ZAVURUREZAROREREVIR", 7, "RECHNEN", "     ", "24.09.1991",
           modules, 0, 2);
    Chars<5> code("001  ");
    Revwri(code);

    COMPOS& p = compos();
    COMMAL& m = commal();
    RunParameters r;
    if (read_run_parameters(r) != 0) return 0;  // reported; the reader has ended the program or chained on
    const int arbi = m.units.run_params;

    int status = 0;
    Ldatena(status);
    if (status != 0) {
        copy_failed(1, 1, status);
        return 0;
    }
    // An injected check replaces the built-in one and its outcome does not stop the run; a false
    // from the built-in check does.
    if (parts().Projtest) parts().Projtest("sokl2.exe", 0);
    else if (!Projtest(Chars<31>("sokl2.exe").view(), 0)) return 0;  // ended or chained on

    int result = 0;
    Zeilzn(12, 1, result, 1, " ");
    Zeilzn(5, -1, result, 1, " ");
    p.header[1] = 0;
    L44ini();

    int istat = 0;
    Openan(kProtocolUnit, istat, 4, "ARB3", kUnknown, kFormatted, kSequential, 0, kWorkSlot);
    Sch_arb1(status);
    int neuabm = 0;
    Fundr(status, kProtocolUnit, neuabm);
    // The protocol is closed before anything is copied back; a failed close ends the run before
    // the copies start.
    Closan(kProtocolUnit, status);
    if (status != 0) {
        early_end("", true);
        return 0;
    }

    const int plan = m.units.plan_write;
    Openan(plan, istat, 5, "PLANN", kOld, kUnformatted, kDirect, kRowLength, 2);
    p.flags(3) = '1';
    p.flags(10) = '1';
    // Code 10 with mode 2 is the copy from work file to data file; the input under code 1 follows
    // only if neuabm is 1.
    Datu(p.number, 10, 2, status);
    if (status != 0) {
        copy_failed(10, 2, status);
        return 0;
    }
    if (neuabm == 1) {
        if (!Sch_aend()) {
            early_end("", true);
            return 0;
        }
        Sdatena(status);
        if (status != 0) {
            copy_failed(1, 2, status);
            return 0;
        }
    }
    if (Plwr(p.number, plan, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.name, p.code) != 0) {
        early_end("", true);  // reported by the plan writer
        return 0;
    }
    Closan(plan, status);
    if (status != 0) {
        early_end("", true);
        return 0;
    }

    if (Plsir(arbi, p.name, p.number, r.run_kind, p.flags, p.header, p.reals, p.text1, p.text2, p.text34,
              p.datafile, p.code, r.version, r.title, r.name3, r.name2, r.base, r.index, 2, r.len18, r.text18.view(),
              10, "BATCHR.EXE", Chars<14>(r.text20.view().substr(0, 14))) != 0) {
        early_end("", true);
        return 0;
    }
    Endwin();
    Chaist(Chars<30>("SOKL3").view());
    return 0;
}

}  // namespace orv::footing
