// Wide-interface rows that callers know under their own names answer as the
// operation or routine they stand for.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <vector>

#include "Fixture.h"
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "ydhost/FurnitureObjects.h"
#include "ydhost/Session.h"
#include "ydhost/SmallCommands.h"
#include "ydhost/Stories.h"

namespace {

namespace Op = YDFC::SDKOps;

TEST_F(CatalogueTest, ClassRowsAnswerAsTheClassRoutines) {
  doc().NewClass(u"Walls");
  const int32_t walls = doc().ClassIndexOf(u"Walls");
  EXPECT_TRUE(Wide<Op::IsValidClassIndex>(host)(walls));
  EXPECT_FALSE(Wide<Op::IsValidClassIndex>(host)(walls + 50));
  EXPECT_EQ(Wide<Op::IsValidClassIndex>(host)(walls + 50), JD_IsValidClassIndex(cb, walls + 50));

  Wide<Op::SetActiveClass>(host)(walls);
  EXPECT_EQ(JD_GetActiveClass(cb), walls);

  ASSERT_TRUE(JD_GetClassVisibility(cb, walls));
  Wide<Op::SetClassVisibility>(host)(walls, false);
  EXPECT_FALSE(JD_GetClassVisibility(cb, walls));
  Wide<Op::SetClassVisibility>(host)(walls, true);
  EXPECT_TRUE(JD_GetClassVisibility(cb, walls));

  // The none class is the none class's routine's; the dimension class is
  // the class named "Dimension", none while the document has no such class.
  EXPECT_EQ(Wide<Op::GetNoneClass>(host)(), JD_GetNoneClassIndex(cb));
  EXPECT_EQ(Wide<Op::GetNoneClass>(host)(), 1);
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), -1);
  doc().NewClass(u"Dimension");
  const int32_t dimension = doc().ClassIndexOf(u"Dimension");
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), dimension);

  // A class deleted by name is gone; its objects fall to the none class.
  KDObjectHandle member = JD_CreateLocus(cb, P(0, 0));
  JD_SetObjectClass(cb, member, walls);
  Wide<Op::DeleteClass>(host)(TXString("Walls"));
  EXPECT_FALSE(JD_IsValidClassIndex(cb, walls));
  EXPECT_EQ(JD_GetObjectClass(cb, member), 1);
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), dimension);
  Wide<Op::DeleteClass>(host)(TXString("Dimension"));
  EXPECT_EQ(Wide<Op::GetDimensionClass>(host)(), -1);
}

TEST_F(CatalogueTest, TheClassFlagIsTheBooleanOfRoutineFourHundredNineteen) {
  doc().NewClass(u"Walls");
  const int32_t walls = doc().ClassIndexOf(u"Walls");
  const int32_t none = JD_GetNoneClassIndex(cb);
  EXPECT_FALSE(Wide<Op::GetClassFlag>(host)(walls));
  JD_Routine419(cb, walls, true);
  EXPECT_TRUE(Wide<Op::GetClassFlag>(host)(walls));
  EXPECT_FALSE(Wide<Op::GetClassFlag>(host)(none));
  Wide<Op::SetClassFlag>(host)(walls, false);
  EXPECT_FALSE(Wide<Op::GetClassFlag>(host)(walls));
  Wide<Op::SetClassFlag>(host)(none, true);
  EXPECT_TRUE(Wide<Op::GetClassFlag>(host)(none));
  EXPECT_FALSE(Wide<Op::GetClassFlag>(host)(walls));
  // The flag is not the class's use-attributes switch.
  EXPECT_FALSE(JD_GetClassUseAttributes(cb, none));
  // A class the document does not have reads false and takes nothing.
  Wide<Op::SetClassFlag>(host)(walls + 50, true);
  EXPECT_FALSE(Wide<Op::GetClassFlag>(host)(walls + 50));
}

TEST_F(CatalogueTest, ArcsSolidsDialogSizesAndUnitsAnswerAsTheirRoutines) {
  // The arc inscribed in the box, angles in degrees as given.
  const WorldRect box{10, -10, -10, 10};
  KDObjectHandle arc = Wide<Op::CreateArcInRect>(host)(box, 30, 120);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(obj(arc)->type, obj(JD_CreateArc(cb, box, 30, 120))->type);
  double start = 0, sweep = 0, rx = 0, ry = 0;
  WorldPt centre{1e100, 1e100};
  JD_GetArcInfo(cb, arc, &start, &sweep, &centre, &rx, &ry);
  EXPECT_EQ(start, 30);
  EXPECT_EQ(sweep, 120);
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(rx, 10);

  // Union and difference of two extrudes of squares: a new solid each time,
  // or the routines' code and no result when there is no volume.
  auto square = [&](double x) {
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (WorldPt pt : {P(x, 0), P(x + 10, 0), P(x + 10, 10), P(x, 10)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, true);
    return p;
  };
  KDObjectHandle a = JD_CreateExtrude(cb, 0, 1), b = JD_CreateExtrude(cb, 0, 2);
  KDObjectHandle result = nullptr;
  EXPECT_EQ(Wide<Op::UniteSolids>(host)(a, b, result), JD_AddSolid(cb, a, b, &result));
  EXPECT_NE(Wide<Op::UniteSolids>(host)(a, b, result), 0);
  JD_AddObjectToContainer(cb, square(0), a);
  JD_AddObjectToContainer(cb, square(5), b);
  result = nullptr;
  EXPECT_EQ(Wide<Op::UniteSolids>(host)(a, b, result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(obj(result)->type, 84);
  KDObjectHandle difference = nullptr;
  EXPECT_EQ(Wide<Op::SubtractSolids_3>(host)(a, b, difference), 0);
  ASSERT_NE(difference, nullptr);
  EXPECT_NE(difference, result);
  EXPECT_EQ(obj(difference)->type, 84);
  EXPECT_TRUE(doc().IsValid(a));

  // The size of a layout dialog.
  const int32_t dialog = JD_CreateLayoutDialog(cb, TXString("Sizes"), false, TXString("OK"), TXString("Cancel"));
  JD_SetLayoutDialogSize(cb, dialog, 320, 240);
  int16_t w = 0, h = 0;
  Wide<Op::GetLayoutDialogSize>(host)(dialog, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);

  // The units record, as routine 269 fills it.
  HostUnitsRecord wide, routine;
  Wide<Op::GetUnitsRecord>(host)(wide);
  JD_GetUnits(cb, &routine);
  EXPECT_TRUE(wide.name == routine.name);
  EXPECT_EQ(wide.unitLengthMM, routine.unitLengthMM);
  EXPECT_EQ(wide.unitsPerInch, routine.unitsPerInch);
  EXPECT_GT(wide.unitsPerInch, 0);
}

TEST_F(CatalogueTest, AttributeGroupControlRowsAnswerAsTheirControls) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Groups"), false, TXString("OK"), TXString("Cancel"));
  JD_CreateLineAttributePopup(cb, d, 4);
  // Marking a control by class is the three-value form with true.
  EXPECT_FALSE(Wide<Op::GetAttributeByClass>(host)(d, 4));
  Wide<Op::SetAttributeByClass_2>(host)(d, 4);
  EXPECT_TRUE(Wide<Op::GetAttributeByClass>(host)(d, 4));
  // Weight first, then style, as the line pop-up shows them.
  Wide<Op::SetLineAttributeChoice>(host)(d, 4, 3, int16_t(14));
  int16_t weight = 0;
  int32_t style = 0;
  Wide<Op::GetLineAttributes>(host)(d, 4, weight, style);
  EXPECT_EQ(weight, 14);
  EXPECT_EQ(style, 3);

  JD_CreateStaticText(cb, d, 5, TXString("before"), 20);
  Wide<Op::SetStaticText>(host)(d, 5, TXString("after"));
  TXString text;
  JD_GetItemText(cb, d, 5, text);
  EXPECT_TRUE(text == TXString("after"));

  Wide<Op::CreatePullDownMenu>(host)(d, 6, int16_t(20));
  Wide<Op::InsertChoice>(host)(d, 6, TXString("B"), int16_t(0));
  Wide<Op::InsertChoice>(host)(d, 6, TXString("A"), int16_t(0));
  TXString first, second;
  JD_GetChoiceText(cb, d, 6, 0, first);
  JD_GetChoiceText(cb, d, 6, 1, second);
  EXPECT_TRUE(first == TXString("A"));
  EXPECT_TRUE(second == TXString("B"));
}

TEST_F(CatalogueTest, TypePropertiesStoriesAndDefaultsAnswerAsTheirRows) {
  for (int16_t type : {0, 2, 3, 11, 16, 86, 94}) {
    EXPECT_EQ(Wide<Op::GetObjectTypeProperties>(host)(type), Wide<Op::GetObjectTypeTraits>(host)(type)) << type;
    EXPECT_EQ(Wide<Op::GetTypeTraits>(host)(type), Wide<Op::GetObjectTypeTraits>(host)(type)) << type;
  }
  EXPECT_EQ(Wide<Op::GetObjectTypeProperties>(host)(3) & 1, 1u);  // rectangles carry a class

  EXPECT_FALSE(Wide<Op::GetDefaultFillColorByClass>(host)());
  JD_SetDefaultFillColorByClass(cb);
  EXPECT_TRUE(Wide<Op::GetDefaultFillColorByClass>(host)());
  EXPECT_EQ(Wide<Op::GetDefaultFillColorByClass>(host)(), JD_GetDefaultFillColorByClass(cb));

  const ydhost::ObjectId story = ydhost::AddStory(host, u"Ground", 0);
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), nullptr);
  ydhost::AddStoryLayer(host, story, ydhost::Document::IdOf(layer));
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), ydhost::Document::HandleOf(story));
  EXPECT_EQ(Wide<Op::GetStoryOfLayer>(host)(layer), Wide<Op::GetLayerStory>(host)(layer));

  int16_t number = 0, number2 = 0;
  uint8_t major = 0, minor = 0, maintenance = 0, major2 = 1, minor2 = 1, maintenance2 = 1;
  TXString first, product, first2, product2;
  Wide<Op::GetVersionNumbers>(host)(number, major, minor, maintenance, first, product);
  Wide<Op::GetProgramInfo>(host)(number2, major2, minor2, maintenance2, first2, product2);
  EXPECT_EQ(major, 25);
  EXPECT_EQ(product, TXString("Yardlow 2025"));
  EXPECT_EQ(std::make_tuple(number, major, minor, maintenance, first, product),
            std::make_tuple(number2, major2, minor2, maintenance2, first2, product2));
}

