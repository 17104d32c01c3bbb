// Fittings placed from document symbols: the symbol test, the placed
// instance, the exploded copy with its surfaces replaced and its machining
// announced, the turn and move of a placement; the class of a class code
// through the host's class service and without it; a part's custom texts.
#include <cmath>
#include <string>
#include <vector>

#include "../source/cabinet/CabinetGeometryCreator.h"
#include "ClassModel.h"
#include "Fittings.h"
#include "FurniturePart.h"
#include "ObjectClasses.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "StoredObjects.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDObject;
namespace companions = ydhost::companions;

namespace {

constexpr int16_t kSurface = 113;

class FittingsTest : public ShelvingTest {
 protected:
  // A bilinear surface of four corners in a container.
  KDObjectHandle Surface(KDObjectHandle container, std::vector<WorldPt3> corners) {
    KDObjectHandle h = NewObjectOfType(kSurface, container);
    doc().Change(ydhost::Document::IdOf(h)).verts3 = std::move(corners);
    return h;
  }
  static std::vector<WorldPt3> Square() { return {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}}; }
  // A symbol definition holding a locus, a surface, a degenerate surface and,
  // one group deep, a drilling marker and a second surface.
  KDObjectHandle Definition(const char* name, bool copied) {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
    WorldPt3 p{1, 2, 3};
    KDObjectHandle locus = JD_CreateLocus3D(gHostCallBack, p);
    gSDK->AddObjectToContainer(locus, def);
    Surface(def, Square());
    Surface(def, {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    YDFC::YDObjects::YDGroupObj inner;
    YDFC::YDObjects::YDParametricObj marker(TXString(kDrillingName), YDPoint2D(0, 0), 0);
    inner.AddObject(marker.GetHandle());
    gSDK->AddObjectToContainer(inner.GetHandle(), def);
    Surface(inner.GetHandle(), Square());
    TaggedValueRecord on;
    on.type = kTaggedBool;
    on.value[0] = copied ? 1 : 0;
    JD_SetObjectVariable(gHostCallBack, def, 127, &on);
    return def;
  }
  static std::vector<int16_t> MemberTypes(KDObjectHandle container) {
    std::vector<int16_t> types;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m))
      types.push_back(YDObject(m).GetType());
    return types;
  }
  static RJTransformMatrix MovedTo(double x, double y, double z) {
    RJTransformMatrix m;
    m.SetOffset(x, y, z);
    return m;
  }
};

TEST_F(FittingsTest, ASymbolExistsOnlyAsADefinitionWhoseContentIsCopied) {
  Definition("Copied", true);
  Definition("Placed", false);
  JD_SetObjectName(gHostCallBack, NewOwner(), TXString("Locus"));
  EXPECT_TRUE(Fitting(RJTransformMatrix(), TXString("Copied")).SymbolExists());
  EXPECT_FALSE(Fitting(RJTransformMatrix(), TXString("Placed")).SymbolExists());
  EXPECT_FALSE(Fitting(RJTransformMatrix(), TXString("Locus")).SymbolExists());
  EXPECT_FALSE(Fitting(RJTransformMatrix(), TXString("Nobody")).SymbolExists());
  EXPECT_FALSE(Fitting(RJTransformMatrix(), TXString()).SymbolExists());
}

TEST_F(FittingsTest, APlacedSymbolIsAnInstanceInTheFittingsContainer) {
  Definition("Knob", true);
  Fitting knob(MovedTo(100, 20, 300), TXString("Knob"));
  KDObjectHandle placed = knob.PlaceSymbol();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(YDObject(placed).GetType(), YDFC::YDObjects::kTypeSymbol);
  EXPECT_EQ(gSDK->GetParentObject(placed), gSDK->GetFittingsContainer());
  TransformMatrix back{};
  gSDK->GetObjectMatrix(placed, back);
  const YDTransformMatrix m(back);
  EXPECT_DOUBLE_EQ(m.GetOffset().x, 100);
  EXPECT_DOUBLE_EQ(m.GetOffset().z, 300);
  EXPECT_EQ(Fitting(MovedTo(0, 0, 0), TXString("Nobody")).PlaceSymbol(), nullptr);
  Definition("Plain", false);
  EXPECT_EQ(Fitting(MovedTo(0, 0, 0), TXString("Plain")).PlaceSymbol(), nullptr);
}

