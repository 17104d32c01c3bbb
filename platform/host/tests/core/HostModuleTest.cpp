// The host stand-in driving the fixture plug-in through the entry protocol.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "FixtureProbe.h"
#include "YDMM.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace fs = std::filesystem;
using ydhost::Host;
using ydhost::Module;

namespace {

const std::string kFixturePath = std::string(YD_PLUGIN_DIR) + "/ydfixture.so";

// A counted stand-in for a host service whose references the test watches.
class CountedService : public ydhost::HostCounted<IYDUnknown> {};

IFixtureProbe* Probe(IYDUnknown* object) { return dynamic_cast<IFixtureProbe*>(object); }

class HostModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>();
    host->SetStrict(true);
    host->SetViolationHandler([](const std::string& v) { ADD_FAILURE() << "host violation: " << v; });
    host->AddService(IID_IIFCSupport, &ifc);
    std::string error;
    module = host->Load(kFixturePath, &error);
    ASSERT_NE(module, nullptr) << error;
  }
  void TearDown() override {
    host->UnloadAll();
    host.reset();
  }
  // A reference held by the test itself, released like any other caller.
  void ReleaseAsCaller(IYDUnknown* object) {
    ydhost::ModuleScope scope(*host, nullptr);
    object->Release();
  }

  CountedService ifc;
  std::unique_ptr<Host> host;
  Module* module = nullptr;
};

TEST_F(HostModuleTest, RegistersOneClassOfEachKindAndTheProvider) {
  struct Expected {
    YDIID classID;
    YDIID kind;
    bool provider;
  };
  const Expected expected[] = {
      {kFixtureToolClass, IID_ExtensionKindTool, false},
      {kFixtureObjectClass, IID_ExtensionKindParametric, false},
      {kFixtureMenuClass, IID_ExtensionKindMenu, false},
      {kFixtureLibraryClass, IID_ExtensionKindScriptFunctions, false},
      {kFixtureUpdateClass, IID_ExtensionKindObjectUpdate, false},
      {kFixtureServiceClass, kFixtureServiceKind, false},
      {kFixtureProviderClass, YDIID{}, true},
  };
  ASSERT_TRUE(module->registered);
  ASSERT_EQ(module->registrations.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(ydhost::GuidText(expected[i].classID));
    EXPECT_EQ(module->registrations[i].classID, expected[i].classID);
    EXPECT_EQ(module->registrations[i].provider, expected[i].provider);
    if (!expected[i].provider) {
      EXPECT_EQ(module->registrations[i].kind, expected[i].kind);
    }
  }
  // Register and start-up each ran the handshake with the module's version.
  EXPECT_EQ(module->handshakeVersion, 2500);
  EXPECT_EQ(module->handshakes, 2);
}

TEST_F(HostModuleTest, CreatesByClassAndDeletesThroughTheEntryAfterTheLastRelease) {
  const YDIID classes[] = {kFixtureToolClass, kFixtureObjectClass, kFixtureMenuClass, kFixtureLibraryClass};
  const char* kinds[] = {"tool", "parametric", "menu", "library"};
  for (size_t i = 0; i < std::size(classes); ++i) {
    IYDUnknown* object = host->CreateExtension(classes[i]);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(Probe(object), nullptr);
    EXPECT_STREQ(Probe(object)->Kind(), kinds[i]);
    EXPECT_EQ(host->LiveExtensionCount(), 1u);
    size_t deletedBefore = host->DeletedExtensionCount();
    object->AddRef();
    ReleaseAsCaller(object);  // one reference left: still alive
    EXPECT_EQ(host->DeletedExtensionCount(), deletedBefore);
    ReleaseAsCaller(object);  // count zero: release notice, then -5
    EXPECT_EQ(host->DeletedExtensionCount(), deletedBefore + 1);
    EXPECT_EQ(host->LiveExtensionCount(), 0u);
  }
  EXPECT_EQ(host->Log().Count(module->name, "NotifyReleased"), std::size(classes));
  EXPECT_EQ(host->Log().Count(module->name, "plugin_module_main -5"), std::size(classes));

  int result = 0;
  EXPECT_EQ(host->CreateExtension(YDIID::FromString("{00000000-0000-0000-0000-0000000000FF}"), &result), nullptr);
  EXPECT_EQ(result, kYDEntryFailed);
}

