// Free names, placeholder symbols, fill-kind names and marker records.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxnames.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using KXNamesTest = KXTest;

TEST_F(KXNamesTest, UniqueNamesCountOnFromTheBase) {
  host.Doc().NewLayer(u"Rail");
  host.Doc().NewLayer(u"Rail-1");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Rail", "Rail-2"},      // Rail and Rail-1 are taken
      {"Rail-1", "Rail-2"},    // the number is the counter
      {"Rail-7", "Rail-2"},
      {"Post", "Post"},        // free as it is
      {"-1", "-1"},            // a leading minus is part of the name
      {"Rail-", "Rail-"},      // nothing after the minus
      {"Rail-1a", "Rail-1a"},  // not only digits
  };
  for (const Case& c : cases) {
    TXString name(c.in);
    EXPECT_TRUE(kx_make_unique_name(name)) << c.in;
    EXPECT_EQ(Utf8(name), c.out) << c.in;
  }
  TXString empty;
  EXPECT_TRUE(kx_make_unique_name(empty));
  EXPECT_EQ(Utf8(empty).rfind("__kx_fake__", 0), 0u);
}

TEST_F(KXNamesTest, PlaceholderSymbolsTakeAFreeName) {
  TXString name("Spare");
  KDObjectHandle first = kx_create_placeholder_symbol(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Utf8(name), "Spare");
  EXPECT_TRUE(kx_is_symbol_definition_name(name));
  EXPECT_EQ(gSDK->GetObjectType(gSDK->GetFirstMemberObject(first)), 17);  // the locus
  TXString again("Spare");
  KDObjectHandle second = kx_create_placeholder_symbol(again);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Utf8(again), "Spare_1");
  EXPECT_FALSE(kx_is_symbol_definition_name(TXString("Layer-1")));
  EXPECT_FALSE(kx_is_symbol_definition_name(TXString()));
}

TEST(KXNames, FillKindNames) {
  struct Case {
    int16_t kind;
    const char* name;
  } cases[] = {{1, "Schraffur"}, {2, "Image"}, {3, "Gradient"}, {4, "Pattern"},
               {5, "Tile"},      {-23, "Error"}, {0, "??(0)??"}, {6, "??(6)??"}};
  for (const Case& c : cases) {
    TXString out;
    kx_get_fill_kind_name(c.kind, out);
    EXPECT_EQ(Utf8(out), c.name);
  }
}

TEST_F(KXNamesTest, MarkerRecordsByTag) {
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1});
  EXPECT_FALSE(kx_has_marker_record(line));
  EXPECT_TRUE(kx_marker_allows(line, 2));
  ASSERT_NE(JD_NewTaggedAuxData(gHostCallBack, line, MakeOSType("KX59"), 16), nullptr);
  EXPECT_FALSE(kx_marker_allows(line, 2));
  EXPECT_TRUE(kx_marker_allows(line, 3));
  ASSERT_NE(JD_NewTaggedAuxData(gHostCallBack, line, MakeOSType("KX5m"), 100), nullptr);
  EXPECT_TRUE(kx_has_marker_record(line));
  EXPECT_FALSE(kx_has_marker_record(nullptr));
  EXPECT_FALSE(kx_marker_allows(nullptr, 1));
}

}  // namespace
}  // namespace kxtest
