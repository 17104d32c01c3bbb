// The resource pop-up content through the host: what each object kind lists,
// the choice a mode-bar pop-up shows and forgets, the symbol folder a
// library choice moves into, the call-back, and the binding to a control.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ISDK.h"
#include "SprinklerFixture.h"
#include "tools/ResourceContent.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Session.h"

namespace {

using Irrigation::Tools::CResourceContent;

std::string Chosen(const CResourceContent& content) {
  TXString name;
  content.GetSelectedName(name);
  return name.GetStdString();
}

// A control owner as a dialog is one: it binds the content to one of its
// controls through the host.
struct DialogOwner {
  int32_t dialog = 0;
  void SetControlResourceContent(int32_t control, Yardlow::IResourceManagerContent* content) {
    gSDK->AttachResourceContent(dialog, control, content);
  }
};

class ResourceContentSetUpTest : public SprinklerTest {
 protected:
  // A library file of a host folder with symbol definitions of these names.
  void WriteLibrary(int32_t folderSpec, const std::vector<std::u16string>& names) {
    ydhost::Document library;
    for (const auto& name : names) {
      ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, name);
      library.NewObject(ydhost::kLocusNode, def.id);
    }
    const std::filesystem::path folder = ydhost::StandardFolder(*host, folderSpec, false, u"");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "symbols.json", library, error)) << error;
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine(line);
    return out.str();
  }
  static std::vector<std::string> Listed(CResourceContent& c) {
    std::vector<std::string> out;
    Yardlow::IResourceManagerContent* content = c.GetContent()->Get();
    for (int32_t i = 0, n = content->GetItemCount(); i < n; ++i) {
      TXString name;
      content->GetItemName(name, i);
      out.push_back(name.GetStdString());
    }
    return out;
  }
  static std::string Name(KDObjectHandle h) {
    TXString n;
    if (h) gSDK->GetObjectName(h, n);
    return n.GetStdString();
  }
  std::string ModeBarText(int16_t group) {
    return AsModule([&] {
      TXString text;
      gSDK->GetModeBarText(text, group);
      return text.GetStdString();
    });
  }
};

// Pipes and drip outlets list every symbol definition of their own resource
// type in their own variant, whatever type the caller names; kind 0 lists the
// type it is given. Without a mode bar the default is chosen in the content,
// with the entry's state (false, true, false). The default is looked for in
// the list of the type the caller names: one the content does not offer is
// no choice.
TEST_F(ResourceContentSetUpTest, PipesAndDripOutletsHaveTheirOwnVariantAndFolder) {
  WriteLibrary(280, {u"Tubing"});
  WriteLibrary(281, {u"Preset"});
  WriteLibrary(287, {u"Gate"});
  struct Case {
    int16_t kind;
    int32_t type;
    const char* listed;
    const char* chosen;
    const char* state;    // the name the content was asked to choose
    const char* variant;  // the listing's variant line, empty for variant 0
  };
  const Case cases[] = {{539, 280, "Tubing", "Tubing", "Tubing", "  variant 5\n"},
                        {534, 281, "Preset", "Preset", "Preset", ""},
                        {0, 287, "Gate", "Gate", "Gate", ""},
                        {0, 280, "Tubing", "Tubing", "Tubing", ""},
                        {539, 287, "Tubing", "", "Gate", "  variant 5\n"},
                        {534, 287, "Preset", "", "Gate", ""}};
  for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
    const Case& c = cases[i];
    AsModule([&] {
      CResourceContent content;
      ASSERT_TRUE(content.Init(-1, c.type, TXString(), TXString(), c.kind, false));
      EXPECT_EQ(Listed(content), std::vector<std::string>{c.listed}) << c.kind << " " << c.type;
      EXPECT_EQ(Chosen(content), c.chosen) << c.kind << " " << c.type;
      DialogOwner owner{7};
      content.AttachToControl(owner, i + 1);
    });
    const std::string listed = Run("resource-content");
    const std::string head = "dialog 7 control " + std::to_string(i + 1) + ": \"\" chosen \"" + c.chosen + "\"\n";
    const std::string state = c.state;
    const std::string expected =
        head + c.variant + "  state \"" + state + "\" 010\n  " + c.listed + " library symbols.json\n";
    EXPECT_NE(listed.find(expected), std::string::npos) << listed;
  }
}