TEST_F(FittingsTest, AnExplodedSymbolIsAPlacedCopyWithItsSurfacesReplaced) {
  KDObjectHandle def = Definition("Hinge", true);
  const std::vector<int16_t> before = MemberTypes(def);
  Fitting hinge(MovedTo(50, 0, 0), TXString("Hinge"));
  KDObjectHandle group = hinge.ExplodeSymbol();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(YDObject(group).GetType(), YDFC::YDObjects::kTypeGroup);
  // The definition keeps its content.
  EXPECT_EQ(MemberTypes(def), before);
  // Locus, then the inner group, then the converted outer surface at the end;
  // the degenerate surface is gone; the inner surface's polygon also lands in
  // the outer group.
  const std::vector<int16_t> types = MemberTypes(group);
  EXPECT_EQ(std::count(types.begin(), types.end(), kSurface), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), int16_t(YDFC::YDObjects::kTypePolygon3D)), 2);
  EXPECT_EQ(types.front(), YDFC::YDObjects::kTypeLocus3D);
  KDObjectHandle inner = nullptr;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m))
    if (YDObject(m).GetType() == YDFC::YDObjects::kTypeGroup) inner = m;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(MemberTypes(inner), (std::vector<int16_t>{YDFC::YDObjects::kTypeParametric}));
  // The copies were moved with the fitting's matrix.
  KDObjectHandle locus = gSDK->GetFirstMemberObject(group);
  WorldPt3 at{};
  JD_GetLocus3DPosition(gHostCallBack, locus, &at);
  EXPECT_DOUBLE_EQ(at.x, 50);
  EXPECT_EQ(Fitting(MovedTo(0, 0, 0), TXString("Nobody")).ExplodeSymbol(), nullptr);
}

TEST_F(FittingsTest, MachiningOfAnExplodedSymbolIsAnnouncedToBothServicesInTurn) {
  KDObjectHandle def = Definition("Runner", true);
  YDFC::YDObjects::YDParametricObj second(TXString(kContourName), YDPoint2D(0, 0), 0);
  gSDK->AddObjectToContainer(second.GetHandle(), def);
  Fitting runner(MovedTo(0, 0, 0), TXString("Runner"));
  ASSERT_NE(runner.ExplodeSymbol(), nullptr);  // services absent: nothing to call
  EXPECT_TRUE(companions::Calls(host()).empty());
  ASSERT_TRUE(companions::Enable(host(), "CustomPartAnnouncement"));
  ASSERT_TRUE(companions::Enable(host(), "CustomParts"));
  ASSERT_NE(runner.ExplodeSymbol(), nullptr);
  EXPECT_EQ(companions::Calls(host()),
            (std::vector<std::string>{"CustomPartAnnouncement.3 object", "CustomPartAnnouncement.3 object",
                                      "CustomParts.3 object", "CustomParts.3 object"}));
}

