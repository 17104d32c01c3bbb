// The host's shared mechanisms as a plug-in meets them: library files with
// content, settings that outlast a host run, object-type properties per host,
// and the folder and file services.
#include "SupportTest.h"

#include <fstream>

#include "text/SettingsFile.h"
#include "ydhost/DocDump.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Providers.h"
#include "ydhost/Pictures.h"
#include "ydhost/Extensions.h"
#include "ISDK.h"
#include "ObjectUpdateSupport.h"

namespace {

using namespace ydhost;
using support::HostRun;
using support::TempFolder;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A symbol "Post" of two members: a square of class "Rails" (red fill)
// carrying a record of format "Part", and a placed symbol "Cap" of one
// locus.
void BuildPost(Document& doc) {
  ObjectId rails = doc.NewClass(u"Rails");
  Own(doc.Change(rails).classData).attrs.colors.fillFore = 23;
  Object& format = doc.NewResource(kFormatNode, u"Part");
  FieldDef field;
  field.name = u"Code";
  field.defaultValue.type = 4;  // text
  field.defaultValue.text = u"none";
  Own(format.format).fields.push_back(field);
  ObjectId formatId = format.id;

  ObjectId cap = doc.NewResource(kSymDefNode, u"Cap").id;
  doc.NewObject(kLocusNode, cap).location = WorldPt3{1, 2, 0};
  ObjectId post = doc.NewResource(kSymDefNode, u"Post").id;
  Object& square = doc.NewObject(kPolygonNode, post);
  square.classIndex = doc.ClassIndexOf(u"Rails");
  square.closed = true;
  for (WorldPt p : {WorldPt{0, 0}, WorldPt{10, 0}, WorldPt{10, 10}, WorldPt{0, 10}}) square.verts.push_back(Vertex{p});
  ObjectId squareId = square.id;
  Object& record = doc.NewObject(kRecordNode, 0);
  ObjectId recordId = record.id;
  doc.Unlink(recordId);
  doc.LinkAtEnd(recordId, squareId, ListKind::Aux);
  Object& r = doc.Change(recordId);
  r.definition = formatId;
  FieldValue value = field.defaultValue;
  value.text = u"P-7 \"north\"";
  Own(r.record).values.push_back(value);
  Object& placed = doc.NewObject(kSymbolNode, post);
  placed.definition = cap;
  placed.location = WorldPt3{5, 5, 0};
}

const Object* Named(Document& doc, const std::u16string& name) { return doc.Find(doc.FindNamed(name)); }

TEST(LibraryFiles, ASymbolExportedWithItsContentIsImportedAndPlacedByTheNextHost) {
  TempFolder root;
  const fs::path library = root.path / "Posts.ydlib";
  {
    HostRun run(root.path);
    BuildPost(run.Doc());
    EXPECT_NE(run.Run("function Support_Export Post " + library.string() + " 0").find("result=1"), std::string::npos);
  }
  ASSERT_TRUE(IsLibraryFile(library));
  HostRun run(root.path);
  Document& doc = run.Doc();
  EXPECT_EQ(doc.FindNamed(u"Post"), 0u);
  EXPECT_NE(run.Run("function Support_Import " + library.string() + " Post 30 40").find("result=1"), std::string::npos)
      << LastLibraryError(*run.host);

  const Object* post = Named(doc, u"Post");
  ASSERT_TRUE(post && post->type == kSymDefNode);
  std::vector<ObjectId> members = doc.ListOf(post->id, ListKind::Members);
  ASSERT_EQ(members.size(), 2u);
  const Object* square = doc.Find(members[0]);
  ASSERT_EQ(square->type, kPolygonNode);
  ASSERT_EQ(square->verts.size(), 4u);
  EXPECT_EQ(square->verts[2].pt.x, 10);
  EXPECT_TRUE(square->closed);
  // The class came along with its attributes.
  const Object* cls = doc.ClassAt(square->classIndex);
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->name, u"Rails");
  EXPECT_EQ(cls->classData->attrs.colors.fillFore, 23);
  // The record, with its format.
  std::vector<ObjectId> aux = doc.ListOf(square->id, ListKind::Aux);
  ASSERT_EQ(aux.size(), 1u);
  const Object* record = doc.Find(aux[0]);
  ASSERT_EQ(record->type, kRecordNode);
  const Object* format = doc.Find(record->definition);
  ASSERT_TRUE(format && format->name == u"Part");
  ASSERT_EQ(record->record->values.size(), 1u);
  EXPECT_EQ(record->record->values[0].text, u"P-7 \"north\"");
  // The nested symbol's definition was copied too.
  const Object* inner = doc.Find(members[1]);
  ASSERT_EQ(inner->type, kSymbolNode);
  const Object* cap = doc.Find(inner->definition);
  ASSERT_TRUE(cap && cap->name == u"Cap" && cap->type == kSymDefNode);
  ASSERT_EQ(doc.ListOf(cap->id, ListKind::Members).size(), 1u);
  EXPECT_EQ(doc.Find(doc.ListOf(cap->id, ListKind::Members)[0])->location.y, 2);
  // The symbol was placed.
  std::vector<ObjectId> onLayer = doc.ListOf(doc.State().activeLayer, ListKind::Members);
  ASSERT_EQ(onLayer.size(), 1u);
  const Object* placed = doc.Find(onLayer[0]);
  EXPECT_EQ(placed->type, kSymbolNode);
  EXPECT_EQ(placed->definition, post->id);
  EXPECT_EQ(placed->location.x, 30);
  EXPECT_EQ(placed->location.y, 40);
}

