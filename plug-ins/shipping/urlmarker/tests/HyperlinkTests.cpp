// The hyperlink module: its record's stored forms, relative paths, link
// checks and runs, web-link schemes, the QR image (decoded by zbarimg), and
// urlmarker.so placed by its tool and made by its service.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ydfc/objects/YDTextBlockObj.h"
#include "HLDraw.h"
#include "HLEdit.h"
#include "HLRecord.h"
#include "kx/kxfilepath.h"
#include "kx/kxsymbolchooser.h"
#include "HostRoutines.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "IQRCodeService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"
#include "ydhost/Providers.h"
#include "ydhost/Resources.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Choosers.h"
#include "kx/kxcorebridge.h"
#include "kx/kxobjecttree.h"
#include "kx/kxpiotable.h"
#include "kx/kxvaluetable.h"

using namespace urlmarker;
namespace fs = std::filesystem;

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "urlmarker"; }

namespace {

int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

std::string Utf8(const TXString& s) { return s.GetStdString(); }

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The backslash form of a disk path, as the module keeps paths.
std::string Backslashed(const fs::path& p) {
  std::string s = p.generic_string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

class HyperlinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    module = host->Attach("urlmarkertest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
    ASSERT_TRUE(module->registered);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
    temp = fs::temp_directory_path() / ("urlmarker-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(temp);
    fs::create_directories(temp);
  }
  void TearDown() override {
    scope.reset();
    host->UnloadAll();
    host.reset();
    fs::remove_all(temp);
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  void Session(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, temp.string());
    ydhost::ModuleScope asHost(*host, nullptr);
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    output += out.str();
  }
  KDObjectHandle Labelled(const std::string& label) {
    auto& named = ydhost::Extensions::Of(*host).named;
    auto it = named.find(label);
    return it == named.end() ? nullptr : it->second;
  }
  void LoadPlugin() {
    std::string error;
    ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/urlmarker.so", &error), nullptr) << error;
  }
  // A button symbol "Hyperlink Button": a frame and the label placeholder.
  void ButtonSymbol(bool placeholder) {
    Session("rect frame 0 0 60 20");
    std::string members = "frame";
    if (placeholder) {
      Session("text label 10 10 [Label]");
      members += " label";
    }
    Session("scene-symbol \"Hyperlink Button\" " + members);
  }
  KDObjectHandle ParametricObject() {
    YDFC::YDObjects::YDParametricObj o(TXString("urlmarker"), YDFC::Math::YDPoint2D(0, 0), 0);
    return o.GetHandle();
  }
  std::vector<std::string> Launches() { return ydhost::RecordedLaunches(*host); }
  // The settings dialog on the tool's defaults, started from the record
  // given and worked by the scripted user's steps; the defaults afterwards.
  button_record DialogOnDefaults(const button_record& start, const std::string& steps) {
    button_record w = start;
    EXPECT_TRUE(WriteDefaults(w).is_ok());
    Session("dialog-script for KXHyperlinkDialogHelpID " + steps);
    Session("tool KXHyperlink");
    Session("tool-mode 0 0");
    Session("tool-end");
    button_record d;
    EXPECT_TRUE(ReadDefaults(d, true).is_ok());
    return d;
  }
  // The last settings dialog run (the one with the page selector).
  const ydhost::UIDialog* SettingsDialog() {
    const auto& all = ydhost::UIModel::Of(*host).Dialogs();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (const ydhost::UIControl* pages = (*it)->Find(20); pages && pages->kind == ydhost::UIControlKind::SwapControl)
        return it->get();
    return nullptr;
  }
  const ydhost::UIControl& Control(int32_t id) {
    static const ydhost::UIControl none(0, ydhost::UIControlKind::StaticText);
    const ydhost::UIDialog* d = SettingsDialog();
    const ydhost::UIControl* c = d ? d->Find(id) : nullptr;
    EXPECT_NE(c, nullptr) << id;
    return c ? *c : none;
  }
  std::vector<std::string> Choices(int32_t id) {
    std::vector<std::string> out;
    for (const auto& c : Control(id).choices) out.push_back(ydhost::ToUtf8(c));
    return out;
  }
  // The texts among an object's members, groups walked.
  std::vector<const ydhost::Object*> Texts(KDObjectHandle h) {
    std::vector<const ydhost::Object*> out;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
      const ydhost::Object* o = host->Doc().Get(m);
      if (o->type == 10) out.push_back(o);
      if (o->type == 11)
        for (const ydhost::Object* t : Texts(m)) out.push_back(t);
    }
    return out;
  }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string output;
  fs::path temp;
};

button_record Filled() {
  button_record r;
  SetDefaults(r);
  r.m_label = TXString("Docs");
  r.m_symbol_name = TXString("Hyperlink Button");
  r.m_function = kFunctionDocument;
  r.m_scale = 0;
  r.m_scale_factor = 2.5;
  r.m_relative = 1;
  r.m_document_path = TXString("C:/P/Job/docs/a.pdf");
  r.m_name = TXString("a.pdf");
  r.m_ordnername = TXString("C:\\P\\Job\\docs");
  r.m_ordner = TXString("docs");
  r.m_url = TXString("https://example.org/x");
  r.m_application = TXString("C:\\Tools\\app.exe");
  r.m_app_Dateiname = TXString("app.exe");
  r.m_saveview = TXString("North");
  r.m_sheetLayer = TXString("A-101");
  r.m_qrcode_text = TXString("qr text");
  r.m_qrcode_box_width_mm = 42;
  r.m_count_ebene = 3;
  r.mFlag = 1;
  return r;
}

// ---- the stored form, per version ----

// Where the KX list of settings-file names has no entry for the defaults
// file (here the host has no resources at all), no file is looked for:
// reading and writing the defaults are alert 8.
TEST_F(HyperlinkTest, NoDefaultsFileNameIsAlert8) {
  ydhost::Resources() = ydhost::ResourceStore((fs::temp_directory_path() / "urlmarker-no-resources").string());
  button_record d;
  EXPECT_TRUE(hl_is_alert(ReadDefaults(d, true), 8));
  EXPECT_TRUE(hl_is_alert(WriteDefaults(d), 8));
}

TEST_F(HyperlinkTest, StoredFormPerVersion) {
  const button_record defaults = [] {
    button_record d;
    SetDefaults(d);
    return d;
  }();
  struct Case {
    int16_t version;
    bool levels, names, flag, qr, failed;
    int alert;
  };
  const Case cases[] = {
      {1, false, false, false, false, false, 0}, {2, false, false, false, false, false, 0},
      {3, true, false, false, false, false, 0},  {4, true, true, false, false, false, 0},
      {5, true, true, false, false, false, 0},   {6, true, true, false, false, false, 0},
      {7, true, true, true, false, false, 0},    {8, true, true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    KDObjectHandle o = ParametricObject();
    ASSERT_NE(o, nullptr);
    button_record w = Filled();
    ASSERT_TRUE(WriteToObjectAsVersion(w, o, c.version).is_ok());
    button_record r;
    const kxerror e = ReadFromObject(r, o);
    ASSERT_TRUE(e.is_ok());
    EXPECT_EQ(r.m_actual_version, c.version);
    EXPECT_EQ(r.m_version, 8);
    EXPECT_EQ(Utf8(r.m_label), "Docs");
    EXPECT_EQ(r.m_function, kFunctionDocument);
    EXPECT_EQ(r.m_scale_factor, 2.5);
    // Stored with "/", read with "\".
    EXPECT_EQ(Utf8(r.m_document_path), "C:\\P\\Job\\docs\\a.pdf");
    EXPECT_EQ(Utf8(r.m_url), "https://example.org/x");
    EXPECT_EQ(r.m_count_ebene, c.levels ? 3 : -1);
    EXPECT_EQ(Utf8(r.m_saveview), c.names ? "North" : "");
    EXPECT_EQ(Utf8(r.m_ordner), c.names ? "docs" : "");
    EXPECT_EQ(r.mFlag & 1, c.flag ? 1u : 0u);
    EXPECT_EQ(Utf8(r.m_qrcode_text), Utf8(c.qr ? TXString("qr text") : defaults.m_qrcode_text));
    EXPECT_EQ(r.m_qrcode_box_width_mm, c.qr ? 42.0 : defaults.m_qrcode_box_width_mm);
  }
  // A record of a newer version and one without a valid version give their
  // alerts and the factory defaults.
  for (auto [version, alert] : {std::pair<int16_t, int>{9, 3}, {0, 4}}) {
    KDObjectHandle o = ParametricObject();
    button_record w = Filled();
    ASSERT_TRUE(WriteToObjectAsVersion(w, o, version).is_ok());
    button_record r;
    const kxerror e = ReadFromObject(r, o);
    EXPECT_TRUE(hl_is_alert(e, alert)) << version;
    EXPECT_EQ(e.is_marked(), version == 9);
    EXPECT_EQ(Utf8(r.m_label), Utf8(defaults.m_label));
  }
  // The file name is kept in a 512-byte buffer: 300 two-byte characters
  // come back as the 255 that fit whole.
  {
    KDObjectHandle o = ParametricObject();
    button_record w = Filled();
    std::string name;
    for (int i = 0; i < 300; ++i) name += "\xC3\xA4";
    w.m_name = TXString(name);
    ASSERT_TRUE(WriteToObject(w, o, false).is_ok());
    button_record r;
    ASSERT_TRUE(ReadFromObject(r, o).is_ok());
    EXPECT_EQ(Utf8(r.m_name), name.substr(0, 510));
    EXPECT_EQ(Utf8(r.m_ordnername), "C:\\P\\Job\\docs");
  }
  button_record none;
  EXPECT_TRUE(hl_is_alert(ReadFromObject(none, nullptr), 5));
  // Writing has no object test of its own: storing the tag fails.
  EXPECT_TRUE(WriteToObject(none, nullptr, true).failed());
}

// The factory QR width is the number of its resource entry as the KX string
// numbers read it: spaces dropped, "," as ".", cut at "/", within 1 to 500.
TEST_F(HyperlinkTest, FactoryQrWidthReadsTheEntryAsANumber) {
  const fs::path file = fs::path(YD_RESOURCE_DIR) / "urlmarker" / "Strings" / "11016 Button Defaults.ydstrings";
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(original.empty());
  struct Restore {
    fs::path f;
    std::string bytes;
    ~Restore() {
      std::ofstream(f, std::ios::binary) << bytes;
      ydhost::NoteFolderChange();
    }
  } restore{file, original};
  const std::pair<const char*, double> rows[] = {{" 4 2,5 / mm", 42.5}, {"0,5", 1.0}, {"900", 500.0}, {"", 1.0}};
  for (const auto& [entry, width] : rows) {
    std::ofstream(file, std::ios::binary) << "\"1\" = \"Link\";\n\"2\" = \"" << entry << "\";\n";
    ydhost::NoteFolderChange();
    button_record r;
    SetDefaults(r);
    EXPECT_DOUBLE_EQ(r.m_qrcode_box_width_mm, width) << entry;
  }
}

TEST_F(HyperlinkTest, SheetLayerOfOldRecordsByLayerName) {
  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, TXString("A-101"), 2);
  ASSERT_NE(layer, nullptr);
  TaggedValueRecord title;
  title.SetText(TXString("Ground floor"));
  ASSERT_TRUE(gSDK->SetObjectProperty(layer, 162, &title));
  for (int16_t version : {4, 5}) {
    KDObjectHandle o = ParametricObject();
    button_record w = Filled();
    ASSERT_TRUE(WriteToObjectAsVersion(w, o, version).is_ok());
    button_record r;
    ASSERT_TRUE(ReadFromObject(r, o).is_ok());
    EXPECT_EQ(Utf8(r.m_sheetLayer), version < 5 ? "Ground floor" : "A-101");
  }
}

TEST_F(HyperlinkTest, UpgradeRenumbersAndFillsNames) {
  const std::pair<int16_t, int16_t> renumbered[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 5}, {7, 7}};
  for (auto [before, after] : renumbered) {
    button_record r = Filled();
    r.m_function = before;
    r.m_application = TXString("C:\\Tools\\run.exe");
    r.m_ordnername = TXString("C:\\P\\Shared\\");
    UpgradeOldRecord(r, nullptr);
    EXPECT_EQ(r.m_function, after);
    EXPECT_EQ(Utf8(r.m_app_Dateiname), "run.exe");
    EXPECT_EQ(Utf8(r.m_ordner), "Shared");
    EXPECT_EQ(Utf8(r.m_name), "a.pdf");
  }
}