// A length in millimetres in the document's unit: units per inch over 25.4.
TEST_F(CatalogueTest, ALengthIsGivenInTheDocumentsUnit) {
  EXPECT_DOUBLE_EQ(Wide<Op::LengthToDocumentUnits>(host)(1000.0), 1000.0);
  double inch = 1;  // the document counts in inches
  ASSERT_TRUE(JD_SetPreference(cb, 152, &inch));
  EXPECT_DOUBLE_EQ(Wide<Op::LengthToDocumentUnits>(host)(254.0), 10.0);
  EXPECT_DOUBLE_EQ(Wide<Op::LengthToDocumentUnits>(host)(-25.4), -1.0);
}

TEST_F(CatalogueTest, InspectorNamesOfTypeVisibilityAndBoundsAnswerAsTheirOperations) {
  KDObjectHandle rect = JD_CreateRectangle(cb, WorldRect{10, 0, 0, 20});
  for (KDObjectHandle h : {rect, JD_GetActiveLayer(cb), JD_GetDocumentHeader(cb), KDObjectHandle(nullptr)})
    EXPECT_EQ(Wide<Op::GetNodeType>(host)(h), Wide<Op::GetObjectTypeCode>(host)(h));
  EXPECT_EQ(Wide<Op::GetNodeType>(host)(rect), 3);

  EXPECT_TRUE(Wide<Op::IsObjectVisible>(host)(rect));
  JD_SetObjectVisible(cb, rect, false);
  EXPECT_FALSE(Wide<Op::IsObjectVisible>(host)(rect));
  EXPECT_EQ(Wide<Op::IsObjectVisible>(host)(rect), JD_IsObjectVisible(cb, rect));
  EXPECT_FALSE(Wide<Op::IsObjectVisible>(host)(nullptr));

  // The bounds answer whether the object has any.
  WorldRect box{-1e300, 1e300, 1e300, -1e300};
  EXPECT_TRUE(Wide<Op::GetObjectBounds>(host)(rect, box));
  EXPECT_DOUBLE_EQ(box.top, 10);
  EXPECT_DOUBLE_EQ(box.right, 20);
  WorldRect none{-1e300, 1e300, 1e300, -1e300};
  EXPECT_FALSE(Wide<Op::GetObjectBounds>(host)(nullptr, none));
  EXPECT_DOUBLE_EQ(none.top, -1e300);
}

// Counts the objects it is given and answers non-zero at the second.
int32_t StopAtTheSecond(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* seen = static_cast<std::vector<KDObjectHandle>*>(env);
  seen->push_back(h);
  return seen->size() == 2 ? 1 : 0;
}

TEST_F(CatalogueTest, AnAnsweringTraversalEndsAtTheFirstNonZeroAnswer) {
  std::vector<KDObjectHandle> made;
  for (int i = 0; i < 4; ++i) {
    made.push_back(JD_CreateLocus(cb, P(i, 0)));
    JD_SetObjectSelected(cb, made.back(), true);
  }
  std::vector<KDObjectHandle> seen;
  Wide<Op::ForEachObject_2>(host)(0, &StopAtTheSecond, &seen);
  EXPECT_EQ(seen, (std::vector<KDObjectHandle>{made[0], made[1]}));
  // The plain traversal visits every one of them.
  std::vector<KDObjectHandle> all;
  Wide<Op::ForEachObject>(host)(
      0, [](KDObjectHandle h, CallBackBlock*, void* env) { static_cast<std::vector<KDObjectHandle>*>(env)->push_back(h); },
      &all);
  EXPECT_EQ(all, made);
}

TEST_F(CatalogueTest, DocumentStateRowsAnswerTheHostsState) {
  EXPECT_EQ(Wide<Op::GetDataBarMode>(host)(), 0);

  EXPECT_TRUE(Wide<Op::PurgeAllowed>(host)());
  ydhost::SetPurgeAllowed(host, false);
  EXPECT_FALSE(Wide<Op::PurgeAllowed>(host)());
  ydhost::SetPurgeAllowed(host, true);
  EXPECT_TRUE(Wide<Op::PurgeAllowed>(host)());

  EXPECT_TRUE(Wide<Op::GetCallbackInvalidation>(host)());
  Wide<Op::SetCallbackInvalidation>(host)(false);
  EXPECT_FALSE(Wide<Op::GetCallbackInvalidation>(host)());
  Wide<Op::SetCallbackInvalidation>(host)(true);
  EXPECT_TRUE(Wide<Op::GetCallbackInvalidation>(host)());

  // An untitled document has no path until it is saved to one.
  TXString path("kept");
  EXPECT_FALSE(Wide<Op::GetDocumentFilePath>(host)(path, nullptr));
  EXPECT_TRUE(path.IsEmpty());
  const std::filesystem::path file = std::filesystem::path(YD_BINARY_DIR) / "wide-save" / "saved.yld";
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::remove(file);
  EXPECT_EQ(Wide<Op::SaveDocumentToPath>(host)(TXString(file.string().c_str())), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(Wide<Op::GetDocumentFilePath>(host)(path, nullptr));
  EXPECT_EQ(path, TXString(file.string().c_str()));
  EXPECT_NE(Wide<Op::SaveDocumentToPath>(host)(TXString()), 0);

  // No plug-in object's code runs here.
  EXPECT_EQ(ydhost::Extensions::Of(host).Executing(), 0u);
  EXPECT_EQ(Wide<Op::GetExecutingObject>(host)(), nullptr);
}

// The object at a point is the host's hit test: on an object's outline or
// inside a closed one, not anywhere in its box.
TEST_F(CatalogueTest, ThePickAtAPointIsTheHostsHitTest) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(10, 10));
  EXPECT_EQ(Wide<Op::PickObjectAtPoint>(host)(P(5, 5)), line);
  EXPECT_EQ(Wide<Op::PickObjectAtPoint>(host)(P(9, 1)), nullptr);  // in the line's box, far from it
  KDObjectHandle rect = JD_CreateRectangle(cb, WorldRect{30, 20, 20, 40});
  EXPECT_EQ(Wide<Op::PickObjectAtPoint>(host)(P(30, 25)), rect);
  EXPECT_EQ(Wide<Op::PickObjectAtPoint>(host)(P(60, 60)), nullptr);
}