TEST_F(HostModuleTest, HandshakeFillsTheTableAndTheWideInterfaceIsBorrowed) {
  IYDUnknown* object = host->CreateExtension(kFixtureToolClass);
  IFixtureProbe* probe = Probe(object);
  EXPECT_EQ(probe->OpsTable(), host->OpsTable());
  EXPECT_EQ(probe->SDK(), static_cast<ISDK*>(module->sdk.get()));
  EXPECT_EQ(probe->HostCallBack(), &module->block);
  ASSERT_NE(probe->MainPartition(), nullptr);
  EXPECT_STREQ(probe->MainPartition()->Identifier(), "YDMainPartition");
  // Every entry queried the interface once and released it once: only the
  // host's own reference remains.
  EXPECT_EQ(module->sdk->RefCount(), 1);
  EXPECT_EQ(host->Log().Count(module->name, "QueryInterface ISDK"), 3u);  // -3, -1, -4
  EXPECT_EQ(module->sdk->GetHostVersion(), 2500);
  ReleaseAsCaller(object);
}

TEST_F(HostModuleTest, CachedServiceIsQueriedOnceAndReleasedOnTheNextEntryCall) {
  IYDUnknown* object = host->CreateExtension(kFixtureToolClass);
  IFixtureProbe* probe = Probe(object);
  auto cached = [&] {
    ydhost::ModuleScope scope(*host, module);  // as when the host drives the object
    return probe->CachedIFCSupport();
  };
  EXPECT_EQ(cached(), &ifc);
  EXPECT_EQ(cached(), &ifc);
  EXPECT_EQ(ifc.RefCount(), 2);  // the module's cache holds one reference
  EXPECT_EQ(host->Log().Count(module->name, "QueryInterface IIFCSupport"), 1u);

  IYDUnknown* none = nullptr;
  host->Entry(module, kYDActionStartUp, YDIID{}, none);
  EXPECT_EQ(ifc.RefCount(), 1);
  EXPECT_EQ(cached(), &ifc);  // queried anew
  EXPECT_EQ(host->Log().Count(module->name, "QueryInterface IIFCSupport"), 2u);
  host->Entry(module, kYDActionShutDown, YDIID{}, none);  // -2 releases it as well
  EXPECT_EQ(ifc.RefCount(), 1);
  ReleaseAsCaller(object);
}

TEST_F(HostModuleTest, NestedEntryCallRestoresTheCallersBlock) {
  IYDUnknown* object = host->CreateExtension(kFixtureToolClass);
  IFixtureProbe* probe = Probe(object);
  static IFixtureProbe* sProbe;
  static CallBackBlock* sSeenInside;
  static Module* sModule;
  sProbe = probe;
  sModule = module;
  sSeenInside = nullptr;
  host->Routines().SetRaw(kFixtureReentrySelector, reinterpret_cast<void*>(+[]() -> int {
                            IYDUnknown* none = nullptr;
                            Host::Current()->Entry(sModule, kYDActionStartUp, YDIID{}, none);
                            sSeenInside = sProbe->HostCallBack();
                            return 0;
                          }));
  CallBackBlock sentinel{nullptr};
  CallBackBlock* after = probe->CallReentrant(&module->block, &sentinel);
  EXPECT_EQ(sSeenInside, &module->block);  // the nested entry stored its own block
  EXPECT_EQ(after, &sentinel);             // the stub put the caller's value back
  EXPECT_EQ(probe->HostCallBack(), &module->block);
  ReleaseAsCaller(object);
}

TEST_F(HostModuleTest, QueryFindsTheWideInterfaceServicesAndModuleClasses) {
  ydhost::ModuleScope scope(*host, module);
  void* out = nullptr;
  EXPECT_EQ(host->Query(IID_ISDK, &out), 0);
  EXPECT_EQ(out, static_cast<ISDK*>(module->sdk.get()));
  static_cast<IYDUnknown*>(out)->Release();

  // The provider is a singleton: two queries answer one object.
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(host->Query(kFixtureProviderClass, &a), 0);
  ASSERT_EQ(host->Query(kFixtureProviderClass, &b), 0);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(Probe(static_cast<IYDUnknown*>(a))->Kind(), "provider");
  static_cast<IYDUnknown*>(a)->Release();
  static_cast<IYDUnknown*>(b)->Release();

  // A module's service interface is found by the kind it registered.
  void* service = nullptr;
  ASSERT_EQ(host->Query(kFixtureServiceKind, &service), 0);
  EXPECT_STREQ(Probe(static_cast<IYDUnknown*>(service))->Kind(), "service");
  static_cast<IYDUnknown*>(service)->Release();

  void* missing = reinterpret_cast<void*>(1);
  EXPECT_NE(host->Query(IID_IDatamarkSupport, &missing), 0);
  EXPECT_EQ(missing, nullptr);
}

