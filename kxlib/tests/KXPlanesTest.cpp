// Planes, mirrored angles and boxes, marked objects, the texture mapping
// record and the preference override.
#include <cmath>
#include <cstring>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxplanes.h"
#include "ydhost/Document.h"
#include "ydhost/TextureMappings.h"

namespace kxtest {
namespace {

using KXPlanesTest = KXTest;

// u and v are directions starting at the origin o, not further points of the plane.
kx_ebene Plane(WorldPt3 o, WorldPt3 u, WorldPt3 v) {
  kx_ebene e;
  e.m_origin = o;
  e.m_u = u;
  e.m_v = v;
  return e;
}

// The slope rises 1 for every 2 in x from height 1, so over (4, 7) it is 1 + 4 / 2 = 3, whatever y
// is. The point (0, 0, 2) lies 1 above it vertically, which is 2 / sqrt(5) along the normal; the
// sign depends on the normal's direction, hence the fabs. Containment has a tolerance, but one too
// small for 0.001 in height.
TEST(KXPlanes, HeightNormalDistanceAndContainment) {
  // z = x / 2 through (0, 0, 1).
  kx_ebene slope = Plane({0, 0, 1}, {2, 0, 1}, {0, 3, 0});
  EXPECT_NEAR(slope.height_at(4, 7), 3.0, 1e-12);
  WorldPt3 n = slope.normal();
  EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-12);
  EXPECT_NEAR(n.x * 2 + n.z * 1, 0.0, 1e-12);  // perpendicular to u
  EXPECT_NEAR(n.y, 0.0, 1e-12);
  EXPECT_TRUE(slope.contains({4, -2, 3}));
  EXPECT_FALSE(slope.contains({4, -2, 3.001}));
  EXPECT_NEAR(std::fabs(slope.distance({0, 0, 2})), 2 / std::sqrt(5.0), 1e-12);

  // An upright plane has no single height over a point, so height_at answers -9876, the value that
  // stands for "none" throughout these functions.
  kx_ebene wall = Plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  EXPECT_EQ(wall.height_at(1, 1), -9876);
  // u and v are parallel, so there is no normal, and without one not even the origin counts as
  // contained.
  kx_ebene flat = Plane({0, 0, 0}, {1, 0, 0}, {2, 0, 0});  // no plane
  EXPECT_EQ(flat.normal().x, -9876);
  EXPECT_EQ(flat.distance({1, 1, 1}), -9876);
  EXPECT_FALSE(flat.contains({0, 0, 0}));
  kx_ebene unset;
  EXPECT_EQ(unset.m_origin.x, -9876);

  WorldPt3 a, b;
  bool same = false;
  // a and b are two points of the common line, so each must lie in both planes. Identical planes
  // also answer true, told apart only by same; parallel ones, such as the plane lifted by 4 below,
  // answer false.
  EXPECT_TRUE(slope.intersect(&wall, a, b, same));
  EXPECT_FALSE(same);
  EXPECT_TRUE(slope.contains(a) && wall.contains(a) && slope.contains(b) && wall.contains(b));
  EXPECT_TRUE(slope.intersect(&slope, a, b, same));
  EXPECT_TRUE(same);
  kx_ebene lifted = Plane({0, 0, 5}, {2, 0, 1}, {0, 3, 0});
  same = false;
  EXPECT_FALSE(slope.intersect(&lifted, a, b, same));
  EXPECT_FALSE(slope.intersect(nullptr, a, b, same));
}

// Vertical is 180 - a and horizontal 360 - a, both brought into the range from 0 up to but not
// including 360: 200 gives -20, so 340, and 750 gives -570, so 150. The value -9876 must pass
// through unchanged instead of being treated as an angle.
TEST(KXPlanes, MirroredAngles) {
  struct Case {
    double in, vertical, horizontal;
  } cases[] = {{30, 150, 330}, {270, 270, 90}, {-90, 270, 90}, {360, 180, 0}, {0, 180, 0},
               {180, 0, 180},  {90, 90, 270},  {200, 340, 160}, {-9876, -9876, -9876}, {750, 150, 330}};
  for (const Case& c : cases) {
    double v = c.in, h = c.in;
    kx_mirror_angle_vertical(v);
    kx_mirror_angle_horizontal(h);
    EXPECT_NEAR(v, c.vertical, 1e-9) << c.in;
    EXPECT_NEAR(h, c.horizontal, 1e-9) << c.in;
  }
}

TEST_F(KXPlanesTest, MirroredBoxesAndMarkedObjects) {
  // The rectangle is given as top, left, bottom, right. Mirroring x from 10..40 about 50 gives 100
  // - 40 = 60 and 100 - 10 = 90, so the sides change roles and left stays the smaller one.
  KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, WorldRect{20, 10, 0, 40});
  kxerror e;
  kx_mirror_box(e, gHostCallBack, rect, 50, -9876);  // about x = 50
  WorldRect box{};
  gSDK->GetObjectBounds(rect, box);
  EXPECT_NEAR(box.left, 60, 1e-9);
  EXPECT_NEAR(box.right, 90, 1e-9);
  EXPECT_NEAR(box.top, 20, 1e-9);
  kx_mirror_box(e, gHostCallBack, rect, -9876, 0);  // about y = 0
  gSDK->GetObjectBounds(rect, box);
  EXPECT_NEAR(box.top, 0, 1e-9);
  EXPECT_NEAR(box.bottom, -20, 1e-9);
  // -9876 switches an axis off; with both off the box must stay the same to the last bit.
  kx_mirror_box(e, gHostCallBack, rect, -9876, -9876);
  WorldRect again{};
  gSDK->GetObjectBounds(rect, again);
  EXPECT_EQ(std::memcmp(&box, &again, sizeof(box)), 0);
  // A caller's error that is already set leaves the box as it is.
  kxerror held(TXString(kKXErrors), int16_t(40));
  // Had this call run, the box would be back at 10..40 and 0..20, so an unchanged box can only
  // mean that it was skipped.
  kx_mirror_box(held, gHostCallBack, rect, 50, 0);
  gSDK->GetObjectBounds(rect, again);
  EXPECT_EQ(std::memcmp(&box, &again, sizeof(box)), 0) << "a held error does nothing";
  EXPECT_EQ(held.get_index(), 40);

