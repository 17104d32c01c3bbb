// Components of walls, slabs, roofs and the document's default objects
// through the host's component services; the objects inserted in a wall as
// the parts a click works on and the cursor highlights; fill mappings and
// the default fill placement. Each checked by what the host then answers.
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "EyedropperState.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IComponentServices.h"
#include "ISDK.h"
#include "TXGenericArray.h"
#include "TaggedValueRecord.h"
#include "ydhost/Document.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

using namespace Attrpicker;
using ydhost::ObjectId;

namespace {

class StructureTest : public AttrpickerTest {
 protected:
  void Only(const std::set<int>& bytes) {
    state.current = CategorySelection{};
    for (int b : bytes) SetOn(state.current, b, true);
  }
  KDObjectHandle MakeWall(const std::string& label, double y) {
    Session("wall " + label + " 0 " + std::to_string(y) + " 100 " + std::to_string(y) + " thickness 10");
    return Labelled(label);
  }
  // A wall's layers set through the host's own wall wrapper.
  static void WallLayers(KDObjectHandle wall, const std::vector<std::pair<const char*, double>>& layers) {
    YDFC::YDObjects::YDWallObj w(wall);
    for (int16_t i = int16_t(w.GetComponentCount() - 1); i >= 0; --i) w.DeleteComponent(i);
    for (size_t i = 0; i < layers.size(); ++i) {
      YDFC::YDObjects::WallComponentRecord r;
      r.name = TXString(layers[i].first);
      r.value = layers[i].second;
      ASSERT_TRUE(w.InsertComponent(int16_t(i), r));
    }
  }
  // A list set through the services, as "name width" texts.
  static void SetList(StructureKind kind, KDObjectHandle h, const std::vector<std::pair<const char*, double>>& list) {
    std::vector<StructureComponent> components;
    for (const auto& [name, width] : list) {
      StructureComponent c;
      c.name = TXString(name);
      c.width = width;
      components.push_back(c);
    }
    ASSERT_TRUE(ReplaceComponents(kind, h, components));
  }
  static std::vector<std::string> List(StructureKind kind, KDObjectHandle h) {
    std::vector<StructureComponent> components;
    std::vector<std::string> out;
    if (!ReadComponents(kind, h, components)) out.push_back("<no service>");
    for (const StructureComponent& c : components) out.push_back(c.name.GetStdString() + " " + std::to_string(int(c.width)));
    return out;
  }
  template <class T>
  static YCOMPtr<T> Service(const YDIID& id) {
    return QueryHostInterface<T>(id);
  }
  static KDObjectHandle H(ydhost::Object* o) { return ydhost::Document::HandleOf(o->id); }
  KDObjectHandle Slab() {
    ydhost::Document& doc = host->Doc();
    if (!slabFormat) {
      ydhost::Object& format = doc.NewResource(47, u"Slab");
      Own(format.format).parametric = true;
      slabFormat = format.id;
    }
    ydhost::Object& o = doc.NewObject(86);
    o.definition = slabFormat;
    return H(&o);
  }
  KDObjectHandle Roof(const std::string& label, double x) {
    const std::string a = std::to_string(x), b = std::to_string(x + 10);
    Session("roof " + label + " " + a + " 0 " + b + " 0 " + b + " 10 " + a + " 10");
    return Labelled(label);
  }
  static KDObjectHandle DefaultObject(int16_t type) {
    KDObjectHandle header = gSDK->GetDrawingHeader();
    return header ? gSDK->FindAuxObjectOfType(header, type) : nullptr;
  }
  int32_t ClassOf(KDObjectHandle h) { return host->Doc().Find(ydhost::Document::IdOf(h))->classIndex; }