// Without a usable choice the resource comes from the resource list of the
// type: the default choice when the list has it, else its first entry that
// is neither a document resource nor a separator. It is brought in from
// there; the content's choice stays as it was. With no fallback nothing is
// brought in.
TEST_F(ResourceContentSetUpTest, WithoutAChoiceTheResourceListsDefaultIsBroughtIn) {
  WriteLibrary(287, {u"-", u"Gate", u"Globe"});
  struct Case {
    const char* defaultChoice;
    bool noFallback;
    const char* answer;  // empty: none
  };
  for (const Case& c : {Case{"Globe", false, "Globe"}, Case{"Missing", false, "Gate"}, Case{"Globe", true, ""}}) {
    AsModule([&] {
      CResourceContent content;
      ASSERT_TRUE(content.Init(-1, 287, TXString(), TXString(c.defaultChoice), 0, c.noFallback));
      // The user's choice is gone.
      content.GetContent()->Get()->SelectItem(TXString("Nothing of that name"));
      ASSERT_EQ(Chosen(content), "");
      EXPECT_EQ(Name(content.GetSelectedResource(TXString())), c.answer) << c.defaultChoice << c.noFallback;
      EXPECT_EQ(Chosen(content), "") << c.defaultChoice << c.noFallback;
    });
  }
}

// A mode-bar pop-up shows the content's choice. A remembered choice stays
// while the document holds it under its name; once renamed it is cleared and
// the default takes its place; with nothing to offer the prompt shows.
TEST_F(ResourceContentSetUpTest, TheModeBarShowsTheChoiceAndForgetsARenamedOne) {
  auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
  bar.push_back({"radio", 1, {u"a.png", u"b.png"}});
  bar.push_back({"popup", 0, {u"Content"}});
  AsModule([&] {
    CResourceContent content;
    ASSERT_TRUE(content.InitForType(287));
    EXPECT_EQ(Chosen(content), "");
  });
  EXPECT_EQ(ModeBarText(2), "Content");  // no pop-up index: the mode bar is left alone

  WriteLibrary(287, {u"-", u"Gate"});
  KDObjectHandle held = AsModule([&] { return gSDK->CreateSymbolDefinition(TXString("Held")); });
  ASSERT_TRUE(held);
  AsModule([&] {
    CResourceContent content;
    ASSERT_TRUE(content.Init(1, 287, TXString("Pick one"), TXString(), 0, false));
    EXPECT_EQ(Chosen(content), "Gate");
    EXPECT_EQ(ModeBarText(2), "Gate");
    bool plain = true;  // the plain choice
    EXPECT_TRUE(content.SelectByName(TXString("Held"), plain));
    ASSERT_TRUE(content.Init(1, 287, TXString("Pick one"), TXString(), 0, false));
    EXPECT_EQ(Chosen(content), "Held");
    JD_SetObjectName(gHostCallBack, held, TXString("Renamed"));
    ASSERT_TRUE(content.Init(1, 287, TXString("Pick one"), TXString(), 0, false));
    EXPECT_EQ(Chosen(content), "Gate");
    EXPECT_EQ(ModeBarText(1), "b.png");  // the other groups keep their texts
  });
}

TEST_F(ResourceContentSetUpTest, WithNothingToOfferTheModeBarPopupShowsThePrompt) {
  auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
  bar.push_back({"popup", 0, {u"Content"}});
  AsModule([&] {
    CResourceContent content;
    ASSERT_TRUE(content.Init(0, 287, TXString("Pick one"), TXString("Missing"), 0, false));
  });
  EXPECT_EQ(ModeBarText(1), "");
  EXPECT_NE(Run("resource-content").find("mode-bar group 1: \"Pick one\" chosen \"\""), std::string::npos);
}

