// The scene's environment made by the materials object: the image sky's
// offset, material and compositing, the sky shader object's fixed settings
// and cloud presets, and the host's sun carried into up to four skies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "materials/Materials.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/BaseTime.h"
#include "tessera/GeData.h"
#include "tessera/Material.h"

namespace {

using namespace Lumatrace;

// Walks the object's sibling chain of tags and returns the first one of the type, so a second tag
// of the same type is never seen. Null means that no tag matched.
Tessera::BaseTag* TagOf(Tessera::BaseObject* o, int32_t type) {
  for (Tessera::BaseTag* t = o->GetFirstTag(); t; t = static_cast<Tessera::BaseTag*>(t->GetNext()))
    if (t->GetType() == type) return t;
  return nullptr;
}

// The division is done in float and only then widened to double. The colour checks compare
// exactly, and 231 / 255 worked out in double would differ from these values in its low bits.
Tessera::Vector Bytes(int r, int g, int b) {
  return Tessera::Vector(double(float(r) / 255.0f), double(float(g) / 255.0f), double(float(b) / 255.0f));
}

TEST(Sky, TheImageEnvironmentTurnsItsSeamByTheRotation) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  // The expected offset is 0.5 - r / 360 for a rotation r of zero or more, and -0.5 - r / 360
  // below zero: 90 gives 0.5 - 0.25 = 0.25 and -90 gives -0.5 + 0.25 = -0.25. Both half turns meet
  // at 0. These values are exact in binary, so the offset can be compared without a tolerance.
  const struct {
    float rotation;
    double offset;
  } cases[] = {{0, 0.5}, {90, 0.25}, {-90, -0.25}, {180, 0}, {-180, 0}, {45, 0.375}};
  for (const auto& c : cases) {
    // Both pointers start at null on each pass, so the checks after the call show that this call
    // filled them and not an earlier one.
    Tessera::BaseObject* sky = nullptr;
    Tessera::BaseMaterial* material = nullptr;
    ASSERT_EQ(materials.CreateImageEnvironment(false, sky, material, TXString("/tmp/luma83-env.hdr"), 1, 1,
                                               c.rotation, true, false),
              0);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(sky->GetType(), 5105);
    Tessera::BaseTag* texture = TagOf(sky, 5616);
    ASSERT_NE(texture, nullptr) << c.rotation;
    // The 9 given to the getters is a fallback. None of the literal values expected in these tests
    // is 9, so an entry that was never written cannot pass for a written one.
    EXPECT_EQ(texture->GetDataContainer()->GetFloat(1000, 9), c.offset) << c.rotation;
    EXPECT_EQ(texture->GetDataContainer()->GetLinkTarget(1010), material);
    // Visible to the camera, with e and f as given.
    Tessera::BaseTag* comp = TagOf(sky, 5637);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->GetDataContainer()->GetInt32(1002, 9), 1);
    EXPECT_EQ(comp->GetDataContainer()->GetInt32(1003, 9), 1);
    EXPECT_EQ(comp->GetDataContainer()->GetInt32(1017, 9), 0);
    EXPECT_EQ(comp->GetDataContainer()->GetInt32(1128, 9), 0);
    // The cast gives null both for an empty link and for a target of another class, so one check
    // covers both. With the two factors at 1 the bitmap hangs directly on the material, with no
    // filter between.
    auto* bitmap = dynamic_cast<Tessera::BaseList2D*>(material->GetDataContainer()->GetLinkTarget(8000));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetType(), 5833);
    // Neither element was put into a document here, so the test gives both back to the materials
    // object on every pass.
    materials.FreeElement(sky);
    materials.FreeElement(material);
  }
}

