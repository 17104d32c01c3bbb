// The definition table as the host reads it through the extension, and the
// argument setters' type-code rules.
#include <cstring>

#include "ExtYSFuncs.h"
#include "GeomkitRoutines.h"
#include "IOffsetRoutine.h"
#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "GeomkitTestHost.h"
#include "RoutineTable.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"

namespace {

using namespace YDFC::ExtensionSupport;

class TableTest : public GeomkitHostTest {};

std::string Text(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

TEST_F(TableTest, RowsAsTheHostReadsThem) {
  ydhost::Extensions::Entry* lib = nullptr;
  size_t at = 0;
  ASSERT_TRUE(ydhost::Extensions::Of(*host).FindFunction(u"Min", lib, at));
  auto& ext = dynamic_cast<Geomkit::CExtYSFuncs&>(*lib->extension);
  ASSERT_EQ(ext.GetFunctionCount(), 69u);
  // Row, name, category, version, function, parameter count (result slot
  // included), last slot name and type.
  const struct {
    size_t row;
    const char* name;
    const char* category;
    int32_t version;
    bool function;
    size_t params;
    const char* last;
    int16_t lastType;
  } rows[] = {
      {0, "ConvertToPolyline", "Graphic Calculation", 1900, true, 2, "ConvertToPolyline", 25},
      {2, "OffsetPoly", "Graphic Calculation", 1900, true, 8, "OffsetPoly", 25},
      {3, "ClosestPoints", "Graphic Calculation", 1900, false, 5, "touching", 17},
      {5, "CircleCircleInters", "Graphic Calculation", 1900, true, 7, "CircleCircleIntersect", 16},
      {13, "Min", "Math - General", 1900, true, 3, "Min", 5},
      {15, "RegularPolygon", "Graphic Calculation", 1900, false, 5, "mode", 1},
      {25, "Stipple", "Graphic Calculation", 1900, true, 10, "RETURN", 25},
      {36, "CreateUUID", "Utility", 1900, true, 1, "RETURN", 18},
      {42, "FindObjAtPt_Create3D", "Graphic Calculation", 2500, true, 8, "RETURN", 3},
      {46, "OffsetPolyN", "Graphic Calculation", 1900, true, 4, "OffsetPoly", 25},
      {53, "ImportResToCurFileN", "Document List Handling", 1900, true, 4, "RETURN", 25},
      {54, "PointAlongPolyN", "Graphic Calculation", 1900, true, 6, "PointAlongPoly", 16},
      {55, "StringAnsiToMac", "", 1900, true, 2, "RESULT", 18},
      {57, "InstallProgress", "", 1900, false, 2, "increment", 1},
      {60, "ProgressDlgClose", "Utility", 2000, false, 0, nullptr, 0},
      {68, "Polygonize", "Graphic Calculation", 2300, true, 4, "Polygonize", 25},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Text(ext.GetFunctionName(r.row)), r.name);
    EXPECT_EQ(Text(ext.GetFunctionCategory(r.row)), r.category);
    EXPECT_EQ(ext.GetFunctionVersion(r.row), r.version);
    EXPECT_EQ(ext.GetFunctionOption(r.row), 0);
    EXPECT_EQ(ext.GetFunctionHasResult(r.row), r.function);
    ASSERT_EQ(ext.GetParameterCount(r.row), r.params);
    if (r.last) {
      EXPECT_EQ(Text(ext.GetParameterName(r.row, r.params - 1)), r.last);
      EXPECT_EQ(ext.GetParameterType(r.row, r.params - 1), r.lastType);
    }
  }
  EXPECT_EQ(Text(ext.GetFunctionDescription(24)),
            "Draws a cloud. Varies the billows of the clouds randomly between rMin and rMax. The hFactor is the height "
            "of each individual arc in the cloud.");
  EXPECT_EQ(Text(ext.GetFunctionDescription(25)),
            "Greates a group of 'stipple-shapes', objects that fill a 'profile object'");
}

TEST_F(TableTest, EveryRowIsDistinctAndPadsItsUnusedSlots) {
  for (size_t i = 0; i < Geomkit::kRoutineCount; ++i) {
    const SFunctionDef& row = Geomkit::kRoutineTable[i];
    ASSERT_NE(row.name, nullptr) << i;
    for (size_t j = i + 1; j < Geomkit::kRoutineCount; ++j)
      EXPECT_NE(std::strcmp(row.name, Geomkit::kRoutineTable[j].name), 0) << row.name;
    EXPECT_TRUE(row.version == 1900 || row.version == 2000 || row.version == 2300 || row.version == 2500) << row.name;
    bool ended = false;
    for (const auto& p : row.params) {
      if (!p.name) ended = true;
      if (ended) {
        EXPECT_EQ(p.name, nullptr) << row.name;
        EXPECT_EQ(p.type, 1) << row.name;
      }
    }
  }
  EXPECT_EQ(Geomkit::kRoutineTable[Geomkit::kRoutineCount].name, nullptr);
  EXPECT_EQ(std::strlen(Geomkit::kRoutineTable[5].name), 18u);
}

TEST_F(TableTest, SettersKeepVarAndSecondCodes) {
  // Kind, the code it stamps on an untyped record, and the codes it keeps.
  const struct {
    const char* kind;
    void (*set)(YDPluginLibraryArgument&);
    int16_t plain, var, second;
  } cases[] = {
      {"integer", [](YDPluginLibraryArgument& a) { a.SetShort(7); }, 1, 2, 40},
      {"long", [](YDPluginLibraryArgument& a) { a.SetLong(7); }, 3, 4, 41},
      {"real", [](YDPluginLibraryArgument& a) { a.SetReal(7); }, 5, 6, 43},
      {"boolean", [](YDPluginLibraryArgument& a) { a.SetBool(true); }, 16, 17, 42},
      {"string", [](YDPluginLibraryArgument& a) { a.SetString(TXString("x")); }, 18, 19, 45},
      {"handle", [](YDPluginLibraryArgument& a) { a.SetHandle(nullptr); }, 25, 26, 44},
  };
  for (const auto& c : cases) {
    for (int16_t before : {int16_t(0), c.var, c.second, int16_t(99)}) {
      YDPluginLibraryArgTable t;
      Rec(t, 11).type = before;
      c.set(t.GetResult());
      const int16_t expected = before == c.var || before == c.second ? before : c.plain;
      EXPECT_EQ(Rec(t, 11).type, expected) << c.kind << " over " << before;
    }
  }
  // Longs read the 32-bit value from code 3, the 16-bit one from code 1.
  YDPluginLibraryArgTable t;
  Rec(t, 0).type = 1;
  Rec(t, 0).value.longValue = 0;
  Rec(t, 0).value.shortValue = -5;
  EXPECT_EQ(t.GetArgument(0).GetLong(), -5);
  Rec(t, 0).type = 5;
  EXPECT_EQ(t.GetArgument(0).GetLong(), 0);
  Rec(t, 0).type = 3;
  Rec(t, 0).value.longValue = 70000;
  EXPECT_EQ(t.GetArgument(0).GetLong(), 70000);
}

TEST_F(TableTest, ExtensionNameSinkAndDispatchEnds) {
  auto& ext = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* lib = nullptr;
  size_t index = 0;
  ASSERT_TRUE(ext.FindFunction(u"FindObjAtPt_Create3D", lib, index));
  EXPECT_EQ(index, 42u);
  ASSERT_TRUE(ext.FindFunction(u"Min", lib, index));
  auto* ys = dynamic_cast<Geomkit::CExtYSFuncs*>(lib->extension);
  ASSERT_NE(ys, nullptr);
  EXPECT_EQ(Text(ys->GetUniversalName()), "geomkit");
  EXPECT_EQ(Text(ys->GetUniversalName()), "geomkit");

  // A procedure leaves the result record as the host filled it; a negative
  // row or a row past the table writes nothing.
  YDPluginLibraryArgTable proc;
  Rec(proc, 11).type = 5;
  Rec(proc, 11).value.real = 42;
  Rec(proc, 0).type = 5;
  Rec(proc, 0).value.real = 0;
  Rec(proc, 1).value.real = 0;
  Rec(proc, 2).value.real = 10;
  Rec(proc, 3).value.shortValue = 2;  // two sides: nothing drawn
  Rec(proc, 4).value.shortValue = 1;
  ASSERT_TRUE(Call("RegularPolygon", proc));
  EXPECT_EQ(Rec(proc, 11).type, 5);
  EXPECT_EQ(Rec(proc, 11).value.real, 42);
  Geomkit::CGeomkitRoutines routines;
  YDPluginLibraryArgTable t;
  Rec(t, 0).value.real = 1;
  Rec(t, 1).value.real = 2;
  routines.Dispatch(-1, t);
  routines.Dispatch(69, t);
  EXPECT_EQ(Rec(t, 11).type, 0);
  routines.Dispatch(13, t);  // Min
  EXPECT_EQ(Rec(t, 11).type, 5);
  EXPECT_EQ(Rec(t, 11).value.real, 1);

  // The routine set serves the offset routine as the module entry does, and
  // nothing for any other identifier.
  const YDIID offsetIID = YDIID::FromString("{22ABC0F3-CAD7-4A9B-8EC1-67C39514F8D9}");
  const YDIID otherIID = YDIID::FromString("{00000000-0000-0000-0000-000000000001}");
  IYDUnknown* service = nullptr;
  routines.CreateService(otherIID, &service);
  EXPECT_EQ(service, nullptr);
  routines.CreateService(offsetIID, nullptr);
  routines.CreateService(offsetIID, &service);
  ASSERT_NE(dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(service), nullptr);
  routines.DeleteService(otherIID, service);  // not of that identifier: kept
  EXPECT_NE(dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(service), nullptr);
  routines.DeleteService(offsetIID, nullptr);
  routines.DeleteService(offsetIID, service);
  // The same through the base's provider slots.
  YDFC::ExtensionSupport::YDPluginLibraryRoutine& base = routines;
  IYDUnknown* provided = nullptr;
  base.CreateProvider(offsetIID, &provided);
  ASSERT_NE(dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(provided), nullptr);
  base.ReleaseProvider(offsetIID, provided);
  provided = reinterpret_cast<IYDUnknown*>(&base);
  base.CreateProvider(otherIID, &provided);
  EXPECT_EQ(provided, reinterpret_cast<IYDUnknown*>(&base));
}

}  // namespace

