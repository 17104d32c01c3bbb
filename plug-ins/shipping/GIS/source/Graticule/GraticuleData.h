// The graticule's settings: where its grid starts, how far apart its lines
// are, which lines are major, how lines are labelled and with which pens.
// They live in a graticule's parameters, in the document's "Graticule"
// format record (the defaults new objects copy) and in the user's
// "GraticuleDefaults.xml"; start and spacing convert between degrees and
// drawing units through the layer's georeferencing.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/tools/StringConv.h"

namespace Graticule {

// Start and spacing in degrees.
struct SGraticuleAngles {
  double startLat = 0;
  double startLon = 0;
  double spacingLon = 0;
  double spacingLat = 0;
};

// Start and spacing in drawing units (the host's point order: Y first).
struct SGraticuleDistances {
  double startY = 1e100;
  double startX = 1e100;
  double spacingX = 0;
  double spacingY = 0;
};

class CGraticuleData {
 public:
  static constexpr const char* kFileName = "GraticuleDefaults.xml";
  static constexpr int32_t kVersion = 2020;
  static constexpr double kBuiltInSpacing = 3048.0;

  // The document's defaults: its "Graticule" format record, or the
  // defaults file when the document has none yet.
  CGraticuleData();
  // The settings of one object (a null handle: the defaults file).
  explicit CGraticuleData(KDObjectHandle object);
  CGraticuleData(const CGraticuleData&) = default;
  CGraticuleData& operator=(const CGraticuleData&) = default;
  virtual ~CGraticuleData() = default;

  // Into the bound object or format record; unbound, into the defaults file.
  void Save();
  void ReadFromParameters();
  void WriteToParameters();
  void ReadDefaultsFile();
  void WriteDefaultsFile();

  bool ComputeGrid(SGraticuleAngles& angles, SGraticuleDistances& distances);
  bool AnglesToDistances(const SGraticuleAngles& angles, SGraticuleDistances& distances);
  bool DistancesToAngles(const SGraticuleDistances& distances, SGraticuleAngles& angles);
  int32_t GetLabelDecimals() const { return labelPrecision + 2; }

  KDObjectHandle GetHandle() const { return fHandle; }
  void SetHandle(KDObjectHandle h) { fHandle = h; }

  // The parsed "r,g,b" of a colour text; false (colour unchanged) with
  // fewer than three parts.
  static bool ParseColor(const TXString& text, YDFC::Tools::CRGBColor& color);
  static TXString ColorText(const YDFC::Tools::CRGBColor& color);

  int32_t startType = 0;  // 0 degrees, 1 drawing point
  double startLon = 0;
  double startLat = 0;
  int32_t spacingType = 1;  // 0 degrees, 1 drawing units
  double spacingLon = 3048.0;
  double spacingLat = 3048.0;
  int32_t latMajorCount = 1;
  int32_t lonMajorCount = 1;
  int32_t labelStyle = 1;  // 0 degrees and minutes, 1 decimal degrees
  int32_t labelPrecision = 4;
  bool labelMajor = true;
  YDFC::Tools::CRGBColor majorColor;
  int32_t majorLineStyle = 2;
  int16_t majorLineWeight = 28;
  bool labelMinor = false;
  YDFC::Tools::CRGBColor minorColor;
  int32_t minorLineStyle = 2;
  int16_t minorLineWeight = 2;

 private:
  // The transformations of the bound object's layer.
  bool ToDrawing(double lon, double lat, double& x, double& y);
  bool ToGeographic(double x, double y, double& lon, double& lat);
  KDObjectHandle Layer() const;

  KDObjectHandle fHandle = nullptr;
};

// The pieces of an open polyline inside a polygon; false when none is. With
// gridRectangle the polygon is the grid's own rectangle, whose sides the
// outer grid lines follow only as the projection bows them.
bool ClipPolylineByPolygon(const YDFC::Math::YDPolygon2D& polyline, const YDFC::Math::YDPolygon2D& polygon,
                           std::vector<YDFC::Math::YDPolygon2D>& pieces, bool gridRectangle = false);

}  // namespace Graticule