// The symbol tools' and the KX library's names answer as the rows and
// routines they name.
TEST_F(CatalogueTest, SymbolWallTextAndPolygonNamesAnswerAsTheirOperations) {
  // A named symbol at a point and an angle; none for an unknown name.
  JD_AddObjectToContainer(cb, JD_CreateLocus(cb, P(0, 0)), JD_CreateSymbolDefinition(cb, TXString("Seat")));
  KDObjectHandle seat = Wide<Op::PlaceSymbol>(host)(TXString("Seat"), P(4, 6), 90);
  ASSERT_NE(seat, nullptr);
  TransformMatrix m;
  Wide<Op::GetObjectMatrix>(host)(seat, m);
  EXPECT_DOUBLE_EQ(m.mat[3][0], 4);
  EXPECT_DOUBLE_EQ(m.mat[3][1], 6);
  EXPECT_NEAR(m.mat[0][1], 1, 1e-12);  // turned by 90 degrees
  EXPECT_EQ(Wide<Op::PlaceSymbol>(host)(TXString("No such symbol"), P(0, 0), 0), nullptr);

  // Next to the reference in the drawing order, as the insertion row puts it.
  KDObjectHandle first = JD_CreateLocus(cb, P(1, 1));
  KDObjectHandle last = JD_CreateLocus(cb, P(2, 2));
  Wide<Op::InsertObjectBeside>(host)(last, first);
  EXPECT_EQ(JD_NextObject(cb, last), first);

  KDObjectHandle locus = Wide<Op::CreateLocus3D>(host)(WorldPt3{1, 2, 3});
  WorldPt3 at{};
  Wide<Op::GetObjectPoint3D>(host)(locus, at);
  EXPECT_EQ(std::make_tuple(at.x, at.y, at.z), std::make_tuple(1.0, 2.0, 3.0));

  // A wall's break replaced at its index keeps its place in the order of
  // distances; a deleted one is gone.
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  char data[32] = {1};
  ASSERT_EQ(JD_AddWallBreak(cb, w, 20, 1, data), 0);
  ASSERT_EQ(JD_AddWallBreak(cb, w, 60, 1, data), 1);
  Wide<Op::SetBreak>(host)(w, 1, 70, 1, data);
  EXPECT_DOUBLE_EQ(obj(w)->wall->breaks.at(1).offset, 70);
  Wide<Op::DeleteBreak>(host)(w, 0);
  ASSERT_EQ(obj(w)->wall->breaks.size(), 1u);
  EXPECT_DOUBLE_EQ(obj(w)->wall->breaks.at(0).offset, 70);

  KDObjectHandle text = JD_CreateText(cb, TXString("Bench"), P(0, 0), false, 0);
  Wide<Op::SetTextSizeRange>(host)(text, 0, 5, 24);
  double size = 0;
  JD_GetTextSize(cb, text, 4, &size);
  EXPECT_DOUBLE_EQ(size, 24);
  int16_t justification = 0;
  Wide<Op::SetTextJustification>(host)(text, 3);
  JD_GetTextJustification(cb, text, &justification);
  EXPECT_EQ(justification, 3);

  KDObjectHandle polygon = Wide<Op::CreateEmptyPolygon>(host)();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(obj(polygon)->type, 5);
  EXPECT_EQ(JD_GetPolyVertexCount(cb, polygon), 0);

  KDObjectHandle frame = Wide<Op::CreateRectangleFromBounds>(host)(WorldRect{8, 1, 2, 5});
  ASSERT_NE(frame, nullptr);
  WorldRect box{};
  ASSERT_TRUE(Wide<Op::GetObjectBounds>(host)(frame, box));
  EXPECT_EQ(std::make_tuple(box.top, box.left, box.bottom, box.right), std::make_tuple(8.0, 1.0, 2.0, 5.0));

  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 1));
  Wide<Op::SetLineEndpoints>(host)(line, P(3, 4), P(-5, 6));
  WorldPt a{}, b{};
  JD_GetEndPoints(cb, line, &a, &b);
  EXPECT_EQ(std::make_tuple(a.x, a.y, b.x, b.y), std::make_tuple(3.0, 4.0, -5.0, 6.0));
}

// The owner of a parametric object's member is that object; a loose
// object and the parametric object itself have none.
TEST_F(CatalogueTest, AMembersOwnerIsItsParametricObject) {
  ASSERT_NE(JD_DefineCustomObject(cb, TXString("Railing"), 0), nullptr);
  KDObjectHandle railing = JD_CreateCustomObject(cb, TXString("Railing"), P(0, 0), 0);
  ASSERT_NE(railing, nullptr);
  KDObjectHandle post = JD_CreateLocus(cb, P(1, 1));
  JD_AddObjectToContainer(cb, post, railing);
  EXPECT_EQ(Wide<Op::GetObjectOwner>(host)(post), railing);
  EXPECT_EQ(Wide<Op::GetObjectOwner>(host)(railing), nullptr);
  EXPECT_EQ(Wide<Op::GetObjectOwner>(host)(JD_CreateLocus(cb, P(2, 2))), nullptr);
  EXPECT_EQ(Wide<Op::GetObjectOwner>(host)(nullptr), nullptr);
}

// A plug-in object's matrix through the wide interface is its placement as
// the entity matrix routines read and write it; a tilt or a mirror is kept
// as the object's own.
TEST_F(CatalogueTest, APluginObjectsMatrixIsItsPlacementAsTheEntityRoutinesHaveIt) {
  ASSERT_NE(JD_DefineCustomObject(cb, TXString("Railing"), 0), nullptr);
  KDObjectHandle railing = JD_CreateCustomObject(cb, TXString("Railing"), P(3, 4), 30);
  ASSERT_NE(railing, nullptr);
  TransformMatrix wide, entity;
  auto same = [&]() {
    Wide<Op::GetObjectMatrix>(host)(railing, wide);
    JD_GetEntityMatrix(cb, railing, &entity);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(wide.mat[r][c], entity.mat[r][c], 1e-12) << r << c;
  };
  same();
  TransformMatrix moved = entity;
  moved.mat[3][0] = 10, moved.mat[3][1] = -2;
  Wide<Op::SetObjectMatrix>(host)(railing, moved);
  same();
  EXPECT_DOUBLE_EQ(entity.mat[3][0], 10);
  EXPECT_DOUBLE_EQ(entity.mat[3][1], -2);
  EXPECT_NEAR(entity.mat[0][1], 0.5, 1e-12);  // still turned by 30 degrees
  TransformMatrix tilted;
  tilted.mat[1][1] = 0, tilted.mat[1][2] = 1, tilted.mat[2][1] = -1, tilted.mat[2][2] = 0;
  Wide<Op::SetObjectMatrix>(host)(railing, tilted);
  Wide<Op::GetObjectMatrix>(host)(railing, wide);
  EXPECT_NEAR(std::fabs(wide.mat[1][2]), 1, 1e-12) << "the tilt is kept";
  TransformMatrix mirrored;
  mirrored.mat[0][0] = -1;
  Wide<Op::SetObjectMatrix>(host)(railing, mirrored);
  Wide<Op::GetObjectMatrix>(host)(railing, wide);
  EXPECT_LT(wide.mat[0][0] * wide.mat[1][1] - wide.mat[0][1] * wide.mat[1][0], 0) << "the mirror is kept";
  // A mirror in plan, placed elsewhere, is read back as it was written.
  mirrored.mat[3][0] = 7, mirrored.mat[3][1] = 5;
  Wide<Op::SetObjectMatrix>(host)(railing, mirrored);
  same();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(wide.mat[r][c], mirrored.mat[r][c], 1e-12) << r << c;
}

