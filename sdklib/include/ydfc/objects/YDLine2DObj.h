// 2D lines, 2D and 3D loci and arcs.
#pragma once

#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

using Math::YDArc2D;
using Math::YDLine2D;

class YDLine2DObj : public YDObject {
 public:
  // No object when the two points are equal within the 2D tolerance.
  YDLine2DObj(double x1, double y1, double x2, double y2);
  YDLine2DObj(const YDPoint2D& start, const YDPoint2D& end);
  explicit YDLine2DObj(const YDLine2D& line);
  explicit YDLine2DObj(KDObjectHandle h) : YDObject(h) {}
  YDLine2DObj(const YDLine2DObj& other) = default;
  YDLine2DObj& operator=(const YDLine2DObj& other) = default;
  ~YDLine2DObj() override { fHandle = nullptr; }

  YDPoint2D GetStartPoint() const;
  YDPoint2D GetEndPoint() const;
  void GetEndPoints(YDPoint2D& start, YDPoint2D& end) const;
  void GetLine(YDLine2D& line) const;
  void SetStartPoint(const YDPoint2D& pt);
  void SetEndPoint(const YDPoint2D& pt);
  void SetEndPoints(const YDPoint2D& start, const YDPoint2D& end);
  void SetLine(const YDLine2D& line);
  void CopyEndPointsFrom(const YDLine2DObj& other);
  static bool IsLine2DObject(KDObjectHandle h);
};

class YDLocus2DObj : public YDObject {
 public:
  explicit YDLocus2DObj(const YDPoint2D& pt);
  explicit YDLocus2DObj(KDObjectHandle h) : YDObject(h) {}
  YDLocus2DObj(const YDLocus2DObj& other) = default;
  YDLocus2DObj& operator=(const YDLocus2DObj& other) = default;
  ~YDLocus2DObj() override { fHandle = nullptr; }

  YDPoint2D GetPosition() const;
  void SetPosition(const YDPoint2D& pt);
  static bool IsLocus2DObject(KDObjectHandle h);
};

class YDLocus3DObj : public YDObject {
 public:
  explicit YDLocus3DObj(const YDPoint3D& pt);
  explicit YDLocus3DObj(KDObjectHandle h) : YDObject(h) {}
  YDLocus3DObj(const YDLocus3DObj& other) = default;
  YDLocus3DObj& operator=(const YDLocus3DObj& other) = default;
  ~YDLocus3DObj() override { fHandle = nullptr; }

  YDPoint3D GetPosition() const;
  void SetPosition(const YDPoint3D& pt);
  // A locus has no matrix of its own: the identity, and a matrix applied to
  // it moves its position.
  void GetEntityMatrix(YDTransformMatrix& out) override;
  void SetEntityMatrix(const YDTransformMatrix& m) override;
  static bool IsLocus3DObject(KDObjectHandle h);
};

class YDArcObj : public YDObject {
 public:
  // A full circle.
  YDArcObj(const YDPoint2D& center, double radius);
  explicit YDArcObj(const YDArc2D& arc);
  explicit YDArcObj(KDObjectHandle h) : YDObject(h) {}
  YDArcObj(const YDArcObj& other) = default;
  YDArcObj& operator=(const YDArcObj& other) = default;
  ~YDArcObj() override { fHandle = nullptr; }

  YDPoint2D GetCenter() const;
  void GetArcAngles(double& start, double& sweep) const;
  double GetRadius() const;
  void GetRadii(double& rx, double& ry) const;
  void GetArcGeometry(YDPoint2D& center, double& start, double& sweep, double& rx, double& ry) const;
  // The same read (routine 224, the centre preset unset) under the name its
  // callers in the irrigation network give it.
  void GetArcInfo(YDPoint2D& center, double& start, double& sweep, double& rx, double& ry) const {
    GetArcGeometry(center, start, sweep, rx, ry);
  }
  void SetArcAngles(double start, double sweep);
  int32_t SetArc(const YDArc2D& arc);
  static bool IsArcObject(KDObjectHandle h);
};

}  // namespace YDFC::YDObjects
