#include "RailingTestHost.h"

#include <cstdio>
#include <sstream>

#include "GZPlanCuts.h"
#include "HostRoutines.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"
#include "ydfc/objects/YDObject.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "balustrade"; }

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

double RingArea(const std::vector<WorldPt>& ring) {
  double a = 0;
  for (size_t i = 0; i < ring.size(); ++i)
    a += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
  return a / 2;
}

std::vector<WorldPt> Vertices(KDObjectHandle h) { return gz_poly_vertices(h); }

void RailingTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("balustradetest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
  scope = std::make_unique<ydhost::ModuleScope>(*host, module);
}

void RailingTest::TearDown() {
  scope.reset();
  host->UnloadAll();
  host.reset();
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}

void RailingTest::LoadPlugin() {
  std::string error;
  plugin = host->Load(std::string(YD_PLUGIN_DIR) + "/balustrade.so", &error);
  ASSERT_NE(plugin, nullptr) << error;
}

void RailingTest::Session(const std::string& line) {
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(*host, nullptr);
  ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  sessionOutput += out.str();
}

KDObjectHandle RailingTest::Labelled(const std::string& label) {
  auto& named = ydhost::Extensions::Of(*host).named;
  auto it = named.find(label);
  return it == named.end() ? nullptr : it->second;
}

KDObjectHandle RailingTest::PlaceRailing(const std::vector<std::pair<double, double>>& pts, bool closed) {
  std::vector<WorldPt3> points;
  for (auto [x, y] : pts) points.push_back(WorldPt3{x, y, 0});
  ydhost::ModuleScope asHost(*host, nullptr);
  KDObjectHandle h = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"balustrade", points);
  if (h && closed) {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
    JD_SetPolyClosed(gHostCallBack, path, true);
    ydhost::Extensions::Of(*host).Recalculate(h);
  }
  return h;
}

KDObjectHandle RailingTest::PathObject(const std::vector<std::pair<double, double>>& pts, bool closed) {
  KDObjectHandle path = JD_CreatePolygon(gHostCallBack);
  for (auto [x, y] : pts) JD_AddPolyVertex(gHostCallBack, path, P(x, y), 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, path, closed);
  return path;
}

void RailingTest::RecalculateAsHost(KDObjectHandle h) {
  ydhost::ModuleScope asHost(*host, nullptr);
  ydhost::Extensions::Of(*host).Recalculate(h);
}

int RailingTest::CountNodes(KDObjectHandle h, int16_t type) {
  int n = 0;
  for (KDObjectHandle m = h ? JD_FirstMemberObject(gHostCallBack, h) : nullptr; m; m = JD_NextObject(gHostCallBack, m)) {
    if (YDFC::YDObjects::YDObject(m).GetType() == type) ++n;
    n += CountNodes(m, type);
  }
  return n;
}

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
