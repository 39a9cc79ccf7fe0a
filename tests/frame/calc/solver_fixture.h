// Frames for the load-step analysis built in the frame areas, their analysis file
// written with Fgdat, the combination run with Nilthp into ARB8, and ARB8's records
// taken apart independently of the file layer.
#pragma once

#include "frame/calc/fgdat.h"
#include "frame/calc/frame_fixture.h"
#include "frame/calc/nilthp.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace orv::frame::testing {

struct Knoten {
    int nr;
    float x, z;
};
struct Stab {
    int nr, a, b, gelenk = 0;  // gelenk: 1 start, 2 end, 3 both hinged
};
struct Lager {
    int code, knoten;  // 1 fixed, 2 x and z, 3 z only
};
struct Knotenlast {
    int knoten;
    const char* richtung;  // "X ", "Z ", "Y "
    float wert;
};
struct Stablast {
    int stab;
    const char* art;  // "GZ ", "LZ " ...
    float q1, q2;
};
struct Senkung {
    int knoten;
    float x, z, drehung;
};
struct Querschnitt {
    float i, a, npl, vpl, mpl;
};
struct Rahmen {
    std::vector<Knoten> knoten;
    std::vector<Stab> staebe;
    std::vector<Lager> lager;
    std::vector<Knotenlast> lasten;
    std::vector<Stablast> stablasten;
    std::vector<Senkung> senkungen;
    Querschnitt q{10000.0f, 100.0f, 1.0e6f, 1.0e6f, 1.0e5f};
    float start = 1.0f, ende = 1.0f, schritt = 0.1f, gamma = 1.1f;
    int art = 1;  // 2: second order
};

// The frame into the areas: one row per node, member, support and load; one section,
// one load case of type G with factor 1, one combination.
inline void setze(const Rahmen& r) {
    reset_portm();
    PORTM& g = portm();
    PORTM1& t = portm1();
    PORTM2& l = portm2();
    g.gv[1] = r.art;
    g.gv[10] = 1;
    g.gv[25] = 1;
    int hoechster = 0;
    for (const Knoten& k : r.knoten) hoechster = std::max(hoechster, k.nr);
    g.gv[33] = hoechster;
    g.gv[34] = static_cast<int>(r.knoten.size());
    g.gv[36] = g.gv[39] = static_cast<int>(r.staebe.size());
    g.gv[37] = static_cast<int>(r.lager.size());
    g.gv[40] = static_cast<int>(r.stablasten.size());
    g.gv[42] = static_cast<int>(r.lasten.size());
    g.gv[43] = static_cast<int>(r.senkungen.size());
    g.gv[55] = g.gv[56] = 1;
    g.gv[82] = 1;
    g.gv[38] = 401;
    g.qnr[1] = 1;
    g.gr[3] = r.start;
    g.gr[5] = r.ende;
    g.gr[4] = r.schritt;
    g.gr[8] = r.gamma;
    int i = 0;
    for (const Knoten& k : r.knoten) {
        ++i;
        t.kn(i, 1) = t.kn(i, 3) = static_cast<std::int16_t>(k.nr);
        t.kw(i, 1) = t.kw(i, 4) = k.x;
        t.kw(i, 2) = t.kw(i, 5) = k.z;
    }
    i = 0;
    for (const Stab& s : r.staebe) {
        ++i;
        t.st(i, 1) = t.st(i, 5) = static_cast<std::int16_t>(s.nr);
        t.st(i, 2) = static_cast<std::int16_t>(s.a);
        t.st(i, 3) = static_cast<std::int16_t>(s.b);
        t.st(i, 4) = 1;
        l.gel(1, i) = static_cast<std::int16_t>(s.nr);
        l.gel(2, i) = static_cast<std::int16_t>(s.gelenk);
    }
    i = 0;
    for (const Lager& a : r.lager) {
        ++i;
        t.la(i, 1) = static_cast<std::int16_t>(a.code);
        t.la(i, 2) = t.la(i, 4) = static_cast<std::int16_t>(a.knoten);
    }
    i = 0;
    for (const Knotenlast& k : r.lasten) {
        ++i;
        l.kl(1, i) = l.kl(3, i) = static_cast<std::int16_t>(k.knoten);
        l.klwert[i] = k.wert;
        l.klrich[i] = k.richtung;
        l.kllf[i] = 1;
    }
    i = 0;
    for (const Stablast& s : r.stablasten) {
        ++i;
        l.sl(1, i) = l.sl(3, i) = static_cast<std::int16_t>(s.stab);
        l.slwert(1, i) = s.q1;
        l.slwert(2, i) = s.q2;
        l.slart[i] = s.art;
        l.sllf[i] = 1;
    }
    i = 0;
    for (const Senkung& v : r.senkungen) {
        ++i;
        l.vl(1, i) = l.vl(3, i) = static_cast<std::int16_t>(v.knoten);
        l.vlwert(1, i) = v.x;
        l.vlwert(2, i) = v.z;
        l.vlwert(3, i) = v.drehung;
        l.vllf[i] = 1;
    }
    l.qmat[1] = 1;
    l.qw(1, 1) = r.q.i;
    l.qw(2, 1) = r.q.a;
    l.qw(3, 1) = r.q.npl;
    l.qw(4, 1) = r.q.vpl;
    l.qw(5, 1) = r.q.mpl;
    l.me[1] = 210000.0f;
    l.mfy[1] = 24.0f;
    l.lfnr[1] = 1;
    l.lftyp[1] = "G ";
    l.lff1[1] = 1.0f;
    l.lff2[1] = 1.0f;
    l.kocode[1] = "G1";
    l.komaske[1] = 1;
}

