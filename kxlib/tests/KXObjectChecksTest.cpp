// The solid flag's module-wide default, detail-level texts, the checks of
// a new resource name, and the attribute collector with its small tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattrcollector.h"
#include "kx/kxchecks.h"
#include "kx/kxvaluetable.h"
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

TEST_F(KXObjectChecksTest, AttributeCollectorKeepsAThousand) {
  auto c = std::make_unique<kx_attribute_collector>();
  static char storage[1];
  auto* texture = reinterpret_cast<texturekram14*>(storage);  // never looked into
  c->add_texture(nullptr);
  c->add_pattern(nullptr);
  EXPECT_EQ(c->texture_count(), 0);
  for (int i = 0; i < 1001; ++i) c->add_texture(texture);
  EXPECT_EQ(c->texture_count(), 1000);
  EXPECT_EQ(Describe(c->error()), std::string(kKXTagErrors) + "|28|1000");
  c->add_texture(texture);
  EXPECT_EQ(Describe(c->error()), std::string(kKXTagErrors) + "|28|1000");
  EXPECT_EQ(c->pattern_count(), 0);
  // Without a table nothing is resolved and the answer is clear.
  EXPECT_TRUE(c->resolve_all(nullptr).is_ok());
  c->clear();
  EXPECT_EQ(c->texture_count(), 0);
  EXPECT_TRUE(c->error().is_ok());
  ft12 table;
  EXPECT_TRUE(c->resolve_all(&table).is_ok());
}

TEST_F(KXObjectChecksTest, SmallTests) {
  for (uint16_t p : {0, 4}) EXPECT_TRUE(kx_is_list_position(p)) << p;
  for (uint16_t p : {5, 65535}) EXPECT_FALSE(kx_is_list_position(p)) << p;
  int32_t flags = 0;
  kx_flags_set(&flags, 8, true);
  EXPECT_EQ(flags, 8);
  EXPECT_TRUE(kx_flags_test(&flags, 8));
  EXPECT_FALSE(kx_flags_test(&flags, 4));
  flags = -1;
  EXPECT_FALSE(kx_flags_test(&flags, 8)) << "a negative word counts as no flag set";
  EXPECT_FALSE(kx_flags_test(nullptr, 8));
  EXPECT_EQ(kx_name_conflict_callback(TXString("Layer-1"), false), 1);
  EXPECT_EQ(kx_name_conflict_callback(TXString("Layer-1"), true), 0);
  EXPECT_EQ(kx_name_conflict_callback(TXString("Nothing of that name"), true), 1);
  kx_named_value v(&flags, 3, TXString("n"));
  EXPECT_EQ(v.m_value, 3);
  v.reset();
  EXPECT_EQ(v.m_value, -9876);
  EXPECT_EQ(v.m_pointer, nullptr);
}

}  // namespace
}  // namespace kxtest
