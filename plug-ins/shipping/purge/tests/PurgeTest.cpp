// purge loaded by the host stand-in: the dialog's remembered categories,
// each category's rule of what stays, nested symbols over repeated passes,
// guarded formats, the refusals (restricted document, purge not allowed,
// cancel) and undo.
#include "PluginCommandHost.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "UsedLists.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/SmallCommands.h"
#include "ydhost/UI.h"

namespace {

using ydhost::Document;
using ydhost::ObjectId;
namespace Info = YDFC::Routines::Info;

// Category items of the dialog.
constexpr int kClassesBox = 3, kGradientsBox = 4, kHatchesBox = 5, kImageFillsBox = 6, kLayersBox = 7,
              kRecordsBox = 8, kBackgroundsBox = 9, kSketchBox = 10, kSymbolsBox = 11, kFoldersBox = 12,
              kTexturesBox = 13, kWallStylesBox = 14;
constexpr int kAllBoxes[] = {kClassesBox, kGradientsBox, kHatchesBox,  kImageFillsBox, kLayersBox,  kRecordsBox,
                             kBackgroundsBox, kSketchBox, kSymbolsBox, kFoldersBox, kTexturesBox, kWallStylesBox};
const char* const kKeys[] = {"ClassesCheck",   "GradientsCheck",    "HatchesCheck",      "ImageFillsCheck",
                             "LayersCheck",    "RecordsCheck",      "LUBackgroundsCheck", "SketchStylesCheck",
                             "SymbolsCheck",   "SymbolFoldersCheck", "TexturesCheck",    "WallStylesCheck"};

class PurgeTest : public PluginCommandHost {
 protected:
  PurgeTest() : PluginCommandHost("purge") {}
  // Runs the command with the scripted user: `before` sees the dialog as it
  // opened, then the steps run.
  void Purge(const std::string& steps, const std::function<void(ydhost::UIDialog&)>& before = nullptr) {
    ydhost::UIDialogScript script;
    script.match = "PurgeDialog";
    if (before) script.steps.push_back(ydhost::UIStep{"call", {}, before});
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
    Run("menu Purge");
  }
  // Ticks only these boxes and purges.
  void PurgeOnly(std::initializer_list<int> boxes) {
    std::string steps = "click 17";
    for (int b : boxes) steps += "; set " + std::to_string(b) + " 1";
    Purge(steps + "; ok");
  }
  bool Exists(const char16_t* name) { return Named(name) != 0; }
  ObjectId Id(const char16_t* name) { return Named(name); }
  void SetIntVariable(ObjectId id, int16_t variable, int32_t value) {
    TaggedValueRecord v;
    v.type = kTaggedLong;
    std::memcpy(v.value, &value, sizeof value);
    ydhost::ModuleScope asHost(host, nullptr);
    host.Routines().Get<Info::SetObjectVariable>()(Document::HandleOf(id), variable, &v, true);
  }
  std::vector<ydhost::UIAlert> Informs(const std::string& item) {
    std::vector<ydhost::UIAlert> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (a.kind == "inform" && a.texts.size() >= 4 && ydhost::ToUtf8(a.texts[3]) == item) out.push_back(a);
    return out;
  }
  std::string Saved(const char* key) {
    std::u16string value;
    ydhost::ModuleScope asHost(host, nullptr);
    return ydhost::GetSavedSetting(u"PurgeUnusedObjects", ydhost::FromUtf8(key), value) ? ydhost::ToUtf8(value)
                                                                                      : "(none)";
  }

};

TEST_F(PurgeTest, TheDialogRemembersEveryCategoryAndTexturesOnlyWhenThePreferenceSaysSo) {
  // No remembered values: every box opens unticked.
  Purge("click 16; ok", [](ydhost::UIDialog& d) {
    for (int box : kAllBoxes) EXPECT_FALSE(d.Find(box)->state) << "box " << box;
  });
  for (const char* key : kKeys) EXPECT_EQ(Saved(key), "1") << key;
  // Preference 240 off: texture and background boxes are not set from the
  // remembered values, the other ten are.
  Purge("cancel", [](ydhost::UIDialog& d) {
    for (int box : kAllBoxes)
      EXPECT_EQ(d.Find(box)->state, box != kTexturesBox && box != kBackgroundsBox) << "box " << box;
  });
  host.Doc().ChangeState().preferences[240] = {1};
  Purge("click 17; set 4 1; ok", [](ydhost::UIDialog& d) {
    for (int box : kAllBoxes) EXPECT_TRUE(d.Find(box)->state) << "box " << box;
  });
  for (const char* key : kKeys) EXPECT_EQ(Saved(key), std::string(key) == "GradientsCheck" ? "1" : "0") << key;
  // A remembered value other than exactly 1 leaves its box unticked.
  {
    ydhost::ModuleScope asHost(host, nullptr);
    ydhost::SetSavedSetting(u"PurgeUnusedObjects", u"ClassesCheck", u"2");
    ydhost::SetSavedSetting(u"PurgeUnusedObjects", u"GradientsCheck", u"x");
    ydhost::SetSavedSetting(u"PurgeUnusedObjects", u"SymbolsCheck", u"1.0");
  }
  Purge("cancel", [](ydhost::UIDialog& d) {
    EXPECT_FALSE(d.Find(kClassesBox)->state);
    EXPECT_FALSE(d.Find(kGradientsBox)->state);
    EXPECT_TRUE(d.Find(kSymbolsBox)->state);
  });
  // The notice before the dialog is shown on every run.
  EXPECT_EQ(Informs("LegacyMenuCommand").size(), 4u);
}

TEST_F(PurgeTest, EmptyLayersGoButTheActiveOneAndOnesWithObjectsStay) {
  Run("new-layer Empty\nnew-layer Full\nnew-layer Spare\nactive-layer Full\nrect box 0 0 10 10\nactive-layer Spare");
  PurgeOnly({kLayersBox});
  EXPECT_FALSE(Exists(u"Empty"));
  EXPECT_TRUE(Exists(u"Full"));
  EXPECT_TRUE(Exists(u"Spare"));  // the active layer
  ASSERT_EQ(Informs("CannotPurgeActiveLayer").size(), 1u);
  EXPECT_EQ(Informs("CannotPurgeActiveLayer")[0].texts[2], ydhost::FromUtf8("PurgeUnusedObjects"));
  EXPECT_EQ(ydhost::ToUtf8(Informs("CannotPurgeActiveLayer")[0].texts[0]),
            "The active layer is empty but cannot be purged. Make another layer active to purge it.");
  // The other categories went on after the alert.
  EXPECT_NE(Run("purge-log").find("display refreshed 1"), std::string::npos);
}

TEST_F(PurgeTest, NestedSymbolsGoOverRepeatedPassesAndUsedOnesStay) {
  // Inner is used only inside Outer, which nothing places: two passes.
  Run("rect a 0 0 1 1\nscene-symbol Inner a\nscene-place-symbol i Inner 0 0\nscene-symbol Outer i\n"
      // Kept is placed inside a group on the layer; Deep inside a placed
      // symbol's definition.
      "rect b 0 0 1 1\nscene-symbol Kept b\nscene-place-symbol k Kept 5 5\nrect c 0 0 2 2\ngroup g k c\n"
      "rect d 0 0 1 1\nscene-symbol Deep d\nscene-place-symbol e Deep 0 0\nscene-symbol Holder e\n"
      "scene-place-symbol h Holder 9 9\n"
      // Filed sits in a folder and places Leaf; nothing places Filed.
      "new-resource folder Box\nrect f 0 0 1 1\nscene-symbol Leaf f\nscene-place-symbol l Leaf 0 0\n"
      "scene-symbol Filed l\n"
      // Shelf sits in the folder too and is placed; it places Bracket.
      "rect m 0 0 1 1\nscene-symbol Bracket m\nscene-place-symbol n Bracket 0 0\nscene-symbol Shelf n\n"
      "scene-place-symbol shelf Shelf 20 20");
  Document& doc = host.Doc();
  for (const char16_t* name : {u"Filed", u"Shelf"}) {
    doc.Unlink(Id(name));
    doc.LinkAtEnd(Id(name), Id(u"Box"), ydhost::ListKind::Members);
  }
  PurgeOnly({kSymbolsBox});
  EXPECT_FALSE(Exists(u"Outer"));
  EXPECT_FALSE(Exists(u"Inner"));
  EXPECT_FALSE(Exists(u"Filed"));
  EXPECT_FALSE(Exists(u"Leaf"));
  EXPECT_TRUE(Exists(u"Kept"));
  EXPECT_TRUE(Exists(u"Holder"));
  EXPECT_TRUE(Exists(u"Deep"));
  EXPECT_TRUE(Exists(u"Shelf"));
  EXPECT_TRUE(Exists(u"Bracket"));  // used inside a definition that sits in a folder
  EXPECT_TRUE(Exists(u"Box"));  // folders go only with their own category
  // One undo step brings all four back.
  Run("undo");
  for (const char16_t* name : {u"Outer", u"Inner", u"Filed", u"Leaf"}) EXPECT_TRUE(Exists(name));
}

TEST_F(PurgeTest, EmptySymbolFoldersGoInnermostFirst) {
  Run("new-resource folder Outer\nnew-resource folder Inner in Outer\nnew-resource folder Used\n"
      "rect a 0 0 1 1\nscene-symbol S a\nscene-place-symbol s S 0 0");
  Document& doc = host.Doc();
  doc.Unlink(Id(u"S"));
  doc.LinkAtEnd(Id(u"S"), Id(u"Used"), ydhost::ListKind::Members);
  PurgeOnly({kFoldersBox});
  EXPECT_FALSE(Exists(u"Inner"));
  EXPECT_FALSE(Exists(u"Outer"));  // empty once Inner went
  EXPECT_TRUE(Exists(u"Used"));
  EXPECT_TRUE(Exists(u"S"));
}

// The host's answer for a folder whose first member is absent; every other
// container keeps the stand-in's own answer.
Info::FirstMemberObject::Fn gOwnFirstMember = nullptr;
KDObjectHandle gWithoutFirstMember = nullptr;
KDObjectHandle FirstMemberAbsentFor(KDObjectHandle container) {
  return container == gWithoutFirstMember ? nullptr : gOwnFirstMember(container);
}

TEST_F(PurgeTest, AFolderWhoseFirstMemberIsAbsentStays) {
  Run("new-resource folder Empty\nnew-resource folder Absent");
  Document& doc = host.Doc();
  // An empty folder's list ends in an object of type 0.
  KDObjectHandle end = host.Routines().Get<Info::FirstMemberObject>()(Document::HandleOf(Id(u"Empty")));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(doc.Find(Document::IdOf(end))->type, 0);
  gOwnFirstMember = host.Routines().Get<Info::FirstMemberObject>();
  gWithoutFirstMember = Document::HandleOf(Id(u"Absent"));
  host.Routines().Set<Info::FirstMemberObject>(&FirstMemberAbsentFor);
  PurgeOnly({kFoldersBox});
  host.Routines().Set<Info::FirstMemberObject>(gOwnFirstMember);
  EXPECT_FALSE(Exists(u"Empty"));
  EXPECT_TRUE(Exists(u"Absent"));
}

TEST_F(PurgeTest, ClassesStayWhenAnObjectOrAWallStyleUsesThem) {
  Run("new-resource class Walls\nnew-resource class Furniture\nnew-resource class Unused\n"
      "new-resource wallstyle Brick\nrect a 0 0 1 1\nobject-class a Furniture");
  SetIntVariable(Id(u"Brick"), 1195, host.Doc().ClassIndexOf(u"Walls"));
  PurgeOnly({kClassesBox});
  EXPECT_TRUE(Exists(u"Walls"));
  EXPECT_TRUE(Exists(u"Furniture"));
  EXPECT_FALSE(Exists(u"Unused"));
  EXPECT_TRUE(Exists(u"None"));
  EXPECT_TRUE(Exists(u"Brick"));  // wall styles were not ticked
}

TEST_F(PurgeTest, RecordFormatsGoUnlessAttachedOrGuardedInOneDocument) {
  Run("rect a 0 0 1 1\nrecord a Used Size integer 3\nnew-resource format Loose\nnew-resource format Guarded\n"
      "new-resource format Shared");
  ydhost::SetGuardedFormat(host, u"Guarded", 1);
  ydhost::SetGuardedFormat(host, u"Shared", 2);
  PurgeOnly({kRecordsBox});
  EXPECT_TRUE(Exists(u"Used"));
  EXPECT_FALSE(Exists(u"Loose"));
  EXPECT_TRUE(Exists(u"Guarded"));
  EXPECT_FALSE(Exists(u"Shared"));
}

TEST_F(PurgeTest, FillsOfOneKindGoAloneWhileTheUsesOfAllKindsAreCollected) {
  Run("new-resource gradient Sky\nnew-resource gradient Dusk\nnew-resource gradient ClassGrad\n"
      "new-resource gradient StyleGrad\nnew-resource imagefill Bricks\nnew-resource imagefill Spare\n"
      "new-resource class Lawn\nnew-resource wallstyle Brick\nrect a 0 0 1 1\nobject-fill a Sky\n"
      "rect b 0 0 1 1\nobject-fill b Bricks");
  {
    ydhost::ModuleScope asHost(host, nullptr);
    host.Routines().Get<Info::SetClassFillPattern>()(host.Doc().ClassIndexOf(u"Lawn"), -int32_t(Id(u"ClassGrad")));
  }
  SetIntVariable(Id(u"Brick"), 1178, -int32_t(Id(u"StyleGrad")));
  PurgeOnly({kGradientsBox});
  EXPECT_TRUE(Exists(u"Sky"));
  EXPECT_TRUE(Exists(u"ClassGrad"));
  EXPECT_TRUE(Exists(u"StyleGrad"));
  EXPECT_FALSE(Exists(u"Dusk"));
  EXPECT_TRUE(Exists(u"Spare"));  // image fills were not ticked
  PurgeOnly({kImageFillsBox});
  EXPECT_TRUE(Exists(u"Bricks"));
  EXPECT_FALSE(Exists(u"Spare"));
}

TEST_F(PurgeTest, TexturesAndWallStylesStayWhileSomethingRefersToThem) {
  Run("new-resource texture Oak\nnew-resource texture Pine\nnew-resource texture Slate\nnew-resource texture Spare\n"
      "new-resource class Floors\nrect a 0 0 1 1\nnew-resource wallstyle Active\nnew-resource wallstyle Idle\n"
      "new-resource wallstyle Textured");
  {
    ydhost::ModuleScope asHost(host, nullptr);
    auto* setRef = host.SDK().Get<YDFC::SDKOps::SetTextureRef>();
    auto* setClass = host.SDK().Get<YDFC::SDKOps::SetClassTexture>();
    ASSERT_TRUE(setRef && setClass);
    (*setRef)(ydhost::Document::HandleOf(Labelled("a")->id), 3, int32_t(Id(u"Oak")));
    (*setClass)(host.Doc().ClassIndexOf(u"Floors"), int32_t(Id(u"Pine")));
  }
  SetIntVariable(Id(u"Textured"), 1199, int32_t(Id(u"Slate")));
  ydhost::SetActiveWallStyle(host, int32_t(Id(u"Active")));
  PurgeOnly({kTexturesBox});
  EXPECT_TRUE(Exists(u"Oak"));    // an object's part
  EXPECT_TRUE(Exists(u"Pine"));   // a class
  EXPECT_TRUE(Exists(u"Slate"));  // a wall style
  EXPECT_FALSE(Exists(u"Spare"));
  PurgeOnly({kWallStylesBox});
  EXPECT_TRUE(Exists(u"Active"));
  EXPECT_FALSE(Exists(u"Idle"));
  EXPECT_FALSE(Exists(u"Textured"));
  // Ticked together, wall styles go first: the texture only the unused
  // wall style used goes in the same run.
  Run("new-resource texture Granite\nnew-resource wallstyle Stone");
  SetIntVariable(Id(u"Stone"), 1200, int32_t(Id(u"Granite")));
  PurgeOnly({kTexturesBox, kWallStylesBox});
  EXPECT_FALSE(Exists(u"Stone"));
  EXPECT_FALSE(Exists(u"Granite"));
  EXPECT_TRUE(Exists(u"Oak"));
}

TEST_F(PurgeTest, ARestrictedDocumentARefusedPurgeAndCancelChangeNothing) {
  Run("new-layer Empty\nnew-resource class Unused\nrect a 0 0 1 1");
  // Restricted: the alert, no dialog, nothing stored.
  ydhost::SetDocumentRestricted(host, true);
  const size_t dialogs = ydhost::UIModel::Of(host).Dialogs().size();
  Run("menu Purge");
  EXPECT_EQ(ydhost::UIModel::Of(host).Dialogs().size(), dialogs);
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]), "This document cannot be purged.");
  ASSERT_GE(alerts.back().texts.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[1]),
            "The document is restricted: you do not have the right to change it.");
  EXPECT_TRUE(Informs("LegacyMenuCommand").empty());
  ydhost::SetDocumentRestricted(host, false);
  // Cancel: nothing stored, nothing purged.
  Purge("click 16; cancel");
  EXPECT_EQ(Saved("LayersCheck"), "(none)");
  EXPECT_TRUE(Exists(u"Empty"));
  // Purging not allowed: the choices are stored, nothing is deleted.
  ydhost::SetPurgeAllowed(host, false);
  Purge("click 16; ok");
  EXPECT_EQ(Saved("LayersCheck"), "1");
  EXPECT_TRUE(Exists(u"Empty"));
  EXPECT_TRUE(Exists(u"Unused"));
  EXPECT_NE(Run("purge-log").find("display refreshed 0, batches finished 0"), std::string::npos);
  ydhost::SetPurgeAllowed(host, true);
  Purge("ok");
  EXPECT_FALSE(Exists(u"Empty"));
  EXPECT_FALSE(Exists(u"Unused"));
  EXPECT_NE(Run("purge-log").find("display refreshed 1, batches finished 1, refreshed after batch 1"),
            std::string::npos);
}

