// Object attributes, the document's defaults, classes and pattern values.
#include <stdexcept>

#include "ObjectsFixture.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/StringConv.h"

using namespace YDFC::YDObjects;
using YDFC::Tools::CRGBColor;

namespace {

// Checks the attribute, class and pattern wrappers by writing a value one way and reading it back
// another: through the wrapper, through gSDK, through the JD_ calls or straight from the host
// document's state. The fixture adds a fresh box and a reader of the host's four-colour record.
// Out parameters are often preset to the opposite of the expected result, so a call that writes
// nothing fails its test. Classes, groups and layers come from building their wrappers, and tests
// rely on them staying in the document after the wrapper is gone.
class AttributesTest : public ObjectsTest {
 protected:
  KDObjectHandle Box() { return YDPolygon2DObj(YDRectangle2D(0, 10, 10, 0)).GetHandle(); }
  ColorRecord Colors(KDObjectHandle h) {
    ColorRecord c;
    gSDK->GetObjectColors(h, c);
    return c;
  }
};

TEST_F(AttributesTest, AnUnboundAccessorWorksOnTheDocumentDefaults) {
  // Made before the defaults change, so it can show further down that a new default does not reach
  // an existing object.
  KDObjectHandle before = Box();
  YDObjectAttr defaults;
  defaults.SetFillNone();
  defaults.SetPenSolid();
  defaults.SetFillPatternByClass();
  EXPECT_TRUE(defaults.IsFillNone());
  // No fill is stored as pattern 0 and a solid pen as line type 2; a solid fill would be 1, so
  // fill and pen numbers are not interchangeable.
  EXPECT_EQ(doc().State().defaults.fillPattern, 0);
  EXPECT_EQ(doc().State().defaults.lineType, 2);
  EXPECT_TRUE(defaults.IsFillPatternByClass());
  // Objects made before keep their own values.
  EXPECT_FALSE(YDObjectAttr(before).IsFillNone());
  // The fill points of no object are unset, and the host is not asked.
  EXPECT_EQ(defaults.GetFillPointA(), YDPoint2D(1e100, 1e100));
  // Both start true, so finding them false proves that the call clears them even without an
  // object.
  bool f1 = true, f2 = true;
  EXPECT_EQ(defaults.QueryAttrEx(0, nullptr, f1, f2), 0);
  EXPECT_FALSE(f1 || f2);
  // Nor are the arrowheads of no object read or written.
  defaults.SetAttribute643(3, 120, 15, true, true);
  // Left untouched, the three values would add up to -3, so the zero sum below shows that they
  // were written.
  int16_t code = -1, first = -1, second = -1;
  f1 = f2 = true;
  defaults.GetAttribute193(code, first, second, f1, f2);
  EXPECT_EQ(code + first + second, 0);
  EXPECT_FALSE(f1 || f2);
  EXPECT_EQ(doc().State().defaults.arrows.style, 0);
}

// The arrowhead group moves whole from one object to another.
TEST_F(AttributesTest, TheArrowheadGroupIsReadAndWrittenWhole) {
  KDObjectHandle from = Box(), to = Box();
  YDObjectAttr(from).SetAttribute643(3, 120, 15, false, true);
  int16_t code = 0, first = 0, second = 0;
  // Each flag starts as the opposite of what was stored, false and true, so neither check can pass
  // by leftover value.
  bool a = true, b = false;
  YDObjectAttr(from).GetAttribute193(code, first, second, a, b);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(first, 120);
  EXPECT_EQ(second, 15);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  YDObjectAttr(to).SetAttribute643(code, first, second, a, b);
  const auto& arrows = obj(to)->attrs.arrows;
  EXPECT_EQ(arrows.style, 3);
  EXPECT_EQ(arrows.size, 120);
  EXPECT_EQ(arrows.value3, 15);
  EXPECT_TRUE(arrows.flag2);
}

// The host hands out the four colours as one record, so a setter for a single colour must carry
// the other three through unchanged.
TEST_F(AttributesTest, SettingOneColourKeepsTheOtherThree) {
  KDObjectHandle h = Box();
  ColorRecord before = Colors(h);
  YDObjectAttr attr(h);
  attr.SetPenBackColor(CRGBColor(int16_t(7)));
  ColorRecord after = Colors(h);
  EXPECT_EQ(after.fillFore, before.fillFore);
  EXPECT_EQ(after.fillBack, before.fillBack);
  EXPECT_EQ(after.penFore, before.penFore);
  // The host's record holds the colour as an index, so the expected colour is converted with
  // GetColorIndex before comparing, while the wrapper's getter gives back a CRGBColor.
  EXPECT_EQ(after.penBack, CRGBColor(int16_t(7)).GetColorIndex(true));
  EXPECT_EQ(attr.GetPenBackColor(), CRGBColor(int16_t(7)));
}

TEST_F(AttributesTest, SolidFillReachesEveryMemberOfNestedGroups) {
  YDGroupObj outer, inner;
  KDObjectHandle a = Box(), b = Box(), c = Box();
  // All three start at pattern 0, so a 1 at the end can only come from the call on the outer
  // group. Box a sits directly in it, b and c one level deeper.
  for (KDObjectHandle h : {a, b, c}) YDObjectAttr(h).SetFillNone();
  inner.AddObject(b);
  inner.AddObject(c);
  outer.AddObject(a);
  outer.AddObject(inner.GetHandle());
  YDObjectAttr(outer.GetHandle()).SetFillSolid();
  for (KDObjectHandle h : {a, b, c}) EXPECT_EQ(gSDK->GetFillPattern(h), 1);
}

TEST_F(AttributesTest, MarkersInMillimetresAreInchesAtTheHost) {
  KDObjectHandle h = YDLine2DObj(0, 0, 10, 0).GetHandle();
  YDObjectAttr attr(h);
  // 2.54 mm divided by 25.4 is 0.1 inch, the size the host must report; GetMarkersMM has to turn
  // it back into 2.54.
  attr.SetMarkersMM(3, true, false, 2.54);
  bool start = false, end = true;
  int32_t style = 0;
  double inches = 0;
  gSDK->GetObjectMarkersEx(h, start, end, style, inches);
  EXPECT_DOUBLE_EQ(inches, 0.1);
  double mm = 0;
  EXPECT_EQ(attr.GetMarkersMM(start, end, mm), 3);
  EXPECT_TRUE(start);
  EXPECT_FALSE(end);
  EXPECT_DOUBLE_EQ(mm, 2.54);
}

TEST_F(AttributesTest, CopyLeavesByClassFlagsThatAreOffAtTheSource) {
  KDObjectHandle source = Box(), target = Box();
  // The target follows its class for the fill and the source does not. CopyTo may switch such a
  // flag on but not off, so this one has to survive the copy.
  YDObjectAttr(target).SetFillColorByClass();
  YDObjectAttr from(source);
  from.SetPenColorByClass();
  from.SetPenPattern(7);
  from.SetExtraFlag();
  YDObjectAttr(source).SetFillForeColor(CRGBColor(int16_t(3)));
  // Four different numbers tell the outcomes apart: a pen opacity of 40 at the target is the
  // source's fill value, not the source's pen value 60 nor the target's earlier 80.
  gSDK->SetObjectOpacity(source, 40, 60);
  gSDK->SetObjectOpacity(target, 90, 80);
  from.CopyTo(target);
  YDObjectAttr to(target);
  EXPECT_TRUE(to.IsFillColorByClass());  // kept although the source does not follow
  EXPECT_TRUE(to.IsPenColorByClass());
  EXPECT_EQ(to.GetPenPattern(), 7);
  EXPECT_TRUE(to.GetExtraFlag());
  // The 8-bit attribute is copied: this host holds it as the opacity in
  // percent, the source's fill opacity, which the target takes for its
  // fill and its pen.
  int16_t fill = 0, pen = 0;
  gSDK->GetObjectOpacity(target, fill, pen);
  EXPECT_EQ(fill, 40);
  EXPECT_EQ(pen, 40);

  // An object never given an opacity copies as fully opaque.
  KDObjectHandle plain = Box();
  // The target holds 40 and 40 from the first copy, so reading 100 shows that an unset opacity is
  // copied too and not skipped.
  YDObjectAttr(plain).CopyTo(target);
  gSDK->GetObjectOpacity(target, fill, pen);
  EXPECT_EQ(fill, 100);
  EXPECT_EQ(pen, 100);
}

TEST_F(AttributesTest, PatternValuesAndResourceTests) {
  struct Case {
    int32_t value;
    bool isFill, solid, none, resource66;
  };
  // The same number means different things by kind: 1 is solid for a fill but not for a pen, 2 is
  // solid for a pen, and -2 passes the fill resource tests only when the pattern is a fill.
  const Case cases[] = {{0, true, false, true, false},  {1, true, true, false, false}, {2, true, true, false, true},
                        {2, false, true, false, false}, {1, false, true, false, false}, {-2, true, false, false, true},
                        {-2, false, false, false, false}};
  for (const Case& c : cases) {
    YDPattern p(c.value, c.isFill);
    EXPECT_EQ(p.GetValue(), c.value);
    EXPECT_EQ(p.IsSolid(), c.solid) << c.value;
    EXPECT_EQ(p.IsNone(), c.none) << c.value;
    if (c.value == -2) { EXPECT_EQ(p.IsFillResource66() && p.IsFillResource108(), c.resource66); }
  }
  // 5 is solid for neither kind, so SetSolid must pick the number from the kind: 2 for the pen, 1
  // for the fill.
  YDPattern pen(5, false), fill(5, true);
  pen.SetSolid();
  fill.SetSolid();
  EXPECT_EQ(pen.GetValue(), 2);
  EXPECT_EQ(fill.GetValue(), 1);
  EXPECT_FALSE(YDPattern(-2, false).IsPenResource96());
}

TEST_F(AttributesTest, ClassesByNameAndIndex) {
  EXPECT_FALSE(YDClass::IsValidClassName(TXString()));
  // Building a YDClass from an unused name creates the class; building it again from the same name
  // finds the existing one, as the equal indices below show. Validity by name ignores case.
  YDClass walls(TXString("Walls"));
  EXPECT_TRUE(walls.IsValid());
  EXPECT_EQ(walls.GetClassName(), TXString("Walls"));
  EXPECT_TRUE(YDClass::IsValidClassName(TXString("walls")));
  EXPECT_EQ(YDClass(TXString("Walls")).GetIndex(), walls.GetIndex());
  walls.MakeActive();
  EXPECT_EQ(YDClass::GetActiveClassIndex(), walls.GetIndex());

  YDClassAttr attr = walls.GetClassAttr();
  ColorRecord before;
  // Read through the host call rather than the wrapper, so the comparison does not depend on the
  // getters of the class under test.
  JD_GetClassColors(cb(), walls.GetIndex(), &before);
  attr.SetFillBackColor(CRGBColor(int16_t(9)));
  ColorRecord after;
  JD_GetClassColors(cb(), walls.GetIndex(), &after);
  EXPECT_EQ(after.fillFore, before.fillFore);
  EXPECT_EQ(after.penFore, before.penFore);
  EXPECT_EQ(after.penBack, before.penBack);
  EXPECT_EQ(after.fillBack, CRGBColor(int16_t(9)).GetColorIndex(true));
  attr.SetPenPattern(YDPattern(4, false));
  EXPECT_EQ(attr.GetPenPattern().GetValue(), 4);

  walls.SetClassText(TXString("Exterior walls"));
  EXPECT_EQ(walls.GetClassText(), TXString("Exterior walls"));

  // A class index also serves as the object index of its definition, which leads from the class to
  // a handle and back. A handle of another kind, such as a layer's, gives index 0.
  KDObjectHandle definition = gSDK->GetObjectByIndex(walls.GetIndex());
  EXPECT_TRUE(YDClass::IsClassHandle(definition));
  EXPECT_EQ(YDClass::GetIndexOfHandle(definition), walls.GetIndex());
  EXPECT_EQ(YDClass::GetIndexOfHandle(YDLayerObj(TXString("Plan")).GetHandle()), 0);

  // An object's class through the wrapper base.
  YDObject box(Box());
  box.SetObjectClass(walls);
  EXPECT_EQ(box.GetObjectClass().GetIndex(), walls.GetIndex());
}

TEST_F(AttributesTest, ANameOfNoClassFallsBackToTheActiveClass) {
  YDClass walls(TXString("Walls"));
  walls.MakeActive();
  // The temporary only serves to put a layer named Plan in the document, so that the name is taken
  // by something other than a class.
  YDLayerObj(TXString("Plan"));
  // The layer's name is no class's: the class the user works in stands in.
  EXPECT_EQ(YDClass(TXString("Plan")).GetIndex(), walls.GetIndex());
  // Repeating the lookup with another active class shows that the result follows the active class
  // and was not fixed by the first lookup.
  YDClass none(JD_GetNoneClassIndex(gHostCallBack));
  none.MakeActive();
  EXPECT_EQ(YDClass(TXString("Plan")).GetIndex(), none.GetIndex());
}

// Each accessor pair writes and the other reads, in both directions, so the two must share one
// stored value.
TEST_F(AttributesTest, AClassesVisibilityIsItsShortValue) {
  YDClass walls(TXString("Walls"));
  walls.SetVisibility(-1);
  EXPECT_EQ(walls.GetShortValue(), -1);
  walls.SetShortValue(2);
  EXPECT_EQ(walls.GetVisibility(), 2);
}

TEST_F(AttributesTest, ForEachClassVisitsTheDefinitions) {
  YDClass(TXString("Doors"));
  YDClass(TXString("Windows"));
  std::vector<TXString> names;
  YDClass::ForEachClass(0, [&](const YDClass& c) { names.push_back(c.GetClassName()); }, 0);
  size_t classes = 0;
  // An independent count of the definitions: GetClassCount serves as the last index to try, hence
  // the inclusive bound, and indices that are no valid class are passed over.
  for (int32_t i = JD_GetNoneClassIndex(gHostCallBack); i <= YDClass::GetClassCount(); ++i)
    classes += YDClass::IsValidClassIndex(i) ? 1 : 0;
  EXPECT_EQ(names.size(), classes);
  EXPECT_NE(std::find(names.begin(), names.end(), TXString("Windows")), names.end());
  // Calling an empty std::function throws std::bad_function_call, and ForEachClass must let that
  // reach its caller.
  EXPECT_THROW(YDClass::ForEachClass(0, std::function<void(const YDClass&)>(), 0), std::bad_function_call);
}

}  // namespace
