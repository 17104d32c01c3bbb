// Modify by Record in this process: the saved sets (value texts, the two
// stores' rules and the XML file through the host's XML service), and the
// operations on small documents made here: colours by a gradient resource,
// a gradient made again from its saved definition, resize, extrude and
// elevate by a record field, with where the geometry lands.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "CorestageTest.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "HostUnits.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SavedSets.h"
#include "modifybyrecord/SelectionContext.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "TaggedValueRecord.h"
#include <cstring>
#include "ydfc/tools/StringConv.h"

namespace corestagetest {
namespace {

using namespace ModifyByRecord::Data;
using YDFC::Tools::CRGBColor;
using YDFC::YDObjects::kRecordKindOrdinary;
using YDFC::YDObjects::YDObjectAttr;
using YDFC::YDObjects::YDRecordFormatObj;
using YDFC::YDObjects::YDRecordObj;

const TXString kSection("ColorGradient");

class ModifyByRecordTest : public CorestageTest {
 protected:
  void TearDown() override {
    ApplicationSavedSets().clear();
    UserSavedSets().clear();
    CorestageTest::TearDown();
  }
  // A rectangle with a record of format "Data" whose real field "Value" holds v.
  KDObjectHandle Box(double left, double bottom, double right, double top, double v, ydhost::ObjectId in = 0) {
    ydhost::Object& o = Doc().NewObject(ydhost::kBoxNode, in);
    o.box = WorldRect{top, left, bottom, right};
    KDObjectHandle h = ydhost::Document::HandleOf(o.id);
    Attach(h, v);
    return h;
  }
  void Attach(KDObjectHandle h, double v) {
    YDRecordFormatObj format(TXString("Data"), kRecordKindOrdinary);
    if (format.GetFieldCount() == 0) format.AddFieldReal(TXString("Value"), 0);
    YDRecordObj record(format.GetHandle(), h, true, kRecordKindOrdinary);
    record.SetFieldReal(TXString("Value"), v);
  }
  KDObjectHandle RecordOf(KDObjectHandle h) { return YDFC::YDObjects::YDObject(h).FindRecordByFormat(TXString("Data")); }
  const ydhost::Object* O(KDObjectHandle h) { return Doc().Get(h); }
  // The colour a document keeps for an RGB colour (its palette's nearest).
  static CRGBColor Kept(uint8_t r, uint8_t g, uint8_t b) {
    return CRGBColor(CRGBColor(r, g, b).GetColorIndex(false));
  }
};

// ---- saved sets

TEST_F(ModifyByRecordTest, ValueTextsReadBackByType) {
  CSavedSetData set;
  EXPECT_EQ(set.GetInt(kSection, TXString("ApplyTo"), 0), 0);
  EXPECT_EQ(set.GetReal(kSection, TXString("UpperBound"), 100), 100);
  set.SetReal(kSection, TXString("LowerBound"), 2.5);
  set.SetInt(kSection, TXString("ApplyTo"), 3);
  set.SetBool(kSection, TXString("Flag"), true);
  TXString text;
  ASSERT_TRUE(set.GetValue(kSection, TXString("LowerBound"), text));
  EXPECT_EQ(text.GetStdString(), "2.500000");
  EXPECT_EQ(set.GetInt(kSection, TXString("ApplyTo"), 0), 3);
  EXPECT_TRUE(set.GetBool(kSection, TXString("Flag"), false));
  // Value names match exactly.
  EXPECT_FALSE(set.GetValue(kSection, TXString("lowerbound"), text));

  CRGBColor fore;
  fore.SetDefaultForeground();
  const CRGBColor caller(1, 2, 3);
  struct Case {
    const char* text;
    CRGBColor want;
  } cases[] = {
      {"10,20,30", CRGBColor(10, 20, 30)}, {"300,20,30", CRGBColor(44, 20, 30)}, {"1,2,3,4", CRGBColor(1, 2, 3)},
      {"10,20", fore},                     {"10,20,", fore},                     {"10,,30", CRGBColor(10, 0, 30)},
  };
  for (const Case& c : cases) {
    set.SetString(TXString("G"), TXString("C"), TXString(c.text));
    EXPECT_TRUE(set.GetColor(TXString("G"), TXString("C"), caller) == c.want) << c.text;
  }
  EXPECT_TRUE(set.GetColor(TXString("G"), TXString("Missing"), caller) == caller);
}

// A plain number field read as a length takes its kind from the number kind
// its format gives the field (found by name, case ignored): lengths are
// inches made millimetres (feet in a feet-and-inches document), a kind-6
// number is taken as stored, a kind-8 one is read as a yes/no value (which
// a real field does not have: 0), areas and volumes are scaled by the host's
// own factors, a text kind reads the field's text as a length.
TEST_F(ModifyByRecordTest, APlainNumberReadsAsALengthByItsFormatsNumberKind) {
  YDRecordFormatObj format(TXString("Kinds"), kRecordKindOrdinary);
  format.AddFieldReal(TXString("Value"), 0);
  ydhost::Object& o = Doc().NewObject(ydhost::kBoxNode);
  o.box = WorldRect{1, 0, 0, 1};
  YDRecordObj record(format.GetHandle(), ydhost::Document::HandleOf(o.id), true, kRecordKindOrdinary);
  record.SetFieldReal(TXString("Value"), 10);
  int16_t unitKind = 0;
  double perInch = 1, areaFactor = 645.16 * 2, volumeFactor = 16387.064 * 4;
  const auto* before = host.SDK().Get<YDFC::SDKOps::GetHostVariable>();
  ASSERT_NE(before, nullptr);
  auto previous = *before;
  host.SDK().On<YDFC::SDKOps::GetHostVariable>([&, previous](int16_t n, void* out) {
    if (n == 152) return std::memcpy(out, &perInch, sizeof perInch), true;
    if (n == 176) return std::memcpy(out, &areaFactor, sizeof areaFactor), true;
    if (n == 180) return std::memcpy(out, &volumeFactor, sizeof volumeFactor), true;
    return previous(n, out);
  });
  host.SDK().On<YDFC::SDKOps::GetDocumentUnits>([&](void* out) { static_cast<HostDocumentUnits*>(out)->unitKind = unitKind; });
  struct Row {
    uint8_t kind;
    int16_t unitKind;
    double want;
  } rows[] = {{5, 0, 254},  {10, 0, 254}, {5, 2, 3048}, {0, 0, 254},  {3, 2, 3048}, {6, 2, 10},
              {8, 0, 0},    {11, 0, 20},  {12, 0, 40},  {4, 0, 254},  {13, 2, 3048}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.unitKind));
    format.SetFieldNumStyle(TXString("Value"), r.kind);
    unitKind = r.unitKind;
    EXPECT_NEAR(FieldValueAsLength(record.GetHandle(), TXString("value")), r.want, 1e-9);
  }
  // As a number it is the value as stored, whatever its format's kind.
  EXPECT_EQ(FieldValueAsNumber(record.GetHandle(), TXString("Value")), 10);
}

