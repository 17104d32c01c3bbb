// The document-state routines of the purge command and the shared script
// functions, the version query under the cloud client's name and the
// filing services' second names: each answers as the host operation of the
// same meaning.
#include <filesystem>
#include <fstream>
#include <type_traits>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Fixture.h"
#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ydhost/Choosers.h"
#include "ydhost/Session.h"

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;
namespace fs = std::filesystem;

// Takes the length from the string itself, not from a terminator, and gives a std::u16string that
// can be compared and searched with u"" literals.
std::u16string U(const TXString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// The numbers are written out as literals, so a renumbering that moved caller and host together,
// and so passed the tests below, still fails here.
TEST_F(CatalogueTest, DocumentStateRoutinesCarryTheirNumbers) {
  EXPECT_EQ(Info::PurgeAllowed::selector, 3701);
  EXPECT_EQ(Info::GetCallbackInvalidation::selector, 3702);
  EXPECT_EQ(Info::SetCallbackInvalidation::selector, 3703);
  EXPECT_EQ(Info::InvalidateArea::selector, 3704);
  EXPECT_EQ(Info::SaveDocumentToPath::selector, 3705);
  EXPECT_EQ(Info::GetDocumentFilePath::selector, 3706);
  EXPECT_EQ(Info::GetExecutingObject::selector, 3707);
  EXPECT_EQ(Info::ScaleObject3D::selector, 3708);
  EXPECT_EQ(Info::GetSymbolDefinitionList::selector, 3709);
  EXPECT_EQ(Info::GetClassTexture::selector, 3710);
  EXPECT_EQ(Info::GetPartTexture::selector, 3711);
  // This one is an operation, not a routine, so its place in the table is pinned instead of a
  // selector.
  EXPECT_EQ(Op::GetVersionInfo::wideSlot, 981);
}

// The session works on the fixture's own host, so its command changes the very state that the
// routine reads through cb. Both answers are asked for, as a routine with a fixed answer would
// pass one of them.
TEST_F(CatalogueTest, PurgeMayDeleteAsTheSessionSays) {
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  ASSERT_EQ(session.RunLine("purge-allowed no"), 0) << log.str();
  EXPECT_FALSE(JD_PurgeAllowed(cb));
  ASSERT_EQ(session.RunLine("purge-allowed yes"), 0) << log.str();
  EXPECT_TRUE(JD_PurgeAllowed(cb));
  EXPECT_EQ(JD_PurgeAllowed(cb), Wide<Op::PurgeAllowed>(host)());
}

// The flag is set to false and then to true, and read each time through the routine and the
// operation, so neither can pass by a constant answer.
TEST_F(CatalogueTest, CallbackInvalidationAndTheAreasMarked) {
  JD_SetCallbackInvalidation(cb, false);
  EXPECT_FALSE(JD_GetCallbackInvalidation(cb));
  EXPECT_FALSE(Wide<Op::GetCallbackInvalidation>(host)());
  JD_SetCallbackInvalidation(cb, true);
  EXPECT_TRUE(JD_GetCallbackInvalidation(cb));
  EXPECT_TRUE(Wide<Op::GetCallbackInvalidation>(host)());

  // The area goes to whatever answers the redraw at the time.
  std::vector<WorldRect> marked;
  host.SDK().On<Op::RedrawRect>([&marked](const WorldRect& area) { marked.push_back(area); });
  // The sides go in as top, left, bottom, right. Four different values make any swapped pair show
  // in the checks below.
  const WorldRect area{40, 10, 5, 90};
  JD_InvalidateArea(cb, &area);
  // A null area is accepted but marks nothing, so the count stays at one.
  JD_InvalidateArea(cb, nullptr);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].top, 40);
  EXPECT_EQ(marked[0].left, 10);
  EXPECT_EQ(marked[0].bottom, 5);
  EXPECT_EQ(marked[0].right, 90);
}

TEST_F(CatalogueTest, TheDocumentSavedToAPathKeepsThatPath) {
  TXString path;
  // This must come before the first save: the answer is false and the path stays empty only while
  // the document has no file.
  EXPECT_FALSE(JD_GetDocumentFilePath(cb, path, nullptr));  // untitled
  EXPECT_TRUE(path.IsEmpty());
  // Zero means success here, and an empty path is refused with another value.
  EXPECT_NE(JD_SaveDocumentToPath(cb, TXString()), 0);

  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("yd-docstate-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "saved.ydx";
  EXPECT_EQ(JD_SaveDocumentToPath(cb, TXString(file.string().c_str())), 0);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(JD_GetDocumentFilePath(cb, path, nullptr));
  // Only the file name is looked for, so the check does not depend on how the host spells the
  // folder.
  EXPECT_NE(U(path).find(u"saved.ydx"), std::u16string::npos);
  fs::remove_all(folder);
}

// The rectangle has top 50, left 0, bottom 0 and right 100. Scaled about the origin by 2 in x and
// 3 in y, its right side goes to 100 * 2 = 200 and its top to 50 * 3 = 150.
TEST_F(CatalogueTest, ScalingIn3DAboutACentre) {
  KDObjectHandle r = JD_CreateRectangle(cb, WorldRect{50, 0, 0, 100});
  const WorldPt3 centre{0, 0, 0};
  const double scales[3] = {2, 3, 1};
  EXPECT_TRUE(JD_ScaleObject3D(cb, r, &centre, scales, true));
  WorldRect box{};
  ASSERT_TRUE(JD_GetObjectBounds(cb, r, &box));
  EXPECT_DOUBLE_EQ(box.right, 200);
  EXPECT_DOUBLE_EQ(box.top, 150);
  // Without a centre or without an object the routine answers false.
  EXPECT_FALSE(JD_ScaleObject3D(cb, r, nullptr, scales, true));
  EXPECT_FALSE(JD_ScaleObject3D(cb, nullptr, &centre, scales, true));
  EXPECT_EQ(JD_GetExecutingObject(cb), nullptr);  // no script runs
}

TEST_F(CatalogueTest, SymbolListAndTexturesByTheirRoutineNames) {
  EXPECT_EQ(JD_GetSymbolDefinitionList(cb), Wide<Op::GetSymbolDefinitionContainer>(host)());

  doc().NewClass(u"Textured");
  const int32_t cls = doc().ClassIndexOf(u"Textured");
  Wide<Op::SetClassTexture>(host)(cls, 7);
  // The literal 7 shows that the value set arrives; the next line alone would also pass if both
  // ways gave the same wrong value.
  EXPECT_EQ(JD_GetClassTexture(cb, cls), 7);
  EXPECT_EQ(JD_GetClassTexture(cb, cls), Wide<Op::GetClassTexture>(host)(cls));

  KDObjectHandle r = JD_CreateRectangle(cb, WorldRect{50, 0, 0, 100});
  Wide<Op::SetTextureRef>(host)(r, 3, 9);
  // For either flag the routine must agree with the operation; the loop does not fix which value
  // that is.
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(JD_GetPartTexture(cb, r, 3, flag), Wide<Op::GetTextureRef>(host)(r, 3, flag));
  }
  EXPECT_EQ(JD_GetPartTexture(cb, nullptr, 3, true), 0);
}

