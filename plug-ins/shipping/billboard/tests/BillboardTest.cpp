// The image prop loaded by the host stand-in: its parameter table, the size
// it keeps in proportion with its picture, where its planes stand and what
// their texture mappings are given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TaggedValueRecord.h"
#include "ToolSessionFixture.h"
#include "ydhost/Meshes.h"

namespace {

constexpr int16_t kTextureSpaceNode = 91;
constexpr double kTol = 1e-9;

std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }

class BillboardTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_NE(LoadPlugin("billboard"), nullptr);
  }
  // A prop at the origin with its parameters set, then a picture of that
  // many pixels (the texture regenerates it).
  const ydhost::Object* Prop(const std::string& params, int width, int height) {
    Run("place \"Image Prop\" 0 0 as prop\n");
    if (!params.empty()) Run("param prop " + params + "\n");
    if (width > 0) Run("picture-texture prop " + std::to_string(width) + " " + std::to_string(height) + "\n");
    return Labelled("prop");
  }
  double Real(const ydhost::Object& o, size_t index) {
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = host.Doc().Find(id);
      if (r && r->type == ydhost::kRecordNode && r->record && r->record->values.size() > index)
        return r->record->values[index].real;
    }
    ADD_FAILURE() << "no parameter " << index;
    return NAN;
  }
  std::vector<const ydhost::Object*> Members(const ydhost::Object& o, int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = host.Doc().Find(id); m && m->type == type) out.push_back(m);
    return out;
  }
  const ydhost::Object* Mapping(const ydhost::Object& plane) {
    for (ydhost::ObjectId id : host.Doc().ListOf(plane.id, ydhost::ListKind::Aux))
      if (const ydhost::Object* m = host.Doc().Find(id); m && m->type == kTextureSpaceNode) return m;
    return nullptr;
  }
  bool Variable(const ydhost::Object& o, int16_t number, std::vector<double>& out) {
    auto it = o.variables.find(number);
    if (it == o.variables.end()) return false;
    out.assign(it->second.bytes.size() / sizeof(double), 0);
    std::memcpy(out.data(), it->second.bytes.data(), out.size() * sizeof(double));
    return true;
  }
};

// The document counts in millimetres: the metric defaults apply.
TEST_F(BillboardTest, DeclaresItsParametersInOrderWithTypesAndDefaults) {
  auto& ext = ydhost::Extensions::Of(host);
  auto* entry = ext.FindByName(IID_ExtensionKindParametric, u"Image Prop");
  ASSERT_NE(entry, nullptr);
  std::vector<ydhost::Extensions::Parameter> params;
  ASSERT_TRUE(ext.ReadParameters(*entry, params));
  const std::vector<std::tuple<std::string, int32_t, std::string>> expected = {
      {"Height", 7, "10"},       {"Width", 7, "10"},     {"Lock Aspect Ratio", 2, "true"},
      {"Crossed Planes", 2, "false"}, {"Auto Rotate", 2, "true"}, {"__Height", 7, "10"},
      {"__Width", 7, "10"}};
  ASSERT_EQ(params.size(), expected.size());
  for (size_t i = 0; i < params.size(); ++i) {
    EXPECT_EQ(Utf8(params[i].name), std::get<0>(expected[i])) << i;
    EXPECT_EQ(params[i].fieldType, std::get<1>(expected[i])) << i;
    EXPECT_EQ(Utf8(params[i].defaultText), std::get<2>(expected[i])) << i;
    EXPECT_TRUE(params[i].choices.empty()) << i;
  }
}

TEST_F(BillboardTest, WithoutATextureThePropIsAPointAtItsOrigin) {
  const ydhost::Object* prop = Prop("", 0, 0);
  ASSERT_NE(prop, nullptr);
  EXPECT_TRUE(Members(*prop, ydhost::kPoly3DNode).empty());
  const auto loci = Members(*prop, ydhost::kLocus3DNode);
  ASSERT_EQ(loci.size(), 1u);
  EXPECT_EQ(loci[0]->location.x, 0);
  EXPECT_EQ(loci[0]->location.y, 0);
  EXPECT_EQ(loci[0]->location.z, 0);
}

