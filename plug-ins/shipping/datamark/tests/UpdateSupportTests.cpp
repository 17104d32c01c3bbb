// The data tag's object-update support in the host: moves inside and
// outside the multiple-move bracket, a wall-aligned tag turned back after a
// rotation from the palette, layout texts scaled with the layer's scale, and
// the layout-edit cycle that the settings dialog starts.
#include <cmath>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "IDatamarkSupport.h"
#include "ObjectUpdateSupport.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/interfaces/DatamarkUpdateSupport.h"
#include "datamark/tool/ExtToolDatamark.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"

namespace {

using Datamark::Data::CObjDatamark;
using YDFC::YDObjects::YDRecordObj;

constexpr uint32_t kLayoutFromDialog = 0x6C646474;  // 'lddt'
constexpr uint32_t kKeepView = 0x75766474;          // 'uvdt'

class UpdateSupportTest : public TagLayoutTest {
 protected:
  KDObjectHandle TagWithName() {
    KDObjectHandle tag = Tag("tag", 6000);
    LayoutText("tag", "name", "#Room#.#Name#");
    Deliver();
    return tag;
  }
  std::string Shown(KDObjectHandle tag) {
    for (ydhost::ObjectId id : host->Doc().ListOf(ydhost::Document::IdOf(tag), ydhost::ListKind::Members)) {
      const ydhost::Object* m = host->Doc().Find(id);
      if (m && m->type == ydhost::kGroupNode)
        for (ydhost::ObjectId t : host->Doc().ListOf(id, ydhost::ListKind::Members))
          if (const ydhost::Object* o = host->Doc().Find(t); o && o->type == ydhost::kTextNode && o->text)
            return ydhost::ToUtf8(o->text->chars);
    }
    return "";
  }
  // The room's name changed behind the tag's back (no regeneration).
  void RenameRoom(const char* name) {
    KDObjectHandle record = YDRecordObj::FindRecordByFormatName(Labelled("room"), TXString("Room"));
    YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldString(TXString("Name"), TXString(name));
  }
  Yardlow::Extension::IDatamarkSupport* Support() {
    void* out = nullptr;
    return host->Query(IID_IDatamarkSupport, &out) == 0 ? static_cast<Yardlow::Extension::IDatamarkSupport*>(out)
                                                       : nullptr;
  }
  void Mark(KDObjectHandle tag, uint32_t code) {
    const uint8_t one = '1';
    ASSERT_TRUE(gSDK->PrepareTaggedData(tag, code, 1, 1, 1));
    ASSERT_TRUE(gSDK->SetTaggedDataValue(tag, code, 1, 1, 0, &one));
  }
  bool HasMark(KDObjectHandle tag, uint32_t code) {
    void* storage = nullptr;
    return gSDK->GetTaggedDataValue(tag, code, 1, 1, 0, &storage);
  }
  // Counts the selection notices the support asks the host for.
  void CountSelectionRequests() {
    host->Requests()[5573] = [this](void* in, void*) {
      // The code 'SELC' and a zero data word.
      uint32_t block[2] = {0, 1};
      if (in) std::memcpy(block, in, sizeof block);
      if (block[0] == 0x53454C43 && block[1] == 0) ++selectionRequests;
      return true;
    };
  }
  // The host tells the supports when no call is running any more: the
  // test's own scope is left for that moment.
  void Deliver() {
    scope.reset();
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  int selectionRequests = 0;
};

TEST_F(UpdateSupportTest, AMoveOutsideTheBracketRegeneratesTheTagInsideItOnlyMarksIt) {
  KDObjectHandle tag = TagWithName();
  ASSERT_EQ(Shown(tag), "Kitchen");
  CObjDatamark d(tag);
  // Outside a bracket: the moved tag is regenerated at once.
  RenameRoom("Hall");
  Session("move tag 100 0");
  Deliver();
  Deliver();
  EXPECT_EQ(Shown(tag), "Hall");
  EXPECT_FALSE(d.GetParamBool("__Is For Updating"));
  // Inside: only marked for the bracket's end.
  auto* support = Support();
  ASSERT_NE(support, nullptr);
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->BeginMultipleMove();
  }
  RenameRoom("Porch");
  Session("move tag 100 0");
  Deliver();
  Deliver();
  EXPECT_EQ(Shown(tag), "Hall");
  EXPECT_TRUE(d.GetParamBool("__Is For Updating"));
  EXPECT_TRUE(d.GetParamBool("__Was Moved"));
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->EndMultipleMove();
  }
  support->Release();
  // An undo afterwards (a notice of kind 12) clears the move parameters.
  d.SetParamBool("__Was Moved", true);
  Session("undo");
  Deliver();
  Deliver();
  EXPECT_FALSE(CObjDatamark(tag).GetParamBool("__Was Moved"));
}

