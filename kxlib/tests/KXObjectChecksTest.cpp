// The solid flag's module-wide default, detail-level texts and the checks
// of a new resource name.
#include <gtest/gtest.h>

#include <string>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxchecks.h"
#include "kx/kxobjects.h"

namespace kxtest {
namespace {

class KXObjectChecksTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
};

TEST_F(KXObjectChecksTest, SolidFlag) {
  KDObjectHandle line = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{1, 1});
  EXPECT_FALSE(kx_has_solid_flag_kind(line));
  EXPECT_FALSE(kx_has_solid_flag_kind(nullptr));
  kx_set_solid_flag(line, true);
  EXPECT_FALSE(kx_get_solid_flag(line)) << "a line carries no solid flag";
  // Without an object the default goes on whatever the value says.
  kx_set_solid_flag(nullptr, false);
  EXPECT_TRUE(kx_get_solid_flag(nullptr));
  EXPECT_TRUE(kx_mark_3d_enabled());
}

TEST_F(KXObjectChecksTest, NewResourceNames) {
  struct Row {
    std::string name;
    int number;  // 0: accepted
  };
  const Row rows[] = {{"", 14}, {std::string(63, 'a'), 0}, {std::string(64, 'a'), 15}, {"Free", 0}};
  for (const Row& r : rows) {
    kxerror e;
    e.set(kKXErrors, 1);
    kx_check_new_resource_name(e, TXString(r.name.c_str()));
    EXPECT_EQ(e.is_ok() ? "" : Describe(e), r.number ? std::string(kKXMiscErrors) + "|" + std::to_string(r.number) : "")
        << r.name.size();
  }
}

TEST_F(KXObjectChecksTest, DetailLevelTexts) {
  TXString text;
  const int16_t two = 50;
  ASSERT_TRUE(JD_SetPreference(cb(), 540, &two));
  kx_get_detail_level_text(text, 2);
  EXPECT_EQ(Utf8(text), "Detail below 1:50");
  const double low = 200, high = 20;
  ASSERT_TRUE(JD_SetPreference(cb(), 539, &low));
  ASSERT_TRUE(JD_SetPreference(cb(), 538, &high));
  kx_get_detail_level_text(text, 3);
  EXPECT_EQ(Utf8(text), "Detail below 1:200 and below 1:20");
}

}  // namespace
}  // namespace kxtest
