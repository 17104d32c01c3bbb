// How a hatch, tile, gradient or image resource is laid onto the faces of
// the generated objects: the fill's origin, the lengths of its two axes,
// their rotation and direction, and one option of each kind.
#pragma once

#include <cstdint>

#include "DataObject.h"

namespace Shelving {

// The part every fill kind shares: five doubles, then the two flips (42
// bytes in the stream).
class FillSettings {
 public:
  double GetOffsetX() const { return offsetX; }
  void SetOffsetX(double v) { offsetX = v; }
  double GetOffsetY() const { return offsetY; }
  void SetOffsetY(double v) { offsetY = v; }
  double GetLengthI() const { return lengthI; }
  void SetLengthI(double v) { lengthI = v; }
  double GetLengthJ() const { return lengthJ; }
  void SetLengthJ(double v) { lengthJ = v; }
  double GetAngle() const { return angle; }
  void SetAngle(double v) { angle = v; }
  bool GetFlipI() const { return flipI; }
  void SetFlipI(bool v) { flipI = v; }
  bool GetFlipJ() const { return flipJ; }
  void SetFlipJ(bool v) { flipJ = v; }
  // Either axis reversed; both set alike.
  bool IsFlipped() const { return flipI || flipJ; }
  void SetFlipped(bool v) { flipI = flipJ = v; }

  void WriteCommon(YDDataObjectStreamer& s) const;
  void ReadCommon(YDDataObjectReader& r);

  double offsetX = 0;
  double offsetY = 0;
  double lengthI = 25.4;
  double lengthJ = 25.4;
  double angle = 0;
  bool flipI = false;
  bool flipJ = false;
};
// The placement part under the name the object adapters use.
using FillPlacementRecord = FillSettings;

// Hatch and tile fills: whether the object gets a mapping of its own; the
// flag goes first in the stream (43 bytes).
class FillHatchSettings : public FillSettings {
 public:
  bool GetMappingEnabled() const { return mappingEnabled; }
  void SetMappingEnabled(bool v) { mappingEnabled = v; }
  void Write(YDDataObjectStreamer& s) const;
  void Read(YDDataObjectReader& r);
  bool mappingEnabled = false;
};

// Gradient fills: the form (1 to 4) as a 16-bit number and the kind's own
// flag after the common part (45 bytes). A new gradient's second axis is 0.
class FillGradientSettings : public FillSettings {
 public:
  FillGradientSettings() { lengthJ = 0; }
  int32_t GetGradientType() const { return gradientType; }
  void SetGradientType(int32_t v) { gradientType = v; }
  bool GetGradientFlag() const { return gradientFlag; }
  void SetGradientFlag(bool v) { gradientFlag = v; }
  void Write(YDDataObjectStreamer& s) const;
  // A stored form outside 1 to 4 reads as 1.
  void Read(YDDataObjectReader& r);
  int32_t gradientType = 1;
  bool gradientFlag = true;
};

// Image fills: the kind's own flag after the common part (43 bytes).
class FillImageSettings : public FillSettings {
 public:
  bool GetImageFlag() const { return imageFlag; }
  void SetImageFlag(bool v) { imageFlag = v; }
  void Write(YDDataObjectStreamer& s) const;
  void Read(YDDataObjectReader& r);
  bool imageFlag = true;
};

}  // namespace Shelving