TEST_F(UpdateSupportTest, AWallAlignedTagRotatedFromThePaletteKeepsItsTurnAndItsPlace) {
  KDObjectHandle tag = TagWithName();
  Deliver();
  CObjDatamark d(tag);
  const auto before = Datamark::Data::MatrixOf(tag);
  const double bx = before.GetOffset().x, by = before.GetOffset().y;
  // Only a wall-aligned tag turned from the palette takes its turn back,
  // without a regeneration; the others are regenerated as they now stand.
  struct Case {
    bool alignToWalls, rotatedFromPalette, turnsBack;
    const char* name;
  } cases[] = {{true, true, true, "Porch"}, {true, false, false, "Hall"}, {false, true, false, "Attic"}};
  std::string shown = "Kitchen";
  for (const Case& c : cases) {
    Datamark::Data::SetMatrixOf(tag, before);
    d.SetParamBool("Align to Walls", c.alignToWalls);
    d.SetParamBool("__Was Rotated From OIP", c.rotatedFromPalette);
    Deliver();
    RenameRoom(c.name);
    // 90 degrees counter-clockwise about (1000, 0).
    JD_RotateObject(gHostCallBack, tag, WorldPt{0, 1000}, 90);
    Deliver();
    const auto after = Datamark::Data::MatrixOf(tag);
    const auto x = after.GetUVector(), o = after.GetOffset();
    // The origin stays where the rotation took it in every case.
    EXPECT_NEAR(o.x, 1000 - by, 1e-6) << c.name;
    EXPECT_NEAR(o.y, bx - 1000, 1e-6) << c.name;
    if (c.turnsBack) {
      EXPECT_NEAR(x.x, 1, 1e-9) << c.name;
      EXPECT_NEAR(x.y, 0, 1e-9) << c.name;
      EXPECT_EQ(Shown(tag), shown) << "not regenerated";
    } else {
      EXPECT_EQ(Shown(tag), c.name) << "regenerated";
      shown = c.name;
    }
    if (!c.alignToWalls) {
      // A tag that does not follow walls keeps the turn it was given.
      EXPECT_NEAR(x.x, 0, 1e-9) << c.name;
      EXPECT_NEAR(x.y, 1, 1e-9) << c.name;
    }
  }
}