TEST(Sky, ASelfLitImageEnvironmentGlowsThroughAFilter) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  Tessera::BaseObject* sky = nullptr;
  Tessera::BaseMaterial* material = nullptr;
  ASSERT_EQ(materials.CreateImageEnvironment(true, sky, material, TXString("/tmp/luma83-env.hdr"), 1.5f, 0.25f, 0,
                                             true, true),
            0);
  auto* m = dynamic_cast<Tessera::Material*>(material);
  ASSERT_NE(m, nullptr);
  // Self-lit means that channel 0 is switched off and channel 1 carries the picture. The link is
  // therefore looked up under 8002 and not under 8000 as in the test before.
  EXPECT_FALSE(m->GetChannelState(0));
  EXPECT_TRUE(m->GetChannelState(1));
  auto* filter = dynamic_cast<Tessera::BaseList2D*>(m->GetDataContainer()->GetLinkTarget(8002));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetType(), 1011128);
  // The filter stores each factor as its distance from 1: 1.5 becomes 0.5 and 0.25 becomes -0.75.
  // A factor of 1 would thus be neutral.
  EXPECT_EQ(filter->GetDataContainer()->GetFloat(1006, 9), 0.5);
  EXPECT_EQ(filter->GetDataContainer()->GetFloat(1003, 9), -0.75);
  // The bitmap is now one step further away: the material links the filter, and the filter links
  // the bitmap.
  auto* bitmap = dynamic_cast<Tessera::BaseList2D*>(filter->GetDataContainer()->GetLinkTarget(1001));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetType(), 5833);
  Tessera::BaseTag* comp = TagOf(sky, 5637);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1017, 9), 1);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1002, 9), 0);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1003, 9), 0);
  {  // 1128 is left as a new tag has it
    // The reference value comes from a tag created on the spot, so the test does not depend on
    // what the library's default is. Both reads use the same fallback, so they also agree when
    // neither tag holds the entry.
    Tessera::BaseObject* plain = Tessera::AllocListElementByType(5140);
    Tessera::BaseTag* fresh = plain->CreateTag(5637);
    EXPECT_EQ(comp->GetDataContainer()->GetInt32(1128, 7), fresh->GetDataContainer()->GetInt32(1128, 7));
    Tessera::BaseObject::Free(plain);
  }
  materials.FreeElement(sky);
  materials.FreeElement(material);
}

// Keeps one materials object, one document and a list of the skies made for a test. A sky on the
// list must be outside the document, because the destructor frees the list and the document
// separately.
struct SkyFixture : ::testing::Test {
  // The test framework creates each fixture with new, so this large member lies on the heap
  // without a pointer of its own.
  CZentrikMaterials materials{nullptr};
  Tessera::BaseDocument* doc = Tessera::BaseDocument::Alloc();
  std::vector<Tessera::BaseObject*> made;
  // The destructor body runs before the members are destroyed, so the materials object is still
  // there to free the skies.
  ~SkyFixture() override {
    for (Tessera::BaseObject* o : made) materials.FreeElement(o);
    Tessera::BaseDocument::Free(doc);
  }
  // A parameter as a new sky has it (what the settings leave alone).
  double Default(int32_t id) {
    Tessera::BaseObject* fresh = doc->CreateSkyObject();
    const double v = fresh->GetDataContainer()->GetFloat(id, 9);
    // The new sky starts inside the document. Taking it out leaves the list as its one owner, and
    // it keeps the document's object list as it was for the test that asks for.
    fresh->Remove();
    made.push_back(fresh);
    return v;
  }
  int32_t DefaultInt(int32_t id) {
    Tessera::BaseObject* fresh = doc->CreateSkyObject();
    const int32_t v = fresh->GetDataContainer()->GetInt32(id, 9);
    fresh->Remove();
    made.push_back(fresh);
    return v;
  }
  // Makes a sky, checks for the result 0 and hands the sky to the list for the destructor to free.
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one. If nothing was made, the caller gets null.
  Tessera::BaseObject* Make(int32_t preset, bool useR24008, double r24003 = 3.5, double r24008 = 0.7) {
    Tessera::BaseObject* sky = nullptr;
    EXPECT_EQ(materials.CreateSky(sky, &doc, r24003, r24008, preset, useR24008, true, true, false), 0);
    if (sky) made.push_back(sky);
    return sky;
  }
};