// An old record's upgrade takes the first symbol of the button symbols'
// folder as a button symbol of the module (its mark and cleanup lock); a
// record that keeps its scale leaves the symbol's size. (The stand-in's
// scaling of a definition does not reach its members, so the rescale by the
// layer scale itself is not seen here.)
TEST_F(HyperlinkTest, UpgradeMarksTheFoldersSymbol) {
  KDObjectHandle folder = gSDK->CreateSymbolFolder(TXString("Hyperlink Buttons"));
  ASSERT_NE(folder, nullptr);
  Session("rect r 10 0 60 20");
  Session("scene-symbol \"Old Button\" r");
  KDObjectHandle def = gSDK->GetNamedObject(TXString("Old Button"));
  ASSERT_NE(def, nullptr);
  gSDK->AddObjectToContainer(def, folder);
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 50);
  KDObjectHandle o = ParametricObject();
  EXPECT_FALSE(IsButtonSymbol(def));
  button_record r = Filled();
  r.m_scale = 1;
  UpgradeOldRecord(r, o);
  WorldRect box{};
  gSDK->GetObjectBounds(gSDK->GetFirstMemberObject(def), box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 60);
  EXPECT_TRUE(IsButtonSymbol(def));
  EXPECT_NE(JD_FindTaggedAuxData(gHostCallBack, def, MakeOSType("KXas")), nullptr);
  // Without the record's own scaling the symbol takes the layer's scale,
  // about the origin: its frame from (10, 0)-(60, 20) to (500, 0)-(3000, 1000).
  r = Filled();
  r.m_scale = 0;
  gSDK->AddObjectToContainer(def, folder);
  UpgradeOldRecord(r, o);
  gSDK->GetObjectBounds(gSDK->GetFirstMemberObject(def), box);
  EXPECT_EQ(box.left, 500);
  EXPECT_EQ(box.right, 3000);
  EXPECT_EQ(box.bottom, 0);
  EXPECT_EQ(box.top, 1000);
  // The scale is the holding layer's own, a sheet layer's too (whose
  // drawing factor would be 1): a sheet layer of scale 2 doubles it again.
  KDObjectHandle sheet = JD_CreateLayer(gHostCallBack, TXString("S-Upgrade"), 2);
  ASSERT_NE(sheet, nullptr);
  JD_SetLayerScale(gHostCallBack, sheet, 2);
  gSDK->AddObjectToContainer(o, sheet);
  ASSERT_EQ(LayerScaleFactor(o), 1.0);
  gSDK->AddObjectToContainer(def, folder);
  UpgradeOldRecord(r, o);
  gSDK->GetObjectBounds(gSDK->GetFirstMemberObject(def), box);
  EXPECT_EQ(box.left, 1000);
  EXPECT_EQ(box.right, 6000);
}

// ---- document-relative paths ----

TEST_F(HyperlinkTest, RelativePathExamples) {
  Session("document-path C:\\P\\Job\\plan");
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\P\\Job\\docs\\a.pdf", "..\\Job\\docs\\a.pdf"},
      {"D:\\Other\\a.pdf", "D:\\Other\\a.pdf"},
      {"C:\\X\\JobOld\\a.pdf", "..\\JobOld\\a.pdf"},
      // A target written with "/" keeps them after the "..\" prefix.
      {"C:/P/Job/docs/a.pdf", "..\\/Job/docs/a.pdf"},
      {"C:\\P\\Job\\\\docs\\a.pdf", "..\\Job\\docs\\a.pdf"},
      // One pass over the text: four backslashes become two.
      {"C:\\P\\Job\\\\\\\\docs\\a.pdf", "..\\Job\\\\docs\\a.pdf"},
  };
  for (auto [target, stored] : cases) EXPECT_EQ(Utf8(MakeRelative(TXString(target))), stored) << target;

  button_record r = Filled();
  r.m_document_path = TXString("..\\Job\\docs\\a.pdf");
  r.m_count_ebene = -1;
  ASSERT_TRUE(CountLevels(r).is_ok());
  EXPECT_EQ(r.m_count_ebene, 1);
  // Counted once: a second call leaves it.
  r.m_count_ebene = 5;
  CountLevels(r);
  EXPECT_EQ(r.m_count_ebene, 5);

  // An unsaved drawing has no path: nothing to count, no alert; a stored
  // "/" still adds its level.
  Session("document-path none");
  EXPECT_EQ(Utf8(MakeRelative(TXString("C:\\P\\Job\\docs\\a.pdf"))), "C:\\P\\Job\\docs\\a.pdf");
  r.m_count_ebene = -1;
  EXPECT_TRUE(CountLevels(r).is_ok());
  EXPECT_EQ(r.m_count_ebene, -1);
  r.m_document_path = TXString("../Job/docs/a.pdf");
  EXPECT_TRUE(CountLevels(r).is_ok());
  EXPECT_EQ(r.m_count_ebene, 0);
  TXString out;
  EXPECT_FALSE(ResolveRelative(r, out));

  // Without an active drawing: alert 29, the count unchanged.
  using ActiveDocument = YDFC::SDKOps::GetActiveDocument;
  const auto active = *host->SDK().Get<ActiveDocument>();
  host->SDK().On<ActiveDocument>([](Yardlow::Filing::IFileIdentifier*, bool&) { return false; });
  r.m_count_ebene = -1;
  EXPECT_TRUE(hl_is_alert(CountLevels(r), 29));
  EXPECT_EQ(r.m_count_ebene, -1);
  EXPECT_FALSE(ResolveRelative(r, out));
  host->SDK().On<ActiveDocument>(active);
}

TEST_F(HyperlinkTest, RelativePathResolvesOnDisk) {
  fs::create_directories(temp / "P" / "Job" / "docs");
  std::ofstream(temp / "P" / "Job" / "docs" / "a.pdf") << "x";
  Session("document-path " + Backslashed(temp / "P" / "Job" / "plan"));
  button_record r = Filled();
  r.m_document_path = TXString("..\\Job\\docs\\a.pdf");
  r.m_count_ebene = 1;
  TXString out;
  ASSERT_TRUE(ResolveRelative(r, out));
  EXPECT_EQ(Utf8(out), Backslashed(temp / "P" / "Job" / "docs" / "a.pdf"));
  // Without any "\" a stored path never resolves.
  r.m_document_path = TXString("a.pdf");
  EXPECT_FALSE(ResolveRelative(r, out));
}

TEST_F(HyperlinkTest, PathsOfMoreComponentsThanTheArrayAreRefused) {
  std::string deep;
  for (int i = 0; i < 201; ++i) deep += "d\\";
  deep += "f.txt";
  EXPECT_EQ(SplitPath(TXString(deep.c_str()), nullptr), -1);
  std::string fits;
  for (int i = 0; i < 200; ++i) fits += "d\\";
  EXPECT_EQ(SplitPath(TXString(fits.c_str()), nullptr), 200);
  Session("document-path C:\\P\\Job\\plan");
  button_record r = Filled();
  r.m_document_path = TXString(deep.c_str());
  r.m_count_ebene = -1;
  EXPECT_TRUE(CountLevels(r).failed());
  EXPECT_EQ(r.m_count_ebene, -1);
}

// ---- link checks and runs ----

TEST_F(HyperlinkTest, FileAndFolderLinks) {
  fs::create_directories(temp / "docs");
  std::ofstream(temp / "docs" / "a.pdf") << "x";
  struct Case {
    int16_t function;
    std::string path;
    bool good;
  };
  const Case cases[] = {
      {kFunctionDocument, Backslashed(temp / "docs" / "a.pdf"), true},
      {kFunctionDocument, Backslashed(temp / "docs" / "missing.pdf"), false},
      {kFunctionApplication, Backslashed(temp / "docs" / "a.pdf"), true},
      {kFunctionFolder, Backslashed(temp / "docs") + "\\", true},
      {kFunctionFolder, Backslashed(temp / "nothing") + "\\", false},
      {kFunctionDocument, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    button_record r = Filled();
    r.m_function = c.function;
    r.m_relative = 0;
    r.m_document_path = r.m_application = r.m_ordnername = TXString(c.path.c_str());
    const kxerror e = PerformLink(r, true);
    EXPECT_EQ(e.is_ok(), c.good);
    if (!c.good) {
      EXPECT_TRUE(hl_is_alert(e, 24));
    }
  }
  // Checks start nothing; a run is recorded, never executed.
  EXPECT_TRUE(Launches().empty());
  button_record r = Filled();
  r.m_function = kFunctionFolder;
  r.m_relative = 0;
  r.m_ordnername = TXString((Backslashed(temp / "docs") + "\\").c_str());
  ASSERT_TRUE(PerformLink(r, false).is_ok());
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0], "open " + (temp / "docs").generic_string());
  // A relative link that resolves to nothing checks an empty path.
  Session("document-path " + Backslashed(temp / "plan"));
  r.m_function = kFunctionDocument;
  r.m_relative = 1;
  r.m_count_ebene = 0;
  r.m_document_path = TXString("..\\gone\\a.pdf");
  EXPECT_TRUE(hl_is_alert(PerformLink(r, true), 24));
}

