#include "Fixture.h"

extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "CatalogueTests"; }

CatalogueTest::CatalogueTest() : cb(host.HostBlock()) {
  host.SetStrict(true);
  host.SetViolationHandler([](const std::string& what) { ADD_FAILURE() << "host violation: " << what; });
}

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
