// tests/planar/cn2_dictEntryTest.cpp
#include "planar/cn2_dictEntry.h"

#include "planar/CN2D_dictionary.h"
#include "planar/normAngle.h"
#include "tests/planar/TransferTestObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace planar_test;

namespace {

// Angles and distances are copied, not computed, except the reversal a ± pi.
constexpr double kExact = 1e-15;

// ---- findRep and line senses ------------------------------------------------------------------

// L2 joined L1 in the opposite sense, then L1 joined L0 in the same sense: L2 runs opposite to L0.
TEST(cn2_dictEntry, FindRepShortensThePathAndKeepsTheSenseParity)
{
    TestLine t0("L0", 2.0, 0.5), t1("L1", 0.0, 0.0), t2("L2", 0.0, 0.0);
    cn2_lineDictEntry l0(&t0), l1(&t1), l2(&t2);
    // This order leaves a chain of two links, l2 to l1 to l0, so that findRep has a path to
    // shorten.
    EXPECT_EQ(l2.merge(&l1, 1), 1);
    EXPECT_EQ(l1.merge(&l0, 0), 1);
    EXPECT_EQ(l2.parent(), &l1);

    int sense = 0;
    // The sense is the parity of the opposite links on the way: 1 and 0 add up to 1. Afterwards l2
    // hangs straight from l0, and its stored sense must be that of the whole path, or a later
    // write-back would lose the reversal.
    EXPECT_EQ(l2.findRep(&sense), &l0);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(l2.parent(), &l0);   // shortened
    EXPECT_EQ(l2.sense(), 1);

    // d := −d, a := a − pi for a > 0.
    EXPECT_EQ(l2.writeBack(), 1);
    // Reversed, the distance 2 becomes -2 and the angle 0.5 becomes 0.5 - pi, about -2.64. l1
    // joined in the same sense, so further down it takes 2 and 0.5 unchanged.
    EXPECT_NEAR(t2.getDistance(), -2.0, kExact);
    EXPECT_NEAR(t2.getAngle(), 0.5 - kPi, kExact);
    EXPECT_EQ(l1.writeBack(), 1);
    EXPECT_NEAR(t1.getDistance(), 2.0, kExact);
    EXPECT_NEAR(t1.getAngle(), 0.5, kExact);
}

TEST(cn2_dictEntry, ReversedWriteBackOfANonPositiveAngleAddsPi)
{
    TestLine t0("L0", 1.0, -0.5), t1("L1", 0.0, 0.0);
    cn2_lineDictEntry l0(&t0), l1(&t1);
    l1.merge(&l0, 1);
    // From -0.5 the added half turn leads to about 2.64; subtracting it would give about -3.64,
    // which is below -pi.
    EXPECT_EQ(l1.writeBack(), 1);
    EXPECT_NEAR(t1.getDistance(), -1.0, kExact);
    EXPECT_NEAR(t1.getAngle(), -0.5 + kPi, kExact);
}

TEST(cn2_dictEntry, TwoOppositeLinksCancel)
{
    TestLine t0("L0", 1.0, 0.25), t1("L1", 0.0, 0.0), t2("L2", 0.0, 0.0);
    cn2_lineDictEntry l0(&t0), l1(&t1), l2(&t2);
    l2.merge(&l1, 1);
    l1.merge(&l0, 1);
    int sense = 0;
    // Two opposite links make an even count, so the sense is 0 and the write-back copies distance
    // and angle unchanged.
    EXPECT_EQ(l2.findRep(&sense), &l0);
    EXPECT_EQ(sense, 0);
    l2.writeBack();
    EXPECT_NEAR(t2.getDistance(), 1.0, kExact);
    EXPECT_NEAR(t2.getAngle(), 0.25, kExact);
}

// An entry with no parent is its own representative: findRep returns it with sense 0, and
// writeBack returns 0 and leaves the value alone. The base entry does the same for an object of no
// particular kind.
TEST(cn2_dictEntry, RepresentativeWritesNothing)
{
    TestParam a("a", 3.0);
    cn2_paramDictEntry entry(&a);
    int sense = 0;
    EXPECT_EQ(entry.findRep(&sense), &entry);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(entry.writeBack(), 0);
    EXPECT_EQ(a.getValue(), 3.0);

    CSTransfObj feature;
    cn2_dictEntry base(&feature);
    EXPECT_EQ(base.writeBack(), 0);
    EXPECT_EQ(base.repTransfer(), &feature);
}

// ---- merges -----------------------------------------------------------------------------------

TEST(cn2_dictEntry, FixedParameterStaysRepresentativeEitherWay)
{
    TestParam freeA("a", 1.0), fixedB("b", 2.0, CSTO_fixed);
    cn2_paramDictEntry a(&freeA), b(&fixedB);
    EXPECT_EQ(a.merge(&b), 1);
    EXPECT_EQ(a.repEntry(), &b);
    EXPECT_EQ(a.writeBack(), 1);
    EXPECT_EQ(freeA.getValue(), 2.0);

    TestParam fixedC("c", 5.0, CSTO_fixed), freeD("d", 1.0);
    cn2_paramDictEntry c(&fixedC), d(&freeD);
    // Called on the fixed entry, merge turns the link round so that d hangs from c. Joining the
    // argument as two free entries do would let the free value 1 stand for the fixed 5.
    EXPECT_EQ(c.merge(&d), 1);
    EXPECT_EQ(d.repEntry(), &c);
    EXPECT_EQ(c.repEntry(), &c);
    EXPECT_EQ(d.repTransfer(), &fixedC);
}

TEST(cn2_dictEntry, TwoFreeParametersJoinTheOther)
{
    TestParam freeA("a", 1.0), freeB("b", 2.0);
    cn2_paramDictEntry a(&freeA), b(&freeB);
    // With neither side fixed, the entry that merge is called on joins its argument, so the
    // argument's value is the one a write-back spreads.
    EXPECT_EQ(a.merge(&b), 1);
    EXPECT_EQ(a.parent(), &b);
}

TEST(cn2_dictEntry, FixedParametersWithDifferentValuesAreRefusedWithAWarning)
{
    // A frozen parameter counts as fixed here, both for the refusal and in the message. A refusal
    // leaves both entries without a parent, so a can still merge with an equal value afterwards.
    TestParam alpha("alpha", 1.5, CSTO_fixed), beta("beta", 2.0, CSTO_frozen);
    cn2_paramDictEntry a(&alpha), b(&beta);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(a.merge(&b), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "inconsist. overcns parameter alpha (fixed 1.500000) AND beta (fixed 2.000000) -> "
              "will ignore equality constraint!\n");
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), nullptr);

    TestParam same("same", 1.5, CSTO_fixed);
    cn2_paramDictEntry s(&same);
    EXPECT_EQ(a.merge(&s), 1);
    EXPECT_EQ(a.parent(), &s);
}