// A plug-in object along a path: the kind's format is made when the
// document lacks it, and the path becomes the object's.
TEST_F(CatalogueTest, APluginObjectAlongAPathTakesThePath) {
  KDObjectHandle path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(5, 0), 0, 0, true);
  ASSERT_EQ(doc().FindNamed(u"Grade"), 0u);
  KDObjectHandle grade = Wide<Op::CreateCustomObjectPath>(host)(TXString("Grade"), path);
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(obj(grade)->type, 86);
  EXPECT_EQ(JD_GetCustomObjectPath(cb, grade), path);
  EXPECT_NE(doc().FindNamed(u"Grade"), 0u);  // the kind's format
}

// The whole-document walk reaches hidden, locked and grouped objects; a
// node's block answers until the node is gone.
TEST_F(CatalogueTest, TheDocumentWalkReachesEveryObjectAndABlockEndsWithItsNode) {
  KDObjectHandle hidden = JD_CreateLocus(cb, P(0, 0));
  obj(hidden)->visible = false;
  KDObjectHandle locked = JD_CreateLocus(cb, P(1, 0));
  obj(locked)->locked = true;
  KDObjectHandle inner = JD_CreateLocus(cb, P(2, 0));
  KDObjectHandle group = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, inner, group);
  std::vector<KDObjectHandle> seen;
  Wide<Op::ForEachDocumentObject>(host)(
      [](KDObjectHandle h, void* env) {
        static_cast<std::vector<KDObjectHandle>*>(env)->push_back(h);
        return false;  // not read: the walk goes on
      },
      &seen);
  for (KDObjectHandle h : {hidden, locked, inner, group})
    EXPECT_NE(std::find(seen.begin(), seen.end(), h), seen.end());

  EXPECT_NE(Wide<Op::GetNodeBlockPointer>(host)(inner), nullptr);
  JD_DeleteObject(cb, inner, false);
  EXPECT_EQ(Wide<Op::GetNodeBlockPointer>(host)(inner), nullptr);
  EXPECT_EQ(Wide<Op::GetNodeBlockPointer>(host)(nullptr), nullptr);
}

TEST_F(CatalogueTest, OpacityByClassComesPenFirst) {
  KDObjectHandle h = JD_CreateLocus(cb, P(0, 0));
  Wide<Op::SetObjectOpacityByClass>(host)(h, true, false);
  bool fill = true, pen = false;
  Wide<Op::GetOpacityFlags>(host)(h, fill, pen);
  EXPECT_FALSE(fill);
  EXPECT_TRUE(pen);
  bool penByClass = false, fillByClass = true;
  Wide<Op::GetObjectOpacityByClass>(host)(h, penByClass, fillByClass);
  EXPECT_TRUE(penByClass);
  EXPECT_FALSE(fillByClass);
  Wide<Op::SetOpacityFlags>(host)(h, true, false);  // fill by class only
  Wide<Op::GetObjectOpacityByClass>(host)(h, penByClass, fillByClass);
  EXPECT_FALSE(penByClass);
  EXPECT_TRUE(fillByClass);
}

TEST_F(CatalogueTest, AnEntityMatrixIsSetAsItIs) {
  KDObjectHandle h = ydhost::Document::HandleOf(doc().NewObject(95).id);
  TransformMatrix m;
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 7, m.mat[3][1] = -2, m.mat[3][2] = 4;
  Wide<Op::SetEntityMatrix>(host)(h, m);
  TransformMatrix back;
  JD_GetEntityMatrix(cb, h, &back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(back.mat[r][c], m.mat[r][c]) << r << "," << c;
}

TEST_F(CatalogueTest, AttachedObjectsAreDeletedCopiedAndAttachedAgain) {
  constexpr int32_t kTag = 0x54455354;  // 'TEST'
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle record = Wide<Op::CreateAttachedData>(host)(owner, kTag, 100);
  ASSERT_NE(record, nullptr);
  std::memcpy(static_cast<char*>(*reinterpret_cast<void**>(record)) + 84, "settings", 9);

  // A copy of a record has its bytes and stays out of the owner's list.
  KDObjectHandle copy = Wide<Op::DuplicateObject>(host)(record);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, record);
  EXPECT_STREQ(static_cast<char*>(*reinterpret_cast<void**>(copy)) + 84, "settings");
  EXPECT_EQ(doc().ListOf(ydhost::Document::IdOf(owner), ydhost::ListKind::Aux).size(), 1u);

  // Deleting takes the record out and deletes it.
  Wide<Op::DeleteAuxObject>(host)(record, owner);
  EXPECT_EQ(Wide<Op::FindAttachedData>(host)(owner, kTag), nullptr);
  EXPECT_TRUE(doc().ListOf(ydhost::Document::IdOf(owner), ydhost::ListKind::Aux).empty());

  // The copy attached again is the owner's record of the tag.
  Wide<Op::AttachAuxObject>(host)(copy, owner);
  KDObjectHandle found = Wide<Op::FindAttachedData>(host)(owner, kTag);
  ASSERT_EQ(found, copy);
  EXPECT_STREQ(static_cast<char*>(*reinterpret_cast<void**>(found)) + 84, "settings");

  // Any attached object goes the same way; one of another owner stays.
  KDObjectHandle aux = JD_CreateLocus(cb, P(1, 0));
  KDObjectHandle other = JD_CreateLocus(cb, P(2, 0));
  JD_AttachAuxObject(cb, aux, owner);
  Wide<Op::DeleteAuxObject>(host)(aux, other);
  EXPECT_TRUE(doc().IsValid(aux));
  Wide<Op::DeleteAuxObject>(host)(aux, owner);
  EXPECT_FALSE(doc().IsValid(aux));
  EXPECT_EQ(Wide<Op::FindAttachedData>(host)(owner, kTag), copy);
}

TEST_F(CatalogueTest, StoredColourIndicesBelongToTheOwnersDocument) {
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  struct Row {
    int16_t index;
    bool known;
  } rows[] = {{0, true}, {12, true}, {255, true}, {257, true}, {258, false}, {-1, false}};
  for (const Row& r : rows) {
    int16_t out = -5;
    EXPECT_EQ(Wide<Op::MapColorIndexToDocument>(host)(owner, r.index, out), r.known) << r.index;
    EXPECT_EQ(out, r.known ? r.index : -5) << r.index;
    EXPECT_EQ(Wide<Op::RegisterColorIndexInDocument>(host)(owner, r.index, r.index), r.known) << r.index;
  }
  int16_t out = -5;
  EXPECT_FALSE(Wide<Op::MapColorIndexToDocument>(host)(nullptr, 12, out));
  EXPECT_FALSE(Wide<Op::RegisterColorIndexInDocument>(host)(nullptr, 12, 12));
}