TEST_F(CatalogueTest, TheVersionQueryUnderItsSecondName) {
  int16_t number = 0, numberToo = 0;
  // The start values differ from the expected 25, 0 and 0, so an output left unwritten fails.
  uint8_t major = 0, minor = 9, maintenance = 9, a = 0, b = 0, c = 0;
  TXString first, second, firstToo, secondToo;
  Wide<Op::GetVersionInfo>(host)(number, major, minor, maintenance, first, second);
  Wide<Op::GetProgramInfo>(host)(numberToo, a, b, c, firstToo, secondToo);
  EXPECT_EQ(major, 25);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(maintenance, 0);
  EXPECT_EQ(number, numberToo);
  EXPECT_EQ(U(second), U(secondToo));
  // Without this, two empty strings would pass the comparison above.
  EXPECT_FALSE(second.IsEmpty());
}

TEST_F(CatalogueTest, TheFilingServicesUnderTheirSecondNames) {
  using namespace Yardlow::Filing;
  const fs::path folder = fs::temp_directory_path() / ("yd-filing-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path chosen = folder / "app.exe";
  { std::ofstream(chosen) << "x"; }
  // The answer has to be queued before RunDialog, which takes it in place of a user's choice:
  // accepted, with one file.
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {chosen}});
  ydhost::ModuleScope scope(host, nullptr);
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IFileChooserDialog, &out), 0);
  auto* chooser = static_cast<IFileChooserDialog*>(out);
  EXPECT_EQ(chooser->AddFilter(TXString("exe"), TXString("Programs")), 0);
  // Filters count from 1; 0 keeps the first; past the last is refused.
  EXPECT_EQ(chooser->SelectFilter(1), 0);
  EXPECT_EQ(chooser->SelectFilter(0), 0);
  // One filter was added, so 2 is the first number past the last.
  EXPECT_NE(chooser->SelectFilter(2), 0);
  EXPECT_EQ(chooser->RunDialog(), 0);
  int32_t count = 0;
  EXPECT_EQ(chooser->GetSelectedCount(count), 0);
  EXPECT_EQ(count, 1);
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().kind, "open");
  ASSERT_EQ(host.Query(IID_IFileIdentifier, &out), 0);
  auto* file = static_cast<IFileIdentifier*>(out);
  // Selected files count from 0, unlike the filters. The caller supplies the identifier, which is
  // then pointed at the chosen file.
  EXPECT_EQ(chooser->GetSelectedFile(0, file), 0);
  TXString full, fullToo;
  EXPECT_EQ(file->GetFullPath(full), 0);
  file->GetFileFullPath(fullToo);
  EXPECT_EQ(U(full), U(fullToo));
  EXPECT_NE(U(full).find(u"app.exe"), std::u16string::npos);

  ASSERT_EQ(host.Query(IID_IFolderIdentifier, &out), 0);
  auto* dir = static_cast<IFolderIdentifier*>(out);
  EXPECT_EQ(dir->Set(TXString(folder.string().c_str())), 0);
  // The same identifier now names another file in the folder. Nothing creates other.txt, so the
  // walk below does not count it.
  EXPECT_EQ(file->SetByFolder(dir, TXString("other.txt")), 0);
  file->GetFullPath(full);
  EXPECT_NE(U(full).find(u"other.txt"), std::u16string::npos);
  // The walk under its second name meets the one file.
  struct Names : IFolderContentListener {
    int files = 0;
    int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
    // The comma counts the file and still returns 0, as OnFolder does.
    int32_t OnFile(IFileIdentifier*, intptr_t, intptr_t) override { return ++files, 0; }
  } names;
  EXPECT_EQ(dir->EnumerateContent(&names, false), 0);
  EXPECT_EQ(names.files, 1);
  dir->Release();
  file->Release();
  chooser->Release();
  // Checked when compiling: both names must be one type, not merely two alike.
  static_assert(std::is_same_v<Yardlow::Scripting::IFolderPathResolver, Yardlow::Scripting::IPathResolver>);
  fs::remove_all(folder);
}

}  // namespace
