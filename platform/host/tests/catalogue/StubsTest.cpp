// The catalogue rows whose stubs answer something other than the empty value
// when there is no block or no routine, and the rows that add an argument.
#include <algorithm>
#include <iterator>
#include <map>

#include "Fixture.h"

namespace {

struct MissingCase {
  const char* stub;
  int32_t selector;
  int64_t (*call)(CallBackBlock* cb);
  int64_t expected;
};

const MissingCase kMissing[] = {
    {"JD_Routine963", 963, [](CallBackBlock* cb) -> int64_t { return JD_Routine963(cb, 1); }, 999},
    {"JD_Routine540", 540, [](CallBackBlock* cb) -> int64_t { return JD_Routine540(cb, nullptr); }, -1},
    {"JD_Routine222", 222, [](CallBackBlock* cb) -> int64_t { return JD_Routine222(cb, nullptr); }, -1},
    {"JD_Routine138", 138, [](CallBackBlock* cb) -> int64_t { return JD_Routine138(cb, nullptr); }, 0x20202020},
    {"JD_Routine312", 312, [](CallBackBlock* cb) -> int64_t { return JD_Routine312(cb, nullptr); }, -1},
    {"JD_Routine305", 305, [](CallBackBlock* cb) -> int64_t { return JD_Routine305(cb, nullptr); }, -3},
    {"JD_Routine306", 306, [](CallBackBlock* cb) -> int64_t { return JD_Routine306(cb, nullptr); }, -3},
    {"JD_Routine1337", 1337, [](CallBackBlock* cb) -> int64_t { return JD_Routine1337(cb, nullptr, 0, nullptr); }, 3},
    {"JD_Routine1261", 1261, [](CallBackBlock* cb) -> int64_t { return JD_Routine1261(cb, nullptr); }, 2},
    {"JD_Routine199", 199, [](CallBackBlock* cb) -> int64_t { return JD_Routine199(cb, nullptr, 0); }, -99},
    {"JD_Routine175", 175, [](CallBackBlock* cb) -> int64_t { return JD_Routine175(cb); }, 1},
    {"JD_GetNoneClassIndex", 693, [](CallBackBlock* cb) -> int64_t { return JD_GetNoneClassIndex(cb); }, -1},
    {"JD_AddWallBreak", 193, [](CallBackBlock* cb) -> int64_t { return JD_AddWallBreak(cb, nullptr, 0, 1, nullptr); }, -1},
    {"JD_GetToolPointCount", 621, [](CallBackBlock* cb) -> int64_t { return JD_GetToolPointCount(cb); }, -1},
    {"JD_GetLayerView", 180, [](CallBackBlock* cb) -> int64_t { return JD_GetLayerView(cb, nullptr); }, -1},
    {"JD_Routine82Result", 82, [](CallBackBlock* cb) -> int64_t { return int64_t(JD_Routine82Result(cb, 5.0)); }, 0},
};

TEST_F(CatalogueTest, StubsAnswerTheirMissingValueWithoutBlockOrRoutine) {
  host.SetStrict(false);
  for (const auto& c : kMissing) {
    SCOPED_TRACE(c.stub);
    EXPECT_EQ(c.call(nullptr), c.expected);
    host.Routines().Remove(c.selector);
    EXPECT_EQ(c.call(cb), c.expected);
  }
}

// Rows whose numbers lie outside the host's numbering, each named: the
// working document's two (the data tag's document choice gives them these
// numbers), the tools' two and the document-state routines of the purge
// command and the shared script functions (3701 to 3711), the tools'
// custom-bar routines (3740 to 3746) and the host's drawing of an object as
// tool feedback (3747).
const int32_t kOutsideNumbering[] = {1793, 1795, 1800, 1801, 3701, 3702, 3703, 3704, 3705, 3706, 3707,
                                     3708, 3709, 3710, 3711, 3740, 3741, 3742, 3743, 3744, 3745, 3746, 3747};

// Routines that callers know under a name of their own beside the
// catalogue's: the second row of each carries that name.
const int32_t kNamedTwice[] = {29,   325,  266,  267,  1095, 1096, 1239, 1240, 976, 570,  552,  553, 551,
                               568,  569,  1088, 158,  172,  54,   174,  175,  821, 1233, 1234, 829, 257,
                               1241, 1242, 1243, 406,  407,  540,  545,  219,  1398, 721,
                               771,  1097,
                               // the roof face's and the data tag's names
                               512,  516,  1246,
                               // the drawing tools' and parametric objects' names
                               110,  363,  283,  44,   649,  628,  865,  866,  471,  468,  682,  683,  772,
                               // the roof commands', the wall fitting's and the page snapping's names
                               188,  511,  677,  1056, 1382,
                               // the georeferencing code's alert
                               995,
                               // the parametric object made on a path
                               658,
                               // the path, extrusion and wall-symbol objects' names
                               671,  689,  691,  863,  868,  678,  273,  45};
// Of those, the routines known under a third name as well (the host
// switch of the object finder's scan is a third name of 175).
const int32_t kNamedThrice[] = {174, 551, 175};
// And under a fourth: the host switch the object finder turns off.
const int32_t kNamedFourTimes[] = {174};

TEST_F(CatalogueTest, EveryRowHasItsSelectorAndTheCatalogueSize) {
  size_t rows = 0;
  std::map<int32_t, int> stubsOf;
  for (const auto& row : YDFC::Routines::Info::kAllRoutines) {
    if (!row.stub) break;
    ++rows;
    ++stubsOf[row.selector];
    // The host's numbers run from 0 to 1468; nothing else but the rows named.
    const bool named = std::find(std::begin(kOutsideNumbering), std::end(kOutsideNumbering), row.selector) !=
                       std::end(kOutsideNumbering);
    EXPECT_TRUE((row.selector >= 0 && row.selector <= 1468) || named) << row.selector << " " << row.stub;
  }
  // Two stubs on one number only where the host's routine has two forms.
  for (const auto& [selector, count] : stubsOf)
    EXPECT_TRUE(count == 1 || selector == 82 || selector == 102 || (selector == 382 && count == 3) ||
                (count == 3 && std::find(std::begin(kNamedThrice), std::end(kNamedThrice), selector) !=
                                   std::end(kNamedThrice)) ||
                (count == 4 && std::find(std::begin(kNamedFourTimes), std::end(kNamedFourTimes), selector) !=
                                   std::end(kNamedFourTimes)) ||
                (count == 2 && std::find(std::begin(kNamedTwice), std::end(kNamedTwice), selector) !=
                                   std::end(kNamedTwice)))
        << selector << " has " << count << " stubs";
  // The catalogue's rows, the twelve explicit call-back wrappers beside the
  // refresh helpers, the rows named above and the text size's third form.
  EXPECT_EQ(rows, 1157u + 12u + std::size(kOutsideNumbering) + std::size(kNamedTwice) + std::size(kNamedThrice) +
                      std::size(kNamedFourTimes) + 1u);
  EXPECT_EQ(ydhost::RoutineTable::StubName(82), "JD_Routine82");
  EXPECT_EQ(ydhost::RoutineTable::StubName(0), "JD_GetObjectBounds");
}

// Services the plug-ins ask of the host through the catalogue's own
// routines: the stand-in answers each at the catalogue's number, under the
// catalogue's name.
struct CatalogueService {
  int32_t selector;
  const char* stub;
};
const CatalogueService kServices[] = {
    {222, "JD_Routine222"},   {172, "JD_Routine172"},   {54, "JD_Routine54"},     {1398, "JD_Routine1398"},
    {468, "JD_Routine468"},   {551, "JD_Routine551"},   {865, "JD_Routine865"},   {866, "JD_Routine866"},
    {829, "JD_Routine829"},   {1234, "JD_Routine1234"}, {628, "JD_Routine628"},   {1233, "JD_Routine1233"},
    {273, "JD_Routine273"},   {45, "JD_Routine45"},     {363, "JD_Routine363"},   {283, "JD_Routine283"},
    {821, "JD_Routine821"},   {772, "JD_Routine772"},   {471, "JD_Routine471"},   {678, "JD_Routine678"},
    {1088, "JD_Routine1088"}, {540, "JD_Routine540"},   {545, "JD_Routine545"},   {1095, "JD_Routine1095"},
    {1096, "JD_Routine1096"}, {568, "JD_Routine568"},   {569, "JD_Routine569"},   {1239, "JD_Routine1239"},
    {1240, "JD_Routine1240"}, {1241, "JD_Routine1241"}, {1242, "JD_Routine1242"}, {1243, "JD_Routine1243"},
    {406, "JD_Routine406"},   {407, "JD_Routine407"},   {976, "JD_Routine976"},   {325, "JD_Routine325"},
    {158, "JD_Routine158"},   {219, "JD_Routine219"},   {216, "JD_Routine216"},   {175, "JD_Routine175"},
    {174, "JD_Routine174"},   {671, "JD_Routine671"},   {616, "JD_Routine616"},   {617, "JD_Routine617"},
    {868, "JD_Routine868"},   {110, "JD_Routine110"},
};

TEST_F(CatalogueTest, ServicesAnswerAtTheCatalogueNumbers) {
  for (const auto& s : kServices) {
    SCOPED_TRACE(s.stub);
    EXPECT_EQ(ydhost::RoutineTable::StubName(s.selector), s.stub);
    EXPECT_TRUE(host.Routines().Has(s.selector));
  }
}

// Routines that see exactly what the stubs pass: the trailing constant, the
// stub's own block, and the address of the stub's copy of a value.
bool gSeenFlag;
CallBackBlock* gSeenBlock;
double* gSeenAddress;
bool SpyPreference(int16_t, void*, bool flag) {
  gSeenFlag = flag;
  return true;
}
void SpyForEachLayer(YDObjectCallback, void*, CallBackBlock* block) { gSeenBlock = block; }
void SpyMove(KDObjectHandle, double* dx, double*) {
  gSeenAddress = dx;
  *dx = 99;  // written through the address: the caller's value must not change
}
// The routine's own type: the stub calls it as returning the profile group.
KDObjectHandle SpyGroupProfile(KDObjectHandle, int zero) {
  gSeenFlag = zero == 0;
  return nullptr;
}

TEST_F(CatalogueTest, StubsAddTheirConstantBlockAndByAddressCopies) {
  host.Routines().Set<YDFC::Routines::Info::GetPreference>(&SpyPreference);
  host.Routines().Set<YDFC::Routines::Info::ForEachLayer>(&SpyForEachLayer);
  host.Routines().Set<YDFC::Routines::Info::MoveObject>(&SpyMove);
  gSeenFlag = false;
  char buffer[8];
  EXPECT_TRUE(JD_GetPreference(cb, 16, buffer));
  EXPECT_TRUE(gSeenFlag);
  CallBackBlock other = *cb;
  JD_ForEachLayer(&other, nullptr, nullptr);
  EXPECT_EQ(gSeenBlock, &other);
  double dx = 3;
  JD_MoveObject(cb, nullptr, dx, 4);
  EXPECT_NE(gSeenAddress, &dx);
  EXPECT_EQ(dx, 3);
  gSeenFlag = false;
  host.Routines().SetRaw(660, reinterpret_cast<void*>(&SpyGroupProfile));
  JD_GetCustomObjectProfileGroup(cb, nullptr);
  EXPECT_TRUE(gSeenFlag);
}

// Byte settings reach the routine as the bytes given, not cut to a flag;
// the numbers as addresses of the stub's copies.
uint8_t gSeenBytes[3];
double gSeenNumbers[6];
void SpyRoofSettings(KDObjectHandle, uint8_t a, uint8_t b, uint8_t c, double* n1, double* n2, double* n3, double* n4,
                     double* n5, double* n6) {
  gSeenBytes[0] = a, gSeenBytes[1] = b, gSeenBytes[2] = c;
  double* numbers[] = {n1, n2, n3, n4, n5, n6};
  for (int i = 0; i < 6; ++i) gSeenNumbers[i] = *numbers[i];
}

TEST_F(CatalogueTest, ByteArgumentsReachTheRoutineWhole) {
  host.Routines().Set<YDFC::Routines::Info::Routine1056>(&SpyRoofSettings);
  JD_Routine1056(cb, nullptr, 2, 0, 255, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5);
  EXPECT_EQ(gSeenBytes[0], 2);
  EXPECT_EQ(gSeenBytes[1], 0);
  EXPECT_EQ(gSeenBytes[2], 255);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gSeenNumbers[i], 1.5 + i) << i;
}

TEST_F(CatalogueTest, StubsKeepTheCallersBlockAcrossTheRoutine) {
  CallBackBlock mine = *cb;
  gHostCallBack = &mine;
  host.Routines().SetRaw(98, reinterpret_cast<void*>(+[]() -> int32_t {
    gHostCallBack = nullptr;  // as a nested entry call would
    return 7;
  }));
  EXPECT_EQ(JD_GetActiveClass(cb), 7);
  EXPECT_EQ(gHostCallBack, &mine);
  gHostCallBack = nullptr;
}

}  // namespace
