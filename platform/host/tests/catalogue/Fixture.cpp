/*
 * Sets up the strict host that the catalogue tests share, so that a host violation fails the
 * running test, and builds their points and squares.
 */
#include "Fixture.h"

extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "CatalogueTests"; }

// The class declares host before cb, so it exists when HostBlock is called.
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

KDObjectHandle Square(CallBackBlock* cb, double x, double y, double side) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(x, y), P(x + side, y), P(x + side, y + side), P(x, y + side)})
    JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  return p;
}