// One record of ARB8.
struct Satz {
    std::string b;
    std::string tag() const { return b.substr(0, 2); }
    std::int32_t i(std::size_t at) const {
        std::int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    double r(std::size_t at) const {
        double v;
        std::memcpy(&v, b.data() + at, 8);
        return v;
    }
};

inline std::vector<Satz> saetze(const std::string& datei) {
    std::vector<Satz> s;
    for (std::size_t at = 0; at + 80 <= datei.size(); at += 80) s.push_back({datei.substr(at, 80)});
    return s;
}

// ARB8 opened for `anzahl` combinations with the cursor behind its index records.
inline void arb8_oeffnen(int anzahl) {
    ASSERT_TRUE(io::open(55, "ARB8", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 80}).ok());
    const int r = anzahl * 8 / 80 + 1;
    arb_ne() = ArbNe{};
    arb_ne().arb8.satz = 3 + r;
    arb_ne().kombinationen = anzahl;
}

// The combination's records from its start record on (the file frame left out).
struct Lauf {
    std::vector<Satz> alle;
    std::vector<Satz> tag(const std::string& t) const {
        std::vector<Satz> v;
        for (const Satz& s : alle)
            if (s.tag() == t) v.push_back(s);
        return v;
    }
    // Records of the last "AL" step.
    std::vector<Satz> letzter(const std::string& t) const {
        std::vector<Satz> v;
        for (const Satz& s : alle) {
            if (s.tag() == "AL") v.clear();
            if (s.tag() == t) v.push_back(s);
        }
        return v;
    }
    double letztes_al() const {
        const auto al = tag("AL");
        return al.empty() ? -1.0 : al.back().r(6);
    }
    int fehler() const {
        const auto er = tag("ER");
        return er.empty() ? 0 : er.front().i(2);
    }
};

// Runs the one combination of the analysis file in the current folder.
inline Lauf laufen(int ergebnis = 0) {
    arb8_oeffnen(1);
    double mw = -1.0e10;
    int mk = 0, ms = 0, mn = 0;
    EXPECT_EQ(Nilthp(1, mw, mk, ms, mn), ergebnis);
    EXPECT_TRUE(io::close(55).ok());
    Lauf l;
    const auto s = saetze(read_file(fs::current_path() / "ARB8"));
    for (std::size_t k = 3; k < s.size(); ++k) l.alle.push_back(s[k]);
    return l;
}

// Writes the analysis file of the frame and runs its one combination.
inline Lauf rechne(const Rahmen& r) {
    setze(r);
    EXPECT_EQ(Fgdat(1), 0);
    return laufen();
}

// A cantilever of 4 m from node 1 (fixed) to node 2, loaded at its tip.
inline Rahmen kragarm(const char* richtung, float last) {
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 4, 0}};
    r.staebe = {{1, 1, 2}};
    r.lager = {{1, 1}};
    r.lasten = {{2, richtung, last}};
    return r;
}

}  // namespace orv::frame::testing
