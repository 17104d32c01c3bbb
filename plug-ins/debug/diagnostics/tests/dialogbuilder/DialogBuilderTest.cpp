// The Dialog Builder editor in this process (the test program is the module):
// its vocabulary, the control and layout data on real host objects, the
// control and link objects as the host recalculates them, the placement
// tools as the session drives them, the traverser, arranger and the layout XML.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "dialogbuilder/DBUpdateSupport.h"
#include "dialogbuilder/ExtToolsDB.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/LegacyImport.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "dialogbuilder/ui/AlertTestDialog.h"
#include "dialogbuilder/ui/CommonSettingsDialog.h"
#include "dialogbuilder/ui/LayoutPropertiesDlg.h"
#include "dialogbuilder/ui/ListPresentation.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Documents.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Progress.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

#include <functional>

#include "dialogbuilder/DialogBuilderFixture.h"

namespace diagnosticstest {
namespace {


// ---------------------------------------------------------------- vocabulary

TEST(DialogBuilderVocabulary, NamesAndCodesBothWays) {
  struct Case {
    int32_t (*parse)(const TXString&);
    TXString (*name)(int32_t);
    const char* text;
    int32_t code;
  } cases[] = {
      {&ParseBindMode, &BindModeName, "kProp", 2},
      {&ParseAlignEdge, &AlignEdgeName, "kLeft", 2},
      {&ParseAlignEdge, &AlignEdgeName, "kColumn", 3},
      {&ParseAlignMode, &AlignModeName, "kShift", 1},
      {&ParseEditRealType, &EditRealTypeName, "kEditRealType_CoordY", 4},
      {&ParseRenderMode, &RenderModeName, "kSketch", 13},
      {&ParseViewMode, &ViewModeName, "kBotLeftRIsom", 14},
      {&ParsePopupResourceType, &PopupResourceTypeName, "LineType", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.parse(T(c.text)), c.code) << c.text;
    EXPECT_EQ(S(c.name(c.code)), c.text) << c.code;
  }
  // Case is ignored; the list's "KRight", the defaults that are no choice and
  // unknown texts read as 0; codes outside a table name code 0.
  EXPECT_EQ(ParseBindMode(T("kprop")), 2);
  EXPECT_EQ(ParseAlignEdge(T("KRight")), 0);
  EXPECT_EQ(ParseRenderMode(T("Wireframe")), 0);
  EXPECT_EQ(ParseViewMode(T("Top/Plan")), 0);
  EXPECT_EQ(ParseEditRealType(T("")), 0);
  EXPECT_EQ(ParsePopupResourceType(T("Generic")), 0);
  EXPECT_EQ(S(AlignEdgeName(7)), "kRight");
  EXPECT_EQ(S(BindModeName(-1)), "kNone");
  EXPECT_EQ(S(ViewModeName(15)), "kTopPlan");
  size_t kinds = 0;
  const char* const* list = ControlKinds(kinds);
  EXPECT_EQ(kinds, 47u);
  EXPECT_STREQ(list[0], "kSeparator");
  EXPECT_STREQ(list[46], "kTreeControl");
  // 54 parameters, "__UUID" at 0 and "type" at 2; 136 choices in ten lists.
  size_t params = 0;
  while (!ControlObjectParams()[params].universalName.IsEmpty()) ++params;
  EXPECT_EQ(params, 54u);
  EXPECT_EQ(S(ControlObjectParams()[kParamUUID].universalName), "__UUID");
  EXPECT_EQ(S(ControlObjectParams()[kParamType].universalName), "type");
  size_t choices = 0;
  while (ControlObjectChoices()[choices].choiceListID != 0) ++choices;
  // Ten lists: 47 kinds, 4 edges, 2 modes, 3 bindings, 5 edit types, 14
  // render modes, 15 views, 38 static styles, 5 text styles, 2 resource types.
  EXPECT_EQ(choices, 135u);
}

TEST(DialogBuilderVocabulary, EscapedListTextsComeBack) {
  EXPECT_EQ(S(EscapeListText(T("a;b.c,d|e[f]g(h)i:j_k&l"))),
            "a&DCMb&DOTc&CMAd&UPLe&OABf&CABg&OSBh&CSBi&DDTj&UNDk&AMPl");
  for (const char* text : {"&AMP", "&UND", "x&UPLy", "&&;;", "plain", "", "%NUM&DOT."})
    EXPECT_EQ(S(UnescapeListText(EscapeListText(T(text)))), text) << text;
}

TEST(DialogBuilderNameTools, VariablesWidthGroupsAndQuotes) {
  TXString var("$v_Name(Some text)");
  CNameTools v(var);
  EXPECT_TRUE(v.IsVariable());
  EXPECT_EQ(S(v.GetIdentifier()), "v_Name");
  EXPECT_EQ(S(v.GetVariableName()), "v_Name(Some text)");
  EXPECT_EQ(S(v.GetDefaultText()), "Some text");
  TXString quote("it's");
  EXPECT_EQ(S(CNameTools(quote).GetSingleQuotedText()), "it''s");
  TXString dq("a\\\"b");
  EXPECT_EQ(S(CNameTools(dq).GetDoubleQuotedText()), "a\\\\\\\"b");
  TXString dollar("$"), hash("#"), group("#w");
  EXPECT_FALSE(CNameTools(dollar).IsVariable());
  EXPECT_FALSE(CNameTools(hash).IsWidthGroup());
  EXPECT_EQ(S(CNameTools(group).GetVariableName()), "_grpWidth_w");
  TXString bare("$name");
  EXPECT_EQ(S(CNameTools(bare).GetSingleQuotedText()), "");
  EXPECT_EQ(S(Library::PadToLength(T("abc"), 5)), "abc  ");
  EXPECT_EQ(S(Library::PadToLength(T("abcdef"), 3)), "abcdef");
}

TEST(DialogBuilderPresentation, PackedListsComeBack) {
  using namespace DialogBuilder::UI;
  EXPECT_EQ(S(FormatListPresentation({T("a"), T("b"), T("c")})), "a;b;c;");
  EXPECT_TRUE(ParseListPresentation(T("")).empty());
  const std::vector<TXString> odd = {T("x;y"), T("1.5"), T("[a],b"), T("")};
  const std::vector<TXString> back = ParseListPresentation(FormatListPresentation(odd));
  ASSERT_EQ(back.size(), 4u);
  for (size_t i = 0; i < odd.size(); ++i) EXPECT_EQ(S(back[i]), S(odd[i]));
  // The list browser's example: one column Size, 60 wide, kind 0, items A and B.
  ListBrowserPresentation p;
  p.firstOption = true;
  p.columns = {PresentationColumn{T("Size"), 60, 0, {PresentationItem{true, 0, 1, T("A")}, PresentationItem{true, 0, 1, T("B")}}}};
  EXPECT_EQ(S(FormatListBrowserPresentation(p)), "TRUE;FALSE;FALSE;Size.60.0.[A,TRUE,0,1]B,TRUE,0,1];");
  p.columns.push_back(PresentationColumn{T("a.b;c[d]"), 80, 2, {PresentationItem{false, 3, 2, T("x,y.z]")}}});
  p.columns.push_back(PresentationColumn{T("Empty"), 40, 1, {}});
  bool first = false, second = true;
  std::vector<PresentationColumn> columns;
  ParseListBrowserPresentation(FormatListBrowserPresentation(p), first, second, columns);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(S(columns[1].name), "a.b;c[d]");
  EXPECT_EQ(columns[1].width, 80);
  EXPECT_EQ(columns[1].kind, 2);
  ASSERT_EQ(columns[1].items.size(), 1u);
  EXPECT_EQ(S(columns[1].items[0].text), "x,y.z]");
  EXPECT_FALSE(columns[1].items[0].flag);
  EXPECT_EQ(columns[1].items[0].firstChoice, 3);
  EXPECT_EQ(columns[1].items[0].secondChoice, 2);
  EXPECT_TRUE(columns[2].items.empty());
  EXPECT_EQ(columns[2].kind, 1);
  // One field sets only the first option.
  first = false, second = true;
  columns.clear();
  ParseListBrowserPresentation(T("TRUE"), first, second, columns);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_TRUE(columns.empty());
}

TEST(DialogBuilderLayoutData, TheTranslatorReStoresTextsOnly) {
  CLayoutData d;
  d.name = T("Dialog name");
  d.stringStartID = 11000;
  d.SetTables({SStringTable{1, T("table"), {SStringEntry{T("s"), T("kS")}}}});
  d.SetVariables({SVariable{T("v"), T("INTEGER"), T("1"), T("2")}});
  YDFC::Tools::YDDataSerializer written;
  d.WriteTo(written);
  std::vector<uint8_t> bytes(written.GetSerializedSize());
  written.WriteTo(bytes.data());
  YDFC::Tools::YDDataSerializer tree;
  ASSERT_TRUE(tree.ReadFrom(bytes.data(), bytes.size()));
  using CValue = YDFC::Tools::YDDataSerializer::CValue;
  auto* main = tree.FindGroup(0x1100, "CLayoutData");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->FindValue(0, "kNameID")->GetType(), CValue::kText);
  DialogBuilder::Controls::TranslateLayoutTree(tree);
  EXPECT_EQ(main->FindValue(0, "kNameID")->GetType(), CValue::kText);
  EXPECT_EQ(S(main->FindValue(0, "kNameID")->GetText()), "Dialog name");
  EXPECT_NE(main->FindValue(7, "kStrStartID")->GetType(), CValue::kText);  // a number stays a number
  std::vector<YDFC::Tools::YDDataSerializer::CGroup*> variables;
  tree.FindGroup(0x1105, "Variables")->FindGroups(variables, 0x1106, "Variable");
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0]->FindValue(3, "MacValue")->GetType(), CValue::kText);
  CLayoutData back;
  ASSERT_TRUE(back.ReadFrom(tree));
  EXPECT_EQ(S(back.name), "Dialog name");
  EXPECT_EQ(back.stringStartID, 11000);
  // The translator answers its one tag, as a tree.
  DialogBuilder::Controls::CLayoutDataTranslate translate;
  std::vector<int32_t> tags;
  translate.GetTranslatedTags(tags);
  EXPECT_EQ(tags, std::vector<int32_t>{0x4C444F44});
  EXPECT_EQ(translate.GetTranslationMode(tags[0]), 0);
}

// ---------------------------------------------------------------- with the host


TEST_F(DialogBuilderTest, RecordWritesBackOnlyWhatChangedAndSnapsItsPosition) {
  KDObjectHandle h = NewControl("kStaticText", 10.7, -3.2);
  YDParametricObj p(h);
  p.SetParamTextValue(T("label"), T("name"));
  CControlData d;
  d.LoadFromObject(h);
  // Reading snaps the insertion point towards zero and moves the object there.
  EXPECT_EQ(d.position.x, 10);
  EXPECT_EQ(d.position.y, -3);
  EXPECT_EQ(At(h).x, 10);
  EXPECT_EQ(At(h).y, -3);
  // A change of letter case only writes nothing; other fields are untouched.
  d.label = T("NAME");
  p.SetParamTextValue(T("helpText"), T("set behind the record"));
  d.SaveToObject(h);
  EXPECT_EQ(S(p.GetParamTextValue(T("label"))), "name");
  EXPECT_EQ(S(p.GetParamTextValue(T("helpText"))), "set behind the record");
  d.label = T("Other");
  d.bindRight = 2;
  d.SaveToObject(h);
  EXPECT_EQ(S(p.GetParamTextValue(T("label"))), "Other");
  EXPECT_EQ(S(p.GetParamTextValue(T("bindRight"))), "kProp");
  EXPECT_EQ(S(p.GetParamTextValue(T("helpText"))), "set behind the record");
}

