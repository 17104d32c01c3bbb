// Extrusions of 2D profiles (host type 24) and solids made by boolean
// operations (host type 84).
#pragma once

#include <memory>
#include <vector>

#include "ydfc/objects/YDPolygonObj.h"

namespace YDFC::YDObjects {

class YDExtrudeObj : public YDObject {
 public:
  // From a profile, between 0 (or bottom) and the height above it.
  YDExtrudeObj(const YDPolygon2D& profile, double height);
  YDExtrudeObj(const YDPolygon2D& profile, double bottom, double height);
  // A planar 3D polygon extruded along its normal.
  YDExtrudeObj(const YDPolygon3D& polygon, double height);
  // The object moves into the new extrude, converted when it is not polygon-like.
  YDExtrudeObj(KDObjectHandle profile, double bottom, double height);
  // Along the vector from start to end.
  YDExtrudeObj(KDObjectHandle profile, const YDPoint3D& start, const YDPoint3D& end);
  YDExtrudeObj(KDObjectHandle profile, const YDPoint3D& start, const YDPoint3D& end, const YDPoint3D& up);
  // Wraps an existing extrude; a profile that is not polygon-like is read
  // through a temporary polygon this wrapper deletes when it ends.
  explicit YDExtrudeObj(KDObjectHandle extrude);
  YDExtrudeObj(const YDExtrudeObj& other);
  YDExtrudeObj& operator=(const YDExtrudeObj& other);
  ~YDExtrudeObj() override;

  double GetBottom() const;
  double GetHeight() const;
  double GetBottomAndHeight(double& bottom, double& height) const;
  void SetHeight(double height);
  void SetBottomAndHeight(double bottom, double height);
  // Keeps the height.
  void SetBottom(double bottom);
  void AddHole(const YDPolygon2D& hole);
  void AddHole(KDObjectHandle hole);
  KDObjectHandle GetProfileHandle() const;
  // The object becomes the extrude's only profile: the members it had are
  // deleted, the object moves in and the extrude is regenerated.
  void SetProfile(KDObjectHandle profile);
  static bool IsExtrudeObject(KDObjectHandle h);

 private:
  void AdoptProfile(KDObjectHandle profile);
  void Release();
  bool fOwnsTempProfile = false;
  std::unique_ptr<YDPolygon2DObj> fProfile;
};

class YDSolidObj : public YDObject {
 public:
  // op 0 union, 1 intersection, 2 subtraction of b from a.
  YDSolidObj(int32_t op, KDObjectHandle a, KDObjectHandle b);
  // An oblique prism: the profile at z = 0, its top the profile moved by
  // direction.
  YDSolidObj(const YDPolygon2D& profile, const YDPoint3D& direction);
  YDSolidObj(const YDPolygon2D& profile, const std::vector<YDPolygon2D>& holes, const YDPoint3D& direction);
  YDSolidObj(const YDPolygon3D& polygon, const YDPoint3D& direction);
  YDSolidObj(const YDPolygon3D& polygon, const std::vector<YDPolygon3D>& holes, const YDPoint3D& direction);
  explicit YDSolidObj(KDObjectHandle h) : YDObject(h) {}
  explicit YDSolidObj(const YDObject& other) : YDObject(other.GetHandle()) {}
  YDSolidObj(const YDSolidObj& other) = default;
  YDSolidObj& operator=(const YDSolidObj& other) = default;
  ~YDSolidObj() override { fHandle = nullptr; }

  // Null for a horizontal direction or an empty profile.
  static KDObjectHandle SweepProfile(const YDPolygon2D& profile, const std::vector<YDPolygon2D>* holes,
                                     const YDPoint3D& direction);
  static bool IsSolidObject(KDObjectHandle h);

 private:
  void FromPolygon3D(const YDPolygon3D& polygon, const std::vector<YDPolygon3D>* holes, const YDPoint3D& direction);
};

}  // namespace YDFC::YDObjects