TEST_F(SkyFixture, TheSkyIsTakenOutOfTheDocumentWithItsFixedSettings) {
  Tessera::BaseObject* sky = Make(1, false);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetType(), 1011146);
  EXPECT_EQ(doc->GetFirstObject(), nullptr);  // the caller inserts it
  EXPECT_NE(doc->GetFirstMaterial(), nullptr);  // its sky material stays
  Tessera::BaseContainer* c = sky->GetDataContainer();
  EXPECT_EQ(c->GetFloat(24003, 9), 0.0);  // cleared without r24008
  // 24006 depends on the same switch as 24003: it is 0 here and 0.2 when r24008 is in use.
  EXPECT_EQ(c->GetFloat(24006, 9), 0.0);
  EXPECT_EQ(c->GetFloat(24004, 9), 2.2);
  EXPECT_EQ(c->GetFloat(24005, 9), 1.2);
  EXPECT_EQ(c->GetFloat(24020, 9), 2.0);
  EXPECT_EQ(c->GetInt32(27007, 9), 0);
  EXPECT_EQ(c->GetInt32(10450, 9), 1);
  EXPECT_EQ(c->GetInt32(24002, 9), 1);
  EXPECT_EQ(c->GetInt32(10211, 9), 99);
  EXPECT_EQ(c->GetInt32(16101, 9), 1);
  // Points at the container's own entry, not at a copy, so the container must stay unchanged while
  // the date is read. The static cast checks no type and relies on id 10000 holding a DateTime.
  const Tessera::GeData* date = &c->GetData(10000);
  const auto* dt = static_cast<const Tessera::DateTime*>(date->GetCustomData());
  ASSERT_NE(dt, nullptr);
  EXPECT_EQ(dt->month, 3);
  EXPECT_EQ(dt->day, 20);
  EXPECT_EQ(dt->hour, 12);
  EXPECT_EQ(dt->minute, 0);
  EXPECT_EQ(dt->second, 0);
  Tessera::BaseTag* comp = TagOf(sky, 5637);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1003, 9), 1);  // visible set
}

TEST_F(SkyFixture, AGivenR24008KeepsR24003AndWritesNoClouds) {
  Tessera::BaseObject* sky = Make(2, true, 3.5, 0.7);
  ASSERT_NE(sky, nullptr);
  Tessera::BaseContainer* c = sky->GetDataContainer();
  EXPECT_EQ(c->GetFloat(24003, 9), 3.5);
  EXPECT_EQ(c->GetFloat(24008, 9), 0.7);
  EXPECT_EQ(c->GetFloat(24006, 9), 0.2);
  // Preset 2 is asked for but must have no effect: without r24008 it would set 12002 to 0.37. The
  // cloud entries are therefore compared with those of a new sky.
  EXPECT_EQ(c->GetInt32(16101, 9), DefaultInt(16101));
  EXPECT_EQ(c->GetFloat(12004, 9), Default(12004));
  EXPECT_EQ(c->GetFloat(12002, 9), Default(12002));
  EXPECT_EQ(TagOf(sky, 5637)->GetDataContainer()->GetInt32(1017, 9), 1);  // self-lit
}