// A control turned in the drawing stands upright again once it is read, at
// its insertion point snapped towards zero.
TEST_F(DialogBuilderTest, ReadingAControlDropsItsRotation) {
  KDObjectHandle h = NewControl("kPushButton", 20.6, -7.4);
  // Turned about its own insertion point, moved off the whole units.
  WorldPt center;
  center.x = At(h).x, center.y = At(h).y;
  gSDK->RotateObject(h, center, 30);
  YDFC::YDObjects::YDObject(h).MoveObject(0.6, -0.4);
  YDFC::Math::YDTransformMatrix turned;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(turned);
  ASSERT_GT(std::fabs(turned.TransformPoint2D(YDPoint2D(10, 0)).y - turned.GetOffset().y), 1);
  CControlData d;
  d.LoadFromObject(h);
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
  const YDPoint2D x = m.TransformPoint2D(YDPoint2D(10, 0)), y = m.TransformPoint2D(YDPoint2D(0, 10));
  EXPECT_DOUBLE_EQ(x.x, 30);
  EXPECT_DOUBLE_EQ(x.y, -7);
  EXPECT_DOUBLE_EQ(y.x, 20);
  EXPECT_DOUBLE_EQ(y.y, 3);
  EXPECT_EQ(d.position.x, 20);
  EXPECT_EQ(d.position.y, -7);
}

// The user turns a control: the host recalculates it (its type asks for
// it), and the control stands upright again at its whole-unit point, its
// drawing along the document's axes.
TEST_F(DialogBuilderTest, TheHostRecalculatesARotatedControl) {
  KDObjectHandle h = NewControl("kPushButton", 20, -7);
  const std::string name = S(YDParametricObj(h).GetParamTextValue(T("__UUID")));
  ASSERT_FALSE(name.empty());
  out.str("");
  Say("rotate " + name + " 30 0 0");
  EXPECT_NE(out.str().find("recalculated " + name + ": 0"), std::string::npos) << out.str();
  YDFC::YDObjects::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
  const YDPoint2D o = m.TransformPoint2D(YDPoint2D(0, 0)), x = m.TransformPoint2D(YDPoint2D(10, 0));
  // (20, -7) turned 30 degrees about the origin: (20.82, 3.94), cut to whole units.
  EXPECT_DOUBLE_EQ(o.x, 20);
  EXPECT_DOUBLE_EQ(o.y, 3);
  EXPECT_DOUBLE_EQ(x.x, 30);
  EXPECT_DOUBLE_EQ(x.y, 3);
  const CControlData d = Data(h);
  EXPECT_EQ(d.position.x, 20);
  EXPECT_EQ(d.position.y, 3);
  // Its handles sit where the upright drawing puts its right and bottom edges.
  EXPECT_DOUBLE_EQ(YDParametricObj(h).GetParamReal(T("ControlPoint00Y")),
                   YDParametricObj(h).GetParamReal(T("__savedHandleRightY")));
  // A link's type asks for no reset: turning one recalculates nothing.
  KDObjectHandle other = NewControl("kPushButton", 200, -7);
  Link(h, true, other);
  KDObjectHandle link = nullptr;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(Layer()).GetMemberIterator();
       KDObjectHandle o = it.GetHandle(); it.Next())
    if (YDParametricObj::GetParametricRecordFormat(o, T(kLinkObjectName))) link = o;
  ASSERT_NE(link, nullptr);
  const std::string linkName = "linkobject";
  ydhost::Extensions::Of(host).named[linkName] = link;
  out.str("");
  Say("rotate " + linkName + " 45");
  EXPECT_NE(out.str().find("rotated " + linkName), std::string::npos);
  EXPECT_EQ(out.str().find("recalculated"), std::string::npos) << out.str();
}

TEST_F(DialogBuilderTest, AlignmentsFromTheListAndTheSingleParameters) {
  KDObjectHandle h = NewControl("kStaticText", 0, 0);
  YDParametricObj p(h);
  p.SetParamTextValue(T("__arrAlignments"), T("A|0|1;B|2|0;X|1;Y|1|0|5;"));
  p.SetParamTextValue(T("alignGroup"), T("C"));
  p.SetParamTextValue(T("alignEdge"), T("kLeft"));
  p.SetParamTextValue(T("alignMode"), T("kResize"));
  CControlData d = Data(h);
  ASSERT_EQ(d.alignments.size(), 2u);  // the two- and four-field pieces are skipped
  EXPECT_EQ(S(d.alignments[0].group), "C");
  EXPECT_EQ(d.alignments[0].edge, 2);
  EXPECT_EQ(d.alignments[0].mode, 0);
  EXPECT_EQ(S(d.alignments[1].group), "B");
  EXPECT_EQ(S(d.FormatAlignments()), "C|2|0;B|2|0;");
  p.SetParamTextValue(T("alignGroup"), T("0"));
  EXPECT_TRUE(Data(h).alignments.empty());
  // Writing an empty list back resets the single parameters.
  d.alignments.clear();
  d.saved.alignments = {SAlignment{T("C"), 2, 0}};
  d.SaveToObject(h);
  EXPECT_EQ(S(p.GetParamTextValue(T("alignGroup"))), "0");
  EXPECT_EQ(S(p.GetParamTextValue(T("alignEdge"))), "kRight");
  EXPECT_EQ(S(p.GetParamTextValue(T("__arrAlignments"))), "");
}

TEST_F(DialogBuilderTest, NormalizingNamesIdsAndOwnUUIDs) {
  CControlData d;
  d.constName = T("  my name ");
  d.id = 0;
  d.Normalize();
  EXPECT_EQ(S(d.constName), "my_name");
  EXPECT_EQ(d.id, 4);
  EXPECT_EQ(d.uuid.GetLength(), 38u);
  EXPECT_EQ(d.uuid.GetAt(0), u'{');
  KDObjectHandle h = NewControl("kStaticText", 0, 0);
  YDParametricObj p(h);
  p.SetParamTextValue(T("__RightUUID"), p.GetParamTextValue(T("__UUID")));
  CControlData own = Data(h);
  EXPECT_TRUE(own.rightUUID.IsEmpty());
  own.SaveToObject(h);
  EXPECT_EQ(S(p.GetParamTextValue(T("__RightUUID"))), "");
}

TEST_F(DialogBuilderTest, LayoutDataRoundTripThroughTheLayerBlock) {
  CLayoutData d;
  d.name = T("My dialog");
  d.title = T("Title");
  d.okText = T("Go");
  d.stringStartID = 11000;
  d.resizableWidth = true;
  d.SetShowControlIDs(false);
  d.SetExportXmlInScript(false);
  d.SetTables({SStringTable{5, T("five"), {SStringEntry{T("a"), T("kA")}}}, SStringTable{-1, T("minus"), {}},
               SStringTable{2, T("two"), {}}});
  d.SetVariables({SVariable{T("v"), T("INTEGER"), T("1"), T("2")}});
  ASSERT_TRUE(d.SaveToLayer(Layer()));
  EXPECT_TRUE(CLayoutData::HasLayoutData(Layer()));
  CLayoutData back;
  ASSERT_TRUE(back.LoadFromLayer(Layer()));
  EXPECT_EQ(S(back.name), "My dialog");
  EXPECT_EQ(S(back.okText), "Go");
  EXPECT_EQ(back.stringStartID, 11000);
  EXPECT_TRUE(back.resizableWidth);
  EXPECT_FALSE(back.GetShowControlIDs());
  EXPECT_TRUE(back.GetExportXmlInScript());  // not stored: the reader's value
  std::vector<SStringTable> tables;
  back.GetTables(tables);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].id, 2);  // ordered as unsigned numbers: -1 last
  EXPECT_EQ(tables[1].id, 5);
  EXPECT_EQ(tables[2].id, -1);
  ASSERT_EQ(tables[1].strings.size(), 1u);
  EXPECT_EQ(S(tables[1].strings[0].constant), "kA");
  std::vector<SVariable> vars;
  back.GetVariables(vars);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(S(vars[0].macValue), "2");
  // One block stays however often it is saved.
  ASSERT_TRUE(d.SaveToLayer(Layer()));
  size_t blocks = 0;
  for (KDObjectHandle b = gSDK->FindAttachedData(Layer(), int32_t(kLayoutDataTag)); b;
       b = gSDK->FindAttachedDataFrom(gSDK->GetNextObject(b), int32_t(kLayoutDataTag)))
    ++blocks;
  EXPECT_EQ(blocks, 1u);
  back.Normalize();
  EXPECT_EQ(S(back.name), "My_dialog");
}

// A document saved and opened again keeps its layers' layout data; the
// host's pass at opening hands each "LDOD" block to the module's translator,
// which re-stores its texts as text values. A block that does not parse is
// left as it was.
TEST_F(DialogBuilderTest, OpeningADocumentTranslatesItsLayoutBlocks) {
  using CValue = YDFC::Tools::YDDataSerializer::CValue;
  // A block written with one-byte texts, as an older document holds it.
  CLayoutData d;
  d.LoadFromLayer(Layer());
  d.name = T("Dialog name");
  d.SetVariables({SVariable{T("v"), T("INTEGER"), T("1"), T("2")}});
  YDFC::Tools::YDDataSerializer narrow;
  narrow.SetNarrowText();
  d.WriteTo(narrow);
  const size_t treeSize = narrow.GetSerializedSize();
  while (KDObjectHandle b = gSDK->FindAttachedData(Layer(), int32_t(kLayoutDataTag))) gSDK->DeleteAttachedData(b, Layer());
  KDObjectHandle written = gSDK->CreateAttachedData(Layer(), int32_t(kLayoutDataTag), 84 + treeSize);
  ASSERT_NE(written, nullptr);
  narrow.WriteTo(*reinterpret_cast<uint8_t**>(written) + 84);
  auto marked = [](const CValue* v) {
    return v && v->GetSize() >= 2 && v->GetData()[0] == 0xFF && v->GetData()[1] == 0xFE;
  };
  {
    YDFC::Tools::YDDataSerializer before;
    ASSERT_TRUE(before.ReadFrom(*reinterpret_cast<uint8_t**>(written) + 84, treeSize));
    ASSERT_FALSE(marked(before.FindGroup(0x1100, "CLayoutData")->FindValue(0, "kNameID")));
    CLayoutData read;
    ASSERT_TRUE(read.LoadFromLayer(Layer()));
    ASSERT_EQ(S(read.name), "Dialog name");
  }
  const ydhost::ObjectId good = ydhost::Document::IdOf(Layer());
  Say("new-layer Broken");
  Say("active-layer Broken");
  KDObjectHandle broken = Layer();
  ASSERT_NE(ydhost::Document::IdOf(broken), good);
  KDObjectHandle block = gSDK->CreateAttachedData(broken, int32_t(kLayoutDataTag), 120);
  ASSERT_NE(block, nullptr);
  uint8_t* p = *reinterpret_cast<uint8_t**>(block);
  for (size_t i = 84; i < 120; ++i) p[i] = uint8_t(0xA5 ^ i);
  const std::vector<uint8_t> garbage(p, p + 120);
  Say("save-document layout.ydd");
  Say("open-document layout.ydd");
  // The blocks of the opened document, by the name of their layer.
  auto blockOf = [&](const char16_t* layer) -> std::vector<uint8_t> {
    const ydhost::ObjectId id = host.Doc().FindNamed(layer);
    for (ydhost::ObjectId a : host.Doc().ListOf(id, ydhost::ListKind::Aux)) {
      const ydhost::Object* o = host.Doc().Find(a);
      if (o->type == ydhost::kDataNode && o->tag == kLayoutDataTag) return o->data;
    }
    return {};
  };
  const ydhost::Object* first = nullptr;
  for (ydhost::ObjectId l : host.Doc().ListOf(0, ydhost::ListKind::Layers))
    if (host.Doc().Find(l)->name != u"Broken") first = host.Doc().Find(l);
  ASSERT_NE(first, nullptr);
  const std::vector<uint8_t> stored = blockOf(first->name.c_str());
  ASSERT_GT(stored.size(), 84u);
  YDFC::Tools::YDDataSerializer tree;
  ASSERT_TRUE(tree.ReadFrom(stored.data() + 84, stored.size() - 84));
  ASSERT_NE(tree.FindGroup(0x1100, "CLayoutData"), nullptr);
  // Texts are stored as UTF-16 behind a byte-order mark once translated.
  const CValue* nameValue = tree.FindGroup(0x1100, "CLayoutData")->FindValue(0, "kNameID");
  EXPECT_TRUE(marked(nameValue)) << (nameValue ? int(nameValue->GetData()[0]) : -1);
  std::vector<YDFC::Tools::YDDataSerializer::CGroup*> variables;
  tree.FindGroup(0x1105, "Variables")->FindGroups(variables, 0x1106, "Variable");
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_TRUE(marked(variables[0]->FindValue(2, "WinValue")));
  // A number stays a number.
  EXPECT_FALSE(marked(tree.FindGroup(0x1100, "CLayoutData")->FindValue(7, "kStrStartID")));
  EXPECT_EQ(blockOf(u"Broken"), garbage);
  const auto& journal = ydhost::Documents(host).journal;
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& l) { return l.rfind("translate LDOD of ", 0) == 0; }),
            1);
  // The translated block reads back as the layout data it was.
  CLayoutData back;
  ASSERT_TRUE(back.LoadFromLayer(ydhost::Document::HandleOf(first->id)));
  EXPECT_EQ(S(back.name), "Dialog name");
  std::vector<SVariable> vars;
  back.GetVariables(vars);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(S(vars[0].macValue), "2");
}

