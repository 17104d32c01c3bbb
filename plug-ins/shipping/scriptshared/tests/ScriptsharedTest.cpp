// scriptshared loaded by the host stand-in: the 64 rows it hands the host,
// and each of its eighteen routines on objects (where they land), files,
// folders and the host's choosers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <vector>

#include "HostFiling.h"
#include "YCOMPtr.h"
#include "HostRoutines.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/KxGeometryObjects.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace {

namespace fs = std::filesystem;
using namespace YDFC::ExtensionSupport;
using ydhost::Document;
using ydhost::Object;

// Gives each test a host with the module loaded and an empty scratch folder, plus helpers that
// call a script function by name and look at the resulting objects directly in the document.
class ScriptsharedTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    Run("load scriptshared\ncreate-each");
    // The process id keeps test processes running at the same time apart; clearing the folder
    // first removes what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("scriptshared-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The session is taken down before the scratch folder is deleted from under it.
    ToolSessionTest::TearDown();
    fs::remove_all(dir);
  }
  // The table of a call: records set by the test before Call.
  struct Table {
    YDPluginLibraryArgTable t;
    // Gives the raw record, for setting a type or handle by hand or reading an answer; Arg wraps
    // the same record in the typed setters.
    PluginLibraryValueRecord& operator[](int k) { return static_cast<PluginLibraryValueRecord*>(t.GetData())[k]; }
    // The result record follows the arguments, at index 11.
    PluginLibraryValueRecord& Result() { return (*this)[11]; }
    YDPluginLibraryArgument Arg(int k) { return YDPluginLibraryArgument(&(*this)[k]); }
  };
  void Call(const char* name, Table& table) {
    ydhost::ModuleScope asHost(host, nullptr);
    // Widens character by character, which is right for plain ASCII function names.
    std::u16string wide(name, name + std::strlen(name));
    // A fatal assertion leaves only this helper, not the test that called it, so the test goes on
    // to its own checks after a failed call.
    ASSERT_TRUE(ydhost::Extensions::Of(host).CallFunction(wide, table.t.GetData())) << name;
  }
  KDObjectHandle Named(const std::string& label) {
    std::string out = Run("");
    (void)out;
    ydhost::ObjectId id = host.Doc().FindNamed(std::u16string(label.begin(), label.end()));
    return id ? Document::HandleOf(id) : nullptr;
  }
  // The last object placed in the active layer.
  KDObjectHandle Last() {
    // The newest member is at the back of the list, so this must be called before anything else is
    // placed in the layer.
    auto ids = host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members);
    return ids.empty() ? nullptr : Document::HandleOf(ids.back());
  }
  // Returns a reference to the live object, not a snapshot, so values read through it follow later
  // calls. The handle must name an existing object.
  const Object& O(KDObjectHandle h) { return *host.Doc().Get(h); }
  static TXString T(const std::string& s) { return TXString(s); }
  static std::string S(const TXString& t) { return t.GetStdString(); }

  fs::path dir;
};

TEST_F(ScriptsharedTest, HandsTheHostSixtyFourNamedValues) {
  const std::string out = Run("object-type-values");
  EXPECT_NE(out.find("64 object type values"), std::string::npos) << out;
  EXPECT_NE(out.find("  Base Cabinet 170\n"), std::string::npos);
  EXPECT_NE(out.find("  Script Node 1000\n"), std::string::npos);
  EXPECT_NE(out.find("  Lighting Device 131242\n"), std::string::npos);
  // Every row names an object, no name twice.
  std::istringstream rows(out);
  std::string line;
  // Drops the heading, leaving only rows for the loop.
  std::getline(rows, line);
  std::set<std::string> names;
  while (std::getline(rows, line)) {
    // Names contain spaces, so the number is split off at the last one. In "  Base Cabinet 170"
    // that is position 14, and 12 characters from position 2 give "Base Cabinet".
    const auto last = line.rfind(' ');
    ASSERT_GT(last, 2u) << line;
    // insert reports false in second for a name already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(line.substr(2, last - 2)).second) << line;
  }
  EXPECT_EQ(names.size(), 64u);
}