TEST_F(FittingsTest, AnAdjustmentTurnsAboutTheFittingsOwnOffsetAndMovesIt) {
  WorldPt3 p{10, 0, 0};
  KDObjectHandle locus = JD_CreateLocus3D(gHostCallBack, p);
  Fitting f(MovedTo(100, 0, 0), TXString("Any"));
  f.ApplyTo(locus, FittingAdjustment{90, YDPoint3D(0, 0, 5)});
  const RJTransformMatrix m = f.GetMatrix();
  // The offset stays where it was (turned about itself), then moves.
  EXPECT_NEAR(m.GetOffset().x, 100, 1e-9);
  EXPECT_NEAR(m.GetOffset().z, 5, 1e-9);
  // The turn is about y: u = (1, 0, 0) goes to (0, 0, -1) or (0, 0, 1).
  EXPECT_NEAR(std::fabs(m.GetUVector().z), 1, 1e-9);
  EXPECT_NEAR(m.GetUVector().x, 0, 1e-9);
  WorldPt3 at{};
  JD_GetLocus3DPosition(gHostCallBack, locus, &at);
  EXPECT_NEAR(at.x, 100, 1e-9);
  EXPECT_NEAR(at.z, 5, 1e-9);
  // The plain form applies the kept matrix unchanged.
  f.ApplyTo(locus);
  EXPECT_NEAR(f.GetMatrix().GetOffset().z, 5, 1e-9);
}