TEST_F(DialogBuilderTest, ABrokenBlockKeepsTheDefaults) {
  KDObjectHandle layer = Layer();
  for (size_t bytes : {size_t(84), size_t(90), size_t(200)}) {
    while (KDObjectHandle b = gSDK->FindAttachedData(layer, int32_t(kLayoutDataTag))) gSDK->DeleteAttachedData(b, layer);
    KDObjectHandle block = gSDK->CreateAttachedData(layer, int32_t(kLayoutDataTag), bytes);
    ASSERT_NE(block, nullptr);
    uint8_t* p = *reinterpret_cast<uint8_t**>(block);
    for (size_t i = 84; i < bytes; ++i) p[i] = uint8_t(0xA5 ^ i);
    CLayoutData d;
    EXPECT_FALSE(d.LoadFromLayer(layer)) << bytes;
    EXPECT_EQ(S(d.okText), "OK");
    EXPECT_EQ(S(d.resourceRoot), "PluginModule_resource_file_ydr");
  }
  // A tree without the main group answers false but reads what it has.
  YDFC::Tools::YDDataSerializer s;
  auto* g = s.AddGroup(0x1101, "VisualProprs");
  g->AddValue(YDFC::Tools::YDDataSerializer::CValue(g->GetContext(), false), 0, "kShowControlIDs");
  CLayoutData d;
  EXPECT_FALSE(d.ReadFrom(s));
  EXPECT_FALSE(d.GetShowControlIDs());
  EXPECT_EQ(S(d.okText), "OK");
}

TEST_F(DialogBuilderTest, ThePlacementToolsPlaceTheirKinds) {
  size_t count = 0;
  const PlacementToolRow* rows = PlacementTools(count);
  ASSERT_EQ(count, 13u);
  std::set<std::string> expected = {"DBSwap:kSwapPane", "DBTab:kTabPane", "DBGroupBox:kStaticTextGroup",
                                    "DBPopup:kTextPopup", "DBEditBox:kEditTextBox"};
  for (size_t i = 0; i < count; ++i) expected.erase(std::string(rows[i].universalName) + ":" + rows[i].kind);
  EXPECT_TRUE(expected.empty());
  Say("tool {162FF09F-4A6B-4803-BEDE-04E65CF4806C}");
  Say("tool-click 120 -40");
  Say("tool-complete as edit");
  Say("tool-end");
  KDObjectHandle edit = Labelled("edit");
  ASSERT_TRUE(IsControlObject(edit));
  CControlData d = Data(edit);
  EXPECT_EQ(S(d.type), "kEditTextBox");
  EXPECT_EQ(d.position.x, 120);
  EXPECT_EQ(d.position.y, -40);
  EXPECT_EQ(d.id, 4);
  EXPECT_EQ(S(YDFC::YDObjects::YDObject(edit).GetObjectName()), S(d.uuid));  // links find controls by name
  EXPECT_GT(d.visWidth, 0);
  EXPECT_GT(d.visHeight, 0);
  // The free handles rest at the middle of the right and the bottom edge.
  EXPECT_EQ(d.controlPoint00.x, d.visWidth);
  EXPECT_EQ(d.controlPoint00.y, d.visHeight / -2);
  EXPECT_EQ(d.controlPoint01.x, d.visWidth / 2);
  EXPECT_EQ(d.controlPoint01.y, -d.visHeight);
  // One undo step takes the control away again.
  Say("undo");
  EXPECT_FALSE(IsControlObject(Labelled("edit")));
}

TEST_F(DialogBuilderTest, PerKindValidationAndDefaults) {
  struct Case {
    const char* kind;
    const char* label;
    const char* value;
    const char* wantLabel;
    const char* wantValue;
  } cases[] = {
      {"kPushButton", "", "", "None", ""},
      {"kPushButtonIcon", "Go", "", "", ""},
      {"kEditIntegerBox", "L", "abc", "", "0"},
      {"kEditIntegerBox", "L", "-5", "", "-5"},
      {"kEditIntegerBox", "L", ".5", "", ".5"},
      {"kEditRealBox", "L", "", "", "0.0"},
      {"kEditTextBox", "L", "typed", "typed", "typed"},
      {"kSlider", "L", "", "", "15"},
      {"kSlider", "L", "3", "", "3"},
      {"kTabPane", "Pane", "", "Pane", ""},
      {"kTabControl", "Tabs", "", "", ""},
      {"kSwapPane", "Swap", "", "", ""},
      {"kListBox", "List", "", "", ""},
  };
  for (const Case& c : cases) {
    KDObjectHandle h = NewControl(c.kind, 0, 0);
    YDParametricObj p(h);
    p.SetParamTextValue(T("label"), T(c.label));
    p.SetParamTextValue(T("value"), T(c.value));
    p.ResetObject();
    EXPECT_EQ(S(p.GetParamTextValue(T("label"))), c.wantLabel) << c.kind << " " << c.label;
    EXPECT_EQ(S(p.GetParamTextValue(T("value"))), c.wantValue) << c.kind << " " << c.value;
    p.DeleteObject(false);
  }
  // An image panel is square; a check box keeps its size when checked.
  KDObjectHandle panel = NewControl("kImagePanel", 0, 0);
  EXPECT_EQ(Data(panel).visWidth, Data(panel).visHeight);
  KDObjectHandle check = NewControl("kCheckBox", 0, 0);
  const CControlData off = Data(check);
  YDParametricObj(check).SetParamBool(T("bValue"), true);
  YDParametricObj(check).ResetObject();
  EXPECT_EQ(Data(check).visWidth, off.visWidth);
  EXPECT_EQ(Data(check).visHeight, off.visHeight);
  // A kind without a definition draws the placeholder and keeps its data.
  KDObjectHandle unknown = NewControl("kNoSuchKind", 0, 0);
  const YDFC::Math::YDRectangle2D mark = YDFC::YDObjects::YDObject(unknown).GetObjectBounds();
  EXPECT_DOUBLE_EQ(mark.GetLeft(), -100);
  EXPECT_DOUBLE_EQ(mark.GetRight(), 100);
  EXPECT_DOUBLE_EQ(mark.GetTop(), 100);
  EXPECT_DOUBLE_EQ(mark.GetBottom(), -100);
  // The square is red and drawn dashed (a dash of 0.12, a gap of 0.03).
  KDObjectHandle square = gSDK->GetFirstMemberObject(unknown);
  ASSERT_TRUE(square);
  const double dashes[2] = {0.12, 0.03};
  const int32_t dashed = gSDK->GetDashLineType(dashes, 2, 1);
  EXPECT_LT(dashed, 0);
  EXPECT_EQ(gSDK->GetLineStyle(square), dashed);
}

// The handle coordinates are hidden from the palette by their own field
// numbers (the host counts fields from 1): the parameter before each stays
// as its kind shows it.
TEST_F(DialogBuilderTest, TheHandleCoordinatesAreHiddenAndNothingBesideThem) {
  KDObjectHandle text = NewControl("kStaticText", 0, 0);
  YDParametricObj p(text);
  const ydhost::Object* o = host.Doc().Find(ydhost::Document::IdOf(text));
  ASSERT_TRUE(o);
  const ydhost::Object* format = host.Doc().Find(o->definition);
  ASSERT_TRUE(format && format->format);
  auto hidden = [&](const char* name) {
    const int64_t index = p.GetParamIndexUncached(T(name));
    EXPECT_GE(index, 0) << name;
    return format->format->hiddenParams.count(int16_t(index + 1)) != 0;
  };
  for (const char* name :
       {"ControlPoint00X", "ControlPoint00Y", "ControlPoint01X", "ControlPoint01Y", "ControlPoint02X", "ControlPoint02Y"})
    EXPECT_TRUE(hidden(name)) << name;
  // A static text has no value, but its label shows; so does the create
  // condition, which stands just before the handles.
  EXPECT_TRUE(hidden("value"));
  EXPECT_FALSE(hidden("label"));
  EXPECT_FALSE(hidden("createCondition"));
}

TEST_F(DialogBuilderTest, CopiesGetANewIdentityNamesAndNumbers) {
  KDObjectHandle a = NewControl("kCheckBox", 0, 0);
  KDObjectHandle b = NewControl("kCheckBox", 0, -50);
  KDObjectHandle c = NewControl("kCheckBox", 0, -100);
  EXPECT_EQ(S(Data(a).constName), "Unnamed");
  EXPECT_EQ(S(Data(b).constName), "Unnamed1");
  EXPECT_EQ(S(Data(c).constName), "Unnamed2");
  EXPECT_EQ(Data(a).id, 4);
  EXPECT_EQ(Data(b).id, 5);
  EXPECT_EQ(Data(c).id, 6);
  // A new control among controls numbered 1 and 2 gets 4; among 4, 7 and 5 it gets 8.
  {
    YDParametricObj(a).SetParamLong(T("id"), 1);
    YDParametricObj(b).SetParamLong(T("id"), 2);
    YDParametricObj(c).SetParamLong(T("id"), 1);
    KDObjectHandle n = NewControl("kCheckBox", 0, -150);
    EXPECT_EQ(Data(n).id, 4);
    YDParametricObj(a).SetParamLong(T("id"), 7);
    YDParametricObj(b).SetParamLong(T("id"), 5);
    KDObjectHandle m = NewControl("kCheckBox", 0, -200);
    EXPECT_EQ(Data(m).id, 8);
    YDParametricObj(n).DeleteObject(false);
    YDParametricObj(m).DeleteObject(false);
    YDParametricObj(a).SetParamLong(T("id"), 4);
    YDParametricObj(b).SetParamLong(T("id"), 5);
    YDParametricObj(c).SetParamLong(T("id"), 6);
  }
  // A control numbered like another keeps its number; the others with that
  // number or more move up.
  YDParametricObj(c).SetParamLong(T("id"), 4);
  YDParametricObj(c).ResetObject();
  EXPECT_EQ(Data(c).id, 4);
  EXPECT_EQ(Data(a).id, 5);
  EXPECT_EQ(Data(b).id, 6);
  // A duplicate of b: the regenerated copy gets a fresh uuid, no relations
  // and its own name, b keeps its uuid.
  YDParametricObj(b).SetParamTextValue(T("__RightUUID"), Data(a).uuid);
  const TXString uuid = Data(b).uuid;
  KDObjectHandle copy = gSDK->DuplicateObject(b);
  ASSERT_NE(copy, nullptr);
  YDParametricObj(copy).ResetObject();
  EXPECT_EQ(S(Data(b).uuid), S(uuid));
  EXPECT_EQ(S(Data(b).rightUUID), S(Data(a).uuid));
  EXPECT_NE(S(Data(copy).uuid), S(uuid));
  EXPECT_EQ(Data(copy).uuid.GetLength(), 38u);
  EXPECT_TRUE(Data(copy).rightUUID.IsEmpty());
  EXPECT_EQ(S(Data(copy).constName), "Unnamed11");  // its own name with the first free number
}

