// The insertion parameters of a resource fill: on objects (also as a
// member of the object attribute set) and in the document's defaults.
#include <cmath>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxobjattr14.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

// Checks that a fill's placement parameters survive the trip through the host, both on a single
// object and as the document's defaults. Each test builds an object or a default with a known
// resource, writes one parameter set with distinct values, then reads it back through a fresh
// record or directly by selector number. The tests lean on what must stay unwritten as much as on
// what is written. SetUp makes the hatch and the gradient anew for each test, and the names given
// to Placed must match theirs.
class KXVerlaufTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  // The object's fill is the negated resource id, so a hatch with id 12 is set as -12; index and
  // fill_index come back from the object with that same sign.
  KDObjectHandle Filled(int32_t resource, int16_t type = ydhost::kPolygonNode) {
    KDObjectHandle h = H(host.Doc().NewObject(type, host.Doc().State().activeLayer).id);
    gSDK->SetFillPattern(h, -resource);
    return h;
  }
  // Selectors used below: 70 is x, 72 and 73 the two lengths, 74 the angle, 78 the geometry. A
  // real that was never written reads as -9876.
  double Real(KDObjectHandle h, int16_t n) { return kx_get_object_variable_real(cb(), h, n); }
  bool Flag(KDObjectHandle h, int16_t n) { return kx_get_object_variable_bool(cb(), h, n); }
  // The numbers all differ, so two swapped fields would show. kMirror and kKeepRatio stay clear to
  // prove that unset flags come back unset.
  static verlauf14 Placed(int16_t kind, const char* name) {
    verlauf14 v;
    v.kind = kind;
    v.name = TXString(name);
    v.x = 10, v.y = 20, v.i_length = 300, v.j_length = 400, v.angle = 0.5;
    v.geometry = 2;
    v.set(verlauf14::kValid, true);
    v.set(verlauf14::kRepeat, true);
    v.set(verlauf14::kFlip, true);
    v.set(verlauf14::kBit64, true);
    return v;
  }
  void SetUp() override {
    cross = int32_t(host.Doc().NewResource(66, u"Cross").id);
    sunset = int32_t(host.Doc().NewResource(120, u"Sunset").id);
  }
  int32_t cross = 0, sunset = 0;
};

TEST_F(KXVerlaufTest, AHatchsPlacementGoesOntoTheObjectAndReadsBack) {
  KDObjectHandle h = Filled(cross);
  const verlauf14 v = Placed(1, "Cross");
  v.apply(cb(), h);
  verlauf14 r;
  r.read(cb(), h);
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(Utf8(r.name), "Cross");
  EXPECT_EQ(r.index, -cross);
  EXPECT_EQ(r.fill_index, -cross);
  EXPECT_TRUE(r.is_valid());
  EXPECT_DOUBLE_EQ(r.x, 10);
  EXPECT_DOUBLE_EQ(r.y, 20);
  EXPECT_DOUBLE_EQ(r.i_length, 300);
  EXPECT_DOUBLE_EQ(r.j_length, 400);
  EXPECT_DOUBLE_EQ(r.angle, 0.5);
  for (int32_t bit : {verlauf14::kRepeat, verlauf14::kFlip, verlauf14::kBit64}) EXPECT_TRUE(r.has(bit)) << bit;
  EXPECT_FALSE(r.has(verlauf14::kMirror));
  EXPECT_FALSE(r.has(verlauf14::kKeepRatio));
}

TEST_F(KXVerlaufTest, WhatEachFillKindWrites) {
  // A gradient has a geometry but no second length, no flip and no switch
  // 697; a hatch the other way round.
  KDObjectHandle g = Filled(sunset);
  Placed(3, "Sunset").apply(cb(), g);
  EXPECT_EQ(kx_get_object_variable_long(cb(), g, 78), 2);
  EXPECT_DOUBLE_EQ(Real(g, 73), -9876.0);  // never written
  // Starts as true so that the false after reading selector 77 must come from the call.
  bool ok = true;
  kx_get_object_variable_bool_ok(cb(), g, 77, ok);
  EXPECT_FALSE(ok);
  kx_get_object_variable_bool_ok(cb(), g, 697, ok);
  EXPECT_FALSE(ok);
  KDObjectHandle c = Filled(cross);
  Placed(1, "Cross").apply(cb(), c);
  EXPECT_DOUBLE_EQ(Real(c, 73), 400);
  EXPECT_TRUE(Flag(c, 697));
  kx_get_object_variable_long(cb(), c, 78);
  EXPECT_EQ(kx_get_object_variable_long(cb(), c, 78), -9876);

  // Invalid parameters, a plain pattern and a plug-in object outside a walk
  // that includes them write nothing.
  verlauf14 invalid = Placed(1, "Cross");
  invalid.set(verlauf14::kValid, false);
  KDObjectHandle n = Filled(cross);
  invalid.apply(cb(), n);
  // Still carries kValid, so it is the kind alone that stops this write. It shares object n with
  // the invalid set, and the one check of selector 70 covers both.
  verlauf14 plain = Placed(4, "");
  plain.apply(cb(), n);
  KDObjectHandle pio = Filled(cross, ydhost::kParametricNode);
  Placed(1, "Cross").apply(cb(), pio);
  EXPECT_DOUBLE_EQ(Real(n, 70), -9876.0);
  EXPECT_DOUBLE_EQ(Real(pio, 70), -9876.0);
  kx_walk_params walk;
  walk.include_parametric = 1;
  Placed(1, "Cross").apply_to_object(cb(), pio, &walk);
  EXPECT_DOUBLE_EQ(Real(pio, 70), 10);
}