TEST_F(UpdateSupportTest, ALayerScaleChangeScalesEveryLayoutTextAboutItsOwnOrigin) {
  KDObjectHandle tag = TagWithName();
  Session("context-menu tag 1");
  Deliver();
  Session("text inner 300 200 Inner");
  Session("exit-group");
  Deliver();
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
  // The second text in a group of its own inside the layout.
  KDObjectHandle inner = Labelled("inner");
  Session("group nested inner");
  gSDK->AddObjectToContainer(Labelled("nested"), group);
  double sizeName = 0, sizeInner = 0;
  gSDK->GetTextSize(Labelled("name"), 0, sizeName);
  gSDK->GetTextSize(inner, 0, sizeInner);
  const auto originInner = YDFC::YDObjects::YDTextBlockObj(inner).GetTextOrigin();
  KDObjectHandle layer = gSDK->GetParentObject(tag);
  double scale = 0;
  JD_GetLayerScale(gHostCallBack, layer, &scale);
  ASSERT_GT(scale, 0);
  JD_SetLayerScale(gHostCallBack, layer, scale * 2);
  Deliver();
  double nowName = 0, nowInner = 0;
  gSDK->GetTextSize(Labelled("name"), 0, nowName);
  gSDK->GetTextSize(inner, 0, nowInner);
  EXPECT_DOUBLE_EQ(nowName, 2 * sizeName);
  EXPECT_DOUBLE_EQ(nowInner, 2 * sizeInner);
  const auto movedInner = YDFC::YDObjects::YDTextBlockObj(inner).GetTextOrigin();
  EXPECT_DOUBLE_EQ(movedInner.x, originInner.x);
  EXPECT_DOUBLE_EQ(movedInner.y, originInner.y);
}

// The object a change is told for, as the host hands it to a support.
class ChangeContext : public Yardlow::Extension::IObjUpdateSupportContext {
 public:
  ChangeContext(KDObjectHandle object, int16_t type) : fObject(object), fType(type) {}
  int32_t Slot0() override { return 0; }
  int32_t Slot1() override { return 0; }
  int32_t Slot2() override { return 0; }
  int32_t Slot3() override { return 0; }
  int32_t Slot4() override { return 0; }
  int32_t Slot5() override { return 0; }
  int32_t Slot6() override { return 0; }
  int32_t Slot7() override { return 0; }
  int32_t Slot8() override { return 0; }
  int32_t Slot9() override { return 0; }
  int32_t Slot10() override { return 0; }
  KDObjectHandle GetObject() override { return fObject; }
  int16_t GetObjectType() override { return fType; }
  int32_t Slot13() override { return 0; }
  int32_t Slot14() override { return 0; }
  int32_t Slot15() override { return 0; }
  int32_t Slot16() override { return 0; }
  void GetNotification(uint32_t& code, intptr_t& data) override { code = 0, data = 0; }

 private:
  KDObjectHandle fObject;
  int16_t fType;
};

// A scale ratio with a zero divisor has no size to give the texts: they keep
// theirs; a flagged ratio is not applied either.
TEST_F(UpdateSupportTest, AScaleRatioWithAZeroDivisorLeavesTheTextsAlone) {
  KDObjectHandle tag = TagWithName();
  Datamark::Interfaces::CDatamarkUpdateSupport support;
  ASSERT_EQ(ydhost::InstallUpdateSupport(*host, module, &support), 0);
  ASSERT_NE(support.GetTagType(), 0);
  ChangeContext context(tag, support.GetTagType());
  double before = 0, after = 0;
  gSDK->GetTextSize(Labelled("name"), 0, before);
  ASSERT_GT(before, 0);
  for (const Yardlow::Extension::ObjUpdateScale& kept :
       {Yardlow::Extension::ObjUpdateScale{2, 0, 0}, Yardlow::Extension::ObjUpdateScale{2, 1, 1}}) {
    support.OnObjectChange(&context, Yardlow::Extension::ObjUpdateChange(Yardlow::Extension::kObjChangeScaled, &kept));
    gSDK->GetTextSize(Labelled("name"), 0, after);
    EXPECT_DOUBLE_EQ(after, before) << kept.a << "/" << kept.b;
  }
  const Yardlow::Extension::ObjUpdateScale twice{2, 1, 0};
  support.OnObjectChange(&context, Yardlow::Extension::ObjUpdateChange(Yardlow::Extension::kObjChangeScaled, &twice));
  gSDK->GetTextSize(Labelled("name"), 0, after);
  EXPECT_DOUBLE_EQ(after, 2 * before);
  ydhost::RemoveUpdateSupport(*host, &support);
}