namespace {

// A call without an argument block runs nothing: no routine reads through
// the missing records, the offset and the medial axis open no undo step and
// make no object, whether reached through the dispatch or called directly.
TEST_F(TableTest, ACallWithoutABlockRunsNothing) {
  KDObjectHandle rect = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 40, 0, 0}, {0, 40, 0, 0}});
  ASSERT_NE(rect, nullptr);
  const std::vector<KDObjectHandle> before = LayerObjects();
  const ydhost::UndoEvent* lastEvent = host->Doc().LastEvent();
  Geomkit::CGeomkitRoutines routines;
  for (int32_t row = 0; row < 69; ++row) {
    YDPluginLibraryArgTable none(nullptr);
    routines.Dispatch(row, none);
  }
  for (const char* name : {"OffsetPoly", "PolyMedialAxis"}) {
    Geomkit::CGeomkitRoutines::Routine r = Geomkit::FindRoutine(name);
    ASSERT_NE(r, nullptr) << name;
    YDPluginLibraryArgTable none(nullptr);
    r(routines, none);
  }
  EXPECT_EQ(LayerObjects(), before);
  EXPECT_EQ(host->Doc().LastEvent(), lastEvent);
  // With a block the same routine does its work.
  YDPluginLibraryArgTable t;
  Handle(t, 0, rect);
  ASSERT_TRUE(Call("PolyMedialAxis", t));
  EXPECT_NE(Rec(t, 11).value.handle, nullptr);
  EXPECT_EQ(LayerObjects().size(), before.size() + 1);
  EXPECT_NE(host->Doc().LastEvent(), lastEvent);
}