TEST(cn2_dictEntry, FixedPointsMergeOnlyAtOnePosition)
{
    TestPoint p("P", 0.0, 0.0, CSTO_fixed), q("Q", 0.0, 0.0, CSTO_fixed), r("R", 1.0, 0.0, CSTO_fixed);
    cn2_pointDictEntry ep(&p), eq(&q), er(&r);
    EXPECT_EQ(ep.merge(&eq), 1);
    EXPECT_EQ(ep.repEntry(), &eq);

    ::testing::internal::CaptureStdout();
    // eq already represents ep at (0, 0), and er is at (1, 0). The refusal must leave eq as
    // representative, or P would be tied to R through it.
    EXPECT_EQ(eq.merge(&er), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "inconsist. overcns fixed points Q (0.000000, 0.000000) AND R (1.000000, 0.000000) -> "
              "will ignore equality constraint!\n");
    EXPECT_EQ(er.parent(), nullptr);
    EXPECT_EQ(eq.parent(), nullptr);
}

TEST(cn2_dictEntry, UnnamedObjectsInAWarningPrintAsQuestionMarks)
{
    TestPoint p(nullptr, 0.0, 0.0, CSTO_fixed), q(nullptr, 1.0, 2.0, CSTO_fixed);
    cn2_pointDictEntry ep(&p), eq(&q);
    ::testing::internal::CaptureStdout();
    ep.merge(&eq);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "inconsist. overcns fixed points ??? (0.000000, 0.000000) AND ??? (1.000000, 2.000000) "
              "-> will ignore equality constraint!\n");
}

// Two fixed lines through the origin along +x and along −x are one line run opposite ways.
TEST(cn2_dictEntry, OppositeFixedLinesThroughTheOriginMergeOnlyWithSenseOne)
{
    // At distance 0 a reversal changes only the angle, here from 0 to pi. The sense passed to
    // merge selects the comparison: the lines as they stand for 0, one of them reversed for 1.
    TestLine a("A", 0.0, 0.0, CSTO_fixed), b("B", 0.0, kPi, CSTO_fixed);
    cn2_lineDictEntry ea(&a), eb(&b);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ea.merge(&eb, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "inconsist. overcns line A (fix) AND B (fix) -> will ignore equality constraint!\n");
    EXPECT_EQ(ea.parent(), nullptr);
    EXPECT_EQ(ea.merge(&eb, 1), 1);
    EXPECT_EQ(ea.parent(), &eb);
    EXPECT_EQ(ea.sense(), 1);
}