// A reshape or regeneration of the tag is no layout entry: the dialog's
// markers stay and no later notice starts the edit cycle.
TEST_F(UpdateSupportTest, OnlyAnEnteredLayoutStartsTheLayoutEdit) {
  KDObjectHandle tag = TagWithName();
  Datamark::Interfaces::CDatamarkUpdateSupport support;
  ASSERT_EQ(ydhost::InstallUpdateSupport(*host, module, &support), 0);
  CountSelectionRequests();
  Mark(tag, kLayoutFromDialog);
  ChangeContext context(tag, support.GetTagType());
  for (const int32_t detail : {0, 1, 2}) {
    support.OnObjectChange(&context, Yardlow::Extension::ObjUpdateChange(Yardlow::Extension::kObjChangeReshaped, &detail));
    EXPECT_TRUE(HasMark(tag, kLayoutFromDialog)) << detail;
  }
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(selectionRequests, 0);
  const int32_t entered = Datamark::Interfaces::kLayoutEnteredDetail;
  support.OnObjectChange(&context, Yardlow::Extension::ObjUpdateChange(Yardlow::Extension::kObjChangeReshaped, &entered));
  EXPECT_FALSE(HasMark(tag, kLayoutFromDialog));
  ydhost::RemoveUpdateSupport(*host, &support);
}

TEST_F(UpdateSupportTest, ALayoutEditFromTheDialogAsksForTheSelectionOnTheFirstReturnAndReopensOnTheSecond) {
  KDObjectHandle tag = TagWithName();
  CountSelectionRequests();
  bool keepView = false;
  gSDK->SetHostVariable(94, &keepView);
  Mark(tag, kLayoutFromDialog);
  Mark(tag, kKeepView);
  ASSERT_TRUE(gSDK->PrepareTaggedData(tag, kKeepView, 1, 2, 1));  // another entry of the tag
  Session("context-menu tag 1");
  Deliver();
  Deliver();
  // Entering the layout takes both markers off and keeps the view; the
  // marker's entry goes, not the tag's other entries.
  EXPECT_FALSE(HasMark(tag, kLayoutFromDialog));
  EXPECT_FALSE(HasMark(tag, kKeepView));
  void* other = nullptr;
  EXPECT_TRUE(gSDK->GetTaggedDataValue(tag, kKeepView, 1, 2, 0, &other));
  ASSERT_TRUE(gSDK->GetHostVariable(94, &keepView));
  EXPECT_TRUE(keepView);
  // The host tells no end of an event while the user edits the layout.
  Session("text more 0 -300 More");
  Deliver();
  Deliver();
  EXPECT_EQ(selectionRequests, 0);
  // Leaving the layout ends the event that regenerates the tag: the first
  // notice after the edit asks for the selection.
  Session("exit-group");
  Deliver();
  EXPECT_EQ(selectionRequests, 1);
  // The second notice reopens the settings dialog and ends the cycle: what
  // the user sets there is kept, and no further notice asks again.
  Session("dialog-script for DatamarkSettings select 33 1; ok");
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDParametricObj(tag).GetParamString(TXString("Horizontal Position"))),
            "Right");
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(selectionRequests, 1);
}

TEST_F(UpdateSupportTest, ALayoutEditEnteredDirectlyOrDroppedByADocumentNoticeNeverReopens) {
  KDObjectHandle tag = TagWithName();
  CountSelectionRequests();
  // Without the dialog's marker.
  Session("context-menu tag 1");
  Deliver();
  Session("exit-group");
  Deliver();
  Session("notify AFTE");
  Deliver();
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(selectionRequests, 0);
  // From the dialog, but the document closes before the user comes back.
  Mark(tag, kLayoutFromDialog);
  Session("context-menu tag 1");
  Deliver();
  Deliver();
  Session("notify DCLD");
  Deliver();
  Session("exit-group");
  Deliver();
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(selectionRequests, 0);
}