TEST_F(ModifyByRecordTest, StoresFollowTheirRules) {
  CSavedSetData a, b;
  a.SetOperationType(2);
  b.SetOperationType(4);
  ApplicationSavedSets()[TXString("Shared")] = a;
  ApplicationSavedSets()[TXString("AppOnly")] = a;
  StoreUserSavedSet(TXString("shared"), b);
  StoreUserSavedSet(TXString("Mine"), b);
  StoreUserSavedSet(TXString("MINE"), a);

  CSavedSetData out;
  ASSERT_TRUE(GetSavedSet(TXString("SHARED"), out));
  EXPECT_EQ(out.GetOperationType(), 4);  // the user's set hides the application's
  ASSERT_TRUE(GetSavedSet(TXString("mine"), out));
  EXPECT_EQ(out.GetOperationType(), 2);
  EXPECT_EQ(out.GetName().GetStdString(), "MINE");
  EXPECT_EQ(UserSavedSets().size(), 2u);

  std::vector<TXString> names;
  GetSavedSetNames(names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].GetStdString(), "AppOnly");
  EXPECT_EQ(names[1].GetStdString(), "Shared");
  EXPECT_EQ(names[2].GetStdString(), "MINE");

  EXPECT_FALSE(DeleteUserSavedSet(TXString("AppOnly")));
  EXPECT_TRUE(SavedSetExists(TXString("apponly")));
  EXPECT_TRUE(DeleteUserSavedSet(TXString("mine")));
  EXPECT_FALSE(SavedSetExists(TXString("Mine")));
  out.SetOperationType(9);
  EXPECT_FALSE(GetSavedSet(TXString("Nothing"), out));
  EXPECT_EQ(out.GetOperationType(), 9);  // untouched
}

TEST_F(ModifyByRecordTest, SetsGoThroughTheXMLAndBack) {
  CSavedSetData last, named;
  SRecordChoice choice;
  choice.name = TXString("Pset_Wall");
  choice.ifcParentName = TXString("IfcWall");
  named.SetRecord(choice);
  named.SetOperationType(5);
  named.SetSpecialRecordsVisible(true);
  named.SetProcessOptions(SProcessOptions{1, false, true});
  named.SetReal(TXString("Elevate"), TXString("ElevateMultiplier"), 3);
  named.SetString(TXString(""), TXString("Pset_Wall_recordFieldName"), TXString("Height"));
  named.SetString(TXString("Empty group"), TXString("x"), TXString("y"));
  StoreLastUsedSettings(last);
  StoreUserSavedSet(TXString("Walls"), named);
  // An empty group is written as an element with only its name.
  CSavedSetData& stored = UserSavedSets()[TXString("Walls")];
  const_cast<TValueGroups&>(stored.GetValues())[TXString("Empty group")].clear();

  YCOMPtr<Yardlow::Filing::IXMLFile> xml = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
  ASSERT_TRUE(xml);
  ASSERT_TRUE(WriteSavedSets(xml.Get(), UserSavedSets()));
  TXString first, name, special;
  ASSERT_EQ(xml->GetSimpleValue(TXString("SavedSets/ModifyByRecord[0]/OperationType"), first), 0);
  EXPECT_NE(xml->GetSimpleValue(TXString("SavedSets/ModifyByRecord[0]/$Name"), name), 0);  // the last-used set
  ASSERT_EQ(xml->GetSimpleValue(TXString("SavedSets/ModifyByRecord[1]/$Name"), name), 0);
  EXPECT_EQ(name.GetStdString(), "Walls");
  ASSERT_EQ(xml->GetSimpleValue(TXString("SavedSets/ModifyByRecord[1]/SpecialRecordsVisible"), special), 0);
  EXPECT_EQ(special.GetStdString(), "Yes");

  TSavedSets back;
  ASSERT_TRUE(ReadSavedSets(xml.Get(), back, true));
  ASSERT_EQ(back.size(), 2u);
  const CSavedSetData& walls = back[TXString("Walls")];
  EXPECT_EQ(walls.GetRecordName().GetStdString(), "Pset_Wall");
  EXPECT_EQ(walls.GetIFCParentName().GetStdString(), "IfcWall");
  EXPECT_EQ(walls.GetOperationType(), 5);
  EXPECT_TRUE(walls.GetSpecialRecordsVisible());
  EXPECT_EQ(walls.GetProcessOptions().applyTo, 1);
  EXPECT_FALSE(walls.GetProcessOptions().searchInsideGroups);
  EXPECT_TRUE(walls.GetProcessOptions().searchInsideSymbols);
  EXPECT_EQ(walls.GetInt(TXString("Elevate"), TXString("ElevateMultiplier"), 1), 3);
  EXPECT_EQ(walls.GetString(TXString(""), TXString("Pset_Wall_recordFieldName"), TXString()).GetStdString(), "Height");
  ASSERT_EQ(walls.GetValues().count(TXString("Empty group")), 1u);
  EXPECT_TRUE(walls.GetValues().at(TXString("Empty group")).empty());
}