  void TearDown() override {
    ReleaseEyedropperState(state);
    AttrpickerTest::TearDown();
  }
  EyedropperState state;
  ObjectId slabFormat = 0;
};

using List2 = std::vector<std::string>;

// Each service takes its own kinds, works on a copy, and stores it only on
// commit; a deleted object is not written.
TEST_F(StructureTest, AServiceTakesItsKindsAndStoresAListOnlyOnCommit) {
  KDObjectHandle wall = MakeWall("w", 0);
  KDObjectHandle slab = Slab();
  KDObjectHandle roof = Roof("r", 0);
  Session("rect plain 0 50 10 60");
  KDObjectHandle plain = Labelled("plain");
  auto walls = Service<IWallComponents>(IID_IWallComponents);
  auto slabs = Service<ISlabComponents>(IID_ISlabComponents);
  auto objects = Service<IComponentObject>(IID_IComponentObject);
  ASSERT_TRUE(walls && slabs && objects);
  const struct {
    const char* name;
    IComponentList* service;
    KDObjectHandle object;
    bool binds;
  } cases[] = {
      {"walls: wall", walls.Get(), wall, true},          {"walls: default wall", walls.Get(), DefaultObject(127), true},
      {"walls: slab", walls.Get(), slab, false},         {"walls: plain", walls.Get(), plain, false},
      {"slabs: slab", slabs.Get(), slab, true},          {"slabs: roof", slabs.Get(), roof, false},
      {"slabs: default slab", slabs.Get(), DefaultObject(107), false},
      {"objects: roof", objects.Get(), roof, true},      {"objects: default slab", objects.Get(), DefaultObject(107), true},
      {"objects: default roof", objects.Get(), DefaultObject(102), true},
      {"objects: slab", objects.Get(), slab, false},     {"objects: wall", objects.Get(), wall, false},
      {"objects: none", objects.Get(), nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.service->Bind(c.object), c.binds) << c.name;
    if (!c.binds) {
      EXPECT_FALSE(c.service->Commit()) << c.name;
    }
  }
  EXPECT_TRUE(objects->HandlesObject(roof));
  EXPECT_FALSE(objects->HandlesObject(slab));
  // A wall's list is the host's own wall list.
  WallLayers(wall, {{"Brick", 110}, {"Air", 50}});
  ASSERT_TRUE(walls->Bind(wall));
  StructureComponent c;
  ASSERT_TRUE(walls->GetComponent(1, c));
  EXPECT_EQ(c.name.GetStdString(), "Air");
  EXPECT_FALSE(walls->GetComponent(2, c));
  EXPECT_FALSE(walls->GetComponent(-1, c));
  StructureComponent one;
  one.name = TXString("Render");
  one.width = 15;
  ASSERT_TRUE(walls->ReplaceComponents(&one, 1));
  walls->SetListSetting(9);
  EXPECT_EQ(gSDK->GetComponentCount(wall), 2);  // not yet
  ASSERT_TRUE(walls->Commit());
  EXPECT_EQ(gSDK->GetComponentCount(wall), 1);
  EXPECT_EQ(YDFC::YDObjects::YDWallObj(wall).GetComponent(0).name.GetStdString(), "Render");
  ASSERT_TRUE(walls->Bind(wall));
  EXPECT_EQ(walls->GetListSetting(), 9);
  EXPECT_FALSE(walls->ReplaceComponents(nullptr, 2));
  EXPECT_FALSE(walls->ReplaceComponents(&one, -1));
  // Slab and roof lists are kept with the object, names and widths whole.
  SetList(StructureKind::Slab, slab, {{"Screed", 50}, {"Concrete", 200}});
  SetList(StructureKind::Roof, roof, {{"Tiles", 30}});
  EXPECT_EQ(List(StructureKind::Slab, slab), (List2{"Screed 50", "Concrete 200"}));
  EXPECT_EQ(gSDK->GetComponentCount(slab), 2);
  EXPECT_EQ(List(StructureKind::Roof, roof), (List2{"Tiles 30"}));
  EXPECT_EQ(List(StructureKind::Wall, slab), (List2{"<no service>"}));
  // A bound object deleted before the commit is not written.
  ASSERT_TRUE(objects->Bind(roof));
  gSDK->DeleteObject(roof, false);
  EXPECT_FALSE(objects->Commit());
}

TEST_F(StructureTest, WallComponentsMoveAsAListAndTheTargetKeepsItsListSetting) {
  KDObjectHandle src = MakeWall("src", 0);
  WallLayers(src, {{"Brick", 110}, {"Air", 50}, {"Block", 100}});
  gSDK->SetComponentSideValues(src, 1, 3, 4);
  AttachComponentData(src, 41);
  const struct {
    const char* name;
    std::set<int> categories;
    bool ownData;     // the target has component data of its own
    bool protects;    // the target keeps its components
    List2 list;       // the target's list afterwards
    int32_t mark;     // its component data afterwards (0: none)
  } cases[] = {
      {"components", {kWallSlabRoofComponents}, true, false, {"Brick 110", "Air 50", "Block 100"}, 41},
      {"components, no data of its own", {kWallSlabRoofComponents}, false, false, {"Brick 110", "Air 50", "Block 100"}, 41},
      {"thickness only", {kWallSlabRoofThickness}, true, false, {}, 0},
      {"thickness only, no data of its own", {kWallSlabRoofThickness}, false, false, {"Own 20"}, 0},
      {"protected", {kWallSlabRoofComponents}, true, true, {}, 0},
      {"nothing", {kWallSlabRoofStyle}, true, false, {"Own 20"}, 7},
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    KDObjectHandle t = MakeWall("t" + std::to_string(n), 20.0 * n);
    WallLayers(t, {{"Own", 20}});
    auto walls = Service<IWallComponents>(IID_IWallComponents);
    ASSERT_TRUE(walls->Bind(t));
    walls->SetListSetting(7);
    ASSERT_TRUE(walls->Commit());
    if (c.ownData) AttachComponentData(t, 7);
    if (c.protects) Session("fix-attributes t" + std::to_string(n) + " textures");
    Only(c.categories);
    PickUpFromObject(src, state);
    ApplyToObject(t, state, false);
    EXPECT_EQ(List(StructureKind::Wall, t), c.list) << c.name;
    EXPECT_EQ(ComponentDataMark(t), c.mark) << c.name;
    EXPECT_LE(CountAux(t, 69), 1) << c.name;
    ASSERT_TRUE(walls->Bind(t));
    EXPECT_EQ(walls->GetListSetting(), 7) << c.name;
    if (c.list.size() == 3) {
      int32_t left = 0, right = 0;
      gSDK->GetComponentSideValues(t, 1, &left, &right);
      EXPECT_EQ(left, 3) << c.name;
      EXPECT_EQ(right, 4) << c.name;
    }
  }
  // The source is as it was.
  EXPECT_EQ(List(StructureKind::Wall, src), (List2{"Brick 110", "Air 50", "Block 100"}));
  EXPECT_EQ(CountAux(src, 69), 1);
}

TEST_F(StructureTest, SlabAndRoofComponentsGoThroughTheirServices) {
  KDObjectHandle s1 = Slab(), s2 = Slab();
  SetList(StructureKind::Slab, s1, {{"Screed", 50}, {"Concrete", 200}});
  SetList(StructureKind::Slab, s2, {{"Timber", 25}});
  AttachComponentData(s1, 33);
  AttachComponentData(s2, 8);
  KDObjectHandle r1 = Roof("r1", 0), r2 = Roof("r2", 20);
  SetList(StructureKind::Roof, r1, {{"Tiles", 30}, {"Battens", 40}});
  AttachComponentData(r1, 12);
  // Thickness alone: the lists stay.
  Only({kWallSlabRoofThickness});
  PickUpFromObject(s1, state);
  ApplyToObject(s2, state, false);
  EXPECT_EQ(List(StructureKind::Slab, s2), (List2{"Timber 25"}));
  Only({kWallSlabRoofComponents});
  PickUpFromObject(s1, state);
  ApplyToObject(s2, state, false);
  EXPECT_EQ(List(StructureKind::Slab, s2), (List2{"Screed 50", "Concrete 200"}));
  EXPECT_EQ(ComponentDataMark(s2), 33);
  EXPECT_EQ(CountAux(s2, 69), 1);
  // A slab picked and a roof clicked: nothing.
  ApplyToObject(r2, state, false);
  EXPECT_EQ(List(StructureKind::Roof, r2), List2{});
  PickUpFromObject(r1, state);
  ApplyToObject(r2, state, false);
  EXPECT_EQ(List(StructureKind::Roof, r2), (List2{"Tiles 30", "Battens 40"}));
  EXPECT_EQ(ComponentDataMark(r2), 12);
  // A roof source without component data empties the target's list.
  gSDK->DeleteObject(gSDK->FindAuxObjectOfType(r1, 69), false);
  PickUpFromObject(r1, state);
  ApplyToObject(r2, state, false);
  EXPECT_EQ(ComponentDataMark(r2), 0);
  EXPECT_EQ(List(StructureKind::Roof, r2), List2{});
  EXPECT_EQ(List(StructureKind::Roof, r1), (List2{"Tiles 30", "Battens 40"}));
}

TEST_F(StructureTest, TheDefaultObjectsTakeThePickedComponents) {
  for (int16_t type : {127, 107, 102}) {
    ASSERT_NE(DefaultObject(type), nullptr) << type;
    EXPECT_EQ(CountAux(gSDK->GetDrawingHeader(), type), 1) << type;
  }
  KDObjectHandle defaultWall = DefaultObject(127);
  SetList(StructureKind::Wall, defaultWall, {{"Old", 5}});
  AttachComponentData(defaultWall, 5);
  KDObjectHandle wall = MakeWall("w", 0);
  WallLayers(wall, {{"Brick", 110}, {"Air", 50}});
  AttachComponentData(wall, 41);
  // Without the components category the default keeps its own.
  Only({kPickupSetsDefault, kWallSlabRoofThickness});
  PickUpFromObject(wall, state);
  EXPECT_EQ(List(StructureKind::Wall, defaultWall), (List2{"Old 5"}));
  EXPECT_EQ(ComponentDataMark(defaultWall), 5);
  Only({kPickupSetsDefault, kWallSlabRoofComponents});
  PickUpFromObject(wall, state);
  EXPECT_EQ(List(StructureKind::Wall, defaultWall), (List2{"Brick 110", "Air 50"}));
  EXPECT_EQ(ComponentDataMark(defaultWall), 41);
  EXPECT_EQ(CountAux(defaultWall, 69), 1);
  double thickness = 0;
  ASSERT_TRUE(gSDK->GetDefaultWallThickness(thickness));
  EXPECT_EQ(thickness, 10);
  // Slabs and roofs: their default objects, through the newer store.
  KDObjectHandle slab = Slab();
  SetList(StructureKind::Slab, slab, {{"Concrete", 200}});
  AttachComponentData(slab, 33);
  PickUpFromObject(slab, state);
  EXPECT_EQ(List(StructureKind::Slab, DefaultObject(107)), (List2{"Concrete 200"}));
  EXPECT_EQ(ComponentDataMark(DefaultObject(107)), 33);
  KDObjectHandle roof = Roof("r", 40);
  SetList(StructureKind::Roof, roof, {{"Tiles", 30}});
  PickUpFromObject(roof, state);  // no component data: the default's list is left
  EXPECT_EQ(List(StructureKind::Roof, DefaultObject(102)), List2{});
  AttachComponentData(roof, 12);
  PickUpFromObject(roof, state);
  EXPECT_EQ(List(StructureKind::Roof, DefaultObject(102)), (List2{"Tiles 30"}));
  EXPECT_EQ(ComponentDataMark(DefaultObject(102)), 12);
  // The wall's default was not touched by the others.
  EXPECT_EQ(List(StructureKind::Wall, defaultWall), (List2{"Brick 110", "Air 50"}));
}

// Fill kinds by fill, and a gradient's mapping onto another object.
TEST_F(StructureTest, AFillMappingMovesOnlyBetweenPatternLikeFills) {
  ydhost::Document& doc = host->Doc();
  const int32_t gradient = -int32_t(doc.NewResource(120, u"Sky").id);
  const int32_t image = -int32_t(doc.NewResource(119, u"Brick image").id);
  const int32_t hatch = -int32_t(doc.NewResource(66, u"Diagonal").id);
  const int32_t tile = -int32_t(doc.NewResource(108, u"Tiles").id);
  Session("rect src 0 0 40 30");
  Session("rect t 100 0 140 30");
  KDObjectHandle src = Labelled("src"), t = Labelled("t");
  const struct {
    int32_t fill;
    int16_t kind;
  } kinds[] = {{0, 0}, {1, 1}, {3, 2}, {hatch, 4}, {gradient, 5}, {image, 6}, {tile, 7}};
  for (const auto& k : kinds) {
    gSDK->SetFillPattern(t, k.fill);
    EXPECT_EQ(Int16Property(t, 696, -1), k.kind) << k.fill;
    WorldPt a, b, c;
    EXPECT_EQ(gSDK->GetFillMappingPoints(t, a, b, c), k.kind >= 4) << k.fill;
  }
  // Unset mapping points lie on the object's box.
  WorldPt p[3];
  gSDK->SetFillPattern(t, gradient);
  ASSERT_TRUE(gSDK->GetFillMappingPoints(t, p[0], p[1], p[2]));
  EXPECT_EQ(p[0].x, 100);
  EXPECT_EQ(p[0].y, 0);
  EXPECT_EQ(p[1].x, 140);
  EXPECT_EQ(p[2].y, 30);
  EXPECT_FALSE(gSDK->SetFillMappingPoint1(t, WorldPt{0, std::numeric_limits<double>::infinity()}));
  Session("rect plain 200 0 240 30");
  EXPECT_FALSE(gSDK->SetFillMappingPoint1(Labelled("plain"), WorldPt{0, 0}));  // a solid fill has none
  // The source's gradient with its own mapping and properties.
  gSDK->SetFillPattern(src, gradient);
  ASSERT_TRUE(gSDK->SetFillMappingPoint1(src, WorldPt{5, 10}));
  ASSERT_TRUE(gSDK->SetFillMappingPoint2(src, WorldPt{5, 30}));
  ASSERT_TRUE(gSDK->SetFillMappingPoint3(src, WorldPt{25, 10}));
  auto setReal = [](KDObjectHandle h, int16_t n, double v) {
    TaggedValueRecord r;
    r.type = kTaggedReal;
    std::memcpy(r.value, &v, sizeof v);
    ASSERT_TRUE(gSDK->SetObjectProperty(h, n, &r));
  };
  auto setByte = [](KDObjectHandle h, int16_t n, uint8_t v) {
    TaggedValueRecord r;
    r.type = kTaggedBool;
    r.value[0] = v;
    ASSERT_TRUE(gSDK->SetObjectProperty(h, n, &r));
  };
  auto real = [](KDObjectHandle h, int16_t n) {
    TaggedValueRecord r;
    double v = -1;
    if (gSDK->GetObjectProperty(h, n, &r) && r.type == kTaggedReal) std::memcpy(&v, r.value, sizeof v);
    return v;
  };
  auto byte = [](KDObjectHandle h, int16_t n) {
    TaggedValueRecord r;
    return gSDK->GetObjectProperty(h, n, &r) ? int(r.value[0]) : -1;
  };
  for (int16_t n : {70, 71, 72, 73, 74}) setReal(src, n, n + 0.5);
  for (int16_t n : {697, 75, 76, 77, 79}) setByte(src, n, 1);
  {
    TaggedValueRecord r;
    r.type = kTaggedLong;
    const int32_t v = 78000;
    std::memcpy(r.value, &v, sizeof v);
    ASSERT_TRUE(gSDK->SetObjectProperty(src, 78, &r));
  }
  Only({kFillStyle});
  PickUpFromObject(src, state);
  ApplyToObject(t, state, false);
  EXPECT_EQ(gSDK->GetFillPattern(t), gradient);
  ASSERT_TRUE(gSDK->GetFillMappingPoints(t, p[0], p[1], p[2]));
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[0].y, 5);
  EXPECT_EQ(p[1].x, 30);
  EXPECT_EQ(p[2].y, 25);
  EXPECT_EQ(real(t, 70), 70.5);
  EXPECT_EQ(real(t, 71), 71.5);
  for (int16_t n : {72, 73, 74}) EXPECT_EQ(real(t, n), -1) << n;  // defaults only
  for (int16_t n : {697, 75, 76, 77, 79}) EXPECT_EQ(byte(t, n), 1) << n;
  {
    TaggedValueRecord r;
    int32_t v = 0;
    ASSERT_TRUE(gSDK->GetObjectProperty(t, 78, &r));
    std::memcpy(&v, r.value, sizeof v);
    EXPECT_EQ(v, 78000);
  }
  // A solid source after it reads no mapping, so the gradient's stays in
  // the state; the target turns solid and takes none of it.
  const WorldPt kept = state.picked.fillMapping[0];
  Session("rect solid 0 50 10 60");
  Session("rect u 100 50 140 60");
  KDObjectHandle u = Labelled("u");
  gSDK->SetFillPattern(u, image);
  PickUpFromObject(Labelled("solid"), state);
  EXPECT_EQ(state.picked.fillMapping[0].x, kept.x);
  EXPECT_EQ(state.picked.fillMapping[0].y, kept.y);
  ApplyToObject(u, state, false);
  EXPECT_EQ(gSDK->GetFillPattern(u), 1);
  EXPECT_EQ(byte(u, 79), -1);
  // A gradient from the document defaults goes down with the mapping the
  // last pattern-like pick-up stored.
  gSDK->SetDefaultFillPattern(gradient);
  PickUpFromDefaults(&state);
  Session("rect w 400 0 440 30");
  KDObjectHandle w = Labelled("w");
  gSDK->SetFillPattern(w, tile);
  ApplyToObject(w, state, false);
  EXPECT_EQ(gSDK->GetFillPattern(w), gradient);
  ASSERT_TRUE(gSDK->GetFillMappingPoints(w, p[0], p[1], p[2]));
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[0].y, 5);
  EXPECT_EQ(p[2].y, 25);
  EXPECT_EQ(real(w, 70), 70.5);
  for (int16_t n : {697, 79}) EXPECT_EQ(byte(w, n), 1) << n;
  // A state that never picked a pattern-like fill holds unset points: the
  // target keeps its own mapping points rather than take 1e100.
  gSDK->SetDefaultFillPattern(gradient);
  EyedropperState fresh;
  SetOn(fresh.current, kFillStyle, true);
  PickUpFromDefaults(&fresh);
  EXPECT_EQ(fresh.picked.fillPattern, gradient);
  Session("rect v 300 0 340 30");
  KDObjectHandle v = Labelled("v");
  gSDK->SetFillPattern(v, gradient);
  ASSERT_TRUE(gSDK->SetFillMappingPoint1(v, WorldPt{2, 301}));
  ApplyToObject(v, fresh, false);
  ASSERT_TRUE(gSDK->GetFillMappingPoints(v, p[0], p[1], p[2]));
  EXPECT_EQ(p[0].x, 301);
  EXPECT_EQ(p[0].y, 2);
  EXPECT_EQ(p[1].x, 340);  // still on its box
  ReleaseEyedropperState(fresh);
}

