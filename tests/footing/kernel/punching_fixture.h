// Shared pieces of the punching tests: material blocks, a work record that
// frees itself, and an allocator that counts and can refuse the n-th request.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "footing/kernel/alloc.h"
#include "footing/kernel/kernel.h"

namespace orv::kernel::test {

// Concrete block as the footing check builds it: index, words 2-9 x 0.001.
inline DurchBeton BetonBlock(int index) {
    switch (index) {
        case 1: return {1, 0.010f, 0.015f, 0.0070f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        case 2: return {2, 0.015f, 0.020f, 0.0105f, 0.25f, 0.35f, 1.2f, 0.5f, 2.0f};
        default: return {3, 0.025f, 0.030f, 0.0175f, 0.35f, 0.50f, 1.8f, 0.75f, 3.0f};
    }
}

// Steel block: index, yield and tensile strength x 0.001.
inline DurchStahl StahlBlock(int index) {
    switch (index) {
        case 9: return {9, 0.22f, 0.34f};
        case 10: return {10, 0.42f, 0.50f};
        default: return {index, 0.50f, 0.55f};
    }
}

// A work record made by DurchAllocDIN with B25 and BSt 500 blocks attached.
struct Arbeit {
    DurchArbeit* w = nullptr;
    DurchBeton beton = BetonBlock(3);
    DurchStahl stahl = StahlBlock(11);
    KernErgebnis e{};

    Arbeit(int zweiterSchnitt = 0, int oeffnungen = 0) {
        EXPECT_EQ(DurchAllocDIN(&w, zweiterSchnitt, oeffnungen, &e), 0);
        w->beton = &beton;
        w->stahl = &stahl;
    }
    ~Arbeit() { DurchFreeDIN(w); }
    Arbeit(const Arbeit&) = delete;
    Arbeit& operator=(const Arbeit&) = delete;

    DurchGeometrie& g() { return *w->geometrie; }
    DurchSchnitt& s() { return *w->schnitt; }
    DurchLasten& l() { return *w->lasten; }

    // Rectangular column a x b, plate thickness h, axis-to-edge distances.
    void Platte(float a, float b, float h, float x1, float x2, float y1, float y2) {
        g().stuetzeX = a;
        g().stuetzeY = b;
        g().dicke = h;
        g().randX1 = x1;
        g().randX2 = x2;
        g().randY1 = y1;
        g().randY2 = y2;
    }
    void Bewehrung(float x, float y) {
        w->schnitt1Stufe1->bewehrungX = x;
        w->schnitt1Stufe1->bewehrungY = y;
        if (w->schnitt2Stufe1) {
            w->schnitt2Stufe1->bewehrungX = x;
            w->schnitt2Stufe1->bewehrungY = y;
        }
    }
    void Last(float v, float p) {
        l().stuetzenlast = v;
        l().pressung = p;
    }
    int Pruefen() { return DurchDIN(w, &e); }
};

// Counts the blocks handed out and not yet returned; refuses request number
// `versagen` (1-based; 0 = never). Installed for the lifetime of the object.
class ZaehlAllocator {
public:
    explicit ZaehlAllocator(int versagen = 0) {
        anfragen_ = 0;
        offen_ = 0;
        versagen_ = versagen;
        alt_ = SetzeKernAllocator({&Alloc, &Free});
    }
    ~ZaehlAllocator() { SetzeKernAllocator(alt_); }
    ZaehlAllocator(const ZaehlAllocator&) = delete;
    ZaehlAllocator& operator=(const ZaehlAllocator&) = delete;

    static int anfragen() { return anfragen_; }
    static int offen() { return offen_; }

private:
    static void* Alloc(std::size_t count, std::size_t size) {
        ++anfragen_;
        if (anfragen_ == versagen_) return nullptr;
        // Deliberately not zeroed: the kernel must zero what it gets.
        void* p = std::malloc(count * size);
        if (p) {
            auto* b = static_cast<unsigned char*>(p);
            for (std::size_t i = 0; i < count * size; ++i) b[i] = 0xA5;
            ++offen_;
        }
        return p;
    }
    static void Free(void* p) {
        if (p) --offen_;
        std::free(p);
    }

    static inline int anfragen_ = 0;
    static inline int offen_ = 0;
    static inline int versagen_ = 0;
    KernAllocator alt_{};
};

}  // namespace orv::kernel::test