TEST(LibraryFiles, AResourceInTheFileIsReplacedOnlyWhenThePluginSaysSo) {
  TempFolder root;
  const fs::path library = root.path / "Posts.ydlib";
  HostRun run(root.path);
  BuildPost(run.Doc());
  ASSERT_NE(run.Run("function Support_Export Post " + library.string() + " 0").find("result=1"), std::string::npos);
  ASSERT_NE(run.Run("function Support_Export Cap " + library.string() + " 0").find("result=0"), std::string::npos)
      << "Cap came along with Post";
  const std::string before = ReadAll(library);
  // The square grows; a second export without leave to replace keeps the file.
  Document& doc = run.Doc();
  ObjectId square = doc.ListOf(doc.FindNamed(u"Post"), ListKind::Members)[0];
  doc.Change(square).verts[2].pt.x = 99;
  EXPECT_NE(run.Run("function Support_Export Post " + library.string() + " 0").find("result=0"), std::string::npos);
  EXPECT_EQ(ReadAll(library), before);
  EXPECT_NE(LastLibraryError(*run.host).find("already"), std::string::npos) << LastLibraryError(*run.host);
  EXPECT_NE(run.Run("function Support_Export Post " + library.string() + " 1").find("result=1"), std::string::npos);
  Document back;
  std::string error;
  ASSERT_TRUE(LoadLibraryFile(library, back, error)) << error;
  ObjectId copied = back.ListOf(back.FindNamed(u"Post"), ListKind::Members)[0];
  EXPECT_EQ(back.Find(copied)->verts[2].pt.x, 99);
  EXPECT_NE(back.FindNamed(u"Cap"), 0u);  // the rest of the library stays
  EXPECT_FALSE(fs::exists(library.string() + ".tmp"));
}

TEST(LibraryFiles, AFileThatIsNotALibraryIsNeverWritten) {
  TempFolder root;
  const fs::path names = root.path / "names.txt";
  std::ofstream(names) << "16\tPost\n";
  HostRun run(root.path);
  BuildPost(run.Doc());
  EXPECT_NE(run.Run("function Support_Export Post " + names.string() + " 1").find("result=0"), std::string::npos);
  EXPECT_EQ(ReadAll(names), "16\tPost\n");
}

TEST(LibraryFiles, AMalformedOrTruncatedLibraryImportsNothing) {
  TempFolder root;
  const fs::path library = root.path / "Posts.ydlib";
  {
    HostRun run(root.path);
    BuildPost(run.Doc());
    ASSERT_NE(run.Run("function Support_Export Post " + library.string() + " 0").find("result=1"), std::string::npos);
  }
  const std::string whole = ReadAll(library);
  for (size_t cut : {whole.size() / 2, whole.size() - 3}) {
    std::ofstream(library, std::ios::trunc) << whole.substr(0, cut);
    HostRun run(root.path);
    const size_t objects = run.Doc().Size();
    EXPECT_NE(run.Run("function Support_Import " + library.string() + " Post 0 0").find("result=0"), std::string::npos);
    EXPECT_EQ(run.Doc().Size(), objects) << "cut at " << cut;
    EXPECT_EQ(run.Doc().FindNamed(u"Post"), 0u);
    EXPECT_FALSE(LastLibraryError(*run.host).empty());
  }
}

TEST(LibraryFiles, ANameTakenInTheDocumentKeepsTheDocumentsResource) {
  TempFolder root;
  const fs::path library = root.path / "Posts.ydlib";
  {
    HostRun run(root.path);
    BuildPost(run.Doc());
    ASSERT_NE(run.Run("function Support_Export Post " + library.string() + " 0").find("result=1"), std::string::npos);
  }
  HostRun run(root.path);
  ObjectId own = run.Doc().NewResource(kSymDefNode, u"Post").id;
  EXPECT_NE(run.Run("function Support_Import " + library.string() + " Post 0 0").find("result=1"), std::string::npos);
  EXPECT_EQ(run.Doc().FindNamed(u"Post"), own);
  EXPECT_TRUE(run.Doc().ListOf(own, ListKind::Members).empty());
  EXPECT_EQ(run.Doc().FindNamed(u"Cap"), 0u);
}