TEST_F(FittingsTest, AMemberTheHandlerLeavesInPlaceIsHandedOverOnce) {
  YDFC::YDObjects::YDGroupObj group, nested;
  Surface(group.GetHandle(), Square());
  Surface(nested.GetHandle(), Square());
  group.AddObject(nested.GetHandle());
  int calls = 0;
  ForEachMemberOfType(group.GetHandle(), kSurface, [&](KDObjectHandle) { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(FittingsTest, FurnitureFittingsArePlacementsOfTheirSymbol) {
  Definition("Leg", true);
  FurnitureFitting leg(MovedTo(0, 0, -100), TXString("Leg"), nullptr, 18);
  EXPECT_TRUE(leg.SymbolExists());
  KDObjectHandle group = leg.ExplodeSymbol();
  ASSERT_NE(group, nullptr);
  SaveFittingType(group, leg.GetFittingKind());
  EXPECT_TRUE(HasFittingType(group, 18));
}

// ---- classes and part texts ----

TEST_F(FittingsTest, TheClassServiceNamesTheClassOfACode) {
  const int32_t hardware = JD_GetClassByName(gHostCallBack, TXString("Hardware-Hinges"));
  ASSERT_GT(hardware, 0);
  KDObjectHandle object = NewOwner();
  ASSERT_TRUE(companions::Enable(host(), "ClassForCode"));
  companions::SetAnswer(host(), "ClassForCode.6.32", "Hardware-Hinges");
  SetStandardClassOfFitting(object, 18);  // type 18 has the code 32
  EXPECT_EQ(YDObject(object).GetObjectClass().GetIndex(), hardware);
  EXPECT_EQ(companions::Calls(host()),
            (std::vector<std::string>{"ClassForCode.3 32", "ClassForCode.6 32",
                                      "ClassForCode.5 object, " + std::to_string(hardware)}));
  companions::ClearCalls(host());
  SetStandardClassOfFitting(object, 5);  // no standard class
  ASSERT_FALSE(companions::Calls(host()).empty());
  EXPECT_EQ(companions::Calls(host()).front(), "ClassForCode.3 -1");
}

// The cabinet's creator places a fitting whose symbol exists as an instance
// and classes it by its kind; the two hinge kinds take the codes of the
// kinds 6 and 7. A fitting without its symbol places nothing; its own object
// is classed only for a hinge.
TEST_F(FittingsTest, TheCabinetPlacesAFittingAndClassesItByItsKind) {
  Definition("Hinge", true);
  ASSERT_TRUE(companions::Enable(host(), "ClassForCode"));
  FurnitureClassModel classes;
  CabinetGeometryCreator creator(classes, nullptr);
  struct Case {
    int32_t kind;
    const char* firstCall;
  };
  for (const Case& c : {Case{8, "ClassForCode.3 51"}, Case{9, "ClassForCode.3 52"}, Case{10, "ClassForCode.3 34"},
                        Case{6, "ClassForCode.3 51"}}) {
    SCOPED_TRACE(c.kind);
    companions::ClearCalls(host());
    FurnitureFitting fitting(MovedTo(10, 0, 0), TXString("Hinge"), nullptr, c.kind);
    creator.AddFitting(fitting);
    ASSERT_FALSE(companions::Calls(host()).empty());
    EXPECT_EQ(companions::Calls(host()).front(), c.firstCall);
    size_t placed = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFittingsContainer()); m; m = gSDK->GetNextObject(m))
      placed += YDObject(m).GetType() == YDFC::YDObjects::kTypeSymbol;
    EXPECT_GT(placed, 0u);
  }
  companions::ClearCalls(host());
  FurnitureFitting missing(MovedTo(0, 0, 0), TXString("Nobody"), nullptr, 8);
  creator.AddFitting(missing);
  EXPECT_TRUE(companions::Calls(host()).empty());
  EXPECT_EQ(CabinetGeometryCreator::PlaceFitting(missing), nullptr);
  // Without its symbol, a hinge that has an object of its own has that
  // object classed; the object of any other kind is left as it is.
  missing.SetObject(NewObjectOfType(17));
  creator.AddFitting(missing);
  ASSERT_FALSE(companions::Calls(host()).empty());
  EXPECT_EQ(companions::Calls(host()).front(), "ClassForCode.3 51");
  for (int32_t kind : {9, 10, 6}) {
    SCOPED_TRACE(kind);
    companions::ClearCalls(host());
    FurnitureFitting other(MovedTo(0, 0, 0), TXString("Nobody"), nullptr, kind);
    other.SetObject(NewObjectOfType(17));
    creator.AddFitting(other);
    if (kind == 9) {
      ASSERT_FALSE(companions::Calls(host()).empty());
      EXPECT_EQ(companions::Calls(host()).front(), "ClassForCode.3 52");
    } else {
      EXPECT_TRUE(companions::Calls(host()).empty());
    }
  }
  // The layer test: a loose object lies on a layer, one of a container
  // outside every layer does not.
  EXPECT_FALSE(CabinetGeometryCreator::LiesOnNoLayer(NewObjectOfType(17)));
  EXPECT_TRUE(CabinetGeometryCreator::LiesOnNoLayer(gSDK->CreateSymbolDefinition(TXString("Loose"))));
}

TEST_F(FittingsTest, WithoutTheServiceAnObjectTakesItsOwnClassAgainWithItsAttributes) {
  const int32_t own = JD_GetClassByName(gHostCallBack, TXString("Shelf Boards"));
  KDObjectHandle object = NewOwner();
  YDObject(object).SetObjectClass(YDClass(own));
  YDFC::YDObjects::YDObjectAttr attributes(object);
  ASSERT_FALSE(attributes.IsFillColorByClass());
  host().Log().Clear();
  YDObject(object).AssignClassForCode(32, TXString("unread"));
  EXPECT_EQ(YDObject(object).GetObjectClass().GetIndex(), own);
  // The attributes follow the class in the order the host expects, then
  // the host is told once, at wide-interface slot 220.
  std::vector<std::string> order;
  for (const ydhost::CallRecord& r : host().Log().Records())
    if (r.name.find("ByClass") != std::string::npos || r.name == "ISDK::SetObjectExtraFlag") {
      order.push_back(r.name);
      if (r.name == "ISDK::SetObjectExtraFlag") EXPECT_EQ(r.selector, 220);
    }
  EXPECT_EQ(order, (std::vector<std::string>{"ISDK::SetPenPatternByClass", "ISDK::SetFillColorByClass",
                                             "ISDK::SetFillPatternByClass", "ISDK::SetPenColorByClass",
                                             "ISDK::SetLineStyleByClass", "ISDK::SetObjectExtraFlag"}));
  EXPECT_TRUE(attributes.IsFillColorByClass());
  EXPECT_TRUE(attributes.IsPenColorByClass());
  EXPECT_TRUE(attributes.IsFillPatternByClass());
  EXPECT_TRUE(attributes.IsPenPatternByClass());
  EXPECT_TRUE(attributes.IsLineStyleByClass());
  EXPECT_EQ(host().Log().Count("ISDK::SetObjectExtraFlag"), 1u);

  const int32_t other = JD_GetClassByName(gHostCallBack, TXString("Fronts"));
  AssignClass(object, YDClass(other));
  EXPECT_EQ(YDObject(object).GetObjectClass().GetIndex(), other);
  EXPECT_EQ(host().Log().Count("ISDK::SetObjectExtraFlag"), 2u);
}

TEST_F(FittingsTest, CustomPartTextsComeFromTheServiceOrStayEmpty) {
  KDObjectHandle part = NewOwner();
  CustomPartTexts texts;
  EXPECT_FALSE(ReadCustomPartTexts(texts, part));
  for (const TXString& t : texts.texts) EXPECT_TRUE(t.IsEmpty());
  ASSERT_TRUE(companions::Enable(host(), "CustomPartTexts"));
  companions::SetAnswer(host(), "CustomPartTexts.6.1", "Oak");
  companions::SetAnswer(host(), "CustomPartTexts.6.3", "Edge 2 mm");
  EXPECT_TRUE(ReadCustomPartTexts(texts, part));
  EXPECT_EQ(texts.texts[0].GetStdString(), "Oak");
  EXPECT_TRUE(texts.texts[1].IsEmpty());
  EXPECT_EQ(texts.texts[2].GetStdString(), "Edge 2 mm");
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomPartTexts.6 object"}));

  PartTextTable table;
  table[6] = PartTextEntry{4, TXString("Label")};
  InitPartTextTable(table);
  for (const PartTextEntry& e : table) {
    EXPECT_EQ(e.kind, 1);
    EXPECT_TRUE(e.text.IsEmpty());
  }
}

// Two kinds of object behind two marking interfaces: the flag asked with is
// what the object handed back carries, and an object that is not found gets
// nothing.
struct MarkedSlave : MarkableObject {};
struct MarkedFitting : MarkableObject {
  int32_t argument = 0;
};
template <class Object>
class Finder : public IObjectForArgument<Object> {
 public:
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 0; }
  Object* ObjectFor(int32_t argument, uint8_t flag) override {
    asked.emplace_back(argument, flag);
    return argument == known ? &object : nullptr;
  }
  int32_t known = 0;
  Object object;
  std::vector<std::pair<int32_t, uint8_t>> asked;
};