// The picture is 200 pixels wide and 100 high: a locked prop is twice as wide
// as high, whichever of the two the user edits.
TEST_F(BillboardTest, ALockedPropFollowsThePicturesProportionFromTheEditedSide) {
  const ydhost::Object* prop = Prop("Height 1000 __Height 304.8 __Width 304.8", 200, 100);
  ASSERT_NE(prop, nullptr);
  EXPECT_NEAR(Real(*prop, 0), 1000, kTol);
  EXPECT_NEAR(Real(*prop, 1), 2000, kTol);
  EXPECT_NEAR(Real(*prop, 5), 1000, kTol) << "the size is remembered for the next edit";
  EXPECT_NEAR(Real(*prop, 6), 2000, kTol);
  Run("param prop Width 3000\n");
  EXPECT_NEAR(Real(*prop, 0), 1500, kTol);
  EXPECT_NEAR(Real(*prop, 1), 3000, kTol);
  // A height of 0 or less goes back to the previous one.
  for (const char* bad : {"0", "-20"}) {
    Run(std::string("param prop Height ") + bad + "\n");
    EXPECT_NEAR(Real(*prop, 0), 1500, kTol) << bad;
    EXPECT_NEAR(Real(*prop, 1), 3000, kTol) << bad;
  }
  // A square picture in its place changes the width, not the height.
  Run("picture-texture prop 64 64\n");
  EXPECT_NEAR(Real(*prop, 0), 1500, kTol);
  EXPECT_NEAR(Real(*prop, 1), 1500, kTol);
}

TEST_F(BillboardTest, AnUnlockedPropKeepsAnyPositiveSizeAndRestoresANonPositiveOne) {
  const ydhost::Object* prop = Prop("\"Lock Aspect Ratio\" false Height 800 Width 300", 200, 100);
  ASSERT_NE(prop, nullptr);
  EXPECT_NEAR(Real(*prop, 0), 800, kTol);
  EXPECT_NEAR(Real(*prop, 1), 300, kTol);
  Run("param prop Width -1 Height 0\n");
  EXPECT_NEAR(Real(*prop, 0), 800, kTol);
  EXPECT_NEAR(Real(*prop, 1), 300, kTol);
}

// One plane in the x-z plane centred on the origin with an extra vertex at
// the origin; crossed, a second one turned a right angle about the vertical.
TEST_F(BillboardTest, PlanesStandUprightCentredOnTheOriginAndCrossAtRightAngles) {
  const ydhost::Object* prop = Prop("\"Lock Aspect Ratio\" false \"Crossed Planes\" true Height 500 Width 400", 200, 100);
  ASSERT_NE(prop, nullptr);
  const auto planes = Members(*prop, ydhost::kPoly3DNode);
  ASSERT_EQ(planes.size(), 2u);
  const std::vector<WorldPt3> front = {{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}, {200, 0, 500}, {-200, 0, 500}};
  const std::vector<WorldPt3> across = {{0, -200, 0}, {0, 0, 0}, {0, 200, 0}, {0, 200, 500}, {0, -200, 500}};
  for (size_t k = 0; k < 2; ++k) {
    const auto& want = k == 0 ? front : across;
    ASSERT_EQ(planes[k]->verts3.size(), want.size()) << k;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(planes[k]->verts3[i].x, want[i].x, kTol) << k << " " << i;
      EXPECT_NEAR(planes[k]->verts3[i].y, want[i].y, kTol) << k << " " << i;
      EXPECT_NEAR(planes[k]->verts3[i].z, want[i].z, kTol) << k << " " << i;
    }
    EXPECT_TRUE(planes[k]->closed) << k;
  }
  // Both carry the prop's texture on part 0.
  auto* get = host.SDK().Get<YDFC::SDKOps::GetTextureRef>();
  const int32_t texture = (*get)(ydhost::Document::HandleOf(prop->id), 0, true);
  ASSERT_NE(texture, 0);
  for (const auto* plane : planes) EXPECT_EQ((*get)(ydhost::Document::HandleOf(plane->id), 0, true), texture);
}

