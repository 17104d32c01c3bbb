// The graphic attributes of one host object, or, when the accessor holds no
// object, the document's defaults for new objects.
#pragma once

#include <cstdint>

#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDClass.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDObjects {

using Tools::CRGBColor;

class YDObjectAttr {
 public:
  YDObjectAttr() = default;  // the document defaults
  explicit YDObjectAttr(KDObjectHandle h) : fHandle(h) {}
  YDObjectAttr(const YDObjectAttr& other) = default;
  YDObjectAttr& operator=(const YDObjectAttr& other) = default;
  virtual ~YDObjectAttr() = default;

  KDObjectHandle GetHandle() const { return fHandle; }
  void SetHandle(KDObjectHandle h) { fHandle = h; }

  // Colours of the four colour-table entries.
  CRGBColor GetFillForeColor() const;
  CRGBColor GetFillBackColor() const;
  CRGBColor GetPenForeColor() const;
  CRGBColor GetPenBackColor() const;
  void SetFillForeColor(const CRGBColor& color);
  void SetFillBackColor(const CRGBColor& color);
  void SetPenForeColor(const CRGBColor& color);
  void SetPenBackColor(const CRGBColor& color);

  // Fill pattern (0 none, 1 solid) and line style (0 none, 2 solid).
  YDPattern GetFillPattern() const;
  void SetFillPattern(const YDPattern& pattern);
  bool IsFillNone() const;
  // On a group, every member, into nested groups.
  void SetFillNone();
  void SetFillSolid();
  YDPattern GetLineStyle() const;
  void SetLineStylePattern(const YDPattern& pattern);
  void SetLineStyle(const int32_t& style);
  // Line style 0 on the object and, for a group, on its members.
  void SetLineStyleDeep();
  bool IsPenNone() const;
  void SetPenNone();
  void SetPenSolid();
  // The same two by their line-style numbers.
  void SetLineStyle0() { SetPenNone(); }
  void SetLineStyle2() { SetPenSolid(); }
  int16_t GetPenPattern() const;
  void SetPenPattern(int16_t pattern);
  // The object's arrowhead group as one: a style code, two values and the
  // flags of the two ends; all 0 and false without an object.
  void GetAttribute193(int16_t& code, int16_t& first, int16_t& second, bool& flagA, bool& flagB) const;
  void SetAttribute643(int16_t code, int16_t first, int16_t second, bool flagA, bool flagB);
  uint8_t GetByteAttr() const;
  void SetByteAttr(uint8_t value);
  void SetByteAttribute(uint8_t value) { SetByteAttr(value); }
  // Where the object's fill pattern starts and where its first axis ends;
  // nothing without an object.
  void SetFillOrigin(const Math::YDPoint2D& point);
  void SetFillAxisEnd(const Math::YDPoint2D& point);

  // Line-end markers: shown at the start and at the end, and the style (the
  // result). The short size goes to the host unchanged.
  int32_t GetMarkers(bool& start, bool& end, void* size) const;
  // The size in millimetres.
  int32_t GetMarkersMM(bool& start, bool& end, double& size) const;
  void SetMarkers(int32_t style, bool start, bool end, int16_t size);
  void SetMarkersMM(int32_t style, bool start, bool end, double sizeMM);

  // Attributes that follow the class; the setters switch following on.
  bool IsFillColorByClass() const;
  void SetFillColorByClass();
  bool IsPenColorByClass() const;
  void SetPenColorByClass();
  bool IsFillPatternByClass() const;
  void SetFillPatternByClass();
  bool IsPenPatternByClass() const;
  void SetPenPatternByClass();
  bool IsLineStyleByClass() const;
  void SetLineStyleByClass();
  bool IsMarkersByClass() const;
  void SetMarkersByClass();

  // Object-only attributes.
  bool GetExtraFlag() const;
  void SetExtraFlag();
  // (1e100, 1e100) when unbound.
  Math::YDPoint2D GetFillPointA() const;
  Math::YDPoint2D GetFillPointB() const;
  Math::YDPoint2D GetFillPointC() const;
  void SetFillPointA(const Math::YDPoint2D& pt);
  void SetFillPointB(const Math::YDPoint2D& pt);
  void SetFillPointC(const Math::YDPoint2D& pt);
  void GetFillPoints(Math::YDPoint2D& p1, Math::YDPoint2D& p2, Math::YDPoint2D& p3) const;
  int16_t QueryAttrEx(int32_t value, void* pointer, bool& flag1, bool& flag2) const;
  void SetAttrEx(int16_t a, int16_t b, int16_t c, bool flag1, bool flag2);
  bool GetProperty698() const;

  // Copies every attribute to the target (an object, or the defaults when
  // null); by-class flags that are off here leave the target's as they were.
  void CopyTo(KDObjectHandle target) const;

 private:
  void ApplyPattern(void (*set)(YDObjectAttr&));
  KDObjectHandle fHandle = nullptr;
};

}  // namespace YDFC::YDObjects