TEST_F(HyperlinkTest, SavedViewAndSheetLayerLinks) {
  button_record r = Filled();
  r.m_function = kFunctionSavedView;
  EXPECT_TRUE(hl_is_alert(PerformLink(r, true), 49));  // no saved views at all
  Session("saved-view South North");
  EXPECT_TRUE(PerformLink(r, true).is_ok());
  r.m_saveview = TXString("north");
  EXPECT_TRUE(hl_is_alert(PerformLink(r, true), 49));

  KDObjectHandle active = JD_GetActiveLayer(gHostCallBack);
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("A-101"), 2), nullptr);
  JD_SetActiveLayer(gHostCallBack, active);
  r.m_function = kFunctionSheetLayer;
  const std::pair<const char*, bool> layers[] = {
      {"A-101", true}, {"A-101 [Ground floor]", true}, {"A-101 [x] [y]", true}, {"A-102 [Ground floor]", false}};
  for (auto [name, good] : layers) {
    r.m_sheetLayer = TXString(name);
    const kxerror e = PerformLink(r, true);
    EXPECT_EQ(e.is_ok(), good) << name;
    if (!good) {
      EXPECT_TRUE(hl_is_alert(e, 47));
    }
  }
  KDObjectHandle before = JD_GetActiveLayer(gHostCallBack);
  r.m_sheetLayer = TXString("A-101 [Ground floor]");
  PerformLink(r, true);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), before);
  PerformLink(r, false);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), JD_GetLayerByName(gHostCallBack, TXString("A-101")));
}

TEST_F(HyperlinkTest, WebLinkSchemes) {
  const std::pair<const char*, const char*> cases[] = {
      {"example.org/page", "url http://example.org/page"},
      {"http://example.org", "url http://example.org"},
      {"HTTPS://Example.org", "url HTTPS://Example.org"},
      {"localhost:8080/x", "url http://localhost:8080/x"},
      {"localhost:8", "url http://localhost:8"},
      // A web address further on is passed as it is, and the host opens
      // only what starts as a web address.
      {"see https://x", nullptr},
      {"javascript:alert(1)//http://x", nullptr},
      {"calc.exe:https://x", nullptr},
      // Without a web address anywhere, everything is put under http://.
      {"file:///etc/passwd", "url http://file:///etc/passwd"},
      {"mailto:someone@example.org", "url http://mailto:someone@example.org"},
      {"", "url http://"},
  };
  for (auto [text, launched] : cases) {
    SCOPED_TRACE(text);
    const size_t before = Launches().size();
    for (int16_t function : {kFunctionWebPage, kFunctionQRCode}) {
      button_record r = Filled();
      r.m_function = function;
      r.m_url = r.m_qrcode_text = TXString(text);
      // Checks never follow a web link.
      EXPECT_TRUE(PerformLink(r, true).is_ok());
      const kxerror e = PerformLink(r, false);
      EXPECT_EQ(e.is_ok(), launched != nullptr);
      if (!launched) {
        EXPECT_TRUE(hl_is_alert(e, 36));
      }
    }
    ASSERT_EQ(Launches().size(), before + (launched ? 2 : 0));
    if (launched) {
      EXPECT_EQ(Launches().back(), launched);
    }
  }
  for (int16_t f : {0, 8}) {
    button_record r = Filled();
    r.m_function = f;
    EXPECT_TRUE(PerformLink(r, false).is_ok());
  }
}

// ---- the QR image ----

TEST_F(HyperlinkTest, QRImagesDecodeToTheirText) {
  for (size_t n : {size_t(1), size_t(100), size_t(1000)}) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += char('a' + i % 26);
    KDObjectHandle image = MakeQRImage(TXString(text.c_str()), 200);
    ASSERT_NE(image, nullptr);
    const ydhost::Object* o = host->Doc().Get(image);
    ydhost::ImagePixelData pixels;
    ASSERT_TRUE(ydhost::ImagePixels(*o, pixels));
    EXPECT_EQ(pixels.width, uint32_t(QRPixelEdge(200)));
    // Centred on the origin.
    EXPECT_NEAR(o->box.left + o->box.right, 0, 1e-9);
    EXPECT_NEAR(o->box.top + o->box.bottom, 0, 1e-9);
    const std::vector<uint8_t> png = ydhost::ImagePng(*o);
    const fs::path file = temp / ("qr" + std::to_string(n) + ".png");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const std::string decoded = CommandOutput("zbarimg --quiet --raw -Sbinary " + file.string() + " 2>/dev/null");
    EXPECT_EQ(decoded, text) << n;
  }
}

TEST_F(HyperlinkTest, QRSizeRuleAndMissingImage) {
  EXPECT_EQ(QRPixelEdge(10), 28);
  EXPECT_EQ(QRPixelEdge(500), 1417);
  const ydhost::Object* o = host->Doc().Get(MakeQRImage(TXString("x"), 100));
  ydhost::ImagePixelData pixels;
  ASSERT_TRUE(ydhost::ImagePixels(*o, pixels));
  EXPECT_EQ(pixels.width, 283u);
  // Too small a box, no text, or an edge a short rectangle cannot hold
  // (23200 mm is 65772 pixels, which would wrap to 236): the 64-pixel missing image.
  for (auto [text, width] : {std::pair<const char*, double>{"x", 5}, {"", 100}, {"x", 23200}}) {
    const ydhost::Object* m = host->Doc().Get(MakeQRImage(TXString(text), width));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(ydhost::ImagePixels(*m, pixels));
    EXPECT_EQ(pixels.width, 64u) << text << " " << width;
  }
}

// A service that answers no smallest edge still paints: the code is drawn.
TEST_F(HyperlinkTest, AServiceWithoutASmallestEdgeStillGivesTheCode) {
  struct NoMinimum final : IQRCodeService {
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
    int32_t SetText(const TXString&) override { return 0; }
    int32_t GetMinimumSize() override { return 0; }
    int32_t Paint(IDrawCanvas*, int32_t) override { return 0; }
    uint32_t count = 1;
  } service;
  host->AddFactory(IID_IQRCodeService, [&service]() -> IYDUnknown* {
    service.AddRef();
    return &service;
  });
  const ydhost::Object* o = host->Doc().Get(MakeQRImage(TXString("x"), 100));
  ASSERT_NE(o, nullptr);
  ydhost::ImagePixelData pixels;
  ASSERT_TRUE(ydhost::ImagePixels(*o, pixels));
  EXPECT_EQ(pixels.width, 283u);
}

// The palette's editable values flow back into the record by the object
// type's own choice texts: a function or mode name that matches no choice
// leaves the record's as it is, a path is split into path and name, and the
// double-click flag is the lowest bit of a word that was never negative.
TEST_F(HyperlinkTest, EditableParametersFlowBackIntoTheRecord) {
  LoadPlugin();
  button_record stored;
  SetDefaults(stored);
  stored.m_function = kFunctionWebPage;
  stored.m_relative = 1;
  stored.mFlag = 0x80000003u;
  parameter_values shown;
  ComputeParameters(stored, shown);
  EXPECT_EQ(Utf8(shown.texts[4]), "Open Webpage");
  EXPECT_EQ(Utf8(shown.texts[6]), "absolute path");
  EXPECT_FALSE(shown.flag);
  struct Case {
    int16_t function;
    const char *functionText, *target, *modeText;
    bool flag;
    int16_t wantFunction, wantRelative;
    const char *wantPath, *wantName;
  } cases[] = {
      {kFunctionWebPage, "Open Folder", "C:\\Work\\Plans", "relative path", true, kFunctionFolder, 0,
       "C:\\Work\\Plans", "Plans"},
      {kFunctionWebPage, "Launch Application", "C:\\Tools\\app.exe", "absolute path", false, kFunctionApplication, 1,
       "C:\\Tools\\app.exe", "app.exe"},
      {kFunctionDocument, "Open document", "C:\\Docs\\a.pdf", "no such mode", true, kFunctionDocument, 1,
       "C:\\Docs\\a.pdf", "a.pdf"},
      {kFunctionQRCode, "QR Code", "some text", "", false, kFunctionQRCode, 1, "some text", ""},
      // The path is kept as typed; the name is its last component after a
      // backslash (a final one left out).
      {kFunctionWebPage, "Open Folder", "C:/Work/Plans", "", false, kFunctionFolder, 1, "C:/Work/Plans",
       "C:/Work/Plans"},
      {kFunctionDocument, "Open document", "..\\Docs/a.pdf", "", false, kFunctionDocument, 1, "..\\Docs/a.pdf",
       "Docs/a.pdf"},
      {kFunctionWebPage, "Open Folder", "C:\\Work\\Plans\\", "", false, kFunctionFolder, 1, "C:\\Work\\Plans\\",
       "Plans"},
  };
  for (const Case& c : cases) {
    button_record r = stored;
    r.m_function = c.function;
    parameter_values v;
    v.texts[3] = TXString("Label");
    v.texts[4] = TXString(c.functionText);
    v.texts[5] = TXString(c.target);
    v.texts[6] = TXString(c.modeText);
    v.flag = c.flag;
    ApplyParameters(v, r);
    EXPECT_EQ(r.m_function, c.wantFunction) << c.functionText;
    EXPECT_EQ(r.m_relative, c.wantRelative) << c.modeText;
    EXPECT_EQ(r.mFlag, c.flag ? 1u : 0u) << c.functionText;
    EXPECT_EQ(Utf8(r.m_label), "Label");
    const std::pair<TXString, TXString> fields[] = {{r.m_ordnername, r.m_ordner},
                                                    {r.m_application, r.m_app_Dateiname},
                                                    {r.m_document_path, r.m_name},
                                                    {r.m_qrcode_text, TXString()}};
    const size_t k = r.m_function == kFunctionFolder        ? 0
                     : r.m_function == kFunctionApplication ? 1
                     : r.m_function == kFunctionDocument    ? 2
                                                            : 3;
    EXPECT_EQ(Utf8(fields[k].first), c.wantPath) << c.functionText;
    EXPECT_EQ(Utf8(fields[k].second), c.wantName) << c.functionText;
  }
}