// The boxes stand one below the other by item number, whatever the order
// they were made in; the two buttons sit under the last box, side by side.
TEST_F(PurgeTest, TheBoxesStandByItemNumberWithTheButtonsBelow) {
  Purge("cancel", [](ydhost::UIDialog& d) {
    EXPECT_EQ(d.Find(kClassesBox)->placement, ydhost::UIPlacement::First);
    for (int box = kGradientsBox; box <= kWallStylesBox; ++box) {
      const auto* c = d.Find(box);
      EXPECT_EQ(c->placement, ydhost::UIPlacement::Below) << "box " << box;
      EXPECT_EQ(c->reference, box - 1) << "box " << box;
      EXPECT_EQ(c->indent, 0) << "box " << box;
    }
    const auto* all = d.Find(16);
    EXPECT_EQ(all->placement, ydhost::UIPlacement::Below);
    EXPECT_EQ(all->reference, kWallStylesBox);
    EXPECT_EQ(all->indent, 3);
    EXPECT_EQ(d.Find(17)->placement, ydhost::UIPlacement::Right);
    EXPECT_EQ(d.Find(17)->reference, 16);
  });
}

// The dialog hands the host help for every item 1 to 17 (15 included), and
// the purge's undo event carries no name of its own.
TEST_F(PurgeTest, HelpForEveryItemAndAnUnnamedUndoEvent) {
  auto calls = [&](const char* channel, const char* name, int32_t selector) {
    const auto& records = host.Log().Records();
    return std::count_if(records.begin(), records.end(), [&](const ydhost::CallRecord& r) {
      return r.channel == channel && (selector >= 0 ? r.selector == selector : r.name == name);
    });
  };
  const auto help = calls("routine", "", 588), undo = calls("isdk", "ISDK::BeginUndoEvent", -1),
             named = calls("isdk", "ISDK::NameUndoEvent", -1);
  Purge("click 17; ok");
  EXPECT_EQ(calls("routine", "", 588) - help, 17);
  EXPECT_EQ(calls("isdk", "ISDK::BeginUndoEvent", -1) - undo, 1);
  EXPECT_EQ(calls("isdk", "ISDK::NameUndoEvent", -1), named);
}