// A library choice is brought into the named symbol folder, made once when
// the document lacks it; an empty name leaves it where the import put it, and
// a choice the document already held does not move.
TEST_F(ResourceContentSetUpTest, ALibraryChoiceMovesIntoTheSymbolFolder) {
  // The libraries offer a definition of the name the document holds too.
  WriteLibrary(287, {u"A", u"B", u"C", u"Held"});
  const auto moves = [&] {
    return std::make_pair(host->Log().Count("ISDK::RecordObjectBeforeMove"),
                          host->Log().Count("ISDK::RecordObjectAfterMove"));
  };
  const auto movesBefore = moves();
  AsModule([&] {
    KDObjectHandle held = gSDK->CreateSymbolDefinition(TXString("Held"));
    ASSERT_TRUE(held);
    KDObjectHandle root = gSDK->GetParentObject(held);
    struct Case {
      const char* choice;
      const char* folder;
      const char* parent;  // null: where the document's own definitions are
      bool wasInDocument;
    };
    for (const Case& c : {Case{"A", "", nullptr, false}, Case{"B", "Outlet Symbols", "Outlet Symbols", false},
                          Case{"C", "Outlet Symbols", "Outlet Symbols", false},
                          Case{"Held", "Outlet Symbols", nullptr, true}}) {
      CResourceContent content;
      ASSERT_TRUE(content.Init(-1, 287, TXString(), TXString(c.choice), 0, false));
      ASSERT_EQ(Chosen(content), c.choice);
      bool wasInDocument = !c.wasInDocument;
      KDObjectHandle inside = nullptr;
      KDObjectHandle resource = content.GetSelectedResource(&inside, &wasInDocument, TXString(c.folder));
      ASSERT_TRUE(resource) << c.choice;
      EXPECT_EQ(Name(resource), c.choice);
      EXPECT_EQ(wasInDocument, c.wasInDocument) << c.choice;
      if (c.parent)
        EXPECT_EQ(Name(gSDK->GetParentObject(resource)), c.parent) << c.choice;
      else
        EXPECT_EQ(gSDK->GetParentObject(resource), root) << c.choice;
    }
    // One folder for both moves.
    KDObjectHandle folder = gSDK->GetNamedObject(TXString("Outlet Symbols"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(gSDK->GetParentObject(gSDK->GetNamedObject(TXString("B"))), folder);
  });
  // Each move is recorded as a move for undo, before and after: B and C.
  const auto movesAfter = moves();
  EXPECT_EQ(movesAfter.first - movesBefore.first, 2);
  EXPECT_EQ(movesAfter.second - movesBefore.second, 2);
}

// The call-back hears of each new choice while the content lives: the
// content keeps its own copy, so a host that keeps the content after the
// wrapper is gone still calls it.
TEST_F(ResourceContentSetUpTest, TheCallbackLastsAsLongAsTheContent) {
  WriteLibrary(287, {u"Gate", u"Globe"});
  int calls = 0;
  AsModule([&] {
    CResourceContent content;
    ASSERT_TRUE(content.InitForType(287));
    content.SetCallback([&] { ++calls; });
    DialogOwner owner{9};
    content.AttachToControl(owner, 4);
    // By name (the flag clear), the flag comes back telling whether an entry
    // had the name.
    bool found = false;
    EXPECT_TRUE(content.SelectByName(TXString("Globe"), found));
    EXPECT_TRUE(found);
    found = false;
    EXPECT_FALSE(content.SelectByName(TXString("Missing"), found));
    EXPECT_FALSE(found);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_NE(Run("resource-content dialog 9 4 Gate").find("chose Gate"), std::string::npos);
  EXPECT_EQ(calls, 2);
}

// A content keeps what the library folders hold for one user action (a
// tool's set-up asks for the count and every name): a library copied in or
// removed from outside the host shows from the next action on (a session
// line, a tool session), one the host writes at once.
TEST_F(ResourceContentSetUpTest, LibrariesChangedOutsideShowFromTheNextActionTheHostsOwnAtOnce) {
  namespace fs = std::filesystem;
  WriteLibrary(287, {u"Gate"});
  const fs::path folder = ydhost::StandardFolder(*host, 287, false, u"");
  const fs::path elsewhere = ydhost::Roots(*host).sandbox / "elsewhere.json";
  {
    ydhost::Document library;
    ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"Angle");
    library.NewObject(ydhost::kLocusNode, def.id);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(elsewhere, library, error)) << error;
  }
  using Names = std::vector<std::string>;
  std::unique_ptr<CResourceContent> content;
  AsModule([&] {
    content = std::make_unique<CResourceContent>();
    ASSERT_TRUE(content->Init(-1, 287, TXString(), TXString(), 0, false));
    EXPECT_EQ(Listed(*content), Names{"Gate"});
  });
  ASSERT_TRUE(content);
  // Copied in by another program: the same action still sees the folder as
  // it was.
  fs::copy_file(elsewhere, folder / "more.json");
  AsModule([&] { EXPECT_EQ(Listed(*content), Names{"Gate"}); });
  Run("resource-content");
  AsModule([&] { EXPECT_EQ(Listed(*content), (Names{"Angle", "Gate"})); });
  // Written by the host: at once, in the same action.
  WriteLibrary(287, {u"Gate", u"Hinge"});
  AsModule([&] { EXPECT_EQ(Listed(*content), (Names{"Angle", "Gate", "Hinge"})); });
  // Removed from outside; a tool session is the next action.
  fs::remove(folder / "more.json");
  AsModule([&] { EXPECT_EQ(Listed(*content), (Names{"Angle", "Gate", "Hinge"})); });
  ydhost::ToolSession& tool = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(tool.Begin(std::u16string(u"IrrigationValveTool")));
  tool.End();
  AsModule([&] {
    EXPECT_EQ(Listed(*content), (Names{"Gate", "Hinge"}));
    content.reset();
  });
}

}  // namespace