TEST_F(SkyFixture, CloudPresetsSwitchTheirLayersWithTheirValues) {
  // preset, layers switched on (1..6), layer 2's K+2 value, layer 5's K+1
  const struct {
    int32_t preset;
    int on[6];
    double l2k2, l5k1, l1k9;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0}, NAN, NAN, NAN},      {1, {1, 1, 1, 1, 0, 0}, 0.3, NAN, 0},
      {2, {1, 1, 1, 1, 1, 0}, 0.37, 1.12, 0},      {3, {1, 1, 1, 1, 1, 0}, 0.42, 1.11, 0},
      {4, {1, 1, 1, 1, 0, 0}, 0.45, NAN, 0.394},
  };
  // Indexed by preset, so the presets in the table must stay within 0 to 4. The skies outlive the
  // loop because the fixture frees them only at the end, which lets single presets be checked
  // afterwards.
  Tessera::BaseObject* skies[5] = {};
  for (const auto& k : cases) {
    Tessera::BaseObject* sky = skies[k.preset] = Make(k.preset, false);
    ASSERT_NE(sky, nullptr);
    Tessera::BaseContainer* c = sky->GetDataContainer();
    // An id is 10000 + 1000 * layer number + entry, and entry 5 is the layer's switch. The loop
    // counts from 0, so layer = 4 reads 15005, the switch of layer 5.
    for (int layer = 0; layer < 6; ++layer)
      EXPECT_EQ(c->GetInt32(11005 + 1000 * layer, 9), k.on[layer]) << k.preset << " layer " << layer + 1;
    // NAN: left as a new sky has it
    auto want = [&](double v, int32_t id) { return std::isnan(v) ? Default(id) : v; };
    // NAN marks a value that the preset does not write. It equals nothing, not even itself, so it
    // has to be found with isnan and replaced by the new sky's value before the comparison.
    EXPECT_EQ(c->GetFloat(12002, 9), want(k.l2k2, 12002)) << k.preset;
    EXPECT_EQ(c->GetFloat(15001, 9), want(k.l5k1, 15001)) << k.preset;
    EXPECT_EQ(c->GetFloat(11009, 9), want(k.l1k9, 11009)) << k.preset;
    // Presets 1 to 4 agree on these values. Preset 0 is left out because it has all six layers
    // off.
    if (k.preset > 0) {
      EXPECT_EQ(c->GetInt32(11000, 9), 12);
      EXPECT_EQ(c->GetVector(12011), Bytes(231, 228, 239));
      EXPECT_EQ(c->GetFloat(11004, 9), 325.984);
      EXPECT_EQ(c->GetFloat(14014, 9), -0.1);
    }
  }
  EXPECT_EQ(cases[4].preset, 4);
  Tessera::BaseContainer* c4 = skies[4]->GetDataContainer();
  EXPECT_EQ(c4->GetFloat(13004, 9), 488.189);
  EXPECT_EQ(c4->GetFloat(12010, 9), -0.01);
  EXPECT_EQ(skies[2]->GetDataContainer()->GetInt32(15000, 9), 5);
  EXPECT_EQ(skies[2]->GetDataContainer()->GetFloat(15006, 9), 11);
}

TEST_F(SkyFixture, APresetOutsideTheFiveWritesNoCloudsAndSucceeds) {
  Tessera::BaseObject* sky = Make(7, false);
  ASSERT_NE(sky, nullptr);
  Tessera::BaseContainer* c = sky->GetDataContainer();
  // The fixed settings are written even for an unknown preset; only the cloud part is passed over.
  // Make itself checks that the call still reports 0.
  EXPECT_EQ(c->GetFloat(24004, 9), 2.2);
  EXPECT_EQ(c->GetFloat(11004, 9), Default(11004));
  EXPECT_EQ(c->GetFloat(13002, 9), Default(13002));
  EXPECT_EQ(c->GetInt32(11005, 9), DefaultInt(11005));
  Tessera::BaseObject* none = nullptr;
  // A null document address is refused with 1, and the sky pointer stays as it was.
  EXPECT_EQ(materials.CreateSky(none, nullptr, 0, 0, 0, false, false, false, false), 1);
  EXPECT_EQ(none, nullptr);
}

// A host sun whose answers a test sets.
struct FakeSun : Zentrik::IHostSunInfo {
  double v1 = 12.5, v2 = 47.25, v6 = 1.5, sunValue = 0.8, haze = 0, rotation = 0;
  // Each part differs from the date a new sky is made with, 20 March at 12:00, so a part that was
  // not carried over shows up.
  int32_t hour = 15, minute = 30, month = 6, day = 21, model = 3;
  bool hazeOn = true, sunOn = true, skyOn = true, oriented = false;
  Zentrik::ZentrikHostMatrix matrix;
  double GetValue1() override { return v1; }
  double GetValue2() override { return v2; }
  int32_t GetHour() override { return hour; }
  int32_t GetMinute() override { return minute; }
  double GetValue6() override { return v6; }
  int32_t GetMonth() override { return month; }
  int32_t GetDay() override { return day; }
  bool GetHazeSwitch() override { return hazeOn; }
  int32_t GetSkyModel() override { return model; }
  bool GetSunSwitch() override { return sunOn; }
  bool GetSkySwitch() override { return skyOn; }
  double GetSunValue() override { return sunValue; }
  double GetHaze() override { return haze; }
  double GetRotation() override { return rotation; }
  bool HasOrientation() override { return oriented; }
  void GetOrientation(Zentrik::ZentrikHostMatrix& out) override { out = matrix; }
};