  // Marked objects go, in groups too; the rest stays.
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle keep = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1});
  KDObjectHandle marked = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{2, 2});
  // Object variable 701 is the mark that kx_delete_marked looks for; keep and rect do not have it
  // set.
  ASSERT_TRUE(kx_set_object_variable_bool(gHostCallBack, marked, 701, true));
  kx_delete_marked(gHostCallBack, layer);
  EXPECT_TRUE(host.Doc().IsValid(keep));
  EXPECT_FALSE(host.Doc().IsValid(marked));
  EXPECT_TRUE(host.Doc().IsValid(rect));
}

TEST_F(KXPlanesTest, TheTextureMappingGoesToPartThree) {
  kx_texture_mapping mapping;
  EXPECT_EQ(mapping.m_matrix[0], 1);
  EXPECT_EQ(mapping.m_matrix[1], 0);
  EXPECT_EQ(mapping.m_scale, 1.0);
  EXPECT_EQ(mapping.m_flags[1], 1);
  mapping.m_scale = 2.5;
  mapping.m_value = 7;
  // Marking clears m_value but leaves the scale, which apply then has to store.
  mapping.mark();
  EXPECT_EQ(mapping.m_value, 0);
  EXPECT_EQ(mapping.m_s148, 1);
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1});
  mapping.apply(line);
  const auto* kept = ydhost::TextureMappingOf(host, ydhost::Document::IdOf(line), 3);
  ASSERT_NE(kept, nullptr);
  double scale = 0;
  // The kept record is plain bytes with the scale at offset 120; moving a field ahead of it breaks
  // this check.
  std::memcpy(&scale, kept->data() + 120, sizeof(scale));
  EXPECT_EQ(scale, 2.5);
  mapping.m_matrix[0] = 5;
  // With false the matrix is kept and the scale goes back to 1; only true resets the matrix as
  // well.
  mapping.reset(false);
  EXPECT_EQ(mapping.m_matrix[0], 5);
  EXPECT_EQ(mapping.m_scale, 1.0);
  mapping.reset(true);
  EXPECT_EQ(mapping.m_matrix[0], 1);
}

TEST_F(KXPlanesTest, ThePreferenceOverrideRestoresWhatItChanged) {
  ASSERT_EQ(kx_get_preference_short(gHostCallBack, 82), 1);
  ASSERT_EQ(kx_get_preference_short(gHostCallBack, 83), 1);
  size_t writes = host.Log().Count("ISDK::SetHostVariable");
  {
    // Both values equal the current ones, so neither the constructor nor the destructor at the end
    // of the block may write.
    kx_pref_override same(1, 1);
    EXPECT_EQ(host.Log().Count("ISDK::SetHostVariable"), writes);
  }
  EXPECT_EQ(host.Log().Count("ISDK::SetHostVariable"), writes);
  {
    // Only 82 differs and is written; 83 already has its value. The block's end runs the
    // destructor, which puts 82 back to 1.
    kx_pref_override changed(3, 1);
    EXPECT_EQ(kx_get_preference_short(gHostCallBack, 82), 3);
    EXPECT_EQ(kx_get_preference_short(gHostCallBack, 83), 1);
  }
  EXPECT_EQ(kx_get_preference_short(gHostCallBack, 82), 1);
  // The change and its undoing, each bracketed by 9871: six writes.
  EXPECT_EQ(host.Log().Count("ISDK::SetHostVariable"), writes + 6);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The text style of new texts is one value, read as host variable 58 and
// written as preference 58 (or the other way round).
TEST_F(KXPlanesTest, TheDefaultTextStyleIsOneValueBehindBothChannels) {
  uint8_t style = 5;
  ASSERT_TRUE(JD_SetPreference(gHostCallBack, 58, &style));
  // Filling the buffer with 99 makes any write beyond the first byte visible.
  uint8_t read[4] = {99, 99, 99, 99};
  ASSERT_TRUE(gSDK->GetHostVariable(58, read));
  EXPECT_EQ(read[0], 5);
  EXPECT_EQ(read[1], 99);  // one byte, nothing past it
  style = 3;
  ASSERT_TRUE(gSDK->SetHostVariable(58, &style));
  uint8_t pref[4] = {99, 99, 99, 99};
  ASSERT_TRUE(JD_GetPreference(gHostCallBack, 58, pref));
  EXPECT_EQ(pref[0], 3);
  EXPECT_EQ(pref[1], 99);
}

}  // namespace
}  // namespace kxtest
