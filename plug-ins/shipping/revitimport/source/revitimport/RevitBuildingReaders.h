// The readers that make native building elements: straight walls with
// their doors, windows and other inserts, floors as slabs, and the wall and
// shaft openings the finishing passes cut.
#pragma once

#include <utility>
#include <vector>

#include "HostWalls.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "revitimport/RevitImport.h"

namespace RevitImport {

// Straight walls as host walls on their level's layer: location line,
// thickness and heights, the wall style of their type, their inserts as
// objects in wall breaks, the peaks of their profile and its openings as a
// symbol in the wall. Curtain walls and walls of another type than a basic
// wall type are not converted, walls in family files are taken and nothing
// is made.
class CRvtSWall_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
  // Whether the wall is one this reader converts in the current import
  // (offered in a 3D view with "Native" on, of a basic wall type, of some
  // length, outside a family file).
  static bool Converts(const CRevitFileImport& state, const OdBmSWall& wall);
  // Whether the reader can follow the wall's profile: a loop of lines whose
  // peaks it can walk, and openings it can rebuild. A wall it cannot
  // follow is drawn as geometry, its inserts with it.
  static bool FollowsProfile(const OdBmSWall& wall);

 private:
  // One door, window or other family (neither a door nor a window)
  // inserted into the wall; null when nothing could be made for it.
  KDObjectHandle MakeInsert(const OdBmSWall& wall, const OdBmFamilyInstance& insert, bool door, bool window,
                            double wallAngle);
};

// Curved walls as round walls through the arc's start, middle and end, with
// their doors and windows as the host's plain "Door" and "Window" in wall
// breaks along the arc; curtain walls are drawn.
class CRvtArcWall_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
  // Whether the wall is one this reader converts in the current import
  // (offered in a 3D view with "Native" on, no curtain wall, of some radius
  // and sweep short of a whole circle, which the host makes).
  static bool Converts(const CRevitFileImport& state, const OdBmArcWall& wall);
  // The arc length (mm) from `from` round `centre` to the direction of
  // `point`, counter-clockwise or, for a clockwise wall, clockwise.
  static double OffsetAlong(const WorldPt& centre, double radius, const WorldPt& from, const WorldPt& point,
                            bool clockwise);
  // The arc drawn on the wall's outer face across an opening whose plan box
  // runs from `low` (its lower left) to `high`, seen from the wall's centre:
  // start and sweep in degrees, from the box's upper left corner's direction
  // to its lower right one's when those two bound the box's directions,
  // else across the directions of all four corners; the shorter way round.
  static void OpeningArc(const WorldPt& center, const WorldPt& low, const WorldPt& high, double& start, double& sweep);
};

// A rectangular opening of a curved wall leaves a marker group for its wall:
// a locus at the lower left and one at the upper right of its plan box (mm),
// named after the wall's handle text; a curved wall made after it draws an
// arc across the marker of that name. Drawn as geometry too (answers
// false).
class CRvtArcWallRectOpening_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// Floors as slabs, in 3D views with "Native" on: the first loop and every
// loop outside the loops before it are outlines, a loop inside one is its
// hole; the slab's top at the floor's level plus its offset, components
// from the floor type's layers, the slab style of the type. Nothing is made
// in family files (taken).
class CRvtFloor_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// A rectangular opening of a straight wall leaves a marker group for the
// hole pass: a locus at its upper right and one at its lower left corner
// (mm along the wall and up), named after the wall's id ("<id>",
// "<id>-1", ...). Drawn as geometry too (answers false).
class CRvtSWallRectOpening_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// A shaft opening is recorded for the shaft pass and never drawn.
class CRvtShaftOpening_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// A ramp of one planar run becomes the host's "Ramp" along its run: its
// width, rise over run, height (run length times the slope) and thickness
// (the height for a solid ramp), its base offset as its height, its
// material's colour and texture. Other ramps are drawn as geometry.
class CRvtRamp_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// A family instance's transform in model coordinates as the host's placing
// request takes it: its x, y and z axes as the basis rows (the y axis
// reversed for a mirrored symbol, unless mirror is false) and its origin in
// millimetres.
YDFC::Math::YDTransformMatrix InstanceMatrix(const OdBmFamilyInstance& instance, bool mirror = true);
// Whether the symbol a family instance is placed by (its placement's symbol,
// a family type) is mirrored; a symbol of another class is the kit's class
// error.
bool IsMirrored(const OdBmFamilyInstance& instance);