TEST_F(CatalogueTest, AuxiliaryAndColourRowsAnswerAsTheirRoutines) {
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle aux = JD_CreateLocus(cb, P(1, 0));
  JD_AttachAuxObject(cb, aux, owner);
  ASSERT_EQ(JD_FirstAuxObject(cb, owner), aux);
  Wide<Op::RemoveAuxObject>(host)(aux, owner);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), nullptr);

  for (int16_t index : {0, 2, 100, 230}) {
    RGBColor rgb{1, 2, 3};
    JD_ColorIndexToRGB(cb, index, &rgb);
    int16_t wide = -1;
    Wide<Op::RGBToColorIndex>(host)(rgb, wide);
    EXPECT_EQ(wide, index);
  }
}

TEST_F(CatalogueTest, TheTextOfATextObjectIsTheAnswer) {
  KDObjectHandle text = Wide<Op::CreateText>(host)(TXString("Slope 3%"), P(2, 4), 0, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Wide<Op::GetTextObjectString>(host)(text), TXString("Slope 3%"));
  // Objects that are no texts have none.
  EXPECT_EQ(Wide<Op::GetTextObjectString>(host)(JD_CreateLocus(cb, P(0, 0))), TXString());
}

TEST_F(CatalogueTest, ASymbolPlacedByAMatrixTakesTheMatrix) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Mark"));
  JD_AddObjectToContainer(cb, JD_CreateLocus(cb, P(0, 0)), def);
  TransformMatrix m;
  m.mat[3][0] = 7;
  m.mat[3][1] = -2;
  KDObjectHandle placed = Wide<Op::CreateSymbolInstance_2>(host)(TXString("Mark"), m);
  ASSERT_NE(placed, nullptr);
  TransformMatrix back;
  Wide<Op::GetObjectMatrix>(host)(placed, back);
  EXPECT_DOUBLE_EQ(back.mat[3][0], 7);
  EXPECT_DOUBLE_EQ(back.mat[3][1], -2);
  EXPECT_EQ(Wide<Op::CreateSymbolInstance_2>(host)(TXString("No such symbol"), m), nullptr);
}

TEST_F(CatalogueTest, AThreeDLocusIsMadeByItsRoutine) {
  KDObjectHandle locus = Wide<Op::CreateLocus3D>(host)(WorldPt3{1, 2, 3});
  ASSERT_NE(locus, nullptr);
  WorldPt3 at{};
  JD_GetLocus3DPosition(cb, locus, &at);
  EXPECT_DOUBLE_EQ(at.x, 1);
  EXPECT_DOUBLE_EQ(at.y, 2);
  EXPECT_DOUBLE_EQ(at.z, 3);
}

// The KX attribute classes' names for the by-class states, the class
// values and the text routines answer as those routines.
TEST_F(CatalogueTest, AttributeRowsAnswerAsTheByClassClassAndTextRoutines) {
  doc().NewClass(u"Rails");
  const int32_t rails = doc().ClassIndexOf(u"Rails");
  JD_SetClassLineWeight(cb, rails, 35);
  EXPECT_EQ(Wide<Op::GetClassLineWeight>(host)(rails), 35);
  EXPECT_EQ(Wide<Op::GetClassFillPattern>(host)(rails), JD_GetClassFillPattern(cb, rails));

  KDObjectHandle r = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  JD_SetFillPattern(cb, r, 3);
  EXPECT_FALSE(Wide<Op::GetFillByClass>(host)(r));
  Wide<Op::SetFillByClass>(host)(r);
  EXPECT_TRUE(JD_GetFillPatternByClass(cb, r));
  EXPECT_TRUE(Wide<Op::GetFillByClass>(host)(r));
  EXPECT_EQ(Wide<Op::GetLineStyleByClass>(host)(r), JD_GetLineTypeByClass(cb, r));

  EXPECT_FALSE(Wide<Op::GetDefaultFillByClass>(host)());
  Wide<Op::SetDefaultFillByClass>(host)();
  EXPECT_TRUE(JD_GetDefaultFillPatternByClass(cb));
  EXPECT_TRUE(Wide<Op::GetDefaultFillByClass>(host)());
  EXPECT_FALSE(Wide<Op::GetDefaultArrowHeadsByClass>(host)());
  Wide<Op::SetDefaultArrowHeadsByClass>(host)();
  EXPECT_TRUE(JD_GetDefaultArrowHeadsByClass(cb));
  EXPECT_TRUE(Wide<Op::GetDefaultArrowHeadsByClass>(host)());
  EXPECT_EQ(Wide<Op::GetDefaultLineStyleByClass>(host)(), JD_GetDefaultLineTypeByClass(cb));

  KDObjectHandle text = JD_CreateText(cb, TXString("Stair"), P(5, 15), false, 0);
  Wide<Op::SetTextFont>(host)(text, 1, 2, 7);
  int16_t font = 0;
  JD_GetTextFont(cb, text, 1, &font);
  EXPECT_EQ(font, 7);
  JD_GetTextFont(cb, text, 0, &font);
  EXPECT_NE(font, 7);
  Wide<Op::SetTextAlignment>(host)(text, 3);
  int16_t alignment = 0;
  Wide<Op::GetTextAlignment>(host)(text, alignment);
  EXPECT_EQ(alignment, 3);
  JD_SetTextStyle(cb, text, 2, 1, 0x20);
  uint8_t style = 0;
  Wide<Op::GetTextCharStyle>(host)(text, 2, style);
  EXPECT_EQ(style, 0x20);
  KDObjectHandle group = JD_CreateGroup(cb);
  EXPECT_EQ(Wide<Op::GetGroupOwner>(host)(group), JD_GetGroupOwnerObject(cb, group));
}

// A plain real is the whole text read as a decimal number with a point;
// it prints with a point and without trailing zeros.
TEST_F(CatalogueTest, PlainRealsAreReadWholeAndPrintedWithAPoint) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"2.5", true, 2.5}, {" -1e3 ", true, -1000}, {"1 1/2", false, 0}, {"2*3", false, 0},
               {"3,5", false, 0},  {"", false, 0},          {"12a", false, 0}};
  for (const Case& c : cases) {
    double v = -7;
    EXPECT_EQ(Wide<Op::ParseReal>(host)(TXString(c.text), v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << c.text;
  }
  TXString out;
  Wide<Op::FormatReal>(host)(2.5, out);
  EXPECT_EQ(out.GetStdString(), "2.5");
  Wide<Op::FormatReal>(host)(-1.0 / 3, out);
  EXPECT_EQ(out.GetStdString(), "-0.3333333333");
  Wide<Op::FormatReal>(host)(40, out);
  EXPECT_EQ(out.GetStdString(), "40");
}

// A control is visible until it is hidden; the focus moves only to a shown
// control.
TEST_F(CatalogueTest, AControlsVisibilityAndTheFocusMovedToIt) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Focus"), true, TXString("OK"), TXString("Cancel"));
  JD_CreateEditText(cb, d, 4, TXString("abc"), 10, 1);
  JD_CreateEditText(cb, d, 5, TXString("de"), 10, 1);
  EXPECT_TRUE(Wide<Op::IsControlVisible>(host)(d, 4));
  JD_ShowItem(cb, d, 5, false);
  EXPECT_FALSE(Wide<Op::IsControlVisible>(host)(d, 5));
  Wide<Op::MoveFocusToControl>(host)(d, 4);
  EXPECT_EQ(Wide<Op::GetFocusedControl>(host)(d), 4);
  Wide<Op::MoveFocusToControl>(host)(d, 5);
  EXPECT_EQ(Wide<Op::GetFocusedControl>(host)(d), 4);
}


