// By how much the fittings of a moved part move, per fitting kind: one
// offset for every kind, or (drawers) separate offsets for kinds 11 and 12.
#pragma once

#include <cstdint>

#include "Geometry.h"

namespace Shelving {

class FittingsTransformData {
 public:
  explicit FittingsTransformData(const YDPoint3D& offset) : fOffset(offset) {}
  virtual ~FittingsTransformData() = default;
  // The furniture modules call the fitting kind a plane index (-1 for all
  // planes) and GetFlag their plane test.
  virtual void GetOffset(YDPoint3D& out, int32_t kind) const { out = fOffset; }
  virtual int32_t GetFlag() const { return fFlag; }
  YDPoint3D Offset(int32_t kind) const {
    YDPoint3D p;
    GetOffset(p, kind);
    return p;
  }

 protected:
  YDPoint3D fOffset;
  uint8_t fFlag = 0;
};

class DrawerTransformData : public FittingsTransformData {
 public:
  explicit DrawerTransformData(const YDPoint3D& offset)
      : FittingsTransformData(offset), fKind11(offset.x, 0, 0), fKind12(offset.x, 0, 0) {}
  void GetOffset(YDPoint3D& out, int32_t kind) const override {
    out = kind == 11 ? fKind11 : kind == 12 ? fKind12 : fOffset;
  }
  void SetKind11Offset(const YDPoint3D& p) { fKind11 = p; }
  void SetKind12Offset(const YDPoint3D& p) { fKind12 = p; }
  void SetFlag(uint8_t flag) { fFlag = flag; }

 private:
  YDPoint3D fKind11, fKind12;
};

}  // namespace Shelving