// A link's two end points are the handle's rest point and its new value,
// both relative to the control that starts it.
TEST_F(DialogBuilderTest, ALinksEndsAreRelativeToItsControl) {
  KDObjectHandle a = NewControl("kStaticText", 100, -40);
  KDObjectHandle b = NewControl("kEditTextBox", 400, -40);
  Link(a, true, b);
  ASSERT_EQ(Links().size(), 1u);
  const CControlData da = Data(a);
  YDPoint2D start, end;
  YDParametricObj(Links()[0]).GetEndPoints(start, end);
  const YDPoint2D rest = da.GetRightHandleRestPoint();
  EXPECT_DOUBLE_EQ(start.x, rest.x);
  EXPECT_DOUBLE_EQ(start.y, rest.y);
  EXPECT_DOUBLE_EQ(end.x, da.controlPoint00.x);
  EXPECT_DOUBLE_EQ(end.y, da.controlPoint00.y);
}

TEST_F(DialogBuilderTest, AHandleDraggedOntoAControlLinksAndFollowsIt) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kEditTextBox", 300, 0);
  Link(a, true, b);
  CControlData da = Data(a), db = Data(b);
  EXPECT_EQ(S(da.rightUUID), S(db.uuid));
  ASSERT_EQ(Links().size(), 1u);
  YDParametricObj link(Links()[0]);
  EXPECT_EQ(S(link.GetParamTextValueByIndex(kLinkParentObj)), S(da.uuid));
  EXPECT_EQ(S(link.GetParamTextValueByIndex(kLinkRelatedObj)), S(db.uuid));
  EXPECT_EQ(link.GetParamLongByIndex(kLinkParentMode), 0);
  // The host was told of the link the control starts.
  const auto& held = host.Doc().Find(ydhost::Document::IdOf(a))->associations;
  EXPECT_EQ(std::count_if(held.begin(), held.end(),
                          [&](const auto& x) { return x.kind == 4 && x.object == ydhost::Document::IdOf(Links()[0]); }),
            1);
  // The handle sits at the middle of the target's left edge.
  EXPECT_DOUBLE_EQ(da.controlPoint00.x, 300);
  EXPECT_DOUBLE_EQ(da.controlPoint00.y, -db.visHeight * 0.5);
  // The target moves: the unmoved handle follows it and no second link is made.
  YDFC::YDObjects::YDObject(b).MoveObject(40, -30);
  YDParametricObj(b).ResetObject();
  YDParametricObj(a).ResetObject();
  da = Data(a);
  EXPECT_DOUBLE_EQ(da.controlPoint00.x, 340);
  EXPECT_DOUBLE_EQ(da.controlPoint00.y, -30 - db.visHeight * 0.5);
  EXPECT_EQ(Links().size(), 1u);
  // Into empty space: the link goes, the handle returns to its rest point.
  DragHandle(a, true, YDPoint2D(-500, -500));
  da = Data(a);
  EXPECT_TRUE(da.rightUUID.IsEmpty());
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(da.controlPoint00.x, da.visWidth);
  EXPECT_EQ(da.controlPoint00.y, da.visHeight / -2);
  // A point inside a control whose box overlaps this one does not attach.
  KDObjectHandle c = NewControl("kStaticText", 5, -2);
  DragHandle(a, true, YDPoint2D(6, -3));
  EXPECT_TRUE(Data(a).rightUUID.IsEmpty());
  (void)c;
}

// A handle dragged off its target inside an undo step deletes the link, the
// bottom handle's as the right one's, each recorded before it goes, so the
// host meets no deletion it was not told of; one undo brings the link back.
TEST_F(DialogBuilderTest, UndoingAHandleDragBringsItsLinkBack) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "bottom");
    KDObjectHandle a = NewControl("kStaticText", 0, 0);
    KDObjectHandle b = NewControl("kStaticText", right ? 300 : 0, right ? 0 : -200);
    Link(a, right, b);
    ASSERT_EQ(Links().size(), 1u);
    const ydhost::ObjectId link = ydhost::Document::IdOf(Links()[0]);
    gSDK->BeginUndoEvent(21);
    DragHandle(a, right, YDPoint2D(-500, -500));
    gSDK->EndUndoEvent();
    EXPECT_TRUE(Links().empty());
    Say("undo");
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(ydhost::Document::IdOf(Links()[0]), link);
    ExpectNoViolations();
    YDParametricObj(a).DeleteObject(false);
    YDParametricObj(b).DeleteObject(false);
    for (KDObjectHandle l : Links()) YDParametricObj(l).DeleteObject(false);
  }
}

// With the layout's control numbers shown, a control draws its number as a
// red text moved left by half its height and up by half its height from a
// text made the same way at the control's origin.
TEST_F(DialogBuilderTest, AShownControlNumberStandsHalfItsHeightLeftAndUp) {
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.SetShowControlIDs(true);
  ASSERT_TRUE(layout.SaveToLayer(Layer()));
  KDObjectHandle h = NewControl("kStaticText", 0, 0);
  YDParametricObj(h).ResetObject();
  KDObjectHandle label = nullptr;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m))
    if (YDFC::YDObjects::YDObject(m).GetType() == 10 &&
        YDFC::YDObjects::YDObjectAttr(m).GetPenForeColor() == YDFC::Tools::CRGBColor(255, 0, 0))
      label = m;
  ASSERT_TRUE(label);
  TXString number;
  number << int64_t(Data(h).id);
  KDObjectHandle plain = JD_CreateText(gHostCallBack, number, WorldPt{}, false, 0);
  ASSERT_TRUE(plain);
  JD_SetTextJustification(gHostCallBack, plain, 1);
  JD_SetTextVerticalAlignment(gHostCallBack, plain, 1);
  WorldRect at, made;
  ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, plain, &at));
  ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, label, &made));
  const double height = at.top - at.bottom;
  ASSERT_GT(height, 0);
  EXPECT_NEAR(made.left, at.left - height / 2, 1e-9);
  EXPECT_NEAR(made.top, at.top + height / 2, 1e-9);
  EXPECT_NEAR(made.top - made.bottom, height, 1e-9);
}

// An empty identity names no control: a control not yet given one is neither
// the target an unlinked handle waits for, nor the owner of a link whose
// owner is empty, and such a link is not deleted with its handles.
TEST_F(DialogBuilderTest, AnEmptyIdentityMatchesNoControlAndNoLink) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle c = NewControl("kStaticText", 500, 0);
  YDParametricObj(c).SetParamTextValueByIndex(kParamUUID, TXString());
  YDParametricObj(a).ResetObject();
  EXPECT_TRUE(Data(a).rightUUID.IsEmpty());
  EXPECT_TRUE(Data(a).bottomUUID.IsEmpty());
  EXPECT_TRUE(Links().empty());
  YDParametricObj orphan(T(kLinkObjectName), YDPoint2D(0, 0), 0);
  ASSERT_TRUE(orphan.GetHandle());
  YDFC::YDObjects::YDGroupObj(Layer()).AddObject(orphan.GetHandle());
  ASSERT_EQ(Links().size(), 1u);
  NewControl("kPushButton", -400, 0);
  EXPECT_EQ(Links().size(), 1u);
}

TEST_F(DialogBuilderTest, TheLinkDrawsAnOrthogonalConnector) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 0, -200);
  Link(a, false, b);
  ASSERT_EQ(Links().size(), 1u);
  KDObjectHandle link = Links()[0];
  EXPECT_EQ(YDParametricObj(link).GetParamLongByIndex(kLinkParentMode), 1);
  YDParametricObj(link).ResetObject();
  const CControlData da = Data(a), db = Data(b);
  // The connector runs from the middle of a's bottom edge to the middle of
  // b's top edge, in document coordinates wherever the link stands.
  const YDFC::Math::YDRectangle2D r = YDFC::YDObjects::YDObject(link).GetObjectBounds();
  EXPECT_NEAR(r.GetLeft(), da.visWidth / 2.0, 1e-6);
  EXPECT_NEAR(r.GetRight(), db.visWidth / 2.0, 1e-6);
  EXPECT_NEAR(r.GetTop(), -da.visHeight, 1e-6);
  EXPECT_NEAR(r.GetBottom(), -200, 1e-6);
  // The parent's bottom handle was pulled onto b.
  EXPECT_DOUBLE_EQ(da.controlPoint01.x, db.visWidth / 2.0);
  EXPECT_DOUBLE_EQ(da.controlPoint01.y, -200);
  // A parent that no longer exists leaves the link empty.
  YDParametricObj(a).DeleteObject(false);
  YDParametricObj(link).ResetObject();
  EXPECT_TRUE(YDFC::YDObjects::YDObject(link).GetObjectBounds().IsEmpty() ||
              YDFC::YDObjects::YDGroupObj(link).GetMemberIterator().GetHandle() == nullptr);
}

// A control that grows redraws its links from its new size: the links are
// regenerated after the control has stored the size it measured.
TEST_F(DialogBuilderTest, ALinkStartsAtTheEdgeOfAControlThatGrew) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 2000, 0);
  Link(a, true, b);
  ASSERT_EQ(Links().size(), 1u);
  const int32_t before = Data(a).visWidth;
  YDParametricObj(a).SetParamTextValue(T("label"), T("A much longer label than the first one was"));
  YDParametricObj(a).ResetObject();
  const CControlData da = Data(a);
  ASSERT_GT(da.visWidth, before);
  const YDFC::Math::YDRectangle2D r = YDFC::YDObjects::YDObject(Links()[0]).GetObjectBounds();
  EXPECT_NEAR(r.GetLeft(), da.visWidth, 1e-6);
}

TEST_F(DialogBuilderTest, EveryRegenerationKeepsOneLinkPerRelation) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 300, 0);
  KDObjectHandle c = NewControl("kStaticText", 0, -200);
  Link(a, true, b);
  Link(a, false, c);
  for (int i = 0; i < 3; ++i) {
    YDParametricObj(a).ResetObject();
    YDParametricObj(b).ResetObject();
    YDParametricObj(c).ResetObject();
  }
  ASSERT_EQ(Links().size(), 2u);
  std::set<int32_t> modes;
  for (KDObjectHandle l : Links()) modes.insert(YDParametricObj(l).GetParamLongByIndex(kLinkParentMode));
  EXPECT_EQ(modes, (std::set<int32_t>{0, 1}));
  // One control never is both targets: the bottom handle gives way.
  Link(a, false, b);
  EXPECT_TRUE(Data(a).bottomUUID.IsEmpty());
  EXPECT_EQ(S(Data(a).rightUUID), S(Data(b).uuid));
}

