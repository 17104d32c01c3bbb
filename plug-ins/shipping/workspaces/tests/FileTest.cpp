/*
 * Exercises workspace files from creation and opening through saving and closing, checking both
 * the returned result and the status kept by the file object. Two wrappers take the place of host
 * services: one makes a chosen identifier call fail, the other records folder requests, and both
 * forward to the real service. A test installs its wrapper with AddService, lets the file objects
 * go out of scope, then puts the real service back before the wrapper itself dies. The remaining
 * tests work directly on files in the fixture's folders and look at the disk to confirm what was
 * written.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "IIdentifierService.h"
#include "WorkspacesFixture.h"

namespace {
// The rectangle deliberately has only its two coordinates, which lets the lifecycle test read a
// partly filled one. The text starts right after the opening parenthesis because an XML
// declaration must be the very first thing in a document.
const char* kSmall = R"(<?xml version="1.0" encoding="UTF-8"?>
<Small.ydw><Version>3</Version><ApplicationOrMonitorRect><Ycoord>5</Ycoord><Xcoord>6</Xcoord></ApplicationOrMonitorRect></Small.ydw>
)";

// The host's identifier service failing for one palette name.
class RefusingIdentifiers final : public IIdentifierService {
 public:
  // The real service is borrowed, not owned: the test that queried it must keep its reference for
  // as long as this wrapper is in use.
  RefusingIdentifiers(IIdentifierService* real, const char* refused) : fReal(real), fRefused(refused) {}
  // The wrapper lives on the test's stack, so counting is left out and the constant 1 keeps a
  // caller from ever seeing the last reference go.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  uint32_t TranslateItemName(TXString& name) override { return fReal->TranslateItemName(name); }
  // Fails with 7 only when both the kind is a palette and the name matches; the same name asked
  // for under another kind gets the real result.
  uint32_t GetItemIdentifier(int32_t kind, const TXString& name, TXString& id) override {
    uint32_t r = fReal->GetItemIdentifier(kind, name, id);
    // The identifier is left in place: a caller that ignores the failure
    // goes on with it.
    return kind == kWorkspaceItemPalette && name.GetStdString() == fRefused ? 7 : r;
  }
  uint32_t GetItemTitle(const TXString& id, TXString& title) override { return fReal->GetItemTitle(id, title); }
  // The reserved word ToStoredName in place of a palette name makes this conversion fail with 9.
  // The name has already been converted by then, so only the result tells the caller of the
  // failure.
  uint32_t ToStoredName(TXString& name) override {
    uint32_t r = fReal->ToStoredName(name);
    return fRefused == "ToStoredName" ? 9 : r;
  }
  uint32_t FromStoredName(TXString& name) override { return fReal->FromStoredName(name); }
  uint32_t GetExcludedExtensionCount(int64_t& count) override { return fReal->GetExcludedExtensionCount(count); }
  uint32_t GetExcludedExtension(int64_t i, SExcludedExtension& e) override { return fReal->GetExcludedExtension(i, e); }
  uint32_t Register(const int64_t* v, const YDIID* c, int32_t a, int32_t b, int32_t d) override {
    return fReal->Register(v, c, a, b, d);
  }
  uint32_t RunCheck(int64_t* value) override { return fReal->RunCheck(value); }

 private:
  IIdentifierService* fReal;
  // Held as a std::string so that the comparisons above compare characters; two plain char
  // pointers would be compared by address.
  std::string fRefused;
};

// The host's folder service, noting what a workspace file asks of it.
class RecordingFolders final : public Yardlow::Filing::IApplicationFolders {
 public:
  using YDError = Yardlow::Filing::YDError;
  using IFolderIdentifier = Yardlow::Filing::IFolderIdentifier;
  using IFileIdentifier = Yardlow::Filing::IFileIdentifier;
  // Four of the methods note their name and number in calls before forwarding, so a request that
  // then fails is recorded too. The others are passed on silently and cannot be checked through
  // the list.
  explicit RecordingFolders(IApplicationFolders* real) : fReal(real) {}
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  YDError GetFolderName(int32_t spec, TXString& out) override { return fReal->GetFolderName(spec, out); }
  YDError EnumerateFolder(int32_t spec, const TXString& sub, bool flag,
                          Yardlow::Filing::IFolderContentListener* listener) override {
    return fReal->EnumerateFolder(spec, sub, flag, listener);
  }
  YDError GetStandardFolderInUserRoot(int32_t spec, IFolderIdentifier* inOut) override {
    calls.push_back("GetStandardFolderInUserRoot " + std::to_string(spec));
    return fReal->GetStandardFolderInUserRoot(spec, inOut);
  }
  YDError GetStandardFolderInApplicationRoot(int32_t spec, IFolderIdentifier* inOut) override {
    calls.push_back("GetStandardFolderInApplicationRoot " + std::to_string(spec));
    return fReal->GetStandardFolderInApplicationRoot(spec, inOut);
  }
  YDError GetApplicationFolder(IFolderIdentifier* inOut) override { return fReal->GetApplicationFolder(inOut); }
  YDError GetUserFolder(IFolderIdentifier* inOut) override { return fReal->GetUserFolder(inOut); }
  YDError GetWorkgroupFolderCount(int32_t& count) override { return fReal->GetWorkgroupFolderCount(count); }
  YDError GetWorkgroupFolder(int32_t n, IFolderIdentifier* inOut) override { return fReal->GetWorkgroupFolder(n, inOut); }
  YDError GetStandardFolderFile(int32_t location, const TXString& name, IFileIdentifier** out) override {
    // The recorded text differs from the method's name; expectations have to be written with
    // GetFileInLocation.
    calls.push_back("GetFileInLocation " + std::to_string(location));
    return fReal->GetStandardFolderFile(location, name, out);
  }
  YDError NotifyNewFileInLocation(int32_t location) override {
    calls.push_back("NotifyNewFileInLocation " + std::to_string(location));
    return fReal->NotifyNewFileInLocation(location);
  }

  // Keeps the requests in the order they arrive. Tests compare the whole list, so an extra request
  // fails as surely as a missing one, and they clear it before each step they want to see alone.
  std::vector<std::string> calls;

 private:
  IApplicationFolders* fReal;
};
}  // namespace

// Only the constraints and working-plane palettes need their identifier
// when they are added; a palette that is fetched afterwards to be set (or
// only fetched) asks for it again, and a failing fetch ends the creation
// as well. A failure that ends it leaves the file closed; so does a failing
// conversion of the name to its stored form.
TEST_F(WorkspacesTest, CreateNewEndsAtTheFirstFailingStep) {
  // Each row names the one call that fails, the result CreateNew must pass on unchanged, and
  // whether the file ends up open. Message is the exception: its identifier is refused with 7, yet
  // creation returns 0 and the file is open.
  const struct {
    const char* refused;
    WSResult result;
    bool open;
  } rows[] = {{"Attributes", 7, false},   {"Object_Info", 7, false},       {"Message", 0, true},
              {"Navigation", 7, false},   {"Visualization", 7, false},     {"Resource_Manager", 7, false},
              {"Constraints", 7, false},  {"Working_Plane", 7, false},     {"ToStoredName", 9, false}};
  void* raw = nullptr;
  ASSERT_EQ(host->Query(IID_IIdentifierService, &raw), 0);
  // The void pointer is first turned back into IYDUnknown and only then cast down, because a void
  // pointer may only be converted back to the type it was made from.
  auto* real = static_cast<IIdentifierService*>(static_cast<IYDUnknown*>(raw));
  for (const auto& row : rows) {
    RefusingIdentifiers refusing(real, row.refused);
    host->AddService(IID_IIdentifierService, &refusing);
    {
      // The inner block ends the file object's life before the real service returns and the
      // wrapper is destroyed at the end of the pass.
      Ref<IWorkspaceFile> file;
      NewFile(file);
      EXPECT_EQ(file->CreateNew(TXString(std::string(row.refused) + ".ydw")), row.result) << row.refused;
      // Starts as the opposite of the expected answer, so an IsOpen that wrote nothing would fail
      // the check.
      bool open = !row.open;
      file->IsOpen(open);
      EXPECT_EQ(open, row.open) << row.refused;
    }
    // Must happen in each pass, otherwise the host would keep a pointer to a wrapper that no
    // longer exists.
    host->AddService(IID_IIdentifierService, real);
  }
  // Gives back the reference obtained from Query.
  real->Release();
}

TEST_F(WorkspacesTest, CreateNewBuildsTheStartingDocument) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_TRUE(file);
  // Starts as true so that the false below has to come from the call. The outputs further down are
  // preset in the same way, with -1 or another value that differs from the expected one.
  bool open = true;
  EXPECT_EQ(file->IsOpen(open), 0u);
  EXPECT_FALSE(open);
  ASSERT_EQ(file->CreateNew(TXString("My Space.ydw")), 0u);
  file->IsOpen(open);
  EXPECT_TRUE(open);
  int32_t version = 0;
  EXPECT_EQ(file->GetVersion(version), 0u);
  EXPECT_EQ(version, 4);
  int16_t y = -1, x = -1, w = -1, h = -1;
  EXPECT_EQ(file->GetApplicationOrMonitorRect(y, x, w, h), 0u);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // Every built-in palette and both context menus are there.
  Ref<IWorkspaceAttributesPalette> attributes;
  Ref<IWorkspaceSizeablePalette> constraints, message, plane;
  Ref<IWorkspaceObjectInfoPalette> info;
  Ref<IWorkspaceNavigationPalette> nav;
  Ref<IWorkspaceVisualizationPalette> vis;
  Ref<IWorkspaceResourceManagerPalette> rm;
  Ref<IWorkspaceMenu> doc, obj;
  EXPECT_EQ(file->GetAttributesPalette(&attributes), 0u);
  EXPECT_EQ(file->GetConstraintsPalette(&constraints), 0u);
  EXPECT_EQ(file->GetMessagePalette(&message), 0u);
  EXPECT_EQ(file->GetWorkingPlanePalette(&plane), 0u);
  EXPECT_EQ(file->GetObjectInfoPalette(&info), 0u);
  EXPECT_EQ(file->GetNavigationPalette(&nav), 0u);
  EXPECT_EQ(file->GetVisualizationPalette(&vis), 0u);
  EXPECT_EQ(file->GetResourceManagerPalette(&rm), 0u);
  EXPECT_EQ(file->GetDocumentContextMenu(&doc), 0u);
  EXPECT_EQ(file->GetObjectContextMenu(&obj), 0u);
  bool zoom = false;
  EXPECT_EQ(attributes->GetZoomState(zoom), 0u);
  EXPECT_TRUE(zoom);
  int16_t offset = 0, width = 0, height = 0;
  EXPECT_EQ(info->GetSeparatorOneOffset(offset), 0u);
  EXPECT_EQ(offset, 25);
  // The object-info, navigation and visualization palettes start on their first panel.
  int16_t panel = -1;
  EXPECT_EQ(info->GetActivePanel(panel), 0u);
  EXPECT_EQ(panel, 0);
  // Reset before each palette: the check before it left 0 in panel, and a getter that wrote
  // nothing would otherwise pass.
  panel = -1;
  EXPECT_EQ(nav->GetActivePanel(panel), 0u);
  EXPECT_EQ(panel, 0);
  panel = -1;
  EXPECT_EQ(vis->GetActivePanel(panel), 0u);
  EXPECT_EQ(panel, 0);
  EXPECT_EQ(plane->GetSize(width, height), 0u);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 200);
  // Nothing is on disk before Save; Save with an empty name writes it and
  // tells the folder service once.
  EXPECT_FALSE(std::filesystem::exists(UserFolder() / "My Space.ydw"));
  // An empty name means the name given to CreateNew, here My Space.ydw.
  EXPECT_EQ(file->Save(TXString()), 0u);
  EXPECT_TRUE(std::filesystem::exists(UserFolder() / "My Space.ydw"));
  EXPECT_EQ(host->Log().Count("NewFileInLocation 4"), 1u);
  EXPECT_EQ(file->Save(TXString()), 0u);
  // The log accumulates, so a count still at 1 after the second Save shows that writing over an
  // existing file sends no further notice.
  EXPECT_EQ(host->Log().Count("NewFileInLocation 4"), 1u);
  // Creating over the open document changes nothing, status untouched.
  EXPECT_EQ(file->CreateNew(TXString("Other.ydw")), 1u);
  EXPECT_EQ(StatusOf(file.p), 0);
  // The root element carries the stored form of the name.
  std::ifstream in(UserFolder() / "My Space.ydw");
  // The extra parentheses around the first iterator keep the compiler from reading this line as
  // the declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An XML element name cannot contain a space, so the stored form writes the character, code 20
  // in hexadecimal, as _x20.
  EXPECT_NE(text.find("<My_x20Space.ydw>"), std::string::npos);
}

// Three separate file objects go through the cases in turn: creating over an existing file, the
// life of an opened one, and opening a file that is not there. Small.ydw has to be on disk first,
// as the first two blocks depend on it.
TEST_F(WorkspacesTest, FileLifecycleCases) {
  WriteUserFile("Small.ydw", kSmall);
  {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    EXPECT_EQ(file->CreateNew(TXString("Small.ydw")), 1u);
    EXPECT_EQ(StatusOf(file.p), 5);
    bool open = true;
    file->IsOpen(open);
    EXPECT_FALSE(open);
    int32_t v = 0;
    // A closed file refuses to be read with status 3, which also replaces the 5 left by the failed
    // creation.
    EXPECT_EQ(file->GetVersion(v), 1u);
    EXPECT_EQ(StatusOf(file.p), 3);
  }
  {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    ASSERT_EQ(file->Open(TXString("Small.ydw"), 0), 0u);
    // Opening the name that is already open succeeds again, whereas another name is refused with
    // status 4 until the file is closed.
    EXPECT_EQ(file->Open(TXString("Small.ydw"), 0), 0u);
    EXPECT_EQ(file->Open(TXString("Other.ydw"), 0), 1u);
    EXPECT_EQ(StatusOf(file.p), 4);
    int16_t y = 9, x = 9, w = 9, h = 9;
    // A partial read: the result is 105 and the status 10, but the outputs are still written. The
    // coordinates found in the file arrive as 5 and 6, and the absent width and height become 0
    // instead of keeping the preset 9.
    EXPECT_EQ(file->GetApplicationOrMonitorRect(y, x, w, h), 105u);
    EXPECT_EQ(StatusOf(file.p), 10);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Filled beforehand to show that the getter empties its output when it answers 0 here.
    TXString data("junk");
    EXPECT_EQ(file->GetWindowsOSData(data), 0u);
    EXPECT_TRUE(data.IsEmpty());
    // A new name writes that file and tells the folder service once.
    EXPECT_EQ(file->Save(TXString("Copy.ydw")), 0u);
    // The copy exists by now, so this Save writes without a second notice and the count below
    // stays at 1.
    EXPECT_EQ(file->Save(TXString("Copy.ydw")), 0u);
    EXPECT_EQ(host->Log().Count("NewFileInLocation 4"), 1u);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "Copy.ydw"));
    EXPECT_EQ(file->Close(), 0u);
    EXPECT_EQ(file->Close(), 1u);
    EXPECT_EQ(StatusOf(file.p), 3);
  }
  {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    EXPECT_EQ(file->Open(TXString("Missing.ydw"), 0), 1u);
    EXPECT_EQ(StatusOf(file.p), 6);
  }
}

TEST_F(WorkspacesTest, WriteProtectedFileOpensOnlyForReading) {
  WriteUserFile("Locked.ydw", kSmall);
  ::chmod((UserFolder() / "Locked.ydw").c_str(), 0444);
  // On the read-only file only mode 0 succeeds; modes 1, 2 and 3 are each refused with status 8.
  const struct {
    int32_t mode;
    WSResult result;
    int32_t status;
  } rows[] = {{0, 0, 0}, {1, 1, 8}, {2, 1, 8}, {3, 1, 8}};
  for (const auto& row : rows) {
    // A fresh object for each mode is needed because mode 0 leaves its file open, and opening the
    // same name on an open object answers 0.
    Ref<IWorkspaceFile> file;
    NewFile(file);
    EXPECT_EQ(file->Open(TXString("Locked.ydw"), row.mode), row.result) << row.mode;
    EXPECT_EQ(StatusOf(file.p), row.status) << row.mode;
  }
  ::chmod((UserFolder() / "Locked.ydw").c_str(), 0644);
}

TEST_F(WorkspacesTest, NamesThatLeaveTheWorkspaceFolderAreRefused) {
  // Covers both kinds of slash, a drive prefix and a bare parent reference. A refused CreateNew
  // leaves the object closed, so the Open after it is judged on the name as well and not turned
  // down for an open file.
  for (const char* name : {"../evil.ydw", "sub/evil.ydw", "sub\\evil.ydw", "C:evil.ydw", ".."}) {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    EXPECT_EQ(file->CreateNew(TXString(name)), 1u) << name;
    EXPECT_EQ(StatusOf(file.p), 6) << name;
    EXPECT_EQ(file->Open(TXString(name), 0), 1u) << name;
    EXPECT_EQ(StatusOf(file.p), 6) << name;
  }
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_EQ(file->CreateNew(TXString("Fine.ydw")), 0u);
  // Save checks a new name by the same rule, even though the file object itself is open and valid.
  EXPECT_EQ(file->Save(TXString("../evil.ydw")), 1u);
  EXPECT_EQ(StatusOf(file.p), 6);
  EXPECT_FALSE(std::filesystem::exists(root / "User" / "evil.ydw"));
  // Dots inside a name lead nowhere: such files are made, saved and opened.
  for (const char* name : {"Plan..ydw", "v1..2.ydw", "...ydw"}) {
    Ref<IWorkspaceFile> made;
    NewFile(made);
    EXPECT_EQ(made->CreateNew(TXString(name)), 0u) << name;
    EXPECT_EQ(made->Save(TXString()), 0u) << name;
    // The object bound to Fine.ydw saves under the name too, over the file just written by made,
    // so both ways of saving accept these dots.
    EXPECT_EQ(file->Save(TXString(name)), 0u) << name;
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / name)) << name;
    Ref<IWorkspaceFile> opened;
    NewFile(opened);
    EXPECT_EQ(opened->Open(TXString(name), 0), 0u) << name;
  }
}

TEST_F(WorkspacesTest, EmptyNameOpensTheDefaultWorkspace) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  // Fatal on failure, since the version and the second Open below only make sense on an open file.
  ASSERT_EQ(file->Open(TXString(), 1), 0u);
  int32_t version = 0;
  EXPECT_EQ(file->GetVersion(version), 0u);
  EXPECT_EQ(version, 4);
  // A second empty-name open: the open file's name is not empty.
  EXPECT_EQ(file->Open(TXString(), 0), 1u);
  EXPECT_EQ(StatusOf(file.p), 4);
  EXPECT_TRUE(std::filesystem::exists(root / "Application" / "Default.ydw"));
}

// A new workspace is made in the user's copy of the standard workspaces
// folder (kind 4), and a copy saved under another name is a file of that
// folder named by an identity of its own; the file object stays bound to the
// file it was made for. Only opening looks files up by location.
TEST_F(WorkspacesTest, NewAndCopiedFilesLieInTheStandardWorkspacesFolder) {
  void* raw = nullptr;
  ASSERT_EQ(host->Query(IID_IApplicationFolders, &raw), 0);
  auto* real = static_cast<Yardlow::Filing::IApplicationFolders*>(static_cast<IYDUnknown*>(raw));
  RecordingFolders recording(real);
  // From here on new requests for the folder service reach the recorder, so it has to be installed
  // before the file object is used.
  host->AddService(IID_IApplicationFolders, &recording);
  {
    Ref<IWorkspaceFile> file;
    NewFile(file);
    ASSERT_EQ(file->CreateNew(TXString("Fresh.ydw")), 0u);
    EXPECT_EQ(recording.calls, std::vector<std::string>{"GetStandardFolderInUserRoot 4"});
    recording.calls.clear();
    ASSERT_EQ(file->Save(TXString("Fresh Copy.ydw")), 0u);
    // The list was cleared after creation, so this shows that saving a copy asks for no folder
    // again and only reports the new file.
    EXPECT_EQ(recording.calls, std::vector<std::string>{"NotifyNewFileInLocation 4"});
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "Fresh Copy.ydw"));
    // Creation alone wrote nothing and the copy went elsewhere, so Fresh.ydw is still absent. The
    // Save with an empty name below then writes it, which proves that the object kept its first
    // name.
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Fresh.ydw"));
    ASSERT_EQ(file->Save(TXString()), 0u);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "Fresh.ydw"));
    recording.calls.clear();
    // Close has to come first, because an open object refuses to open another name.
    EXPECT_EQ(file->Close(), 0u);
    ASSERT_EQ(file->Open(TXString("Fresh Copy.ydw"), 0), 0u);
    EXPECT_EQ(recording.calls, std::vector<std::string>{"GetFileInLocation 4"});
  }
  // Restored while recording is still alive and after the file object is gone, so nothing is left
  // pointing at the recorder when it is destroyed.
  host->AddService(IID_IApplicationFolders, real);
  real->Release();
}
