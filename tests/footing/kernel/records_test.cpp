// Kernel records keep the stored word order with 4-byte words and native
// pointers; the allocator hands out zero-filled blocks and can be replaced.
#include <cstring>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "footing/kernel/alloc.h"
#include "footing/kernel/kernel.h"
#include "footing/kernel/materials.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

// Word n (1-based) of a record made only of 4-byte words.
constexpr std::size_t Wort(int n) { return static_cast<std::size_t>(n - 1) * 4; }

// Wort(n) is the byte offset at which word n starts, so a record of n words has size Wort(n + 1):
// BemessungsOptionen has 20 words and sizeof 80 = Wort(21). The offsetof checks pin inner members
// as well, because two swapped 4-byte fields would leave the size unchanged.
TEST(Saetze, NurVierByteWorte) {
    EXPECT_EQ(sizeof(BemessungsOptionen), Wort(21));
    EXPECT_EQ(offsetof(BemessungsOptionen, koecherArt), Wort(8));
    EXPECT_EQ(offsetof(BemessungsOptionen, bewehrungsVersatz), Wort(10));
    EXPECT_EQ(offsetof(BemessungsOptionen, minDurchstanzFaktor), Wort(18));
    EXPECT_EQ(sizeof(AenderungsMerker), Wort(5));
    EXPECT_EQ(sizeof(StuetzenDaten), Wort(6));
    EXPECT_EQ(sizeof(KoecherDaten), Wort(11));
    EXPECT_EQ(offsetof(KoecherDaten, fugenbreite), Wort(10));
    EXPECT_EQ(sizeof(LastDaten), Wort(8));
    EXPECT_EQ(offsetof(LastDaten, v), Wort(3));
    EXPECT_EQ(sizeof(BodenDaten), Wort(15));
    EXPECT_EQ(offsetof(BodenDaten, dinTabelle), Wort(8));
    EXPECT_EQ(offsetof(BodenDaten, reibungswert), Wort(14));
    EXPECT_EQ(sizeof(VorbemErgebnis), Wort(12));
    EXPECT_EQ(sizeof(SockelDaten), Wort(10));
    EXPECT_EQ(sizeof(DurchstanzWerte), Wort(30));
    EXPECT_EQ(offsetof(DurchstanzWerte, bewehrungX1), Wort(8));
    EXPECT_EQ(offsetof(DurchstanzWerte, tauR1), Wort(14));
    EXPECT_EQ(offsetof(DurchstanzWerte, tauR2), Wort(21));
    EXPECT_EQ(sizeof(BewehrungsEintrag), Wort(31));
    EXPECT_EQ(offsetof(BewehrungsEintrag, flaeche), Wort(11));
    EXPECT_EQ(offsetof(BewehrungsEintrag, achsabstand), Wort(13));
    EXPECT_EQ(sizeof(FlaechenLast), Wort(7));
    EXPECT_EQ(sizeof(LastfallErgebnis), Wort(29));
    EXPECT_EQ(offsetof(LastfallErgebnis, kernmass), Wort(22));
    EXPECT_EQ(offsetof(LastfallErgebnis, abheben), Wort(27));
    EXPECT_EQ(sizeof(DurchGeometrie), Wort(13));
    EXPECT_EQ(offsetof(DurchGeometrie, verstaerkungsArt), Wort(9));
    EXPECT_EQ(sizeof(DurchSchnitt), Wort(13));
    EXPECT_EQ(sizeof(DurchBeton), Wort(10));
    EXPECT_EQ(offsetof(DurchBeton, tau02), Wort(7));
    EXPECT_EQ(sizeof(DurchStahl), Wort(4));
    EXPECT_EQ(sizeof(DurchLasten), Wort(5));
    EXPECT_EQ(sizeof(DurchStufe), Wort(9));
    EXPECT_EQ(offsetof(DurchStufe, tauR), Wort(8));
    EXPECT_EQ(sizeof(BetonWerte), Wort(12));
    EXPECT_EQ(sizeof(StahlWerte), Wort(23));
}

