// Geometry the host computes for its objects: outlines, bounds, areas,
// distances, moves and rotations.
#pragma once

#include <array>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost::geom {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr int kDefaultResolution = 64;  // segments of a full circle
// The tag of the auxiliary group that holds a path object's path.
constexpr OSType kPathGroupTag = MakeOSType("patg");
// The tag of the auxiliary group that holds a plug-in object's profile.
constexpr OSType kProfileGroupTag = MakeOSType("prog");
// The tag of the scratch path the host makes of a chain of walls: its arc
// vertices are the through points of round walls, not corners rounded at
// the vertex as a polyline's arc vertices are drawn; its offsets keep that
// reading (and the tag).
constexpr OSType kWallChainPathTag = MakeOSType("wchp");
// A plug-in object's path and profile groups are the host's own keeping of
// its parts, not auxiliary objects of the plug-in's: they sit inside the
// object as its groups do.
inline bool IsPathOrProfileGroup(const Object& o) {
  return o.type == kGroupNode && o.links.list == ListKind::Aux && (o.tag == kPathGroupTag || o.tag == kProfileGroupTag);
}

// Whether objects of this kind are planar line work: lines, boxes, ovals,
// polygons, arcs and polylines.
inline bool IsPlanarLineKind(int16_t type) {
  switch (type) {
    case kLineNode:
    case kBoxNode:
    case kOvalNode:
    case kPolygonNode:
    case kArcNode:
    case kPolylineNode:
      return true;
    default:
      return false;
  }
}

struct Path {
  std::vector<WorldPt> points;
  bool closed = false;
  // Whether the segment from point i to the next one shows; empty when every
  // segment does. Polygons and polylines hide the edges of hidden vertices.
  std::vector<bool> shown;
};

// Triangles covering a simple polygon less its holes (each hole inside the
// outer boundary, no edges crossing), counter-clockwise in plan.
std::vector<std::array<WorldPt, 3>> TriangulateWithHoles(const std::vector<WorldPt>& outer,
                                                         const std::vector<std::vector<WorldPt>>& holes);

// The outline of an object in document coordinates, curves flattened with
// `resolution` segments per full turn; members of containers are not part of
// it. Empty for objects without a 2D outline of their own.
Path Outline(const Document& doc, const Object& object, int resolution = kDefaultResolution);

// The arc an arc vertex p between neighbours a and b is drawn with: centre,
// radius, tangent points on pa and pb, start angle and signed sweep (radians).
// aIsEnd and bIsEnd tell whether the neighbours end an open path.
// False when the vertex is drawn as a corner (edges straight on, folded back
// or empty).
struct FilletArc {
  WorldPt center{}, t1{}, t2{};
  double radius = 0, startAngle = 0, sweep = 0;
};
bool FilletOf(const WorldPt& a, const WorldPt& p, const WorldPt& b, double radius, bool aIsEnd, bool bIsEnd,
              FilletArc& out);

// The flattened points of a polygon's or polyline's vertices (as Outline
// makes them) with, per point, the index of the vertex it stands for.
std::vector<WorldPt> FlattenOwned(const Object& object, int resolution, std::vector<size_t>& owner);

// Bounds of an object and everything it shows (members, a symbol's
// definition); false when it shows nothing.
bool Bounds(const Document& doc, const Object& object, WorldRect& box);
bool Cube(const Document& doc, const Object& object, WorldCube& cube);

// Area of the object's closed outline (0 for open paths).
double Area(const Document& doc, const Object& object);
// Distance from a point to the object's outline; false without an outline.
bool Distance(const Document& doc, const Object& object, const WorldPt& pt, double& distance);
// Whether a point lies inside the object's closed outline.
bool Inside(const Document& doc, const Object& object, const WorldPt& pt);

// Moves and rotations apply to the object and everything inside it.
void Move(Document& doc, ObjectId id, double dx, double dy, double dz);
void Rotate(Document& doc, ObjectId id, const WorldPt& center, double degrees);

// The placement of symbols and parametric objects: location and rotation.
TransformMatrix PlacementMatrix(const ObjectData& object);
WorldPt Place(const ObjectData& placed, const WorldPt& local);
// The point of the placed object's own frame that Place puts at `world`.
WorldPt Unplace(const ObjectData& placed, const WorldPt& world);

// Arc helpers: centre and radii of the ellipse in a box.
WorldPt Center(const WorldRect& box);
WorldRect BoxAround(const WorldPt& center, double rx, double ry);
// Circle through three points; false when they are on one line.
bool Circumcircle(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt& center, double& radius);

void Include(WorldRect& box, const WorldPt& pt, bool& any);

// The point of a wall's centre line at an offset from its start (along the
// arc of a round wall) and the unit vector across the wall there; false for
// a wall without length.
bool WallPoint(const Object& wall, double offset, WorldPt& at, WorldPt& across);

// The circle of a round wall and its sweep from the wall's start to its end
// (degrees, positive counter-clockwise); false when its three points lie on
// one line.
bool RoundWallArc(const Object& wall, WorldPt& center, double& radius, double& start, double& sweep);
// A round wall given the circular arc of an arc object; it keeps its turning
// sense (a clockwise wall starts at the arc's end). False for another kind
// of object, an elliptical or an empty arc.
bool SetRoundWallArc(Object& wall, const Object& arc);
// A round wall set to the arc of a circle from an angle through a sweep
// (degrees, counter-clockwise), keeping its turning sense.
bool SetRoundWallAngles(Object& wall, const WorldPt& center, double radius, double start, double sweep);

// A text object's box before its rotation: its top-left corner is the
// anchor; each character is 0.6 of its size wide, each line (lines end at
// carriage returns) as high as its largest character, the box as wide as
// its widest line. Bounds and the plan view both use it.
struct TextExtent {
  double width = 0, height = 0;
};
TextExtent TextBox(const Object& text);
// Where the box's top-left corner lies from the anchor, before the text's
// rotation (y up): the justification puts the anchor at the box's left, its
// middle or its right (1, 2, 3), the vertical alignment at its top, its
// first baseline, its middle, its last baseline or its bottom (1 to 5).
WorldPt TextBoxCorner(const Object& text);
// The lines of a text, top to bottom; the baseline of a line lies at 0.8 of
// its height below its top. A line holds the characters from `first` on,
// `count` of them, without the break that ends it (a carriage return, with
// the line feed that may follow it: "\r\n" is one break).
struct TextLine {
  double width = 0, height = 0;
  size_t first = 0, count = 0;
};
std::vector<TextLine> TextLines(const Object& text);

}  // namespace ydhost::geom
