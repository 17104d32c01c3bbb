// Networks stored as menu commands: the Convert to Menu Command item of a
// wrapper, the command library it writes, the menu's items rebuilt once per
// stored command, and a stored command run on the drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostFiling.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "YCOMPtr.h"
#include "threadle/ExtThreadleMenuDyn.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/CommandLibrary.h"
#include "threadle/data/HostQuery.h"
#include "HostServices.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/LibraryFiles.h"

using namespace Threadle;
using Data::CNodeDataAccessorContext;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

// The library's path as the file system spells it.
std::string LibraryPath() {
  std::string path = S(GetCommandLibraryPath());
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The number of rectangles on the drawing's layers.
int Rectangles() {
  int n = 0;
  gSDK->ForEachObject(
      6 | 32, [](KDObjectHandle h, CallBackBlock*, void* env) {
        if (gSDK->GetObjectType(h) == 3) ++*static_cast<int*>(env);
      },
      &n);
  return n;
}

}  // namespace

class MenuCommandTest : public ThreadleHostTest {
 protected:
  void SetUp() override {
    ThreadleHostTest::SetUp();
    std::filesystem::remove(LibraryPath());
  }
  Yardlow::Extension::IMenuEventSink* Sink() {
    auto& extensions = ydhost::Extensions::Of(*host);
    ydhost::Extensions::Entry* entry =
        extensions.FindByName(IID_ExtensionKindMenu, TXString("CExtThreadleMenuDyn").GetStdWString());
    if (!entry) return nullptr;
    menu = dynamic_cast<CExtThreadleMenuDyn*>(entry->extension);
    return dynamic_cast<Yardlow::Extension::IMenuEventSink*>(
        extensions.EventSink(*entry, IID_IMenuEventSink));
  }
  int32_t Send(int32_t code, int32_t item = -1) {
    Yardlow::Extension::MenuChunkInfo message(code, item);
    return Sink()->Event(&message);
  }
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    for (size_t i = 0; i < menu->GetItemCount(); ++i) out.push_back(S(menu->GetItemTitle(i)));
    return out;
  }
  std::string Setting() {
    TXString value;
    gSDK->GetSavedSetting(TXString("Threadle"), TXString("MenuCommandAdded"), value);
    return S(value);
  }
  // A wrapped number and rectangle, stored under the name.
  KDObjectHandle StoreCommand(const std::string& name, bool needSelection = false) {
    KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
    KDObjectHandle box = PlaceNode("box", 4000, 0, "Rectangle.py");
    YDFC::YDObjects::YDParametricObj(number).SetParamTextValue(TXString("NodeName"), TXString("Size"));
    YDFC::YDObjects::YDParametricObj(box).SetParamTextValue(TXString("NodeName"), TXString("Box"));
    KDObjectHandle wrapper = nullptr;
    {
      CNodeDataAccessorContext scope;
      Controller::ConnectPorts(number, 0, box, 0);
      wrapper = Controller::WrapNetwork(number, TXString("Frame"), TXString());
    }
    if (!wrapper) return nullptr;
    YDFC::YDObjects::YDParametricObj(wrapper).SetParamBool(TXString("NeedSelection"), needSelection);
    ydhost::Extensions::Of(*host).named["frame"] = wrapper;
    gSDK->DeselectAllObjects();
    sessionOutput.clear();
    Session("context-menu frame");
    const size_t at = sessionOutput.find("(ConvertToMenuCommand)");
    const size_t item = sessionOutput.rfind("menu item ", at);
    if (at == std::string::npos || item == std::string::npos) return nullptr;
    const std::string index = sessionOutput.substr(item + 10, sessionOutput.find(' ', item + 10) - item - 10);
    Session("dialog-script for ThreadleToCommand set 5 " + name + "; ok");
    Session("context-menu frame " + index);
    return wrapper;
  }
  CExtThreadleMenuDyn* menu = nullptr;
};

TEST_F(MenuCommandTest, WithoutALibraryTheMenuOffersTheDefaultItemOnly) {
  ASSERT_TRUE(Sink());
  EXPECT_EQ(Send(5), 0);
  EXPECT_EQ(Items(), std::vector<std::string>{"No Threadle Commands"});
  // An index past the last item has no title.
  EXPECT_EQ(S(menu->GetItemTitle(1)), "");
  EXPECT_EQ(S(menu->GetItemTitle(size_t(-1))), "");
  const int before = Rectangles();
  Session("menu CExtThreadleMenuDyn 1");
  EXPECT_EQ(Rectangles(), before);
  EXPECT_EQ(Send(7, 1), 3);  // enabled
}