// Dropping the focus empties it only when the control had it.
TEST_F(CatalogueTest, AControlGivesUpOnlyItsOwnFocus) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Drop"), true, TXString("OK"), TXString("Cancel"));
  JD_CreateEditText(cb, d, 4, TXString("abc"), 10, 1);
  JD_CreateEditText(cb, d, 5, TXString("de"), 10, 1);
  Wide<Op::MoveFocusToControl>(host)(d, 4);
  Wide<Op::DropControlFocus>(host)(d, 5);
  EXPECT_EQ(Wide<Op::GetFocusedControl>(host)(d), 4);
  Wide<Op::DropControlFocus>(host)(d, 4);
  EXPECT_EQ(Wide<Op::GetFocusedControl>(host)(d), 0);
}

// The list-browser column rows are routines 917 and 915.
TEST_F(CatalogueTest, ListBrowserColumnsAreCountedAndWidenedAsTheirRoutines) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Columns"), true, TXString("OK"), TXString("Cancel"));
  JD_CreateListBrowser(cb, d, 4, 40, 10);
  for (int16_t c = 0; c < 3; ++c) JD_InsertListBrowserColumn(cb, d, 4, c, TXString("C"), 50);
  EXPECT_EQ(Wide<Op::GetListBrowserColumnCount>(host)(d, 4), 3);
  Wide<Op::SetListBrowserColumnWidth>(host)(d, 4, 1, 2, 75);
  int16_t widths[3] = {};
  for (int16_t c = 0; c < 3; ++c) JD_GetListBrowserColumnWidth(cb, d, 4, c, &widths[c]);
  EXPECT_EQ(widths[0], 50);
  EXPECT_EQ(widths[1], 75);
  EXPECT_EQ(widths[2], 75);
}

// A fitting's placed members by the wide slot are routine 1458's.
TEST_F(CatalogueTest, PlacedFittingMembersByTheWideSlotAreTheRoutines) {
  KDObjectHandle a = JD_CreateLine(cb, P(0, 0), P(1, 0));
  KDObjectHandle list[] = {a, nullptr};
  EXPECT_TRUE(Wide<Op::PlaceFittingMembers>(host)(list, 4));
  KDObjectHandle none[] = {nullptr};
  EXPECT_FALSE(Wide<Op::PlaceFittingMembers>(host)(none, 5));
  const auto& calls = ydhost::FittingPlacementCalls(host);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].members, (std::vector<ydhost::ObjectId>{obj(a)->id}));
  EXPECT_EQ(calls[0].value, 4);
}

// The irrigation objects' names: a tagged array's count, a control point
// and the highlights cleared answer as the operations they name.
TEST_F(CatalogueTest, IrrigationNamesAnswerAsTheirOperations) {
  KDObjectHandle o = JD_CreateLocus(cb, P(0, 0));
  const OSType tag = MakeOSType("ConN");
  ASSERT_TRUE(JD_PrepareTaggedData(cb, o, tag, 15, 2, 3));
  int32_t count = -1, same = -1;
  EXPECT_TRUE(Wide<Op::GetTaggedDataArrayCount>(host)(o, tag, 15, 2, count));
  EXPECT_TRUE(Wide<Op::GetTaggedDataCount>(host)(o, tag, 15, 2, same));
  EXPECT_EQ(count, same);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(Wide<Op::GetTaggedDataArrayCount>(host)(o, tag, 15, 1, count));

  KDObjectHandle pipe = Wide<Op::CreateCustomObjectPath>(host)(TXString("Pipe"), JD_CreateLine(cb, P(0, 0), P(9, 0)));
  ASSERT_NE(pipe, nullptr);
  Wide<Op::CreateCustomControlPoints>(host)(pipe, 2, 0, 0);
  Wide<Op::SetObjectControlPoint>(host)(pipe, 1, WorldPt3{4, 5, 0}, true, false, 77);
  WorldPt3 at{};
  int32_t id = 0;
  Wide<Op::GetCustomControlPoint>(host)(pipe, 1, at, 0, 0, &id);
  EXPECT_DOUBLE_EQ(at.x, 4);
  EXPECT_DOUBLE_EQ(at.y, 5);
  EXPECT_EQ(id, 77);

  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, YD_BINARY_DIR);
  Wide<Op::HighlightObject>(host)(o);
  ASSERT_EQ(session.RunLine("interaction"), 0);
  EXPECT_NE(log.str().find("highlighted "), std::string::npos);
  log.str("");
  Wide<Op::ClearHighlights>(host)();
  ASSERT_EQ(session.RunLine("interaction"), 0);
  EXPECT_EQ(log.str().find("highlighted "), std::string::npos);
}

}  // namespace

