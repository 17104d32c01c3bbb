// Symbol instances (host type 15): placing new instances of a definition,
// wrapping existing ones, their definition and their scale settings.
#pragma once

#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

class YDSymbolDefObj;

class YDSymbolObj : public YDObject {
 public:
  // A new instance of the definition of that name; null when the host places
  // nothing.
  YDSymbolObj(const TXString& definitionName, const YDPoint2D& location, double angle);
  YDSymbolObj(const YDSymbolDefObj& definition, const YDPoint2D& location, double angle);
  YDSymbolObj(KDObjectHandle definition, const YDPoint2D& location, double angle);
  // A new instance at the origin, then given the matrix.
  YDSymbolObj(const YDSymbolDefObj& definition, const YDTransformMatrix& matrix);
  YDSymbolObj(KDObjectHandle definition, const YDTransformMatrix& matrix);
  // Wraps an existing instance.
  explicit YDSymbolObj(KDObjectHandle instance) : YDObject(instance) {}
  YDSymbolObj(const YDObject& other) : YDObject(other.GetHandle()) {}
  YDSymbolObj(const YDSymbolObj& other) : YDObject(other.GetHandle()) {}
  YDSymbolObj& operator=(const YDObject& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  YDSymbolObj& operator=(const YDSymbolObj& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  ~YDSymbolObj() override = default;

  KDObjectHandle GetDefinition() const;
  // Property 101; 1 when the host answers no 16-bit value.
  int16_t GetScaleMode() const;
  bool SetScaleMode(int16_t mode);
  // Properties 102 and 103; 0 when the host answers no real.
  double GetScaleX() const;
  double GetScaleY() const;
  bool SetScaleX(double factor);
  bool SetScaleY(double factor);
  bool SetScaleZ(double factor);

  static bool IsSymbolObject(KDObjectHandle h);
  // The instance is of the definition of that name (both must exist).
  static bool IsSymbolInstanceOf(KDObjectHandle h, const TXString& definitionName);

  enum : int16_t { kPropScaleMode = 101, kPropScaleX = 102, kPropScaleY = 103, kPropScaleZ = 104 };

 private:
  static KDObjectHandle Place(KDObjectHandle definition, const YDPoint2D& location, double angle);
  static KDObjectHandle PlaceWithMatrix(KDObjectHandle definition, const YDTransformMatrix& matrix);
};

}  // namespace YDFC::YDObjects