// The parameters are the object's parametric record in field order: a
// format whose fields stand in another order than their names gets the
// values by position, and the editable values are read back by position.
TEST_F(HyperlinkTest, ParameterValuesGoByFieldPosition) {
  LoadPlugin();
  KDObjectHandle o = ParametricObject();
  ASSERT_NE(o, nullptr);
  button_record w = Filled();
  ASSERT_TRUE(WriteToObject(w, o, true).is_ok());
  KDObjectHandle record = nullptr, format = nullptr;
  ASSERT_TRUE(kx_find_parametric_record(gHostCallBack, o, record, format));
  ydhost::FormatData& fields = *host->Doc().Get(format)->format;
  ASSERT_GE(fields.fields.size(), 8u);
  std::swap(fields.fields[3].name, fields.fields[5].name);
  parameter_values v;
  for (int i = 0; i < 7; ++i) v.texts[i] = TXString(("value " + std::to_string(i)).c_str());
  v.flag = true;
  EXPECT_TRUE(WriteParameters(v, o));
  const ydhost::RecordData& values = *host->Doc().Get(record)->record;
  for (int i = 0; i < 7; ++i)
    if (fields.fields[size_t(i)].defaultValue.type == 4 || fields.fields[size_t(i)].defaultValue.type == 14)
      EXPECT_EQ(ydhost::ToUtf8(values.values[size_t(i)].text), "value " + std::to_string(i)) << i;
  EXPECT_TRUE(values.values[7].boolean);
  host->Doc().Get(record)->record->values[3].text = u"typed label";
  host->Doc().Get(record)->record->values[5].text = u"typed target";
  host->Doc().Get(record)->record->values[7].boolean = false;
  parameter_values read;
  EXPECT_TRUE(ReadEditables(read, o));
  EXPECT_EQ(Utf8(read.texts[3]), "typed label");
  EXPECT_EQ(Utf8(read.texts[5]), "typed target");
  EXPECT_FALSE(read.flag);
  EXPECT_TRUE(read.texts[0].IsEmpty());
  // Without a parametric record nothing is written or read.
  Session("rect plain 0 0 10 10");
  EXPECT_FALSE(WriteParameters(v, Labelled("plain")));
  EXPECT_FALSE(ReadEditables(read, Labelled("plain")));
}

// ---- the object, its tool and its service through urlmarker.so ----

// Where the KX list has no entry for the defaults file, reading and
// writing the defaults give the module's alert 8 and the record its factory
// values: a host whose resources hold the module's alerts and a settings
// list without entry 73.
TEST(DefaultsFileName, AMissingNameIsAlertEight) {
  const fs::path root = fs::temp_directory_path() / ("urlmarker-names-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "RUZovededIzedodizu1" / "Strings");
  fs::create_directories(root / "urlmarker" / "Strings");
  const std::string alerts = "11010 Text-Alarmstrings.ydstrings";
  fs::copy_file(fs::path(YD_RESOURCE_DIR) / "urlmarker" / "Strings" / alerts, root / "urlmarker" / "Strings" / alerts);
  std::ofstream(root / "RUZovededIzedodizu1" / "Strings" / "14509 kKXPlugInSettingsFiles.ydstrings")
      << "\"72\" = \"KX Other\";\n";
  {
    ydhost::Host host(root.string());
    ydhost::Module* module = host.Attach("urlmarkernames", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
    ASSERT_NE(module, nullptr);
    ydhost::ModuleScope scope(host, module);
    button_record r;
    const kxerror read = ReadDefaults(r, true);
    EXPECT_TRUE(read.is_error(TXString(kAlertFile), 8));
    EXPECT_TRUE(WriteDefaults(r).is_error(TXString(kAlertFile), 8));
    host.UnloadAll();
  }
  gHostCallBack = nullptr;
  gSDK = nullptr;
  fs::remove_all(root);
}

TEST_F(HyperlinkTest, ToolPlacesTheDefaultRecord) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("tool KXHyperlink");
  Session("tool-click 1000 500");
  Session("tool-complete as button");
  Session("tool-end");
  KDObjectHandle made = nullptr;
  for (ydhost::ObjectId id : host->Doc().ListOf(host->Doc().State().activeLayer, ydhost::ListKind::Members)) {
    const ydhost::Object* o = host->Doc().Find(id);
    if (o && o->type == 86) made = ydhost::Document::HandleOf(id);
  }
  ASSERT_NE(made, nullptr);
  button_record r;
  ASSERT_TRUE(ReadFromObject(r, made).is_ok());
  EXPECT_EQ(r.m_function, kFunctionWebPage);
  EXPECT_EQ(Utf8(r.m_url), "https://example.org");
  EXPECT_EQ(Utf8(r.m_symbol_name), "Hyperlink Button");
  const ydhost::Object* o = host->Doc().Get(made);
  EXPECT_EQ(o->location.x, 1000);
  EXPECT_EQ(o->location.y, 500);
  // The label in the placeholder's place, the parameters mirrored.
  YDFC::YDObjects::YDParametricObj p(made);
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("target"))), "https://example.org");
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("linkstate"))), "okay");
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("function"))), "Open Webpage");
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("EditableFunction"))), "Open Webpage");
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("EditableTarget"))), "https://example.org");
  EXPECT_EQ(Utf8(p.GetParamTextValue(TXString("EditableSaveAs"))), "relative path");
  // In the placeholder's place (10, 10 in the symbol), the placeholder gone.
  const auto texts = Texts(made);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0]->text && texts[0]->text->chars == u"Link");
  EXPECT_NEAR(texts[0]->location.x, 10, 1e-9);
  EXPECT_NEAR(texts[0]->location.y, 10, 1e-9);
  // In the placeholder's format: its size for every character.
  ASSERT_EQ(texts[0]->text->runs.size(), 4u);
  for (const auto& run : texts[0]->text->runs) EXPECT_EQ(run.size, texts[0]->text->defaults.size);
  // The definition other buttons draw keeps its placeholder.
  KDObjectHandle def = gSDK->GetNamedObject(TXString("Hyperlink Button"));
  ASSERT_NE(def, nullptr);
  EXPECT_NE(FindLabelText(def), nullptr);
}

// The tool's status (105) is what the host's default tool answers.
TEST_F(HyperlinkTest, ToolStatusIsTheDefaultToolsStatus) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("tool KXHyperlink");
  output.clear();
  Session("tool-help");
  EXPECT_NE(output.find("default status calls 0"), std::string::npos) << output;
  Yardlow::Extension::ToolMessage status(105);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(status);
  }
  output.clear();
  Session("tool-help");
  EXPECT_NE(output.find("default status calls 1"), std::string::npos) << output;
  Session("tool-end");
}

// The set-down goes to the host default tool's set-down with its restore
// flag.
TEST_F(HyperlinkTest, ToolSetDownIsTheDefaultToolsSetDown) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("tool KXHyperlink");
  host->Log().Clear();
  Yardlow::Extension::ToolSetupMessage down(4);
  down.fRestore = 1;
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(down);
  }
  size_t calls = 0, restored = 0;
  for (const auto& c : host->Log().Records()) {
    calls += c.module == "urlmarker" && c.name == "ISDK::DefaultToolSetDown";
    restored += c.name == "default set-down, restore";
  }
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(restored, 1u);
  Session("tool-end");
}

TEST_F(HyperlinkTest, ServiceMakesAWebLinkForAnotherModule) {
  LoadPlugin();
  Session("hyperlink-service none Docs https://example.org/docs \"\" 0 0");
  EXPECT_NE(output.find("made nothing"), std::string::npos);
  ButtonSymbol(false);
  Session("hyperlink-service link Docs https://example.org/docs \"Hyperlink Button\" 200 100");
  KDObjectHandle made = Labelled("link");
  ASSERT_NE(made, nullptr);
  button_record r;
  ASSERT_TRUE(ReadFromObject(r, made).is_ok());
  EXPECT_EQ(Utf8(r.m_label), "Docs");
  EXPECT_EQ(Utf8(r.m_url), "https://example.org/docs");
  // No placeholder: the label 25.4 below the symbol.
  const auto texts = Texts(made);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0]->text && texts[0]->text->chars == u"Docs");
  EXPECT_NEAR(texts[0]->location.y, -25.4, 1e-6);
  EXPECT_NEAR(texts[0]->location.x, 0, 1e-9);
  // Size 6, centred on its anchor and hanging from it.
  for (const auto& run : texts[0]->text->runs) EXPECT_EQ(run.size, 6);
  EXPECT_EQ(texts[0]->text->justification, 2);
  EXPECT_EQ(texts[0]->text->verticalAlignment, 1);
  // Followed on request: recorded.
  Session("special-edit link 2");
  ASSERT_FALSE(Launches().empty());
  EXPECT_EQ(Launches().back(), "url https://example.org/docs");
}