// ---------------------------------------------------------------------------

TEST(SavedSettings, WhatOneHostRunWritesTheNextReads) {
  TempFolder root;
  const std::u16string tricky = u"line one\nline \"two\"\ttab \\ back";
  {
    HostRun run(root.path);
    SetSavedSetting(u"Support", u"Tricky", tricky);
    run.Run("setting Support Plain \"a value\"");
  }
  EXPECT_TRUE(fs::exists(root.path / "User" / "Settings" / "SavedSettings.txt"));
  std::u16string value;
  {
    HostRun run(root.path);
    ASSERT_TRUE(GetSavedSetting(u"support", u"tricky", value));
    EXPECT_EQ(value, tricky);
    EXPECT_NE(run.Run("setting Support Plain").find(": a value"), std::string::npos);
  }
  // A host of its own folders starts without them.
  HostRun other;
  EXPECT_FALSE(GetSavedSetting(u"Support", u"Plain", value));
}

// The golden comparison by structure: a changed element, attribute or text
// is a difference even with the same numbers; numbers within the tolerance
// are not.
TEST(GoldenPictures, TheStructureAndTheNumbersOfAnSvgAreCompared) {
  const std::string golden = "<svg><rect x=\"1\" y=\"2\"/><text x=\"0\">A</text></svg>";
  EXPECT_EQ(CompareSvgText(golden, golden), "");
  EXPECT_EQ(CompareSvgText(golden, "<svg><rect x=\"1.001\" y=\"2\"/><text x=\"0\">A</text></svg>"), "");
  for (const char* other : {"<svg><circle x=\"1\" y=\"2\"/><text x=\"0\">A</text></svg>",
                            "<svg><rect x=\"1\" h=\"2\"/><text x=\"0\">A</text></svg>",
                            "<svg><rect x=\"1\" y=\"2\"/><text x=\"0\">B</text></svg>",
                            "<svg><rect x=\"1\" y=\"2.5\"/><text x=\"0\">A</text></svg>"})
    EXPECT_NE(CompareSvgText(golden, other), "") << other;
}

// The tool requests by number answer that they ran, with a 0 byte for a
// number that names no tool.
TEST(ToolRequests, AnUnknownToolIsAnsweredNotStarted) {
  HostRun run;
  int16_t number = 999;
  for (short request : {short(2502), short(2503)}) {
    uint8_t started = 7;
    ASSERT_TRUE(run.host->Requests().count(request)) << request;
    EXPECT_TRUE(run.host->Requests()[request](&number, &started)) << request;
    EXPECT_EQ(started, 0) << request;
  }
}

TEST(SavedSettings, AFileCutShortOrOfAnotherVersionIsReadAsFarAsItIsValid) {
  struct Case {
    const char* text;
    size_t read;
  } cases[] = {
      {"ydhost saved settings 1\na\tb\tone\nc\td\ttwo\n", 2},
      {"ydhost saved settings 1\na\tb\tone\nc\td\ttw", 1},                 // cut inside the last line
      {"ydhost saved settings 1\na\tb\tone\nc\td\n e\tf\tthree\n", 1},    // a line of two fields ends it
      {"ydhost saved settings 1\na\tb\tbad \\q escape\nc\td\ttwo\n", 0},  // an unknown escape
      {"ydhost saved settings 7\na\tb\tone\nx\n", 1},                     // another version
      {"a\tb\tone\n", 1},                                                   // no header
      {"", 0},
  };
  for (const Case& c : cases) {
    SavedSettings out;
    EXPECT_EQ(ParseSettings(c.text, out), c.read) << c.text;
    EXPECT_EQ(out.size(), c.read) << c.text;
    if (c.read) EXPECT_EQ((out[{u"a", u"b"}]), u"one") << c.text;
  }
  // Only the first line can be the header: a later line that begins like
  // it is a setting.
  SavedSettings later;
  EXPECT_EQ(ParseSettings("ydhost saved settings 1\nydhost saved settings 2\tb\tone\n", later), 1u);
  EXPECT_EQ((later[{u"ydhost saved settings 2", u"b"}]), u"one");
  SavedSettings all{{{u"k", u"n"}, u"\\n is not a line break\r\n"}};
  SavedSettings back;
  ASSERT_EQ(ParseSettings(FormatSettings(all), back), 1u);
  EXPECT_EQ(back, all);
}

