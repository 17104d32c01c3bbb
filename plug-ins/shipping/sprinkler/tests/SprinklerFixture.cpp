/*
 * Builds the host and attached module that each test runs against, and takes both down again in a
 * fixed order. SetUp creates the host and attaches the module; the units service comes later, on
 * the first Units() call, so a test can still set the catalogues flag before it. Host violations
 * gather during the test and become failures only at the end of TearDown. CResetSpy swaps the
 * host's ResetObject routine for its own static function and reaches the running spy through one
 * file-level pointer.
 */
#include "SprinklerFixture.h"

#include <algorithm>
#include <sstream>

#include "HostRoutines.h"
#include "calc/CalcDriver.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Clock.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"

namespace fs = std::filesystem;

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

void SprinklerTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  // The calculation is throttled by host ticks: tests let time pass only
  // where they say so.
  ydhost::SetManualClock(*host, true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
}

void SprinklerTest::TearDown() {
  // Release runs the module's own code, so it needs the module scope and has to come before
  // UnloadAll.
  if (units) {
    ydhost::ModuleScope scope(*host, module);
    units->Release();
    units = nullptr;
  }
  host->UnloadAll();
  host.reset();
  // The module's unload stopped and joined a held worker.
  if (holding) Irrigation::Tools::HoldCalculationWorker(false);
  holding = false;
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

fs::path SprinklerTest::SettingsFolder() const { return ydhost::StandardFolder(*host, 198, false, u""); }

// The fixture catalogues sit in folders named after the standard folder
// numbers of their definitions.
void SprinklerTest::CopyCatalogues() {
  // Each folder name must be a number, as stoi throws otherwise: "286" is copied into standard
  // folder 286.
  for (const fs::directory_entry& folder : fs::directory_iterator(fs::path(YD_TEST_DATA_DIR) / "catalog")) {
    fs::path target = ydhost::StandardFolder(*host, std::stoi(folder.path().filename().string()), false, u"");
    fs::create_directories(target);
    fs::copy(folder.path(), target, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

Irrigation::Data::CIrrigationUnitsImpl& SprinklerTest::Units() {
  if (!units) {
    if (catalogues) CopyCatalogues();
    units = AsModule([] { return Irrigation::Data::QueryUnitsService(); });
  }
  EXPECT_NE(units, nullptr);
  return *units;
}

KDObjectHandle SprinklerTest::MakeObject(const char* universalName, const Irrigation::Data::SParamDef* table) {
  using namespace Yardlow::Extension;
  return AsModule([&] {
    TXString name(universalName);
    KDObjectHandle type = JD_DefineCustomObject(gHostCallBack, name, 0);
    YDFC::YDObjects::YDRecordFormatObj format(type, 1);
    // Fields are added only while the format has none, so a second call with the same name reuses
    // the first table's fields. The table ends at the entry with an empty universalName.
    if (format.GetFieldCount() == 0) {
      for (const Irrigation::Data::SParamDef* p = table; !p->universalName.IsEmpty(); ++p) {
        const TXString& d = p->defaultMetric;
        switch (p->fieldType) {
          case kFieldLongInt:
            format.AddFieldInteger(p->universalName, d.atoi());
            break;
          case kFieldBoolean:
            format.AddFieldBoolean(p->universalName, d == "true");
            break;
          case kFieldText:
          case kFieldPopUp:
            format.AddFieldText(p->universalName, d);
            break;
          default:
            format.AddFieldReal(p->universalName, d.atof());
            break;
        }
      }
    }
    WorldPt at{0, 0};
    return JD_CreateCustomObject(gHostCallBack, name, at, 0);
  });
}

KDObjectHandle SprinklerTest::PlaceWithTool(const char16_t* tool, double x) {
  auto& t = ydhost::Extensions::Of(*host).Tool();
  EXPECT_TRUE(t.Begin(tool));
  t.Click(WorldPt3{x, 0, 0});
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  t.End();
  return made;
}

void SprinklerTest::HoldCalculations() {
  holding = true;
  Irrigation::Tools::HoldCalculationWorker(true);
}

namespace {
// Record is a plain function without an instance, so it finds its spy here.
CResetSpy* gRunningSpy = nullptr;
}  // namespace

CResetSpy::CResetSpy(ydhost::Host& host) : fHost(host) {
  fHostReset = host.Routines().Get<YDFC::Routines::Info::ResetObject>();
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(&CResetSpy::Record);
  gRunningSpy = this;
}

void CResetSpy::Stop() {
  // The destructor calls Stop again; without this guard that second call could put the old routine
  // back over a later spy's.
  if (!fRunning) return;
  fRunning = false;
  fHost.Routines().Set<YDFC::Routines::Info::ResetObject>(fHostReset);
  if (gRunningSpy == this) gRunningSpy = nullptr;
}

size_t CResetSpy::Count(KDObjectHandle h) const { return size_t(std::count(fResets.begin(), fResets.end(), h)); }

void CResetSpy::Record(KDObjectHandle h) {
  if (!gRunningSpy) return;
  // Recorded before forwarding, so an object stays listed ahead of any reset its own regeneration
  // sets off.
  gRunningSpy->fResets.push_back(h);
  if (gRunningSpy->fHostReset) gRunningSpy->fHostReset(h);
}

std::vector<uint32_t> SprinklerTest::Highlighted() {
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  session.RunLine("interaction");
  std::vector<uint32_t> ids;
  std::istringstream in(out.str());
  std::string word;
  uint32_t id = 0;
  // "highlighted 12 highlighted 15" yields {12, 15}. A word other than a number after
  // "highlighted" fails the stream and ends the loop, keeping the ids read so far.
  while (in >> word)
    if (word == "highlighted" && in >> id) ids.push_back(id);
  return ids;
}
