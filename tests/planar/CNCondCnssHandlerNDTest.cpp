// tests/planar/CNCondCnssHandlerNDTest.cpp
#include "planar/CNCondCnssHandlerND.h"

#include "network/cnContext.h"
#include "planar/netDescr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A description whose holds() the test sets; it prints its name.
class FakeDescr : public netDescr {
public:
    // The base class gets a null pointer, so a fake needs nothing but a name. Since holds defaults
    // to true, descriptions that are only switched, never tested, can be built from the name
    // alone.
    explicit FakeDescr(std::string name, bool holds = true)
        : netDescr(nullptr), name_(std::move(name)), holds_(holds)
    {
    }
    // The newline ends the line begun by the handler's "deactivate: " or "reactivate: " prefix.
    // The exact output comparisons and linesOf rely on one line per switched description.
    void printTo(FILE* file) const override { std::fprintf(file, "%s\n", name_.c_str()); }
    int build() override { return 1; }
    bool uses(const CSTransfObj*) const override { return false; }
    bool holds() const override { return holds_; }

    std::string name_;
    // Public so that a test can flip the condition between two evaluations of the same handler.
    bool holds_;
};

// Counts its own deletions, to see which operations delete entries.
class CountedEntry : public cn_condCnssEntryND {
public:
    // No negation flags are passed, so any condition given here counts as plain. The counter
    // behind the deletions pointer must outlive the entry, because the destructor writes to it.
    CountedEntry(const std::vector<netDescr*>& ifs, const std::vector<netDescr*>& thens, int* deletions)
        : cn_condCnssEntryND("counted", ifs, {}, thens, nullptr), deletions_(deletions)
    {
    }
    // The override compiles only while the base destructor is virtual. That is also what lets a
    // delete through a cn_condCnssEntryND pointer reach this counter.
    ~CountedEntry() override { ++*deletions_; }

private:
    int* deletions_;
};

// The entry is allocated on the heap because the handler it is pushed to takes ownership and
// deletes it. The descriptions stay with the caller. Without a context no state trace is expected
// in the output.
cn_condCnssEntryND* entry(const std::vector<netDescr*>& ifs, const std::vector<int>& negations,
                          const std::vector<netDescr*>& thens, cnContext* context = nullptr)
{
    return new cn_condCnssEntryND("entry", ifs, negations, thens, context);
}

// Standard output and standard error of `body`, in the order they were written.
template <class Body>
std::string captured(Body body)
{
    // Text still buffered from before the call has to go out now. Otherwise it would be flushed
    // into the temporary file and show up as output of the body.
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* file = std::tmpfile();
    // These duplicates keep the real output and error streams reachable while descriptors 1 and 2
    // point at the file.
    int savedOut = dup(1);
    int savedErr = dup(2);
    // Both descriptors refer to the same open file and so share one write position. Output from
    // one stream therefore follows that of the other instead of overwriting it.
    dup2(fileno(file), 1);
    dup2(fileno(file), 2);
    body();
    // The body's buffered text must reach the file before the descriptors are restored; flushed
    // later, it would land on the real output and be missing from the result.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    // Tests call this helper repeatedly, so the duplicates are closed to keep descriptors from
    // piling up.
    close(savedOut);
    close(savedErr);
    std::string text;
    // The writes left the shared position at the end of the file, so reading has to start over
    // from the beginning.
    std::rewind(file);
    // The variable is an int because EOF must stay distinct from every possible byte value.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += char(c);
    std::fclose(file);
    return text;
}

// A newline ends a line rather than separating two, so "a\nb\n" gives two lines and no empty third
// one. Empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // For a last line without a newline, end becomes the text size and start then moves one
        // past it, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// ---- the entry --------------------------------------------------------------------------------