TEST(Saetze, MitZeigernInDerBeschriebenenFolge) {
    // The plain byte offsets below hold only for 8-byte pointers, so a 32-bit build stops here at
    // compile time.
    static_assert(sizeof(void*) == 8, "pointers are 64-bit here");
    EXPECT_EQ(offsetof(KernErgebnis, anzahlDetailwerte), 12u);
    // The count at byte 12 ends at 16, a multiple of 8, so the pointer follows without padding.
    EXPECT_EQ(offsetof(KernErgebnis, detailwerte), 16u);
    EXPECT_EQ(offsetof(KernErgebnis, brueckenblock), 32u);

    EXPECT_EQ(offsetof(FundamentGeometrie, hoehe), Wort(26));
    EXPECT_EQ(offsetof(FundamentGeometrie, sockelVorhanden), Wort(32));
    // sockelVorhanden is word 32 at byte 124; it ends at 128, which is already aligned for the
    // pointer.
    EXPECT_EQ(offsetof(FundamentGeometrie, sockel), 128u);

    EXPECT_EQ(offsetof(LastfallEintrag, lasten), 16u);
    EXPECT_EQ(sizeof(LastfallEintrag), 40u);  // padded to pointer alignment

    // Fields 1-2 ints, 3-7 pointers, 8 int, 9-13 pointers, ...
    EXPECT_EQ(offsetof(FundamentKontext, optionen), 8u);
    // Two ints fill bytes 0 to 7 and four pointers bytes 8 to 39, which puts the fifth pointer at
    // 40.
    EXPECT_EQ(offsetof(FundamentKontext, geometrie), 40u);
    EXPECT_EQ(offsetof(FundamentKontext, anzahlStuetzen), 48u);
    // The int at 48 ends at 52, so four bytes of padding bring the next pointer to 56.
    EXPECT_EQ(offsetof(FundamentKontext, stuetzen), 56u);
    // These comparisons fix only the order of the members, not their distance.
    EXPECT_LT(offsetof(FundamentKontext, lastfaelle1), offsetof(FundamentKontext, anzahlLastfaelle2));
    EXPECT_LT(offsetof(FundamentKontext, reserviert26), offsetof(FundamentKontext, vorbemessung));
    // The reserved blocks are measured in 4-byte words: 11 words are 44 bytes, 41 words are 164.
    EXPECT_EQ(sizeof(FundamentKontext::reserviert26) / 4, 11u);
    EXPECT_EQ(sizeof(FundamentKontext::reserviert38) / 4, 41u);

    EXPECT_EQ(offsetof(DurchArbeit, lastfaktor), Wort(6));
    EXPECT_EQ(offsetof(DurchArbeit, geometrie), 24u);
    EXPECT_LT(offsetof(DurchArbeit, schnitt1Stufe3), offsetof(DurchArbeit, oeffnungsDaten));
    EXPECT_LT(offsetof(DurchArbeit, oeffnungsDaten), offsetof(DurchArbeit, schnitt2Stufe1));

    EXPECT_EQ(offsetof(DehaDaten, schubgrenze), Wort(9));
    EXPECT_EQ(offsetof(DehaDaten, randY2), Wort(14));
    // randY2 is word 14 at byte 52, so the pointer starts right behind it at 56.
    EXPECT_EQ(offsetof(DehaDaten, beton), 56u);
}

// Three records come from a single request, so one block is open until KernFree. Freeing null must
// leave the count at 0 rather than push it below.
TEST(KernAllocator, NullGefuelltAuchVonEinemFremdenAllocator) {
    ZaehlAllocator z;
    auto* s = KernNeu<DurchStufe>(3);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i].bewehrungX, 0.0f);
        EXPECT_EQ(s[i].tauR, 0.0f);
    }
    EXPECT_EQ(ZaehlAllocator::offen(), 1);
    KernFree(s);
    KernFree(nullptr);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

// Empty and overflowing requests must be turned down before the allocator is called, hence the
// count of 0. With a 64-bit size_t, SIZE_MAX / 2 * 4 wraps to SIZE_MAX - 3, so the product alone
// would not reveal the overflow.
TEST(KernAllocator, LeereUndUeberlaufendeAnforderungen) {
    ZaehlAllocator z;
    EXPECT_EQ(KernAlloc(0, 4), nullptr);
    EXPECT_EQ(KernAlloc(4, 0), nullptr);
    EXPECT_EQ(KernAlloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(ZaehlAllocator::anfragen(), 0);
}

TEST(KernAllocator, ErsetzenUndZurueck) {
    {
        // The argument makes the first request fail. The inner scope matters: leaving it destroys
        // z, which puts the previous allocator back for the request below.
        ZaehlAllocator z(1);
        EXPECT_EQ(KernAlloc(1, 8), nullptr);
    }
    // The run time's allocator is back.
    void* p = KernAlloc(1, 8);
    EXPECT_NE(p, nullptr);
    KernFree(p);
}

TEST(KernAllocator, EinWiederAusgegebenerBlockIstNullGefuellt) {
    // The standard allocator hands freed blocks out again: never with old values, and a
    // block of one allocator may be given back while the other is set.
    for (std::size_t bytes : {8u, 200u, 5000u}) {
        auto* a = static_cast<unsigned char*>(KernAlloc(1, bytes));
        ASSERT_NE(a, nullptr);
        // A non-zero pattern makes any byte left over from the first use visible in the check of
        // b.
        std::memset(a, 0x5A, bytes);
        KernFree(a);
        auto* b = static_cast<unsigned char*>(KernAlloc(1, bytes));
        ASSERT_NE(b, nullptr);
        for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(b[i], 0) << bytes << " byte " << i;
        // From here z is the set allocator, while b still comes from the standard one and is freed
        // under z.
        ZaehlAllocator z;
        KernFree(b);
        void* c = KernAlloc(1, bytes);
        ASSERT_NE(c, nullptr);
        // The opposite case: c was requested under z and is freed after the standard allocator is
        // set again. z itself lives until the end of the loop pass.
        SetzeKernAllocator({});
        KernFree(c);
    }
}

}  // namespace
}  // namespace orv::kernel::test