TEST_F(PurgeTest, NothingTickedStillClosesTheBatchAndRefreshes) {
  Run("new-layer Empty\nnew-resource class Unused");
  Purge("click 17; ok");
  EXPECT_TRUE(Exists(u"Empty"));
  EXPECT_TRUE(Exists(u"Unused"));
  EXPECT_NE(Run("purge-log").find("layer list refreshed 0, display refreshed 1, batches finished 1, refreshed after batch 1"),
            std::string::npos);
  EXPECT_EQ(host.Doc().State().preferences.at(9871), std::vector<uint8_t>{0});  // back to 0 after the purge
}

}  // namespace

namespace {

// A handle list holds at most 32,767 handles: the one use it cannot record
// marks it failed, and a failed list's category deletes nothing.
TEST(PurgeUsedLists, AFullHandleListFailsInsteadOfDroppingAUse) {
  Purge::CHandleList list;
  auto handle = [](uintptr_t i) { return reinterpret_cast<KDObjectHandle>(0x1000 + 16 * i); };
  list.Add(nullptr);
  EXPECT_EQ(list.Count(), 0);
  for (uintptr_t i = 0; i < 32767; ++i) list.Add(handle(i));
  list.Add(handle(5));  // already there
  EXPECT_EQ(list.Count(), 32767);
  EXPECT_FALSE(list.Failed());
  list.Add(handle(32767));
  EXPECT_TRUE(list.Failed());
  EXPECT_FALSE(list.Contains(handle(32767)));
  EXPECT_TRUE(list.Contains(handle(32766)));
  Purge::CIndexList indexes;
  for (int32_t i : {3, 7, 3, -2}) indexes.Add(i);
  EXPECT_EQ(indexes.Count(), 3);
  EXPECT_TRUE(indexes.Contains(-2));
  EXPECT_FALSE(indexes.Failed());
}

}  // namespace
