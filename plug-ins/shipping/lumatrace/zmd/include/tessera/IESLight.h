// Photometric data of a luminaire read from an IES LM-63 text file: the
// angle and candela tables, their evaluation towards a direction, and the
// form they are stored in inside a light.
#pragma once

#include <cstdint>

#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class FilePath;
class HyperFile;
struct UnitScaleData;

class IESLight {
 public:
  IESLight() = default;
  IESLight(const IESLight&) = delete;
  IESLight& operator=(const IESLight&) = delete;
  virtual ~IESLight();

  // 1 read; -1 no file; -3 no memory; -5 the text does not parse; -2 no IES
  // signature in the first 1024 bytes (or 8 bytes or fewer).
  static int32_t Load(IESLight* light, const FilePath& path);
  // The same over text in memory.
  static int32_t LoadText(IESLight* light, const uint8_t* text, int64_t size);
  IESLight* Clone() const;
  void UpdateTotals();
  // Normalised intensity (0 to 1) towards a unit direction.
  double Evaluate(const Vector& direction) const;
  bool Read(HyperFile* hf);
  bool Write(HyperFile* hf) const;

  int32_t formatVersion = 0;
  int32_t tiltMode = 0;
  String manufacturer, luminaireCatalogue, luminaire, lampCatalogue, lamp;
  int32_t shapeCode = 2;
  Vector openingSize{0, 0, 0};
  double* verticalAngles = nullptr;
  double* horizontalAngles = nullptr;
  int32_t verticalCount = 0;
  int32_t horizontalCount = 0;
  double* candela = nullptr;  // plane after plane: entry (h, v) at h * nv + v
  double peak = 0;
  double integral = 12.566370614359172;

  void FreeTables();
};

// Metres in a unit scale (value times its unit's factor), and the factor
// from one unit scale to another.
double UnitScaleToMetres(const UnitScaleData* scale);
double GetUnitScaleFactor(const UnitScaleData* a, const UnitScaleData* b);

}  // namespace Tessera
