// The readers that make native building elements: straight walls with
// their doors, windows and other inserts, floors as slabs, and the wall and
// shaft openings the finishing passes cut.
#pragma once

#include "revitimport/RevitImport.h"

namespace RevitImport {

// Straight walls as host walls on their level's layer, in 3D views with
// "Native" on: location line, thickness and heights, the wall style of
// their type, and their inserts as objects in wall breaks. Curtain walls,
// walls of no length and walls in family files (taken, nothing made) are
// not converted.
class CRvtSWall_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
  // Whether the wall is one this reader converts in the current import.
  static bool Converts(const CRevitFileImport& state, const OdBmSWall& wall);

 private:
  // One door, window or other family inserted into the wall; null when
  // nothing could be made for it.
  KDObjectHandle MakeInsert(const OdBmSWall& wall, const OdBmFamilyInstance& insert, double wallAngle);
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

// Whether the wall that holds an insert is converted by the wall reader,
// which then makes the insert with it.
bool WallTakesInserts(const CRevitFileImport* state, const OdBmFamilyInstance& insert);

// Plan point-in-polygon (crossing rule; points on an edge count as inside
// within the tolerance).
bool PointInPlanPolygon(const WorldPt& p, const std::vector<WorldPt>& polygon, double tolerance = 1e-7);

}  // namespace RevitImport
