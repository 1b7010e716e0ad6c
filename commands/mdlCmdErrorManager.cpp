// commands/mdlCmdErrorManager.cpp
#include "commands/mdlCmdErrorManager.h"

#include <cstddef>

namespace {

// Codes 100 to 152; 101-103, 138 and 145-147 keep their texts though no command sets them.
const char* const kModelTexts[] = {
    "error reading point",
    "error reading line",
    "error reading circle",
    "error reading arc",
    "error reading x coordinate",
    "error reading y coordinate",
    "unknown point 1",
    "unknown point 2",
    "unknown bar",
    "error reading angle",
    "Already in shape mode!",
    "Must be in shape mode!",
    "error reading distance value",
    "error reading slope value",
    "error reading angle value",
    "error reading parameter value",
    "unknown line 1",
    "unknown line 2",
    "unknown circle 1",
    "unknown circle 2",
    "error reading radius",
    "error reading modifier",
    "error reading y-param. in lin.eq.",
    "error reading m-param. in lin.eq.",
    "error reading x-param. in lin.eq.",
    "error reading n-param. in lin.eq.",
    "error reading symbol in lin.eq.",
    "can't find keyword: CNThenCnss",
    "unknown condition ID",
    "unknown constraint ID",
    "no conditions defined",
    "no constraints defined",
    "error in definition of conditional constraint",
    // Latin-1 acute accent (0xB4), not an apostrophe: the text is written out as bytes.
    "can\xB4t connect these elements",
    "unknown parameter for path of point",
    "unknown type of file",
    "error reading parameter ID",
    "unexpected data after ID",
    "unknown action mode",
    "error reading s-param. in s=sin(a)",
    "error reading a-param. in s=sin(a)",
    "error reading c-param. in c=cos(a)",
    "error reading a-param. in c=cos(a)",
    "error reading u-param. in u=abs(s)",
    "error reading s-param. in u=abs(s)",
    "error reading t-param. in t=atan2(o,a)",
    "error reading o-param. in t=atan2(o,a)",
    "error reading a-param. in t=atan2(o,a)",
    "file name needed",
    "unknown wheel",
    "unknown action id",
    "Must be in contour mode!",
    "unknown point 3",
};

// Codes 160 to 171: failures that have no code of their own otherwise.
const char* const kRefusalTexts[] = {
    "side must be R or L",
    "object could not be created",
    "object refuses the change",
    "attribute value missing or refused",
    "unknown switch",
    "command not available",
    "drawing is not consistent",
    "animation would not end by itself",
    "can not optimize",
    "no force plan made",
    "drawing not wholly saved",
    "file could not be written",
};

// Codes 300 to 311, set by the definition of recorded plans.
const char* const kPlanTexts[] = {
    "bad ID",
    "unknown ID",
    "unknown type ID",
    "ID doesn't match the current plan",
    "stop the definition first",
    "start the definition first",
    "to few parameters",
    "unknown client ID",
    "unknown source object ID",
    "client is unknown in the solver",
    "source object is unknown in the solver",
    "bad plan",
};

// A text's place in the table is its code minus 100, so code 133 finds entry 33. A line dropped or
// added in the middle would shift the texts after it to wrong codes; this check stops the build
// then, though it can't notice two lines swapped.
static_assert(sizeof(kModelTexts) / sizeof(kModelTexts[0]) == 53, "codes 100 to 152");
static_assert(sizeof(kRefusalTexts) / sizeof(kRefusalTexts[0]) == 12, "codes 160 to 171");
// No enum name stands for the first of these codes: errorText passes 300 as a plain number, and
// the two must change together.
static_assert(sizeof(kPlanTexts) / sizeof(kPlanTexts[0]) == 12, "codes 300 to 311");

// Takes the table by reference to an array, so N is deduced from it and the range follows the
// table's length; as a plain pointer the length would be lost. Null means that the code lies
// outside this table.
template <std::size_t N>
const char* lookUp(const char* const (&texts)[N], int first, int code) {
    // N is unsigned, so the cast keeps the comparison in int. With first 160 and 12 texts, 160 to
    // 171 pass and give indexes 0 to 11.
    if (code < first || code >= first + static_cast<int>(N)) return nullptr;
    return texts[code - first];
}

}  // namespace

// The base class is asked first, so its text wins if it knows a code the tables also hold. The
// three tables cover separate ranges, so their order doesn't matter. The result is never null, and
// a table text is a literal the caller must not free.
const char* mdlCmdErrorManager::errorText(int code) const {
    const char* text = CmdErrorManager::errorText(code);
    // An empty base text counts as no text, like null, and lets the search go on.
    if (text != nullptr && *text != '\0') return text;
    if (const char* model = lookUp(kModelTexts, MEC_errorReadingPoint, code)) return model;
    if (const char* refusal = lookUp(kRefusalTexts, MEC_badSide, code)) return refusal;
    if (const char* plan = lookUp(kPlanTexts, 300, code)) return plan;
    return "";
}