TEST_F(ScriptsharedTest, CallBackInvalidationAndTheToolMessage) {
  Table off;
  off.Arg(0).SetBool(false);
  Call("SetCallBackInval", off);
  Table get;
  get.Result().type = kArgBool;
  // The same table is used again after switching back on, so the second answer must overwrite the
  // first.
  Call("GetCallBackInval", get);
  EXPECT_FALSE(get.Result().value.boolean);
  Table on;
  on.Arg(0).SetBool(true);
  Call("SetCallBackInval", on);
  Call("GetCallBackInval", get);
  EXPECT_TRUE(get.Result().value.boolean);
  EXPECT_EQ(get.Result().type, kArgBool);

  Table mode;
  mode.Arg(0).SetString(T("Click the second corner"));
  Call("SetModeString", mode);
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ToolMessage()), "Click the second corner");
}

TEST_F(ScriptsharedTest, DeleteWallPeakCountsPeaksFromOne) {
  struct Case {
    int16_t index;
    std::vector<double> left;  // offsets of the peaks that stay
  };
  // The peaks stand at 30, 60 and 80. Numbers 1 to 3 each remove one of them, while 0, -1 and 4
  // match no peak and leave all three.
  for (const Case& c : {Case{1, {60, 80}}, Case{2, {30, 80}}, Case{3, {30, 60}}, Case{0, {30, 60, 80}},
                        Case{-1, {30, 60, 80}}, Case{4, {30, 60, 80}}}) {
    SCOPED_TRACE(c.index);
    // Adding 2 gives each wall a name of its own without a minus sign: -1 becomes w1 and 4 becomes
    // w6.
    Run("wall w" + std::to_string(c.index + 2) + " 0 0 100 0 peak top 30 300 peak bottom 60 -10 peak top 80 320");
    KDObjectHandle wall = Last();
    Table t;
    t[0].type = kArgHandle;
    t[0].value.handle = wall;
    t.Arg(1).SetShort(c.index);
    Call("DeleteWallPeak", t);
    // Collects the offsets of kind 3 breaks in the wall's own order, the order in which the
    // expected lists are written.
    std::vector<double> offsets;
    for (const auto& b : O(wall).wall->breaks)
      if (b.kind == 3) offsets.push_back(b.offset);
    EXPECT_EQ(offsets, c.left);
    // One undo step brings the peak back.
    if (c.left.size() == 2) {
      // Reached only when a peak was deleted. A single undo must restore all three, which shows
      // that the routine's changes form one undo event.
      Run("undo");
      size_t peaks = 0;
      for (const auto& b : O(wall).wall->breaks) peaks += b.kind == 3;
      EXPECT_EQ(peaks, 3u);
    }
  }
  // A handle that is not a wall: nothing changes.
  Run("rect r 0 0 10 10");
  Table t;
  // The type tag is left unset because the routine reads the handle straight from the record.
  t[0].value.handle = Last();
  t.Arg(1).SetShort(1);
  const size_t before = host.Doc().Size();
  Call("DeleteWallPeak", t);
  EXPECT_EQ(host.Doc().Size(), before);
}

TEST_F(ScriptsharedTest, PolygonsOpenAndClose) {
  Run("poly p 0 0 10 0 10 10");
  KDObjectHandle p = Last();
  Table set;
  set[0].value.handle = p;
  // Opens the polygon first and closes it again below, so both values are seen to take effect.
  set.Arg(1).SetBool(false);
  Call("SetPolyClosed", set);
  Table is;
  is[0].value.handle = p;
  is.Result().type = kArgBool;
  Call("IsPolyClosed", is);
  EXPECT_FALSE(is.Result().value.boolean);
  set.Arg(1).SetBool(true);
  Call("SetPolyClosed", set);
  Call("IsPolyClosed", is);
  EXPECT_TRUE(is.Result().value.boolean);
  Table none;
  none.Result().type = kArgBool;
  // Preset to true, so that the false expected below can only come from the routine answering for
  // a null handle.
  none.Result().value.boolean = true;
  Call("IsPolyClosed", none);
  EXPECT_FALSE(none.Result().value.boolean);
}