namespace {

// The rows keep the host's slot numbers, which the call log records.
TEST(WideRowSlots, TheNumberedOperationsKeepTheHostsSlots) {
  struct Row {
    const char* name;
    int slot, expected;
  } rows[] = {
      {Op::CreateText::opName, Op::CreateText::wideSlot, 814},
      {Op::GetTextObjectString::opName, Op::GetTextObjectString::wideSlot, 817},
      {Op::GetDefaultColors::opName, Op::GetDefaultColors::wideSlot, 28},
      {Op::SetObjectColors::opName, Op::SetObjectColors::wideSlot, 204},
      {Op::SetActiveClass::opName, Op::SetActiveClass::wideSlot, 60},
      {Op::GetObjectStyleIndex::opName, Op::GetObjectStyleIndex::wideSlot, 1878},
      {Op::CreateSymbolInstance_2::opName, Op::CreateSymbolInstance_2::wideSlot, 291},
      {Op::PrepareObjectKind::opName, Op::PrepareObjectKind::wideSlot, 334},
      {Op::CreateImageControl::opName, Op::CreateImageControl::wideSlot, 1413},
      {Op::DeleteAllTreeControlItems::opName, Op::DeleteAllTreeControlItems::wideSlot, 1568},
      {Op::GetTreeControlItemChildCount::opName, Op::GetTreeControlItemChildCount::wideSlot, 1657},
      {Op::GetTreeControlItemChild::opName, Op::GetTreeControlItemChild::wideSlot, 1658},
      {Op::GetVersionNumbers::opName, Op::GetVersionNumbers::wideSlot, 981},
      {Op::GetProgramInfo::opName, Op::GetProgramInfo::wideSlot, 981},
      {Op::SetEntityMatrix::opName, Op::SetEntityMatrix::wideSlot, 1582},
      {Op::GetObjectOpacity::opName, Op::GetObjectOpacity::wideSlot, 1852},
      {Op::SetObjectOpacity::opName, Op::SetObjectOpacity::wideSlot, 1853},
      {Op::SetOpacityFlags::opName, Op::SetOpacityFlags::wideSlot, 1854},
      {Op::GetOpacityFlags::opName, Op::GetOpacityFlags::wideSlot, 1855},
      {Op::GetDefaultOpacity::opName, Op::GetDefaultOpacity::wideSlot, 1856},
      {Op::SetDefaultOpacity::opName, Op::SetDefaultOpacity::wideSlot, 1857},
      {Op::SetDefaultOpacityByClass::opName, Op::SetDefaultOpacityByClass::wideSlot, 1859},
      {Op::SetDefaultFillByClass::opName, Op::SetDefaultFillByClass::wideSlot, 65},
      {Op::GetAttacheddatamark::opName, Op::GetAttacheddatamark::wideSlot, 247},
      {Op::GetDataMapDataType::opName, Op::GetDataMapDataType::wideSlot, 1750},
      {Op::GetObjectTypeFlags::opName, Op::GetObjectTypeFlags::wideSlot, 2023},
      {Op::GetObjectTypeCapability::opName, Op::GetObjectTypeCapability::wideSlot, 2023},
      {Op::GetObjectByIndex::opName, Op::GetObjectByIndex::wideSlot, 692},
      {Op::GetFontNameByIndex::opName, Op::GetFontNameByIndex::wideSlot, 975},
      {Op::DefaultToolGetCursor::opName, Op::DefaultToolGetCursor::wideSlot, 1150},
      {Op::GetLayerStory::opName, Op::GetLayerStory::wideSlot, 1389},
      {Op::GetNodeType::opName, Op::GetNodeType::wideSlot, 229},
      {Op::GetObjectTypeCode::opName, Op::GetObjectTypeCode::wideSlot, 229},
      {Op::GetObjectBounds::opName, Op::GetObjectBounds::wideSlot, 115},
      {Op::DeleteViewObject::opName, Op::DeleteViewObject::wideSlot, 1782},
      {Op::PlaceFittingMembers::opName, Op::PlaceFittingMembers::wideSlot, 1458},
  };
  for (const Row& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}


// The KX layout dialogs' and the railing's names answer as the routines and
// operations of the same job; a polyline is cut at points with its arcs kept.
TEST_F(CatalogueTest, KXDialogItemRowsMakeTheControlsOfTheirRoutines) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Items"), true, TXString("OK"), TXString("Cancel"));
  Wide<Op::CreateStaticText>(host)(d, 4, TXString("Label"), -1);
  Wide<Op::CreateEditText>(host)(d, 5, TXString("12"), 10, 1);
  Wide<Op::CreatePushButton>(host)(d, 6, TXString("Push"));
  Wide<Op::CreateGroupBox>(host)(d, 7, TXString("Group"), true);
  TXString text;
  JD_GetItemText(cb, d, 4, text);
  EXPECT_EQ(text, TXString("Label"));
  JD_GetItemText(cb, d, 5, text);
  EXPECT_EQ(text, TXString("12"));
  JD_GetItemText(cb, d, 6, text);
  EXPECT_EQ(text, TXString("Push"));
  EXPECT_TRUE(Wide<Op::SetFirstLayoutControl>(host)(d, 4));
  EXPECT_FALSE(Wide<Op::SetFirstLayoutControl>(host)(d, 99));
  EXPECT_TRUE(Wide<Op::SetFirstGroupControl>(host)(d, 7, 6));
  Wide<Op::ShowControl>(host)(d, 5, false);
  EXPECT_FALSE(JD_IsItemVisible(cb, d, 5));
  Wide<Op::ShowControl>(host)(d, 5, true);
  EXPECT_TRUE(JD_IsItemVisible(cb, d, 5));
}

TEST_F(CatalogueTest, KXListBrowserRowsColumnsAndCellsAnswerAsTheirRoutines) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Rows"), true, TXString("OK"), TXString("Cancel"));
  Wide<Op::CreateListBrowser>(host)(d, 4, 40, 10);
  EXPECT_EQ(Wide<Op::InsertListBrowserColumn>(host)(d, 4, 0, TXString("A"), 50), 0);
  EXPECT_EQ(Wide<Op::InsertListBrowserColumn>(host)(d, 4, 1, TXString("B"), 50), 1);
  EXPECT_EQ(Wide<Op::GetListBrowserColumnCount>(host)(d, 4), 2);
  for (int16_t r = 0; r < 3; ++r) EXPECT_EQ(Wide<Op::InsertListBrowserRow>(host)(d, 4, r, TXString("row")), r);
  EXPECT_TRUE(Wide<Op::SetListBrowserCell>(host)(d, 4, 1, 1, TXString("cell"), 2));
  TXString text;
  int16_t image = -5;
  EXPECT_TRUE(Wide<Op::GetListBrowserCell>(host)(d, 4, 1, 1, text, image));
  EXPECT_EQ(text, TXString("cell"));
  EXPECT_EQ(image, 2);
  EXPECT_TRUE(Wide<Op::SetListBrowserCellDisplayKind>(host)(d, 4, 1, 1, 8));
  int32_t kind = 0;
  EXPECT_TRUE(Wide<Op::GetListBrowserCellDisplayKind>(host)(d, 4, 1, 1, kind));
  EXPECT_EQ(kind, 8);
  EXPECT_EQ(Wide<Op::GetListBrowserSelectionCount>(host)(d, 4), 0);
  EXPECT_TRUE(Wide<Op::SetListBrowserSelection>(host)(d, 4, 1, 2, true));
  EXPECT_EQ(Wide<Op::GetListBrowserSelectionCount>(host)(d, 4), 2);
  EXPECT_TRUE(JD_IsListBrowserItemSelected(cb, d, 4, 2));
  EXPECT_TRUE(Wide<Op::DeleteListBrowserRow>(host)(d, 4, 0));
  EXPECT_EQ(JD_GetListBrowserItemCount(cb, d, 4), 2);
  EXPECT_TRUE(Wide<Op::DeleteAllListBrowserRows>(host)(d, 4));
  EXPECT_EQ(JD_GetListBrowserItemCount(cb, d, 4), 0);
}

TEST_F(CatalogueTest, KXChoiceRowsCountRemoveAndAppendEntries) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Choices"), true, TXString("OK"), TXString("Cancel"));
  Wide<Op::CreatePullDownMenu>(host)(d, 4, 20);
  for (int16_t i = 0; i < 3; ++i) JD_InsertChoice(cb, d, 4, TXString::FromInt64(i), i);
  int16_t count = -1;
  Wide<Op::CountChoices>(host)(d, 4, count);
  EXPECT_EQ(count, 3);
  Wide<Op::RemoveChoice>(host)(d, 4, 0);
  Wide<Op::AppendChoiceWithImage>(host)(d, 4, TXString("last"), TXString("Images/x.png"));
  Wide<Op::CountChoices>(host)(d, 4, count);
  EXPECT_EQ(count, 3);
  TXString text;
  JD_GetChoiceText(cb, d, 4, 0, text);
  EXPECT_EQ(text, TXString("1"));
  JD_GetChoiceText(cb, d, 4, 2, text);
  EXPECT_EQ(text, TXString("last"));
}

TEST_F(CatalogueTest, RailingObjectRowsAnswerAsTheirRoutines) {
  KDObjectHandle box = JD_CreatePolygon(cb);
  for (const WorldPt& p : {P(0, 0), P(200, 0), P(200, 100), P(0, 100)}) JD_AddPolyVertex(cb, box, p, 0, 0, true);
  JD_SetPolyClosed(cb, box, true);
  EXPECT_NEAR(Wide<Op::CalcObjectArea>(host)(box), 20000, 1e-6);
  EXPECT_NEAR(Wide<Op::CalcObjectArea>(host)(box), Wide<Op::GetObjectArea>(host)(box), 1e-9);
  Wide<Op::SetVertexVisibility>(host)(box, 2, false);
  bool visible = true;
  JD_GetPolyVertexVisible(cb, box, 2, &visible);
  EXPECT_FALSE(visible);

  KDObjectHandle poly = Wide<Op::Create3DPolygon>(host)();
  WorldPt3 a{0, 0, 0}, b{100, 0, 0}, mid{50, 0, 7};
  Wide<Op::Add3DVertex>(host)(poly, a, true);
  Wide<Op::Add3DVertex>(host)(poly, b, true);
  Wide<Op::Insert3DVertex>(host)(poly, mid, 2, true);
  WorldPt3 got{};
  JD_Get3DPolyVertex(cb, poly, 2, &got);
  EXPECT_DOUBLE_EQ(got.z, 7);
  JD_Get3DPolyVertex(cb, poly, 3, &got);
  EXPECT_DOUBLE_EQ(got.x, 100);

  KDObjectHandle def = Wide<Op::CreateSymbolDefinitionEx>(host)(TXString("Preview Post"));
  ASSERT_TRUE(def);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("Preview Post")), def);
}