TEST_F(ModifyByRecordTest, SpecialRecordsAndBadFilesReadAsTheRulesSay) {
  YCOMPtr<Yardlow::Filing::IXMLFile> xml = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
  ASSERT_TRUE(xml);
  struct Case {
    const char* text;
    bool visible;
  } cases[] = {{"1", true}, {"Yes", true}, {"yes", true}, {"TRUE", true}, {"No", false}, {"0", false}, {"false", false}};
  for (const Case& c : cases) {
    const std::string path = Write("sets.xml", std::string("<SavedSets><ModifyByRecord Name=\"S\"><SpecialRecordsVisible>") +
                                                   c.text + "</SpecialRecordsVisible></ModifyByRecord></SavedSets>");
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_EQ(file->Set(TXString(path.c_str())), 0);
    ASSERT_EQ(xml->ReadFile(file.Get()), 0);
    TSavedSets sets;
    ASSERT_TRUE(ReadSavedSets(xml.Get(), sets, false));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.begin()->second.GetSpecialRecordsVisible(), c.visible) << c.text;
    // A set without ProcessOptions searches nowhere: the elements read as empty text.
    EXPECT_FALSE(sets.begin()->second.GetProcessOptions().searchInsideGroups);
  }
  // Of two sets whose names differ only in case the later wins, in either
  // copy, and its stored name is its key.
  for (bool userCopy : {false, true}) {
    SCOPED_TRACE(userCopy);
    const std::string path = Write("twice.xml", "<SavedSets><ModifyByRecord Name=\"Alpha\"/>"
                                                "<ModifyByRecord Name=\"ALPHA\"/></SavedSets>");
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_EQ(file->Set(TXString(path.c_str())), 0);
    ASSERT_EQ(xml->ReadFile(file.Get()), 0);
    TSavedSets sets;
    ASSERT_TRUE(ReadSavedSets(xml.Get(), sets, userCopy));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.begin()->first.GetStdString(), "ALPHA");
    EXPECT_EQ(sets.begin()->second.GetName().GetStdString(), "ALPHA");
  }
  // Another root, or a set whose values lack their names, reads what is whole.
  ASSERT_EQ(xml->CreateNew(TXString("Other")), 0);
  TSavedSets none;
  EXPECT_FALSE(ReadSavedSets(xml.Get(), none, true));
  EXPECT_TRUE(none.empty());
}

TEST_F(ModifyByRecordTest, TheUserCopyIsWrittenAndReadAgain) {
  CSavedSetData set;
  set.SetOperationType(3);
  StoreUserSavedSet(TXString("Resize twice"), set);
  WriteUserSavedSets();
  UserSavedSets().clear();
  LoadSavedSets();
  CSavedSetData out;
  ASSERT_TRUE(GetSavedSet(TXString("Resize twice"), out));
  EXPECT_EQ(out.GetOperationType(), 3);
  EXPECT_TRUE(ApplicationSavedSets().empty());
}

TEST_F(ModifyByRecordTest, AFailedWriteKeepsTheEarlierSets) {
  CSavedSetData set;
  set.SetOperationType(3);
  StoreUserSavedSet(TXString("Kept"), set);
  WriteUserSavedSets();
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_EQ(file->SetInStandardFolder(3, true, SavedSetsFileName()), 0);
  TXString path;
  ASSERT_EQ(file->GetFileFullPath(path), 0);
  // The temporary file cannot be made: the write fails before the file is touched.
  const std::filesystem::path blocker = path.GetStdString() + ".tmp";
  std::filesystem::create_directories(blocker);
  UserSavedSets().clear();
  StoreUserSavedSet(TXString("Lost"), set);
  WriteUserSavedSets();
  std::filesystem::remove_all(blocker);
  LoadSavedSets();
  CSavedSetData out;
  EXPECT_TRUE(GetSavedSet(TXString("Kept"), out));
  EXPECT_FALSE(GetSavedSet(TXString("Lost"), out));
}

// ---- operations

TEST_F(ModifyByRecordTest, SetObjectColorSetsOneAttributeAndResetsAlways) {
  KDObjectHandle h = Box(0, 0, 10, 10, 1);
  YDObjectAttr attr(h);
  const CRGBColor fillFore = attr.GetFillForeColor(), fillBack = attr.GetFillBackColor(),
                  penBack = attr.GetPenBackColor();
  COperation::SetObjectColor(h, kPenFore, CRGBColor(255, 0, 0));
  EXPECT_TRUE(attr.GetPenForeColor() == Kept(255, 0, 0));
  EXPECT_TRUE(attr.GetFillForeColor() == fillFore);
  EXPECT_TRUE(attr.GetFillBackColor() == fillBack);
  EXPECT_TRUE(attr.GetPenBackColor() == penBack);
  // A kind outside 0 to 3 changes no colour and records nothing for undo,
  // but the object is still regenerated.
  host.Log().Clear();
  COperation::SetObjectColor(h, 7, CRGBColor(0, 255, 0));
  EXPECT_TRUE(attr.GetPenForeColor() == Kept(255, 0, 0));
  EXPECT_TRUE(attr.GetFillBackColor() == fillBack);
  EXPECT_EQ(host.Log().Count("ISDK::RecordObjectBeforeChange"), 0u);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), 1u);
  // A kind that sets a colour records the object once.
  host.Log().Clear();
  COperation::SetObjectColor(h, 3, CRGBColor(0, 0, 255));
  EXPECT_EQ(host.Log().Count("ISDK::RecordObjectBeforeChange"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), 1u);
}

TEST_F(ModifyByRecordTest, StoredApplyToBeyondThreeReadsAsZero) {
  struct Case {
    int32_t stored, read;
  } cases[] = {{7, 0}, {4, 0}, {3, 3}, {0, 0}, {-1, -1}};
  for (const Case& c : cases) {
    CSavedSetData store;
    store.SetInt(kSection, TXString("ApplyTo"), c.stored);
    COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
    op.LoadSettings(false);
    EXPECT_EQ(op.GetApplyTo(), c.read) << c.stored;
  }
}