// A pick-up that sets the defaults: the fill and its placement by the kind
// of resource it uses.
TEST_F(StructureTest, APickedResourceFillBecomesTheDefaultWithItsPlacement) {
  ydhost::Document& doc = host->Doc();
  const int32_t gradient = -int32_t(doc.NewResource(120, u"Sky").id);
  const int32_t image = -int32_t(doc.NewResource(119, u"Brick image").id);
  Session("rect g 0 0 40 30");
  Session("rect i 100 0 140 30");
  KDObjectHandle g = Labelled("g"), i = Labelled("i");
  gSDK->SetFillPattern(g, gradient);
  gSDK->SetFillPattern(i, image);
  auto set = [](KDObjectHandle h, int16_t n, int32_t type, double v) {
    TaggedValueRecord r;
    r.type = type;
    if (type == kTaggedReal) std::memcpy(r.value, &v, sizeof v);
    if (type == kTaggedBool) r.value[0] = uint8_t(v);
    if (type == kTaggedLong) {
      const int32_t l = int32_t(v);
      std::memcpy(r.value, &l, sizeof l);
    }
    ASSERT_TRUE(gSDK->SetObjectProperty(h, n, &r));
  };
  set(g, 74, kTaggedReal, 45), set(g, 75, kTaggedBool, 1), set(g, 76, kTaggedBool, 0), set(g, 78, kTaggedLong, 3);
  const int64_t preset516 = 1;
  ASSERT_TRUE(gSDK->SetHostVariable(516, &preset516));
  set(i, 72, kTaggedReal, 1.5), set(i, 73, kTaggedReal, 2.5), set(i, 74, kTaggedReal, 30);
  set(i, 75, kTaggedBool, 1), set(i, 76, kTaggedBool, 0), set(i, 77, kTaggedBool, 1), set(i, 79, kTaggedBool, 0);
  // The image switches preset to the opposite of what the source gives.
  for (const auto& preset : {std::pair<int16_t, int64_t>{524, 0}, {526, 1}, {527, 0}, {517, 1}})
    ASSERT_TRUE(gSDK->SetHostVariable(preset.first, &preset.second));
  auto real = [](int16_t n) {
    double v = -1;
    return JD_GetPreference(gHostCallBack, n, &v) ? v : -2;
  };
  auto sw = [](int16_t n) {
    uint8_t v = 9;
    return JD_GetPreference(gHostCallBack, n, &v) ? int(v) : -2;
  };
  Only({kPickupSetsDefault, kFillStyle});
  PickUpFromObject(g, state);
  int32_t pattern = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(528, &pattern));
  EXPECT_EQ(pattern, gradient);
  EXPECT_EQ(gSDK->GetDefaultFillPattern(), gradient);
  EXPECT_EQ(real(512), 45);
  EXPECT_EQ(sw(513), 1);
  EXPECT_EQ(sw(516), 0);
  int16_t p515 = 0;
  ASSERT_TRUE(JD_GetPreference(gHostCallBack, 515, &p515));
  EXPECT_EQ(p515, 3);
  EXPECT_EQ(real(521), 0);  // the image's placement untouched
  PickUpFromObject(i, state);
  EXPECT_EQ(gSDK->GetDefaultFillPattern(), image);
  EXPECT_EQ(real(521), 1.5);
  EXPECT_EQ(real(522), 2.5);
  EXPECT_EQ(real(523), 30);
  EXPECT_EQ(sw(524), 1);
  EXPECT_EQ(sw(526), 0);
  EXPECT_EQ(sw(527), 1);
  EXPECT_EQ(sw(517), 0);
  EXPECT_EQ(real(512), 45);  // the gradient's kept
  // A fill that follows its class gives that to the default (variable 534).
  Session("rect c 200 0 240 30");
  KDObjectHandle c = Labelled("c");
  gSDK->SetFillPatternByClass(c);
  PickUpFromObject(c, state);
  int64_t byClass = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(534, &byClass));
  EXPECT_EQ(byClass, 1);
  PickUpFromObject(g, state);
  ASSERT_TRUE(gSDK->GetHostVariable(534, &byClass));
  EXPECT_EQ(byClass, 0);
}

