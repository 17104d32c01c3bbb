// The outline conversion service of the fontoutline module: a text object's
// characters as closed contours, handed to a caller's listener (outer
// contours with their holes), to a receiver of host polygon-definition
// objects, or made into a group of polylines in the document. One object
// per process, created and destroyed by the host through the module entry.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDSingletonUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Math {

inline constexpr YDIID IID_IFontoutlineConv = YDIID::FromString("{B8A77AB5-1505-4780-A9F9-2083FE94E9E5}");

// What a caller of ConvertToListener receives, in this order per outer
// contour: BeginPolygon, its vertices, then per hole BeginHole, its
// vertices, EndHole; finally EndPolygon. Vertex types: 0 corner, 1 curve
// control point, 2 cubic control point, 3 arc (with its radius). Not
// reference counted.
class YD_EXPORT_TYPE IFontoutlineConvListener {
 public:
  virtual ~IFontoutlineConvListener() = default;
  virtual void BeginPolygon() = 0;
  virtual void EndPolygon() = 0;
  virtual void BeginHole() = 0;
  virtual void EndHole() = 0;
  virtual void AddVertex(const WorldPt& pt, int32_t type, double radius) = 0;
};

// The caller's receiver of finished polygon-definition objects (slot 4; slot
// 3, after the three counting operations, is a placeholder that does
// nothing).
class YD_EXPORT_TYPE IPolyDefReceiver : public IYDUnknown {
 public:
  virtual void UnusedSlot3() {}                                                  // 3
  virtual void TakePolygon(IYDUnknown* polygon) = 0;                             // 4
};

// Answers of the three conversions: 0 contours made; 100 nothing made
// although the pen moved; 101 not a text object; 102 an empty text; 1
// anything else.
class YD_EXPORT_TYPE IFontoutlineConv : public IYDSingletonUnknown {
 public:
  virtual int32_t ConvertToListener(KDObjectHandle text, IFontoutlineConvListener* listener) = 0;
  virtual int32_t ConvertToPolyDefs(KDObjectHandle text, IPolyDefReceiver* receiver) = 0;
  virtual int32_t ConvertToObjects(KDObjectHandle text, KDObjectHandle* group) = 0;
};

}  // namespace Yardlow::Math