// An ellipse (feet) as a host oval set up through the host's oval service;
// null without the service or for an ellipse with no direction in the plan.
KDObjectHandle MakeOval(const OdGePoint3d& center, double radiusX, double radiusY, const OdGeVector3d& xDirection);
// The vertices of a host object made into a polygon (the host's own
// resolution); the object and the polygon are deleted. Empty when the host
// cannot convert it.
std::vector<WorldPt> ConvertedVertices(KDObjectHandle object);
// A closed polygon on the active layer: corner vertices, or the types given
// (0 corner, 1 bezier); null when the host made none.
KDObjectHandle NewPolygon(const std::vector<WorldPt>& points, const std::vector<int16_t>& types = {});

// A profile's corner points in millimetres, each once (coordinates equal
// within the relative tolerance 1e-13).
std::vector<WorldPt3> UniqueCornersMm(const std::vector<OdGePoint3d>& points);
// The first loop of a straight wall's profile (its first cell's extrusion
// helper): none (no helper, or no loop), one of lines (the end points of
// each line in loop order, feet), or one with a curve that is no line; the
// helper's loops, the first and the openings after it, into `loops` when
// given. The kit's invalid-index error for a wall without cells.
enum EProfileLoop { kNoProfileLoop, kLineProfileLoop, kCurvedProfileLoop };
EProfileLoop ProfileLoopPoints(const OdBmSWall& wall, std::vector<OdGePoint3d>& points,
                               OdArray<OdBmCurveLoop>* loops = nullptr);

// The peaks of a straight wall's elevation profile (its outer loop, feet)
// from its start to its end (mm): each corner out along the bottom up to the
// first at the end, then each one back along the top, with its offset from
// the start. None for no profile or one of four corners with upright ends.
// False for a profile whose walk goes elsewhere than along the wall, back
// along it or upright at an end.
bool ProfilePeaks(const std::vector<OdGePoint3d>& profile, const WorldPt& start, const WorldPt& end,
                  std::vector<std::pair<double, PeakBreakData>>& peaks);

// The openings of a wall's elevation profile, one loop of curves, as closed
// polygons in the wall's elevation (mm: x along the direction `along`, in
// radians, from the model's origin; y up): its lines as one polygon, each
// arc, ellipse or spline as one of its own, two half turns about one centre
// as one circle. False for an ellipse in a loop of more than two curves.
bool HoleLoopPolygons(const std::vector<OdBmGCurve>& loop, double along,
                      std::vector<std::vector<WorldPt>>& polygons);
// The symbol of a wall's openings: a new definition "Wall Hole Group"
// ("_1", "_2", ... up to "_999" when taken) and its member container; both
// null when no name of the series was free.
inline constexpr const char* kHoleGroupName = "Wall Hole Group";
struct HoleGroupDefinition {
  KDObjectHandle definition = nullptr;
  KDObjectHandle members = nullptr;
};
HoleGroupDefinition CreateHoleGroupDefinition();
// The polygons as extrusions of the wall's thickness in the symbol (with no
// definition, in the one named "Wall Hole Group"), stood up in the wall's
// plane, each later polygon inside an earlier one a hole of it; an instance
// goes into the wall at the first polygon's left edge (at its start when
// there is none).
void InsertHoleGroup(KDObjectHandle wall, const HoleGroupDefinition& group,
                     const std::vector<std::vector<WorldPt>>& polygons, const WorldPt& start, double along,
                     double thickness);

// An opening marker's two loci (first member, then the next), when `group`
// is one: a group whose first two members are loci. Anything else bearing
// a marker's name is not one and is left alone. The wall-hole pass reads
// the points by their index (`byIndex`), the curved-wall reader as the
// objects' points; both ask for point 0.
bool ReadOpeningMarker(KDObjectHandle group, WorldPt& first, WorldPt& second, bool byIndex = false);
// The start and end point of the location curve a wall's curve driver holds
// (feet), taken with the tolerances 1e-10 for points and vectors; each stays
// at the origin when the curve has none.
void LocationCurveEnds(const OdBmCurveDriver& driver, OdGePoint3d& start, OdGePoint3d& end);
// A wall or floor type's thickness: the widths of its compound structure's
// layers together (feet); 0 without layers.
double LayersWidth(const OdBmHostObjAttr& type);

// Plan points as a closed polygon of corner vertices.
YDFC::Math::YDPolygon2D PlanPolygon(const std::vector<WorldPt>& points);

}  // namespace RevitImport