struct Vx {
  WorldPt pt;
  int16_t type;
  double radius;
};
std::vector<Vx> Vertices(CallBackBlock* cb, KDObjectHandle h) {
  std::vector<Vx> out;
  const int16_t n = JD_GetPolyVertexCount(cb, h);
  for (int16_t i = 1; i <= n; ++i) {
    Vx v{};
    JD_GetPolyVertex(cb, h, i, &v.pt, &v.type, &v.radius);
    out.push_back(v);
  }
  return out;
}

// A path from (0, 0) round a quarter arc of radius 500 at (1000, 0) up to
// (1000, 1000), cut on its straight start and in the middle of the arc: the
// pieces draw exactly the parts of the arc they cover.
TEST_F(CatalogueTest, APolylineCutAtPointsKeepsItsArcs) {
  KDObjectHandle path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(1000, 0), 3, 500, true);
  JD_AddPolyVertex(cb, path, P(1000, 1000), 0, 0, true);
  const double h = 500 * std::sqrt(0.5);
  const WorldPt onArc = P(500 + h, 500 - h), off = P(400, 300);
  std::vector<KDObjectHandle> pieces;
  ASSERT_TRUE(Wide<Op::SplitPolylineAtPoints>(host)(path, {onArc, P(250, 0), off}, true, 1.0, pieces));
  ASSERT_EQ(pieces.size(), 3u);
  const std::vector<Vx> first = Vertices(cb, pieces[0]), second = Vertices(cb, pieces[1]), third = Vertices(cb, pieces[2]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_DOUBLE_EQ(first.back().pt.x, 250);
  ASSERT_EQ(second.size(), 3u);
  // The part arc's vertex: where the tangents at (500, 0) and at the cut meet.
  EXPECT_EQ(second[1].type, 3);
  EXPECT_NEAR(second[1].pt.x, 500 + 500 * std::tan(M_PI / 8), 1e-6);
  EXPECT_NEAR(second[1].pt.y, 0, 1e-6);
  EXPECT_NEAR(second[1].radius, 500, 1e-6);
  EXPECT_NEAR(second.back().pt.x, onArc.x, 1e-9);
  ASSERT_EQ(third.size(), 3u);
  EXPECT_NEAR(third[1].pt.x, 1000, 1e-6);
  EXPECT_NEAR(third[1].pt.y, 500 - 500 * std::tan(M_PI / 8), 1e-6);
  EXPECT_DOUBLE_EQ(third.back().pt.y, 1000);
  // Drawn, every point of the pieces' arcs lies on the path's circle.
  for (KDObjectHandle piece : {pieces[1], pieces[2]}) {
    KDObjectHandle flat = Wide<Op::ConvertToPolygon>(host)(piece, false);
    int curved = 0;
    for (const Vx& v : Vertices(cb, flat)) {
      if (v.pt.x <= 500 + 1e-9 || v.pt.y >= 500 - 1e-9) continue;
      ++curved;
      EXPECT_NEAR(std::hypot(v.pt.x - 500, v.pt.y - 500), 500, 1e-6);
    }
    EXPECT_GT(curved, 2);
  }
  // A point off the path cuts nothing.
  EXPECT_FALSE(Wide<Op::SplitPolylineAtPoints>(host)(path, {off}, true, 1.0, pieces));
  EXPECT_TRUE(pieces.empty());
}

// Solids that share face planes (a post cut by the rail it ends in, its
// faces flush with the rail's) subtract soundly: the overlap goes, a solid
// that only touches takes nothing away.
TEST_F(CatalogueTest, SolidsFlushAlongCoplanarFacesSubtractSoundly) {
  auto box = [&](double x0, double y0, double x1, double y1, double z0, double z1) {
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (WorldPt pt : {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, true);
    KDObjectHandle e = JD_CreateExtrude(cb, z0, z1);
    JD_AddObjectToContainer(cb, p, e);
    return e;
  };
  struct Case {
    double bx0, by0, bx1, by1, bz0, bz1, volume;
  } cases[] = {
      {5, 0, 15, 10, 0, 10, 500},     // flush top, bottom and two sides
      {0, 0, 10, 10, 10, 20, 1000},   // resting on the top face only
      {0, 0, 10, 5, 5, 10, 750},      // a flush quarter at a corner edge
      {2.5, 0, 7.5, 10, 0, 10, 500},  // a flush slot right through
  };
  for (const Case& c : cases) {
    KDObjectHandle a = box(0, 0, 10, 10, 0, 10), b = box(c.bx0, c.by0, c.bx1, c.by1, c.bz0, c.bz1);
    KDObjectHandle result = nullptr;
    ASSERT_EQ(Wide<Op::SubtractSolids_3>(host)(a, b, result), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(Wide<Op::GetObjectVolume>(host)(result), c.volume, 1e-6) << c.bx0 << " " << c.bz0;
  }
}

}  // namespace

namespace {

// A face of a body made of 3D polygons loses what a convex solid covers:
// the pieces outside it are new 3D polygons (a group when there are
// several), the face itself stays; nothing left, or a solid that is not
// convex, answers 0.
TEST_F(CatalogueTest, AFaceLosesWhatAConvexSolidCovers) {
  auto prism = [&](const std::vector<WorldPt>& ring, double z0, double z1) {
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (WorldPt pt : ring) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, true);
    KDObjectHandle e = JD_CreateExtrude(cb, z0, z1);
    JD_AddObjectToContainer(cb, p, e);
    return e;
  };
  auto face = [&](const std::vector<WorldPt3>& pts) {
    KDObjectHandle f = JD_Create3DPolygon(cb);
    for (const WorldPt3& p : pts) JD_Add3DPolyVertex(cb, f, p, false);
    JD_SetPolyClosed(cb, f, true);
    return f;
  };
  // An upright face along x from 0 to 100, 50 high, at y = 5.
  const std::vector<WorldPt3> upright = {{0, 5, 0}, {100, 5, 0}, {100, 5, 50}, {0, 5, 50}};
  KDObjectHandle cutter = prism({P(-10, -10), P(30, -10), P(30, 20), P(-10, 20)}, -1, 60);
  KDObjectHandle f = face(upright);
  KDObjectHandle result = nullptr;
  ASSERT_EQ(Wide<Op::SubtractSolids>(host)(cutter, f, false, false, result), 1);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(obj(result)->type, 25);
  double minX = 1e9, maxX = -1e9;
  for (const WorldPt3& q : obj(result)->verts3) minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
  EXPECT_NEAR(minX, 30, 1e-9);
  EXPECT_NEAR(maxX, 100, 1e-9);
  EXPECT_TRUE(doc().IsValid(f));
  // A cutter through the middle leaves two pieces, in a group.
  KDObjectHandle middle = prism({P(40, -10), P(60, -10), P(60, 20), P(40, 20)}, -1, 60);
  ASSERT_EQ(Wide<Op::SubtractSolids>(host)(middle, face(upright), false, false, result), 1);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(obj(result)->type, 11);
  // Covered whole: nothing is left.
  KDObjectHandle all = prism({P(-10, -10), P(110, -10), P(110, 20), P(-10, 20)}, -1, 60);
  EXPECT_EQ(Wide<Op::SubtractSolids>(host)(all, face(upright), false, false, result), 0);
  EXPECT_EQ(result, nullptr);
  // A solid that is not convex cuts no face.
  KDObjectHandle ell = prism({P(-10, -10), P(30, -10), P(30, 0), P(0, 0), P(0, 20), P(-10, 20)}, -1, 60);
  EXPECT_EQ(Wide<Op::SubtractSolids>(host)(ell, face(upright), false, false, result), 0);
}

}  // namespace