TEST_F(DialogBuilderTest, TheSelectionGuardHandsALinkOverToItsControl) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 300, 0);
  KDObjectHandle c = NewControl("kStaticText", 0, -200);
  Link(a, true, b);
  ASSERT_EQ(Links().size(), 1u);
  KDObjectHandle link = Links()[0];
  auto select = [](std::initializer_list<KDObjectHandle> objects) {
    JD_Routine29(gHostCallBack);
    for (KDObjectHandle h : objects) YDFC::YDObjects::YDObject(h).SetSelected(true);
  };
  auto selected = [&](KDObjectHandle h) { return YDFC::YDObjects::YDObject::IsSelected(h); };
  // Without a layout block on the layer nothing happens.
  while (KDObjectHandle blk = gSDK->FindAttachedData(Layer(), int32_t(kLayoutDataTag))) gSDK->DeleteAttachedData(blk, Layer());
  select({link});
  CDBUpdateSupport::GuardSelection();
  EXPECT_TRUE(selected(link));
  ASSERT_TRUE(CLayoutData().SaveToLayer(Layer()));
  // One link: its parent control takes the selection (the host's
  // selection-changed notice reaches the guard).
  select({link});
  Say("notify SELC");
  EXPECT_FALSE(selected(link));
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  // Two controls and a link: the link drops out.
  select({a, c, link});
  CDBUpdateSupport::GuardSelection();
  EXPECT_TRUE(selected(a));
  EXPECT_TRUE(selected(c));
  EXPECT_FALSE(selected(link));
  // One control: nothing changes.
  select({c});
  CDBUpdateSupport::GuardSelection();
  EXPECT_TRUE(selected(c));
  // A link whose parent is gone stays selected.
  YDFC::YDObjects::YDObject(a).DeleteObject(false);
  select({link});
  CDBUpdateSupport::GuardSelection();
  EXPECT_TRUE(selected(link));
}

TEST_F(DialogBuilderTest, CommonSettingsThroughTheScriptedUser) {
  KDObjectHandle h = Place("{DDFBF8C6-7DD2-4235-8EF8-CB8225164AEA}", 0, 0, "text");
  ASSERT_TRUE(IsControlObject(h));
  // Button 1: the common settings; a new name, a proportional right edge and
  // an added alignment (the alignment dialog offers group 4, right, resize).
  Say("dialog-script for CommonSettingsAddAlign set 5 G; select 7 2; ok");
  Say("dialog-script for DBShowCommonSettings set 10 Title; set 12 Hello; select 34 2; click 21; click 21; ok");
  Say("dialog-script for CommonSettingsAddAlign ok");
  Say("button text 1");
  CControlData d = Data(h);
  EXPECT_EQ(S(d.constName), "Title");
  EXPECT_EQ(S(d.label), "Hello");
  EXPECT_EQ(d.bindRight, 2);
  ASSERT_EQ(d.alignments.size(), 2u);
  EXPECT_EQ(S(d.alignments[0].group), "G");
  EXPECT_EQ(d.alignments[0].edge, 2);
  EXPECT_EQ(S(d.alignments[1].group), "4");
  EXPECT_EQ(d.alignments[1].edge, 0);
  EXPECT_EQ(d.alignments[1].mode, 0);
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("alignGroup"))), "G");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("bindRight"))), "kProp");
  // Cancelled: nothing changes, also after alignments were moved and deleted.
  Say("alert-answer 1");
  Say("dialog-script for DBShowCommonSettings set 10 Other; lbselect 20 1; click 24; lbselect 20 0; click 23; cancel");
  Say("button text 1");
  d = Data(h);
  EXPECT_EQ(S(d.constName), "Title");
  EXPECT_EQ(d.alignments.size(), 2u);
  // Button 2 of a static text: no special settings, an alert says so.
  Say("button text 2");
  violations.clear();
}

TEST_F(DialogBuilderTest, PresentationValuesOfAPopupThroughTheScriptedUser) {
  KDObjectHandle h = Place("{B688DE95-B5D7-43C5-ADF5-AA86D90A0BF8}", 0, 0, "popup");
  ASSERT_EQ(S(Data(h).type), "kTextPopup");
  // Button 2: two items added, the second moved up; "a,b.c" keeps its separators.
  Say("dialog-script for ListPresAddItem set 5 first; ok");
  Say("dialog-script for ListPresAddItem set 5 a,b.c; ok");
  Say("dialog-script for PopupShowPresentation click 5; click 5; select 4 1; click 8; ok");
  Say("button popup 2");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("value"))), "a&CMAb&DOTc;first;");
  // Cancelled: the value stays.
  Say("dialog-script for PopupShowPresentation select 4 0; click 7; cancel");
  Say("alert-answer 1");
  Say("button popup 2");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("value"))), "a&CMAb&DOTc;first;");
  violations.clear();
}

TEST_F(DialogBuilderTest, TheRenumberToolNumbersPicksInClickOrder) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 200, 0);
  KDObjectHandle c = NewControl("kStaticText", 400, 0);
  KDObjectHandle d = NewControl("kStaticText", 600, 0);
  const int64_t dBefore = Data(d).id;
  Say("tool {E6359C55-4506-478C-9120-69F6190589FA}");
  Say("tool-mode 1 2");  // the pick mode (the second button)
  for (KDObjectHandle h : {c, a, b}) {
    const CControlData data = Data(h);
    std::ostringstream click;
    click << "tool-click " << data.position.x + 2 << " " << data.position.y - 2;
    Say(click.str());
  }
  Say("tool-complete");
  Say("tool-end");
  EXPECT_EQ(Data(c).id, 4);
  EXPECT_EQ(Data(a).id, 5);
  EXPECT_EQ(Data(b).id, 6);
  EXPECT_EQ(Data(d).id, dBefore);  // not picked, not changed
  // One undo step of mode 21, named by the tool's strings.
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(host.Doc().LastEvent()->mode, 21);
  {
    ydhost::ModuleScope scope(host, module);
    EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), S(TXIndexedResourceString(13011, 10, 0).GetText()));
  }
  EXPECT_FALSE(host.Doc().LastEvent()->name.empty());
  // The automatic mode numbers the layout's root from the next number, which
  // the tool keeps from its picks (7): raised once and lowered twice, 6. The
  // two named routines no module offers are called and change nothing.
  Say("tool {E6359C55-4506-478C-9120-69F6190589FA}");
  Say("tool-mode 1 1");
  Say("tool-mode 5 0");
  Say("tool-mode 4 0");
  Say("tool-mode 4 0");
  Say("tool-mode 2 0");
  Say("tool-mode 3 0");
  Say("tool-complete");
  Say("tool-end");
  EXPECT_EQ(Data(a).id, 6);
  violations.clear();
}

// The status the tool answers: the host's default status in the automatic
// mode, its other status (649) in the pick mode.
TEST_F(DialogBuilderTest, TheRenumberToolStatusFollowsItsMode) {
  auto& tool = ydhost::Extensions::Of(host).Tool();
  ydhost::ToolState::Of(host).status[644] = 11;
  ydhost::ToolState::Of(host).status[645] = 22;
  ydhost::ToolState::Of(host).status[649] = 33;
  auto status = [&]() {
    Yardlow::Extension::ToolMessage ask(105);
    return tool.Send(ask);
  };
  // A fresh tool is in the automatic mode; the host counts the radio
  // buttons from 1: button 2 is the pick mode.
  Say("tool {E6359C55-4506-478C-9120-69F6190589FA}");
  EXPECT_EQ(status(), 11);
  Say("tool-mode 1 2");
  EXPECT_EQ(status(), 33);
  Say("tool-mode 1 1");
  EXPECT_EQ(status(), 11);
  Say("tool-end");
  violations.clear();
}

TEST_F(DialogBuilderTest, LayoutPropertiesThroughTheScriptedUser) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  YDParametricObj(a).SetParamTextValue(T("alignGroup"), T("W"));
  YDParametricObj(a).ResetObject();
  // A name and a title, a variable named Count (stored as v_Count), a table
  // made from the placeholder row by its name, with one string.
  Say("dialog-script for LayoutPropertiesShow set 8 Settings; set 10 Caption; click 55; lbselect 45 0; "
      "set 48 Count; lbselect 32 0; set 34 Texts; lbselect 37 0; set 39 Hello; set 41 kHello; ok");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  CLayoutData d;
  d.LoadFromLayer(Layer());
  EXPECT_EQ(S(d.name), "Settings");
  EXPECT_EQ(S(d.title), "Caption");
  std::vector<SVariable> vars;
  d.GetVariables(vars);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(S(vars[0].name), "v_Count");
  EXPECT_EQ(S(vars[0].type), "INTEGER");
  std::vector<SStringTable> tables;
  d.GetTables(tables);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(S(tables[0].name), "Texts");
  EXPECT_EQ(tables[0].id, 0);
  ASSERT_EQ(tables[0].strings.size(), 1u);
  EXPECT_EQ(S(tables[0].strings[0].name), "Hello");
  EXPECT_EQ(S(tables[0].strings[0].constant), "kHello");
  // The alignments list shows the control's entry; its button selects it.
  JD_Routine29(gHostCallBack);
  Say("dialog-script for LayoutPropertiesShow lbselect 27 0; click 28; click 55; set 8 Other; cancel");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  EXPECT_TRUE(YDFC::YDObjects::YDObject::IsSelected(a));
  // ... and has the host's fitview command show it; without a selected row
  // the button selects nothing and fits nothing.
  auto fitted = [&]() {
    out.str("");
    Say("view-fit");
    const std::string said = out.str();
    const size_t at = said.find("by the fitview command ");
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 23);
  };
  EXPECT_EQ(fitted(), 1);
  Say("dialog-script for LayoutPropertiesShow click 28; cancel");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  EXPECT_EQ(fitted(), 1);
  EXPECT_FALSE(YDFC::YDObjects::YDObject::IsSelected(a));
  d.LoadFromLayer(Layer());
  EXPECT_EQ(S(d.name), "Settings");  // cancelled: nothing changed
  d.GetVariables(vars);
  EXPECT_EQ(vars.size(), 1u);
  // A variable named V_Count keeps its name.
  Say("dialog-script for LayoutPropertiesShow lbselect 45 0; set 48 V_Count; ok");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  d.LoadFromLayer(Layer());
  d.GetVariables(vars);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(S(vars[0].name), "V_Count");
  // The columns of the tables, strings, alignments and variables lists, at
  // their widths.
  std::map<int32_t, std::vector<int16_t>> widths;
  ydhost::UIDialogScript look;
  look.match = "LayoutPropertiesShow";
  ydhost::UIStep step;
  step.verb = "call";
  step.call = [&widths](ydhost::UIDialog& dialog) {
    for (int32_t id : {27, 32, 37, 45})
      if (const ydhost::UIControl* c = dialog.Find(id); c && c->list)
        for (const ydhost::UIListColumn& column : c->list->columns) widths[id].push_back(column.width);
  };
  look.steps.push_back(std::move(step));
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", look.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(look));
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  EXPECT_EQ(widths[32], (std::vector<int16_t>{50, 180}));
  EXPECT_EQ(widths[37], (std::vector<int16_t>{50, 180, 200}));
  EXPECT_EQ(widths[27], (std::vector<int16_t>{80, 100, 100, 80, 100}));
  EXPECT_EQ(widths[45], (std::vector<int16_t>{80, 100, 100, 100}));
  violations.clear();
}

// Every edit of a table, a string or a variable shows its list anew: the
// tables list after table and string edits, the strings list after a string
// is deleted, the variables list after each variable edit.
TEST_F(DialogBuilderTest, LayoutPropertiesEditsRefreshTheirLists) {
  NewControl("kStaticText", 0, 0);
  std::map<int32_t, int64_t> refreshes;
  ydhost::UIDialogScript edits;
  edits.match = "LayoutPropertiesShow";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 55; lbselect 45 0; set 48 Count; click 55; lbselect 45 1; click 56; "
                                          "lbselect 32 0; set 34 Texts; lbselect 37 0; set 39 Hello; set 41 kHello; "
                                          "lbselect 37 0; click 42",
                                          edits.steps, &error))
      << error;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&refreshes](ydhost::UIDialog& dialog) {
    for (int32_t id : {32, 37, 45})
      if (const ydhost::UIControl* c = dialog.Find(id); c && c->list) {
        auto at = c->list->flags.find(1050);
        refreshes[id] = at == c->list->flags.end() ? 0 : at->second;
      }
  };
  edits.steps.push_back(std::move(look));
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", edits.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(edits));
  Say("alert-answer 1");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  // Variables: two adds, one edit, one delete.
  EXPECT_EQ(refreshes[45], 4);
  // Tables: the table made by its name, then the string's name and constant.
  EXPECT_EQ(refreshes[32], 3);
  // Strings: the deleted string.
  EXPECT_EQ(refreshes[37], 1);
  violations.clear();
}