TEST_F(HyperlinkTest, RegenerationWithMissingSymbolAndEditableParameters) {
  LoadPlugin();
  regen_state state;
  EXPECT_EQ(Regenerate(state, nullptr), -6);
  KDObjectHandle o = ParametricObject();
  ASSERT_NE(o, nullptr);
  button_record w = Filled();
  w.m_function = kFunctionWebPage;
  w.m_symbol_name = TXString("No Such Symbol");
  ASSERT_TRUE(WriteToObject(w, o, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  button_record r;
  ASSERT_TRUE(ReadFromObject(r, o).is_ok());
  EXPECT_TRUE(hl_is_alert(r.m_error, 30));
  // Both attempts' groups stay in the object, empty.
  int emptyGroups = 0;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(o); m; m = gSDK->GetNextObject(m))
    if (YDFC::YDObjects::YDObject(m).GetType() == 11 && !gSDK->GetFirstMemberObject(m)) ++emptyGroups;
  EXPECT_EQ(emptyGroups, 2);

  ButtonSymbol(true);
  YDFC::YDObjects::YDParametricObj p(o);
  p.SetParamTextValue(TXString("EditableLabel"), TXString("Plans"));
  p.SetParamTextValue(TXString("EditableFunction"), TXString("Open Folder"));
  p.SetParamTextValue(TXString("EditableTarget"), TXString("C:/P/Job/plans"));
  p.SetParamTextValue(TXString("EditableSaveAs"), TXString("absolute path"));
  w.m_symbol_name = TXString("Hyperlink Button");
  ASSERT_TRUE(WriteToObjectAsVersion(w, o, 8).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  ASSERT_TRUE(ReadFromObject(r, o).is_ok());
  EXPECT_EQ(Utf8(r.m_label), "Plans");
  EXPECT_EQ(r.m_function, kFunctionFolder);
  // The typed path is stored as typed (a reader of the record turns each
  // "/" into a backslash); its name is the path's last component after a
  // backslash, here the whole text.
  EXPECT_EQ(Utf8(r.m_ordnername), "C:\\P\\Job\\plans");
  EXPECT_EQ(Utf8(r.m_ordner), "C:\\P\\Job\\plans");
  EXPECT_EQ(r.m_relative, 1);
  EXPECT_TRUE(r.m_error.is_ok());
  // The drawn button's symbol is copied into the object's profile group once;
  // a QR button copies none.
  auto symbolsInProfile = [&](KDObjectHandle object) {
    std::vector<std::string> names;
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, object);
    for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m)) {
      if (gSDK->GetObjectType(m) != 15) continue;
      TXString name;
      gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
      names.push_back(Utf8(name));
    }
    return names;
  };
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    ASSERT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, o, g));
    ydhost::Extensions::Of(*host).Recalculate(o);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  EXPECT_EQ(symbolsInProfile(o), std::vector<std::string>{"Hyperlink Button"});
  KDObjectHandle qr = ParametricObject();
  button_record q = Filled();
  q.m_function = kFunctionQRCode;
  q.m_symbol_name = TXString("Hyperlink Button");
  ASSERT_TRUE(WriteToObject(q, qr, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ASSERT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, qr, JD_CreateGroup(gHostCallBack)));
    ydhost::Extensions::Of(*host).Recalculate(qr);
  }
  EXPECT_TRUE(symbolsInProfile(qr).empty());
  // A function name that matches no choice leaves the function.
  p.SetParamTextValue(TXString("EditableFunction"), TXString("Fly Away"));
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  ASSERT_TRUE(ReadFromObject(r, o).is_ok());
  EXPECT_EQ(r.m_function, kFunctionFolder);
}

// A QR button shows its code centred on the object's point and its label
// centred below the code, where the plan draws them.
TEST_F(HyperlinkTest, QRButtonIsDrawnCentredOnItsPointWithItsLabelBelow) {
  LoadPlugin();
  YDFC::YDObjects::YDParametricObj made(TXString("urlmarker"), YDFC::Math::YDPoint2D(200, 40), 0);
  KDObjectHandle qr = made.GetHandle();
  ASSERT_NE(qr, nullptr);
  button_record q = Filled();
  q.m_function = kFunctionQRCode;
  q.m_qrcode_text = TXString("https://example.org/qr");
  q.m_qrcode_box_width_mm = 60;
  q.m_label = TXString("Scan me");
  ASSERT_TRUE(WriteToObject(q, qr, true).is_ok());
  // The document's font for new text was another; drawing the code makes it
  // Arial, the label's font.
  const TXString courier("Courier New");
  ASSERT_TRUE(gSDK->SetHostVariable(100, &courier));
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(qr);
  }
  TXString documentFont;
  ASSERT_TRUE(gSDK->GetHostVariable(100, &documentFont));
  EXPECT_EQ(Utf8(documentFont), "Arial");
  const std::string svg = ydhost::DumpSvg(host->Doc());
  // The image element: translate(left top) of an upright picture 60 wide.
  const size_t image = svg.find("<image");
  ASSERT_NE(image, std::string::npos);
  double left = 0, top = 0, width = 0;
  ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("translate(", image), "translate(%lf %lf", &left, &top), 2);
  ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("width=\"", image), "width=\"%lf", &width), 1);
  EXPECT_NEAR(width, 60, 0.1);
  EXPECT_NEAR(left + width / 2, 200, 1e-3);
  EXPECT_NEAR(top - width / 2, 40, 1e-3);
  // The label, in the object's own frame: centred under the code (its box
  // halves about x = 0), hanging 25.4 below the code's bottom edge.
  const auto texts = Texts(qr);
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_TRUE(texts[0]->text && !texts[0]->text->runs.empty());
  EXPECT_EQ(texts[0]->text->runs[0].font, gSDK->GetFontIndexByName(TXString("Arial")));
  WorldRect box{};
  gSDK->GetObjectBounds(ydhost::Document::HandleOf(texts[0]->id), box);
  ASSERT_LT(box.left, box.right);
  EXPECT_NEAR((box.left + box.right) / 2, 0, 1e-6);
  EXPECT_NEAR(box.top, -width / 2 - 25.4, 1e-3);
}

// A regeneration inside an undo event records every old member before it
// deletes it (the host refuses an unrecorded deletion with undo), and draws
// the label once.
TEST_F(HyperlinkTest, RegenerationInAnUndoEventRecordsTheOldDrawingBeforeDeletingIt) {
  LoadPlugin();
  YDFC::YDObjects::YDParametricObj made(TXString("urlmarker"), YDFC::Math::YDPoint2D(10, 10), 0);
  KDObjectHandle o = made.GetHandle();
  ASSERT_NE(o, nullptr);
  button_record b = Filled();
  b.m_function = kFunctionQRCode;
  b.m_qrcode_text = TXString("https://example.org/twice");
  b.m_qrcode_box_width_mm = 40;
  b.m_label = TXString("Twice");
  ASSERT_TRUE(WriteToObject(b, o, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  ASSERT_FALSE(Texts(o).empty());
  const size_t entitySets = host->Log().Count("IIFCSupport::IFC_SetIFCEntity");
  // The host empties an object before it recalculates it; called directly,
  // the regeneration meets its previous drawing.
  gSDK->BeginUndoEvent(21);
  regen_state state;
  Regenerate(state, o);
  gSDK->EndUndoEvent();
  EXPECT_TRUE(violations.empty()) << violations.front();
  EXPECT_EQ(Texts(o).size(), 1u);
  // The button is an annotation for IFC; an entity it has is not set again.
  YCOMPtr<IIFCSupport> ifc = QueryHostInterface<IIFCSupport>(IID_IIFCSupport);
  ASSERT_TRUE(ifc);
  TXString entity;
  ifc->IFC_GetIFCEntity(o, entity);
  EXPECT_EQ(entity.GetStdString(), "IfcAnnotation");
  EXPECT_EQ(host->Log().Count("IIFCSupport::IFC_SetIFCEntity"), entitySets);
}

// A record that cannot be written goes back to the last one read: the
// edited label is not kept, and the drawing's outcome (the missing symbol)
// is stored with the previous record.
TEST_F(HyperlinkTest, RegenerationRollsBackAFailedWrite) {
  LoadPlugin();
  KDObjectHandle o = ParametricObject();
  ASSERT_NE(o, nullptr);
  button_record w = Filled();
  w.m_function = kFunctionWebPage;
  w.m_symbol_name = TXString("No Such Symbol");
  ASSERT_TRUE(WriteToObject(w, o, true).is_ok());
  YDFC::YDObjects::YDParametricObj(o).SetParamTextValue(TXString("EditableLabel"), TXString("Plans"));
  const int32_t tag = MakeOSType("KXbu");
  ydhost::FailAttachedDataCreations(*host, tag, 1);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  EXPECT_EQ(ydhost::FailedAttachedDataCreations(*host, tag), 1);
  button_record r;
  ASSERT_TRUE(ReadFromObject(r, o).is_ok());
  EXPECT_EQ(Utf8(r.m_label), "Docs");
  EXPECT_TRUE(hl_is_alert(r.m_error, 30));
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDParametricObj(o).GetParamTextValue(TXString("target"))), "https://example.org/x");
  // The previous record's parameters came back with it; typed again and
  // written without the fault, the edited label is kept.
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDParametricObj(o).GetParamTextValue(TXString("EditableLabel"))), "Docs");
  YDFC::YDObjects::YDParametricObj(o).SetParamTextValue(TXString("EditableLabel"), TXString("Plans"));
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(o);
  }
  ASSERT_TRUE(ReadFromObject(r, o).is_ok());
  EXPECT_EQ(Utf8(r.m_label), "Plans");
}

// The object's context menu: one entry, enabled only while exactly one
// object is selected; choosing it shows the tip and follows the link.
TEST_F(HyperlinkTest, ContextMenuEntryNeedsOneSelectedButton) {
  LoadPlugin();
  ButtonSymbol(true);
  for (const char* name : {"a", "b"}) {
    Session("tool KXHyperlink");
    Session(std::string("tool-click ") + (name[0] == 'a' ? "0" : "300") + " 0");
    Session(std::string("tool-complete as ") + name);
    Session("tool-end");
  }
  Session("select a b");
  output.clear();
  Session("context-menu a");
  EXPECT_NE(output.find("menu item 0 \"Follow Link\" (sda) disabled"), std::string::npos) << output;
  {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, temp.string());
    ydhost::ModuleScope asHost(*host, nullptr);
    EXPECT_NE(session.RunLine("context-menu a 0"), 0);
  }
  EXPECT_TRUE(Launches().empty());
  Session("select a");
  output.clear();
  Session("load kxcore");
  Session("kxcore-answer KX_Tippdialog yes");
  Session("context-menu a 0");
  EXPECT_NE(output.find("menu item 0 \"Follow Link\" (sda)\n"), std::string::npos) << output;
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_NE(Launches()[0].find("https://"), std::string::npos) << Launches()[0];
}

// The host's state controls of the settings layout start at 0 (the layout
// gives them 1).
TEST_F(HyperlinkTest, SettingsDialogStartsTheStateControlsAtZero) {
  LoadPlugin();
  ButtonSymbol(true);
  button_record start = Filled();
  start.m_function = kFunctionWebPage;
  DialogOnDefaults(start, "ok");
  for (int32_t id = 97; id <= 103; ++id) {
    EXPECT_EQ(Control(id).kind, ydhost::UIControlKind::Generic) << id;
    EXPECT_EQ(Control(id).value, 0) << id;
  }
}

