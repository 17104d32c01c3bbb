// Roofs (host type 83) and roof faces (type 71). A roof is read once when it
// is wrapped: its outline, its faces and its five attribute values. A face
// is loaded from its numbered variables and its outline member into the
// geometry the data tag shows: a clockwise outline, the outline lifted onto
// the face plane, hole rectangles, the eave (base) line and the slope.
// Values the host does not answer in the expected type keep their defaults
// (points at 1e100, shorts 0).
#pragma once

#include <vector>

#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

using Math::YDLine2D;
using Math::YDPolygon2D;
using Math::YDPolygon3D;

class YDRoofObj : public YDObject {
 public:
  YDRoofObj() = default;
  explicit YDRoofObj(KDObjectHandle roof);
  ~YDRoofObj() override;

  static bool IsRoofObject(KDObjectHandle h);

  const YDPolygon2D& GetOutline() const { return fOutline; }
  size_t GetFaceCount() const { return fFaces.size(); }
  KDObjectHandle GetFace(size_t index) const { return index < fFaces.size() ? fFaces[index] : nullptr; }
  bool GetFlag() const { return fFlag; }
  double GetValueA() const { return fValueA; }
  double GetValueB() const { return fValueB; }
  int32_t GetDigitLow() const { return fDigitLow; }
  int32_t GetDigitHigh() const { return fDigitHigh; }
  double GetValueC() const { return fValueC; }

  // Both ends of the face's base line lie inside the roof outline, neither on
  // its boundary; false for a face that is not one of this roof's.
  bool IsFaceBaseInside(size_t index) const;
  bool IsFaceBaseInside(KDObjectHandle face) const;

 private:
  std::vector<KDObjectHandle> fFaces;
  YDPolygon2D fOutline;
  bool fFlag = false;
  double fValueA = 0;
  double fValueB = 0;
  int32_t fDigitLow = 0;
  int32_t fDigitHigh = 0;
  double fValueC = 0;
};

class YDRoofFaceObj : public YDObject {
 public:
  explicit YDRoofFaceObj(KDObjectHandle face);
  // A new face from a plan outline (made clockwise), its polygon put into
  // the face. With the third value alone the host's axis and slope stand;
  // with an upslope point P, a rise and a run the axis runs through the
  // origin across P; with a plane the axis and slope follow the plane.
  YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, double third);
  YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, double third, const YDPoint2D& upslope, double rise,
                double run);
  YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, const YDTransformMatrix& plane);
  ~YDRoofFaceObj() override;

  static bool IsRoofFaceObject(KDObjectHandle h);

  // Rereads everything from the host.
  void Load();

  const YDPolygon2D& GetOutline() const { return fOutline; }
  const YDPolygon3D& GetOutline3D() const { return fOutline3D; }
  const std::vector<YDPolygon2D>& GetHoles() const { return fHoles; }
  KDObjectHandle GetParentRoof() const { return fParentRoof; }
  const YDLine2D& GetAxisLine() const { return fAxis; }
  const YDLine2D& GetBaseLine() const { return fBaseLine; }
  const YDLine2D& GetOffsetLine() const { return fOffsetLine; }
  const YDPoint2D& GetSlopeDirection() const { return fSlopeDirection; }
  const YDPoint2D& GetUpslopePoint() const { return fUpslope; }
  int16_t GetValueS() const { return fValueS; }
  int16_t GetValueR() const { return fValueR; }
  double GetValueU() const { return fValueU; }
  double GetBaseElevation() const { return fBaseElevation; }
  double GetRise() const { return fRise; }
  double GetRun() const { return fRun; }
  double GetOverhangDepth() const { return fOverhang; }

  double GetValueT() const { return fValueT; }
  void SetValueT(double t);
  YDPoint3D GetBaseLine3DStart() const { return {fBaseLine.GetStart().x, fBaseLine.GetStart().y, fBaseElevation}; }
  YDPoint3D GetBaseLine3DEnd() const { return {fBaseLine.GetEnd().x, fBaseLine.GetEnd().y, fBaseElevation}; }

  // The face plane's axes without offset; the identity when the base line is
  // shorter than 1e-4.
  void GetPlaneAxes(YDTransformMatrix& matrix) const;
  // Moves the base line; the base elevation follows the slope over the
  // distance moved.
  void SetBaseLine(const YDPoint2D& start, const YDPoint2D& end);
  void CopyBaseToOffset(bool flag);

  // The face's first rectangle, polygon or polyline member takes the outline
  // (a rectangle is replaced by a polygon at its place); then reloads.
  void SetOutline(const YDPolygon2D& outline);
  // A hole polyline attached to the outline member; DeleteHoles deletes
  // every one, with undo.
  void SetHoles(const YDPolygon2D& hole);
  void DeleteHoles();
  // The hole rectangles of the polylines attached to that object.
  void ReloadHoles(KDObjectHandle outlineObject);
  // Where the segment from the point along the vector crosses the outline:
  // nothing for a single crossing, both of two, and of more each
  // consecutive pair (the last with the first) whose middle lies inside.
  void IntersectWithOutline(const YDPoint2D& point, const YDPoint2D& vector, std::vector<YDPoint2D>& out) const;
  // The foot of the point on the axis is where the axis line crosses the
  // outline.
  bool IsAxisFootOnOutline(const YDPoint2D& point) const;
  // The axis or the base edge (the first outline edge parallel to the axis)
  // meets the segment, on both.
  bool DoesSegmentMeetBaseEdge(const YDPoint2D& start, const YDPoint2D& end) const;
  // The axis or the base edge meets an outline edge other than the base edge
  // and its two neighbours (which always touch it at its ends).
  bool DoesBaseEdgeMeetOutline() const;

 private:
  void Create(int16_t value, const YDPolygon2D& outline, const YDTransformMatrix* plane, double third);
  void SetFromPlane(const YDTransformMatrix& plane);
  void ReadOutlineMember();
  KDObjectHandle OutlineMember(bool withRectangles) const;
  // Index of the first outline edge parallel to the axis; the vertex count
  // when there is none.
  size_t BaseEdgeIndex() const;
  YDPolygon2D HoleRectangle(const YDPolygon2D& hole) const;
  void OrientLines();
  void WriteReal(int16_t property, double v);
  void WritePoint(int16_t property, const YDPoint2D& p);

  KDObjectHandle fParentRoof = nullptr;
  YDPolygon2D fOutline;
  YDPolygon3D fOutline3D;
  std::vector<YDPolygon2D> fHoles;
  YDLine2D fAxis;
  int16_t fValueS = 0;
  double fValueT = 0;
  double fBaseElevation = 0;
  YDLine2D fBaseLine;
  YDLine2D fOffsetLine;
  YDPoint2D fSlopeDirection;
  YDPoint2D fUpslope{1e100, 1e100};
  double fRise = 0;
  double fRun = 0;
  int16_t fValueR = 0;
  double fValueU = 0;
  double fOverhang = 0;
};

}  // namespace YDFC::YDObjects
