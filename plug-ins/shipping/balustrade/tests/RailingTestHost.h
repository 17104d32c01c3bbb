// This test program as a module of the host stand-in (resource folder
// "balustrade"), so that the railing code linked into it calls the host as
// the plug-in does; balustrade.so can be loaded beside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GZPositions.h"
#include "GZSettings.h"
#include "ModuleTestHost.h"

class RailingTest : public ModuleTestHost {
 protected:
  RailingTest() : ModuleTestHost("balustradetest", "balustrade.so") {}

  std::string Output() const { return sessionOutput; }
  // A railing object on an open or closed path through the points (mm),
  // placed as the host's polygon tool places it.
  KDObjectHandle PlaceRailing(const std::vector<std::pair<double, double>>& pts, bool closed = false);
  // A bare parametric object with a path, no railing record.
  KDObjectHandle PathObject(const std::vector<std::pair<double, double>>& pts, bool closed = false);
  // Changes the railing's stored settings and recalculates it.
  template <class Edit>
  void Regenerate(KDObjectHandle h, Edit edit) {
    gelaender_zaun s;
    ASSERT_TRUE(s.read_from_object(h).is_ok());
    edit(s);
    ASSERT_TRUE(s.write_to_object(h, true).is_ok());
    RecalculateAsHost(h);
  }
  // The object's members, counted by node type name, depth first.
  int CountNodes(KDObjectHandle h, int16_t type);
};

WorldPt P(double x, double y);
// The signed area of a ring (positive counter-clockwise).
double RingArea(const std::vector<WorldPt>& ring);
// A polygon's or polyline's vertices.
std::vector<WorldPt> Vertices(KDObjectHandle h);
std::string CommandOutput(const std::string& command);
