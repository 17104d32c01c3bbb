// What the JSON dump shows of roofs and roof faces.
#pragma once

#include <nlohmann/json.hpp>

#include "ydhost/Document.h"
#include "ydhost/Slabs.h"

namespace ydhost {

// Adds a roof's outline, attributes, style and area or a face's slope and
// area; false for other types.
bool RoofDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j);

// A new face of a roof (one of its members) over a plan outline, sloping up
// from the axis towards the upslope point by rise over run, at `elevation`
// on the axis.
ObjectId AddRoofFace(Document& doc, ObjectId roof, const std::vector<WorldPt>& outline, const WorldPt& axisStart,
                     const WorldPt& axisEnd, const WorldPt& up, double rise, double run, double elevation);

// The plan area of a face's outline; false for other objects.
bool RoofFacePlanArea(const Object& face, double& area);
// A face's outline at the heights of its plane; false for other objects.
bool RoofFaceOutline3D(const Object& face, std::vector<WorldPt3>& out);

// The edges, accessories and linked walls of a roof made from an outline.
void RoofCreationDumpJson(const Object& o, nlohmann::ordered_json& j);

// A wall's bounds and its peaks (breaks of kind 3) as the dump shows them.
void WallBoundsDumpJson(const Object& o, nlohmann::ordered_json& j);

// The outline polygon of a roof face or slab, null when it has none.
const Object* FaceOutline(const Object& face);

// The faces of a roof, in member order.
std::vector<const Object*> FacesOf(const Object& roof);

// The faces of a roof over its outline by the interior straight skeleton:
// one face per outline edge, rising from the edge by the slope of its edge
// record; the roof's old faces are deleted. False when the outline does not
// make a simple polygon of three or more vertices.
bool BuildSkeletonFaces(Document& doc, ObjectId roof);

}  // namespace ydhost