TEST_F(MenuCommandTest, AStoredCommandIsListedOnceAndRuns) {
  ASSERT_TRUE(Sink());
  // The menu-command mark (property 127); the nodes drawn on the way mark
  // their port loci with properties of their own.
  size_t marks = 0;
  if (const auto* previous = host->SDK().Get<YDFC::SDKOps::SetObjectProperty>()) {
    auto before = *previous;
    host->SDK().On<YDFC::SDKOps::SetObjectProperty>(
        [before, &marks](KDObjectHandle h, int16_t property, const void* value) {
          if (property == 127) ++marks;
          return before(h, property, value);
        });
  }
  // The host hears of the filled definition by the index its name has.
  std::vector<std::pair<int32_t, int32_t>> touched;
  host->SDK().On<YDFC::SDKOps::TouchResourceIndex>([&touched](int32_t index) {
    int32_t named = -1;
    gSDK->GetIndexByName(TXString("FrameCmd"), named);
    touched.emplace_back(index, named);
  });
  const int rectangles = Rectangles();
  KDObjectHandle wrapper = StoreCommand("FrameCmd");
  ASSERT_TRUE(wrapper);
  TransformMatrix placed{};
  JD_GetEntityMatrix(gHostCallBack, wrapper, &placed);
  EXPECT_GT(placed.mat[3][0], 0);  // the wrapper stands at its network's centre
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_GT(touched[0].first, 0);
  EXPECT_EQ(touched[0].first, touched[0].second);
  // The rectangle that held the definition open is gone again: the stored
  // definition holds the node copy alone.
  EXPECT_EQ(Rectangles(), rectangles);
  {
    ydhost::Document stored;
    std::string error;
    ASSERT_TRUE(ydhost::LoadLibraryFile(LibraryPath(), stored, error)) << error;
    const ydhost::ObjectId definition = stored.FindNamed(u"FrameCmd");
    ASSERT_NE(definition, 0u);
    std::vector<int16_t> types;
    for (ydhost::ObjectId m : stored.ListOf(definition, ydhost::ListKind::Members))
      types.push_back(stored.Find(m)->type);
    EXPECT_EQ(types, std::vector<int16_t>{ydhost::kParametricNode});
    // The copy stands at the definition's origin.
    const ydhost::Object* copy = stored.Find(stored.ListOf(definition, ydhost::ListKind::Members).front());
    EXPECT_DOUBLE_EQ(copy->location.x, 0);
    EXPECT_DOUBLE_EQ(copy->location.y, 0);
    EXPECT_DOUBLE_EQ(copy->rotation, 0);
  }
  // Its definition was marked as a menu command's and the host told of the
  // stored command with the block "RcCh".
  EXPECT_EQ(marks, 1u);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), 1u);
  sessionOutput.clear();
  Session("tool-frames-log");
  EXPECT_NE(sessionOutput.find("request 5573 RcCh"), std::string::npos) << sessionOutput;
  ASSERT_TRUE(std::filesystem::exists(LibraryPath()));
  EXPECT_EQ(Setting(), "true");
  // The definition went into the library, not the drawing.
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("FrameCmd")), nullptr);
  Send(5);
  EXPECT_EQ(Items(), std::vector<std::string>{"FrameCmd"});
  EXPECT_EQ(Setting(), "false");
  // A second refresh does not read the library again.
  std::filesystem::remove(LibraryPath());
  Send(5);
  EXPECT_EQ(Items(), std::vector<std::string>{"FrameCmd"});
  Send(4);
  EXPECT_TRUE(Items().empty());
}