// The settings dialog through the scripted user, on the tool's defaults: a
// refused address keeps it open, the QR page's values reach the next button.
TEST_F(HyperlinkTest, SettingsDialogPages) {
  LoadPlugin();
  ButtonSymbol(true);
  const std::pair<const char*, bool> addresses[] = {
      {".hidden", false}, {"https://x.org/javascript:alert(1)", false}, {"https://x.org/docs", true}};
  for (auto [url, accepted] : addresses) {
    SCOPED_TRACE(url);
    Session(std::string("dialog-script for KXHyperlinkDialogHelpID select 14 0; set 52 ") + url + "; ok; cancel");
    Session("tool KXHyperlink");
    Session("tool-mode 0 0");
    Session("tool-end");
    button_record d;
    ASSERT_TRUE(ReadDefaults(d, true).is_ok());
    EXPECT_EQ(Utf8(d.m_url) == url, accepted);
  }
  // A folder path of fewer than two characters is refused.
  for (auto [path, accepted] : {std::pair<const char*, bool>{"C", false}, {"CD", true}}) {
    button_record start = Filled();
    start.m_function = kFunctionWebPage;
    start.m_relative = 0;
    start.m_ordnername = TXString(path);
    const button_record d = DialogOnDefaults(start, "select 14 3; ok; cancel");
    EXPECT_EQ(d.m_function == kFunctionFolder, accepted) << path;
  }
  // A function code the pull-down does not list stays the record's: no
  // page is taken for it.
  {
    button_record start = Filled();
    start.m_function = 9;
    const button_record d = DialogOnDefaults(start, "ok; cancel");
    EXPECT_EQ(d.m_function, 9);
    EXPECT_EQ(ydhost::ToUtf8(Control(52).text), "");
  }
  Session("dialog-script for KXHyperlinkDialogHelpID set 12 Scan; select 14 6; set 67 hello; set 76 40; ok");
  Session("tool KXHyperlink");
  Session("tool-mode 0 0");
  Session("tool-click 0 0");
  Session("tool-complete as qr");
  Session("tool-end");
  KDObjectHandle made = nullptr;
  for (ydhost::ObjectId id : host->Doc().ListOf(host->Doc().State().activeLayer, ydhost::ListKind::Members))
    if (host->Doc().Find(id)->type == 86) made = ydhost::Document::HandleOf(id);
  ASSERT_NE(made, nullptr);
  button_record r;
  ASSERT_TRUE(ReadFromObject(r, made).is_ok());
  EXPECT_EQ(r.m_function, kFunctionQRCode);
  EXPECT_EQ(Utf8(r.m_qrcode_text), "hello");
  EXPECT_EQ(r.m_qrcode_box_width_mm, 40);
  EXPECT_EQ(Utf8(r.m_label), "Scan");
  // The settings dialog keeps its place under the module's settings.
  output.clear();
  Session("setting Hyperlink/EinstellungenHyperlinkDlg x");
  EXPECT_EQ(output.find(": none"), std::string::npos) << output;
  // The button as the host regenerates it once the completion is over, from
  // the record the tool wrote: the image of 40 mm, 113 pixels.
  bool image = false;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(made); m; m = gSDK->GetNextObject(m))
    for (KDObjectHandle g = gSDK->GetFirstMemberObject(m); g; g = gSDK->GetNextObject(g)) {
      ydhost::ImagePixelData pixels;
      if (ydhost::ImagePixels(*host->Doc().Get(g), pixels)) image = pixels.width == 113;
    }
  EXPECT_TRUE(image);
}

// The file-system pages: a record kept relative in a document never saved
// opens on the absolute option with the relative one disabled, and loses its
// relative flag; the browse button takes the chooser's file, a saved document
// next to it allows the relative option, and a long path is shown shortened.
TEST_F(HyperlinkTest, SettingsDialogFilePages) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("document-path none");
  button_record start = Filled();
  start.m_function = kFunctionApplication;
  start.m_relative = 1;
  start.m_count_ebene = 2;
  button_record d = DialogOnDefaults(start, "ok; cancel");
  EXPECT_EQ(d.m_function, kFunctionApplication);
  EXPECT_EQ(d.m_relative, 0);
  EXPECT_FALSE(Control(27).enabled);
  EXPECT_TRUE(Control(26).state);
  EXPECT_TRUE(Control(15).visible);
  EXPECT_EQ(Control(20).selectedPane, 1);
  EXPECT_EQ(ydhost::ToUtf8(Control(25).text), "C:\\Tools\\app.exe");
  EXPECT_EQ(ydhost::ToUtf8(Control(23).text), "app.exe");

  // A saved document and a file beside it: browsing takes the file, the
  // relative option becomes possible and, chosen, shows the relative form.
  fs::create_directories(temp / "P" / "Job" / "docs");
  std::ofstream(temp / "P" / "Job" / "plan.yd") << "x";
  std::ofstream(temp / "P" / "Job" / "docs" / "a.pdf") << "x";
  Session("document-path " + (temp / "P" / "Job" / "plan.yd").string());
  Session("choose-file " + (temp / "P" / "Job" / "docs" / "a.pdf").string());
  start.m_function = kFunctionDocument;
  start.m_relative = 0;
  start.m_document_path = TXString();
  d = DialogOnDefaults(start, "click 15; click 43; ok; cancel");
  EXPECT_EQ(d.m_function, kFunctionDocument);
  EXPECT_EQ(Utf8(d.m_document_path), Backslashed(temp / "P" / "Job" / "docs" / "a.pdf"));
  EXPECT_EQ(Utf8(d.m_name), "a.pdf");
  EXPECT_EQ(d.m_relative, 1);
  EXPECT_TRUE(Control(43).enabled);
  EXPECT_EQ(ydhost::ToUtf8(Control(47).text).rfind("..", 0), 0u) << ydhost::ToUtf8(Control(47).text);

  // Browsing while kept relative counts the levels again for the new file,
  // not the old target's.
  start.m_relative = 1;
  start.m_count_ebene = 5;
  start.m_document_path = TXString(Backslashed(temp / "P" / "Job" / "plan.yd").c_str());
  Session("choose-file " + (temp / "P" / "Job" / "docs" / "a.pdf").string());
  d = DialogOnDefaults(start, "click 15; ok; cancel");
  EXPECT_EQ(d.m_relative, 1);
  button_record fresh = d;
  fresh.m_count_ebene = -1;
  ASSERT_TRUE(CountLevels(fresh).is_ok());
  EXPECT_NE(fresh.m_count_ebene, 5);
  EXPECT_EQ(d.m_count_ebene, fresh.m_count_ebene);

  // A drawing with a path but no file on disk yet: the relative option is
  // offered because the relative form resolves.
  Session("document-path " + (temp / "P" / "Job" / "draft.yd").string());
  start.m_relative = 0;
  start.m_count_ebene = -1;
  start.m_document_path = TXString(Backslashed(temp / "P" / "Job" / "docs" / "a.pdf").c_str());
  DialogOnDefaults(start, "cancel");
  EXPECT_TRUE(Control(43).enabled);

  // A path longer than the field: its start and end around "...".
  const std::string deep = "C:\\" + std::string(80, 'd') + "\\report.pdf";
  start.m_document_path = TXString(deep.c_str());
  // The name shown is the path's file name, whatever the name field holds.
  start.m_name = TXString("stale.pdf");
  DialogOnDefaults(start, "cancel");
  EXPECT_EQ(ydhost::ToUtf8(Control(45).text), "report.pdf");
  const std::string shown = ydhost::ToUtf8(Control(47).text);
  EXPECT_EQ(shown.size(), 62u);
  EXPECT_EQ(shown.substr(0, 5), "C:\\dd");
  EXPECT_NE(shown.find("..."), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 10), "report.pdf");
}

// The saved-view and sheet-layer pull-downs: a record naming one the
// document lacks opens on an entry naming it and a separator; neither of
// them, nor choosing nothing, is taken; a real entry is.
TEST_F(HyperlinkTest, SettingsDialogViewAndSheetPulldowns) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("saved-view West east");
  button_record start = Filled();
  start.m_function = kFunctionSavedView;
  start.m_saveview = TXString("Gone");
  button_record d = DialogOnDefaults(start, "ok; select 58 1; ok; select 58 2; ok; cancel");
  EXPECT_EQ(Choices(58), (std::vector<std::string>{"Missing: Gone", "-", "east", "West"}));
  // The function pull-down lists the seven functions of its table in order.
  EXPECT_EQ(Choices(14), (std::vector<std::string>{"Open Webpage", "Launch Application", "Open Document",
                                                   "Open Folder", "Activate Saved View", "Activate Sheet Layer",
                                                   "QR Code"}));
  EXPECT_EQ(Utf8(d.m_saveview), "east");
  EXPECT_EQ(d.m_function, kFunctionSavedView);
  EXPECT_FALSE(Control(15).visible);

  // No sheet layer yet: the pull-down holds only its empty text.
  start.m_function = kFunctionSheetLayer;
  start.m_sheetLayer = TXString();
  DialogOnDefaults(start, "cancel");
  EXPECT_EQ(Choices(63), (std::vector<std::string>{"No sheet layers"}));

  KDObjectHandle s1 = JD_CreateLayer(gHostCallBack, TXString("S1"), 2);
  ASSERT_NE(s1, nullptr);
  TaggedValueRecord title;
  title.SetText(TXString("Site plan"));
  ASSERT_TRUE(gSDK->SetObjectProperty(s1, 162, &title));
  start.m_function = kFunctionSheetLayer;
  start.m_sheetLayer = TXString("Old [3]");
  d = DialogOnDefaults(start, "select 63 1; ok; select 63 2; ok; cancel");
  EXPECT_EQ(Choices(63), (std::vector<std::string>{"Missing: Old [3]", "-", "Site plan"}));
  EXPECT_EQ(Utf8(d.m_sheetLayer), "Site plan");
  // Refused tries leave the dialog open: the alerts of each.
  int kept = 0;
  for (const auto& e : SettingsDialog()->events) kept += e.note == "kept open";
  EXPECT_EQ(kept, 1);

  // A label longer than the record can store is refused while the dialog
  // is open; saved, it would come back as the default label.
  start.m_function = kFunctionWebPage;
  start.m_label = TXString("Docs");
  const std::string longLabel(size_t(kKXLongestStoredText) + 1, 'x');
  d = DialogOnDefaults(start, "set 12 " + longLabel + "; ok; cancel");
  kept = 0;
  for (const auto& e : SettingsDialog()->events) kept += e.note == "kept open";
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(Utf8(d.m_label), "Docs");
}