// A style's layout edited directly regenerates the style when it ends, and
// the host is told the style's resource changed.
TEST_F(UpdateSupportTest, ALayoutEditOfAStyleTagTellsTheHostTheStyleChanged) {
  KDObjectHandle inStyle = Tag("styletag", 9000);
  LayoutText("styletag", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" styletag");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_NE(style, nullptr);
  std::vector<int32_t> touched;
  host->SDK().On<YDFC::SDKOps::TouchResourceIndex>([&touched](int32_t index) { touched.push_back(index); });
  Session("context-menu styletag 1");
  Deliver();
  EXPECT_TRUE(touched.empty());
  Session("exit-group");
  Deliver();
  Session("notify AFTE");
  Deliver();
  EXPECT_EQ(touched, std::vector<int32_t>{gSDK->GetObjectInternalIndex(style)});
  // The style's own layout keeps its field.
  std::vector<std::string> formulas;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(inStyle);
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == 10) formulas.push_back(Utf8(Datamark::Interfaces::CDatamarkText(m).GetFormula()));
  EXPECT_EQ(formulas, std::vector<std::string>{"#Room#.#Name#"});
}

TEST_F(UpdateSupportTest, TheSupportWatchesTagsAndHearsFiveNotifications) {
  TagWithName();
  sessionOutput.clear();
  Session("notify LaAc");
  Deliver();
  Session("notify SELC");
  Deliver();
  Session("notify DOCC");
  Deliver();
  Session("notify DCLD");
  Deliver();
  Session("notify AFTE");
  Deliver();
  Session("notify XXXX");
  Deliver();
  Session("update-log");
  for (const char* code : {"LaAc", "SELC", "DOCC", "DCLD", "AFTE"})
    EXPECT_NE(sessionOutput.find(std::string("notification datamark: ") + code), std::string::npos) << code;
  EXPECT_EQ(sessionOutput.find("notification datamark: XXXX"), std::string::npos) << sessionOutput;
}

TEST_F(UpdateSupportTest, AToolStartedFromATagStyleMakesItTheDefaultStyleOfNewTags) {
  KDObjectHandle inStyle = Tag("styletag", 9000);
  Session("plugin-style \"Data Tag\" \"Room Tags\" styletag");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_NE(style, nullptr);
  Session("plugin-style \"Data Tag\" none");
  sessionOutput.clear();
  // Anything but a tag style is declined and changes nothing.
  Session("style-tool room");
  EXPECT_NE(sessionOutput.find("no support takes the style"), std::string::npos) << sessionOutput;
  int32_t index = -1;
  gSDK->GetPluginDefaultStyle(TXString("Data Tag"), index);
  EXPECT_LE(index, 0);
  sessionOutput.clear();
  // The host's reference to the style is resolved to its object first.
  const size_t resolved = host->Log().Count("ISDK::ResolveHostReference");
  Session("style-tool \"Room Tags\"");
  EXPECT_NE(sessionOutput.find("Data Tag Tool started"), std::string::npos) << sessionOutput;
  EXPECT_EQ(host->Log().Count("ISDK::ResolveHostReference") - resolved, 1u);
  ASSERT_TRUE(gSDK->GetPluginDefaultStyle(TXString("Data Tag"), index));
  EXPECT_EQ(index, gSDK->GetObjectInternalIndex(style));
  Session("tool-end");
}

// A style change while the tool runs makes the tool gather its eligible
// objects again; without a running tool nothing is marked.
TEST_F(UpdateSupportTest, AStyleChangeTellsARunningToolItsStyleChanged) {
  KDObjectHandle inStyle = Tag("styletag", 9000);
  Session("plugin-style \"Data Tag\" \"Room Tags\" styletag");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_NE(style, nullptr);
  Datamark::Interfaces::CDatamarkUpdateSupport support;
  auto& state = Datamark::ToolModuleState::Get();
  const bool wasActive = state.active;
  TXString tool;
  for (const bool active : {false, true}) {
    state.active = active;
    state.styleChanged = false;
    ASSERT_TRUE(support.PrepareToolForStyle(style, tool));
    EXPECT_EQ(state.styleChanged, active);
  }
  state.active = wasActive;
  state.styleChanged = false;
}

}  // namespace