// The dialog's layout is the module's dialog resource 13200. A table made
// from the placeholder row by its name selects the strings placeholder, so
// the next name typed is its first string.
TEST_F(DialogBuilderTest, LayoutPropertiesFromItsResourceAndANamedTableWaitsForItsFirstString) {
  std::string source;
  ydhost::UIDialogScript script;
  script.match = "LayoutPropertiesShow";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&source](ydhost::UIDialog& dialog) { source = dialog.source; };
  script.steps.push_back(std::move(look));
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("lbselect 32 0; set 34 Texts; set 39 Hello; set 41 kHello; ok", script.steps,
                                          &error))
      << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  EXPECT_EQ(source.rfind("diagnostics/DialogLayout/13200 ", 0), 0u) << source;
  CLayoutData d;
  d.LoadFromLayer(Layer());
  std::vector<SStringTable> tables;
  d.GetTables(tables);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(S(tables[0].name), "Texts");
  ASSERT_EQ(tables[0].strings.size(), 1u);
  EXPECT_EQ(S(tables[0].strings[0].name), "Hello");
  EXPECT_EQ(S(tables[0].strings[0].constant), "kHello");
  violations.clear();
}

// Every dialog of the editor takes its layout from its numbered dialog
// resource of the module.
TEST_F(DialogBuilderTest, TheEditorsDialogsComeFromTheirNumberedResources) {
  KDObjectHandle h = NewControl("kTextPopup", 0, 0);
  CDBControlObj control(h);
  control.LoadControl();
  const CControlData& data = *control.GetControlData();
  const struct {
    const char* run;
    int resource;
    std::function<void()> show;
  } cases[] = {
      {"ListPres", 13160, [&] { UI::CListPresDlg(data).RunDialogLayout(T("ListPres")); }},
      {"ListBrowserPres", 13220, [&] { UI::CListBrowserPresDlg(data).RunDialogLayout(T("ListBrowserPres")); }},
      {"DBShowCommonSettings", 13110, [&] { control.ShowCommonSettings(); }},
      {"Alignment", 13120, [&] { UI::CAlignmentDlg(SAlignment{T("1"), 0, 0}).RunDialogLayout(T("Alignment")); }},
      {"DBAlertTest", 13020, [&] { UI::CAlrtDlgsTestDlg().RunDialogLayout(T("DBAlertTest")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    std::string source;
    ydhost::UIDialogScript script;
    script.match = c.run;
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [&source](ydhost::UIDialog& dialog) { source = dialog.source; };
    script.steps.push_back(std::move(look));
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
    c.show();
    EXPECT_EQ(source.rfind("diagnostics/DialogLayout/" + std::to_string(c.resource) + " ", 0), 0u) << source;
  }
  violations.clear();
}

// One string of a table dragged to a new place in the strings list: the
// strings follow the row, a drop past the last string moves it to the end,
// the placeholder row dragged moves nothing, and the fields then show the
// string where it landed (the following edit of its constant keeps its name).
TEST_F(DialogBuilderTest, DraggingAStringRowReordersTheTable) {
  const struct {
    int from, to;
    const char* order;  // names after the drop
    int landed;         // index of the string the fields show afterwards
  } table[] = {
      {0, 2, "BCA", 2}, {2, 0, "CAB", 0}, {0, 1, "BAC", 1},
      {0, 3, "BCA", 2},  // onto the placeholder row: to the end
      {1, 1, "ABC", 1},
      {3, 0, "ABC", -1},  // the placeholder dragged: no string moves, no row stays selected
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    CLayoutData d;
    d.LoadFromLayer(Layer());
    SStringTable texts{7, T("Texts"), {}};
    for (const char* n : {"A", "B", "C"}) texts.strings.push_back(SStringEntry{T(n), TXString("k") + T(n)});
    d.SetTables({texts});
    d.SaveToLayer(Layer());
    Say("dialog-script for LayoutPropertiesShow lbselect 32 0; lbdrag 37 " + std::to_string(c.from) + " " +
        std::to_string(c.to) + (c.landed >= 0 ? "; set 41 kLanded" : "") + "; ok");
    UI::CLayoutPropertiesDlg::ShowLayoutProps();
    d.LoadFromLayer(Layer());
    std::vector<SStringTable> tables;
    d.GetTables(tables);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].strings.size(), 3u);
    std::string order;
    for (const SStringEntry& e : tables[0].strings) order += S(e.name);
    EXPECT_EQ(order, c.order);
    for (int i = 0; i < 3; ++i) {
      const std::string expected =
          i == c.landed ? "kLanded" : "k" + std::string(1, c.order[size_t(i)]);
      EXPECT_EQ(S(tables[0].strings[size_t(i)].constant), expected) << "string " << i;
    }
  }
  // The tables list was not made reorderable: its rows cannot be dragged.
  Say("dialog-script for LayoutPropertiesShow lbdrag 32 0 0; ok");
  UI::CLayoutPropertiesDlg::ShowLayoutProps();
  ASSERT_FALSE(violations.empty());
  EXPECT_NE(violations.front().find("cannot be dragged"), std::string::npos) << violations.front();
  violations.clear();
}

// Width and height are edited only while a control is not sized to its
// text; a control that changes kind gets them back.
// Widget 2 (the host's third widget of the type) is the group kinds': every
// recalculation hides it first and a group kind shows it again.
TEST_F(DialogBuilderTest, OnlyGroupKindsShowWidgetTwo) {
  auto shown = [&](KDObjectHandle h) {
    const ydhost::Object* o = host.Doc().Get(h);
    const ydhost::Object* format = o ? host.Doc().Find(o->definition) : nullptr;
    return format && format->format && format->format->flaggedParams.count(3) == 1;
  };
  const struct {
    const char* kind;
    bool shown;
  } table[] = {{"kStaticText", false}, {"kStaticTextGroup", true}, {"kPushButton", false},
               {"kRadioGroup", true},  {"kTabPane", true},          {"kEditTextBox", false}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.kind);
    KDObjectHandle h = NewControl(c.kind, 0, 0);
    EXPECT_EQ(shown(h), c.shown);
    // No other widget number is touched.
    const ydhost::Object* format = host.Doc().Find(host.Doc().Get(h)->definition);
    EXPECT_EQ(format->format->flaggedParams.size(), c.shown ? 1u : 0u);
  }
}

TEST_F(DialogBuilderTest, SizesAreEditableOnlyWhenNotSizedToText) {
  auto enabled = [&](KDObjectHandle h, const char16_t* name) {
    return ydhost::ParameterEnabled(host.Doc(), ydhost::Document::IdOf(h), std::u16string(name));
  };
  const struct {
    const char* kind;
    bool sized;
    bool width, height;
  } table[] = {
      {"kStaticText", true, false, true},      {"kStaticText", false, true, true},
      {"kStyledStaticText", true, false, true}, {"kCenteredStaticText", true, true, true},
      {"kImagePanel", true, false, false},      {"kImagePanel", false, true, true},
      {"kPushButton", true, true, true},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::string(c.kind) + (c.sized ? " sized to text" : ""));
    KDObjectHandle h = NewControl(c.kind, 0, 0);
    YDParametricObj(h).SetParamBool(T("sizeToText"), c.sized);
    YDParametricObj(h).ResetObject();
    EXPECT_EQ(enabled(h, u"ctrlWidth"), c.width);
    EXPECT_EQ(enabled(h, u"ctrlHeight"), c.height);
  }
  KDObjectHandle h = NewControl("kImagePanel", 0, 0);
  YDParametricObj(h).SetParamBool(T("sizeToText"), true);
  YDParametricObj(h).ResetObject();
  ASSERT_FALSE(enabled(h, u"ctrlWidth"));
  YDParametricObj(h).SetParamTextValue(T("type"), T("kEditTextBox"));
  YDParametricObj(h).ResetObject();
  EXPECT_TRUE(enabled(h, u"ctrlWidth"));
  EXPECT_TRUE(enabled(h, u"ctrlHeight"));
}

// The mode bars' help texts reach the host in the order of their buttons.
TEST_F(DialogBuilderTest, TheModeBarsHandTheirHelpTextsOver) {
  auto helpLines = [&](const char* tool) {
    out.str("");
    Say(std::string("tool ") + tool);
    Say("tool-help");
    Say("tool-end");
    return out.str();
  };
  std::string palette = helpLines("DBTools");
  std::string expected;
  for (int16_t index : {13402, 13411, 13410, 13412, 13413})
    expected += "help \"\" \"" + S(TXIndexedResourceString(index).GetText()) + "\" 0\n";
  EXPECT_NE(palette.find(expected), std::string::npos) << palette;
  EXPECT_NE(palette.find("help \"\" \"Reset Controls\n\n"), std::string::npos) << palette;
  const std::string run = helpLines("DBTestRun");
  std::string first;
  for (int16_t index : {13401, 13402, 13410, 13411})
    first += "help \"\" \"" + S(TXIndexedResourceString(index).GetText()) + "\" 0\n";
  const std::string rest =
      "help \"\" \"Normal Strings Randomizer\n\nNo string randomization is performed.\" 0\n"
      "help \"\" \"Random String Randomizer\n\nThe dialog strings are randomized on each test dialog run.\" 0\n"
      "help \"\" \"Old String Randomizer\n\nThe dialog strings are from the last randomized run.\" 0\n"
      "help \"\" \"Export/Import Commands.\" 0\n"
      "help \"\" \"Import YS\n\nOpen a .ys file containing a layout.\" 0\n"
      "help \"\" \"Export YS\n\nExport the layout into a .ys file along with resources.\" 0\n"
      "help \"\" \"Export YDFC\n\nExport YDFC::YDDialog class for the layout.\" 0\n"
      "help \"\" \"Export PY\n\nExport Python code file along with resources.\" 0\n"
      "help \"\" \"Show C++ Constants\n\nShow the C++ constants for the current layout. Copy and Paste into "
      "your code after layout modifications.\" 0\n";
  EXPECT_NE(run.find(first + rest), std::string::npos) << run;
}

// Arranging and the selection guard refresh the view: the host's area comes
// back unchanged, never as the empty box the request starts from.
TEST_F(DialogBuilderTest, RefreshingTheViewKeepsIt) {
  WorldRect view;
  view.top = 50, view.left = -20, view.bottom = -40, view.right = 300;
  JD_SetViewRect(gHostCallBack, view);
  KDObjectHandle a = NewControl("kStaticText", 0, 0), b = NewControl("kPushButton", 0, -40);
  YDParametricObj(a).ResetObject();
  YDParametricObj(b).ResetObject();
  CControlArranger(Layer()).Arrange();
  CLayoutData().SaveToLayer(Layer());
  YDFC::YDObjects::YDObject(a).SetSelected(true);
  YDFC::YDObjects::YDObject(b).SetSelected(true);
  CDBUpdateSupport::GuardSelection();
  EXPECT_TRUE(YDFC::YDObjects::YDObject::IsSelected(a));
  WorldRect now;
  JD_GetViewRect(gHostCallBack, &now);
  EXPECT_EQ(now.top, 50);
  EXPECT_EQ(now.left, -20);
  EXPECT_EQ(now.bottom, -40);
  EXPECT_EQ(now.right, 300);
}

// A legacy record format of that name: positional fields, each of the given
// kinds ('i' integer, 't' text, 'b' boolean, 'r' real).
void LegacyFormat(ydhost::Host& host, const std::u16string& name, const std::string& kinds) {
  ydhost::Object& format = host.Doc().NewResource(ydhost::kFormatNode, name);
  ydhost::FormatData& data = ydhost::Own(format.format);
  data.parametric = true;
  for (size_t i = 0; i < kinds.size(); ++i) {
    ydhost::FieldDef field;
    field.name = u"p" + ydhost::FromUtf8(std::to_string(i));
    field.defaultValue.type = kinds[i] == 'i' ? 1 : kinds[i] == 'b' ? 2 : kinds[i] == 'r' ? 3 : 4;
    data.fields.push_back(field);
  }
}