// The QR page's preview: the code as a temporary image resource that does
// not stay in the document; the missing image for an empty text.
TEST_F(HyperlinkTest, SettingsDialogQRPreview) {
  LoadPlugin();
  ButtonSymbol(true);
  button_record start = Filled();
  start.m_function = kFunctionQRCode;
  start.m_qrcode_text = TXString("hello");
  start.m_qrcode_box_width_mm = 40;
  DialogOnDefaults(start, "cancel");
  const ydhost::UIDialog* dialog = SettingsDialog();
  ASSERT_NE(dialog, nullptr);
  // The width's unit label, from the dialog's texts.
  ASSERT_NE(dialog->Find(77), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(dialog->Find(77)->text), "mm");
  auto preview = [&] { return ydhost::ToUtf8(ydhost::UIExtra::Of(*host).Texts(dialog->id, 71)[1414]); };
  EXPECT_EQ(preview(), "temp_qr_code_temp");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("temp_qr_code_temp")), nullptr);
  start.m_qrcode_text = TXString();
  DialogOnDefaults(start, "cancel");
  dialog = SettingsDialog();
  // The missing picture, loaded by the image file service, is given to the
  // control as an image object.
  ASSERT_NE(dialog->Find(71), nullptr);
  EXPECT_EQ(dialog->Find(71)->values.count(1528), 1u);
  // Typing a text makes the code again.
  DialogOnDefaults(start, "set 67 again; cancel");
  dialog = SettingsDialog();
  EXPECT_EQ(preview(), "temp_qr_code_temp");
}

// The new-symbol button: a name in use is refused and asked again; the new
// definition holds the label placeholder, is the module's button symbol and
// carries the cleanup lock; with the two keys held the button opens the
// flag dialog instead.
TEST_F(HyperlinkTest, SettingsDialogNewSymbolAndFlag) {
  LoadPlugin();
  ButtonSymbol(true);
  button_record start = Filled();
  start.m_function = kFunctionWebPage;
  start.mFlag = 0;
  Session("dialog-script for KXHyperlinkNewSymbolDialogHelpID set 5 \"Hyperlink Button\"; ok");
  Session("dialog-script for KXHyperlinkNewSymbolDialogHelpID set 5 Fresh; ok");
  // The new symbol's name is stored; OK then takes the symbol the pop-up
  // shows, which is still the one chosen before.
  button_record d = DialogOnDefaults(start, "click 54; ok; cancel");
  EXPECT_EQ(Utf8(d.m_symbol_name), "Hyperlink Button");
  KDObjectHandle def = gSDK->GetNamedObject(TXString("Fresh"));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(def), 16);
  EXPECT_TRUE(IsButtonSymbol(def));
  EXPECT_NE(JD_FindTaggedAuxData(gHostCallBack, def, MakeOSType("KXas")), nullptr);
  ASSERT_NE(FindLabelText(def), nullptr);
  // The placeholder label is centred both ways on the symbol's origin.
  YDFC::YDObjects::YDTextBlockObj label(FindLabelText(def));
  EXPECT_EQ(label.GetJustification(), 2);
  EXPECT_EQ(label.GetVerticalAlignment(), 3);
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
  // What the dialog makes is undone as the settings' step.
  {
    Session("dialog-script for KXHyperlinkNewSymbolDialogHelpID set 5 Third; ok");
    Session("dialog-script for KXHyperlinkDialogHelpID click 54; ok");
    button_record r = start;
    bool made = false;
    EXPECT_TRUE(RunSettingsDialog(gHostCallBack, r, made));
    EXPECT_NE(gSDK->GetNamedObject(TXString("Third")), nullptr);
    ASSERT_NE(host->Doc().LastEvent(), nullptr);
    EXPECT_EQ(ydhost::ToUtf8(host->Doc().LastEvent()->name), "Hyperlink Settings");
  }

  Session("modifier-keys 2");
  Session("dialog-script for KXHyperlinkFlagDialogHelpID click 4; ok");
  d = DialogOnDefaults(start, "click 54; ok; cancel");
  EXPECT_EQ(d.mFlag & 1u, 1u);
  EXPECT_EQ(Utf8(d.m_symbol_name), "Hyperlink Button");
  Session("modifier-keys 0");
}

// The resource browser's choice ends the dialog as OK does and is reported
// as a new symbol; cancelled, nothing changes.
TEST_F(HyperlinkTest, SettingsDialogResourceBrowser) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("rect other 0 0 10 10");
  Session("scene-symbol \"Other Button\" other");
  Session("load kxcore");
  Session("kxcore-answer KX_ResourceBrowser yes arg5=\"Other Button\"");
  Session("dialog-script for KXHyperlinkDialogHelpID click 53; cancel");
  button_record r = Filled();
  r.m_function = kFunctionWebPage;
  bool newSymbol = false;
  ASSERT_TRUE(RunSettingsDialog(gHostCallBack, r, newSymbol));
  EXPECT_TRUE(newSymbol);
  EXPECT_EQ(Utf8(r.m_symbol_name), "Other Button");
  // Picked while the address is refused, the check keeps the dialog open;
  // the pick still counts as a new symbol once the address is fixed and OK
  // pressed.
  Session("kxcore-answer KX_ResourceBrowser yes arg5=\"Other Button\"");
  Session("dialog-script for KXHyperlinkDialogHelpID set 52 .hidden; click 53; set 52 https://x.org/docs; ok");
  r.m_symbol_name = TXString("Hyperlink Button");
  newSymbol = false;
  ASSERT_TRUE(RunSettingsDialog(gHostCallBack, r, newSymbol));
  EXPECT_TRUE(newSymbol);
  EXPECT_EQ(Utf8(r.m_url), "https://x.org/docs");
  EXPECT_EQ(Utf8(r.m_symbol_name), "Other Button");
  Session("kxcore-answer KX_ResourceBrowser no");
  Session("dialog-script for KXHyperlinkDialogHelpID click 53; cancel");
  r.m_symbol_name = TXString("Hyperlink Button");
  EXPECT_FALSE(RunSettingsDialog(gHostCallBack, r, newSymbol));
  EXPECT_FALSE(newSymbol);

  // Chosen from the tool's options, the symbol is refreshed after the
  // defaults are saved: request 2502, a reset, then its property 9743.
  Session("kxcore-answer KX_ResourceBrowser yes arg5=\"Other Button\"");
  host->Log().Clear();
  button_record d = DialogOnDefaults(r, "click 53");
  EXPECT_EQ(Utf8(d.m_symbol_name), "Other Button");
  std::vector<std::string> steps;
  for (const auto& c : host->Log().Records())
    if (c.module == "urlmarker" &&
        (c.name == "set tool by index" || c.name == "JD_ResetObject" || c.name == "ISDK::SetObjectProperty"))
      steps.push_back(c.name);
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
            (std::vector<std::string>{"set tool by index", "JD_ResetObject", "ISDK::SetObjectProperty"}));
}

// A symbol chosen from a library file that no longer holds it at OK is
// still the record's symbol name: the take-over brings nothing in, and the
// name is looked for in the module's own folder.
TEST_F(HyperlinkTest, SettingsDialogKeepsTheChosenNameTheLibraryLost) {
  LoadPlugin();
  ButtonSymbol(true);
  const fs::path folder = ydhost::StandardFolder(*host, 14, true, u"Hyperlink Buttons");
  fs::create_directories(folder);
  // The library reached from the output folder, where the scripted user
  // spoils it before OK.
  fs::create_directory_symlink(folder, temp / "buttons");
  Session("rect one 0 0 10 10");
  Session("scene-symbol Chosen one");
  Session("library-export Chosen \"" + (folder / "Buttons.json").string() + "\" replace");
  gSDK->DeleteObject(gSDK->GetNamedObject(TXString("Chosen")), false);
  button_record start = Filled();
  start.m_function = kFunctionWebPage;
  const button_record d = DialogOnDefaults(
      start, "do resource-content dialog last 6 Chosen; event 6; do write-file buttons/Buttons.json spoilt; ok; cancel");
  EXPECT_EQ(Utf8(d.m_symbol_name), "Chosen");
}

// The palette's state widgets follow the link's check (bytes 64 and 66 of
// their records), and the launch button shows the tip before following.
TEST_F(HyperlinkTest, LinkStateWidgetsAndTheTip) {
  LoadPlugin();
  ButtonSymbol(true);
  button_record start = Filled();
  start.m_function = kFunctionFolder;
  start.m_relative = 0;
  start.m_ordnername = TXString("Z:\\no\\such\\folder");
  ASSERT_TRUE(WriteDefaults(start).is_ok());
  Session("tool KXHyperlink");
  Session("tool-click 0 0");
  Session("tool-complete as link");
  Session("tool-end");
  KDObjectHandle o = Labelled("link");
  ASSERT_NE(o, nullptr);
  Session("object-info link");
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  props->GetCodeRefID(o, codeRef);
  props->Release();
  ydhost::WidgetList* list = ydhost::WidgetListOf(*host, codeRef);
  ASSERT_NE(list, nullptr);
  for (uint32_t id : {2u, 3379u}) {
    ASSERT_NE(list->Find(id), nullptr) << id;
    EXPECT_TRUE(list->Find(id)->record.flag1) << id;
    EXPECT_TRUE(list->Find(id)->record.flag3) << id;
  }
  // A web link passes: byte 64 goes back to 0.
  button_record web = Filled();
  web.m_function = kFunctionWebPage;
  ASSERT_TRUE(WriteToObject(web, o, true).is_ok());
  Session("object-info link");
  EXPECT_FALSE(list->Find(2)->record.flag1);
  EXPECT_FALSE(list->Find(3379)->record.flag1);

  Session("load kxcore");
  Session("kxcore-answer KX_Tippdialog yes");
  Session("kxcore-calls clear");
  Session("button link 3778");
  std::ostringstream calls;
  {
    std::ostringstream o2;
    ydhost::Session session(*host, o2, YD_PLUGIN_DIR, temp.string());
    ydhost::ModuleScope asHost(*host, nullptr);
    ASSERT_EQ(session.RunLine("kxcore-calls"), 0);
    calls << o2.str();
  }
  EXPECT_EQ(calls.str().rfind("KX_Tippdialog", 0), 0u) << calls.str();
  EXPECT_NE(calls.str().find("Hyperlinks are followed on request only."), std::string::npos) << calls.str();
  EXPECT_EQ(Launches().size(), 1u);
}