TEST(cn_condCnssEntryND, NameIsCopiedAndNullOrEmptyMeansNone)
{
    // A writable array, so that the caller's buffer can be changed after construction. An entry
    // that kept only the pointer would then report "xate".
    char name[] = "gate";
    cn_condCnssEntryND named(name, {}, {}, {}, nullptr);
    name[0] = 'x';
    EXPECT_STREQ(named.name(), "gate");
    EXPECT_EQ(cn_condCnssEntryND(nullptr, {}, {}, {}, nullptr).name(), nullptr);
    // An empty name is reported as null, just like a missing one, so a caller can tell whether
    // there is a name by testing for null alone.
    EXPECT_EQ(cn_condCnssEntryND("", {}, {}, {}, nullptr).name(), nullptr);
}

struct NegationCase {
    const char* name;
    std::vector<bool> holds;     // holds() of condition i
    std::vector<int> negations;  // as the caller passes them, possibly shorter or longer
    bool expect;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const NegationCase& c, std::ostream* out) { *out << c.name; }
// In the row {false, false} with flags {1}, condition 0 is negated and does not hold, so it is
// met. Condition 1 has no flag, counts as plain and fails, so the whole entry fails. An empty
// condition list holds whatever flags come with it.
const NegationCase kNegationCases[] = {
    {"no_conditions_hold", {}, {1}, true},
    {"plain_conditions_all_hold", {true, true}, {0, 0}, true},
    {"plain_condition_fails", {true, false}, {0, 0}, false},
    {"negated_condition_that_does_not_hold", {false}, {1}, true},
    {"negated_condition_that_holds", {true}, {1}, false},
    {"any_nonzero_flag_negates", {false}, {7}, true},
    // A flag list shorter than the conditions used to be read past its end.
    {"missing_flags_read_as_plain_and_hold", {true, true}, {}, true},
    {"missing_flag_read_as_plain_and_fails", {false, false}, {1}, false},
    {"short_flag_list_second_plain_holds", {false, true}, {1}, true},
    {"extra_flags_are_ignored", {true}, {0, 1, 1}, true},
};

class NegationTest : public ::testing::TestWithParam<NegationCase> {};

TEST_P(NegationTest, ConditionsHoldWhenEachHoldsExactlyWhenNotNegated)
{
    const NegationCase& c = GetParam();
    // The entry takes raw pointers, so this vector keeps the conditions alive. It is declared
    // before the entry and is therefore destroyed after it.
    std::vector<std::unique_ptr<FakeDescr>> owned;
    std::vector<netDescr*> conditions;
    for (size_t i = 0; i < c.holds.size(); ++i) {
        owned.push_back(std::make_unique<FakeDescr>("C" + std::to_string(i), c.holds[i]));
        conditions.push_back(owned.back().get());
    }
    cn_condCnssEntryND e("e", conditions, c.negations, {}, nullptr);
    EXPECT_EQ(e.conditionsHold(), c.expect);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, NegationTest, ::testing::ValuesIn(kNegationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(cn_condCnssEntryND, StateTracePrintsEveryConditionWithItsMarks)
{
    // C1 must hold and does ('+', ' '); C2 must not hold but does ('-', '!'); so D is unwanted.
    cnContext context;
    // Switches the state trace on. The context is declared before the handler, so it outlives the
    // entry that was given its address.
    context.DBG_P_CCNS_STATE = 1;
    FakeDescr c1("C1", true), c2("C2", true), d("D");
    CNCondCnssHandlerND handler;
    handler.push(entry({&c1, &c2}, {0, 1}, {&d}, &context));
    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "\n-------------------\nCNIfConds\n"
                   "+  C1\n"
                   "- !C2\n"
                   "CNThenCnss\n"
                   "- D\n"
                   "deactivate: D\n");

    // C2 is negated, so once it stops holding its condition is met and both marks become '+'. The
    // first run left D off, which is why this run also prints the reactivate line.
    c2.holds_ = false;
    out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "\n-------------------\nCNIfConds\n+  C1\n+ !C2\nCNThenCnss\n+ D\nreactivate: D\n");
}

// ---- evaluateConditions -----------------------------------------------------------------------