// The scale written in inches and, when the picture does not fill the
// plane, the orientation tilting it by arccos of the fill fraction.
TEST_F(BillboardTest, TheMappingGetsTheScaleAndATiltOnlyWhenTheProportionsDiffer) {
  struct Case {
    const char* params;
    int px, py;
    double scale;      // millimetres
    double fill;       // 1: no orientation
    bool taller;
  };
  const Case cases[] = {
      // Locked to the picture: it fills the plane.
      {"Height 1000 __Height 304.8 __Width 304.8", 200, 100, 2000, 1, false},
      // A wide picture on a square plane: scaled to the width, half filled.
      {"\"Lock Aspect Ratio\" false Height 1000 Width 1000", 200, 100, 1000, 0.5, false},
      // A tall picture on a square plane: scaled to the height over r.
      {"\"Lock Aspect Ratio\" false Height 1000 Width 1000", 100, 200, 500, 0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const ydhost::Object* prop = Prop(c.params, c.px, c.py);
    ASSERT_NE(prop, nullptr);
    const auto planes = Members(*prop, ydhost::kPoly3DNode);
    ASSERT_EQ(planes.size(), 1u);
    const ydhost::Object* mapping = Mapping(*planes[0]);
    ASSERT_NE(mapping, nullptr);
    std::vector<double> scale, matrix;
    ASSERT_TRUE(Variable(*mapping, 543, scale));
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_NEAR(scale[0], c.scale / 25.4, kTol);
    if (c.fill == 1) {
      EXPECT_FALSE(Variable(*mapping, 541, matrix));
    } else {
      ASSERT_TRUE(Variable(*mapping, 541, matrix));
      ASSERT_EQ(matrix.size(), 12u);
      const double a = std::acos(c.fill), co = std::cos(a), n = std::sin(a);
      const std::vector<double> want =
          c.taller ? std::vector<double>{co, n, 0, 0, 0, 1, n, -co, 0, 0, 0, 0}
                   : std::vector<double>{1, 0, 0, 0, n, co, 0, -co, n, 0, 0, 0};
      for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(matrix[i], want[i], 1e-12) << i;
    }
  }
}

// A damaged record: a size that is not a number goes back to the previous
// one, and with none usable the prop is only its point (no plane of NaN or
// infinite corners).
TEST_F(BillboardTest, ASizeThatIsNotANumberIsRestoredOrBuildsNoPlane) {
  const ydhost::Object* prop = Prop("\"Lock Aspect Ratio\" false Height 600 Width 300", 200, 100);
  ASSERT_NE(prop, nullptr);
  auto field = [&](size_t index) -> ydhost::FieldValue& {
    for (ydhost::ObjectId id : host.Doc().ListOf(prop->id, ydhost::ListKind::Aux))
      if (const ydhost::Object* r = host.Doc().Find(id); r && r->record && r->record->values.size() > index)
        return ydhost::Own(host.Doc().Change(id).record).values[index];
    static ydhost::FieldValue none;
    return none;
  };
  field(0).real = NAN;
  EXPECT_EQ(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(prop->id)), 0);
  EXPECT_NEAR(Real(*Labelled("prop"), 0), 600, kTol);
  ASSERT_EQ(Members(*Labelled("prop"), ydhost::kPoly3DNode).size(), 1u);
  field(1).real = INFINITY;
  EXPECT_EQ(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(prop->id)), 0);
  EXPECT_TRUE(Members(*Labelled("prop"), ydhost::kPoly3DNode).empty());
  EXPECT_EQ(Members(*Labelled("prop"), ydhost::kLocus3DNode).size(), 1u);
}

TEST_F(BillboardTest, AZeroSizeWithNoPreviousSizeLeavesOnlyThePoint) {
  const ydhost::Object* prop = Prop("\"Lock Aspect Ratio\" false Width 0 __Width 0", 200, 100);
  ASSERT_NE(prop, nullptr);
  EXPECT_TRUE(Members(*prop, ydhost::kPoly3DNode).empty());
  EXPECT_EQ(Members(*prop, ydhost::kLocus3DNode).size(), 1u);
}

}  // namespace