// The module shuts down before the host deletes its singletons: its
// shut-down work may still give back a reference it holds on one of them.
TEST_F(HostModuleTest, UnloadShutsTheModuleDownBeforeDeletingItsSingletons) {
  {
    ydhost::ModuleScope scope(*host, module);
    void* provider = nullptr;
    ASSERT_EQ(host->Query(kFixtureProviderClass, &provider), 0);
    static_cast<IYDUnknown*>(provider)->Release();
  }
  const std::string name = module->name;
  host->Log().Clear();
  host->Unload(module);
  module = nullptr;
  std::vector<std::string> entries;
  for (const ydhost::CallRecord& r : host->Log().Records())
    if (r.module == name && r.channel == "entry") entries.push_back(r.name);
  const auto shutDown = std::find(entries.begin(), entries.end(), "plugin_module_main -2");
  const auto deleted = std::find(entries.begin(), entries.end(), "plugin_module_main -5");
  ASSERT_NE(shutDown, entries.end());
  ASSERT_NE(deleted, entries.end());
  EXPECT_LT(shutDown - entries.begin(), deleted - entries.begin());
}

TEST_F(HostModuleTest, StrictModeFailsOnAnUnimplementedRoutine) {
  IYDUnknown* object = host->CreateExtension(kFixtureToolClass);
  IFixtureProbe* probe = Probe(object);
  // The re-entry routine is not implemented here: the stub gets null and the
  // strict host reports the call.
  EXPECT_NONFATAL_FAILURE(probe->CallReentrant(&module->block, &module->block), "unimplemented: host routine 9001");
  // Lenient: the call is recorded all the same, and goes to the warning
  // handler, not to the violation handler.
  host->SetStrict(false);
  std::vector<std::string> warnings;
  host->SetWarningHandler([&](const std::string& v) { warnings.push_back(v); });
  size_t before = host->Violations().size();
  probe->CallReentrant(&module->block, &module->block);
  ASSERT_EQ(host->Violations().size(), before + 1);
  EXPECT_EQ(warnings, std::vector<std::string>{host->Violations().back()});
  EXPECT_NE(warnings.front().find("unimplemented: host routine 9001"), std::string::npos);
  ReleaseAsCaller(object);
}

TEST(HostTwoModules, TwoCopiesOfOnePluginKeepSeparateGlobals) {
  fs::path dir = fs::temp_directory_path() / ("ydfixture-copies-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(kFixturePath, dir / "fixture_a.so", fs::copy_options::overwrite_existing);
  fs::copy_file(kFixturePath, dir / "fixture_b.so", fs::copy_options::overwrite_existing);
  {
    Host host;
    Module* a = host.Load((dir / "fixture_a.so").string());
    Module* b = host.Load((dir / "fixture_b.so").string());
    ASSERT_TRUE(a && b);
    // The second copy registers the same classes, which the host refuses.
    EXPECT_FALSE(b->registered);
    IYDUnknown* objA = nullptr;
    IYDUnknown* objB = nullptr;
    ASSERT_EQ(host.Entry(a, kYDActionCreate, kFixtureToolClass, objA), 0);
    ASSERT_EQ(host.Entry(b, kYDActionCreate, kFixtureToolClass, objB), 0);
    IFixtureProbe* pa = Probe(objA);
    IFixtureProbe* pb = Probe(objB);
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->HostCallBack(), &a->block);
    EXPECT_EQ(pb->HostCallBack(), &b->block);
    CallBackBlock sentinel{nullptr};
    pa->SetHostCallBack(&sentinel);
    EXPECT_EQ(pa->HostCallBack(), &sentinel);
    EXPECT_EQ(pb->HostCallBack(), &b->block);
    EXPECT_EQ(pa->SDK(), static_cast<ISDK*>(a->sdk.get()));
    EXPECT_EQ(pb->SDK(), static_cast<ISDK*>(b->sdk.get()));
    EXPECT_NE(pa->SDK(), pb->SDK());
    // Both share the one host partition.
    EXPECT_EQ(pa->MainPartition(), pb->MainPartition());
    EXPECT_EQ(host.Entry(a, kYDActionDelete, kFixtureToolClass, objA), 0);
    EXPECT_EQ(host.Entry(b, kYDActionDelete, kFixtureToolClass, objB), 0);
  }
  fs::remove_all(dir);
}