// Regression: reversing (d, a) gives (−d, a + pi); the same line off the origin was refused
// because the reversed distance was compared without its sign change.
TEST(cn2_dictEntry, OppositeFixedLinesOffTheOriginMergeWithSenseOne)
{
    TestLine a("A", 1.0, 0.0, CSTO_fixed), b("B", -1.0, kPi, CSTO_fixed);
    cn2_lineDictEntry ea(&a), eb(&b);
    EXPECT_EQ(ea.merge(&eb, 1), 1);

    // Reversing (1, 0) gives (-1, pi). The line b above is exactly that, while d has distance 1 at
    // the same angle, so the distances differ by 2 and the merge is refused.
    TestLine c("C", 1.0, 0.0, CSTO_fixed), d("D", 1.0, kPi, CSTO_fixed);   // parallel, 2 apart
    cn2_lineDictEntry ec(&c), ed(&d);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ec.merge(&ed, 1), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "inconsist. overcns line C (fix) AND D (fix) -> will ignore opposite equality "
              "constraint!\n");
}

// Both fixed at 1: they merge; a solve moving the representative cannot move the frozen one.
TEST(cn2_dictEntry, FrozenTargetIgnoresWriteBack)
{
    TestParam frozen("f", 1.0, CSTO_frozen), fixed("g", 1.0, CSTO_fixed);
    cn2_paramDictEntry ef(&frozen), eg(&fixed);
    EXPECT_EQ(ef.merge(&eg), 1);
    fixed.set(4.0);
    // The result 1 says that the entry has a representative, not that the value changed: the
    // frozen target keeps 1 although the representative now holds 4.
    EXPECT_EQ(ef.writeBack(), 1);
    EXPECT_EQ(frozen.getValue(), 1.0);
}

TEST(cn2_dictEntry, PointWriteBackCopiesTheRepresentative)
{
    TestPoint p("p", 0.0, 0.0), q("q", 3.0, -4.0, CSTO_fixed);
    cn2_pointDictEntry ep(&p), eq(&q);
    ep.merge(&eq);
    EXPECT_EQ(ep.writeBack(), 1);
    EXPECT_EQ(p.getX(), 3.0);
    EXPECT_EQ(p.getY(), -4.0);
}

// ---- keys and the dictionary ------------------------------------------------------------------

constexpr std::uintptr_t kLow = 0x1234560;
constexpr std::uintptr_t kHighBit = std::uintptr_t(1) << 40;

TEST(CN2D_dictionary, WordKeysDifferingOnlyAboveBit31DoNotCollide)
{
    static_assert(sizeof(std::uintptr_t) == 8, "the address keys are tested on 64-bit builds");
    // The three keys agree in their low 32 bits, so a key cut to 32 bits would fold them into one
    // entry holding 3, the last value written.
    PatriciaTree<WordKey, int> tree;
    *tree.findOrInsert(kLow) = 1;
    *tree.findOrInsert(kLow | kHighBit) = 2;
    *tree.findOrInsert(kLow | (std::uintptr_t(1) << 32)) = 3;
    EXPECT_EQ(tree.count(), 3u);
    EXPECT_EQ(tree.find(kLow)->value, 1);
    EXPECT_EQ(tree.find(kLow | kHighBit)->value, 2);
    EXPECT_EQ(tree.find(kLow | (std::uintptr_t(1) << 32))->value, 3);
}

TEST(CN2D_dictionary, AnObjectAtAnAddressDifferingAboveBit31FindsNoEntry)
{
    CN2D_dictionary dictionary;
    TestPoint p("p", 0.0, 0.0);
    cn2_pointDictEntry* entry = dictionary.pointEntry(&p);
    // pointEntry makes the entry on first use and returns the same one afterwards; find only looks
    // up and gives null when there is none.
    EXPECT_EQ(dictionary.find(&p), entry);
    EXPECT_EQ(dictionary.pointEntry(&p), entry);
    // Only the key is computed from this address; nothing reads through it.
    const auto* alias = reinterpret_cast<const CSTransfObj*>(wordKeyOf(&p) ^ kHighBit);
    EXPECT_EQ(dictionary.find(alias), nullptr);
}

