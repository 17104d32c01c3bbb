/*
 * Shared helpers for the railing tests: they build paths and railings in the current host, measure
 * outlines, count nodes and capture a command's output. The builders reach the host through
 * gHostCallBack, so a host must be linked before they are called. Outlines are measured by passing
 * what Vertices returns to RingArea.
 */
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

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Shoelace sum, halved; the modulo joins the last vertex to the first. The ring (0,0), (2,0),
// (2,1), (0,1) sums to 0 + 2 + 2 + 0 = 4 and gives 2.
double RingArea(const std::vector<WorldPt>& ring) {
  double a = 0;
  for (size_t i = 0; i < ring.size(); ++i)
    a += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
  return a / 2;
}

std::vector<WorldPt> Vertices(KDObjectHandle h) { return gz_poly_vertices(h); }

KDObjectHandle RailingTest::PlaceRailing(const std::vector<std::pair<double, double>>& pts, bool closed) {
  std::vector<WorldPt3> points;
  for (auto [x, y] : pts) points.push_back(WorldPt3{x, y, 0});
  ydhost::ModuleScope asHost(*host, nullptr);
  KDObjectHandle h = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"balustrade", points);
  // The path is closed after placing, so a recalculation has to follow for the railing to be built
  // on the closed path.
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

int RailingTest::CountNodes(KDObjectHandle h, int16_t type) {
  int n = 0;
  // Counts what lies below h, not h itself; a null handle gives 0.
  for (KDObjectHandle m = h ? JD_FirstMemberObject(gHostCallBack, h) : nullptr; m; m = JD_NextObject(gHostCallBack, m)) {
    if (YDFC::YDObjects::YDObject(m).GetType() == type) ++n;
    n += CountNodes(m, type);
  }
  return n;
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives the same empty string as a command that prints nothing.
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}