TEST_F(SkyFixture, TheSunsHazePullsTheCloudColoursToTheTable) {
  // With haze on and within 0 to 7.5, the table's weight is 1 - haze / 7.5 and is stored in 24011:
  // 1 at 0, 0 at 7.5. With haze off, 24011 is 0 and yet the colours are replaced in full, from a
  // second table.
  const struct {
    double haze;
    bool hazeOn;
    double h24011, h24005, h24020;
    bool replaced;
  } cases[] = {{0, true, 1.0, 1.2, 4.0, true},
               {7.5, true, 0.0, 1.5, 2.0, false},
               {8, true, 0.0, 1.2, 2.0, false},  // above the range: kept as made
               {0, false, 0.0, 1.2, 4.0, true}};
  for (const auto& k : cases) {
    Tessera::BaseObject* sky = Make(1, false);
    ASSERT_NE(sky, nullptr);
    Tessera::BaseContainer* c = sky->GetDataContainer();
    // Must be read before UpdateSky, which writes into this same container.
    const Tessera::Vector before = c->GetVector(12011);
    FakeSun sun;
    sun.haze = k.haze, sun.hazeOn = k.hazeOn;
    ASSERT_EQ(materials.UpdateSky(sky, nullptr, nullptr, nullptr, &sun), 0);
    EXPECT_EQ(c->GetFloat(24011, 9), k.h24011) << k.haze;
    EXPECT_EQ(c->GetInt32(24001, 9), k.hazeOn ? 1 : 0);
    EXPECT_NEAR(c->GetFloat(24005, 9), k.h24005, 1e-12) << k.haze;
    EXPECT_NEAR(c->GetFloat(24020, 9), k.h24020, 1e-12) << k.haze;
    const Tessera::Vector table = k.hazeOn ? Bytes(200, 138, 94) : Bytes(202, 188, 132);
    EXPECT_EQ(c->GetVector(12011), k.replaced ? table : before) << k.haze;
    if (k.replaced) {
      EXPECT_EQ(c->GetVector(11011), k.hazeOn ? Bytes(194, 124, 74) : Bytes(79, 75, 57));
      EXPECT_EQ(c->GetVector(16011), k.hazeOn ? Bytes(202, 177, 159) : Bytes(186, 169, 101));
    }
  }
  // Half way: the mean of the made colour and the table's.
  Tessera::BaseObject* sky = Make(1, false);
  FakeSun sun;
  sun.haze = 3.75;
  ASSERT_EQ(materials.UpdateSky(sky, nullptr, nullptr, nullptr, &sun), 0);
  const Tessera::Vector mid = sky->GetDataContainer()->GetVector(13011);
  // 3.75 / 7.5 gives a weight of 0.5, so red is halfway between 142 and 246, which is 194 / 255 or
  // about 0.761.
  EXPECT_NEAR(mid.x, 0.5 * Bytes(142, 149, 172).x + 0.5 * Bytes(246, 167, 77).x, 1e-12);
  EXPECT_NEAR(sky->GetDataContainer()->GetFloat(24011, 9), 0.5, 1e-12);
}

TEST_F(SkyFixture, TheSunCarriesTimePlaceAndModelIntoTheFirstSky) {
  // Codes 2 and 3 pass through unchanged, while 0 and 7 both fall back to model 1.
  const struct {
    int32_t code, model;
  } models[] = {{3, 3}, {2, 2}, {0, 1}, {7, 1}};
  for (const auto& k : models) {
    Tessera::BaseObject* sky = Make(0, false);
    FakeSun sun;
    sun.model = k.code;
    sun.rotation = 0.5;
    ASSERT_EQ(materials.UpdateSky(sky, nullptr, nullptr, nullptr, &sun), 0);
    Tessera::BaseContainer* c = sky->GetDataContainer();
    EXPECT_EQ(c->GetInt32(25013, 9), k.model) << k.code;
    EXPECT_EQ(c->GetInt32(25000, 9), 1);
    // Stays 0 although the host's sun value is 0.8; in the four-element test the third element
    // receives that value.
    EXPECT_EQ(c->GetFloat(25002, 9), 0.0);
    EXPECT_EQ(c->GetFloat(10200, 9), 12.5);
    EXPECT_EQ(c->GetFloat(10201, 9), 47.25);
    EXPECT_EQ(c->GetFloat(10208, 9), 1.5);
    const auto* dt = static_cast<const Tessera::DateTime*>(
        c->GetData(10000).GetCustomData());
    ASSERT_NE(dt, nullptr);
    EXPECT_EQ(dt->month, 6);
    EXPECT_EQ(dt->day, 21);
    EXPECT_EQ(dt->hour, 15);
    EXPECT_EQ(dt->minute, 30);
    EXPECT_EQ(dt->second, 0);
    // Without an orientation matrix the host's angle goes straight into the first rotation
    // component.
    EXPECT_EQ(sky->GetRelativeRotation().x, 0.5);
    EXPECT_EQ(sky->GetRelativeRotation().y, 0.0);
  }
  Tessera::BaseObject* sky = Make(0, false);
  FakeSun sun;
  sun.sunOn = false;
  ASSERT_EQ(materials.UpdateSky(sky, nullptr, nullptr, nullptr, &sun), 0);
  EXPECT_EQ(sky->GetDataContainer()->GetInt32(25000, 9), 0);
  // With the sun off, the host's model 3 is not carried over and the entry keeps its default.
  EXPECT_EQ(sky->GetDataContainer()->GetInt32(25013, 9), DefaultInt(25013));
}