TEST(CNCondCnssHandlerND, NoEntriesSwitchNothing)
{
    CNCondCnssHandlerND handler;
    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(handler.switchedOn(), 0);
    EXPECT_EQ(handler.switchedOff(), 0);
}

TEST(CNCondCnssHandlerND, NegatedConditionSwitchesTheDescriptionOffWhileItHoldsAndBackAfter)
{
    FakeDescr c("C", true), d("D");
    CNCondCnssHandlerND handler;
    handler.push(entry({&c}, {1}, {&d}));

    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "deactivate: D\n");
    EXPECT_EQ(d.isActive(), 0);
    EXPECT_EQ(handler.switchedOff(), 1);
    EXPECT_EQ(handler.switchedOn(), 0);

    // Still unwanted and already off: nothing to do.
    out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "");
    // The value is back to 0 although D is still off, so it describes the latest evaluation and
    // does not add up over several.
    EXPECT_EQ(handler.switchedOff(), 0);

    c.holds_ = false;
    out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "reactivate: D\n");
    EXPECT_EQ(d.isActive(), 1);
    EXPECT_EQ(handler.switchedOn(), 1);
    EXPECT_EQ(handler.switchedOff(), 0);
}

TEST(CNCondCnssHandlerND, EntryWithoutConditionsReactivatesItsDescriptions)
{
    FakeDescr d("D");
    // D starts inactive so that a switch can be seen. An empty condition list always holds, which
    // makes D wanted.
    d.deactivate();
    CNCondCnssHandlerND handler;
    handler.push(entry({}, {}, {&d}));
    captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(d.isActive(), 1);
    EXPECT_EQ(handler.switchedOn(), 1);
}

struct TwoEntryCase {
    const char* name;
    bool holdingFirst;
    bool startActive;
    // Is 1 only when D starts inactive, since switching on a description that is already active
    // does not count.
    int expectOn;
};
void PrintTo(const TwoEntryCase& c, std::ostream* out) { *out << c.name; }
const TwoEntryCase kTwoEntryCases[] = {
    {"holding_first_already_active", true, true, 0},
    {"failing_first_already_active", false, true, 0},
    {"holding_first_inactive", true, false, 1},
    {"failing_first_inactive", false, false, 1},
};

class TwoEntryTest : public ::testing::TestWithParam<TwoEntryCase> {};