TEST(SavedSettings, ACutShortFileKeepsTheDefaultsOfWhatItLost) {
  TempFolder root;
  fs::create_directories(root.path / "User" / "Settings");
  std::ofstream(root.path / "User" / "Settings" / "SavedSettings.txt") << "ydhost saved settings 1\nS\tkept\tyes\nS\tlost\tha";
  HostRun run(root.path);
  EXPECT_NE(run.Run("setting S kept").find(": yes"), std::string::npos);
  EXPECT_NE(run.Run("setting S lost").find(": none"), std::string::npos);
}

// ---------------------------------------------------------------------------

TEST(TypeProperties, EachHostKeepsItsOwn) {
  {
    HostRun first;
    first.Run("function Support_TypeProperty 7 5 1 0");
    first.Run("function Support_TypeProperty 7 1 2 1");
    int32_t value = -1;
    ASSERT_TRUE(ObjectTypeProperty(*first.host, 7, 5, value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(ObjectTypeProperty(*first.host, 7, 1, value));
    EXPECT_EQ(value, 2);
    EXPECT_NE(first.Run("type-properties").find("type 7 property 1 = 2"), std::string::npos);
    // Property 8 has the type's properties applied (routine 896), which a
    // strict host answers without a violation.
    first.Run("function Support_TypeProperty 9 8 1 0");
    const std::string listed = first.Run("type-properties");
    EXPECT_NE(listed.find("type 9 property 8 = 1\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("type 9 properties applied\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("type 7 properties applied"), std::string::npos) << listed;
  }
  HostRun second;
  int32_t value = -1;
  EXPECT_FALSE(ObjectTypeProperty(*second.host, 7, 5, value));
  EXPECT_TRUE(ObjectTypeProperties(*second.host).empty());
}

// ---------------------------------------------------------------------------

TEST(Folders, ATreeIsDeletedWithALinkOutOfTheSandboxLeftAlone) {
  TempFolder outside;
  std::ofstream(outside.path / "keep.txt") << "keep";
  HostRun run;
  const fs::path tree = Roots(*run.host).user / "Tree";
  fs::create_directories(tree / "a" / "b");
  std::ofstream(tree / "a" / "b" / "file.txt") << "x";
  fs::create_directory_symlink(outside.path, tree / "a" / "out");
  fs::create_symlink(outside.path / "keep.txt", tree / "link.txt");
  // The user root itself is no folder a plug-in deletes.
  EXPECT_NE(run.Run("function Support_DeleteFolder " + Roots(*run.host).user.string()).find("result=8"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(tree / "a" / "b" / "file.txt"));
  EXPECT_NE(run.Run("function Support_DeleteFolder " + tree.string()).find("result=0"), std::string::npos);
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(outside.path / "keep.txt"));
  EXPECT_EQ(ReadAll(outside.path / "keep.txt"), "keep");
}

TEST(Folders, AFolderWithContentsOutsideTheSandboxIsNotDeleted) {
  TempFolder outside;
  fs::create_directories(outside.path / "full");
  std::ofstream(outside.path / "full" / "keep.txt") << "keep";
  fs::create_directories(outside.path / "empty");
  HostRun run;
  EXPECT_NE(run.Run("function Support_DeleteFolder " + (outside.path / "full").string()).find("result=8"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(outside.path / "full" / "keep.txt"));
  // A link inside the sandbox to that folder goes as a link.
  const fs::path link = Roots(*run.host).user / "ToOutside";
  fs::create_directory_symlink(outside.path / "full", link);
  EXPECT_NE(run.Run("function Support_DeleteFolder " + link.string()).find("result=0"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  EXPECT_TRUE(fs::exists(outside.path / "full" / "keep.txt"));
  // An empty folder is deleted as before.
  EXPECT_NE(run.Run("function Support_DeleteFolder " + (outside.path / "empty").string()).find("result=0"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(outside.path / "empty"));
}

TEST(Files, TheStandardFileRefusesAFolder) {
  HostRun run;
  const fs::path folder = Roots(*run.host).user / "Folder";
  fs::create_directories(folder);
  std::ofstream(Roots(*run.host).user / "file.txt") << "text";
  EXPECT_NE(run.Run("function Support_OpenFile " + folder.string()).find("result=4"), std::string::npos);
  EXPECT_NE(run.Run("function Support_OpenFile " + (Roots(*run.host).user / "file.txt").string()).find("result=0"),
            std::string::npos);
}

}  // namespace

namespace {

TEST(ModeBar, AToolsModeBarIsSetUpClickedAndReadBack) {
  HostRun run;
  run.Run("tool SupportModeTool");
  EXPECT_EQ(run.Run("modebar"),
            "1 radio value=2 \"A\" \"B\" \"C\"\n2 check value=0 \"Check\"\n3 button value=0 \"Push\" \"Push it\"\n"
            "4 edit value=0 \"Width\" \"100\"\n5 value value=1 \"Small\" \"Large\"\n");
  auto last = [&] {
    std::u16string value;
    GetSavedSetting(u"SupportTool", u"Last", value);
    return ToUtf8(value);
  };
  run.Run("modebar choose 1 3");
  EXPECT_EQ(last(), "0 2 C");
  run.Run("modebar click 2");
  EXPECT_EQ(last(), "1 0 Check");
  run.Run("modebar click 2");
  EXPECT_EQ(last(), "1 -1 Check");
  run.Run("modebar choose 5 2");
  EXPECT_EQ(last(), "4 1 Large");
  run.Run("modebar edit 4 250");
  std::u16string width;
  ASSERT_TRUE(GetSavedSetting(u"SupportTool", u"Width", width));
  EXPECT_EQ(width, u"250");
  run.Run("modebar click 3");
  EXPECT_EQ(last(), "2 0 Push it");  // pressed while the tool hears of it
  const std::string calls = run.Run("modebar calls");
  EXPECT_EQ(calls, "tool call A 7 8 null\ntool record 1 data 2\nhost call A 3 4 null\n");
  // The numbered routines see the same values.
  auto get = run.host->Routines().Get<YDFC::Routines::Info::GetModeBarGroupValue>();
  ASSERT_TRUE(get);
  EXPECT_EQ(get(1), 3);
  EXPECT_NE(run.session->RunLine("modebar choose 1 4"), 0);  // no fourth image
  EXPECT_NE(run.session->RunLine("modebar edit 2 x"), 0);    // not an edit field
  run.Run("tool-end");
  EXPECT_NE(run.session->RunLine("modebar click 3"), 0);
}

}  // namespace

namespace {

std::string UpdateLogSetting() {
  std::u16string log;
  GetSavedSetting(u"SupportUpdate", u"Log", log);
  return ToUtf8(log);
}

// A watched object: a parametric object of the type "Watched".
ObjectId Watched(Document& doc, const std::u16string& name) {
  ObjectId format = doc.FindNamed(u"Watched");
  if (!format) {
    Object& f = doc.NewResource(kFormatNode, u"Watched");
    Own(f.format).parametric = true;
    format = f.id;
  }
  Object& o = doc.NewObject(kParametricNode);
  o.definition = format;
  doc.SetName(o.id, name);
  return o.id;
}

TEST(ObjectUpdates, AWatchedObjectsChangeIsToldAfterTheCallThatMadeIt) {
  // The support registers when the module is loaded.
  HostRun run({}, [](Host&) { SetSavedSetting(u"SupportUpdate", u"Watch", u"Watched"); });
  ObjectId tag = Watched(run.Doc(), u"tag");
  ObjectId plain = run.Doc().NewObject(kLocusNode).id;
  run.Doc().SetName(plain, u"plain");
  EXPECT_EQ(run.Run("update-log"), "");
  // The first change creates and initialises the support, which then hears of it.
  run.Run("move tag 3 4");
  EXPECT_EQ(UpdateLogSetting(), "change 1 1 3,4 object");
  EXPECT_EQ(run.Run("update-log"), "init ydsupport_fixture: 0\nchange ydsupport_fixture: object " + std::to_string(tag) + " kind 1\n");
  // An object of a type nobody watches is not told.
  run.Run("move plain 1 1");
  EXPECT_EQ(UpdateLogSetting(), "change 1 1 3,4 object");
  // A link from the plain object to the watched one: its changes reach the
  // watched object as notices.
  run.Run("link plain 36 tag");
  run.Run("move plain 2 0");
  EXPECT_EQ(UpdateLogSetting(), "change 1 1 3,4 object; notice 1 1 2,0 object");
  run.Run("notify DOCC 7");
  run.Run("notify AFTE 1");  // not subscribed
  EXPECT_EQ(UpdateLogSetting(), "change 1 1 3,4 object; notice 1 1 2,0 object; note DOCC 7");
  EXPECT_EQ(run.Doc().Find(tag)->location.x, 3);
  // The move placed it once: its matrix holds the move, not twice the move.
  TransformMatrix m{};
  {
    ModuleScope scope(*run.host, nullptr);
    run.host->Routines().Get<YDFC::Routines::Info::GetObjectMatrix>()(Document::HandleOf(tag), &m);
  }
  EXPECT_EQ(m.mat[3][0], 3);
  EXPECT_EQ(m.mat[3][1], 4);
}

TEST(ObjectUpdates, RotationsScalesCopiesRestoresPastesAndStylesAreTold) {
  HostRun run({}, [](Host&) { SetSavedSetting(u"SupportUpdate", u"Watch", u"Watched"); });
  ObjectId tag = Watched(run.Doc(), u"tag");
  run.Run("move tag 0 0");  // makes the support
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  KDObjectHandle h = Document::HandleOf(tag);
  using namespace YDFC::Routines;
  {
    // A quarter turn about (10, 0): the x axis becomes y, the origin goes to (10, -10).
    ModuleScope scope(*run.host, nullptr);
    run.host->Routines().Get<Info::RotateObject>()(h, WorldPt{0, 10}, 90);
  }
  EXPECT_EQ(UpdateLogSetting(), "change 1 2 0 1000 10000 -10000 object");
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  {
    // A new placement set by a module is told as a change of place.
    ModuleScope scope(*run.host, nullptr);
    TransformMatrix m;
    run.host->Routines().Get<Info::GetEntityMatrix>()(h, &m, true);
    m.mat[3][0] += 5;
    run.host->Routines().Get<Info::SetEntityMatrix>()(h, m, true);
  }
  EXPECT_EQ(UpdateLogSetting(), "change 1 6 0 object");
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  {
    // The layer's scale from 1 to 50: sizes for the page grow by 50 / 1.
    ModuleScope scope(*run.host, nullptr);
    KDObjectHandle layer = Document::HandleOf(run.Doc().State().activeLayer);
    run.host->Routines().Get<Info::SetLayerScale>()(layer, 50);
    run.host->Routines().Get<Info::SetLayerScale>()(layer, 50);  // no change: nothing told
  }
  EXPECT_EQ(UpdateLogSetting(), "change 1 5 50/1 0 object");
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  // A paste: the copy is told it is a duplicate (13, value 1) and then as
  // made from another object, the support gets the clip action, then the
  // paste notification (not subscribed here).
  EXPECT_EQ(run.Run("paste tag as copy"), "pasted 1\n");
  EXPECT_EQ(UpdateLogSetting(), "clip 1 1; change 1 13 1 object; change 1 14 from another object");
  EXPECT_NE(run.Run("update-log").find("clip action ydsupport_fixture: 1"), std::string::npos);
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  // An undo tells every watched object as a notice, without data.
  run.Doc().BeginUndoEvent(0);
  run.Doc().Change(tag).location.x += 1;
  run.Doc().EndUndoEvent();
  EXPECT_EQ(run.Run("undo"), "undone\n");
  EXPECT_EQ(UpdateLogSetting().rfind("notice 1 12 object", 0), 0u) << UpdateLogSetting();
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  // A tool started from a style: a style the support declines starts none.
  run.Doc().NewResource(kSymDefNode, u"Plain");
  run.Doc().NewResource(kSymDefNode, u"Tool:NoSuchTool");
  EXPECT_EQ(run.Run("style-tool Plain"), "style-tool Plain: no support takes the style\n");
  EXPECT_EQ(run.Run("style-tool Tool:NoSuchTool"), "style-tool Tool:NoSuchTool: NoSuchTool (no such tool)\n");
  EXPECT_EQ(UpdateLogSetting(), "style Plain; style Tool:NoSuchTool");
}

TEST(ObjectUpdates, AnObjectMadeFromOthersIsToldWithTheirInternalIndices) {
  HostRun run({}, [](Host&) { SetSavedSetting(u"SupportUpdate", u"Watch", u"Watched"); });
  const ObjectId a = Watched(run.Doc(), u"a");
  const ObjectId b = Watched(run.Doc(), u"b");
  const ObjectId joined = Watched(run.Doc(), u"joined");
  run.Run("move a 0 0");  // makes the support
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  EXPECT_EQ(run.Run("made-from joined a b"), "joined made from 2 objects\n");
  EXPECT_EQ(UpdateLogSetting(), "change 1 21 from " + std::to_string(a) + " " + std::to_string(b) + " object");
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  EXPECT_EQ(run.Run("made-from b joined"), "b made from 1 object\n");
  EXPECT_EQ(UpdateLogSetting(), "change 1 21 from " + std::to_string(joined) + " object");
  for (const char* bad : {"made-from joined", "made-from joined nothing", "made-from a a b"})
    EXPECT_NE(run.session->RunLine(bad), 0) << bad;
}

TEST(ObjectUpdates, AnObjectAModuleMarksChangedIsTold) {
  HostRun run({}, [](Host&) { SetSavedSetting(u"SupportUpdate", u"Watch", u"Watched"); });
  ObjectId tag = Watched(run.Doc(), u"tag");
  ObjectId plain = run.Doc().NewObject(kLocusNode).id;
  run.Run("move tag 0 0");  // makes the support
  SetSavedSetting(u"SupportUpdate", u"Log", u"");
  const auto* mark = run.host->SDK().Get<YDFC::SDKOps::MarkObjectChanged>();
  ASSERT_TRUE(mark);
  {
    ModuleScope scope(*run.host, nullptr);
    (*mark)(Document::HandleOf(plain));  // nobody watches it
    (*mark)(nullptr);
  }
  EXPECT_EQ(UpdateLogSetting(), "");
  {
    ModuleScope scope(*run.host, nullptr);
    (*mark)(Document::HandleOf(tag));
  }
  EXPECT_EQ(UpdateLogSetting(), "change 1 6 0 object");  // a change of shape or place
}

TEST(ObjectUpdates, LinksOfKinds36And37ReadBackThroughTheWideInterface) {
  HostRun run;
  ObjectId object = run.Doc().NewObject(kLocusNode).id;
  ObjectId tag = run.Doc().NewObject(kLocusNode).id;
  ObjectId other = run.Doc().NewObject(kLocusNode).id;
  run.Doc().SetName(object, u"object");
  run.Doc().SetName(tag, u"tag");
  run.Doc().SetName(other, u"other");
  run.Run("link tag 12 other");
  run.Run("link tag 37 object");
  run.Run("link object 36 tag");
  ISDK* sdk = run.module->sdk.get();
  ModuleScope scope(*run.host, run.module);
  ASSERT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(tag)), 2);
  int16_t kind = 0;
  int32_t second = -1;
  EXPECT_EQ(sdk->GetObjectLink(Document::HandleOf(tag), 1, kind, second), Document::HandleOf(object));
  EXPECT_EQ(kind, 37);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(sdk->GetObjectLink(Document::HandleOf(tag), 2, kind, second), nullptr);
  EXPECT_EQ(kind, 0);
  // A linked object that is gone answers null, its link stays readable.
  run.Doc().Delete(object);
  EXPECT_EQ(sdk->GetObjectLink(Document::HandleOf(tag), 1, kind, second), nullptr);
  EXPECT_EQ(kind, 37);
  // The service adds a link once and removes it.
  void* out = nullptr;
  ASSERT_EQ(run.host->Query(IID_IObjectLinkSupport, &out), 0);
  auto* links = static_cast<Yardlow::Extension::IObjectLinkSupport*>(out);
  EXPECT_TRUE(links->AddLink(Document::HandleOf(other), 36, Document::HandleOf(tag)));
  EXPECT_TRUE(links->AddLink(Document::HandleOf(other), 36, Document::HandleOf(tag)));
  EXPECT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(other)), 1);
  EXPECT_TRUE(links->RemoveLink(Document::HandleOf(other), 36, Document::HandleOf(tag)));
  EXPECT_FALSE(links->RemoveLink(Document::HandleOf(other), 36, Document::HandleOf(tag)));
  EXPECT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(other)), 0);
  links->Release();
}

}  // namespace