// Through the tool: a click on a window inserted in a wall changes the
// window; with the window selected, every object of the wall; the cursor
// highlights the window, not the wall.
TEST_F(StructureTest, AClickOnAPartOfAWallChangesThePartAndTheCursorHighlightsIt) {
  LoadPlugin();
  Session("wall w 0 0 3000 0 thickness 200");
  Session("rect pane -40 -10 40 10");
  Session("scene-symbol Window pane");
  Session("scene-place-symbol win Window 0 0");
  Session("wall-symbol w win 500");
  Session("scene-place-symbol win2 Window 0 0");
  Session("wall-symbol w win2 2000");
  Session("rect src 0 500 40 530");
  Session("attributes src class Glass");
  KDObjectHandle wall = Labelled("w"), win = Labelled("win"), win2 = Labelled("win2");
  const int32_t glass = host->Doc().ClassIndexOf(u"Glass"), wallClass = ClassOf(wall);
  ASSERT_NE(glass, wallClass);
  // The host reports the window as the wall's part.
  Session("tool attrpicker");
  Session("tool-move 500 5");
  KDObjectHandle h = nullptr, sub = nullptr;
  int16_t part = 0;
  gSDK->GetObjectUnderCursor(h, part, sub);
  EXPECT_EQ(h, wall);
  EXPECT_EQ(part, 6);
  EXPECT_EQ(sub, win);
  Session("tool-move 1000 50");
  gSDK->GetObjectUnderCursor(h, part, sub);
  EXPECT_EQ(h, wall);
  EXPECT_NE(part, 6);  // the wall itself
  EXPECT_EQ(sub, nullptr);
  TXGenericArray<KDObjectHandle> parts;
  gSDK->GetWallSubObjects(wall, parts);
  ASSERT_EQ(parts.GetSize(), 2u);
  EXPECT_EQ(parts.GetAt(0), win);
  EXPECT_EQ(parts.GetAt(1), win2);
  // Pick up, put down on the unselected window: it alone changes.
  Session("tool-mode 1 1");
  Session("tool-click 20 515");
  Session("tool-mode 1 2");
  Session("tool-click 500 5");
  EXPECT_EQ(ClassOf(win), glass);
  EXPECT_EQ(ClassOf(win2), wallClass);
  EXPECT_EQ(ClassOf(wall), wallClass);
  Session("undo");
  EXPECT_EQ(ClassOf(win), wallClass);
  // The window selected: every object of the wall, in one step.
  Session("select win");
  Session("tool-click 500 5");
  EXPECT_EQ(ClassOf(win), glass);
  EXPECT_EQ(ClassOf(win2), glass);
  EXPECT_EQ(ClassOf(wall), wallClass);
  Session("undo");
  EXPECT_EQ(ClassOf(win2), wallClass);
  Session("select none");
  // A pick-up on a window takes the window's attributes, not the wall's.
  Session("attributes win2 class Frame");
  Session("tool-mode 1 1");
  Session("tool-click 2000 5");
  Session("tool-mode 1 2");
  Session("tool-click 20 515");
  EXPECT_EQ(ClassOf(Labelled("src")), host->Doc().ClassIndexOf(u"Frame"));
  // The highlight, when the host asks for it: the window under the cursor.
  const uint8_t on = 1;
  ASSERT_TRUE(gSDK->SetHostVariable(1007, &on));
  Session("tool-move 2000 5");
  int32_t index = -1;
  ASSERT_TRUE(gSDK->HostRequest(4120, &index, &index));
  EXPECT_EQ(index, 1);
  KDObjectHandle shown = nullptr;
  EXPECT_TRUE(gSDK->HostRequest(4122, &index, nullptr));
  ASSERT_TRUE(gSDK->HostRequest(4121, &index, &shown));
  EXPECT_EQ(shown, win2);
  index = 5;
  EXPECT_FALSE(gSDK->HostRequest(4122, &index, nullptr));
  Yardlow::Extension::ToolGetCursorMessage m(121);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(m);
  }
  const std::string log = Run("interaction");
  EXPECT_NE(log.find("highlighted " + std::to_string(ydhost::Document::IdOf(win2))), std::string::npos) << log;
  EXPECT_EQ(log.find("highlighted " + std::to_string(ydhost::Document::IdOf(wall))), std::string::npos) << log;
  // Away from the windows the wall itself is highlighted.
  Session("tool-move 1000 50");
  index = -1;
  ASSERT_TRUE(gSDK->HostRequest(4120, &index, &index));
  EXPECT_EQ(index, -1);
  Session("tool-end");
}

}  // namespace