// One holding entry outweighs any failing one for the same description. A failing entry therefore
// cannot switch D off on the spot: with the failing entry first, D would go off and on again, and
// switchedOff() would not stay 0.
TEST_P(TwoEntryTest, DescriptionWantedByOneEntryStaysActiveInEitherOrder)
{
    const TwoEntryCase& c = GetParam();
    FakeDescr yes("yes", true), no("no", false), d("D");
    if (!c.startActive)
        d.deactivate();
    CNCondCnssHandlerND handler;
    cn_condCnssEntryND* holding = entry({&yes}, {0}, {&d});
    cn_condCnssEntryND* failing = entry({&no}, {0}, {&d});
    handler.push(c.holdingFirst ? holding : failing);
    handler.push(c.holdingFirst ? failing : holding);
    captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(d.isActive(), 1);
    EXPECT_EQ(handler.switchedOn(), c.expectOn);
    EXPECT_EQ(handler.switchedOff(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoEntryTest, ::testing::ValuesIn(kTwoEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNCondCnssHandlerND, FailingEntryLeavesAnInactiveDescriptionAlone)
{
    FakeDescr no("no", false), d("D");
    d.deactivate();
    CNCondCnssHandlerND handler;
    handler.push(entry({&no}, {0}, {&d}));
    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(d.isActive(), 0);
    EXPECT_EQ(handler.switchedOn(), 0);
    EXPECT_EQ(handler.switchedOff(), 0);
}

TEST(CNCondCnssHandlerND, EveryUnwantedDescriptionIsDeactivatedOnce)
{
    // D2 is listed twice by the failing entry and once more by a second failing one.
    FakeDescr no("no", false), d1("D1"), d2("D2"), d3("D3");
    CNCondCnssHandlerND handler;
    // The two entries mention descriptions five times in total, yet only three lines may come out,
    // one for each distinct description.
    handler.push(entry({&no}, {0}, {&d1, &d2, &d2}));
    handler.push(entry({&no}, {0}, {&d2, &d3}));
    std::vector<std::string> lines = linesOf(captured([&] { handler.evaluateConditions(); }));
    // The order follows the descriptions' addresses: compare as a set.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"deactivate: D1", "deactivate: D2", "deactivate: D3"}));
    EXPECT_EQ(d1.isActive() + d2.isActive() + d3.isActive(), 0);
    // Three descriptions were switched off and the value is still 1, so it tells whether anything
    // was switched off, not how many.
    EXPECT_EQ(handler.switchedOff(), 1);
}

TEST(CNCondCnssHandlerND, DescriptionsWhoseAddressesShareTheLow32BitsKeepTheirOwnMarks)
{
    // Two descriptions exactly 2^32 bytes apart. A mark keyed by 32 bits of the address would
    // let the holding entry's mark for A keep B active too.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // The extra page makes room for the second object, which starts exactly 2^32 bytes after the
    // base.
    const size_t span = (size_t(1) << 32) + page;
    // With PROT_NONE and MAP_NORESERVE this claims address space only. Just the two pages that
    // hold objects are made accessible below.
    void* region = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED)
        GTEST_SKIP() << "cannot reserve 4 GiB of address space";
    char* base = static_cast<char*>(region);
    ASSERT_EQ(mprotect(base, page, PROT_READ | PROT_WRITE), 0);
    ASSERT_EQ(mprotect(base + (size_t(1) << 32), page, PROT_READ | PROT_WRITE), 0);
    // Both objects are placed by hand because ordinary allocation could not guarantee the distance
    // between them. The assertion after them confirms that their low 32 address bits agree.
    auto* a = new (base) FakeDescr("A");
    auto* b = new (base + (size_t(1) << 32)) FakeDescr("B");
    ASSERT_EQ(std::uint32_t(reinterpret_cast<std::uintptr_t>(a)),
              std::uint32_t(reinterpret_cast<std::uintptr_t>(b)));
    FakeDescr no("no", false);
    {
        // The inner scope destroys the handler and its entries while A and B still exist and their
        // pages are still mapped.
        CNCondCnssHandlerND handler;
        handler.push(entry({}, {}, {a}));
        handler.push(entry({&no}, {0}, {b}));
        std::string out = captured([&] { handler.evaluateConditions(); });
        EXPECT_EQ(out, "deactivate: B\n");
        EXPECT_EQ(a->isActive(), 1);
        EXPECT_EQ(b->isActive(), 0);
    }
    // Objects built with placement new need explicit destructor calls, and these must run before
    // the memory is unmapped.
    a->~FakeDescr();
    b->~FakeDescr();
    munmap(region, span);
}

TEST(CNCondCnssHandlerND, HoldsMoreThanAHundredEntries)
{
    // The entry array used to be fixed at 100.
    const int kEntries = 250;
    FakeDescr no("no", false);
    // Growing the vector moves only the smart pointers. The descriptions keep their addresses,
    // which the entries already hold.
    std::vector<std::unique_ptr<FakeDescr>> ds;
    CNCondCnssHandlerND handler;
    for (int i = 0; i < kEntries; ++i) {
        ds.push_back(std::make_unique<FakeDescr>("D" + std::to_string(i)));
        handler.push(entry({&no}, {0}, {ds.back().get()}));
    }
    ASSERT_EQ(handler.count(), kEntries);
    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(linesOf(out).size(), size_t(kEntries));
    for (const auto& d : ds)
        EXPECT_EQ(d->isActive(), 0) << d->name_;
    EXPECT_EQ(handler.entryAt(kEntries - 1)->thenDescriptions()[0], ds.back().get());
}

// ---- removal ----------------------------------------------------------------------------------

TEST(CNCondCnssHandlerND, RemoveAtMovesTheLastEntryIntoThePlaceAndDeletesTheRemovedOne)
{
    int deletions = 0;
    FakeDescr d("D");
    CNCondCnssHandlerND handler;
    // These pointers serve for identity checks only. Once removeAt(0) has run, entries[0] points
    // to a deleted object and is not used again.
    cn_condCnssEntryND* entries[3];
    for (auto*& e : entries) {
        e = new CountedEntry({}, {&d}, &deletions);
        handler.push(e);
    }
    handler.push(nullptr);   // ignored
    ASSERT_EQ(handler.count(), 3);

    // The indexes lie just below the range, exactly at the count and far beyond it. Such calls
    // must neither remove nor delete anything.
    for (int index : {-1, 3, 100})
        handler.removeAt(index);
    EXPECT_EQ(handler.count(), 3);
    EXPECT_EQ(deletions, 0);

    // The list e0, e1, e2 becomes e2, e1. Removal does not keep the order, so code that removes
    // while scanning has to look at the same index again.
    handler.removeAt(0);
    EXPECT_EQ(deletions, 1);
    ASSERT_EQ(handler.count(), 2);
    EXPECT_EQ(handler.entryAt(0), entries[2]);
    EXPECT_EQ(handler.entryAt(1), entries[1]);

    handler.clearPending();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(handler.count(), 0);
}

TEST(CNCondCnssHandlerND, DestructorDeletesTheEntriesButNotTheDescriptions)
{
    int deletions = 0;
    FakeDescr d("D");
    {
        CNCondCnssHandlerND handler;
        handler.push(new CountedEntry({}, {&d}, &deletions));
        handler.push(new CountedEntry({}, {&d}, &deletions));
    }
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(d.isActive(), 1);
}

TEST(CNCondCnssHandlerND, RemovingTheOnlyThenDescriptionDeletesTheEntry)
{
    FakeDescr c("C"), d("D"), other("other");
    CNCondCnssHandlerND handler;
    // D is the only description this entry switches, so taking out both mentions leaves nothing to
    // rule and the entry goes. The next entry keeps "other" and stays, with its conditions
    // untouched.
    handler.push(entry({&c}, {0}, {&d, &d}));   // listed twice: both go
    handler.push(entry({&c}, {0}, {&d, &other}));
    handler.removeUsing(&d);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.entryAt(0)->thenDescriptions(), std::vector<netDescr*>{&other});
    EXPECT_EQ(handler.entryAt(0)->ifConditions(), std::vector<netDescr*>{&c});
}

TEST(CNCondCnssHandlerND, RemovingAnIfConditionDeletesEveryEntryTestingIt)
{
    // Entries 0, 1 and 3 test C (entry 0 among other conditions); removing entry 0 moves entry 3
    // into its place, which must be examined too.
    FakeDescr c("C"), e("E"), d("D"), keep("keep");
    CNCondCnssHandlerND handler;
    // C is negated here and stands second. Neither matters: an entry that tests a removed
    // description is deleted as a whole, not kept with fewer conditions.
    handler.push(entry({&e, &c}, {0, 1}, {&d}));
    handler.push(entry({&c}, {0}, {&d}));
    handler.push(entry({&e}, {0}, {&keep}));
    handler.push(entry({&c}, {0}, {&d}));
    handler.removeUsing(&c);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.entryAt(0)->thenDescriptions(), std::vector<netDescr*>{&keep});
}