TEST_F(TableTest, EntryCreatesAndDestroysByIdentifier) {
  const YDIID ysfuncs = YDIID::FromString("{B52E81E5-6F7D-4F6C-8408-DB4D3D8FA1DD}");
  const YDIID offset = YDIID::FromString("{22ABC0F3-CAD7-4A9B-8EC1-67C39514F8D9}");
  const YDIID test = YDIID::FromString("{DE092D3A-CCAC-459C-B929-FFAA8FB4B42A}");
  const YDIID other = YDIID::FromString("{00000000-0000-0000-0000-000000000001}");
  CallBackBlock* block = gHostCallBack;
  IYDUnknown* made = nullptr;
  ASSERT_EQ(Geomkit::ModuleMain(-4, nullptr, test, made, block), 0);
  ASSERT_NE(made, nullptr);
  // The wrong class for the identifier is not deleted.
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, ysfuncs, made, block), 12);
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, test, made, block), 0);
  EXPECT_EQ(made, nullptr);
  ASSERT_EQ(Geomkit::ModuleMain(-4, nullptr, ysfuncs, made, block), 0);
  EXPECT_NE(dynamic_cast<Geomkit::CExtYSFuncs*>(made), nullptr);
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, ysfuncs, made, block), 0);
  // The offset routine; other identifiers fail.
  ASSERT_EQ(Geomkit::ModuleMain(-4, nullptr, offset, made, block), 0);
  EXPECT_NE(dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(made), nullptr);
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, ysfuncs, made, block), 12);
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, offset, made, block), 0);
  EXPECT_EQ(made, nullptr);
  // No object is no object of the class: for every identifier alike.
  for (const YDIID& iid : {ysfuncs, offset, test}) EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, iid, made, block), 12);
  EXPECT_EQ(Geomkit::ModuleMain(-4, nullptr, other, made, block), 12);
  EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, other, made, block), 0);
  EXPECT_EQ(Geomkit::ModuleMain(-1, nullptr, other, made, block), 0);
  EXPECT_EQ(plugin_module_ver(), 2500);
  // Registration order: the extension, the offset service, the system test.
  ASSERT_EQ(module->registrations.size(), 3u);
  EXPECT_EQ(module->registrations[0].classID, ysfuncs);
  EXPECT_FALSE(module->registrations[0].provider);
  EXPECT_EQ(module->registrations[1].classID, offset);
  EXPECT_TRUE(module->registrations[1].provider);
  EXPECT_EQ(module->registrations[2].classID, test);
}

}  // namespace