// The launch button pressed with no object of the sink's own: a stand-in
// button carries the saved defaults, is launched and goes again.
TEST_F(HyperlinkTest, ButtonHitWithoutAnObjectLaunchesTheDefaults) {
  LoadPlugin();
  ButtonSymbol(true);
  button_record start = Filled();
  start.m_function = kFunctionWebPage;
  start.m_url = TXString("https://example.org/defaults");
  ASSERT_TRUE(WriteDefaults(start).is_ok());
  Session("tool KXHyperlink");
  Session("tool-click 0 0");
  Session("tool-complete as link");
  Session("tool-end");
  KDObjectHandle o = Labelled("link");
  ASSERT_NE(o, nullptr);
  Session("load kxcore");
  Session("kxcore-answer KX_Tippdialog yes");
  const size_t before = host->Doc().Size();
  Yardlow::Extension::ParametricUIButtonHitMessage hit(35, nullptr);
  hit.fButtonID = 3778;
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).SendParametric(o, hit);
  }
  const auto launches = Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].find("https://example.org/defaults"), std::string::npos) << launches[0];
  EXPECT_EQ(host->Doc().Size(), before);
}

// Editing one of two selected buttons: asked, the edit goes to both;
// declined, the dialog does not open; one selected button is edited at once.
TEST_F(HyperlinkTest, EditingTwoSelectedButtons) {
  LoadPlugin();
  ButtonSymbol(true);
  for (const char* name : {"a", "b"}) {
    Session("tool KXHyperlink");
    Session(std::string("tool-click ") + (name[0] == 'a' ? "0" : "300") + " 0");
    Session(std::string("tool-complete as ") + name);
    Session("tool-end");
  }
  KDObjectHandle a = Labelled("a"), b = Labelled("b");
  ASSERT_TRUE(a && b);
  // Only a plug-in object carrying the button record is a hyperlink: not
  // nothing, not a line.
  EXPECT_TRUE(IsHyperlinkObject(a));
  EXPECT_FALSE(IsHyperlinkObject(nullptr));
  EXPECT_FALSE(IsHyperlinkObject(JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{100, 0})));
  auto url = [&](KDObjectHandle h) {
    button_record r;
    EXPECT_TRUE(ReadFromObject(r, h).is_ok());
    return Utf8(r.m_url);
  };
  Session("select a b");
  Session("alert-answer 1");
  Session("dialog-script for KXHyperlinkDialogHelpID select 14 0; set 52 https://x.org/both; ok");
  Session("special-edit a 0");
  EXPECT_EQ(url(a), "https://x.org/both");
  EXPECT_EQ(url(b), "https://x.org/both");
  Session("select a b");
  Session("alert-answer 0");
  Session("dialog-script for KXHyperlinkDialogHelpID select 14 0; set 52 https://x.org/one; ok");
  Session("special-edit a 0");
  EXPECT_EQ(url(a), "https://x.org/both");
  EXPECT_EQ(url(b), "https://x.org/both");
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 1u);
  // One selected button is edited without the question.
  Session("select b");
  Session("special-edit b 0");
  EXPECT_EQ(url(a), "https://x.org/both");
  EXPECT_EQ(url(b), "https://x.org/one");
}

// A button a newer version stored: once the user lets it take the defaults,
// the editor still says why before the dialog opens.
TEST_F(HyperlinkTest, EditingANewerButtonTellsWhyItTakesTheDefaults) {
  LoadPlugin();
  ButtonSymbol(true);
  Session("tool KXHyperlink");
  Session("tool-click 0 0");
  Session("tool-complete as a");
  Session("tool-end");
  KDObjectHandle a = Labelled("a");
  ASSERT_NE(a, nullptr);
  button_record w;
  ASSERT_TRUE(ReadFromObject(w, a).is_ok());
  w.m_url = TXString("https://x.org/newer");
  ASSERT_TRUE(WriteToObjectAsVersion(w, a, 9).is_ok());
  Session("load kxcore");
  // An answer of 1 (the record's mode as it went in) ends the edit: the
  // object keeps the newer record.
  Session("kxcore-answer KX_EditNewerPIODialog yes");
  Session("select a");
  Session("special-edit a 0");
  button_record r;
  EXPECT_TRUE(ReadFromObject(r, a).is_marked());
  // Any other answer takes the defaults.
  const std::string mode = "short@" + std::to_string(offsetof(kx_newer_pio_dialog_par, m_mode)) + "=2";
  Session("kxcore-answer KX_EditNewerPIODialog yes " + mode);
  Session("dialog-script for KXHyperlinkDialogHelpID cancel");
  Session("special-edit a 0");
  output.clear();
  Session("alerts");
  EXPECT_NE(output.find("made by a newer version"), std::string::npos) << output;
  ASSERT_TRUE(ReadFromObject(r, a).is_ok());
  EXPECT_EQ(r.m_actual_version, 8);
}

// The tool makes sure the user's folder of button symbols exists.
TEST_F(HyperlinkTest, TheToolMakesTheButtonSymbolFolder) {
  LoadPlugin();
  kx_file_path folder;
  ASSERT_TRUE(folder.get_from_standard_folder(gHostCallBack, 0, -1, 14).is_ok());
  folder.append(TXString("Hyperlink Buttons"));
  ASSERT_FALSE(folder.folder_exists(gHostCallBack));
  Session("tool KXHyperlink");
  Session("tool-end");
  EXPECT_TRUE(folder.folder_exists(gHostCallBack));
}

// A button without a label placeholder gets its own label text, and the
// symbol's members (its group's first) are bound to that text.
TEST_F(HyperlinkTest, TheSymbolsMembersAreBoundToTheButtonsLabel) {
  LoadPlugin();
  ButtonSymbol(false);
  Session("tool KXHyperlink");
  Session("tool-click 0 0");
  Session("tool-complete as a");
  Session("tool-end");
  KDObjectHandle a = Labelled("a");
  ASSERT_NE(a, nullptr);
  const auto texts = Texts(a);
  ASSERT_EQ(texts.size(), 1u);
  output.clear();
  Session("interaction");
  const std::string bound = " bound to " + std::to_string(texts[0]->id) + " at (";
  size_t n = 0;
  for (size_t at = output.find(bound); at != std::string::npos; at = output.find(bound, at + 1)) ++n;
  // The frame inside the group, then the group itself.
  EXPECT_GE(n, 2u) << output;
}

TEST_F(HyperlinkTest, ShortenedToolTarget) {
  const std::string url(300, 'u');
  const TXString shown = ShortenedTarget(TXString(url.c_str()), 20);
  EXPECT_EQ(Utf8(shown), std::string(220, 'u') + "..");
  EXPECT_EQ(Utf8(ShortenedTarget(TXString("short"), 20)), "short");

  // The tool's help cuts the address and the QR-code text only.
  LoadPlugin();
  for (int16_t function : {kFunctionWebPage, kFunctionSavedView, kFunctionQRCode}) {
    SCOPED_TRACE(function);
    button_record r = Filled();
    r.m_function = function;
    r.m_url = r.m_saveview = r.m_qrcode_text = TXString(url.c_str());
    ASSERT_TRUE(WriteDefaults(r).is_ok());
    Session("tool KXHyperlink");
    output.clear();
    Session("interaction");
    Session("tool-end");
    const std::string help = output.substr(output.rfind("tool help"));
    EXPECT_EQ(help.find(url) != std::string::npos, function == kFunctionSavedView) << help;
    EXPECT_EQ(help.find(std::string(200, 'u') + "..") != std::string::npos, function != kFunctionSavedView);
  }
}

}  // namespace

namespace {

// The tool picks and updates, with the 2D cursor constrained, screen hints
// and a planar context; no screen plane, 3D projection or perspective.
TEST_F(HyperlinkTest, ToolDefinitionFlags) {
  const YDIID toolClass = YDIID::FromString("{EB6008DA-5B1B-43A2-B71F-46D51DB571B7}");
  std::string error;
  ydhost::Module* urlmarker = host->Load(std::string(YD_PLUGIN_DIR) + "/urlmarker.so", &error);
  ASSERT_NE(urlmarker, nullptr) << error;
  IYDUnknown* made = nullptr;
  ASSERT_EQ(host->Entry(urlmarker, -4, toolClass, made), 0);
  ASSERT_NE(made, nullptr);
  auto* tool = dynamic_cast<Yardlow::Extension::IExtensionTool*>(made);
  ASSERT_NE(tool, nullptr);
  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {{"pick and update", tool->GetPickAndUpdate(), true},
               {"screen plane", tool->GetNeedsScreenPlane(), false},
               {"3D projection", tool->GetNeeds3DProjection(), false},
               {"perspective", tool->GetNeedsPerspective(), false},
               {"2D cursor", tool->GetUse2DCursor(), true},
               {"constrained cursor", tool->GetConstrainCursor(), true},
               {"screen hints", tool->GetShowScreenHints(), true},
               {"planar context", tool->GetNeedsPlanarContext(), true}};
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(tool->GetMinCompatibleVersion(), 900);
  EXPECT_EQ(host->Entry(urlmarker, -5, toolClass, made), 0);

  // Two extensions, tool first, then the one provider.
  const auto& rows = urlmarker->registrations;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].classID, toolClass);
  EXPECT_FALSE(rows[0].provider);
  EXPECT_EQ(rows[1].classID, YDIID::FromString("{3035822E-0B48-44CA-8FD0-06F4FC6BA9FE}"));
  EXPECT_FALSE(rows[1].provider);
  EXPECT_EQ(rows[2].classID, YDIID::FromString("{EA97555F-B3AE-4A09-B0C2-FF6B5DEAB172}"));
  EXPECT_TRUE(rows[2].provider);

  // The button object destroyed under the tool's class is refused and lives on.
  const YDIID objectClass = rows[1].classID;
  IYDUnknown* button = nullptr;
  ASSERT_EQ(host->Entry(urlmarker, -4, objectClass, button), 0);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(host->Entry(urlmarker, -5, toolClass, button), 12);
  EXPECT_EQ(host->Entry(urlmarker, -5, objectClass, button), 0);
}

}  // namespace