TEST(CNCondCnssHandlerND, RemovingAnUnusedDescriptionChangesNothing)
{
    FakeDescr c("C"), d("D"), stranger("stranger");
    CNCondCnssHandlerND handler;
    handler.push(entry({&c}, {0}, {&d}));
    handler.removeUsing(&stranger);
    // Null is accepted and matches no entry.
    handler.removeUsing(nullptr);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.entryAt(0)->thenDescriptions(), std::vector<netDescr*>{&d});
}

TEST(CNCondCnssHandlerND, RemovingAConditionReactivatesTheDescriptionsItsEntrySwitchedOff)
{
    // Deleting the entry used to leave D1 and D2 off for good: no entry was left to switch them on.
    FakeDescr c("C", false), d1("D1"), d2("D2"), d3("D3");
    CNCondCnssHandlerND handler;
    handler.push(entry({&c}, {0}, {&d1, &d2, &d3}));
    // C does not hold, so this run switches off all three descriptions and sets up the state that
    // the removal has to undo.
    captured([&] { handler.evaluateConditions(); });
    ASSERT_EQ(d1.isActive() + d2.isActive() + d3.isActive(), 0);
    d3.activate();   // switched back by someone else: stays as it is

    std::string out = captured([&] { handler.removeUsing(&c); });
    EXPECT_EQ(handler.count(), 0);
    // D3 gets no line because it is already active. D1 and D2 appear in the order of the entry's
    // then-list, so no sorting is needed here.
    EXPECT_EQ(out, "reactivate: D1\nreactivate: D2\n");
    EXPECT_EQ(d1.isActive() + d2.isActive() + d3.isActive(), 3);
}