TEST_F(ModifyByRecordTest, GradientColoursByTheClampedValue) {
  KDObjectHandle gradient = gSDK->CreateGradientResource(TXString("Heat"));
  ASSERT_TRUE(gradient);
  ASSERT_EQ(gSDK->CountGradientSegments(gradient), 2);  // black to white
  CSavedSetData store;
  store.SetString(kSection, TXString("GradientName"), TXString("Heat"));
  store.SetInt(kSection, TXString("ApplyTo"), 7);  // beyond 3: fill background
  store.SetReal(kSection, TXString("LowerBound"), 0);
  store.SetReal(kSection, TXString("UpperBound"), 100);
  host.Log().Clear();
  COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
  EXPECT_EQ(host.Log().Count("ISDK::SetResourcePopupContent"), 1u);  // the gradients' list fills the pop-up
  op.LoadSettings(false);
  EXPECT_EQ(op.GetApplyTo(), 0);
  ASSERT_EQ(op.SelectedGradient(), gradient);
  struct Case {
    double value;
    uint8_t grey;
  } cases[] = {{-10, 0}, {0, 0}, {25, 63}, {50, 127}, {100, 255}, {150, 255}};
  for (const Case& c : cases) {
    KDObjectHandle h = Box(0, 0, 10, 10, c.value);
    EXPECT_TRUE(op.ApplyToRecord(h, SObjectPlacement{}, RecordOf(h), TXString("Value"))) << c.value;
    EXPECT_TRUE(YDObjectAttr(h).GetFillBackColor() == Kept(c.grey, c.grey, c.grey)) << c.value;
  }
  // Values beyond the doubles clamp to the bounds like any other.
  const Case infinite[] = {{-HUGE_VAL, 0}, {HUGE_VAL, 255}};
  for (const Case& c : infinite) {
    KDObjectHandle h = Box(0, 0, 10, 10, 0);
    EXPECT_TRUE(op.ApplyNumber(h, c.value)) << c.value;
    EXPECT_TRUE(YDObjectAttr(h).GetFillBackColor() == Kept(c.grey, c.grey, c.grey)) << c.value;
  }
  // Text values: a number, and a text that is no number (0).
  KDObjectHandle t = Box(0, 0, 10, 10, 0);
  EXPECT_TRUE(op.ApplyToValue(t, SObjectPlacement{}, TXString("100")));
  EXPECT_TRUE(YDObjectAttr(t).GetFillBackColor() == Kept(255, 255, 255));
  EXPECT_TRUE(op.ApplyToValue(t, SObjectPlacement{}, TXString("tall")));
  EXPECT_TRUE(YDObjectAttr(t).GetFillBackColor() == Kept(0, 0, 0));
  // No change since loading: nothing is stored.
  CSavedSetData before = store;
  op.StoreSettings();
  EXPECT_EQ(store.GetValues().at(kSection).size(), before.GetValues().at(kSection).size());
  TXString segments;
  EXPECT_FALSE(store.GetValue(kSection, TXString("GradientDefSegments"), segments));
}

TEST_F(ModifyByRecordTest, EqualBoundsAndMissingGradientsChangeNothingWrongly) {
  EXPECT_EQ(GradientPercent(5, 5, 5), 0);
  EXPECT_DOUBLE_EQ(GradientPercent(0, 200, 50), 25);
  gSDK->CreateGradientResource(TXString("Flat"));
  CSavedSetData store;
  store.SetString(kSection, TXString("GradientName"), TXString("Flat"));
  store.SetReal(kSection, TXString("LowerBound"), 10);
  store.SetReal(kSection, TXString("UpperBound"), 10);
  COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
  op.LoadSettings(false);
  KDObjectHandle h = Box(0, 0, 10, 10, 40);
  // Equal bounds: the first colour, not a division by zero.
  EXPECT_TRUE(op.ApplyToRecord(h, SObjectPlacement{}, RecordOf(h), TXString("Value")));
  EXPECT_TRUE(YDObjectAttr(h).GetFillBackColor() == Kept(0, 0, 0));
  EXPECT_FALSE(op.ApplyNumber(h, std::nan("")));

  CSavedSetData none;
  none.SetString(kSection, TXString("GradientName"), TXString("Nowhere"));
  COperationColorGradient missing(nullptr, &none, 33, 35, 37, 39);
  missing.LoadSettings(false);  // no stored definition: nothing is made
  EXPECT_FALSE(Doc().FindNamed(u"Nowhere"));
  EXPECT_FALSE(missing.ApplyToRecord(h, SObjectPlacement{}, RecordOf(h), TXString("Value")));
}

