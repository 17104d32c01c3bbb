/*
 * Brings up a simulated host for each test, attaches the test program to it as a module, and
 * provides the helpers that create document objects and resource files and turn lists into plain
 * strings. SetUp creates the root object that Folder and Symbol link into, so they work only after
 * it. TearDown takes the host down again and then checks two things gathered on the way: the
 * host's violations and the number of live file objects.
 */
#include "ReslistsFixture.h"

#include <fstream>

#include "TXResourceString.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "reslisttests"; }

namespace reslists {
namespace {

int FixtureModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

}  // namespace

void ResListHostTest::SetUp() {
  // Counted before the host exists, so that TearDown compares with what was alive before this
  // test.
  liveFilesBefore = ydhost::LiveFileObjects();
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("reslisttests", &FixtureModuleMain, &plugin_module_ver, &plugin_module_deinit);
  gHostCallBack = &module->block;
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  ydhost::Document& doc = host->Doc();
  root = doc.NewResource(54, u"").id;
  // The new object is taken out of the place NewResource gave it before it is linked again under
  // the document header. Folder and Symbol move their objects in the same way.
  doc.Unlink(root);
  doc.LinkAtEnd(root, doc.Header(), ydhost::ListKind::Aux);
}

void ResListHostTest::TearDown() {
  // The scope refers to the host and the module, so it ends before they do. The globals are
  // cleared once the host is gone, as gHostCallBack points into the module's block, and the
  // violations are read last so that those reported while unloading count too.
  scope.reset();
  host->UnloadAll();
  host.reset();
  gHostCallBack = nullptr;
  gYCOMOps = nullptr;
  gSDK = nullptr;
  EXPECT_TRUE(violations.empty()) << violations.front();
  EXPECT_EQ(ydhost::LiveFileObjects(), liveFilesBefore) << "file identifiers not released";
}

ydhost::ObjectId ResListHostTest::Folder(const std::string& name, ydhost::ObjectId parent) {
  ydhost::Document& doc = host->Doc();
  ydhost::ObjectId id = doc.NewResource(92, ydhost::FromUtf8(name)).id;
  doc.Unlink(id);
  doc.LinkAtEnd(id, parent ? parent : root, ydhost::ListKind::Members);
  return id;
}

ydhost::ObjectId ResListHostTest::Symbol(const std::string& name, ydhost::ObjectId folder) {
  ydhost::Document& doc = host->Doc();
  ydhost::ObjectId id = doc.NewResource(ydhost::kSymDefNode, ydhost::FromUtf8(name)).id;
  doc.Unlink(id);
  doc.LinkAtEnd(id, folder ? folder : root, ydhost::ListKind::Members);
  return id;
}

std::filesystem::path ResListHostTest::ResourceFile(const std::filesystem::path& path, int16_t type,
                                                    const std::vector<std::string>& names) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& n : names) out << type << "\t" << n << "\n";
  return path;
}

std::filesystem::path ResListHostTest::Content(int32_t folderSpec, const std::string& subFolder, bool user) {
  return ydhost::StandardFolder(*host, folderSpec, user, ydhost::FromUtf8(subFolder));
}

YCOMPtr<Yardlow::Filing::IFileIdentifier> ResListHostTest::File(const std::filesystem::path& path) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  file.Attach(ydhost::NewFileIdentifier(path));
  return file;
}

std::vector<std::string> ResListHostTest::EntryNames(const YDResourceListCategorized::SListEntry& entry) {
  std::vector<std::string> names;
  for (int64_t i = 0; i < entry.list.GetCount(); ++i) {
    TXString name;
    entry.list.GetResourceText2(i, name);
    names.push_back(Utf8(name));
  }
  return names;
}

std::vector<std::string> ResListHostTest::Names(const YDResourceListCategorized& list) {
  std::vector<std::string> names;
  for (const TXString& n : list.GetCategoryNames()) names.push_back(Utf8(n));
  return names;
}

std::string ResListHostTest::Title(const char* key) {
  TXResourceString text(YDFC::Tools::kResourcePopupStrings, key, 2);
  return Utf8(text.GetText());
}

}  // namespace reslists
