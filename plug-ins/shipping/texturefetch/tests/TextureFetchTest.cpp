// texturefetch loaded by the host stand-in, driven through the web dialog's
// replayed events: the dialog's set-up and its navigation (the service's own
// pages by scheme and host, other web pages to the browser, other schemes
// nowhere), packages (made by Python's zipfile, tests/data) imported by mode
// 5, 6 and 7 with their names, size, shader maps, tags and the image
// processor's steps, unique names on a second import, each failing step's
// alert, unsafe archives refused before anything is written, cancelled and
// broken transfers, and the two settings through their dialog and file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <sstream>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "PluginCommandHost.h"
#include "ydhost/Document.h"
#include "HostServices.h"
#include "TaggedValueRecord.h"
#include "ydhost/Files.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"
#include "ydhost/UI.h"

namespace {

namespace fs = std::filesystem;
using ydhost::Document;
using ydhost::ListKind;
using ydhost::Object;
using ydhost::ObjectId;

const std::string kData = YD_TEST_DATA_DIR;
constexpr const char* kSettingsDialog = "KXImportPellumoSettingsDialogHelpID";

class TextureFetchTest : public PluginCommandHost {
 protected:
  TextureFetchTest() : PluginCommandHost("texturefetch") {}
  // The settings through the dialog's settings button: the mode's radio
  // button and the close-after-import box.
  void Settings(int mode, bool close) {
    Run(std::string("dialog-script for ") + kSettingsDialog + " set " + std::to_string(mode) + " 1; set 8 " +
        (close ? "1" : "0") + "; ok");
    Run("web-events button 1");
  }
  void Download(const std::string& package, const std::string& more = "") {
    Run("web-events download " + kData + "/" + package + more);
  }
  // Runs the command with the queued events; closes the dialog afterwards
  // unless an import closed it.
  std::string Command() {
    Run("web-events close");
    const std::string out = Run("menu KXImportPellumo");
    Run("web-events clear");
    return out;
  }
  std::string WebLog() { return Run("web-log"); }
  fs::path DownloadFolder() { return ydhost::StandardFolder(host, 1, true, u"") / "PellumoDownload"; }
  const Object* Resource(const std::u16string& name) {
    const ObjectId id = host.Doc().FindNamed(name);
    return id ? host.Doc().Find(id) : nullptr;
  }
  // Resources of a type, by name.
  std::set<std::string> Names(int16_t type) {
    std::set<std::string> out;
    Document& doc = host.Doc();
    for (ObjectId id : doc.ListOf(0, ListKind::Resources)) {
      const Object* o = doc.Find(id);
      if (o && o->type == type && !o->name.empty()) out.insert(ydhost::ToUtf8(o->name));
    }
    return out;
  }
  // The shader records of a texture by family: (family, type, whether a
  // bitmap hangs on it).
  std::vector<std::tuple<int, int, bool>> Records(const Object* texture) {
    std::vector<std::tuple<int, int, bool>> out;
    Document& doc = host.Doc();
    for (ObjectId id : doc.ListOf(texture->id, ListKind::Aux)) {
      const Object* r = doc.Find(id);
      if (!r || r->type != 48 || !r->record || r->record->values.size() < 2) continue;
      bool bitmap = false;
      for (ObjectId a : doc.ListOf(id, ListKind::Aux)) bitmap = bitmap || doc.Find(a)->type == ydhost::kTextureBitmapNode;
      out.emplace_back(int(r->record->values[0].integer), int(r->record->values[1].integer), bitmap);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  double Size(const Object* texture) {
    auto get = host.Routines().Get<YDFC::Routines::Info::GetObjectVariable>();
    TaggedValueRecord v{};
    double size = -1;
    if (get && get(ydhost::Document::HandleOf(texture->id), 511, &v, true)) std::memcpy(&size, v.value, sizeof size);
    return size;
  }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      for (const auto& t : a.texts)
        if (!t.empty()) out.push_back(ydhost::ToUtf8(t));
    return out;
  }
};

TEST_F(TextureFetchTest, DialogIsSetUpAndTheFolderGoes) {
  // A download folder left from before goes at the start of the run.
  fs::create_directories(DownloadFolder());
  std::ofstream(DownloadFolder() / "stale.txt") << "old";
  Command();
  const std::string log = WebLog();
  EXPECT_NE(log.find("web: run KXImportPellumoDialogHelpID"), std::string::npos) << log;
  EXPECT_NE(log.find("web: title Pellumo Textures"), std::string::npos) << log;
  EXPECT_NE(log.find("web: text Choose a texture"), std::string::npos) << log;
  EXPECT_NE(log.find("web: button 1 \"\""), std::string::npos) << log;
  // Three display switches on, the text, and then the fourth switch off.
  size_t at = 0;
  for (const char* step : {"web: option 21 on", "web: option 23 on", "web: option 24 on", "web: text Choose a texture",
                           "web: option 25 off"}) {
    const size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << log;
    at = found;
  }
  EXPECT_NE(log.find("web: navigate https://www.pellumo.example/textures/: followed"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(DownloadFolder()));
}

TEST_F(TextureFetchTest, NavigationByTheServicesSchemeAndHost) {
  struct Case {
    const char* address;
    const char* how;  // "" main handler, "new-window", "flag"
    bool followed;
    bool browser;
  } cases[] = {
      {"https://www.pellumo.example/textures/oak", "", true, false},
      {"HTTPS://WWW.Pellumo.Example/x", "new-window", true, false},
      {"https://www.pellumo.example:443/x", "", false, true},
      // Naming the service anywhere else does not make a page its own.
      {"https://evil.example/?next=https://www.pellumo.example/", "", false, true},
      {"https://www.pellumo.example.evil.example/", "", false, true},
      {"https://user@evil.example/www.pellumo.example/", "", false, true},
      {"http://www.pellumo.example/", "", false, true},
      {"https://elsewhere.example/", "new-window", false, true},
      {"https://elsewhere.example/", "flag", true, false},
      {"about:blank", "", false, false},
      {"https://other.example/about:blank", "", false, false},
      {"file:///etc/passwd", "", false, false},
      {"javascript:alert(1)", "new-window", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const size_t before = ydhost::RecordedLaunches(host).size();
    const std::string how = c.how;
    Run(std::string("web-events navigate ") + c.address + (how.empty() ? "" : " " + how));
    Command();
    const std::string log = WebLog();
    const std::string line = std::string(how == "new-window" ? "new window " : "navigate ") + c.address + ": " +
                             (c.followed ? "followed" : "not followed");
    EXPECT_NE(log.find(line), std::string::npos) << log;
    const auto& launches = ydhost::RecordedLaunches(host);
    ASSERT_EQ(launches.size(), before + (c.browser ? 1 : 0));
    if (c.browser) EXPECT_EQ(launches.back(), std::string("url ") + c.address);
  }
}

TEST_F(TextureFetchTest, ModesMakeTextureImageOrBoth) {
  struct Case {
    int mode;
    bool texture, image;
  } cases[] = {{5, true, false}, {6, false, true}, {7, true, true}};
  // The unnamed images of the colour map's size: colour maps read.
  auto readImages = [&] {
    size_t n = 0;
    for (ObjectId id : host.Doc().ListOf(0, ListKind::Resources)) {
      const Object* o = host.Doc().Find(id);
      ydhost::ImageInfo info;
      n += o && o->type == ydhost::kImageNode && o->name.empty() && ydhost::ImageOf(*o, info) && info.width == 64 &&
           info.height == 32;
    }
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (const char* name : {"Oak Rough (123) T", "Oak Rough (123) I"})
      if (ObjectId id = host.Doc().FindNamed(ydhost::FromUtf8(name))) host.Doc().Delete(id);
    Settings(c.mode, true);
    Download("oak-rough.zip");
    const size_t before = readImages();
    const size_t named = host.Log().Count("texturefetch", "ISDK::SetObjectName");
    const size_t namedByRoutine = host.Log().Count("texturefetch", "JD_SetObjectName");
    Command();
    // The texture is named through the wide interface.
    EXPECT_EQ(host.Log().Count("texturefetch", "ISDK::SetObjectName") - named, size_t(c.texture));
    EXPECT_EQ(host.Log().Count("texturefetch", "JD_SetObjectName"), namedByRoutine);
    // The colour map read for the image resource stays in the document
    // (the texture's goes into its bitmap).
    EXPECT_EQ(readImages() - before, size_t(c.image));
    const Object* texture = Resource(u"Oak Rough (123) T");
    const Object* image = Resource(u"Oak Rough (123) I");
    EXPECT_EQ(texture != nullptr, c.texture);
    EXPECT_EQ(image != nullptr, c.image);
    EXPECT_FALSE(fs::exists(DownloadFolder()));
    const std::vector<std::string> tags = {"Pellumo 123", "Oak", "wood floor", "Rough", "https://www.pellumo.example/textures/oak-rough/"};
    if (texture) {
      EXPECT_EQ(texture->type, ydhost::kTextureNode);
      // Width "1,5" inches: 38.1 mm in a document of millimetres.
      EXPECT_NEAR(Size(texture), 38.1, 1e-9);
      const std::vector<std::tuple<int, int, bool>> maps = {{1, 15, true}, {2, 30, true}, {3, 12, true}, {4, 41, true}};
      EXPECT_EQ(Records(texture), maps);
      EXPECT_EQ(ydhost::ResourceTagsOf(*texture), tags);
    }
    if (image) {
      EXPECT_EQ(image->type, ydhost::kImageNode);
      ydhost::ImageInfo info;
      ASSERT_TRUE(ydhost::ImageOf(*image, info));
      EXPECT_EQ(info.width, 64u);
      EXPECT_EQ(info.height, 32u);
      EXPECT_EQ(ydhost::ResourceTagsOf(*image), tags);
    }
    // The last resource made is refreshed: the texture where there is one.
    const auto& refreshed = ydhost::Notices(host).refreshedResources;
    ASSERT_FALSE(refreshed.empty());
    EXPECT_EQ(refreshed.back(), (texture ? texture : image)->id);
    // The dialog closed after the import (the close event stayed queued).
    EXPECT_NE(WebLog().find("download done: the dialog closes"), std::string::npos);
  }
  // Only textures run the family 3 map through the processor: 34, 33, 35.
  const std::vector<std::string> steps = {"34 16x16", "33 16x16", "35 16x16", "34 16x16", "33 16x16", "35 16x16"};
  EXPECT_EQ(ydhost::ImageProcessorSteps(host), steps);
}

// The run is one undo event: one undo takes back the texture with its shader
// records and bitmaps and the image resource, and leaves what stood before.
TEST_F(TextureFetchTest, OneUndoTakesBackTheImport) {
  Settings(7, true);
  const size_t before = host.Doc().ListOf(0, ListKind::Resources).size();
  Download("oak-rough.zip");
  Command();
  const Object* texture = Resource(u"Oak Rough (123) T");
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(Resource(u"Oak Rough (123) I"), nullptr);
  std::vector<ObjectId> records;
  for (ObjectId id : host.Doc().ListOf(texture->id, ListKind::Aux)) records.push_back(id);
  ASSERT_EQ(Records(texture).size(), 4u);
  EXPECT_NE(Run("undo").find("undone"), std::string::npos);
  EXPECT_EQ(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_EQ(Resource(u"Oak Rough (123) I"), nullptr);
  for (ObjectId id : records) EXPECT_EQ(host.Doc().Find(id), nullptr) << id;
  EXPECT_EQ(host.Doc().ListOf(0, ListKind::Resources).size(), before);
  EXPECT_TRUE(Names(ydhost::kTextureNode).empty());
  EXPECT_TRUE(Names(ydhost::kImageNode).empty());
}

TEST_F(TextureFetchTest, SecondImportGetsUniqueNames) {
  Settings(7, false);
  Download("oak-rough.zip");
  Download("oak-rough.zip");
  Command();
  EXPECT_EQ(Names(ydhost::kTextureNode), (std::set<std::string>{"Oak Rough (123) T", "Oak Rough (123) T_1"}));
  std::set<std::string> images = Names(ydhost::kImageNode);
  EXPECT_TRUE(images.count("Oak Rough (123) I") && images.count("Oak Rough (123) I_1")) << images.size();
  const std::vector<std::string> alerts = AlertTexts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "Resources of these names exist already.");
  EXPECT_EQ(alerts[1], "The new resources were given names of their own.");
  // With the box clear the dialog stayed open for the second download.
  EXPECT_EQ(WebLog().find("the dialog closes"), std::string::npos);
}

TEST_F(TextureFetchTest, NamesAreCutToTheLimit) {
  struct Case {
    const char* package;
    std::string texture;
  } cases[] = {
      // The name is cut so that variant, identifier and suffix still fit.
      {"longname.zip", std::string(49, 'N') + " Rough (123) T"},
      // Without room for any of the name, the name goes and the variant is cut.
      {"longvariant.zip", std::string(55, 'V') + " (123) T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    Download(c.package);
    Command();
    const Object* t = Resource(ydhost::FromUtf8(c.texture));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name.size(), 63u);
  }
  // An identifier and suffix that alone do not fit: nothing is made.
  const size_t before = Names(ydhost::kTextureNode).size();
  Download("longid.zip");
  Command();
  EXPECT_EQ(Names(ydhost::kTextureNode).size(), before);
  EXPECT_EQ(AlertTexts().back(), "The texture's identifier is too long for a resource name.");
}

TEST_F(TextureFetchTest, SizeFromTheDescription) {
  struct Case {
    const char* package;
    double size;
  } cases[] = {
      // Width 0, height 2 on an image twice as wide as high: 4 inches.
      {"proportion.zip", 4 * 25.4},
      // Neither given: one metre.
      {"nosize.zip", 1000},
      // Width 0, height 2 on an image 65536 pixels high, a height of 0 as a
      // 16-bit value: the width is the height, 2 inches.
      {"tall.zip", 2 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    if (ObjectId id = host.Doc().FindNamed(u"Oak Rough (123) T")) host.Doc().Delete(id);
    Download(c.package);
    Command();
    const Object* t = Resource(u"Oak Rough (123) T");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(Size(t), c.size, 1e-9);
  }
  // Without maps only the colour record is made.
  Download("proportion.zip");
  Command();
  const Object* t = Resource(u"Oak Rough (123) T");
  ASSERT_NE(t, nullptr);
}

TEST_F(TextureFetchTest, EachFailingStepShowsItsAlert) {
  struct Case {
    const char* package;
    const char* setting;  // "name value" of the saved settings, or ""
    const char* alert;
  } cases[] = {
      {"notazip.zip", "", "The downloaded package cannot be opened."},
      {"nodescription.zip", "", "The package has no description."},
      {"nocolour.zip", "", "The package names no colour map."},
      {"missingcolour.zip", "", "The package's colour map is missing."},
      // A description naming a file outside the package names no colour map
      // of the package.
      {"colourpath.zip", "", "The package's colour map is missing."},
      // Entries that would land outside the download folder.
      {"slip.zip", "", "The downloaded package cannot be opened."},
      {"absolute.zip", "", "The downloaded package cannot be opened."},
      {"drive.zip", "", "The downloaded package cannot be opened."},
      {"backslash.zip", "", "The downloaded package cannot be opened."},
      // Bounds of the saved settings: 2 MB unpacked against 1 MB, five
      // entries against four.
      {"big.zip", "MaxUnpackedBytes 1000000", "The downloaded package cannot be opened."},
      {"oak-rough.zip", "MaxPackageEntries 4", "The downloaded package cannot be opened."},
  };
  const fs::path settings = DownloadFolder().parent_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    Run("setting KXImportPellumo MaxUnpackedBytes 268435456\nsetting KXImportPellumo MaxPackageEntries 256");
    if (*c.setting) Run(std::string("setting KXImportPellumo ") + c.setting);
    Download(c.package);
    Command();
    ASSERT_FALSE(AlertTexts().empty());
    EXPECT_EQ(AlertTexts().end()[-2], c.alert);
    EXPECT_TRUE(Names(ydhost::kTextureNode).empty());
    EXPECT_FALSE(fs::exists(DownloadFolder()));
    // Nothing of a refused package was written anywhere near.
    for (const fs::path& p : {settings / "evil.png", settings.parent_path() / "evil.png", fs::path("/evil.png")})
      EXPECT_FALSE(fs::exists(p)) << p;
  }
  // Entries in a folder of the package unpack into that folder; the
  // folder's own entry is unpacked by the archive like any other.
  Run("setting KXImportPellumo MaxPackageEntries 256");
  Download("nested.zip");
  const size_t folderEntries = host.Log().Count("unpack maps/");
  Command();
  EXPECT_NE(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_EQ(host.Log().Count("unpack maps/"), folderEntries + 1);
}

// An entry the host cannot unpack (its checksum fails) is left out and the
// import goes on: the texture is made without the map of that entry
// (family 2), and no alert is shown.
TEST_F(TextureFetchTest, AnEntryThatCannotBeUnpackedIsLeftOut) {
  Download("damagedmap.zip");
  Command();
  const Object* texture = Resource(u"Oak Rough (123) T");
  ASSERT_NE(texture, nullptr);
  const std::vector<std::tuple<int, int, bool>> maps = {{1, 15, true}, {3, 12, true}, {4, 41, true}};
  EXPECT_EQ(Records(texture), maps);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_FALSE(fs::exists(DownloadFolder()));
}

// Without the host's image processor the family 3 map cannot be converted:
// it is attached as it was downloaded.
TEST_F(TextureFetchTest, AMapThatCannotBeConvertedIsAttachedAsItIs) {
  host.RemoveFactory(IID_IImageProcessor);
  host.RemoveService(IID_IImageProcessor);
  Download("oak-rough.zip");
  Command();
  const Object* texture = Resource(u"Oak Rough (123) T");
  ASSERT_NE(texture, nullptr);
  const std::vector<std::tuple<int, int, bool>> maps = {{1, 15, true}, {2, 30, true}, {3, 12, true}, {4, 41, true}};
  EXPECT_EQ(Records(texture), maps);
  EXPECT_TRUE(ydhost::ImageProcessorSteps(host).empty());
}

TEST_F(TextureFetchTest, CancelledOrBrokenTransfersImportNothing) {
  for (const char* how : {" cancel-at 50", " break-at 50"}) {
    SCOPED_TRACE(how);
    Download("oak-rough.zip", how);
    Command();
    EXPECT_TRUE(Names(ydhost::kTextureNode).empty());
    const std::string log = WebLog();
    EXPECT_NE(log.find(std::string("download oak-rough.zip ") + (how[1] == 'c' ? "cancelled" : "broke off")),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(DownloadFolder() / "pellumo-package.zip"));
  }
  // The progress window was shown and closed for each transfer; its bar
  // was set to the percentages reported, from 0 to where it stopped.
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_EQ(dialogs.size(), 2u);
  const std::string log = WebLog();
  const char* stops[] = {" cancelled at ", " broke off at "};
  for (size_t i = 0; i < dialogs.size(); ++i) {
    const auto& d = dialogs[i];
    EXPECT_EQ(ydhost::ToUtf8(d->title), "Downloading");
    EXPECT_TRUE(d->canCancel);
    EXPECT_TRUE(d->ended);
    const size_t at = log.find(stops[i]);
    ASSERT_NE(at, std::string::npos) << log;
    const int stopped = std::atoi(log.c_str() + at + std::strlen(stops[i]));
    ASSERT_FALSE(d->positions.empty());
    EXPECT_EQ(d->positions.front(), 0);
    EXPECT_EQ(d->positions.back(), stopped);
    EXPECT_EQ(d->position, stopped);
  }
}

// A completed transfer whose package file is gone before the import (removed
// by someone else): the alert says so and asks for the download again;
// nothing is made.
TEST_F(TextureFetchTest, APackageGoneBeforeTheImportIsReported) {
  Download("oak-rough.zip", " lost");
  Command();
  const std::vector<std::string> alerts = AlertTexts();
  ASSERT_GE(alerts.size(), 2u);
  EXPECT_EQ(alerts.end()[-2], "The downloaded package was not found.");
  EXPECT_EQ(alerts.back(), "Download the texture again.");
  EXPECT_TRUE(Names(ydhost::kTextureNode).empty());
  EXPECT_TRUE(Names(ydhost::kImageNode).empty());
  EXPECT_FALSE(fs::exists(DownloadFolder()));
}

// The settings' store cannot be made (a plain file stands where its folder
// goes): the dialog's choice is not kept, the import runs on the defaults
// (texture only, the dialog closes) and the file in the way is left alone.
TEST_F(TextureFetchTest, SettingsWithoutTheirStoreKeepTheDefaults) {
  Settings(6, false);
  Command();
  fs::path folder;
  for (const auto& e : fs::recursive_directory_iterator(ydhost::Roots(host).user))
    if (e.path().filename().string().rfind("KX Import Pellumo", 0) == 0) folder = e.path().parent_path();
  ASSERT_FALSE(folder.empty());
  fs::remove_all(folder);
  { std::ofstream(folder) << "in the way"; }
  Settings(6, false);
  Download("oak-rough.zip");
  Command();
  EXPECT_NE(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_EQ(Resource(u"Oak Rough (123) I"), nullptr);
  EXPECT_NE(WebLog().find("the dialog closes"), std::string::npos);
  ASSERT_TRUE(fs::is_regular_file(folder));
  std::ifstream in(folder);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "in the way");
}

TEST_F(TextureFetchTest, SettingsKeepTheirTwoKeys) {
  // No settings file yet: texture only, and the dialog closes.
  Download("oak-rough.zip");
  Command();
  EXPECT_NE(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_EQ(Resource(u"Oak Rough (123) I"), nullptr);
  EXPECT_NE(WebLog().find("the dialog closes"), std::string::npos);
  // Mode 6 with the box clear: only an image, and the dialog stays open for
  // a later download in the same run.
  host.Doc().Delete(host.Doc().FindNamed(u"Oak Rough (123) T"));
  Settings(6, false);
  Download("oak-rough.zip");
  Command();
  EXPECT_EQ(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_NE(Resource(u"Oak Rough (123) I"), nullptr);
  // The file holds both keys' values; the next run reads them again.
  fs::path file;
  for (const auto& e : fs::recursive_directory_iterator(ydhost::Roots(host).user))
    if (e.path().filename().string().rfind("KX Import Pellumo", 0) == 0) file = e.path();
  ASSERT_FALSE(file.empty());
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The mode is the table's only 32-bit value, the version its only short.
  const size_t longs = text.find(">+++>LONG>+++>"), shorts = text.find(">+++>SHORT>+++>");
  ASSERT_NE(longs, std::string::npos) << text;
  ASSERT_NE(shorts, std::string::npos) << text;
  EXPECT_EQ(text.compare(text.find('\n', longs) + 1, 5, "0 = 6"), 0) << text;
  EXPECT_EQ(text.compare(text.find('\n', shorts) + 1, 5, "0 = 1"), 0) << text;
  host.Doc().Delete(host.Doc().FindNamed(u"Oak Rough (123) I"));
  Download("oak-rough.zip");
  Command();
  EXPECT_EQ(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_NE(Resource(u"Oak Rough (123) I"), nullptr);
  // A stored mode outside 5 to 7 reaches the import as it is: neither
  // resource is made.
  {
    std::string changed = text;
    changed.replace(changed.find('\n', longs) + 1, 5, "0 = 9");
    std::ofstream(file, std::ios::trunc) << changed;
  }
  host.Doc().Delete(host.Doc().FindNamed(u"Oak Rough (123) I"));
  Download("oak-rough.zip");
  Command();
  EXPECT_EQ(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_EQ(Resource(u"Oak Rough (123) I"), nullptr);
  // A file of a newer version is still read for its two keys (image only);
  // a version of 0 or less leaves the defaults (texture only).
  struct Version {
    const char* line;
    bool texture, image;
  } versions[] = {{"0 = 2", false, true}, {"0 = 0", true, false}};
  for (const Version& v : versions) {
    SCOPED_TRACE(v.line);
    std::string changed = text;
    changed.replace(changed.find('\n', shorts) + 1, 5, v.line);
    { std::ofstream(file, std::ios::trunc) << changed; }
    for (const char16_t* name : {u"Oak Rough (123) T", u"Oak Rough (123) I"})
      if (ObjectId id = host.Doc().FindNamed(name)) host.Doc().Delete(id);
    Download("oak-rough.zip");
    Command();
    EXPECT_EQ(Resource(u"Oak Rough (123) T") != nullptr, v.texture);
    EXPECT_EQ(Resource(u"Oak Rough (123) I") != nullptr, v.image);
  }
  { std::ofstream(file, std::ios::trunc) << text; }
  // The settings dialog keeps its place under the module's settings.
  EXPECT_EQ(Run("setting ImportPellumo/ImportPellumosettings x").find(": none"), std::string::npos);
  // Cancelling the settings dialog keeps the file's settings.
  Run(std::string("dialog-script for ") + kSettingsDialog + " set 5 1; cancel");
  Run("web-events button 1");
  for (const char16_t* name : {u"Oak Rough (123) T", u"Oak Rough (123) I"})
    if (ObjectId id = host.Doc().FindNamed(name)) host.Doc().Delete(id);
  Download("oak-rough.zip");
  Command();
  EXPECT_EQ(Resource(u"Oak Rough (123) T"), nullptr);
  EXPECT_NE(Resource(u"Oak Rough (123) I"), nullptr);
}

}  // namespace

namespace {

// The plug-in's resources copied with a download folder name of its own.
std::string ResourcesWithDownloadFolder(const std::string& name) {
  const fs::path root = fs::temp_directory_path() / ("texturefetch-resources-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(YD_RESOURCE_DIR, root, fs::copy_options::recursive);
  std::ofstream(root / "texturefetch" / "Strings" / "11476 Download.ydstrings", std::ios::trunc)
      << "\"1\" = \"" << name << "\";\n\"2\" = \"pellumo-package.zip\";\n";
  return root.string();
}

// A download folder name that is no plain name is not used: nothing is
// deleted or written where it points, and nothing is imported.
class UnsafeDownloadFolderTest : public ::testing::Test {
 protected:
  std::string Run(const std::string& lines) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, ".");
    ydhost::ModuleScope asHost(host, nullptr);
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) session.RunLine(line);
    return out.str();
  }
  void TearDown() override {
    host.UnloadAll();
    fs::remove_all(root);
  }
  std::string root = ResourcesWithDownloadFolder("..");
  ydhost::Host host{root};
};

TEST_F(UnsafeDownloadFolderTest, NothingIsDeletedOrImported) {
  Run("load texturefetch");
  const fs::path settings = ydhost::StandardFolder(host, 1, true, u"");
  fs::create_directories(settings);
  { std::ofstream(settings / "keep.txt") << "kept"; }
  { std::ofstream(settings.parent_path() / "keep-too.txt") << "kept"; }
  Run("web-events download " + kData + "/oak-rough.zip\nweb-events close\nmenu KXImportPellumo\nweb-events clear");
  EXPECT_TRUE(fs::exists(settings / "keep.txt"));
  EXPECT_TRUE(fs::exists(settings.parent_path() / "keep-too.txt"));
  EXPECT_FALSE(fs::exists(settings.parent_path() / "pellumo-package.zip"));
  EXPECT_FALSE(fs::exists(settings / "pellumo-package.zip"));
  EXPECT_FALSE(host.Doc().FindNamed(u"Oak Rough (123) T"));
}

}  // namespace