TEST_F(KXVerlaufTest, MetreModeIsKeptWhileTheHostSeesHostUnits) {
  KDObjectHandle h = Filled(cross);
  verlauf14 v = Placed(1, "Cross");
  // Metre mode divides by 1000: x = 10 becomes 0.01 in the record, while the object still receives
  // 10.
  v.set_metre_mode(true);
  v.apply(cb(), h);
  EXPECT_DOUBLE_EQ(Real(h, 70), 10);
  EXPECT_DOUBLE_EQ(Real(h, 72), 300);
  EXPECT_TRUE(v.is_metre_mode());
  EXPECT_DOUBLE_EQ(v.x, 0.01);
}

TEST_F(KXVerlaufTest, DocumentDefaultsPerKindRoundTrip) {
  verlauf14 g = Placed(3, "Sunset");
  g.fill_index = -12345;  // stale: the name decides
  ASSERT_TRUE(g.apply_default(cb()));
  // After writing, index holds the positive id found by name; after read_default it is the
  // negative one.
  EXPECT_EQ(g.index, sunset);
  EXPECT_EQ(kx_get_preference_int(cb(), 508), -sunset);
  // read_default follows the document's current default fill, so this selects which kind's stored
  // parameters come back.
  JD_SetDefaultFillPattern(cb(), -sunset);
  verlauf14 r;
  r.read_default(cb());
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(Utf8(r.name), "Sunset");
  EXPECT_EQ(r.index, -sunset);
  EXPECT_DOUBLE_EQ(r.angle, 0.5);
  EXPECT_EQ(r.geometry, 2);
  EXPECT_TRUE(r.has(verlauf14::kRepeat));
  EXPECT_TRUE(r.is_valid());

  // An image keeps its lengths; in metre mode they come back scaled.
  const int32_t photo = int32_t(host.Doc().NewResource(119, u"Photo").id);
  verlauf14 image = Placed(2, "Photo");
  image.set(verlauf14::kKeepRatio, true);
  ASSERT_TRUE(image.apply_default(cb()));
  JD_SetDefaultFillPattern(cb(), -photo);
  verlauf14 back;
  back.set_metre_mode(true);
  back.read_default(cb());
  EXPECT_EQ(back.kind, 2);
  EXPECT_DOUBLE_EQ(back.i_length, 0.3);
  EXPECT_DOUBLE_EQ(back.j_length, 0.4);
  EXPECT_TRUE(back.has(verlauf14::kKeepRatio));
  EXPECT_TRUE(back.has(verlauf14::kFlip));
  EXPECT_TRUE(back.is_metre_mode());

  // A name the document lacks writes nothing.
  verlauf14 lost = Placed(3, "Dawn");
  // Differs from the stored 0.5, so a write that slipped through would show.
  lost.angle = 1.5;
  EXPECT_FALSE(lost.apply_default(cb()));
  verlauf14 still;
  // Reads the gradient's defaults although the default fill is now the image, which shows that
  // each kind keeps its own.
  still.read_default_gradient(cb());
  EXPECT_DOUBLE_EQ(still.angle, 0.5);
}

TEST_F(KXVerlaufTest, TheAttributeSetCarriesAGradientsPlacementFromObjectToObject) {
  KDObjectHandle from = Filled(sunset);
  Placed(3, "Sunset").apply(cb(), from);
  objattrkram14 set;
  set.read_from_object(cb(), from);
  EXPECT_EQ(set.verlauf.kind, 3);
  EXPECT_DOUBLE_EQ(set.verlauf.angle, 0.5);
  // Made without Filled, so its fill can only come from the attribute set.
  KDObjectHandle to = H(host.Doc().NewObject(ydhost::kPolygonNode, host.Doc().State().activeLayer).id);
  set.apply_to_object(cb(), to);
  EXPECT_EQ(JD_GetFillPattern(cb(), to), -sunset);
  EXPECT_DOUBLE_EQ(Real(to, 74), 0.5);
  EXPECT_EQ(kx_get_object_variable_long(cb(), to, 78), 2);

  // Written as the document defaults and read again.
  set.write_to_document(cb());
  EXPECT_DOUBLE_EQ(kx_get_preference_real(cb(), 512), 0.5);
  objattrkram14 defaults;
  defaults.read_from_document(cb(), true);
  EXPECT_EQ(defaults.verlauf.kind, 3);
  EXPECT_EQ(defaults.verlauf.geometry, 2);
}

}  // namespace
}  // namespace kxtest