TEST_F(SkyFixture, WithTheSkySwitchOffOnlyTheSunElementChanges) {
  Tessera::BaseObject* e[4] = {Make(0, false), Make(0, false), Make(0, false), Make(0, false)};
  FakeSun sun;
  sun.skyOn = false;
  sun.sunValue = 0.8;
  ASSERT_EQ(materials.UpdateSky(e[0], e[1], e[2], e[3], &sun), 0);
  // 10201 serves as the marker: 0 on an untouched sky, 47.25 once the host's value has arrived.
  // The indices count from 0, so 0, 1 and 3 are elements 1, 2 and 4.
  for (int i : {0, 1, 3}) EXPECT_EQ(e[i]->GetDataContainer()->GetFloat(10201, 9), 0.0) << i;
  EXPECT_EQ(e[2]->GetDataContainer()->GetFloat(10201, 9), 47.25);
  EXPECT_EQ(e[2]->GetDataContainer()->GetFloat(25002, 9), 0.8);
  EXPECT_EQ(e[2]->GetDataContainer()->GetInt32(25000, 9), 1);
  EXPECT_EQ(e[2]->GetDataContainer()->GetInt32(25013, 9), 3);
  // The sky switch on, the sun off: elements 1, 2 and 4, not 3.
  Tessera::BaseObject* f[4] = {Make(0, false), Make(0, false), Make(0, false), Make(0, false)};
  sun.skyOn = true, sun.sunOn = false;
  ASSERT_EQ(materials.UpdateSky(f[0], f[1], f[2], f[3], &sun), 0);
  for (int i : {0, 1, 3}) EXPECT_EQ(f[i]->GetDataContainer()->GetFloat(10201, 9), 47.25) << i;
  EXPECT_EQ(f[2]->GetDataContainer()->GetFloat(10201, 9), 0.0);
  // A missing sun is reported as 1, even with a valid sky.
  EXPECT_EQ(materials.UpdateSky(f[0], nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(SkyFixture, AnOrientationMatrixIsTurnedByTheAngleAboutTheVertical) {
  Tessera::BaseObject* sky = Make(0, false);
  FakeSun sun;
  sun.oriented = true;
  sun.rotation = M_PI / 2;  // a quarter turn
  // An offset along x tells the two orders apart: were it turned along with the axes, the 100
  // would end up on z.
  sun.matrix.offset[0] = 100, sun.matrix.offset[1] = 0, sun.matrix.offset[2] = 0;
  ASSERT_EQ(materials.UpdateSky(sky, nullptr, nullptr, nullptr, &sun), 0);
  const Tessera::Matrix m = sky->GetLocalMatrix();
  // The host's x axis turned a quarter about z lies along host y, which is
  // the library's z; the host offset stays (the rotation comes first).
  EXPECT_NEAR(m.v1.x, 0.0, 1e-6);
  // The absolute value leaves the direction of the turn open; only the axis is fixed here.
  EXPECT_NEAR(std::fabs(m.v1.z), 1.0, 1e-6);
  EXPECT_NEAR(m.off.x, 100.0, 1e-6);
  EXPECT_NEAR(m.off.z, 0.0, 1e-6);
}

}  // namespace