TEST_F(DialogBuilderTest, LegacyLayoutObjectsBecomeControlsAndLayoutData) {
  // Window: texts 0-5, flag 6, integer 12. Static text: id, names and texts,
  // offsets, alignment group/edge/mode, bindings, size-to-text, width, handles 19-22.
  LegacyFormat(host, u"DB5 Dialog Window", "ttttttbiiiiii");
  LegacyFormat(host, u"DB5 Static Text", "itttiiittiittttbiiirrrr");
  LegacyFormat(host, u"DB5 List Box", "itttiiittiitttt" "iiii" "t" "iiiiiii" "rrrr");
  LegacyFormat(host, u"DB5 System Color", "i");
  YDParametricObj window(T("db5 dialog window"), YDPoint2D(0, 0), 0);
  ASSERT_TRUE(window.GetHandle());
  window.SetParamTextValueByIndex(0, T("Legacy"));
  window.SetParamTextValueByIndex(2, T("Go"));
  window.SetParamBoolByIndex(6, true);
  window.SetParamLongByIndex(12, 12000);
  YDParametricObj text(T("DB5 Static Text"), YDPoint2D(30, -40), 0);
  text.SetParamLongByIndex(0, 9);
  text.SetParamTextValueByIndex(1, T("Caption"));
  text.SetParamTextValueByIndex(2, T("Legacy text"));
  text.SetParamLongByIndex(4, 3);
  text.SetParamLongByIndex(6, 3);
  text.SetParamTextValueByIndex(7, T("kBottom"));
  text.SetParamTextValueByIndex(8, T("kShift"));
  text.SetParamTextValueByIndex(12, T("kProp"));
  text.SetParamLongByIndex(16, 20);
  YDParametricObj list(T("DB5 List Box"), YDPoint2D(0, -100), 0);
  list.SetParamTextValueByIndex(19, T("list browser"));
  list.SetParamLongByIndex(6, 0);
  YDParametricObj color(T("DB5 System Color"), YDPoint2D(0, -200), 0);
  ASSERT_TRUE(color.GetHandle());
  Library::ImportLegacyLayout();
  // The window became the layout data; the converted objects are gone, the
  // system colour stays.
  CLayoutData d;
  ASSERT_TRUE(d.LoadFromLayer(Layer()));
  EXPECT_EQ(S(d.name), "Legacy");
  EXPECT_EQ(S(d.okText), "Go");
  EXPECT_EQ(d.helpStringStartID, 12000);
  std::vector<KDObjectHandle> controls;
  size_t legacyLeft = 0;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(Layer()).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next()) {
    if (IsControlObject(h)) controls.push_back(h);
    if (YDParametricObj::IsParametricObject(h) && YDParametricObj(h).GetParametricName().Left(4) == "DB5 ") ++legacyLeft;
  }
  EXPECT_EQ(legacyLeft, 1u);
  ASSERT_EQ(controls.size(), 2u);
  const CControlData c = Data(controls[0]);
  EXPECT_EQ(S(c.type), "kStaticText");
  EXPECT_EQ(c.position.x, 30);
  EXPECT_EQ(c.position.y, -40);
  EXPECT_EQ(c.id, 9);
  EXPECT_EQ(S(c.constName), "Caption");
  EXPECT_EQ(S(c.label), "Legacy text");
  EXPECT_EQ(S(c.horzOffset), "3");
  EXPECT_EQ(S(c.ctrlWidth), "20");
  EXPECT_EQ(c.bindRight, 2);
  ASSERT_EQ(c.alignments.size(), 1u);
  EXPECT_EQ(S(c.alignments[0].group), "3");
  EXPECT_EQ(c.alignments[0].edge, 1);
  EXPECT_EQ(c.alignments[0].mode, 1);
  const CControlData l = Data(controls[1]);
  EXPECT_EQ(S(l.type), "kListBrowser");  // "list browser" in any letter case
  EXPECT_TRUE(l.alignments.empty());
  // A second import over the converted layer changes nothing.
  Library::ImportLegacyLayout();
  size_t again = 0;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(Layer()).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next())
    if (IsControlObject(h)) ++again;
  EXPECT_EQ(again, 2u);
  violations.clear();
}

TEST_F(DialogBuilderTest, ListBrowserColumnsThroughTheScriptedUser) {
  KDObjectHandle h = Place("{3AF0A4E6-1254-46A7-AA4F-9E153B992511}", 0, 0, "browser");
  ASSERT_EQ(S(Data(h).type), "kListBrowser");
  // A column Size with items A and B, the first option on; then a second
  // column moved above the first.
  Say("dialog-script for ListBrowserPresAddCol set 5 Size; ok");
  Say("dialog-script for ListBrowserPresAddItem set 5 A; ok");
  Say("dialog-script for ListBrowserPresAddItem set 5 B; ok");
  Say("dialog-script for ListBrowserPresAddCol set 5 Name; ok");
  // B takes the choices 3 and 2.
  Say("dialog-script for ListBrowserShowPresentationValues set 4 1; click 8; select 7 0; click 19; click 19; "
      "select 18 1; select 26 3; select 28 2; click 8; select 7 1; click 11; ok");
  Say("button browser 2");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("value"))), "TRUE;FALSE;FALSE;Name.60.0.;Size.60.0.[A,TRUE,0,1]B,TRUE,3,2];");
  // Deleting an item asks first: the second answer keeps it, the first
  // deletes it.
  Say("alert-answer 2");
  Say("dialog-script for ListBrowserShowPresentationValues select 7 1; select 18 0; click 21; ok");
  Say("button browser 2");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("value"))), "TRUE;FALSE;FALSE;Name.60.0.;Size.60.0.[A,TRUE,0,1]B,TRUE,3,2];");
  Say("alert-answer 1");
  Say("dialog-script for ListBrowserShowPresentationValues select 7 1; select 18 0; click 21; ok");
  Say("button browser 2");
  EXPECT_EQ(S(YDParametricObj(h).GetParamTextValue(T("value"))), "TRUE;FALSE;FALSE;Name.60.0.;Size.60.0.[B,TRUE,3,2];");
  violations.clear();
}

TEST_F(DialogBuilderTest, TheAlertTestBenchShowsTheThreeAlerts) {
  Say("alert-answer 1");
  Say("dialog-script for DBAlertTest set 7 Broken; click 10; set 13 Note; set 16 1; click 19; set 22 Sure; "
      "set 32 Maybe; click 37; ok");
  UI::CAlrtDlgsTestDlg dialog;
  EXPECT_EQ(dialog.RunDialogLayout(T("DBAlertTest")), 1);
  out.str("");
  Say("alerts");
  const std::string shown = out.str();
  EXPECT_NE(shown.find("Broken"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Note"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Sure"), std::string::npos) << shown;
  violations.clear();
}

TEST_F(DialogBuilderTest, AConnectorStaysOrthogonalWhenItsLinkStandsTurned) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 300, -100);
  Link(a, true, b);  // the link's end points turn it towards b
  ASSERT_EQ(Links().size(), 1u);
  KDObjectHandle link = Links()[0];
  YDParametricObj(link).ResetObject();
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(link).GetEntityMatrix(m);
  std::vector<std::pair<YDPoint2D, YDPoint2D>> segments;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(link).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next()) {
    YDFC::YDObjects::YDLine2DObj line(h);
    segments.push_back({m.TransformPoint2D(line.GetStartPoint()), m.TransformPoint2D(line.GetEndPoint())});
  }
  ASSERT_EQ(segments.size(), 3u);
  const CControlData da = Data(a), db = Data(b);
  EXPECT_NEAR(segments[0].first.x, da.visWidth, 1e-6);
  EXPECT_NEAR(segments[0].first.y, -da.visHeight / 2.0, 1e-6);
  EXPECT_NEAR(segments[0].second.y, segments[0].first.y, 1e-6);   // across
  EXPECT_NEAR(segments[1].second.x, segments[1].first.x, 1e-6);   // down
  EXPECT_NEAR(segments[2].second.x, 300, 1e-6);
  EXPECT_NEAR(segments[2].second.y, -100 - db.visHeight / 2.0, 1e-6);
  EXPECT_NEAR(segments[2].second.y, segments[2].first.y, 1e-6);   // across again
}

// A layout of a group holding a check box, a static text right of the group
// and a button below it.
struct SmallTree {
  KDObjectHandle group, check, text, button;
};

TEST_F(DialogBuilderTest, TraverserOrdersAndArrangerPositions) {
  SmallTree t;
  t.group = NewControl("kStaticTextGroup", 0, 0);
  YDParametricObj(t.group).SetParamReal(T("ControlPoint02X"), 300);
  YDParametricObj(t.group).SetParamReal(T("ControlPoint02Y"), -200);
  YDParametricObj(t.group).ResetObject();
  t.check = NewControl("kCheckBox", 30, -40);
  t.text = NewControl("kStaticText", 600, 0);
  t.button = NewControl("kPushButton", 0, -400);
  Link(t.group, true, t.text);
  Link(t.group, false, t.button);
  YDParametricObj(t.text).SetParamTextValue(T("horzOffset"), T("5"));
  struct Names : Library::IElementsListener {
    std::vector<std::string> seen;
    void OnElement(CDBControl* c) override { seen.push_back(S(c->GetControlData()->type)); }
  };
  {
    CLayerTraverser traverser(Layer());
    ASSERT_EQ(traverser.GetNodeCount(), 4u);
    EXPECT_EQ(traverser.GetRootControl()->GetHandle(), t.group);
    Names tree, ids;
    traverser.TraverseTree(&tree);
    traverser.TraverseElements(&ids);
    EXPECT_EQ(tree.seen, (std::vector<std::string>{"kStaticTextGroup", "kCheckBox", "kStaticText", "kPushButton"}));
    EXPECT_EQ(ids.seen, (std::vector<std::string>{"kStaticTextGroup", "kCheckBox", "kStaticText", "kPushButton"}));
    EXPECT_EQ(traverser.GetMaxControlID(), 7u);
  }
  const CControlData check = Data(t.check);
  CControlArranger(Layer()).Arrange();
  const CControlData g = Data(t.group), c = Data(t.check), s = Data(t.text), b = Data(t.button);
  EXPECT_EQ(g.position.x, 0);
  EXPECT_EQ(g.position.y, 0);
  EXPECT_EQ(c.position.x, 10);
  EXPECT_EQ(c.position.y, -10);
  // The group takes the extent of its contents plus 20 (its corner handle),
  // and the neighbours stand 10 beyond that.
  const int32_t groupWidth = check.visWidth + 20, groupHeight = check.visHeight + 20;
  EXPECT_GE(g.visWidth, groupWidth);  // never narrower than its caption
  EXPECT_GE(g.visHeight, groupHeight);
  EXPECT_LT(g.controlPoint02X, g.visWidth);
  EXPECT_EQ(s.position.x, groupWidth + 10 + 5);
  EXPECT_EQ(s.position.y, 0);
  EXPECT_EQ(b.position.x, 0);
  EXPECT_EQ(b.position.y, -groupHeight - 10);
  // Handles point at the neighbours; free handles rest with integer halves.
  EXPECT_EQ(g.controlPoint00.x, s.position.x);
  EXPECT_EQ(g.controlPoint00.y, -(s.visHeight / 2));
  EXPECT_EQ(s.controlPoint00.y, -(s.visHeight / 2));
  // The links read the sizes the regeneration gave: the group's bottom link
  // starts at the middle of its bottom edge as drawn now.
  bool found = false;
  for (KDObjectHandle l : Links()) {
    if (YDParametricObj(l).GetParamLongByIndex(kLinkParentMode) == 0) continue;
    KDObjectHandle first = YDFC::YDObjects::YDGroupObj(l).GetMemberIterator().GetHandle();
    ASSERT_NE(first, nullptr);
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(l).GetEntityMatrix(m);
    const YDPoint2D start = m.TransformPoint2D(YDFC::YDObjects::YDLine2DObj(first).GetStartPoint());
    EXPECT_NEAR(start.x, g.visWidth / 2.0, 1e-6);
    EXPECT_NEAR(start.y, -g.visHeight, 1e-6);
    found = true;
  }
  EXPECT_TRUE(found);
  // Renumbering from 4 follows the tree: group, its contents, right, below.
  CControlArranger(Layer()).Renumber(4);
  EXPECT_EQ(Data(t.group).id, 4);
  EXPECT_EQ(Data(t.check).id, 5);
  EXPECT_EQ(Data(t.text).id, 6);
  EXPECT_EQ(Data(t.button).id, 7);
}