TEST_F(ScriptsharedTest, SavesToAPathAndReportsTheDocumentPath) {
  Table path;
  path.Result().type = kArgText;
  Call("GetFPathName", path);
  EXPECT_EQ(S(path.Result().text), "");  // untitled
  const fs::path file = dir / "saved.ydlib";
  Table save;
  save.Arg(0).SetText(T(file.string()));
  Call("SaveActiveDocument", save);
  // The test sets no result type beforehand; the routine has to mark the record as a short itself.
  EXPECT_EQ(save.Result().type, kArgShort);
  EXPECT_EQ(save.Result().value.shortValue, 0);
  EXPECT_TRUE(fs::is_regular_file(file));
  Call("GetFPathName", path);
  EXPECT_EQ(S(path.Result().text), file.string());
  Table bad;
  // The parent folder does not exist, so the save must fail. Any non-zero status is accepted.
  bad.Arg(0).SetText(T((dir / "missing" / "x.ydlib").string()));
  Call("SaveActiveDocument", bad);
  EXPECT_NE(bad.Result().value.shortValue, 0);
}

TEST_F(ScriptsharedTest, CreatesOneFolderAtATime) {
  Table t;
  t.Arg(0).SetText(T((dir / "new").string()));
  Call("CreateFolder", t);
  EXPECT_TRUE(t.Result().value.boolean);
  EXPECT_TRUE(fs::is_directory(dir / "new"));
  Call("CreateFolder", t);  // exists
  EXPECT_FALSE(t.Result().value.boolean);
  Table nested;
  // Neither "a" nor "b" exists. The call must fail without leaving "a" behind as a half-made path.
  nested.Arg(0).SetText(T((dir / "a" / "b").string()));
  Call("CreateFolder", nested);
  EXPECT_FALSE(nested.Result().value.boolean);
  EXPECT_FALSE(fs::exists(dir / "a"));
}

// Every entry the listing gives counts: the folder itself and its parent
// (".", "..") first, then files and folders by name.
TEST_F(ScriptsharedTest, GetFilesInFolderNumbersEntriesByName) {
  // Created out of alphabetical order, so that the expected numbering comes from sorting and not
  // from the order of creation.
  for (const char* name : {"b.txt", "a.txt", "c.txt"}) std::ofstream(dir / name) << "x";
  fs::create_directory(dir / "d");
  fs::create_directory(dir / "empty");
  struct Case {
    std::string folder;
    int32_t n;
    std::string name;
  };
  const std::string d = dir.string();
  // The folder lists seven entries: ".", "..", a.txt, b.txt, c.txt, d and empty. So 5 is c.txt, 7
  // is empty and 8 is past the end. The pattern forms must number the same way as the bare path,
  // and a missing folder gives empty text instead of an error.
  for (const Case& c : {Case{d, 1, "."}, Case{d + "\\*.*", 1, "."}, Case{d, 2, ".."}, Case{d, 3, "a.txt"},
                        Case{d + "\\*.*", 3, "a.txt"}, Case{d, 5, "c.txt"}, Case{d, 6, "d"}, Case{d, 7, "empty"},
                        Case{d, 8, ""}, Case{d, 0, ""}, Case{d, -2, ""}, Case{d + "/nothing", 1, ""},
                        Case{d + "/empty", 2, ".."}, Case{d + "/empty", 3, ""}}) {
    SCOPED_TRACE(c.folder + " " + std::to_string(c.n));
    Table t;
    t.Arg(0).SetText(T(c.folder));
    t.Arg(1).SetLong(c.n);
    t.Result().type = kArgText;
    Call("GetFilesInFolder", t);
    EXPECT_EQ(S(t.Result().text), c.name);
  }
}