TEST(CN2D_dictionary, EntryOfDispatchesByKind)
{
    CN2D_dictionary dictionary;
    TestPoint p("p", 0.0, 0.0);
    TestLine l("l", 0.0, 0.0);
    TestCircle c("c", 0.0, 0.0, 1.0);
    TestParam a("a", 0.0);
    CSTransfObj feature;
    EXPECT_NE(dynamic_cast<cn2_pointDictEntry*>(dictionary.entryOf(&p)), nullptr);
    EXPECT_NE(dynamic_cast<cn2_lineDictEntry*>(dictionary.entryOf(&l)), nullptr);
    EXPECT_NE(dynamic_cast<cn2_circleDictEntry*>(dictionary.entryOf(&c)), nullptr);
    EXPECT_NE(dynamic_cast<cn2_paramDictEntry*>(dictionary.entryOf(&a)), nullptr);
    cn2_dictEntry* base = dictionary.entryOf(&feature);
    // A derived entry would also pass a dynamic_cast to the base, so the exact type is compared to
    // show that the plain feature got no specialised entry.
    EXPECT_EQ(typeid(*base), typeid(cn2_dictEntry));
    EXPECT_EQ(dictionary.count(), 5u);
    dictionary.clear();
    EXPECT_EQ(dictionary.count(), 0u);
    EXPECT_EQ(dictionary.find(&p), nullptr);
}

TEST(CN2D_dictionary, ConstParamEntryKeepsAnExistingObjectButMarksIt)
{
    CN2D_dictionary dictionary;
    TestParam a("a", 1.0), b("b", 2.0);
    auto* fakeArg = reinterpret_cast<cn_object*>(&b);   // only stored, never used
    cn2_paramDictEntry* fresh = dictionary.constParamEntry(&a, fakeArg);
    EXPECT_EQ(fresh->netObject(), fakeArg);
    EXPECT_TRUE(fresh->managerMade());

    cn2_paramDictEntry* existing = dictionary.paramEntry(&b);
    EXPECT_FALSE(existing->managerMade());
    // An entry that already exists is returned as it is: the offered network object is not stored
    // and netObject stays null, yet the managerMade mark is still set.
    EXPECT_EQ(dictionary.constParamEntry(&b, fakeArg), existing);
    EXPECT_EQ(existing->netObject(), nullptr);
    EXPECT_TRUE(existing->managerMade());
}

TEST(CN2D_dictionary, CircleBindingsSurviveClearAndGoWithTheirElement)
{
    CN2D_dictionary dictionary;
    TestCircle circle("c", 0.0, 0.0, 1.0);
    TestPoint centre("m", 0.0, 0.0);
    TestParam radius("r", 1.0);
    // The bindings are made before any call asks for the circle's entry, and the dictionary keeps
    // them apart from the entries. An entry made later, even after clear, therefore picks them up
    // again.
    dictionary.bindMidPoint(&centre, &circle);
    dictionary.bindRadius(&radius, &circle);
    EXPECT_EQ(dictionary.circleEntry(&circle)->boundMidPoint(), &centre);

    dictionary.clear();
    cn2_circleDictEntry* remade = dictionary.circleEntry(&circle);
    EXPECT_EQ(remade->boundMidPoint(), &centre);
    EXPECT_EQ(remade->boundRadius(), &radius);

    // The mid point goes: the radius stays, in the map and in the standing entry.
    dictionary.forgetBindings(&centre);
    EXPECT_EQ(remade->boundMidPoint(), nullptr);
    EXPECT_EQ(remade->boundRadius(), &radius);
    EXPECT_EQ(dictionary.boundMidPoint(&circle), nullptr);

    // The circle goes: an object later made at its address inherits nothing.
    dictionary.forgetBindings(&circle);
    EXPECT_EQ(dictionary.boundRadius(&circle), nullptr);
    // Clearing removes the standing entry, so the next lookup must build a new one from the
    // bindings, which are now gone.
    dictionary.clear();
    cn2_circleDictEntry* again = dictionary.circleEntry(&circle);
    EXPECT_EQ(again->boundMidPoint(), nullptr);
    EXPECT_EQ(again->boundRadius(), nullptr);
}

TEST(CN2D_dictionary, WriteBackCopiesIntoEveryMergedObject)
{
    CN2D_dictionary dictionary;
    TestPoint a("a", 5.0, 6.0, CSTO_fixed), b("b", 0.0, 0.0), c("c", 0.0, 0.0);
    dictionary.pointEntry(&b)->merge(dictionary.pointEntry(&a));
    dictionary.pointEntry(&c)->merge(dictionary.pointEntry(&b));
    // b and c are written and counted; a, the representative, adds nothing. c was merged with b
    // and still gets a's position, because a write-back reads from the representative at the end
    // of the chain.
    EXPECT_EQ(dictionary.writeBack(), 2);
    EXPECT_EQ(c.getX(), 5.0);
    EXPECT_EQ(c.getY(), 6.0);
    EXPECT_EQ(b.getX(), 5.0);
}

}  // namespace