namespace {

double Length(HostRun& run, ObjectId bar) {
  const Object* o = run.Doc().Find(bar);
  const Object* format = run.Doc().Find(o->definition);
  const Object* record = nullptr;
  for (ObjectId a : run.Doc().ListOf(bar, ListKind::Aux))
    if (run.Doc().Find(a)->type == kRecordNode && run.Doc().Find(a)->definition == o->definition) record = run.Doc().Find(a);
  if (!record || !format) return -1;
  for (size_t i = 0; i < format->format->fields.size(); ++i)
    if (format->format->fields[i].name == u"Length") return record->record->values[i].real;
  return -1;
}

// The bar's one line: from its origin along x.
double LineLength(HostRun& run, ObjectId bar) {
  std::vector<ObjectId> members = run.Doc().ListOf(bar, ListKind::Members);
  if (members.size() != 1) return -1;
  const Object* line = run.Doc().Find(members[0]);
  return line->verts.size() == 2 ? line->verts[1].pt.x - line->verts[0].pt.x : -1;
}

// The fixture's elevation benchmark draws its line and its label: the
// height with its sign and two decimals, standing on the line at the label
// end (right-justified at the end of the length, or left-justified at the
// start for "Left").
TEST(Providers, TheElevationBenchmarkDrawsItsLabelAtItsLabelEnd) {
  HostRun run;
  run.Run("place \"Elevation Benchmark\" 100 50 as right");
  run.Run("param right Height 2.5");
  run.Run("place \"Elevation Benchmark\" 100 50 as left");
  run.Run("param left LabelSide Left");
  struct Case {
    const char* label;
    double x;
    int16_t justification;
    const char* text;
  } cases[] = {{"right", 50, 3, "+2.50"}, {"left", 0, 1, "+0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ObjectId mark = Document::IdOf(Extensions::Of(*run.host).named[c.label]);
    const Object* text = nullptr;
    for (ObjectId id : run.Doc().ListOf(mark, ListKind::Members))
      if (const Object* o = run.Doc().Find(id); o && o->type == kTextNode) text = o;
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->text);
    EXPECT_EQ(ToUtf8(text->text->chars), c.text);
    EXPECT_DOUBLE_EQ(text->location.x, c.x);
    EXPECT_DOUBLE_EQ(text->location.y, 0);
    EXPECT_EQ(text->text->justification, c.justification);
    EXPECT_EQ(text->text->verticalAlignment, 5);
  }
}

struct BarRun {
  BarRun() : run({}, [](Host&) { SetSavedSetting(u"SupportUpdate", u"Watch", u"SupportBar"); }) {
    run.Run("place SupportBar 10 20 as bar");
    bar = Document::IdOf(Extensions::Of(*run.host).named["bar"]);
  }
  HostRun run;
  ObjectId bar = 0;
};

TEST(Providers, AShapePaneEditChangesTheObjectsRecord) {
  BarRun b;
  EXPECT_EQ(Length(b.run, b.bar), 100);
  EXPECT_EQ(b.run.Run("pane bar"), "widget 1 kind 1 \"\" for Length\nwidget 2 kind 12 \"Double it\"\n");
  EXPECT_EQ(b.run.Run("pane bar edit 1 40"), "pane bar widget 1: changed, regenerated\n");
  EXPECT_EQ(Length(b.run, b.bar), 40);
  EXPECT_EQ(LineLength(b.run, b.bar), 40);
  b.run.Run("pane bar edit 2 x");
  EXPECT_EQ(Length(b.run, b.bar), 80);
  EXPECT_EQ(LineLength(b.run, b.bar), 80);
  EXPECT_NE(b.run.session->RunLine("pane bar edit 9 1"), 0);
  // The update support watching the bar heard of each change.
  EXPECT_NE(UpdateLogSetting().find("change 1 6 2 object"), std::string::npos) << UpdateLogSetting();
}

// The pane hears whether the user finished the change: a value only tracked
// over is not taken, the same value confirmed is.
TEST(Providers, AShapePaneEventTellsAFinishedChangeFromATrackedOne) {
  BarRun b;
  std::string error;
  EXPECT_EQ(EditShapePane(*b.run.host, b.bar, 1, u"40", &error, false), 0) << error;
  EXPECT_EQ(Length(b.run, b.bar), 100);
  EXPECT_EQ(EditShapePane(*b.run.host, b.bar, 1, u"40", &error), 2) << error;
  EXPECT_EQ(Length(b.run, b.bar), 40);
}

// A number parameter set by the session takes a number: a word, nothing or
// a number with letters after it fails the line and leaves the parameter as
// it was.
TEST(Providers, ANumberParameterRefusesAWord) {
  BarRun b;
  for (const char* bad : {"long", "", "40mm"}) {
    EXPECT_NE(b.run.session->RunLine(std::string("param bar Length \"") + bad + "\""), 0) << bad;
    EXPECT_EQ(b.run.session->lastError, std::string("parameter Length takes a number, not '") + bad + "'");
    EXPECT_EQ(Length(b.run, b.bar), 100) << bad;
  }
  // A number passes (the bar's control point then keeps its length).
  EXPECT_EQ(b.run.Run("param bar Length 40"), "param bar Length = 40\n");
}

TEST(Providers, AControlPointDragChangesTheObjectsRecord) {
  BarRun b;
  const std::vector<ControlPoint>* points = ControlPoints(*b.run.host, b.bar);
  ASSERT_TRUE(points && points->size() == 1);
  EXPECT_EQ((*points)[0].position.x, 100);
  EXPECT_EQ((*points)[0].clientID, 1);
  // In world coordinates: the bar stands at (10, 20).
  b.run.Run("control-point bar 0 70 20");
  EXPECT_EQ(Length(b.run, b.bar), 60);
  EXPECT_EQ(LineLength(b.run, b.bar), 60);
  EXPECT_EQ((*ControlPoints(*b.run.host, b.bar))[0].position.x, 60);
  EXPECT_NE(b.run.session->RunLine("control-point bar 1 0 0"), 0);
}

TEST(Providers, AReshapeByItsHotSpotChangesTheObjectsRecord) {
  BarRun b;
  b.run.Run("reshape bar 1 35 20 0");
  EXPECT_EQ(Length(b.run, b.bar), 25);
  EXPECT_EQ(LineLength(b.run, b.bar), 25);
  EXPECT_TRUE(HotSpots(*b.run.host).empty());  // the reshape took its hot spot back
  EXPECT_NE(b.run.session->RunLine("reshape bar 2 0 0"), 0);  // it offers one
  EXPECT_EQ(Length(b.run, b.bar), 25);
}

TEST(Providers, TheLeaderLineReadsAndMovesTheObject) {
  BarRun b;
  EXPECT_EQ(b.run.Run("leader bar"), "origin (10,20)\nshoulder none\nleader end (110,20)\n");
  b.run.Run("leader bar origin 0 5");
  EXPECT_EQ(b.run.Run("leader bar"), "origin (0,5)\nshoulder none\nleader end (100,5)\n");
}

}  // namespace