TEST(HostPluginBinary, ExportsOnlyTheEntryPoints) {
  std::string command = "nm -D --defined-only '" + kFixturePath + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::set<std::string> names;
  std::array<char, 512> line{};
  while (fgets(line.data(), int(line.size()), pipe.get())) {
    std::istringstream words(line.data());
    std::string address, kind, name;
    if (words >> address >> kind >> name) names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"plugin_module_main", "plugin_module_ver", "plugin_module_deinit"}));
}

TEST(HostSessionScript, LoadsListsCreatesAndUnloads) {
  Host host;
  std::ostringstream out;
  {
    ydhost::Session session(host, out, YD_PLUGIN_DIR, fs::temp_directory_path().string());
    for (const char* line : {"load ydfixture", "modules", "create {5A1D0001-7E57-4F1C-9A01-0000000000A2} as obj",
                             "query {5A1D0001-7E57-4F1C-9A01-0000000000C1}", "release obj", "create-each",
                             "unload ydfixture", "help"})
      ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    EXPECT_NE(session.RunLine("frobnicate"), 0);
  }
  std::string text = out.str();
  EXPECT_NE(text.find("extension {5A1D0001-7E57-4F1C-9A01-0000000000A1} kind ExtensionKindTool"), std::string::npos);
  EXPECT_NE(text.find("provider  {5A1D0001-7E57-4F1C-9A01-0000000000B1}"), std::string::npos);
  EXPECT_NE(text.find("query {5A1D0001-7E57-4F1C-9A01-0000000000C1}: found"), std::string::npos);
  EXPECT_NE(text.find("released obj (1 deleted so far)"), std::string::npos);
  EXPECT_NE(text.find("  create <class GUID> [as <name>]\n  create-each\n"), std::string::npos) << "help lists usages";
  EXPECT_EQ(host.LiveExtensionCount(), 0u);
  EXPECT_TRUE(host.Violations().empty());
}

// label-last labels the last plug-in object or symbol of a definition that
// stands in a layer: one inside a group or of another definition is passed
// over; with none it fails.
TEST(HostSessionScript, LabelLastTakesTheLastObjectOfItsDefinitionInALayer) {
  using namespace ydhost;
  Host host;
  std::ostringstream out, err;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, fs::temp_directory_path().string());
  session.err = &err;
  Document& doc = host.Doc();
  EXPECT_NE(session.RunLine("label-last chair Chair"), 0);
  EXPECT_EQ(session.lastError, "label-last: no object of \"Chair\" stands in a layer");
  const ObjectId chair = doc.NewResource(kSymDefNode, u"Chair").id, table = doc.NewResource(kSymDefNode, u"Table").id;
  std::vector<ObjectId> placed;
  for (ObjectId definition : {chair, chair, table}) {
    const ObjectId id = doc.NewObject(kSymbolNode).id;
    doc.Find(id)->definition = definition;
    placed.push_back(id);
  }
  const ObjectId group = doc.NewObject(kGroupNode).id;
  doc.Find(doc.NewObject(kSymbolNode, group).id)->definition = chair;
  ASSERT_EQ(session.RunLine("label-last second Chair"), 0) << err.str();
  EXPECT_EQ(Document::IdOf(Extensions::Of(host).named.at("second")), placed[1]);
  EXPECT_NE(out.str().find("label-last second = object " + std::to_string(placed[1])), std::string::npos);
  EXPECT_NE(session.RunLine("label-last x"), 0);
  EXPECT_EQ(session.lastError, "usage: label-last <new label> <definition name>");
}

