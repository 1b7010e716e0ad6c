// tests/model/FixableObjectTest.cpp
//
// The "fixed" attribute: a strict read requires one of the four words, a lenient read never
// fails on it and keeps the flag it had; writing follows the status word only when strict.
#include "model/FixableObject.h"

#include "ComponentSpaceFixture.h"

using namespace VARNSDK;
using kelo::test::ComponentSpaceFixture;

namespace {

// Drives a FixableObject's "fixed" flag through reading, writing and printing. The reading cases
// come from a table that sets the flag and xmlReadError beforehand and states both afterwards,
// because the outcome depends on that earlier state as well as on the attribute. Writing is
// checked against xmlWriteError in the same way, first with a failure already recorded and then
// without.
class FixableObjectTest : public ComponentSpaceFixture {};

struct ReadFixedCase {
    const char* name;
    const char* attribute;   // the attribute text, or null for none
    bool lenient;
    bool flagBefore;
    int errorBefore;         // xmlReadError before the read
    int result;
    bool flagAfter;
};
// GoogleTest finds this overload through the struct's namespace and prints the row's name in
// messages instead of its raw bytes.
void PrintTo(const ReadFixedCase& c, std::ostream* out) { *out << c.name; }

// The three failing rows start with the flag true and end with it false: a strict read that fails
// clears the flag, even where the attribute says "true" but an earlier error stops the read. The
// words are case-sensitive, so "True" fails.
const ReadFixedCase kReadFixedCases[] = {
    {"strict_true", "true", false, false, 0, 0, true},
    {"strict_one", "1", false, false, 0, 0, true},
    {"strict_false", "false", false, true, 0, 0, false},
    {"strict_zero", "0", false, true, 0, 0, false},
    {"strict_missing_fails", nullptr, false, true, 0, 1, false},
    {"strict_other_word_fails", "True", false, true, 0, 1, false},
    {"strict_after_failure_is_skipped", "true", false, true, 1, 1, false},
    {"lenient_missing_keeps_flag", nullptr, true, true, 0, 0, true},
    {"lenient_other_word_keeps_flag", "yes", true, true, 0, 0, true},
    {"lenient_reads_a_valid_word", "0", true, true, 0, 0, false},
};

class ReadFixedTest : public FixableObjectTest, public ::testing::WithParamInterface<ReadFixedCase> {};

}  // namespace

TEST_P(ReadFixedTest, FollowsTheFourWordsAndTheStatusWord) {
    const ReadFixedCase& c = GetParam();
    const std::string text = c.attribute ? std::string("<Param fixed=\"") + c.attribute + "\"/>" : "<Param/>";
    DOMElement* element = parseText(text);
    ASSERT_NE(element, nullptr);
    FixableObject object(spaceRef(), "f");
    object.setFixed(c.flagBefore);
    // Set after parsing, so the earlier error meets readFixed alone.
    xmlReadError = c.errorBefore;
    EXPECT_EQ(object.readFixed(element, c.lenient), c.result);
    // The result and the status word are the same number, so one column serves for both.
    EXPECT_EQ(xmlReadError, c.result);
    EXPECT_EQ(object.isFixed(), c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadFixedTest, ::testing::ValuesIn(kReadFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixableObjectTest, StrictWriteStopsAtAnEarlierFailureLenientWriteDoesNot) {
    DOMElement* root = newOutputRoot();
    FixableObject object(spaceRef(), "f");
    object.setFixed(true);

    xmlWriteError = 1;
    EXPECT_EQ(object.writeFixed(root, false), 1);
    // "(none)" stands for an absent attribute: the strict call wrote nothing.
    EXPECT_EQ(attribute(root, "fixed"), "(none)");
    EXPECT_EQ(object.writeFixed(root, true), 1);   // written, the earlier failure stays
    EXPECT_EQ(attribute(root, "fixed"), "true");

    xmlWriteError = 0;
    object.setFixed(false);
    EXPECT_EQ(object.writeFixed(root, false), 0);
    EXPECT_EQ(attribute(root, "fixed"), "false");
}

TEST_F(FixableObjectTest, PrintEndsTheHeaderLine) {
    FixableObject object(spaceRef(), "f");
    testing::internal::CaptureStdout();
    object.print();
    object.setFixed(true);
    object.print();
    // The first print, not fixed, gives only the line end; the second puts "(fixed)" before it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n(fixed)\n");
}