TEST_F(ScriptsharedTest, FileAndFolderChoosers) {
  std::ofstream(dir / "plan.txt") << "x";
  // Cancelled: false and no name.
  Run("choose-file cancel");
  Table open;
  open.Arg(0).SetText(T("Pick a plan"));
  open.Arg(1).SetText(T(dir.string()));
  open.Arg(2).SetText(T("txt"));
  // The table serves the cancelled call and the confirmed one, so the second must replace both the
  // false and the empty name.
  open[3].type = kArgTextOut;
  Call("GetFileN", open);
  EXPECT_FALSE(open.Result().value.boolean);
  EXPECT_EQ(S(open[3].text), "");
  Run("choose-file " + (dir / "plan.txt").string());
  Call("GetFileN", open);
  EXPECT_TRUE(open.Result().value.boolean);
  EXPECT_EQ(S(open[3].text), (dir / "plan.txt").string());
  const auto& runs = ydhost::ChooserRuns(host);
  // Both the cancelled and the confirmed run are recorded. The fatal check guards the indexing of
  // runs[1] below.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(runs[1].title), "Pick a plan");
  // The expected path is canonical because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(runs[1].defaultFolder, fs::weakly_canonical(dir));
  ASSERT_EQ(runs[1].filters.size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(runs[1].filters[0].first), "txt");
  EXPECT_EQ(ydhost::ToUtf8(runs[1].filters[0].second), "txt");

  // A default folder that is no path on disk lies under the base folder.
  Run("choose-file cancel");
  Table relative;
  // Title and mask stay empty; only the default folder matters here.
  relative.Arg(1).SetText(T("Plans"));
  Call("GetFileN", relative);
  const fs::path start = ydhost::ChooserRuns(host).back().defaultFolder;
  // Only the last component is compared, since what comes before it depends on the host's base
  // folder.
  EXPECT_EQ(start.filename(), "Plans");

  Run("choose-file " + dir.string());
  Table folder;
  folder.Arg(0).SetString(T("Where to?"));
  folder[1].type = kArgTextOut;
  Call("GetFolder", folder);
  EXPECT_EQ(folder.Result().value.shortValue, 0);
  // equivalent compares the folders themselves, so a different spelling of the same path passes.
  EXPECT_TRUE(fs::equivalent(fs::path(S(folder[1].text)), dir)) << S(folder[1].text);
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ChooserRuns(host).back().prompt), "Where to?");
  Run("choose-file cancel");
  // Slot 1 still holds the folder picked before. It now acts as the start folder, and the cancel
  // must then empty it.
  Call("GetFolder", folder);
  EXPECT_EQ(folder.Result().value.shortValue, -1);
  EXPECT_EQ(S(folder[1].text), "");
}

TEST_F(ScriptsharedTest, HScale2DScalesAboutTheCentreAndKeepsSelectionAndVisibility) {
  Run("rect r 10 10 20 30");
  KDObjectHandle r = Last();
  Table t;
  t[0].value.handle = r;
  t.Arg(1).SetReal(10);
  t.Arg(2).SetReal(10);
  t.Arg(3).SetReal(2);
  t.Arg(4).SetReal(0.5);
  t.Arg(5).SetBool(false);
  Call("HScale2D", t);
  // Scaled about (10,10) by 2 and 0.5: right is 10 + (20 - 10) * 2 = 30 and top is 10 + (30 - 10)
  // * 0.5 = 20, while left and bottom lie on the centre and stay at 10.
  const WorldRect& box = O(r).box;
  EXPECT_DOUBLE_EQ(box.left, 10);
  EXPECT_DOUBLE_EQ(box.right, 30);
  EXPECT_DOUBLE_EQ(box.bottom, 10);
  EXPECT_DOUBLE_EQ(box.top, 20);
  EXPECT_FALSE(O(r).selected);
  // The first area is the rectangle before scaling and the second the one after it, in the order
  // the routine reports them.
  EXPECT_NE(Run("invalidated").find("2 areas invalidated\n  10,10 .. 20,30\n  10,10 .. 30,20"), std::string::npos)
      << Run("invalidated");

  // Hidden: scaled, still hidden; a text only with scale text.
  Run("rect h 0 0 10 10");
  KDObjectHandle hidden = Last();
  // Hidden directly in the document, so that no script routine is involved in the preparation.
  host.Doc().Change(Document::IdOf(hidden)).visible = false;
  t[0].value.handle = hidden;
  Call("HScale2D", t);
  EXPECT_FALSE(O(hidden).visible);
  // The centre is still (10,10) and the factor still 2, so left moves from 0 to 10 + (0 - 10) * 2
  // = -10.
  EXPECT_DOUBLE_EQ(O(hidden).box.left, -10);
  Run("text tx 0 0 Hello\nselect tx");
  KDObjectHandle text = Last();
  // A copy, unlike the reference used for the rectangle above: it has to keep the old size for
  // both comparisons.
  const WorldRect textBox = O(text).box;
  t[0].value.handle = text;
  // Slot 5 is still false from the first set-up, so this call must leave the text as it was.
  Call("HScale2D", t);
  EXPECT_DOUBLE_EQ(O(text).box.right, textBox.right);
  t.Arg(5).SetBool(true);
  Call("HScale2D", t);
  EXPECT_NE(O(text).box.right, textBox.right);
  // The text was selected beforehand and the first rectangle was not; together they show that the
  // earlier selection state is restored, not merely cleared.
  EXPECT_TRUE(O(text).selected);

  // No invalidation while the call-backs do not invalidate.
  Table off;
  off.Arg(0).SetBool(false);
  Call("SetCallBackInval", off);
  // Taken after switching invalidation off and before scaling. Only the part from the first ';' on
  // is compared below.
  const std::string before = Run("invalidated");
  t[0].value.handle = r;
  Call("HScale2D", t);
  EXPECT_EQ(Run("invalidated").substr(before.find(';')), before.substr(before.find(';')));
}

