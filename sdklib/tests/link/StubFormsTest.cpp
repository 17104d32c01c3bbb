// The behaviour every host routine stub shares, one row of each form.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "HostRoutineStubs.h"
#include "ModuleLink.h"

#include "forms.def"

namespace FormsInfo {
#undef YD_ROUTINE
#undef YD_ROUTINE_LOCAL_OUT
#define YD_ROUTINE YD_ROUTINE_INFO
#define YD_ROUTINE_LOCAL_OUT YD_ROUTINE_INFO_LOCAL_OUT
#include "forms.def"
}  // namespace FormsInfo

namespace {

// A call-back block whose look-up answers from a table the test fills.
std::map<int32_t, void*> gTable;
int gLookups = 0;
void* Lookup(int32_t selector) {
  ++gLookups;
  auto it = gTable.find(selector);
  return it == gTable.end() ? nullptr : it->second;
}
CallBackBlock gBlock{&Lookup};

template <class Info>
void Provide(typename Info::Fn fn) {
  gTable[Info::selector] = reinterpret_cast<void*>(fn);
}

class StubForms : public ::testing::Test {
 protected:
  void SetUp() override {
    gTable.clear();
    gLookups = 0;
    JD_SetHostCallBack(&sentinel);
  }
  CallBackBlock sentinel{nullptr};
};

TEST_F(StubForms, MissingResultWithoutBlockAndWithoutRoutine) {
  struct Row {
    const char* name;
    std::function<double(CallBackBlock*)> call;
    double missing;
  };
  const Row rows[] = {
      {"bool", [](CallBackBlock* b) { return double(JD_FormBool(b, 1)); }, 0},
      {"-1", [](CallBackBlock* b) { return double(JD_FormMinusOne(b, 1)); }, -1},
      {"999", [](CallBackBlock* b) { return double(JD_Form999(b)); }, 999},
      {"four blanks", [](CallBackBlock* b) { return double(JD_FormBlanks(b)); }, double(0x20202020)},
      {"by address", [](CallBackBlock* b) { return JD_FormByAddress(b, 2.5); }, 0},
      {"[true]", [](CallBackBlock* b) { return double(JD_FormTrue(b, 1)); }, 0},
      {"[block] with 3", [](CallBackBlock* b) { return double(JD_FormBlock(b, 1)); }, 3},
      {"copy", [](CallBackBlock* b) { return JD_FormCopy(b, WorldPt3{1, 2, 3}); }, 0},
      {"local out", [](CallBackBlock* b) { return JD_FormLocalOut(b, 4); }, 0},
      {"pointer", [](CallBackBlock* b) { return JD_FormPointer(b) == nullptr ? 0.0 : 1.0; }, 0},
      {"handle", [](CallBackBlock* b) { return JD_FormHandle(b) == nullptr ? 0.0 : 1.0; }, 0},
      {"[false] with true", [](CallBackBlock* b) { return double(JD_FormFalse(b, 1)); }, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    gLookups = 0;
    EXPECT_EQ(row.call(nullptr), row.missing);
    EXPECT_EQ(gLookups, 0);  // no block: nothing is called
    EXPECT_EQ(row.call(&gBlock), row.missing);
    EXPECT_EQ(gLookups, 1);  // looked up through the given block only
    EXPECT_EQ(gHostCallBack, &sentinel);
  }
  JD_FormVoid(nullptr, 1);
  JD_FormVoid(&gBlock, 1);
  EXPECT_EQ(gHostCallBack, &sentinel);
}

TEST_F(StubForms, ArgumentsReachTheRoutineInTheirForms) {
  static int sArgs;
  static bool sFlag;
  static CallBackBlock* sBlock;
  Provide<FormsInfo::FormTrue>([](int a, bool flag) {
    sArgs = a;
    sFlag = flag;
    return 7;
  });
  Provide<FormsInfo::FormFalse>([](int a, bool flag) { return flag; });
  Provide<FormsInfo::FormBlock>([](int a, CallBackBlock* block) {
    sBlock = block;
    return a * 2;
  });
  // The routine writes through the address; the caller's value stays.
  Provide<FormsInfo::FormByAddress>([](double* value) {
    double seen = *value;
    *value = -1;
    return seen * 2;
  });
  Provide<FormsInfo::FormCopy>([](WorldPt3 p) { return p.x + 10 * p.y + 100 * p.z; });
  Provide<FormsInfo::FormLocalOut>([](double* value, double* out) { *out = *value + 0.5; });
  Provide<FormsInfo::FormMinusOne>([](int a) { return a; });

  EXPECT_EQ(JD_FormTrue(&gBlock, 41), 7);
  EXPECT_EQ(sArgs, 41);
  EXPECT_TRUE(sFlag);
  EXPECT_FALSE(JD_FormFalse(&gBlock, 1));

  CallBackBlock other{&Lookup};
  JD_SetHostCallBack(&sentinel);
  EXPECT_EQ(JD_FormBlock(&other, 21), 42);
  EXPECT_EQ(sBlock, &other);  // the stub's own block, not gHostCallBack

  double value = 1.25;
  EXPECT_EQ(JD_FormByAddress(&gBlock, value), 2.5);
  EXPECT_EQ(value, 1.25);
  EXPECT_EQ(JD_FormCopy(&gBlock, WorldPt3{1, 2, 3}), 321);
  EXPECT_EQ(JD_FormLocalOut(&gBlock, 2), 2.5);
  EXPECT_EQ(JD_FormMinusOne(&gBlock, 0), 0);  // a real 0 is not the missing -1

  // A local-out routine that writes nothing leaves the preset value.
  Provide<FormsInfo::FormLocalOut>([](double*, double*) {});
  EXPECT_EQ(JD_FormLocalOut(&gBlock, 2), 0.0);
}

TEST_F(StubForms, NestedStubsEachRestoreWhatTheySaw) {
  static CallBackBlock inner{&Lookup};
  static CallBackBlock* seenAfterInner;
  Provide<FormsInfo::FormMinusOne>([](int a) {
    // A nested entry call stores its block, then calls a stub of its own.
    JD_SetHostCallBack(&inner);
    JD_Form999(&gBlock);
    seenAfterInner = gHostCallBack;
    JD_SetHostCallBack(nullptr);
    return a;
  });
  Provide<FormsInfo::Form999>([]() -> short {
    JD_SetHostCallBack(nullptr);
    return 1;
  });
  EXPECT_EQ(JD_FormMinusOne(&gBlock, 5), 5);
  EXPECT_EQ(seenAfterInner, &inner);
  EXPECT_EQ(gHostCallBack, &sentinel);
}

}  // namespace