TEST(CNCondCnssHandlerND, DescriptionReactivatedByARemovalIsSwitchedOffAgainByAnotherEntry)
{
    FakeDescr c("C", false), e("E", false), d("D"), free("free");
    CNCondCnssHandlerND handler;
    handler.push(entry({&c}, {0}, {&d, &free}));
    handler.push(entry({&e}, {0}, {&d}));
    captured([&] { handler.evaluateConditions(); });
    ASSERT_EQ(d.isActive(), 0);

    captured([&] { handler.removeUsing(&c); });
    // The removal switches D on without regard to the second entry, whose condition E still fails.
    // D stays on only until the next evaluation.
    EXPECT_EQ(d.isActive(), 1);
    EXPECT_EQ(free.isActive(), 1);

    std::string out = captured([&] { handler.evaluateConditions(); });
    EXPECT_EQ(out, "deactivate: D\n");
    EXPECT_EQ(d.isActive(), 0);
    EXPECT_EQ(free.isActive(), 1);   // no entry rules it any more
    EXPECT_EQ(handler.switchedOff(), 1);
}

// removeUsing passes over descriptions no entry names; one still named after entries were
// deleted, edited or cleared must still be found.
TEST(CNCondCnssHandlerND, DescriptionStillNamedIsFoundAfterOtherEntriesWent)
{
    FakeDescr c("C"), e("E"), d("D"), x("X");
    CNCondCnssHandlerND handler;
    handler.push(entry({&d}, {0}, {&d, &x}));   // D tested and switched by one entry
    handler.push(entry({&c}, {0}, {&d, &x}));
    handler.push(entry({&e}, {0}, {&d}));
    // The last entry moves to index 0, leaving the one that tests E and the one that tests C. D is
    // still named by both.
    handler.removeAt(0);
    handler.removeUsing(&c);   // deletes the entry that named D among its then-descriptions
    ASSERT_EQ(handler.count(), 1);
    // D is the only then-description of the remaining entry, so removing it must find and delete
    // that entry.
    handler.removeUsing(&d);
    EXPECT_EQ(handler.count(), 0);

    handler.push(entry({&c}, {0}, {&d, &x}));
    handler.push(entry({&e}, {0}, {&d, &x}));
    // X keeps both then-lists from becoming empty. Removing X afterwards empties them, and both
    // entries go.
    handler.removeUsing(&d);   // out of both then-lists, both entries stay
    ASSERT_EQ(handler.count(), 2);
    handler.removeUsing(&x);
    EXPECT_EQ(handler.count(), 0);

    handler.push(entry({&c}, {0}, {&x}));
    handler.clearPending();
    // X is named again after clearPending dropped the entry that named it before, so the removal
    // must find this new mention.
    handler.push(entry({&e}, {0}, {&x}));
    handler.removeUsing(&x);
    EXPECT_EQ(handler.count(), 0);
}