// A label that names nothing is reported as such, not by the command's
// usage; errors go to the session's error stream when it has one.
TEST(HostSessionScript, AnUnknownLabelIsReportedOnTheErrorStream) {
  Host host;
  std::ostringstream out, err;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, fs::temp_directory_path().string());
  session.err = &err;
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"recalc ghost", "no object ghost"},
      {"members ghost", "no object ghost"},
      {"drag ghost 0 0 1 1", "no object ghost"},
      {"label-owner ghost other", "no object ghost"},
      {"link ghost 1 shade", "link: no object named ghost"},  // its own message stands
      {"text-style ghost 0 1 1", "no object ghost"},
      {"edit-special-group ghost", "no object ghost"},
      // Without a label to look up the usage stands.
      {"recalc", "usage: recalc <label of a placed object>"},
      {"drag ghost 0 0 1", "usage: drag <object> <x0> <y0> <x1> <y1>"},
  };
  for (const Case& c : cases) {
    err.str("");
    EXPECT_NE(session.RunLine(c.line), 0) << c.line;
    EXPECT_EQ(err.str(), std::string("error (line 0): ") + c.error + "\n") << c.line;
    EXPECT_EQ(session.lastError, c.error) << c.line;
  }
  EXPECT_EQ(out.str(), "");
  // The next line starts without the label of the one before.
  err.str("");
  EXPECT_NE(session.RunLine("unknown-command"), 0);
  EXPECT_EQ(err.str(), "error (line 0): unknown command 'unknown-command'\n");
}

// `ydhost run`: the error is on standard error, the output keeps only what
// the lines printed, and the run fails, also under --strict.
TEST(HostSessionScript, YdhostRunReportsAnUnknownLabelOnStandardError) {
  const fs::path dir = fs::temp_directory_path() / ("ydhost-label-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "s.session";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("echo before\nrecalc ghost\necho after\n", f);
    std::fclose(f);
  }
  const std::string ydhost = std::string(YD_PLUGIN_DIR) + "/../bin/ydhost";
  for (const char* strict : {"", " --strict"}) {
    const std::string command = "'" + ydhost + "' run '" + script.string() + "' --plugins '" + YD_PLUGIN_DIR +
                                "' --out '" + dir.string() + "'" + strict + " >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << command;
    auto read = [&](const char* name) {
      std::ifstream in(dir / name);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    };
    EXPECT_EQ(read("out"), "before\n") << strict;
    EXPECT_EQ(read("err"), "error (line 2): no object ghost\n") << strict;
  }
  fs::remove_all(dir);
}

}  // namespace

// A long session keeps the last calls only, in their order, while the size
// still counts every call and reading the records in between keeps them in
// step with the calls kept.
TEST(HostCallLog, KeepsTheLastCallsAndCountsEveryOne) {
  ydhost::CallLog log;
  const size_t kept = ydhost::CallLog::kKept;
  for (size_t i = 0; i < kept - 1; ++i) log.AddRoutine("m", 7);
  log.Add("m", "isdk", "first", 1);
  ASSERT_EQ(log.Records().size(), kept);
  EXPECT_EQ(log.Records().front().selector, 7);
  EXPECT_EQ(log.Records().back().name, "first");
  for (int32_t i = 0; i < 10; ++i) log.AddFixed("other", "ops", "later", 100 + i);
  EXPECT_EQ(log.Size(), kept + 10);
  const std::vector<ydhost::CallRecord>& records = log.Records();
  ASSERT_EQ(records.size(), kept);
  EXPECT_EQ(records[kept - 11].name, "first");
  EXPECT_EQ(records[kept - 10].selector, 100);
  EXPECT_EQ(records.back().selector, 109);
  EXPECT_EQ(records.back().module, "other");
  EXPECT_EQ(log.Count("other", "later"), 10u);
  EXPECT_EQ(log.Count("first"), 1u);
  log.Clear();
  EXPECT_EQ(log.Size(), 0u);
  log.AddFixed("m", "ops", "again", 1);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].name, "again");
}

// Modules call the host from their own threads too: calls logged from four
// threads at once are all kept, each whole (a torn queue loses or garbles
// entries, and the sanitizers stop on it).
TEST(HostCallLog, CallsFromSeveralThreadsAreAllKept) {
  ydhost::CallLog log;
  constexpr int kThreads = 4, kCalls = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, t] {
      const std::string module = "m" + std::to_string(t);
      for (int i = 0; i < kCalls; ++i) {
        if (i % 2) log.AddFixed(module, "ops", "fixed", i);
        else log.Add(module, "isdk", "named", i);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(log.Size(), size_t(kThreads) * kCalls);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(log.Count("m" + std::to_string(t), "fixed"), size_t(kCalls / 2)) << t;
    EXPECT_EQ(log.Count("m" + std::to_string(t), "named"), size_t(kCalls / 2)) << t;
  }
}

