// The test module's exports and the fixture.
#include "GISTest.h"

#include <gdal.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "Data/GDALBase.h"
#include "ydhost/Files.h"
#include "Data/GeoRefData.h"
#include "Data/ProjectionRepository.h"
#include "Interface/GISSupport.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "GIS"; }

namespace gistest {

namespace {
// This program's copy of the module's code shuts GDAL's ways out before the
// plug-in's copy (loaded by some tests) can: the requests refused are
// counted by the copy that shut them.
const bool kShutFirst = (Data::ShutGDALOutsideAccess(), true);

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

void GISTest::SetUp() {
  host.SetStrict(true);
  host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host.Attach("gistest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  scope = std::make_unique<ydhost::ModuleScope>(host, module);
  GDALAllRegister();
  // Each host has its own folders: the module looks its files up again.
  Data::ResetModuleFiles();
  Data::CGeoRefProjectionRepository::Discard();
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("gis-test-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  // A user's tree has its settings folder: the module writes into it and
  // makes none.
  std::filesystem::create_directories(ydhost::StandardFolder(host, Data::kFolderSettings, true, u""));
}

void GISTest::TearDown() {
  ExpectNoViolations();
  Data::CGeoRefProjectionRepository::Discard();
  scope.reset();
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  // The program is the module: its link ends with the host, so code the
  // next test runs without one finds no host rather than a freed one.
  host.UnloadAll();
  gHostCallBack = nullptr;
  gSDK = nullptr;
}

void GISTest::Script(const std::string& steps, const std::string& match) {
  ydhost::UIDialogScript script;
  script.match = match;
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
  UI().QueueScript(std::move(script));
}

std::vector<const ydhost::Object*> GISTest::All(int16_t type) {
  std::vector<const ydhost::Object*> out;
  for (size_t id = 1; id < Doc().SlotCount(); ++id) {
    const ydhost::Object* o = Doc().Find(ydhost::ObjectId(id));
    if (o && o->type == type && o->links.list != ydhost::ListKind::None) out.push_back(o);
  }
  return out;
}

std::string GISTest::Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string GISTest::Write(const std::string& name, const std::string& content) {
  std::filesystem::path p = folder / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

void GISTest::UseUtm32(double lat, double lon) {
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
  Data::CGeoRefData georef;
  georef.SetOrgLat(lat);
  georef.SetOrgLon(lon);
  georef.SetLayer(nullptr);
  ASSERT_TRUE(georef.Save());
}

}  // namespace gistest