TEST_F(ScriptsharedTest, HScale3DWorksInTheIdentityFrameAndLeavesTheLayerMatrix) {
  Run("rect r 10 10 20 30");
  KDObjectHandle r = Last();
  ydhost::ObjectId layer = host.Doc().State().activeLayer;
  TransformMatrix turned;
  // A quarter turn in the plane, and the next line adds an offset of 5, so a scaling that used the
  // layer's frame would not give the plain numbers expected below.
  turned.mat[0][0] = 0, turned.mat[0][1] = 1, turned.mat[1][0] = -1, turned.mat[1][1] = 0;
  turned.mat[3][0] = 5;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::SetObjectMatrix>()(Document::HandleOf(layer), turned);
  }
  Table t;
  t[0].value.handle = r;
  for (int k = 1; k <= 3; ++k) t.Arg(k).SetReal(0);
  t.Arg(4).SetReal(3);
  t.Arg(5).SetReal(1);
  t.Arg(6).SetReal(1);
  Call("HScale3D", t);
  // About the origin with factor 3 in x alone, 10 becomes 30 and 20 becomes 60, while bottom keeps
  // its 10.
  EXPECT_DOUBLE_EQ(O(r).box.left, 30);
  EXPECT_DOUBLE_EQ(O(r).box.right, 60);
  EXPECT_DOUBLE_EQ(O(r).box.bottom, 10);
  TransformMatrix after;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::GetObjectMatrix>()(Document::HandleOf(layer), &after);
  }
  // Compared byte by byte: the layer must get back exactly the matrix it had, with no rounding
  // from undoing a transformation.
  EXPECT_EQ(std::memcmp(&after, &turned, sizeof after), 0);
}

TEST_F(ScriptsharedTest, SetRRDiamSetsBothDiameters) {
  KDObjectHandle rr;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    // Starts with equal diameters of 4. The new values 6 and 9 differ from them and from each
    // other, so an unchanged or swapped diameter would show.
    rr = ydhost::kx_geometry::CreateRoundRect(WorldRect{20, 0, 0, 40}, 4, 4);
  }
  Table t;
  t[0].value.handle = rr;
  t.Arg(1).SetReal(6);
  t.Arg(2).SetReal(9);
  Call("SetRRDiam", t);
  double h = 0, v = 0;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::Routine218>()(rr, &h, &v);
  }
  EXPECT_EQ(h, 6);
  EXPECT_EQ(v, 9);
}