TEST_F(FittingsTest, InvokeAndMarkStoresTheFlagOnTheObjectHandedBack) {
  Finder<MarkedSlave> slaves;
  slaves.known = 3;
  ObjectForArgumentHolder<MarkedSlave> slaveTarget{&slaves};
  EXPECT_EQ(InvokeAndMark(slaveTarget, 3, 2), &slaves.object);
  EXPECT_EQ(slaves.object.mark, 2);
  EXPECT_EQ(InvokeAndMark(slaveTarget, 4, 9), nullptr);
  EXPECT_EQ(slaves.object.mark, 2);
  EXPECT_EQ(slaves.asked, (std::vector<std::pair<int32_t, uint8_t>>{{3, 2}, {4, 9}}));

  Finder<MarkedFitting> fittings;
  fittings.known = -1;
  ObjectForArgumentHolder<MarkedFitting> fittingTarget{&fittings};
  EXPECT_EQ(InvokeAndMark(fittingTarget, -1, 0), &fittings.object);
  EXPECT_EQ(fittings.object.mark, 0);
  fittings.object.mark = 5;
  EXPECT_EQ(InvokeAndMark(fittingTarget, -1, 1), &fittings.object);
  EXPECT_EQ(fittings.object.mark, 1);

  ObjectForArgumentHolder<MarkedFitting> empty;
  EXPECT_EQ(InvokeAndMark(empty, -1, 1), nullptr);
}

}  // namespace