// While an object regenerates, what its code makes without naming a
// container is inside it at once (the code sees it there); what names a
// container stays there, and a plug-in object made meanwhile stays in the
// drawing. Outside a regeneration the active layer takes new objects.
namespace {
// A plug-in object of a kind the host regenerates itself, placed on the
// active layer.
ydhost::ObjectId PlaceProbe(Host& host, const std::u16string& kind) {
  KDObjectHandle format = ydhost::Extensions::Of(host).DefineParametric(kind);
  if (!format) return 0;
  ydhost::Object& placed = host.Doc().NewObject(ydhost::kParametricNode, 0);
  placed.definition = ydhost::Document::IdOf(format);
  return placed.id;
}
}  // namespace

TEST(HostRegenerationTest, ObjectsMadeWithoutAContainerAreInsideTheRegeneratedObjectAsTheyAreMade) {
  Host host;
  ydhost::Document& doc = host.Doc();
  ydhost::Extensions& extensions = ydhost::Extensions::Of(host);
  const std::u16string kind = u"Regeneration Probe";
  const ydhost::ObjectId layer = doc.State().activeLayer;
  const ydhost::ObjectId object = PlaceProbe(host, kind);
  ASSERT_NE(object, 0u);
  ASSERT_EQ(doc.Find(object)->links.owner, layer);
  ydhost::ObjectId group = 0;
  std::vector<ydhost::ObjectId> owners;
  extensions.builtInTypes[ydhost::FoldCase(kind)] = [&](KDObjectHandle) {
    owners.push_back(doc.NewObject(ydhost::kLocusNode, 0).links.owner);
    group = doc.NewObject(ydhost::kGroupNode, 0).id;
    owners.push_back(doc.NewObject(ydhost::kLocusNode, group).links.owner);
    owners.push_back(doc.NewObject(ydhost::kParametricNode, 0).links.owner);
    return 0;
  };
  EXPECT_EQ(extensions.Recalculate(ydhost::Document::HandleOf(object)), 0);
  EXPECT_EQ(owners, (std::vector<ydhost::ObjectId>{object, group, layer}));
  EXPECT_EQ(doc.Find(group)->links.owner, object);
  EXPECT_EQ(doc.NewObject(ydhost::kLocusNode, 0).links.owner, layer);
}

// The members a regeneration leaves in the object keep the order they had
// when only what the code put into the object itself was there at once:
// what it placed itself first, then what it made without a container, in
// the order made, with a piece placed beside such an object next to it.
TEST(HostRegenerationTest, WhatTheCodePlacedItselfComesBeforeWhatItLeftWhereItWasMade) {
  Host host;
  ydhost::Document& doc = host.Doc();
  ydhost::Extensions& extensions = ydhost::Extensions::Of(host);
  const std::u16string kind = u"Regeneration Order Probe";
  const ydhost::ObjectId object = PlaceProbe(host, kind);
  ASSERT_NE(object, 0u);
  ydhost::ObjectId a = 0, b = 0, c = 0, d = 0;
  std::vector<ydhost::ObjectId> during;
  extensions.builtInTypes[ydhost::FoldCase(kind)] = [&](KDObjectHandle) {
    a = doc.NewObject(ydhost::kLocusNode, 0).id;
    b = doc.NewObject(ydhost::kLocusNode, 0).id;
    doc.LinkAtEnd(b, object, ydhost::ListKind::Members);
    c = doc.NewObject(ydhost::kLocusNode, 0).id;
    doc.LinkAfter(c, a);
    d = doc.NewObject(ydhost::kLocusNode, 0).id;
    during = doc.ListOf(object, ydhost::ListKind::Members);
    return 0;
  };
  EXPECT_EQ(extensions.Recalculate(ydhost::Document::HandleOf(object)), 0);
  EXPECT_EQ(during, (std::vector<ydhost::ObjectId>{a, c, b, d}));
  EXPECT_EQ(doc.ListOf(object, ydhost::ListKind::Members), (std::vector<ydhost::ObjectId>{b, a, c, d}));
}