TEST_F(ScriptsharedTest, MainDisplayBoundsComeFromRequest500) {
  Table t;
  // Only the four expected outputs are given a type; the record after them stays at 0, which the
  // last check uses to detect a fifth write.
  for (int k = 0; k < 4; ++k) t[k].type = kArgShortOut;
  Call("GetMainDisplayBounds", t);
  EXPECT_EQ(t[0].value.shortValue, 0);
  EXPECT_EQ(t[1].value.shortValue, 0);
  EXPECT_EQ(t[2].value.shortValue, 1080);
  EXPECT_EQ(t[3].value.shortValue, 1920);
  EXPECT_EQ(t[4].type, 0);  // four outputs only
}

TEST_F(ScriptsharedTest, FlipHybMatrixObjMirrorsAcrossTheChosenAxis) {
  struct Case {
    int16_t specifier;
    double u[3], v[3];
  };
  // Each case starts from a new rectangle. The value 2 stands for any specifier other than 0 and
  // 1, where U and V are swapped and no turn follows.
  for (const Case& c : {Case{0, {-1, 0, 0}, {0, 1, 0}}, Case{1, {1, 0, 0}, {0, -1, 0}}, Case{2, {0, 1, 0}, {1, 0, 0}}}) {
    SCOPED_TRACE(c.specifier);
    Run("rect r 0 0 10 10");
    KDObjectHandle r = Last();
    Table t;
    t[0].value.handle = r;
    t.Arg(1).SetShort(c.specifier);
    Call("FlipHybMatrixObj", t);
    TransformMatrix m;
    {
      ydhost::ModuleScope asHost(host, nullptr);
      host.Routines().Get<YDFC::Routines::Info::GetEntityMatrix>()(r, &m, true);
    }
    for (int i = 0; i < 3; ++i) {
      // The tolerance allows for tiny remainders from computing a 90 degree turn.
      EXPECT_NEAR(m.mat[0][i], c.u[i], 1e-12) << i;
      EXPECT_NEAR(m.mat[1][i], c.v[i], 1e-12) << i;
    }
  }
}

TEST_F(ScriptsharedTest, FindFileSearchesTheStandardFolders) {
  Table missing;
  missing.Arg(0).SetShort(3);
  // Neither the folder nor the file is there, so both answers must be negative: false and an empty
  // path.
  missing.Arg(1).SetText(T("Nowhere\\none.txt"));
  missing[2].type = kArgTextOut;
  Call("FindFile", missing);
  EXPECT_FALSE(missing.Result().value.boolean);
  EXPECT_EQ(S(missing[2].text), "");

  // A file in the user's copy of standard folder 3.
  fs::path user;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    void* a = nullptr;
    void* f = nullptr;
    // Query fills untyped pointers, so success is asserted before they are cast and attached to
    // the smart pointers.
    ASSERT_EQ(host.Query(IID_IApplicationFolders, &a), 0);
    ASSERT_EQ(host.Query(IID_IFolderIdentifier, &f), 0);
    YCOMPtr<Yardlow::Filing::IApplicationFolders> folders;
    folders.Attach(static_cast<Yardlow::Filing::IApplicationFolders*>(a));
    YCOMPtr<Yardlow::Filing::IFolderIdentifier> folder;
    folder.Attach(static_cast<Yardlow::Filing::IFolderIdentifier*>(f));
    // The test asks the host for the folder instead of assuming its place, so the file created
    // below lies where the search looks.
    ASSERT_EQ(folders->GetStandardFolderInUserRoot(3, folder.Get()), 0);
    TXString path;
    folder->GetFullPath(path);
    user = ydhost::DiskPath(ydhost::FromUtf8(path.GetStdString()));
  }
  fs::create_directories(user / "Sub");
  std::ofstream(user / "Sub" / "found.txt") << "x";
  Table found;
  found.Arg(0).SetShort(3);
  // The backslash form is what a script passes; it must reach the file inside the Sub folder.
  found.Arg(1).SetText(T("Sub\\found.txt"));
  found[2].type = kArgTextOut;
  Call("FindFile", found);
  EXPECT_TRUE(found.Result().value.boolean);
  EXPECT_EQ(fs::path(S(found[2].text)), fs::weakly_canonical(user / "Sub" / "found.txt"));
}

}  // namespace