// The library is made as a new empty document saved under its path, also
// in a user tree that lacks the module's folder; the user's document is the
// active one again afterwards.
TEST_F(MenuCommandTest, TheLibraryIsMadeAsAnEmptyDocument) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  ASSERT_TRUE(number);
  auto file = [] {
    void* out = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(IID_IFileIdentifier, &out), 0);
    return static_cast<Yardlow::Filing::IFileIdentifier*>(out);
  };
  // The library lies below the user's standard folder 14.
  {
    YCOMPtr<Yardlow::Filing::IFolderIdentifier> data =
        QueryHost<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
    TXString expected;
    ASSERT_TRUE(data && data->SetBySpecifier(14, true, TXString()) == 0 && data->GetFullPath(expected) == 0);
    EXPECT_EQ(S(GetUserDataFolder()), S(expected));
  }
  const std::filesystem::path folder = std::filesystem::path(LibraryPath()).parent_path();
  std::filesystem::remove_all(folder);
  ASSERT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(CommandLibraryFileExists(file()));
  EXPECT_TRUE(CreateCommandLibraryFile(file()));
  ASSERT_TRUE(std::filesystem::exists(LibraryPath()));
  EXPECT_TRUE(CommandLibraryFileExists(file()));
  ydhost::Document stored;
  std::string error;
  ASSERT_TRUE(ydhost::LoadLibraryFile(LibraryPath(), stored, error)) << error;
  EXPECT_EQ(stored.FindNamed(u"number"), 0u);
  EXPECT_EQ(Labelled("number"), number);
  EXPECT_TRUE(IsNodeObject(number));

  // A new document the host cannot open leaves the user's document as it
  // is: it is neither saved as the library nor closed.
  std::filesystem::remove(LibraryPath());
  int saves = 0, closes = 0;
  host->SDK().On<YDFC::SDKOps::OpenDocumentPath>([](Yardlow::Filing::IFileIdentifier*, bool) { return false; });
  host->SDK().On<YDFC::SDKOps::SaveDocumentAs>([&saves](Yardlow::Filing::IFileIdentifier*) {
    ++saves;
    return true;
  });
  host->SDK().On<YDFC::SDKOps::CloseDocument>([&closes]() {
    ++closes;
    return true;
  });
  EXPECT_FALSE(CreateCommandLibraryFile(file()));
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(Labelled("number"), number);
}

TEST_F(MenuCommandTest, ChoosingTheCommandRunsItsProgramOnTheDrawing) {
  ASSERT_TRUE(Sink());
  ASSERT_TRUE(StoreCommand("FrameCmd"));
  Send(4);
  ASSERT_EQ(Items(), std::vector<std::string>{"FrameCmd"});
  const int before = Rectangles();
  const size_t depth = host->Doc().UndoDepth();
  // The item's name matched without case; the stored copy is gone after.
  Session("menu CExtThreadleMenuDyn 1");
  EXPECT_EQ(Rectangles(), before + 1);
  // The library's definition was loaded for the copy and taken back with
  // its event: the drawing keeps no definition of it, and the only undo
  // event left is the run's.
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("FrameCmd")), nullptr);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  sessionOutput.clear();
  Session("undo");
  EXPECT_EQ(Rectangles(), before);
}

// A stored command without a program runs nothing and leaves nothing behind:
// its copy, invisible and unselected, goes again.
TEST_F(MenuCommandTest, ACommandWithoutAProgramLeavesNoObjectBehind) {
  ASSERT_TRUE(Sink());
  // The program is taken off the stored copy as the definition is exported.
  const auto* previous = host->SDK().Get<YDFC::SDKOps::ExportResourceToFile_3>();
  ASSERT_TRUE(previous);
  auto exportTo = *previous;
  host->SDK().On<YDFC::SDKOps::ExportResourceToFile_3>(
      [exportTo](KDObjectHandle definition, const TXString& folder, Yardlow::Filing::IFileIdentifier* file,
                 Yardlow::ImportResourceCallback callBack, void* context) {
        for (KDObjectHandle m = gSDK->GetFirstMemberObject(definition); m; m = gSDK->GetNextObject(m))
          if (YDFC::YDObjects::YDParametricObj::IsParametricObject(m))
            YDFC::YDObjects::YDParametricObj(m).SetParamTextValue(TXString("menuScript"), TXString());
        return exportTo(definition, folder, file, callBack, context);
      });
  ASSERT_TRUE(StoreCommand("EmptyCmd"));
  Send(4);
  ASSERT_EQ(Items(), std::vector<std::string>{"EmptyCmd"});
  const size_t objects = host->Doc().Size();
  const int before = Rectangles();
  Session("menu CExtThreadleMenuDyn 1");
  EXPECT_EQ(Rectangles(), before);
  EXPECT_EQ(host->Doc().Size(), objects);
}

TEST_F(MenuCommandTest, ACommandThatNeedsASelectionDoesNotRunWithoutOne) {
  ASSERT_TRUE(Sink());
  ASSERT_TRUE(StoreCommand("PickCmd", true));
  Send(4);
  gSDK->DeselectAllObjects();
  const int before = Rectangles();
  // The refused command still opens and closes its named run event, empty.
  const size_t named = host->Log().Count("ISDK::NameUndoEvent");
  Session("menu CExtThreadleMenuDyn 1");
  EXPECT_EQ(Rectangles(), before);
  EXPECT_EQ(host->Log().Count("ISDK::NameUndoEvent"), named + 1);
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("select at least one object"), std::string::npos) << sessionOutput;
}
