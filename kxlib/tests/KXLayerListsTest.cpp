// The layer and saved-view lists, tagged records stored on objects, and the
// KX volume table and length codes the hyperlink module's units use.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxcompare.h"
#include "kx/kxlayerlists.h"
#include "kx/kxunit.h"
#include "ydhost/Document.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

class KXLayerListsTest : public KXTest {
 protected:
  std::vector<std::string> Names(layer_array& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) {
      TXString n;
      out.push_back(list.get_name(i, n).GetStdString());
    }
    return out;
  }
  void Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(host, out, "", "");
    ASSERT_EQ(session.RunLine(line), 0) << session.lastError;
  }
};

// Design and sheet layers together come out in the reverse of the
// document's order; sheet layers alone keep it, named by their titles when
// asked; a layer the host keeps out of dialog lists is left out unless the
// list takes excluded layers too.
TEST_F(KXLayerListsTest, LayerListsByKindOrderAndTitle) {
  TXString first;
  gSDK->GetObjectName(JD_GetActiveLayer(cb()), first);
  KDObjectHandle d2 = JD_CreateLayer(cb(), TXString("D2"), 1);
  KDObjectHandle s1 = JD_CreateLayer(cb(), TXString("S1"), 2);
  KDObjectHandle s2 = JD_CreateLayer(cb(), TXString("S2"), 2);
  ASSERT_TRUE(d2 && s1 && s2);
  TaggedValueRecord title;
  title.SetText(TXString("Site plan"));
  ASSERT_TRUE(gSDK->SetObjectProperty(s1, 162, &title));

  layer_array all;
  all.fill(cb());
  EXPECT_EQ(Names(all), (std::vector<std::string>{"S2", "S1", "D2", first.GetStdString()}));
  EXPECT_EQ(all.get_layer(0), s2);
  EXPECT_EQ(all.get_layer(3), JD_GetActiveLayer(cb()));
  EXPECT_EQ(all.get_layer(4), nullptr);

  layer_array sheets;
  sheets.m_design_layers = false;
  sheets.m_sheet_titles = true;
  sheets.fill(cb());
  EXPECT_EQ(Names(sheets), (std::vector<std::string>{"Site plan", ""}));
  EXPECT_EQ(sheets.get_layer(0), s1);
  // Design layers in the same list are named by their titles as well.
  TaggedValueRecord ground;
  ground.SetText(TXString("Ground floor"));
  ASSERT_TRUE(gSDK->SetObjectProperty(d2, 162, &ground));
  layer_array titled;
  titled.m_sheet_titles = true;
  titled.fill(cb());
  EXPECT_EQ(Names(titled), (std::vector<std::string>{"", "Site plan", "Ground floor", ""}));
  EXPECT_EQ(titled.get_layer(2), d2);

  Run("exclude-layer S2");
  sheets.reset();
  EXPECT_TRUE(sheets.m_design_layers);
  EXPECT_FALSE(sheets.m_sheet_titles);
  sheets.m_design_layers = false;
  sheets.fill(cb());
  EXPECT_EQ(Names(sheets), (std::vector<std::string>{"S1"}));
  sheets.reset();
  sheets.m_design_layers = false;
  sheets.m_excluded_layers = true;
  sheets.fill(cb());
  EXPECT_EQ(Names(sheets), (std::vector<std::string>{"S1", "S2"}));

  // Entries set and inserted by index.
  sheets.insert_with_name(0, TXString("missing"));
  EXPECT_EQ(Names(sheets), (std::vector<std::string>{"missing", "S1", "S2"}));
  sheets.set_name(4, TXString("-"));
  EXPECT_EQ(sheets.size(), 5);
  sheets.insert_with_name(-1, TXString("never"));
  EXPECT_EQ(sheets.size(), 5);

  // A fill that takes design layers reverses the whole list, entries that
  // stood in it before the fill included; one of sheet layers only keeps
  // them in front.
  layer_array kept;
  kept.add_name(TXString("earlier"));
  kept.fill(cb());
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"S1", "D2", first.GetStdString(), "earlier"}));
  kept.reset();
  kept.add_name(TXString("earlier"));
  kept.m_design_layers = false;
  kept.fill(cb());
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"earlier", "S1"}));
}

TEST_F(KXLayerListsTest, SavedViewNamesSortInTheHostsOrder) {
  view_ps_array views;
  for (const char* n : {"north", "East", "b2", "b10"}) views.add_name(TXString(n));
  views.sort_by_name();
  std::vector<std::string> names;
  for (int i = 0; i < views.size(); ++i) {
    TXString n;
    names.push_back(views.get_name(i, n).GetStdString());
  }
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return kx_compare_strings(TXString(a.c_str()), TXString(b.c_str()), true) < 0;
  });
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.front(), "b2");
}