// A group holding two controls, one below the other, is as high as the two
// with the 10 between them, plus 20: its corner handle ends there once the
// group is drawn again.
TEST_F(DialogBuilderTest, AGroupTakesTheExtentOfItsStackedContents) {
  KDObjectHandle group = NewControl("kStaticTextGroup", 0, 0);
  YDParametricObj(group).SetParamReal(T("ControlPoint02X"), 300);
  YDParametricObj(group).SetParamReal(T("ControlPoint02Y"), -300);
  YDParametricObj(group).ResetObject();
  KDObjectHandle a = NewControl("kCheckBox", 30, -40);
  KDObjectHandle b = NewControl("kCheckBox", 30, -120);
  Link(a, false, b);
  const int32_t ha = Data(a).visHeight, hb = Data(b).visHeight;
  ASSERT_GT(ha, 0);
  CControlArranger(Layer()).Arrange();
  EXPECT_EQ(Data(a).position.y, -10);
  EXPECT_EQ(Data(b).position.y, -10 - ha - 10);
  EXPECT_EQ(Data(group).controlPoint02Y, -(ha + 10 + hb + 20));
  // Renumbering redraws as arranging does and keeps the view.
  WorldRect before, after;
  JD_GetViewRect(gHostCallBack, &before);
  CControlArranger(Layer()).Renumber(4);
  JD_GetViewRect(gHostCallBack, &after);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(Data(b).id, 6);
}

TEST_F(DialogBuilderTest, AnUnlinkedControlStandsApartAndKeepsItsNumber) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 500, -500);
  KDObjectHandle c = NewControl("kStaticText", 900, -900);
  CControlArranger(Layer()).Renumber(10);
  EXPECT_EQ(Data(a).id, 10);
  EXPECT_EQ(Data(b).id, 5);
  EXPECT_EQ(Data(c).id, 6);
  CControlArranger(Layer()).Arrange();
  const CControlData da = Data(a), db = Data(b), dc = Data(c);
  const int32_t widest = std::max(db.visWidth, dc.visWidth);
  EXPECT_EQ(da.position.x, 0);
  EXPECT_EQ(db.position.x, -(widest + 50));
  EXPECT_EQ(db.position.y, 0);
  EXPECT_EQ(dc.position.x, -(widest + 50));
  EXPECT_EQ(dc.position.y, -db.visHeight - 10);
}

TEST_F(DialogBuilderTest, CyclicLinksEndEveryWalk) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  KDObjectHandle b = NewControl("kStaticText", 300, 0);
  KDObjectHandle c = NewControl("kStaticText", 0, -300);
  // a -> b right, b -> a below, a -> c below, c -> a right: cycles both ways.
  const TXString ua = Data(a).uuid, ub = Data(b).uuid, uc = Data(c).uuid;
  YDParametricObj(a).SetParamTextValue(T("__RightUUID"), ub);
  YDParametricObj(a).SetParamTextValue(T("__BottomUUID"), uc);
  YDParametricObj(b).SetParamTextValue(T("__BottomUUID"), ua);
  YDParametricObj(c).SetParamTextValue(T("__RightUUID"), ua);
  struct Count : Library::IElementsListener, Library::IElementRelationsListener {
    int elements = 0, relations = 0;
    void OnElement(CDBControl*) override { ++elements; }
    void OnInnerRelation(CDBControl*, CDBControl*, CDBControl*) override { ++relations; }
    void OnRightRelation(CDBControl*, CDBControl*, CDBControl*) override { ++relations; }
    void OnBelowRelation(CDBControl*, CDBControl*, CDBControl*) override { ++relations; }
  } count;
  CLayerTraverser traverser(Layer());
  traverser.TraverseTree(&count);
  traverser.TraverseRelations(&count);
  EXPECT_EQ(count.elements, 3);
  EXPECT_EQ(count.relations, 4);  // each relation reported once, from each node visited once
  CControlArranger(Layer()).Arrange();
  CControlArranger(Layer()).Renumber(4);
  std::set<int64_t> ids = {Data(a).id, Data(b).id, Data(c).id};
  EXPECT_EQ(ids, (std::set<int64_t>{4, 5, 6}));
}

TEST_F(DialogBuilderTest, LayoutXmlIsWellFormedAndRoundTrips) {
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.name = T("Demo");
  layout.title = T("A {braced} & <marked> title");
  layout.SetTables({SStringTable{200, T("b"), {SStringEntry{T("x"), T("")}}}, SStringTable{100, T("a"), {}}});
  layout.SetVariables({SVariable{T("v"), T("INT"), T(""), T("m")}, SVariable{T(""), T("INT"), T("1"), T("")}});
  layout.SaveToLayer(Layer());
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  YDParametricObj(a).SetParamTextValue(T("label"), T("Name # {1}"));
  KDObjectHandle b = NewControl("kEditTextBox", 200, 0);
  Link(a, true, b);
  const std::string first = ExportToFile("first.xml");
  const std::string xml = Read(first);
  EXPECT_NE(xml.find("<DialogBuilder"), std::string::npos);
  EXPECT_NE(xml.find("Dialog Builder Link"), std::string::npos);
  // What equals the format's defaults is left out; identities always stand.
  EXPECT_EQ(xml.find("Name=\"visible\""), std::string::npos);
  EXPECT_EQ(xml.find("<HasHelp>"), std::string::npos);
  EXPECT_NE(xml.find("Name=\"__UUID\""), std::string::npos);
  EXPECT_NE(xml.find("Name=\"constName\""), std::string::npos);
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("xmllint --noout " + first).c_str()), 0);
  // Python's reader sees the controls, their relation and the layout data.
  const std::string script = Write("check.py",
      "import sys, xml.etree.ElementTree as ET\n"
      "r = ET.parse(sys.argv[1]).getroot()\n"
      "assert r.tag == 'DialogBuilder'\n"
      "assert r.find('LayoutData/Name').text == 'Demo'\n"
      "assert [t.get('ID') for t in r.findall('LayoutData/ResTables/Table')] == ['100', '200']\n"
      "assert [v.find('Name').text for v in r.findall('LayoutData/Vars/Var')] == ['v']\n"
      "cs = r.findall('Controls/Control')\n"
      "ctl = [c for c in cs if c.get('name') == 'DialogBuilderControl']\n"
      "links = [c for c in cs if c.get('name') == 'Dialog Builder Link']\n"
      "assert len(ctl) == 2 and len(links) == 1, (len(ctl), len(links))\n"
      "p = lambda c, n: [x.text for x in c.findall('Parameter') if x.get('Name') == n]\n"
      "assert p(ctl[0], '__RightUUID') == p(ctl[1], '__UUID'), (p(ctl[0], '__RightUUID'), p(ctl[1], '__UUID'))\n"
      "assert p(links[0], 'ParentObj') == p(ctl[0], '__UUID')\n"
      "assert p(ctl[0], 'label') == ['Name # {1}']\n");
  EXPECT_EQ(std::system(("python3 " + script + " " + first).c_str()), 0);
  // Into a fresh layer and out again: the same document.
  YDFC::YDObjects::YDLayerObj second(T("Second"));
  second.MakeActive();
  ASSERT_EQ(Layer(), second.GetHandle());
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  file->Set(TXString(first));
  const size_t shown = ydhost::Progress(host).dialogs.size();
  ASSERT_TRUE(CXMLSerializator().ImportFile(file.Get()));
  EXPECT_EQ(Read(ExportToFile("second.xml")), xml);
  // The import's progress tells what it does as the dialog's message.
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_EQ(dialogs.size(), shown + 1);
  EXPECT_EQ(ydhost::ToUtf8(dialogs.back()->title), "Importing Layout");
  ASSERT_FALSE(dialogs.back()->shownLines.empty());
  EXPECT_EQ(dialogs.back()->shownLines.front(), u"1:Importing the Controls...");
  EXPECT_EQ(dialogs.back()->position, 100);
  EXPECT_TRUE(dialogs.back()->ended);
}

TEST_F(DialogBuilderTest, ScriptsCarryTheLayoutAndForeignFilesFail) {
  KDObjectHandle a = NewControl("kStaticText", 0, 0);
  YDParametricObj(a).SetParamTextValue(T("label"), T("# {x} %NUM"));
  TXString xml;
  ASSERT_TRUE(CXMLSerializator().LayoutToString(xml));
  using Library::Serializator::EmbedInScript;
  using Library::Serializator::ExtractScriptXML;
  using Library::Serializator::ScriptKind;
  // Lines without their leading blanks and carriage returns, trailing blank lines dropped.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      line.erase(0, line.find_first_not_of(" "));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  };
  for (ScriptKind kind : {ScriptKind::kYardscript, ScriptKind::kPython}) {
    const std::string script = "PROCEDURE x;\n" + S(EmbedInScript(xml, kind));
    if (kind == ScriptKind::kYardscript)
      EXPECT_EQ(script.find("{x}"), std::string::npos);  // braces never end the comment block
    // Everything comes back; a "%NUM" the text held reads as "#" from Python.
    std::string expected = S(xml);
    if (kind == ScriptKind::kPython) expected.replace(expected.find("%NUM"), 4, "#");
    EXPECT_EQ(lines(S(ExtractScriptXML(script, kind))), lines(expected));
  }
  EXPECT_TRUE(S(ExtractScriptXML("no markers here", ScriptKind::kYardscript)).empty());
  EXPECT_TRUE(S(ExtractScriptXML("<END_XML> then <BEGIN_XML>", ScriptKind::kYardscript)).empty());
  // Files that hold no layout: the import answers false and leaves the layer as it is.
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  for (auto [name, content] : std::vector<std::pair<std::string, std::string>>{
           {"other.xml", "<Other><LayoutData/></Other>"},
           {"broken.xml", "<DialogBuilder><LayoutData>"},
           {"entity.xml", "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DialogBuilder><LayoutData><Name>&e;</Name></LayoutData></DialogBuilder>"},
           {"nolayout.ys", "PROCEDURE x; END;"},
           {"layout.txt", S(xml)}}) {
    file->Set(TXString(Write(name, content)));
    EXPECT_FALSE(CXMLSerializator().ImportFile(file.Get())) << name;
  }
  CLayoutData d;
  d.LoadFromLayer(Layer());
  EXPECT_NE(S(d.name).find("passwd"), 0u);
  // A script is read whole up to 64 MiB; one byte more is refused unread.
  const std::string script = "PROCEDURE x;\n" + S(EmbedInScript(xml, ScriptKind::kYardscript));
  for (const auto& [name, size, read] :
       std::vector<std::tuple<std::string, std::uintmax_t, bool>>{{"cap.ys", std::uintmax_t(64) << 20, true},
                                                                  {"over.ys", (std::uintmax_t(64) << 20) + 1, false}}) {
    const std::string path = Write(name, script);
    std::filesystem::resize_file(path, size);
    file->Set(TXString(path));
    EXPECT_EQ(CXMLSerializator().ImportFile(file.Get()), read) << name;
    std::filesystem::remove(path);
  }
  violations.clear();
}

}  // namespace
}  // namespace diagnosticstest
