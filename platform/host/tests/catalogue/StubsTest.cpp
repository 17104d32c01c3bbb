// The catalogue rows whose stubs answer something other than the empty value
// when there is no block or no routine, and the rows that add an argument.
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

TEST_F(CatalogueTest, EveryRowHasItsSelectorAndTheCatalogueSize) {
  size_t rows = 0;
  for (const auto& row : YDFC::Routines::Info::kAllRoutines) {
    if (!row.stub) break;
    ++rows;
    EXPECT_GE(row.selector, 0);
    // The host's numbers, and from 3201 on the few of our own.
    EXPECT_TRUE(row.selector <= 1468 || row.selector == 1793 || row.selector == 1795 ||
                row.selector == 3201 || (row.selector >= 3401 && row.selector <= 3403) ||
                (row.selector >= 3407 && row.selector <= 3412) || (row.selector >= 3560 && row.selector <= 3579) || (row.selector >= 3761 && row.selector <= 3763) ||
                (row.selector >= 3871 && row.selector <= 3893) || (row.selector >= 3951 && row.selector <= 3952) ||
                (row.selector >= 4021 && row.selector <= 4030) || row.selector == 4041)
        << row.selector;
  }
  // The twelve explicit call-back wrappers beside the refresh helpers, the
  // routine of quarter arcs, the two of the working document, the nine of
  // the drawing tools, the eighteen of the offset tools, the three of the
  // parametric objects, the twenty-three of the purge and the layer views,
  // the two of the image prop's mapping and the pathtext command, the one of
  // hot-spot editing and the ten of the shared script functions.
  EXPECT_EQ(rows, 1157u + 12u + 1u + 2u + 9u + 18u + 3u + 23u + 2u + 1u + 10u);
  EXPECT_EQ(ydhost::RoutineTable::StubName(82), "JD_Routine82");
  EXPECT_EQ(ydhost::RoutineTable::StubName(0), "JD_GetObjectBounds");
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