// The record's size and tag land 84 bytes into a block of size + 80 bytes;
// a second store reuses the block; a record of no size stores nothing.
TEST_F(KXLayerListsTest, TaggedRecordsGoIntoTheirBlockAtByte84) {
  KDObjectHandle o = JD_CreateLocus(cb(), WorldPt{0, 0});
  const int32_t tag = int32_t(MakeOSType("KXas"));
  ASSERT_TRUE(kx_set_cleanup_lock(cb(), o));
  KDObjectHandle block = JD_FindTaggedAuxData(cb(), o, OSType(tag));
  ASSERT_NE(block, nullptr);
  auto bytesOf = [&](KDObjectHandle object, int32_t t) {
    KDObjectHandle data = gSDK->FindAttachedData(object, t);
    size_t size = 0;
    if (data) gSDK->GetObjectMemorySize(data, size);
    const uint8_t* p = data ? *reinterpret_cast<uint8_t* const*>(data) : nullptr;
    return p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>();
  };
  std::vector<uint8_t> b = bytesOf(o, tag);
  ASSERT_EQ(b.size(), 96u);
  int32_t size = 0, stored = 0;
  std::memcpy(&size, &b[84], 4);
  std::memcpy(&stored, &b[88], 4);
  EXPECT_EQ(size, 16);
  EXPECT_EQ(stored, tag);
  EXPECT_EQ(std::count(b.begin(), b.begin() + 84, 0), 84);
  EXPECT_EQ(b[92] | b[93] | b[94] | b[95], 0);
  ASSERT_TRUE(kx_set_cleanup_lock(cb(), o));
  EXPECT_EQ(JD_FindTaggedAuxData(cb(), o, OSType(tag)), block);
  int blocks = 0;
  for (KDObjectHandle a = JD_FirstAuxObject(cb(), o); a; a = JD_NextObject(cb(), a))
    blocks += JD_Routine138(cb(), a) == tag;
  EXPECT_EQ(blocks, 1);

  // A record with a field of its own: it follows the size and tag, stored
  // in the byte order the record's hook gives it; the record keeps its own.
  struct FieldTag : kx_tag {
    FieldTag() { FieldTag::init(); }
    void init() override {
      size = 20;  // the 8-byte header, size, tag and the field
      tag = int32_t(MakeOSType("KXt2"));
    }
    void swap_byte_order() override {
      field = int32_t(((uint32_t(field) & 0xFFu) << 24) | ((uint32_t(field) & 0xFF00u) << 8) |
                      ((uint32_t(field) >> 8) & 0xFF00u) | (uint32_t(field) >> 24));
      ++swaps;
    }
    int32_t field = 0x04030201;
    int swaps = 0;
  };
  FieldTag record;
  const int32_t other = record.tag;
  ASSERT_TRUE(tag_setzen(cb(), o, record));
  b = bytesOf(o, other);
  ASSERT_EQ(b.size(), 100u);
  int32_t header[2] = {};
  std::memcpy(header, &b[84], 8);
  EXPECT_EQ(header[0], 20);
  EXPECT_EQ(header[1], other);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 92, b.begin() + 96), (std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(record.swaps, 2);
  EXPECT_EQ(record.field, 0x04030201);
  kx_tag none;
  none.tag = int32_t(MakeOSType("KXt3"));
  EXPECT_FALSE(tag_setzen(cb(), o, none));
  EXPECT_EQ(JD_FindTaggedAuxData(cb(), o, MakeOSType("KXt3")), nullptr);
  EXPECT_FALSE(kx_set_cleanup_lock(cb(), nullptr));
  // The cleanup-lock tag itself.
  const aufraeumen_sperren_tag lock;
  EXPECT_EQ(lock.size, 16);
  EXPECT_EQ(lock.tag, tag);
}

TEST(KXUnitCodes, TheVolumeTableAndLengthCodesAroundTheBounds) {
  const double in3 = 2.54 * 2.54 * 2.54;  // cm3 in a cubic inch
  const struct {
    int32_t code;
    double factor;
  } volumes[] = {{1, in3 / 1000}, {2, in3 / 1e6}, {3, in3 / 1000}, {4, in3}, {5, in3 * 1000},
                 {6, in3 / 1000 / 3.78541178}, {7, 1}, {8, 1.0 / 1728}, {9, 1.0 / 46656}, {0, -1}, {10, -1}};
  for (const auto& v : volumes) EXPECT_NEAR(kx_volume_unit_factor(v.code), v.factor, std::fabs(v.factor) * 1e-12) << v.code;
  const struct {
    double perInch;
    int32_t code;
  } lengths[] = {{25400, 1}, {25.4, 2}, {25.40001, 2}, {25.5, -1}, {25.4 * 0.999995, 2}, {25.4 * 0.99998, -1}, {25.4 * 1.00009, 2}, {25.4 * 1.00011, -1},
                 {2.54, 3},  {0.0254, 4}, {0.0000254, 5}, {1, 6},   {1.0 / 12, 7},        {1.0 / 36, 8},
                 {1.0 / 63360, 9}, {0, -1}, {-25.4, -1}};
  for (const auto& l : lengths) EXPECT_EQ(kx_length_unit_code(l.perInch), l.code) << l.perInch;
}

}  // namespace
}  // namespace kxtest
