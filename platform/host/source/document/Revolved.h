// Turned sweeps and lofted surfaces: the points of their surfaces and their
// rows in the dump.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "ydhost/Document.h"

namespace ydhost {

// The surface points of a sweep (its profile at every step of the turn) in
// the frame of its container; false for anything else or a sweep without a
// profile.
bool SweepSurfacePoints(const Document& doc, const Object& sweep, std::vector<WorldPt3>& points);
// The vertices of the two outlines of a lofted surface, in the frame of its
// container.
bool LoftSurfacePoints(const Document& doc, const Object& loft, std::vector<WorldPt3>& points);
// Writes a sweep's or a loft's own rows (angles, matrix, flags, bounds);
// false for other objects.
bool RevolvedDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j);

}  // namespace ydhost