TEST_F(ModifyByRecordTest, WithoutTheContentListTheSavedGradientIsStillChosenByName) {
  CSavedSetData store;
  store.SetString(kSection, TXString("GradientName"), TXString("Heat"));
  host.RemoveFactory(IID_IResourceManagerContent);
  host.Log().Clear();
  COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
  EXPECT_EQ(host.Log().Count("ISDK::SelectResourcePopupItem"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::SetResourcePopupContent"), 0u);
  EXPECT_EQ(op.SelectedGradient(), nullptr);
}

TEST_F(ModifyByRecordTest, AGradientIsMadeAgainFromItsSavedDefinition) {
  CSavedSetData store;
  store.SetString(kSection, TXString("GradientName"), TXString("Traffic"));
  store.SetInt(kSection, TXString("GradientDefSegments"), 3);
  const double spots[] = {0, 0.5, 1};
  const CRGBColor colours[] = {CRGBColor(0, 255, 0), CRGBColor(255, 255, 0), CRGBColor(255, 0, 0)};
  for (int i = 0; i < 3; ++i) {
    const std::string g = "GradientDefData_" + std::to_string(i);
    store.SetReal(kSection, TXString((g + "_SpotPos").c_str()), spots[i]);
    store.SetReal(kSection, TXString((g + "_MidPos").c_str()), 0.5);
    store.SetColor(kSection, TXString((g + "_Color").c_str()), colours[i]);
  }
  COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
  op.LoadSettings(false);
  KDObjectHandle made = ydhost::Document::HandleOf(Doc().FindNamed(u"Traffic"));
  ASSERT_TRUE(made);
  ASSERT_EQ(gSDK->CountGradientSegments(made), 3);
  for (int16_t s = 1; s <= 3; ++s) {
    double spot = -1, mid = -1, r = -1, g = -1, b = -1;
    ASSERT_TRUE(gSDK->GetGradientSegment(made, s, spot, mid, r, g, b));
    EXPECT_DOUBLE_EQ(spot, spots[s - 1]);
    EXPECT_DOUBLE_EQ(r, colours[s - 1].GetRed() / 255.0);
    EXPECT_DOUBLE_EQ(g, colours[s - 1].GetGreen() / 255.0);
  }
  EXPECT_TRUE(op.MatchesStoredDefinition(made));
  // A segment the set does not hold is added with the defaults, and a count
  // from a file is held to what the host numbers.
  struct Gap {
    int32_t count;
    int16_t least, most;  // the host holds a bounded number of segments
  } gaps[] = {{4, 4, 4}, {2000000000, 4, int16_t(kMaxStoredEntries)}};
  for (const Gap& gap : gaps) {
    SCOPED_TRACE(gap.count);
    CSavedSetData holed = store;
    holed.SetString(kSection, TXString("GradientName"), TXString("Holed"));
    holed.SetInt(kSection, TXString("GradientDefSegments"), gap.count);
    COperationColorGradient again(nullptr, &holed, 33, 35, 37, 39);
    again.LoadSettings(false);
    KDObjectHandle holes = ydhost::Document::HandleOf(Doc().FindNamed(u"Holed"));
    ASSERT_TRUE(holes);
    ASSERT_GE(gSDK->CountGradientSegments(holes), gap.least);
    ASSERT_LE(gSDK->CountGradientSegments(holes), gap.most);
    double spot = -1, mid = -1, r = -1, g = -1, b = -1;
    ASSERT_TRUE(gSDK->GetGradientSegment(holes, 4, spot, mid, r, g, b));
    EXPECT_EQ(spot, 0);
    EXPECT_EQ(mid, 0);
    EXPECT_EQ(r + g + b, 0);
    gSDK->DeleteObject(holes, false);
  }
  // A colour component that is no multiple of 1/255 does not match.
  gSDK->DeleteGradientSegment(made, 3);
  gSDK->AddGradientSegment(made, 1, 0.5, 0.999, 0, 0);
  EXPECT_FALSE(op.MatchesStoredDefinition(made));
}

// Asked first when the settings are loaded for the dialog: the question names
// the missing gradient, and only a yes makes it.
TEST_F(ModifyByRecordTest, AMissingGradientIsMadeInteractivelyOnlyAfterAYes) {
  CSavedSetData store;
  store.SetString(kSection, TXString("GradientName"), TXString("Dusk"));
  store.SetInt(kSection, TXString("GradientDefSegments"), 1);
  store.SetReal(kSection, TXString("GradientDefData_0_SpotPos"), 0);
  store.SetReal(kSection, TXString("GradientDefData_0_MidPos"), 0.5);
  store.SetColor(kSection, TXString("GradientDefData_0_Color"), CRGBColor(0, 0, 255));
  COperationColorGradient op(nullptr, &store, 33, 35, 37, 39);
  struct Case {
    int32_t answer;
    bool made;
  } cases[] = {{2, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const size_t alerts = UI().Alerts().size();
    UI().QueueAnswer(c.answer);
    op.LoadSettings(true);
    ASSERT_EQ(UI().Alerts().size(), alerts + 1);
    const ydhost::UIAlert& asked = UI().Alerts().back();
    EXPECT_EQ(asked.kind, "question");
    ASSERT_GE(asked.texts.size(), 2u);
    EXPECT_EQ(ydhost::ToUtf8(asked.texts[0]),
              "The gradient 'Dusk' of the saved settings is missing in this document or differs from the saved one. "
              "Create it from the saved definition?");
    EXPECT_EQ(ydhost::ToUtf8(asked.texts[1]), "A new gradient resource is added to the document.");
    EXPECT_EQ(bool(Doc().FindNamed(u"Dusk")), c.made);
  }
}

TEST_F(ModifyByRecordTest, MultipliersReadAndResizeScalesAboutEachCentre) {
  // Each geometric operation reads its own key, 1 when absent, and an
  // unchanged one stores nothing.
  {
    CSavedSetData set;
    // Texts that a store would write otherwise.
    set.SetString(TXString("Extrude"), TXString("ExtrudeMultiplier"), TXString("4 "));
    set.SetString(TXString("Elevate"), TXString("ElevateMultiplier"), TXString("05"));
    set.SetInt(TXString("Resize"), TXString("ElevateMultiplier"), 6);
    const CSavedSetData before = set;
    COperationResize r(nullptr, &set, 56);
    COperationExtrude x(nullptr, &set, 56);
    COperationElevate e(nullptr, &set, 56);
    for (COperation* op : std::initializer_list<COperation*>{&r, &x, &e}) {
      op->LoadSettings(false);
      op->StoreSettings();
    }
    EXPECT_EQ(r.GetMultiplier(), 1);
    EXPECT_EQ(x.GetMultiplier(), 4);
    EXPECT_EQ(e.GetMultiplier(), 5);
    EXPECT_TRUE(set.GetValues() == before.GetValues());
  }
  CSavedSetData store;
  COperationResize resize(nullptr, &store, 56);
  resize.LoadSettings(false);
  EXPECT_EQ(resize.GetMultiplier(), 1);
  store.SetInt(TXString("Resize"), TXString("ResizeMultiplier"), 2);
  resize.LoadSettings(false);
  KDObjectHandle box = Box(0, 0, 10, 4, 1.5);
  EXPECT_TRUE(resize.ApplyToRecord(box, SObjectPlacement{}, RecordOf(box), TXString("Value")));
  const WorldRect& r = O(box)->box;  // factor 3 about (5, 2)
  EXPECT_DOUBLE_EQ(r.left, -10);
  EXPECT_DOUBLE_EQ(r.right, 20);
  EXPECT_DOUBLE_EQ(r.bottom, -4);
  EXPECT_DOUBLE_EQ(r.top, 8);

  ydhost::Object& line = Doc().NewObject(ydhost::kLineNode);
  line.verts = {ydhost::Vertex{WorldPt{0, 0}}, ydhost::Vertex{WorldPt{0, 10}}};  // (0,0) to (10,0)
  KDObjectHandle lh = ydhost::Document::HandleOf(line.id);
  EXPECT_TRUE(resize.ApplyToValue(lh, SObjectPlacement{}, TXString("1")));  // factor 2
  EXPECT_DOUBLE_EQ(O(lh)->verts[0].pt.x, -5);
  EXPECT_DOUBLE_EQ(O(lh)->verts[1].pt.x, 15);
  EXPECT_DOUBLE_EQ(O(lh)->verts[1].pt.y, 0);
  // A factor beyond the doubles leaves the object as it was.
  EXPECT_TRUE(resize.ApplyToValue(lh, SObjectPlacement{}, TXString("1e308")));
  EXPECT_DOUBLE_EQ(O(lh)->verts[1].pt.x, 15);

  // An open arc grows about the centre of its circle, not about the centre
  // of its bounds: a quarter arc about (100, 50) of radius 10 keeps that
  // centre and gets radius 20.
  WorldRect circle;
  circle.left = 90, circle.right = 110, circle.bottom = 40, circle.top = 60;
  KDObjectHandle arc = JD_CreateArc(gHostCallBack, circle, 0, 90);
  ASSERT_TRUE(arc);
  EXPECT_TRUE(resize.ApplyToValue(arc, SObjectPlacement{}, TXString("1")));  // factor 2
  {
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre{0, 0};
    JD_GetArcInfo(gHostCallBack, arc, &start, &sweep, &centre, &rx, &ry);
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 50, 1e-9);
    EXPECT_NEAR(rx, 20, 1e-9);
    EXPECT_NEAR(ry, 20, 1e-9);
    EXPECT_NEAR(sweep, 90, 1e-9);
  }

  // A symbol instance takes the factor as its scale (mode 2, the same in x,
  // y and z).
  KDObjectHandle symbol = ydhost::Document::HandleOf(Doc().NewObject(ydhost::kSymbolNode).id);
  EXPECT_TRUE(resize.ApplyToValue(symbol, SObjectPlacement{}, TXString("1.5")));  // factor 3
  YDFC::YDObjects::YDSymbolObj scaled(symbol);
  EXPECT_EQ(scaled.GetScaleMode(), 2);
  EXPECT_DOUBLE_EQ(scaled.GetScaleX(), 3);
  EXPECT_DOUBLE_EQ(scaled.GetScaleY(), 3);
  TaggedValueRecord z;
  z.type = kTaggedLong;
  ASSERT_TRUE(gSDK->GetObjectProperty(symbol, 104, &z));
  EXPECT_EQ(z.type, kTaggedReal);
  double zf = 0;
  std::memcpy(&zf, z.value, sizeof zf);
  EXPECT_DOUBLE_EQ(zf, 3);
  // A sweep (placed by its matrix) grows about its origin: the matrix's
  // basis is scaled, its offset stays.
  KDObjectHandle sweep = ydhost::Document::HandleOf(Doc().NewObject(ydhost::kSweepNode).id);
  YDFC::Math::YDTransformMatrix placed;
  placed.SetOffset(7, 8, 9);
  YDFC::YDObjects::YDObject(sweep).SetEntityMatrix(placed);
  EXPECT_TRUE(resize.ApplyToValue(sweep, SObjectPlacement{}, TXString("2")));  // factor 4
  YDFC::Math::YDTransformMatrix after;
  YDFC::YDObjects::YDObject(sweep).GetEntityMatrix(after);
  EXPECT_NEAR(after.GetUVector().x, 4, 1e-12);
  EXPECT_NEAR(after.GetVVector().y, 4, 1e-12);
  EXPECT_NEAR(after.GetWVector().z, 4, 1e-12);
  EXPECT_NEAR(after.GetOffset().x, 7, 1e-12);
  EXPECT_NEAR(after.GetOffset().z, 9, 1e-12);
}

TEST_F(ModifyByRecordTest, ExtrudeReplacesTheOutlineWithItsRecords) {
  CSavedSetData store;
  store.SetInt(TXString("Extrude"), TXString("ExtrudeMultiplier"), 2);
  COperationExtrude extrude(nullptr, &store, 56);
  extrude.LoadSettings(false);
  KDObjectHandle box = Box(0, 0, 10, 4, 3);
  const ydhost::ObjectId boxId = ydhost::Document::IdOf(box);
  ASSERT_TRUE(extrude.ApplyToRecord(box, SObjectPlacement{}, RecordOf(box), TXString("Value")));
  EXPECT_EQ(Doc().Find(boxId), nullptr);
  std::vector<const ydhost::Object*> extrudes = All(ydhost::kExtrudeNode);
  ASSERT_EQ(extrudes.size(), 1u);
  const ydhost::Object* e = extrudes[0];
  EXPECT_DOUBLE_EQ(e->bottom, 0);
  // 3 document units as a length, times 2.
  EXPECT_NEAR(e->top, 2 * TextAsLength(TXString("3")), 1e-9);
  KDObjectHandle eh = ydhost::Document::HandleOf(e->id);
  KDObjectHandle record = RecordOf(eh);
  ASSERT_TRUE(record);
  EXPECT_DOUBLE_EQ(YDRecordObj(record, kRecordKindOrdinary).GetFieldReal(TXString("Value")), 3);
  // A height beyond the doubles makes nothing and keeps the object.
  KDObjectHandle huge = Box(0, 0, 1, 1, 1e308);
  store.SetInt(TXString("Extrude"), TXString("ExtrudeMultiplier"), 1000);
  extrude.LoadSettings(false);
  EXPECT_FALSE(extrude.ApplyToRecord(huge, SObjectPlacement{}, RecordOf(huge), TXString("Value")));
  EXPECT_NE(Doc().Get(huge), nullptr);
}

TEST_F(ModifyByRecordTest, ElevateLiftsALineIntoA3DPolygon) {
  CSavedSetData store;
  COperationElevate elevate(nullptr, &store, 56);
  elevate.LoadSettings(false);
  ydhost::Object& line = Doc().NewObject(ydhost::kLineNode);
  line.verts = {ydhost::Vertex{WorldPt{2, 1}}, ydhost::Vertex{WorldPt{6, 5}}};  // (1,2) to (5,6)
  KDObjectHandle lh = ydhost::Document::HandleOf(line.id);
  Attach(lh, 3);
  ASSERT_TRUE(elevate.ApplyToRecord(lh, SObjectPlacement{}, RecordOf(lh), TXString("Value")));
  std::vector<const ydhost::Object*> polys = All(ydhost::kPoly3DNode);
  ASSERT_EQ(polys.size(), 1u);
  const double z = TextAsLength(TXString("3"));
  ASSERT_EQ(polys[0]->verts3.size(), 2u);
  EXPECT_DOUBLE_EQ(polys[0]->verts3[0].x, 1);
  EXPECT_DOUBLE_EQ(polys[0]->verts3[0].y, 2);
  EXPECT_DOUBLE_EQ(polys[0]->verts3[1].x, 5);
  EXPECT_DOUBLE_EQ(polys[0]->verts3[1].z, z);
  EXPECT_DOUBLE_EQ(polys[0]->verts3[0].z, z);
  EXPECT_TRUE(RecordOf(ydhost::Document::HandleOf(polys[0]->id)));
  EXPECT_EQ(Doc().Find(ydhost::Document::IdOf(lh)), nullptr);
  // A height beyond the doubles, or no number, keeps the object as it was.
  for (const char* text : {"1e308", "nan"}) {
    SCOPED_TRACE(text);
    KDObjectHandle huge = Box(0, 0, 1, 1, 0);
    const size_t before = All(ydhost::kPoly3DNode).size();
    EXPECT_FALSE(elevate.ApplyToValue(huge, SObjectPlacement{}, TXString(text)));
    EXPECT_NE(Doc().Get(huge), nullptr);
    EXPECT_EQ(All(ydhost::kPoly3DNode).size(), before);
  }
}

// Elevate by kind: a rectangle becomes a closed four-corner 3D polygon, a 2D
// locus a 3D locus, a 3D polygon is raised from where it is; any other kind
// (a text) is moved up in place and counts as not replaced.
TEST_F(ModifyByRecordTest, ElevateTakesEachKindByItsOwnRule) {
  CSavedSetData store;
  COperationElevate elevate(nullptr, &store, 56);
  elevate.LoadSettings(false);
  const double v = TextAsLength(TXString("3"));
  auto only = [&](int16_t type) {
    std::vector<const ydhost::Object*> all = All(type);
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all[0];
  };

  KDObjectHandle box = Box(0, 0, 10, 4, 3);
  ASSERT_TRUE(elevate.ApplyToRecord(box, SObjectPlacement{}, RecordOf(box), TXString("Value")));
  const ydhost::Object* flat = only(ydhost::kPoly3DNode);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(flat->closed);
  ASSERT_EQ(flat->verts3.size(), 4u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const WorldPt3& p : flat->verts3) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    EXPECT_DOUBLE_EQ(p.z, v);
  }
  EXPECT_DOUBLE_EQ(minX, 0);
  EXPECT_DOUBLE_EQ(maxX, 10);
  EXPECT_DOUBLE_EQ(minY, 0);
  EXPECT_DOUBLE_EQ(maxY, 4);
  Doc().Delete(flat->id);

  ydhost::Object& locus = Doc().NewObject(ydhost::kLocusNode);
  locus.location = WorldPt3{4, 7, 0};
  const ydhost::ObjectId locusId = locus.id;
  ASSERT_TRUE(elevate.ApplyToValue(ydhost::Document::HandleOf(locusId), SObjectPlacement{}, TXString("3")));
  EXPECT_EQ(Doc().Find(locusId), nullptr);
  const ydhost::Object* raised = only(ydhost::kLocus3DNode);
  ASSERT_TRUE(raised);
  EXPECT_DOUBLE_EQ(raised->location.x, 4);
  EXPECT_DOUBLE_EQ(raised->location.y, 7);
  EXPECT_DOUBLE_EQ(raised->location.z, v);

  ydhost::Object& poly = Doc().NewObject(ydhost::kPoly3DNode);
  poly.verts3 = {WorldPt3{0, 0, 1}, WorldPt3{5, 0, 2}, WorldPt3{5, 5, 1}};
  poly.closed = true;
  const ydhost::ObjectId polyId = poly.id;
  ASSERT_TRUE(elevate.ApplyToValue(ydhost::Document::HandleOf(polyId), SObjectPlacement{}, TXString("3")));
  EXPECT_EQ(Doc().Find(polyId), nullptr);
  const ydhost::Object* lifted = only(ydhost::kPoly3DNode);
  ASSERT_TRUE(lifted);
  ASSERT_EQ(lifted->verts3.size(), 3u);
  EXPECT_DOUBLE_EQ(lifted->verts3[0].z, 1 + v);
  EXPECT_DOUBLE_EQ(lifted->verts3[1].z, 2 + v);
  EXPECT_DOUBLE_EQ(lifted->verts3[2].z, 1 + v);
  EXPECT_TRUE(lifted->closed);

  const ydhost::ObjectId textId = Doc().NewObject(ydhost::kTextNode).id;
  EXPECT_FALSE(elevate.ApplyToValue(ydhost::Document::HandleOf(textId), SObjectPlacement{}, TXString("3")));
  EXPECT_NE(Doc().Find(textId), nullptr);
  EXPECT_EQ(All(ydhost::kPoly3DNode).size(), 1u);
}

// Extrude of a 3D polygon starts at its first vertex's height; an outline
// that converts to fewer than three vertices (a line) makes no extrude and
// keeps the object. Resize of a group scales each member about its own
// centre; an object of a kind it does not scale (a text) still counts.
TEST_F(ModifyByRecordTest, ExtrudeBaseAndResizeOfGroupsAndOtherKinds) {
  CSavedSetData store;
  COperationExtrude extrude(nullptr, &store, 56);
  extrude.LoadSettings(false);
  ydhost::Object& poly = Doc().NewObject(ydhost::kPoly3DNode);
  poly.verts3 = {WorldPt3{0, 0, 5}, WorldPt3{5, 0, 6}, WorldPt3{5, 5, 5}};
  poly.closed = true;
  ASSERT_TRUE(extrude.ApplyToValue(ydhost::Document::HandleOf(poly.id), SObjectPlacement{}, TXString("2")));
  std::vector<const ydhost::Object*> extrudes = All(ydhost::kExtrudeNode);
  ASSERT_EQ(extrudes.size(), 1u);
  EXPECT_DOUBLE_EQ(extrudes[0]->bottom, 5);
  EXPECT_NEAR(extrudes[0]->top, 5 + TextAsLength(TXString("2")), 1e-9);

  ydhost::Object& line = Doc().NewObject(ydhost::kLineNode);
  line.verts = {ydhost::Vertex{WorldPt{0, 0}}, ydhost::Vertex{WorldPt{0, 10}}};
  const ydhost::ObjectId lineId = line.id;
  const size_t polygons = All(ydhost::kPolygonNode).size();  // the first extrude's profile
  EXPECT_FALSE(extrude.ApplyToValue(ydhost::Document::HandleOf(lineId), SObjectPlacement{}, TXString("2")));
  EXPECT_NE(Doc().Find(lineId), nullptr);
  EXPECT_EQ(All(ydhost::kExtrudeNode).size(), 1u);
  EXPECT_EQ(All(ydhost::kPolygonNode).size(), polygons);  // the converted outline is gone

  COperationResize resize(nullptr, &store, 56);
  resize.LoadSettings(false);
  const ydhost::ObjectId group = Doc().NewObject(ydhost::kGroupNode).id;
  KDObjectHandle a = Box(0, 0, 2, 2, 2, group);
  KDObjectHandle b = Box(10, 0, 12, 2, 2, group);
  EXPECT_TRUE(resize.ApplyToValue(ydhost::Document::HandleOf(group), SObjectPlacement{}, TXString("2")));
  EXPECT_DOUBLE_EQ(O(a)->box.left, -1);
  EXPECT_DOUBLE_EQ(O(a)->box.right, 3);
  EXPECT_DOUBLE_EQ(O(a)->box.top, 3);
  EXPECT_DOUBLE_EQ(O(b)->box.left, 9);
  EXPECT_DOUBLE_EQ(O(b)->box.right, 13);
  EXPECT_DOUBLE_EQ(O(b)->box.bottom, -1);

  ydhost::Object& text = Doc().NewObject(ydhost::kTextNode);
  text.location = WorldPt3{3, 4, 0};
  KDObjectHandle th = ydhost::Document::HandleOf(text.id);
  EXPECT_TRUE(resize.ApplyToValue(th, SObjectPlacement{}, TXString("2")));
  EXPECT_DOUBLE_EQ(O(th)->location.x, 3);
  EXPECT_DOUBLE_EQ(O(th)->location.y, 4);
}

TEST_F(ModifyByRecordTest, TheContextReachesIntoGroupsAndExtrudeReplacesThem) {
  const ydhost::ObjectId group = Doc().NewObject(ydhost::kGroupNode).id;
  Box(0, 0, 1, 1, 1, group);
  Box(2, 0, 3, 1, 2, group);
  Box(5, 0, 6, 1, 5);
  ydhost::Object& bare = Doc().NewObject(ydhost::kBoxNode);  // no record: not collected
  bare.box = WorldRect{1, 8, 0, 9};
  const ydhost::ObjectId bareId = bare.id;

  CSelectionContext context;
  context.Collect(SProcessOptions{0, true, true});
  ASSERT_EQ(context.GetObjects().size(), 3u);
  EXPECT_EQ(context.GetContainerIndices(), (std::vector<int32_t>{0, 0, -1}));
  ASSERT_EQ(context.GetContainers().size(), 1u);
  EXPECT_EQ(context.GetContainers()[0].container, ydhost::Document::HandleOf(group));
  std::vector<SRecordChoice> choices;
  context.CollectRecordChoices(choices, false);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].name.GetStdString(), "Data");
  EXPECT_TRUE(choices[0].fields.empty());

  // Only what is selected, then not into groups.
  context.Collect(SProcessOptions{1, true, true});
  EXPECT_FALSE(context.HasObjects());
  context.Collect(SProcessOptions{0, false, true});
  ASSERT_EQ(context.GetObjects().size(), 1u);

  context.Collect(SProcessOptions{0, true, true});
  CSavedSetData store;
  COperationExtrude extrude(nullptr, &store, 56);
  extrude.LoadSettings(false);
  context.Apply(choices[0], TXString("Value"), &extrude);
  EXPECT_EQ(Doc().Find(group), nullptr);  // its objects were replaced
  std::vector<const ydhost::Object*> extrudes = All(ydhost::kExtrudeNode);
  ASSERT_EQ(extrudes.size(), 3u);
  std::vector<double> tops;
  for (const ydhost::Object* e : extrudes) tops.push_back(e->top / TextAsLength(TXString("1")));
  std::sort(tops.begin(), tops.end());
  EXPECT_NEAR(tops[0], 1, 1e-9);
  EXPECT_NEAR(tops[1], 2, 1e-9);
  EXPECT_NEAR(tops[2], 5, 1e-9);
  EXPECT_NE(Doc().Find(bareId), nullptr);
}

}  // namespace
}  // namespace corestagetest
